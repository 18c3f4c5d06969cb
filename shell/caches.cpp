#include "shell/caches.h"

namespace {

void Load(sf::Texture& texture, const std::string& path) {
    if (texture.loadFromFile(path)) {
        // The world is shown scaled down (a 2,560-pixel view in a smaller
        // window): smoothing and mipmaps keep pictures crisp and free of shimmer.
        texture.setSmooth(true);
        texture.generateMipmap();
    }
}

void Load(sf::SoundBuffer& buffer, const std::string& path) {
    buffer.loadFromFile(path);
}

std::size_t Bytes(const sf::Texture& texture) {
    const sf::Vector2u size = texture.getSize();
    const std::size_t base = std::size_t{size.x} * size.y * 4;  // RGBA
    // The smaller mipmap levels add a third again.
    return base + base / 3;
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

template class PathCache<sf::Texture>;
template class PathCache<sf::SoundBuffer>;
