// The built levels as a player sees them: the ground pictures must cover every
// solid shape (nothing solid is invisible) and show no ground away from the
// shapes (nothing drawn solid lets the creature through). Reads each level's
// "polygon" records and its ground pictures ("image" records of layer 2 whose
// path names a ground picture) from the game's data folder.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "level/units.h"

namespace {

// A designer checks a data folder of their own by naming it in the environment.
const std::string kDataDir =
    std::getenv("GLORBLE_DATA_DIR") ? std::getenv("GLORBLE_DATA_DIR") : GLORBLE_DATA_DIR;
// How far past the bounds the camera can show, world pixels.
constexpr float kSeenX = 41.0f + 1280.0f;
constexpr float kSeenY = 41.0f + 827.0f;

struct Point {
    float x;
    float y;
};

struct Picture {
    std::shared_ptr<sf::Image> image;
    float left;  // world pixels of its top-left corner
    float top;
    float scale;
};

struct Level {
    std::vector<std::vector<Point>> pieces;  // world pixels
    std::vector<Picture> ground;
    float bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom in world pixels
};

// The level file's records this test needs, read as the game reads tokens.
Level Read(const std::string& name, std::string* error) {
    Level level;
    std::ifstream in(kDataDir + "/" + name);
    if (!in) {
        *error = "cannot open " + name;
        return level;
    }
    std::map<std::string, std::shared_ptr<sf::Image>> images;
    for (std::string word; in >> word;) {
        if (word == "polygon") {
            float x = 0, y = 0;
            int n = 0;
            in >> x >> y >> n;
            std::vector<Point> piece;
            for (int i = 0; i < n; ++i) {
                std::string point;
                float px = 0, py = 0;
                in >> point >> px >> py;
                piece.push_back({(x + px) * kPixelsPerMetre, (y + py) * kPixelsPerMetre});
            }
            level.pieces.push_back(piece);
        } else if (word == "image") {
            int layer = 0;
            std::string path;
            float x = 0, y = 0, rotation = 0, scale = 0;
            in >> layer >> path >> x >> y >> rotation >> scale;
            if (layer != 2 || path.find("ground") == std::string::npos) {
                continue;
            }
            auto& image = images[path];
            if (!image) {
                image = std::make_shared<sf::Image>();
                if (!image->loadFromFile(kDataDir + "/" + path)) {
                    *error = "cannot load " + path;
                    return level;
                }
            }
            const sf::Vector2u size = image->getSize();
            level.ground.push_back({image, x * kPixelsPerMetre - size.x * scale / 2,
                                    y * kPixelsPerMetre - size.y * scale / 2, scale});
        } else if (word == "level") {
            float v[8];
            for (float& f : v) {
                in >> f;
            }
            level.bounds[0] = std::fmin(std::fmin(v[0], v[2]), std::fmin(v[4], v[6])) * 100;
            level.bounds[1] = std::fmin(std::fmin(v[1], v[3]), std::fmin(v[5], v[7])) * 100;
            level.bounds[2] = std::fmax(std::fmax(v[0], v[2]), std::fmax(v[4], v[6])) * 100;
            level.bounds[3] = std::fmax(std::fmax(v[1], v[3]), std::fmax(v[5], v[7])) * 100;
        }
    }
    return level;
}

// The most opaque ground picture at a world point (0 where none lies).
int AlphaAt(const Level& level, float x, float y) {
    int alpha = 0;
    for (const Picture& p : level.ground) {
        const float u = (x - p.left) / p.scale;
        const float v = (y - p.top) / p.scale;
        const sf::Vector2u size = p.image->getSize();
        if (u >= 0 && v >= 0 && u < size.x && v < size.y) {
            const int a = p.image->getPixel(static_cast<unsigned>(u), static_cast<unsigned>(v)).a;
            alpha = a > alpha ? a : alpha;
        }
    }
    return alpha;
}

// Distance from a point to a convex piece (0 inside it); pieces run
// counter-clockwise with y down, so the inside is left of every edge.
float DistanceToPiece(const std::vector<Point>& piece, float x, float y) {
    bool inside = true;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Point a = piece[i];
        const Point b = piece[(i + 1) % piece.size()];
        inside = inside && (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) >= 0;
    }
    if (inside) {
        return 0.0f;
    }
    float best = 1e9f;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Point a = piece[i];
        const Point b = piece[(i + 1) % piece.size()];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        float t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0f;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        best = std::fmin(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return best;
}

class BuiltLevel : public ::testing::TestWithParam<std::string> {};

// Just inside every edge of every solid piece, the ground is drawn opaque.
TEST_P(BuiltLevel, EverySolidShapeIsDrawn) {
    std::string error;
    const Level level = Read(GetParam(), &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(level.pieces.empty());
    int misses = 0;
    std::string first;
    for (const auto& piece : level.pieces) {
        Point centre{0, 0};
        for (const Point& p : piece) {
            centre.x += p.x / piece.size();
            centre.y += p.y / piece.size();
        }
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const Point a = piece[i];
            const Point b = piece[(i + 1) % piece.size()];
            for (int k = 1; k < 8; ++k) {
                const float t = k / 8.0f;
                float x = a.x + (b.x - a.x) * t;
                float y = a.y + (b.y - a.y) * t;
                // 2 world pixels in toward the piece's middle.
                const float dx = centre.x - x, dy = centre.y - y;
                const float d = std::hypot(dx, dy);
                x += 2 * dx / d;
                y += 2 * dy / d;
                // Only what the camera can show: its centre stays within the
                // creature's reach of the bounds (0.41 m), and it shows half
                // of 2,560 by 1,653 world pixels around it.
                if (x < level.bounds[0] - kSeenX || x > level.bounds[2] + kSeenX ||
                    y < level.bounds[1] - kSeenY || y > level.bounds[3] + kSeenY) {
                    continue;
                }
                if (AlphaAt(level, x, y) < 200) {
                    if (misses++ == 0) {
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    }
                }
            }
        }
    }
    EXPECT_EQ(misses, 0) << "solid but not drawn, first at world pixel " << first;
}

// Well away from every solid piece, no ground is drawn.
TEST_P(BuiltLevel, NoGroundIsDrawnWhereNothingIsSolid) {
    std::string error;
    const Level level = Read(GetParam(), &error);
    ASSERT_TRUE(error.empty()) << error;
    int stray = 0;
    std::string first;
    for (float y = level.bounds[1]; y <= level.bounds[3]; y += 25) {
        for (float x = level.bounds[0]; x <= level.bounds[2]; x += 25) {
            float nearest = 1e9f;
            for (const auto& piece : level.pieces) {
                nearest = std::fmin(nearest, DistanceToPiece(piece, x, y));
            }
            // The outline and the top trim's tufts reach past the edge.
            if (nearest > 40 && AlphaAt(level, x, y) > 20) {
                if (stray++ == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    EXPECT_EQ(stray, 0) << "ground drawn where nothing is solid, first at world pixel " << first;
}

std::vector<std::string> AllLevels() {
    std::vector<std::string> names;
    for (int c = 1; c <= 5; ++c) {
        for (int l = 1; l <= 5; ++l) {
            std::ostringstream name;
            name << "0" << c << "/0" << c << "_0" << l << ".lvl";
            names.push_back(name.str());
        }
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, BuiltLevel, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return param.param.substr(3, 5);
                         });

}  // namespace
