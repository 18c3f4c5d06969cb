/*
 * Converts between world metres and window pixels around one centre and scale. ToScreen and
 * ToWorld undo each other, and WorldView builds the SFML view from the same values, so drawing and
 * picking line up. ZoomAt and FitView clamp the scale, which keeps it above zero for the
 * divisions.
 */
#include "tools/edit/edit_view.h"

#include <algorithm>
#include <cmath>

#include "level/units.h"

namespace edit {

namespace {
constexpr double kMinScale = 2.0;
constexpr double kMaxScale = 400.0;
}  // namespace

sf::Vector2f EditView::ToScreen(Vec p) const {
    return {static_cast<float>((p.x - centre.x) * scale + size.x / 2.0),
            static_cast<float>((p.y - centre.y) * scale + size.y / 2.0)};
}

Vec EditView::ToWorld(sf::Vector2f screen) const {
    return {(screen.x - size.x / 2.0) / scale + centre.x,
            (screen.y - size.y / 2.0) / scale + centre.y};
}

sf::View EditView::WorldView() const {
    const double k = kPixelsPerMetre / scale;
    return sf::View(sf::Vector2f(static_cast<float>(centre.x * kPixelsPerMetre),
                                 static_cast<float>(centre.y * kPixelsPerMetre)),
                    sf::Vector2f(static_cast<float>(size.x * k), static_cast<float>(size.y * k)));
}

void EditView::ZoomAt(sf::Vector2f screen, double factor) {
    const Vec before = ToWorld(screen);
    scale = std::clamp(scale * factor, kMinScale, kMaxScale);
    const Vec after = ToWorld(screen);
    // The same pixel was measured before and after the scale changed; shifting the centre by the
    // difference cancels the slide. At a scale limit the difference is zero.
    centre = {centre.x + before.x - after.x, centre.y + before.y - after.y};
}

EditView FitView(Vec a, Vec b, sf::Vector2u size) {
    constexpr double kMargin = 1.0;  // metres around the rectangle
    EditView v;
    v.size = size;
    v.centre = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    const double w = std::fabs(b.x - a.x) + 2.0 * kMargin;
    const double h = std::fabs(b.y - a.y) + 2.0 * kMargin;
    // The smaller ratio fits both sides: 10 by 5 m in 960 by 620 pixels gives min(960/12, 620/7) =
    // 80.
    v.scale = std::clamp(std::min(size.x / w, size.y / h), kMinScale, kMaxScale);
    return v;
}

}  // namespace edit
