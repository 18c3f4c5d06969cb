/*
 * Collects the layers of a frame from back to front and draws them without the parts that opaque
 * layers in front hide. Begin empties the list, the Add calls append to it, and Paint works out
 * the covers from the front back before drawing from the back forward. Still meshes last until
 * Forget, while those of AddCells are refilled each frame. Drawables are kept as pointers, so they
 * must stay alive and in place until Paint.
 */
#include "shell/layer_painter.h"

#include <algorithm>

#include "shell/globals.h"

void LayerPainter::Begin(sf::Color clear) {
    clearColour = clear;
    layers.clear();
    things.clear();
    // Only the count is reset: the meshes themselves stay for AddCells to fill again.
    frameMeshesUsed = 0;
}

void LayerPainter::AddStill(std::size_t slot, const sf::View& view,
                            const std::vector<sf::Sprite>& sprites, Cover cover) {
    SpriteMesh& mesh = stills[slot];
    // The sprites are read only while the slot's mesh is empty. Later changes to them do not show
    // until Forget, though the view and cover are taken anew on each call.
    if (mesh.Empty()) {
        for (const sf::Sprite& sprite : sprites) {
            mesh.Add(sprite, imageCache.CellsOf(sprite));
        }
    }
    Layer layer;
    layer.view = view;
    layer.kind = Kind::Still;
    layer.opaque = cover == Cover::Opaque;
    layer.index = slot;
    layers.push_back(layer);
}

void LayerPainter::AddCells(const sf::View& view,
                            std::initializer_list<const sf::Sprite*> sprites) {
    if (frameMeshesUsed == frameMeshes.size()) {
        frameMeshes.emplace_back();
    }
    SpriteMesh& mesh = frameMeshes[frameMeshesUsed];
    mesh.Clear();
    for (const sf::Sprite* sprite : sprites) {
        mesh.Add(*sprite, imageCache.CellsOf(*sprite));
    }
    Layer layer;
    layer.view = view;
    layer.kind = Kind::Cells;
    // Kept as an index rather than a pointer, so the layer stays valid when frameMeshes grows.
    layer.index = frameMeshesUsed++;
    layers.push_back(layer);
}

void LayerPainter::AddDrawn(const sf::View& view) {
    Layer layer;
    layer.view = view;
    layer.kind = Kind::Drawn;
    layer.index = things.size();
    // An empty range at first; each Put stretches it by one.
    layer.end = things.size();
    layers.push_back(layer);
}

// Needs an AddDrawn before it, with no other layer added since: the range is stretched on the last
// layer, and only Drawn layers read it.
void LayerPainter::Put(const sf::Drawable& thing) {
    things.push_back(&thing);
    layers.back().end = things.size();
}

void LayerPainter::Forget() {
    for (SpriteMesh& mesh : stills) {
        mesh.Clear();
    }
    // The stored answer is checked against window and view only, not the mesh, so a new back layer
    // under the same view would otherwise inherit the old one's.
    backCover = BackCover{};
}

const SpriteMesh& LayerPainter::MeshOf(const Layer& layer) const {
    return layer.kind == Kind::Still ? stills[layer.index] : frameMeshes[layer.index];
}

// Each map starts as a copy of the one before it, so it gathers all opaque layers from the front
// so far. A last of -1 means there are none yet. The reference holds only until covers grows
// again.
CoverMap& LayerPainter::NextCover(int& last, sf::Vector2u windowSize) {
    const std::size_t next = static_cast<std::size_t>(last + 1);
    if (covers.size() <= next) {
        covers.resize(next + 1);
    }
    if (last < 0) {
        covers[next].Reset(windowSize);
    } else {
        covers[next] = covers[next - 1];
    }
    last += 1;
    return covers[next];
}

// The back layer usually fills the window by itself. It stands still there,
// so that is worked out again only when the window or its view changes.
bool LayerPainter::BackLayerCoversWindow(sf::RenderTarget& target, const Layer& back,
                                         CoverMap& scratch) {
    const float* matrix = back.view.getTransform().getMatrix();
    BackCover now{target.getSize(), {}, false};
    std::copy(matrix, matrix + 16, now.view.begin());
    if (now.windowSize != backCover.windowSize || now.view != backCover.view) {
        scratch.Reset(now.windowSize);
        MeshOf(back).CoverWith(target, scratch);
        now.covers = scratch.Full();
        backCover = now;
    }
    return backCover.covers;
}

// From the front back: each layer is cut to what the opaque layers in front
// of it leave in sight, and the clear to what all of them leave.
void LayerPainter::WorkOutCovers(sf::RenderTarget& target) {
    const sf::Vector2u windowSize = target.getSize();
    const bool backStandsStill =
        !layers.empty() && layers.front().kind == Kind::Still && layers.front().opaque;
    int last = -1;
    for (std::size_t i = layers.size(); i-- > 0;) {
        Layer& layer = layers[i];
        // Set before the layer's own cover is added, or it would hide itself. With opaque layers 1
        // and 3 of 0 to 3, layer 3 gets -1, layers 2 and 1 get map 0, and layer 0 gets map 1.
        layer.cover = last;
        if (!layer.opaque || (i == 0 && backStandsStill)) {
            continue;
        }
        CoverMap& cover = NextCover(last, windowSize);
        target.setView(layer.view);
        MeshOf(layer).CoverWith(target, cover);
    }
    if (!backStandsStill) {
        windowCovered = last >= 0 && covers[static_cast<std::size_t>(last)].Full();
        return;
    }
    // The back layer's own cover counts only for the clear: worked out when
    // it does not hide the window alone.
    const Layer& back = layers.front();
    target.setView(back.view);
    // The map after the last one in use serves as scratch. It must exist before the call, which
    // takes it by reference, and NextCover overwrites it if it is needed below.
    if (covers.size() <= static_cast<std::size_t>(last + 1)) {
        covers.resize(static_cast<std::size_t>(last + 2));
    }
    windowCovered = BackLayerCoversWindow(target, back, covers[static_cast<std::size_t>(last + 1)]);
    // The back layer may still fill the window together with the opaque layers in front, so its
    // cover is added to theirs before deciding on the clear.
    if (!windowCovered) {
        CoverMap& cover = NextCover(last, windowSize);
        MeshOf(back).CoverWith(target, cover);
        windowCovered = cover.Full();
    }
}

void LayerPainter::DrawLayer(sf::RenderTarget& target, const Layer& layer) {
    target.setView(layer.view);
    // Drawables are drawn whole, whatever lies in front of them; only meshes can be cut to a
    // cover.
    if (layer.kind == Kind::Drawn) {
        for (std::size_t i = layer.index; i < layer.end; ++i) {
            target.draw(*things[i]);
        }
    } else if (layer.cover >= 0) {
        MeshOf(layer).DrawUncovered(target, covers[static_cast<std::size_t>(layer.cover)]);
    } else {
        target.draw(MeshOf(layer));
    }
}

void LayerPainter::Paint(sf::RenderTarget& target) {
    WorkOutCovers(target);
    // The clear is left out only when the opaque layers together fill the window, since they then
    // paint over whatever the last frame left.
    if (!windowCovered) {
        target.clear(clearColour);
    }
    for (const Layer& layer : layers) {
        DrawLayer(target, layer);
    }
    // Working out covers and drawing both change the target's view, so the default is put back for
    // whatever is drawn next.
    target.setView(target.getDefaultView());
}
