#pragma once

// How a built level looks, read from its level file the way the game reads
// it: the ground pictures and decorations, and the kit pictures of the
// friends, goal, clouds, shuttles and hazards, which the editor draws at the
// places the source has now. Pictures are loaded here, not through the
// game's cache: a rebuild changes a picture under the same name.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/edit/statement.h"

namespace edit {

// A kit picture placed at a source's point: scaled, centred, one frame.
struct KitPicture {
    const sf::Texture* texture = nullptr;
    float scale = 1.0f;
    sf::IntRect frame;  // empty: the whole picture
    sf::Color tint = sf::Color::White;
};

struct LevelLook {
    sf::Color background{0, 0, 0, 255};
    std::vector<sf::Sprite> behind;  // layer 2: ground pictures, decorations
    std::vector<sf::Sprite> front;   // the glowing decorations and layer 4
    KitPicture friendPicture, goalPicture, cloudPicture, rotaterPicture, obstaclePicture;

    // Reads the level file (paths relative to the working directory, the data
    // folder); false when it cannot be read.
    bool Load(const std::string& levelPath);
    void Clear();
    // Takes the kit pictures from a level text (what the builder would write
    // now), keeping the rest: a hazard added since the last build shows too.
    void TakeKit(std::istream& level);

  private:
    void Read(std::istream& level, int chapter, bool kitOnly);
    const sf::Texture* Texture(const std::string& path);
    std::map<std::string, std::unique_ptr<sf::Texture>> textures;
};

// Convex physics pieces of a level text, in world metres.
std::vector<std::vector<Vec>> PhysicsPieces(std::istream& level);

}  // namespace edit
