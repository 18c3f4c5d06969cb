#include "shell/caches.h"

namespace {

void Load(Picture& picture, const std::string& path) {
    sf::Image image;
    if (image.loadFromFile(path) && picture.texture.loadFromImage(image)) {
        // Pictures are drawn at about the size they were made for (at most
        // halved), where smoothing alone keeps them clean: mipmaps would cost
        // a third more memory and every pixel drawn would read twice as much.
        picture.texture.setSmooth(true);
        picture.cells = MeasureCells(image);
    }
}

void Load(sf::SoundBuffer& buffer, const std::string& path) {
    buffer.loadFromFile(path);
}

std::size_t Bytes(const Picture& picture) {
    const sf::Vector2u size = picture.texture.getSize();
    return std::size_t{size.x} * size.y * 4;  // RGBA
}

std::size_t Bytes(const sf::SoundBuffer& buffer) {
    return static_cast<std::size_t>(buffer.getSampleCount()) * sizeof(sf::Int16);
}

}  // namespace

template <typename Resource>
Resource* PathCache<Resource>::Get(const std::string& path, CacheLifetime lifetime) {
    Entry& entry = entries[path];
    if (lifetime == CacheLifetime::Run) {
        entry.forLevelOnly = false;
    }
    if (!entry.object) {
        entry.object = std::make_unique<Resource>();
        Load(*entry.object, path);
    }
    return entry.object.get();
}

template <typename Resource>
void PathCache<Resource>::ReleaseLevel() {
    for (auto it = entries.begin(); it != entries.end();) {
        it = it->second.forLevelOnly ? entries.erase(it) : std::next(it);
    }
}

template <typename Resource>
std::size_t PathCache<Resource>::DecodedBytes() const {
    std::size_t total = 0;
    for (const auto& [path, entry] : entries) {
        total += Bytes(*entry.object);
    }
    return total;
}

template class PathCache<Picture>;
template class PathCache<sf::SoundBuffer>;
