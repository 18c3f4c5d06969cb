/*
 * Turns sprites into triangles and draws them with as little blending as their pictures allow. Add
 * appends one part per sprite, its opaque quads first and its blended quads after them in the
 * shared vertex list. draw and DrawUncovered go through the parts in the order they were added and
 * treat the two ranges differently. CoverWith marks a cover map from the opaque ranges, and
 * DrawUncovered leaves out the tiles such a map hides. All three read the target's current view,
 * so it must be set before they are called.
 */
#include "shell/sprite_mesh.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>

namespace {

// The part of the view's rectangle in the view's own coordinates; views are
// never turned here.
sf::FloatRect Shown(const sf::View& view) {
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f centre = view.getCenter();
    return sf::FloatRect(centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y);
}

// Where a point drawn through the target's view lands, in window pixels
// (unrounded, unlike RenderTarget::mapCoordsToPixel).
sf::Vector2f WindowPoint(const sf::RenderTarget& target, sf::Vector2f point) {
    const sf::View& view = target.getView();
    const sf::IntRect port = target.getViewport(view);
    // The view's transform gives -1 to 1 across the view with y pointing up, whereas window pixels
    // count downwards, hence 1 - unit.y. The view's centre, (0, 0) here, lands at (640, 360) in a
    // 1280 by 720 viewport at the origin.
    const sf::Vector2f unit = view.getTransform().transformPoint(point);
    return sf::Vector2f(
        (unit.x + 1.0f) / 2.0f * static_cast<float>(port.width) + static_cast<float>(port.left),
        (1.0f - unit.y) / 2.0f * static_cast<float>(port.height) + static_cast<float>(port.top));
}

sf::Vector2f Lerp(sf::Vector2f a, sf::Vector2f b, float t) {
    return a + (b - a) * t;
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
    // Two triangles sharing the diagonal from corner 0 to corner 2. CoverWith and CutToUncovered
    // take vertices 0 and 2 of each six as opposite corners, so this order must not change without
    // them.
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
    const float* matrix = transform.getMatrix();
    // These two matrix entries mix x into y and y into x. With both zero the sprite is only
    // scaled, flipped or moved, so two opposite corners describe each quad fully.
    part.upright = matrix[1] == 0.0f && matrix[4] == 0.0f;
    part.bounds = sprite.getGlobalBounds();
    part.first = vertices.size();

    // Cells are used only if they were measured for a picture of the texture's size, or they would
    // mark the wrong pixels. A negative rectangle size, which SFML uses for mirroring, also takes
    // the path of one whole quad.
    const bool measured = cells != nullptr && rect.width > 0 && rect.height > 0 &&
                          cells->width == texture->getSize().x &&
                          cells->height == texture->getSize().y;
    if (!measured) {
        // With blended equal to first the opaque range is empty: the quad is blended and hides
        // nothing in CoverWith.
        part.blended = part.first;
        const sf::FloatRect whole(0.0f, 0.0f, static_cast<float>(std::abs(rect.width)),
                                  static_cast<float>(std::abs(rect.height)));
        // The corners use the absolute size, but the texture rectangle keeps its sign, which is
        // what mirrors the picture.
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
            // Changed before the runs are compared, here and for the next cell, so that opaque and
            // mixed neighbours under a see-through tint join into one run.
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
            // Clear runs get no vertices, but the column still moves past them below.
            if (kind != CellKind::Clear) {
                const int left = std::max(rect.left, column * n);
                const int end = std::min(right, (last + 1) * n);
                const sf::FloatRect texels(static_cast<float>(left), static_cast<float>(top),
                                           static_cast<float>(end - left),
                                           static_cast<float>(low - top));
                const sf::FloatRect local(texels.left - static_cast<float>(rect.left),
                                          texels.top - static_cast<float>(rect.top), texels.width,
                                          texels.height);
                // Blended quads wait in their own list so that the part's opaque quads stay
                // contiguous. Drawing them after the opaque ones changes nothing, since the quads
                // of one sprite do not overlap.
                AddQuad(kind == CellKind::Opaque ? vertices : blended, transform, local, texels,
                        colour);
            }
            column = last + 1;
        }
    }
    part.blended = vertices.size();
    vertices.insert(vertices.end(), blended.begin(), blended.end());
    part.end = vertices.size();
    // A sprite whose cells in the rectangle are all clear leaves no part behind.
    if (part.end > part.first) {
        parts.push_back(part);
    }
}

void SpriteMesh::Clear() {
    // Clearing a vector keeps its storage, so a mesh refilled every frame can reuse it.
    vertices.clear();
    parts.clear();
}

std::size_t SpriteMesh::OpaqueVertices() const {
    std::size_t count = 0;
    for (const Part& part : parts) {
        // Counts everything held, whether or not it is in view; drawnVertices is the count of what
        // was drawn.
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

void SpriteMesh::DrawRange(sf::RenderTarget& target, const sf::Vertex* from, std::size_t count,
                           const sf::RenderStates& states) const {
    if (count > 0) {
        target.draw(from, count, sf::Triangles, states);
        // Adds to the running total, which draw and DrawUncovered set to zero at their start.
        drawnVertices += count;
    }
}

void SpriteMesh::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    drawnVertices = 0;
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
            DrawRange(target, &vertices[part.first], part.blended - part.first, opaque);
        } else {
            DrawRange(target, &vertices[part.first], part.blended - part.first, states);
        }
        DrawRange(target, &vertices[part.blended], part.end - part.blended, states);
    }
}

void SpriteMesh::CoverWith(const sf::RenderTarget& target, CoverMap& cover) const {
    const sf::FloatRect shown = Shown(target.getView());
    for (const Part& part : parts) {
        // A turned quad's two corners would span a box larger than the quad and mark pixels it
        // does not fill.
        if (!part.upright || !part.bounds.intersects(shown)) {
            continue;
        }
        // Each quad is six vertices; the first and the third are opposite corners.
        for (std::size_t v = part.first; v + 6 <= part.blended; v += 6) {
            // Only the opaque range is walked, and the corners may come in either order when the
            // sprite is flipped, hence the min and abs.
            const sf::Vector2f a = WindowPoint(target, vertices[v].position);
            const sf::Vector2f b = WindowPoint(target, vertices[v + 2].position);
            cover.Cover(sf::FloatRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                      std::abs(b.y - a.y)));
        }
    }
}

// Appends to `uncovered` the pieces of the quads in [from, to) that lie on
// tiles `cover` leaves in sight, one piece per run of such tiles in a row.
void SpriteMesh::CutToUncovered(const sf::RenderTarget& target, const CoverMap& cover,
                                std::size_t from, std::size_t to) const {
    const float tile = static_cast<float>(CoverMap::kTile);
    for (std::size_t v = from; v + 6 <= to; v += 6) {
        const sf::Vertex& first = vertices[v];
        const sf::Vertex& last = vertices[v + 2];
        const sf::Vector2f a = WindowPoint(target, first.position);
        const sf::Vector2f b = WindowPoint(target, last.position);
        const float left = std::min(a.x, b.x);
        const float right = std::max(a.x, b.x);
        const float top = std::min(a.y, b.y);
        const float bottom = std::max(a.y, b.y);
        // Written as a negated test so that NaN corners also end up here. It keeps zero widths and
        // heights away from the divisions in piece.
        if (!(right > left && bottom > top && std::isfinite(right - left) &&
              std::isfinite(bottom - top))) {
            // Nothing to cut by: drawn as it is.
            uncovered.insert(uncovered.end(), vertices.begin() + static_cast<std::ptrdiff_t>(v),
                             vertices.begin() + static_cast<std::ptrdiff_t>(v + 6));
            continue;
        }
        // Only the tiles of the window: nothing beyond it shows, and a quad of
        // a far-flung picture must not make the loops below run for ever.
        const auto toTile = [](float value, int tiles) {
            // Clamped while still a float, because converting a float too large for an int is
            // undefined.
            return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(tiles)));
        };
        // The ranges exclude their end: a quad from 2.5 to 4.2 tiles across gives column0 2 and
        // column1 5, so tiles 2, 3 and 4 are looked at.
        const int column0 = toTile(std::floor(left / tile), cover.TileColumns());
        const int column1 = toTile(std::ceil(right / tile), cover.TileColumns());
        const int row0 = toTile(std::floor(top / tile), cover.TileRows());
        const int row1 = toTile(std::ceil(bottom / tile), cover.TileRows());
        // The piece of this quad between two window points, as its own quad.
        const auto piece = [&](float x0, float y0, float x1, float y1) {
            // Shares of the way from corner a to corner b. With a.x 100 and b.x 300, a cut at 150
            // gives 0.25, and the same share is then taken of the position and the texture
            // coordinates, so the picture does not shift. For a flipped quad both differences are
            // negative and the share comes out the same.
            const float fx0 = (x0 - a.x) / (b.x - a.x);
            const float fx1 = (x1 - a.x) / (b.x - a.x);
            const float fy0 = (y0 - a.y) / (b.y - a.y);
            const float fy1 = (y1 - a.y) / (b.y - a.y);
            const auto at = [&](float fx, float fy) {
                // x depends on fx alone and y on fy alone, which holds only for upright parts;
                // DrawUncovered keeps the others away. One colour serves, as AddQuad gives all of
                // a quad's vertices the same.
                return sf::Vertex(sf::Vector2f(Lerp(first.position, last.position, fx).x,
                                               Lerp(first.position, last.position, fy).y),
                                  first.color,
                                  sf::Vector2f(Lerp(first.texCoords, last.texCoords, fx).x,
                                               Lerp(first.texCoords, last.texCoords, fy).y));
            };
            const sf::Vertex corners[4] = {at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)};
            for (int i : {0, 1, 2, 0, 2, 3}) {
                uncovered.push_back(corners[i]);
            }
        };
        bool anyCovered = false;
        for (int row = row0; row < row1 && !anyCovered; ++row) {
            for (int column = column0; column < column1; ++column) {
                if (cover.TileCovered(column, row)) {
                    anyCovered = true;
                    break;
                }
            }
        }
        // An untouched quad stays six vertices instead of becoming a piece for each row of tiles.
        // A quad wholly outside the window has no tiles to scan and is kept whole here too.
        if (!anyCovered) {
            uncovered.insert(uncovered.end(), vertices.begin() + static_cast<std::ptrdiff_t>(v),
                             vertices.begin() + static_cast<std::ptrdiff_t>(v + 6));
            continue;
        }
        for (int row = row0; row < row1; ++row) {
            // Tiles at the quad's rim reach past it, so each piece is limited to the quad's own
            // edges.
            const float y0 = std::max(top, static_cast<float>(row) * tile);
            const float y1 = std::min(bottom, static_cast<float>(row + 1) * tile);
            int column = column0;
            while (column < column1) {
                if (cover.TileCovered(column, row)) {
                    ++column;
                    continue;
                }
                // Neighbouring tiles in sight share one piece: if only tile 4 of columns 2 to 6 is
                // covered, the row gives two pieces, 2 to 3 and 5 to 6.
                int end = column + 1;
                while (end < column1 && !cover.TileCovered(end, row)) {
                    ++end;
                }
                const float x0 = std::max(left, static_cast<float>(column) * tile);
                const float x1 = std::min(right, static_cast<float>(end) * tile);
                // Corners in the quad's own order, so a flipped quad stays flipped.
                piece(a.x < b.x ? x0 : x1, a.y < b.y ? y0 : y1, a.x < b.x ? x1 : x0,
                      a.y < b.y ? y1 : y0);
                column = end;
            }
        }
    }
}

void SpriteMesh::DrawUncovered(sf::RenderTarget& target, const CoverMap& cover) const {
    if (cover.Empty()) {
        // draw sets drawnVertices to zero itself, so the count holds on this path too.
        draw(target, sf::RenderStates::Default);
        return;
    }
    drawnVertices = 0;
    const sf::FloatRect shown = Shown(target.getView());
    sf::RenderStates states;
    for (const Part& part : parts) {
        if (!part.bounds.intersects(shown)) {
            continue;
        }
        states.texture = part.texture;
        sf::RenderStates opaque = states;
        opaque.blendMode = sf::BlendNone;
        // Turned parts cannot be cut by two corners, so they are drawn whole even where covered.
        if (!part.upright) {
            DrawRange(target, &vertices[part.first], part.blended - part.first, opaque);
            DrawRange(target, &vertices[part.blended], part.end - part.blended, states);
            continue;
        }
        // Both ranges share this one buffer, so it must be drawn before it is emptied for the
        // next. The ranges are cut separately because they are drawn with different blend modes.
        uncovered.clear();
        CutToUncovered(target, cover, part.first, part.blended);
        DrawRange(target, uncovered.data(), uncovered.size(), opaque);
        uncovered.clear();
        CutToUncovered(target, cover, part.blended, part.end);
        DrawRange(target, uncovered.data(), uncovered.size(), states);
    }
}
