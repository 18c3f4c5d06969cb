#pragma once

// Where the game finds the files that levels and scenes name
// ("01/01_07-ground-3.png", "Common/pop.png", "01/01_07.replay").
//
// As the game is played from its menus, a name is a path relative to the
// working directory, the data folder, and it is read as it is: nothing else
// is looked at and nothing is said. A level played alone puts its own place
// in front of the data folder: a pack's files, held in memory, or the folder
// the level lies in. The data folder then gives only names that stay inside
// it, and a file found nowhere is named once on stderr.
//
// Set up before the game starts and left as it is while it runs: the picture
// decoder's workers look files up meanwhile, and the music may stream from a
// pack's bytes until the end.
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FileSources {
  public:
    struct Found {
        enum class Where { Disk, Memory, Nowhere };
        Where where = Where::Nowhere;
        std::string path;                    // Disk: the file to read
        const std::string* bytes = nullptr;  // Memory: the file, held as long as the sources
    };
    enum class IfMissing { Name, SayNothing };

    // The place a level played alone brings with it.
    struct OwnPlace {
        std::string label;  // the level as the player named it ("01_07.glorble")
        enum class Kind { Pack, Folder };
        Kind kind = Kind::Folder;
        std::map<std::string, std::string> files;  // Pack: its files by LevelPackKey
        // Folder: the level's folder, where a file is looked for by its file
        // name alone ("01/01_07-ground-3.png" is FOLDER/01_07-ground-3.png).
        std::string folder;
        // The level and its replay: only this place gives them, never the
        // data folder, which may ship a level of the same name.
        std::set<std::string> ownNames;
    };

    // Both only while no picture is being decoded and no track streams from
    // a pack's bytes: before the game starts, or after a test's run.
    void SetOwnPlace(OwnPlace place);
    // Back to the menus' way (a test that plays on after a level alone).
    void Forget();
    bool HasOwnPlace() const { return own.has_value(); }

    Found Find(const std::string& name, IfMissing ifMissing) const;

  private:
    bool IsOwnName(const std::string& name) const;
    std::optional<Found> FindInOwnPlace(const std::string& name) const;
    void NameMissing(const std::string& name) const;
    void Retire();

    std::optional<OwnPlace> own;
    // Places given up: the music, once opened from a pack's bytes, may read
    // them again when it is played, so they are kept until the end.
    std::vector<OwnPlace> retired;
    mutable std::mutex namedMutex;
    mutable std::set<std::string> named;  // missing files already named
};

// Loads a picture or a sound from where it was found; false for a file found
// nowhere, without a word (FileSources::Find has named it if need be).
template <typename Resource>
bool LoadFound(Resource& resource, const FileSources::Found& file) {
    switch (file.where) {
        case FileSources::Found::Where::Disk:
            return resource.loadFromFile(file.path);
        case FileSources::Found::Where::Memory:
            return resource.loadFromMemory(file.bytes->data(), file.bytes->size());
        case FileSources::Found::Where::Nowhere:
            break;
    }
    return false;
}

// A text file (a level, a replay) opened where it was found; null for a file
// found nowhere or one that cannot be opened.
std::unique_ptr<std::istream> OpenFound(const FileSources::Found& file);
