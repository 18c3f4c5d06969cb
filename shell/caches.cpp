#include "shell/caches.h"

#include <filesystem>

#include "shell/globals.h"
#include "shell/halved_picture.h"

namespace {

std::size_t Bytes(const Picture& picture) {
    const sf::Vector2u size =
        picture.halved ? HalvedSize(picture.texture.getSize()) : picture.texture.getSize();
    return std::size_t{size.x} * size.y * 4;  // RGBA
}

std::size_t Bytes(const sf::SoundBuffer& buffer) {
    return static_cast<std::size_t>(buffer.getSampleCount()) * sizeof(sf::Int16);
}

}  // namespace

ImageCache::ImageCache()
    : images([this](Picture& picture, const std::string& path) { Load(picture, path); }) {}

void ImageCache::Load(Picture& picture, const std::string& path) {
    if (withoutTextures) {
        return;
    }
    const bool halve = Halves(path);
    std::unique_ptr<PictureDecoder::Decoded> decoded = decoder.Take(path);
    // A file the workers could not decode is tried again here, where the
    // failure is reported; so is one decoded for another window width.
    if (decoded == nullptr || !decoded->ok || decoded->halved != halve) {
        decoded = PictureDecoder::Decode(path, halve);
    }
    const bool loaded =
        decoded->ok &&
        (halve
             ? LoadHalved(picture.texture,
                          sf::Vector2u(decoded->cells.width, decoded->cells.height), decoded->image)
             : picture.texture.loadFromImage(decoded->image));
    if (loaded) {
        picture.halved = halve;
        // Pictures are drawn at about the size they were made for (at most
        // halved), where smoothing alone keeps them clean: mipmaps would cost
        // a third more memory and every pixel drawn would read twice as much.
        picture.texture.setSmooth(true);
        picture.cells = std::move(decoded->cells);
    }
}

void ImageCache::Prefetch(const std::vector<std::string>& paths) {
    if (withoutTextures) {
        return;
    }
    std::vector<std::string> wanted;
    for (const std::string& path : paths) {
        // A missing file is left to GetImage, which reports it once (a level
        // played alone names it here already); a pipe or a device would hold
        // a worker for ever.
        if (images.Has(path)) {
            continue;
        }
        const FileSources::Found file = gameFiles.Find(path, FileSources::IfMissing::Name);
        std::error_code error;
        if (file.where == FileSources::Found::Where::Memory ||
            (file.where == FileSources::Found::Where::Disk &&
             std::filesystem::is_regular_file(file.path, error))) {
            wanted.push_back(path);
        }
    }
    decoder.Start(wanted, smallWindow ? halvable : std::set<std::string>{});
}

void ImageCache::AllowHalving(const std::vector<std::string>& paths) {
    halvable.insert(paths.begin(), paths.end());
}

void ImageCache::SetWindowWidth(unsigned width) {
    const bool small = width <= kHalvingWidth;
    if (small == smallWindow) {
        return;
    }
    smallWindow = small;
    std::vector<std::string> again;
    images.ForEachPath([&](const std::string& path) {
        if (halvable.count(path) != 0) {
            again.push_back(path);
        }
    });
    // Sprites keep their pointers: each picture is loaded again into the
    // texture they point to, at the same size as far as they can tell.
    decoder.Start(again, small ? halvable : std::set<std::string>{});
    for (const std::string& path : again) {
        images.Reload(path);
    }
}

SoundCache::SoundCache()
    : buffers([](sf::SoundBuffer& buffer, const std::string& path) {
          LoadFound(buffer, gameFiles.Find(path, FileSources::IfMissing::Name));
      }) {}

template <typename Resource>
Resource* PathCache<Resource>::Get(const std::string& path, CacheLifetime lifetime) {
    Entry& entry = entries[path];
    if (lifetime == CacheLifetime::Run) {
        entry.forLevelOnly = false;
        entry.pinned = false;  // wanted for the run in its own right
    }
    if (!entry.object) {
        entry.object = std::make_unique<Resource>();
        load(*entry.object, path);
    }
    return entry.object.get();
}

template <typename Resource>
void PathCache<Resource>::Reload(const std::string& path) {
    const auto entry = entries.find(path);
    if (entry != entries.end() && entry->second.object) {
        load(*entry->second.object, path);
    }
}

template <typename Resource>
void PathCache<Resource>::ReleaseLevel() {
    for (auto it = entries.begin(); it != entries.end();) {
        it = it->second.forLevelOnly ? entries.erase(it) : std::next(it);
    }
}

template <typename Resource>
void PathCache<Resource>::Pin() {
    for (auto& [path, entry] : entries) {
        if (entry.forLevelOnly) {
            entry.forLevelOnly = false;
            entry.pinned = true;
        }
    }
}

template <typename Resource>
void PathCache<Resource>::Unpin() {
    for (auto& [path, entry] : entries) {
        if (entry.pinned) {
            entry.forLevelOnly = true;
            entry.pinned = false;
        }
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
