#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <map>
#include <memory>
#include <string>

// Path-keyed caches: every image and sound buffer is loaded from disk once per
// run. The returned pointers are never null and stay valid until Clear. A file
// that cannot be loaded leaves an empty image or a silent buffer under its path
// and is not tried again. Paths are compared byte for byte.
class ImageCache {
  public:
    sf::Texture* GetImage(const std::string& path);
    void Clear();
    std::size_t Size() const { return images.size(); }

  private:
    std::map<std::string, std::unique_ptr<sf::Texture>> images;
};

class SoundCache {
  public:
    sf::SoundBuffer* GetSoundBuffer(const std::string& path);
    void Clear();
    std::size_t Size() const { return buffers.size(); }

    float globalVolume = 0.0f;  // 0 to 100, mirrors the audio listener's volume

  private:
    std::map<std::string, std::unique_ptr<sf::SoundBuffer>> buffers;
};
