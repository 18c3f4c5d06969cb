#include "shell/sprite_mesh.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>

namespace {

// The part of the view's rectangle in the view's own coordinates; views are
// never turned here.
sf::FloatRect Shown(const sf::View& view) {
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f centre = view.getCenter();
    return sf::FloatRect(centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y);
}

}  // namespace

void SpriteMesh::AddQuad(std::vector<sf::Vertex>& out, const sf::Transform& transform,
                         sf::FloatRect local, sf::FloatRect texture, sf::Color colour) {
    const sf::Vector2f corners[4] = {
        transform.transformPoint(local.left, local.top),
        transform.transformPoint(local.left + local.width, local.top),
        transform.transformPoint(local.left + local.width, local.top + local.height),
        transform.transformPoint(local.left, local.top + local.height)};
    const sf::Vector2f texels[4] = {{texture.left, texture.top},
                                    {texture.left + texture.width, texture.top},
                                    {texture.left + texture.width, texture.top + texture.height},
                                    {texture.left, texture.top + texture.height}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out.emplace_back(corners[i], colour, texels[i]);
    }
}

void SpriteMesh::Add(const sf::Sprite& sprite, const PictureCells* cells) {
    const sf::Texture* texture = sprite.getTexture();
    if (texture == nullptr) {
        return;
    }
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Transform& transform = sprite.getTransform();
    const sf::Color colour = sprite.getColor();
    Part part;
    part.texture = texture;
    part.bounds = sprite.getGlobalBounds();
    part.first = vertices.size();

    const bool measured = cells != nullptr && rect.width > 0 && rect.height > 0 &&
                          cells->width == texture->getSize().x &&
                          cells->height == texture->getSize().y;
    if (!measured) {
        part.blended = part.first;
        const sf::FloatRect whole(0.0f, 0.0f, static_cast<float>(std::abs(rect.width)),
                                  static_cast<float>(std::abs(rect.height)));
        AddQuad(vertices, transform, whole, sf::FloatRect(rect), colour);
        part.end = vertices.size();
        parts.push_back(part);
        return;
    }

    // A see-through tint must blend even the opaque cells.
    const bool canSkipBlending = colour.a == 255;
    const int n = static_cast<int>(PictureCells::kCellSize);
    const int right = rect.left + rect.width;
    const int bottom = rect.top + rect.height;
    std::vector<sf::Vertex> blended;
    // Runs of like cells along a row become one quad.
    for (int row = std::max(0, rect.top / n); row * n < bottom; ++row) {
        if (row >= static_cast<int>(cells->rows)) {
            break;
        }
        const int top = std::max(rect.top, row * n);
        const int low = std::min(bottom, (row + 1) * n);
        int column = std::max(0, rect.left / n);
        while (column * n < right && column < static_cast<int>(cells->columns)) {
            CellKind kind = cells->At(static_cast<unsigned>(column), static_cast<unsigned>(row));
            if (kind == CellKind::Opaque && !canSkipBlending) {
                kind = CellKind::Mixed;
            }
            int last = column;
            while ((last + 1) * n < right && last + 1 < static_cast<int>(cells->columns)) {
                CellKind next =
                    cells->At(static_cast<unsigned>(last + 1), static_cast<unsigned>(row));
                if (next == CellKind::Opaque && !canSkipBlending) {
                    next = CellKind::Mixed;
                }
                if (next != kind) {
                    break;
                }
                ++last;
            }
            if (kind != CellKind::Clear) {
                const int left = std::max(rect.left, column * n);
                const int end = std::min(right, (last + 1) * n);
                const sf::FloatRect texels(static_cast<float>(left), static_cast<float>(top),
                                           static_cast<float>(end - left),
                                           static_cast<float>(low - top));
                const sf::FloatRect local(texels.left - static_cast<float>(rect.left),
                                          texels.top - static_cast<float>(rect.top), texels.width,
                                          texels.height);
                AddQuad(kind == CellKind::Opaque ? vertices : blended, transform, local, texels,
                        colour);
            }
            column = last + 1;
        }
    }
    part.blended = vertices.size();
    vertices.insert(vertices.end(), blended.begin(), blended.end());
    part.end = vertices.size();
    if (part.end > part.first) {
        parts.push_back(part);
    }
}

void SpriteMesh::Clear() {
    vertices.clear();
    parts.clear();
}

std::size_t SpriteMesh::OpaqueVertices() const {
    std::size_t count = 0;
    for (const Part& part : parts) {
        count += part.blended - part.first;
    }
    return count;
}

std::size_t SpriteMesh::BlendedVertices() const {
    std::size_t count = 0;
    for (const Part& part : parts) {
        count += part.end - part.blended;
    }
    return count;
}

void SpriteMesh::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    const sf::FloatRect shown = Shown(target.getView());
    for (const Part& part : parts) {
        if (!part.bounds.intersects(shown)) {
            continue;
        }
        states.texture = part.texture;
        // Writing without blending gives what blending an opaque pixel would.
        if (part.blended > part.first && states.blendMode == sf::BlendAlpha) {
            sf::RenderStates opaque = states;
            opaque.blendMode = sf::BlendNone;
            target.draw(&vertices[part.first], part.blended - part.first, sf::Triangles, opaque);
        } else if (part.blended > part.first) {
            target.draw(&vertices[part.first], part.blended - part.first, sf::Triangles, states);
        }
        if (part.end > part.blended) {
            target.draw(&vertices[part.blended], part.end - part.blended, sf::Triangles, states);
        }
    }
}
