/*
 * Puts a picture of half size behind a texture that reports the full size. The half picture comes
 * from Halve, which averages decoded pixels, or from LoadHalvedCopy, which reads a copy on disk if
 * its time and size fit; LoadHalved then uploads it. HalvedSize sets the size in both cases, so
 * they agree on odd pictures too.
 */
#include "shell/halved_picture.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/GlResource.hpp>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The driver is only reached with a context active on this thread; SFML
// lends one to its own resources.
struct DriverAccess : sf::GlResource {
    static bool ReplaceStorage(const sf::Texture& texture, const sf::Image& pixels) {
        const TransientContextLock lock;
        // Errors left by earlier calls are emptied out first, so that the check at the end speaks
        // only of this upload.
        while (glGetError() != GL_NO_ERROR) {
        }
        GLint bound = 0;
        // The texture bound before is remembered and bound again below, so that later drawing in
        // this context finds the binding it left.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
        const sf::Vector2u size = pixels.getSize();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(size.x),
                     static_cast<GLsizei>(size.y), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.getPixelsPtr());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        // Other contexts see the new storage once this one is done with it.
        glFlush();
        return glGetError() == GL_NO_ERROR;
    }
};

// A PNG file's size from its header, without decoding it.
bool ReadPngSize(const std::string& path, sf::Vector2u& size) {
    std::array<unsigned char, 24> head{};
    std::ifstream file(path, std::ios::binary);
    // A file shorter than 24 bytes fails here, so the reads at fixed places below stay within what
    // was read.
    if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return false;
    }
    static constexpr unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!std::equal(std::begin(kStart), std::end(kStart), head.begin())) {
        return false;
    }
    // Four bytes, highest first: 0, 0, 1, 44 make 256 + 44 = 300. The width starts at byte 16 and
    // the height at byte 20.
    const auto word = [&head](std::size_t at) {
        return (unsigned{head[at]} << 24) | (unsigned{head[at + 1]} << 16) |
               (unsigned{head[at + 2]} << 8) | unsigned{head[at + 3]};
    };
    size = sf::Vector2u(word(16), word(20));
    return true;
}

}  // namespace

sf::Image Halve(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const unsigned width = HalvedSize(size).x;
    const unsigned height = HalvedSize(size).y;
    // Zero-filled, because blocks that are wholly clear are skipped below and stay as transparent
    // black; their colour would mean dividing by zero.
    std::vector<sf::Uint8> half(std::size_t{width} * height * 4, 0);
    const sf::Uint8* from = image.getPixelsPtr();
    sf::Uint8* to = half.data();
    for (unsigned y = 0; y < height; ++y) {
        // A height of 5 gives 3 rows; the last, y = 2, has min(2, 5 - 4) = 1 source row. Columns
        // work the same way.
        const unsigned rows = std::min(2u, size.y - 2 * y);
        for (unsigned x = 0; x < width; ++x, to += 4) {
            const unsigned columns = std::min(2u, size.x - 2 * x);
            unsigned sum[3] = {0, 0, 0};
            unsigned alpha = 0;
            for (unsigned dy = 0; dy < rows; ++dy) {
                const sf::Uint8* p = from + ((std::size_t{2 * y + dy} * size.x) + 2 * x) * 4;
                for (unsigned dx = 0; dx < columns; ++dx, p += 4) {
                    sum[0] += unsigned{p[0]} * p[3];
                    sum[1] += unsigned{p[1]} * p[3];
                    sum[2] += unsigned{p[2]} * p[3];
                    alpha += p[3];
                }
            }
            if (alpha == 0) {
                continue;
            }
            const unsigned count = rows * columns;
            for (int c = 0; c < 3; ++c) {
                // Adding half the divisor rounds to the nearest value. An opaque pixel of red 200
                // beside a clear one, in a block of two, gives (51000 + 127) / 255 = 200,
                // undimmed, and an alpha of (255 + 1) / 2 = 128.
                to[c] = static_cast<sf::Uint8>((sum[c] + alpha / 2) / alpha);
            }
            to[3] = static_cast<sf::Uint8>((alpha + count / 2) / count);
        }
    }
    sf::Image result;
    if (width > 0 && height > 0) {
        result.create(width, height, half.data());
    }
    return result;
}

bool LoadHalved(sf::Texture& texture, sf::Vector2u fullSize, const sf::Image& half) {
    // The order matters: create fixes the size the texture reports and makes the handle whose
    // storage is then replaced. If only the second step fails, the texture exists but must not be
    // used.
    return texture.create(fullSize.x, fullSize.y) && DriverAccess::ReplaceStorage(texture, half);
}

std::string HalvedCopyPath(const std::string& path) {
    const std::filesystem::path picture(path);
    return (picture.parent_path() / "half" / picture.filename()).string();
}

// On false, fullSize and half may already have been written to, so the caller must not rely on
// either.
bool LoadHalvedCopy(const std::string& path, sf::Image& half, sf::Vector2u& fullSize) {
    namespace fs = std::filesystem;
    const std::string copy = HalvedCopyPath(path);
    std::error_code error;
    const fs::file_time_type copyTime = fs::last_write_time(copy, error);
    if (error || !fs::is_regular_file(copy, error)) {
        return false;
    }
    const fs::file_time_type pictureTime = fs::last_write_time(path, error);
    sf::Vector2u copySize;
    // A copy exactly as old as the picture is accepted. Both sizes come from the headers, so a
    // copy that does not fit is turned down before anything is decoded.
    if (error || copyTime < pictureTime || !ReadPngSize(path, fullSize) ||
        !ReadPngSize(copy, copySize)) {
        return false;
    }
    return copySize == HalvedSize(fullSize) && half.loadFromFile(copy) &&
           half.getSize() == copySize;
}
