// LoadLevel: applies the records of a level file to the level scene. Kept
// apart from the reader so that tools which only read levels need neither the
// window nor the caches.
#include <box2d/box2d.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "level/level_file.h"
#include "level/level_load.h"
#include "level/level_scene.h"
#include "level/movement.h"
#include "level/record_sprite.h"
#include "shell/globals.h"

namespace {

// Only regular files (or missing ones, which fail at once) go to the image and
// sound decoders: a level naming a directory or a device would have them read
// forever. Such a path gives the empty picture or the silent buffer of a
// missing file. A pack's files are in memory, where they can only be decoded.
// Asked once per path, as the caches load each path once.
bool Decodable(const std::string& path) {
    static std::unordered_map<std::string, bool> known;
    const auto found = known.find(path);
    if (found != known.end()) {
        return found->second;
    }
    const FileSources::Found file = gameFiles.Find(path, FileSources::IfMissing::Name);
    bool decodable = true;
    if (file.where == FileSources::Found::Where::Disk) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(file.path, error);
        decodable = !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
    }
    known.emplace(path, decodable);
    return decodable;
}

// What a level file names is kept only while its level is played.
const sf::Texture& Picture(const std::string& path) {
    static const sf::Texture empty;
    return Decodable(path) ? *GetImage(path, CacheLifetime::Level) : empty;
}

const sf::SoundBuffer& SoundFile(const std::string& path) {
    static const sf::SoundBuffer silent;
    return Decodable(path) ? *GetSoundBuffer(path, CacheLifetime::Level) : silent;
}

// A pack's track streams from the pack's bytes, which last the whole run.
bool OpenMusic(const std::string& path) {
    const FileSources::Found file = gameFiles.Find(path, FileSources::IfMissing::Name);
    switch (file.where) {
        case FileSources::Found::Where::Disk:
            return music.openFromFile(file.path);
        case FileSources::Found::Where::Memory:
            return music.openFromMemory(file.bytes->data(), file.bytes->size());
        case FileSources::Found::Where::Nowhere:
            break;
    }
    return false;
}

b2Body* MakeBody(b2World& world, b2BodyType type, b2Vec2 position) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    return world.CreateBody(&def);
}

void AddSensorCircle(b2Body& body, float radius) {
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 1.0f;
    fixture.restitution = 0.0f;
    fixture.density = 0.07f;
    fixture.isSensor = true;
    body.CreateFixture(&fixture);
}

std::vector<b2Vec2> Vertices(const LevelFileRecord& rec) {
    std::vector<b2Vec2> vertices;
    vertices.reserve(rec.points.size());
    for (const LevelPoint& point : rec.points) {
        vertices.push_back(point.p);
    }
    return vertices;
}

// The polygon fixture of a point list, or none when Box2D could not take the
// points as given: the body then stays without a fixture.
void AddPolygon(b2Body& body, const std::vector<b2Vec2>& vertices, b2FixtureDef fixture) {
    if (CheckShape(vertices) != ShapeVerdict::Ok) {
        return;
    }
    b2PolygonShape shape;
    shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
    fixture.shape = &shape;
    body.CreateFixture(&fixture);
}

struct Loader {
    LevelScene& scene;
    bool bodiesOnly = false;  // no pictures, sounds, friends or goal
    int friendsRead = 0;

    sf::Sprite MakePicture(const LevelFileRecord& rec) const {
        return bodiesOnly ? sf::Sprite() : RecordSprite(Picture(rec.path), rec);
    }

    // What a world of bodies alone leaves out: what is only seen or heard,
    // and the friends and goal, which are only touched.
    static bool LeftOutOfBodies(LevelKeyword kind) {
        switch (kind) {
            case LevelKeyword::Background:
            case LevelKeyword::Goal:
            case LevelKeyword::Collectible:
            case LevelKeyword::Image:
            case LevelKeyword::Sound:
            case LevelKeyword::Music:
                return true;
            default:
                return false;
        }
    }

    void Apply(const LevelFileRecord& rec) {
        if (BeyondTheWorld(rec)) {
            return;  // the checker reports it
        }
        if (bodiesOnly && LeftOutOfBodies(rec.kind)) {
            return;
        }
        b2World& world = *scene.world;
        const b2Vec2 at(rec.x, rec.y);
        switch (rec.kind) {
            case LevelKeyword::Background:
                scene.backgroundColour =
                    sf::Color(static_cast<sf::Uint8>(rec.red), static_cast<sf::Uint8>(rec.green),
                              static_cast<sf::Uint8>(rec.blue), 255);
                break;
            case LevelKeyword::Spawn:
                scene.spawnX = rec.x;
                scene.spawnY = rec.y;
                break;
            case LevelKeyword::Goal:
                scene.goalBody = MakeBody(world, b2_staticBody, at);
                AddSensorCircle(*scene.goalBody, kGoalRadius);
                break;
            case LevelKeyword::Obstacle:
                AddObstacle(rec);
                break;
            case LevelKeyword::Collectible:
                AddFriend(rec);
                break;
            case LevelKeyword::Bounds:
                AddBounds(rec);
                break;
            case LevelKeyword::Polygon: {
                auto polygon = std::make_unique<LevelPolygon>();
                polygon->body = MakeBody(world, b2_staticBody, at);
                AddPolygon(*polygon->body, Vertices(rec), b2FixtureDef());
                scene.polygons.push_back(std::move(polygon));
                break;
            }
            case LevelKeyword::Cloud:
                AddCloud(rec);
                break;
            case LevelKeyword::Rotater:
                AddRotater(rec);
                break;
            case LevelKeyword::Gravity:
                world.SetGravity(at);
                break;
            case LevelKeyword::Image:
                AddLayerPicture(rec);
                break;
            case LevelKeyword::Sound:
                AddSound(rec);
                break;
            case LevelKeyword::Music:
                PlayMusic(rec);
                break;
        }
    }

    void AddObstacle(const LevelFileRecord& rec) {
        Obstacle obstacle;
        obstacle.sprite = MakePicture(rec);
        // The frame step divides by the frame count: never let it be 0.
        obstacle.Start(std::max(1, rec.frames), rec.frameWidth, rec.frameHeight, true, 8);
        obstacle.body = MakeBody(*scene.world, b2_staticBody, b2Vec2(rec.x, rec.y));
        AddSensorCircle(*obstacle.body, kObstacleRadius);
        scene.obstacles.push_back(std::move(obstacle));
    }

    void AddFriend(const LevelFileRecord& rec) {
        b2Body* body = MakeBody(*scene.world, b2_staticBody, b2Vec2(rec.x, rec.y));
        AddSensorCircle(*body, kFriendRadius);
        scene.friendBodies.push_back(body);
        scene.friendIds.push_back(friendsRead++);
    }

    void AddBounds(const LevelFileRecord& rec) {
        b2Body* body = MakeBody(*scene.world, b2_staticBody, b2Vec2(0.0f, 0.0f));
        const std::vector<b2Vec2> corners = Vertices(rec);
        if (CheckShape(corners) == ShapeVerdict::Ok) {
            b2PolygonShape shape;
            shape.Set(corners.data(), static_cast<int32>(corners.size()));
            shape.m_radius = 0.01f;  // metres: the polygon skin
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.friction = 0.8f;
            fixture.restitution = 0.0f;
            fixture.density = 0.07f;
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
        }
        scene.boundsBody = body;
    }

    void AddCloud(const LevelFileRecord& rec) {
        auto cloud = std::make_unique<Cloud>();
        cloud->sprite = MakePicture(rec);
        cloud->sprite.setColor(ShadeTint(rec.shade));
        cloud->body = MakeBody(*scene.world, b2_staticBody, b2Vec2(rec.x, rec.y));
        AddPolygon(*cloud->body, Vertices(rec), b2FixtureDef());
        scene.clouds.push_back(std::move(cloud));
    }

    void AddRotater(const LevelFileRecord& rec) {
        auto rotater = std::make_unique<Rotater>();
        rotater->sprite = MakePicture(rec);
        rotater->sprite.setColor(ShadeTint(rec.shade));
        rotater->body = MakeBody(*scene.world, b2_kinematicBody, b2Vec2(rec.x, rec.y));
        rotater->body->SetLinearVelocity(b2Vec2(kRotaterSpeed, 0.0f));
        AddPolygon(*rotater->body, Vertices(rec), b2FixtureDef());
        rotater->originX = rec.x;
        rotater->originY = rec.y;
        rotater->range = rec.range;
        scene.rotaters.push_back(std::move(rotater));
    }

    void AddLayerPicture(const LevelFileRecord& rec) {
        // Only five layers exist: a picture for any other layer is left out.
        if (rec.layer < 0 || rec.layer >= static_cast<int>(scene.layers.size())) {
            return;
        }
        sf::Sprite sprite = MakePicture(rec);
        sprite.setColor(
            PictureTint(progressTable.currentChapter, rec.layer, rec.path, scene.backgroundColour));
        scene.layers[static_cast<std::size_t>(rec.layer)].push_back(sprite);
    }

    void AddSound(const LevelFileRecord& rec) {
        auto sound = std::make_unique<sf::Sound>(SoundFile(rec.path));
        sound->setPosition(rec.x, rec.y, 0.0f);
        sound->setRelativeToListener(false);
        scene.levelSounds.push_back(std::move(sound));
    }

    void PlayMusic(const LevelFileRecord& rec) {
        // The track already held keeps playing, volume and all.
        if (rec.path == currentMusicPath) {
            return;
        }
        currentMusicPath = rec.path;
        if (Decodable(rec.path) && OpenMusic(rec.path)) {
            music.setRelativeToListener(true);
            music.setLoop(true);
            music.setVolume(rec.volume);
        }
    }
};

}  // namespace

void LoadLevelFrom(LevelScene& scene, std::istream& in) {
    scene.backgroundColour = sf::Color(0, 0, 0, 255);
    // A level without a goal or bounds must not keep a body of the last world.
    scene.goalBody = nullptr;
    scene.boundsBody = nullptr;
    std::vector<LevelFileRecord> records;
    ReadLevelFile(in, [&records](const LevelFileRecord& rec) { records.push_back(rec); });
    // All of the level's pictures decode on worker threads while the records
    // are applied in order, each taking its picture when it gets there.
    std::vector<std::string> pictures;
    for (const LevelFileRecord& rec : records) {
        const bool shown = rec.kind == LevelKeyword::Obstacle || rec.kind == LevelKeyword::Cloud ||
                           rec.kind == LevelKeyword::Rotater ||
                           (rec.kind == LevelKeyword::Image && rec.layer >= 0 &&
                            rec.layer < static_cast<int>(scene.layers.size()));
        if (shown && Decodable(rec.path)) {
            pictures.push_back(rec.path);
        }
    }
    imageCache.Prefetch(pictures);
    Loader loader{scene};
    for (const LevelFileRecord& rec : records) {
        loader.Apply(rec);
    }
}

void LoadLevelBodies(LevelScene& scene, std::istream& in) {
    scene.goalBody = nullptr;
    scene.boundsBody = nullptr;
    Loader loader{scene, true};
    ReadLevelFile(in, [&loader](const LevelFileRecord& rec) { loader.Apply(rec); });
}

void LevelScene::LoadLevel(std::string path) {
    const std::unique_ptr<std::istream> file =
        OpenFound(gameFiles.Find(path, FileSources::IfMissing::SayNothing));
    if (!file) {
        std::istringstream empty;
        LoadLevelFrom(*this, empty);
        return;
    }
    LoadLevelFrom(*this, *file);
}
