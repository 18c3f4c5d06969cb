#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <vector>

#include "shell/cover_map.h"
#include "shell/picture_cells.h"

// Sprites drawn as the cells of their pictures that show: clear cells are left
// out and opaque ones written without blending, in the sprites' own order, so
// the window shows exactly what drawing the sprites would. A sprite whose
// picture has no cells is drawn whole, blended, as the sprite itself would be.
// Sprites lying wholly outside the view are skipped.
class SpriteMesh : public sf::Drawable {
  public:
    // Takes the sprite as it stands now; later changes to it are not seen.
    void Add(const sf::Sprite& sprite, const PictureCells* cells);
    void Clear();
    bool Empty() const { return parts.empty(); }
    // Vertices of the opaque and the blended cells, for tests.
    std::size_t OpaqueVertices() const;
    std::size_t BlendedVertices() const;

    // Marks where the opaque cells will land in the window, through the
    // target's current view. Only upright sprites (not turned) count.
    void CoverWith(const sf::RenderTarget& target, CoverMap& cover) const;
    // Draws what `cover` leaves in sight: the upright sprites' cells are cut
    // to the tiles not covered; what lies under covered tiles is left out.
    void DrawUncovered(sf::RenderTarget& target, const CoverMap& cover) const;
    // Vertices handed to the target by the last draw, for tests.
    std::size_t DrawnVertices() const { return drawnVertices; }

  private:
    struct Part {
        const sf::Texture* texture = nullptr;
        sf::FloatRect bounds;
        std::size_t first = 0;    // opaque vertices from here...
        std::size_t blended = 0;  // ...blended ones from here...
        std::size_t end = 0;      // ...up to here
        bool upright = false;     // cells land on axis-aligned window rectangles
    };

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    static void AddQuad(std::vector<sf::Vertex>& out, const sf::Transform& transform,
                        sf::FloatRect local, sf::FloatRect texture, sf::Color colour);

    void DrawRange(sf::RenderTarget& target, const sf::Vertex* from, std::size_t count,
                   const sf::RenderStates& states) const;
    void CutToUncovered(const sf::RenderTarget& target, const CoverMap& cover, std::size_t from,
                        std::size_t to) const;

    std::vector<sf::Vertex> vertices;
    std::vector<Part> parts;
    mutable std::vector<sf::Vertex> uncovered;  // scratch for DrawUncovered
    mutable std::size_t drawnVertices = 0;
};
