#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "shell/picture_cells.h"
#include "shell/picture_decoder.h"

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
    using Loader = std::function<void(Resource&, const std::string&)>;
    explicit PathCache(Loader loader) : load(std::move(loader)) {}

    Resource* Get(const std::string& path, CacheLifetime lifetime);
    // Destroys every entry that only a level asked for. Whoever calls it must
    // have dropped the pointers it took for the level first.
    void ReleaseLevel();
    // Loads the entry's object again in place, if there is one.
    void Reload(const std::string& path);
    // Keeps what a level holds now past ReleaseLevel, until Unpin: a tool that
    // enters one level many times loads its files once.
    void Pin();
    void Unpin();
    void Clear() { entries.clear(); }
    std::size_t Size() const { return entries.size(); }
    bool Has(const std::string& path) const { return entries.count(path) != 0; }
    // Bytes of decoded pixels or samples held, for budgets and tests.
    std::size_t DecodedBytes() const;
    // Calls `visit` with the path of every entry.
    template <typename Visit>
    void ForEachPath(Visit visit) const {
        for (const auto& entry : entries) {
            visit(entry.first);
        }
    }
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
        bool pinned = false;
    };
    Loader load;
    std::map<std::string, Entry> entries;
};

// A loaded picture and what its cells cost to draw.
struct Picture {
    sf::Texture texture;
    PictureCells cells;
    bool halved = false;  // held by the driver at half size (shell/halved_picture.h)
};

class ImageCache {
  public:
    ImageCache();
    // Starts decoding these files on worker threads; the GetImage that asks
    // for one of them later takes the decoded picture. Paths already cached
    // and anything but a regular file are skipped.
    void Prefetch(const std::vector<std::string>& paths);
    // These pictures are only ever shown at their own size through the
    // 2,560-pixel-wide views: a window of kHalvingWidth pixels or less shows
    // them at half size or smaller, and they are then held at half size.
    void AllowHalving(const std::vector<std::string>& paths);
    // The window's width decides whether they are halved; pictures already
    // loaded are loaded again in place when that changes.
    void SetWindowWidth(unsigned width);
    static constexpr unsigned kHalvingWidth = 1280;
    // A run that draws nothing (the replay tool without a display): pictures
    // are never read nor handed to the graphics driver, which needs a display.
    // Every texture stays empty, as a missing picture's does.
    void LeaveTexturesEmpty() { withoutTextures = true; }
    sf::Texture* GetImage(const std::string& path, CacheLifetime lifetime = CacheLifetime::Run) {
        return &images.Get(path, lifetime)->texture;
    }
    // The cells of a cached picture; null for a texture the cache did not load.
    const PictureCells* CellsOf(const sf::Texture& texture) const {
        const Picture* picture =
            images.Find([&texture](const Picture& p) { return &p.texture == &texture; });
        return picture != nullptr ? &picture->cells : nullptr;
    }
    // The cells of the picture a sprite shows; null when it shows none or one
    // the cache did not load.
    const PictureCells* CellsOf(const sf::Sprite& sprite) const {
        const sf::Texture* texture = sprite.getTexture();
        return texture != nullptr ? CellsOf(*texture) : nullptr;
    }
    void ReleaseLevel() {
        decoder.Cancel();
        images.ReleaseLevel();
    }
    void Pin() { images.Pin(); }
    void Unpin() { images.Unpin(); }
    void Clear() {
        decoder.Cancel();
        images.Clear();
    }
    std::size_t Size() const { return images.Size(); }
    std::size_t DecodedBytes() const { return images.DecodedBytes(); }
    std::size_t Prefetching() const { return decoder.Pending(); }

  private:
    void Load(Picture& picture, const std::string& path);
    bool Halves(const std::string& path) const { return smallWindow && halvable.count(path) != 0; }

    PictureDecoder decoder;
    PathCache<Picture> images;
    std::set<std::string> halvable;
    bool smallWindow = false;
    bool withoutTextures = false;
};

class SoundCache {
  public:
    SoundCache();
    sf::SoundBuffer* GetSoundBuffer(const std::string& path,
                                    CacheLifetime lifetime = CacheLifetime::Run) {
        return buffers.Get(path, lifetime);
    }
    void ReleaseLevel() { buffers.ReleaseLevel(); }
    void Pin() { buffers.Pin(); }
    void Unpin() { buffers.Unpin(); }
    void Clear() { buffers.Clear(); }
    std::size_t Size() const { return buffers.Size(); }
    std::size_t DecodedBytes() const { return buffers.DecodedBytes(); }

    float globalVolume = 0.0f;  // 0 to 100, mirrors the audio listener's volume

  private:
    PathCache<sf::SoundBuffer> buffers;
};
