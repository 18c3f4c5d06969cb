#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "shell/picture_cells.h"

// How long a cached object stays. What the menu and the creature use serves
// every level and stays for the run; what only a level file names goes when
// that level is left, so memory does not grow with every level visited.
enum class CacheLifetime { Run, Level };

// Path-keyed store of loaded files: each path is loaded once and the returned
// pointer is never null. A file that cannot be loaded leaves an empty object
// under its path, which is not tried again while the entry lives. Paths are
// compared byte for byte. Objects live in their own heap blocks, so pointers
// stay valid until their entry is released.
template <typename Resource>
class PathCache {
  public:
    Resource* Get(const std::string& path, CacheLifetime lifetime);
    // Destroys every entry that only a level asked for. Whoever calls it must
    // have dropped the pointers it took for the level first.
    void ReleaseLevel();
    void Clear() { entries.clear(); }
    std::size_t Size() const { return entries.size(); }
    // Bytes of decoded pixels or samples held, for budgets and tests.
    std::size_t DecodedBytes() const;
    // The first object that `match` accepts, or null.
    template <typename Match>
    const Resource* Find(Match match) const {
        for (const auto& [path, entry] : entries) {
            if (match(*entry.object)) {
                return entry.object.get();
            }
        }
        return nullptr;
    }

  private:
    struct Entry {
        std::unique_ptr<Resource> object;
        bool forLevelOnly = true;
    };
    std::map<std::string, Entry> entries;
};

// A loaded picture and what its cells cost to draw.
struct Picture {
    sf::Texture texture;
    PictureCells cells;
};

class ImageCache {
  public:
    sf::Texture* GetImage(const std::string& path, CacheLifetime lifetime = CacheLifetime::Run) {
        return &images.Get(path, lifetime)->texture;
    }
    // The cells of a cached picture; null for a texture the cache did not load.
    const PictureCells* CellsOf(const sf::Texture& texture) const {
        const Picture* picture =
            images.Find([&texture](const Picture& p) { return &p.texture == &texture; });
        return picture != nullptr ? &picture->cells : nullptr;
    }
    void ReleaseLevel() { images.ReleaseLevel(); }
    void Clear() { images.Clear(); }
    std::size_t Size() const { return images.Size(); }
    std::size_t DecodedBytes() const { return images.DecodedBytes(); }

  private:
    PathCache<Picture> images;
};

class SoundCache {
  public:
    sf::SoundBuffer* GetSoundBuffer(const std::string& path,
                                    CacheLifetime lifetime = CacheLifetime::Run) {
        return buffers.Get(path, lifetime);
    }
    void ReleaseLevel() { buffers.ReleaseLevel(); }
    void Clear() { buffers.Clear(); }
    std::size_t Size() const { return buffers.Size(); }
    std::size_t DecodedBytes() const { return buffers.DecodedBytes(); }

    float globalVolume = 0.0f;  // 0 to 100, mirrors the audio listener's volume

  private:
    PathCache<sf::SoundBuffer> buffers;
};
