/*
 * Reads a level file twice over for the editor: LevelLook turns its records into tinted sprites
 * and kit pictures, and PhysicsPieces turns its polygon records into outlines. Loading clears the
 * old look, opens the file and hands it to Read, which TakeKit also uses on a level text to
 * refresh the kit alone. The textures map owns the loaded pictures, while sprites and kit pictures
 * merely point into it, so they must not outlive its entries.
 */
#include "tools/edit/level_look.h"

#include <fstream>

#include "level/level_file.h"
#include "level/record_sprite.h"

namespace edit {

namespace {

sf::Sprite Placed(const sf::Texture& texture, const LevelFileRecord& rec, sf::Color tint) {
    sf::Sprite sprite = RecordSprite(texture, rec);
    sprite.setColor(tint);
    return sprite;
}

int ChapterOf(const std::string& path) {
    // "0C/0C_0L.lvl": the folder names the chapter.
    const std::size_t slash = path.find_last_of('/');
    // The digits come from the file name after the last slash: "03/03_07.lvl" gives "03", so 3. A
    // name shorter than two characters counts as chapter 1.
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.size() >= 2 ? std::atoi(name.substr(0, 2).c_str()) : 1;
}

}  // namespace

const sf::Texture* LevelLook::Texture(const std::string& path) {
    auto it = textures.find(path);
    if (it == textures.end()) {
        auto texture = std::make_unique<sf::Texture>();
        if (!texture->loadFromFile(path)) {
            // A failed load is stored as a null entry, so the same path is not tried again until
            // Clear empties the map.
            texture.reset();
        } else {
            texture->setSmooth(true);
        }
        it = textures.emplace(path, std::move(texture)).first;
    }
    return it->second.get();
}

void LevelLook::Clear() {
    // The sprites and kit pictures go before the textures they point to, so nothing is left
    // holding a dangling pointer.
    behind.clear();
    front.clear();
    friendPicture = goalPicture = cloudPicture = rotaterPicture = obstaclePicture = KitPicture{};
    textures.clear();
}

bool LevelLook::Load(const std::string& levelPath) {
    Clear();
    std::ifstream in(levelPath);
    if (!in) {
        return false;
    }
    Read(in, ChapterOf(levelPath), false);
    return true;
}

void LevelLook::TakeKit(std::istream& level) {
    // Chapter 0 is only a filler: the chapter is used for tinting, and a kit-only read stops
    // before that step.
    Read(level, 0, true);
}

void LevelLook::Read(std::istream& level, int chapter, bool kitOnly) {
    int layer3 = 0;
    ReadLevelFile(level, [&](const LevelFileRecord& rec) {
        switch (rec.kind) {
            case LevelKeyword::Background:
                // PictureTint is given the colour read so far, so this record affects only the
                // pictures that follow it in the file.
                background =
                    sf::Color(static_cast<sf::Uint8>(rec.red), static_cast<sf::Uint8>(rec.green),
                              static_cast<sf::Uint8>(rec.blue));
                break;
            case LevelKeyword::Image: {
                const sf::Texture* texture = Texture(rec.path);
                if (texture == nullptr || rec.layer < 2) {
                    break;  // the backdrop and far scenery follow the camera: left out
                }
                if (rec.layer == 3 && layer3 < 6) {
                    // The friends' bubbles, then the goal's: drawn at the source's places.
                    (layer3 < 5 ? friendPicture : goalPicture).texture = texture;
                    ++layer3;
                    break;
                }
                if (kitOnly) {
                    break;
                }
                const sf::Sprite sprite =
                    Placed(*texture, rec, PictureTint(chapter, rec.layer, rec.path, background));
                (rec.layer == 2 ? behind : front).push_back(sprite);
                break;
            }
            case LevelKeyword::Cloud:
            case LevelKeyword::Rotater: {
                KitPicture& kit = rec.kind == LevelKeyword::Cloud ? cloudPicture : rotaterPicture;
                kit.texture = Texture(rec.path);
                kit.scale = rec.scale;
                kit.tint = ShadeTint(rec.shade);
                break;
            }
            case LevelKeyword::Obstacle:
                obstaclePicture.texture = Texture(rec.path);
                obstaclePicture.scale = rec.scale;
                // Just the top left frame of the picture is shown, since the editor draws hazards
                // still.
                obstaclePicture.frame = sf::IntRect(0, 0, rec.frameWidth, rec.frameHeight);
                break;
            default:
                break;
        }
    });
}

std::vector<std::vector<Vec>> PhysicsPieces(std::istream& level) {
    std::vector<std::vector<Vec>> pieces;
    ReadLevelFile(level, [&](const LevelFileRecord& rec) {
        if (rec.kind != LevelKeyword::Polygon) {
            return;
        }
        std::vector<Vec> piece;
        for (const LevelPoint& p : rec.points) {
            // Points are stored relative to their record: a record at x 10 with a point at 2.5
            // gives 12.5 in the world.
            piece.push_back(
                {static_cast<double>(rec.x + p.p.x), static_cast<double>(rec.y + p.p.y)});
        }
        pieces.push_back(piece);
    });
    return pieces;
}

}  // namespace edit
