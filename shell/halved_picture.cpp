#include "shell/halved_picture.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/GlResource.hpp>
#include <algorithm>

namespace {

// The driver is only reached with a context active on this thread; SFML
// lends one to its own resources.
struct DriverAccess : sf::GlResource {
    static bool ReplaceStorage(const sf::Texture& texture, const sf::Image& pixels) {
        const TransientContextLock lock;
        while (glGetError() != GL_NO_ERROR) {
        }
        GLint bound = 0;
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

}  // namespace

sf::Image Halve(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const unsigned width = (size.x + 1) / 2;
    const unsigned height = (size.y + 1) / 2;
    sf::Image half;
    half.create(width, height, sf::Color::Transparent);
    if (width == 0 || height == 0) {
        return half;
    }
    const sf::Uint8* from = image.getPixelsPtr();
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            unsigned sum[3] = {0, 0, 0};
            unsigned alpha = 0;
            unsigned count = 0;
            for (unsigned sy = 2 * y; sy < std::min(2 * y + 2, size.y); ++sy) {
                for (unsigned sx = 2 * x; sx < std::min(2 * x + 2, size.x); ++sx) {
                    const sf::Uint8* p = from + (std::size_t{sy} * size.x + sx) * 4;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += unsigned{p[c]} * p[3];
                    }
                    alpha += p[3];
                    ++count;
                }
            }
            if (alpha == 0) {
                continue;
            }
            const auto colour = [&](int c) {
                return static_cast<sf::Uint8>((sum[c] + alpha / 2) / alpha);
            };
            half.setPixel(x, y,
                          sf::Color(colour(0), colour(1), colour(2),
                                    static_cast<sf::Uint8>((alpha + count / 2) / count)));
        }
    }
    return half;
}

bool LoadHalved(sf::Texture& texture, sf::Vector2u fullSize, const sf::Image& half) {
    return texture.create(fullSize.x, fullSize.y) && DriverAccess::ReplaceStorage(texture, half);
}
