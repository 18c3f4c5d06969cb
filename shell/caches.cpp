#include "shell/caches.h"

#include <filesystem>

namespace {

std::size_t Bytes(const Picture& picture) {
    const sf::Vector2u size = picture.texture.getSize();
    return std::size_t{size.x} * size.y * 4;  // RGBA
}

std::size_t Bytes(const sf::SoundBuffer& buffer) {
    return static_cast<std::size_t>(buffer.getSampleCount()) * sizeof(sf::Int16);
}

}  // namespace

ImageCache::ImageCache()
    : images([this](Picture& picture, const std::string& path) { Load(picture, path); }) {}

void ImageCache::Load(Picture& picture, const std::string& path) {
    std::unique_ptr<PictureDecoder::Decoded> decoded = decoder.Take(path);
    // A file the workers could not decode is tried again here, where the
    // failure is reported.
    if (decoded == nullptr || !decoded->ok) {
        decoded = PictureDecoder::Decode(path);
    }
    if (decoded->ok && picture.texture.loadFromImage(decoded->image)) {
        // Pictures are drawn at about the size they were made for (at most
        // halved), where smoothing alone keeps them clean: mipmaps would cost
        // a third more memory and every pixel drawn would read twice as much.
        picture.texture.setSmooth(true);
        picture.cells = std::move(decoded->cells);
    }
}

void ImageCache::Prefetch(const std::vector<std::string>& paths) {
    std::vector<std::string> wanted;
    for (const std::string& path : paths) {
        // A missing file is left to GetImage, which reports it once; a pipe
        // or a device would hold a worker for ever.
        std::error_code error;
        if (!images.Has(path) && std::filesystem::is_regular_file(path, error)) {
            wanted.push_back(path);
        }
    }
    decoder.Start(wanted);
}

SoundCache::SoundCache()
    : buffers([](sf::SoundBuffer& buffer, const std::string& path) { buffer.loadFromFile(path); }) {
}

template <typename Resource>
Resource* PathCache<Resource>::Get(const std::string& path, CacheLifetime lifetime) {
    Entry& entry = entries[path];
    if (lifetime == CacheLifetime::Run) {
        entry.forLevelOnly = false;
    }
    if (!entry.object) {
        entry.object = std::make_unique<Resource>();
        load(*entry.object, path);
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
