#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "shell/cover_map.h"
#include "shell/sprite_mesh.h"

// Paints a scene's frame from the layers it hands in, back to front, each a
// view and what is drawn through it. Every pixel of the window is painted:
// the clear colour goes wherever the layers leave the window uncovered, and
// the window is not cleared where they hide all of it. A layer handed in as
// opaque hides whatever its opaque cells land on: the layers behind it are
// cut to what still shows. Sprites drawn as cells are skipped where they lie
// wholly outside their view; things put in a drawn layer are drawn as they are.
// Whether an opaque still back layer hides the window alone is kept until the
// window's size or that layer's view changes.
//
// A scene hands its layers in every frame, between Begin and Paint.
class LayerPainter {
  public:
    // Whether a layer's opaque cells hide the layers behind it.
    enum class Cover { Opaque, Blended };
    static constexpr std::size_t kStillSlots = 8;

    // Starts a frame over `clear`.
    void Begin(sf::Color clear);
    // Sprites that stand still until Forget: their cells are worked out the
    // first frame they are handed in (in `slot`, below kStillSlots) and kept.
    void AddStill(std::size_t slot, const sf::View& view, const std::vector<sf::Sprite>& sprites,
                  Cover cover);
    // Sprites drawn as the cells of their pictures that show, as they stand
    // now, in this order; they hide nothing behind them.
    void AddCells(const sf::View& view, std::initializer_list<const sf::Sprite*> sprites);
    // A layer of things drawn whole as they stand, in the order Put gives them.
    void AddDrawn(const sf::View& view);
    void Put(const sf::Drawable& thing);
    // Clears where needed, draws every layer and leaves the target's default
    // view set.
    void Paint(sf::RenderTarget& target);

    // The still layers are gone (the scene's pictures changed).
    void Forget();
    // The last frame left the clear out.
    bool WindowCovered() const { return windowCovered; }

  private:
    enum class Kind { Still, Cells, Drawn };
    struct Layer {
        sf::View view;
        Kind kind = Kind::Drawn;
        bool opaque = false;
        std::size_t index = 0;  // the still slot, the frame's mesh, or the first thing put
        std::size_t end = 0;    // past the last thing put
        int cover = -1;         // in covers: what the opaque layers in front hide; -1 none
    };

    const SpriteMesh& MeshOf(const Layer& layer) const;
    void WorkOutCovers(sf::RenderTarget& target);
    bool BackLayerCoversWindow(sf::RenderTarget& target, const Layer& back, CoverMap& scratch);
    // The next map of `covers`: empty, or a copy of the last one so far.
    CoverMap& NextCover(int& last, sf::Vector2u windowSize);
    void DrawLayer(sf::RenderTarget& target, const Layer& layer);

    sf::Color clearColour;
    std::vector<Layer> layers;
    std::array<SpriteMesh, kStillSlots> stills;
    std::vector<SpriteMesh> frameMeshes;  // the Cells layers', made anew each frame
    std::size_t frameMeshesUsed = 0;
    std::vector<const sf::Drawable*> things;
    // covers[k]: what the k + 1 opaque layers in front hide, counted from
    // the front; the last one worked out in a frame is what all of them hide.
    std::vector<CoverMap> covers;
    bool windowCovered = false;
    // Whether the back layer alone hides the window, for the window size and
    // view it was worked out for (a still layer moves with neither).
    struct BackCover {
        sf::Vector2u windowSize;
        std::array<float, 16> view{};
        bool covers = false;
    } backCover;
};
