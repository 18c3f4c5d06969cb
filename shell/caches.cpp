#include "shell/caches.h"

sf::Texture* ImageCache::GetImage(const std::string& path) {
    std::unique_ptr<sf::Texture>& entry = images[path];
    if (!entry) {
        entry = std::make_unique<sf::Texture>();
        // The world is shown scaled down (a 2,560-pixel view in a smaller
        // window): smoothing and mipmaps keep pictures crisp and free of shimmer.
        if (entry->loadFromFile(path)) {
            entry->setSmooth(true);
            entry->generateMipmap();
        }
    }
    return entry.get();
}

void ImageCache::Clear() {
    images.clear();
}

sf::SoundBuffer* SoundCache::GetSoundBuffer(const std::string& path) {
    std::unique_ptr<sf::SoundBuffer>& entry = buffers[path];
    if (!entry) {
        entry = std::make_unique<sf::SoundBuffer>();
        entry->loadFromFile(path);
    }
    return entry.get();
}

void SoundCache::Clear() {
    buffers.clear();
}
