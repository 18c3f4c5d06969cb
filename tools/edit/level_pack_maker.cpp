/*
 * Turns one level source into a pack by building it in the scratch data, checking it, gathering
 * the files it names, proving its replay and writing the result. The stages run in that order
 * because each reads what the one before left in the scratch folder or the pack. A stage that
 * fails adds its reason to the returned lines and ends the work, and the written flag is set only
 * after the pack is on disk. Lines can therefore also hold plain notes when the pack was made.
 */
#include "tools/edit/level_pack_maker.h"

#include <fstream>
#include <set>
#include <sstream>

#include "level/level_file.h"
#include "level/level_pack.h"
#include "level/level_pack_limits.h"
#include "level/showing.h"
#include "shell/game_version.h"
#include "tools/edit/level_checks.h"
#include "tools/edit/run_command.h"
#include "tools/edit/scratch_data.h"

namespace edit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnknown = "unknown";

// "# KEY: value" among the source's comment lines.
std::string InfoLine(const std::string& text, const std::string& key) {
    // The first line that starts with exactly "# KEY:" wins, and later ones are not looked at. For
    // the key "title", "# title: Two Hills" gives "Two Hills", with blanks and a carriage return
    // trimmed from the end. A missing line and an empty value both give an empty string, which the
    // caller replaces with a default.
    std::istringstream lines(text);
    const std::string head = "# " + key + ":";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(head, 0) == 0) {
            const std::size_t start = line.find_first_not_of(" \t", head.size());
            const std::size_t end = line.find_last_not_of(" \t\r");
            return start == std::string::npos ? "" : line.substr(start, end - start + 1);
        }
    }
    return "";
}

// Every picture, sound and music file the level names, by its pack key.
std::set<std::string> NamedFiles(const std::string& level) {
    // The set keeps one entry for a picture used by many records, so each file is considered once.
    std::set<std::string> named;
    std::istringstream in(level);
    ReadLevelFile(
        in,
        [&](const LevelFileRecord& rec) {
            if (!rec.path.empty()) {
                named.insert(LevelPackKey(rec.path));
            }
        },
        [](const LevelProblem&) {});
    return named;
}

// The game ships a file when its data holds the same bytes under that name.
// The level's own build output is carried whatever the data holds: a player's
// copy may hold another level of the same name.
bool Shipped(const fs::path& gameData, const std::string& key, const std::string& bytes,
             const std::string& levelName) {
    const std::string file = fs::path(key).filename().string();
    // For the level 01_01, a file such as "01_01-ground.png" counts as the level's own output. The
    // dash keeps files that merely begin with the same letters out of this case.
    if (file.rfind(levelName + "-", 0) == 0) {
        return false;
    }
    std::error_code error;
    const fs::path shipped = gameData / key;
    // The name alone is not enough: a scratch file that differs from the game's copy by one byte
    // has to travel with the pack.
    return fs::is_regular_file(shipped, error) && ReadText(shipped) == bytes;
}

// Plays the replay on the level as built; false with the tool's words in `lines`.
bool Prove(const PackMaking& making, const ScratchData& scratch, const std::string& levelPath,
           const fs::path& replay, LevelPackProof& proof, std::vector<std::string>& lines) {
    const fs::path out = making.scratch / "pack" / "replay.out";
    // The level by its whole path: the tool would take a relative one from
    // the folder the designer stands in first.
    const int status = RunCommand({making.replayTool, "--data", scratch.Data().string(),
                                   (scratch.Data() / levelPath).string(), replay.string()},
                                  out, out);
    const std::string said = ReadText(out);
    std::istringstream words(said);
    int found = 0;
    // Each known word must be followed by its number, so "friends 5 deaths 0 goal 1200" fills the
    // three fields. A word without a number puts the stream in a failed state and ends the loop,
    // leaving the count short.
    for (std::string word; words >> word;) {
        int* field = word == "friends"  ? &proof.friends
                     : word == "deaths" ? &proof.deaths
                     : word == "goal"   ? &proof.goalUpdate
                                        : nullptr;
        if (field != nullptr && words >> *field) {
            ++found;
        }
    }
    // The exit status alone does not count as proof. All three numbers must have been read, and a
    // negative goal update is refused. The proof may be partly filled on failure, so the caller
    // must use it only when this returns true.
    if (status == 0 && found == 3 && proof.goalUpdate >= 0) {
        return true;
    }
    lines.push_back("the replay " + replay.string() +
                    " does not prove the level as it is now (record it again: P, then W):");
    std::istringstream saidLines(said);
    for (std::string line; std::getline(saidLines, line);) {
        // Only the tool's own messages and its lines about expectations are passed on, indented
        // under the heading line above.
        if (line.find("expect") != std::string::npos || line.find("glorble-replay") == 0) {
            lines.push_back("  " + line);
        }
    }
    return false;
}

}  // namespace

PackMade MakeLevelPack(const PackMaking& making) {
    PackMade made;
    ScratchData scratch(making.scratch, making.gameData);
    const fs::path work = making.scratch / "pack";
    const std::string name = making.source.stem().string();
    std::error_code ec;
    if (!fs::is_regular_file(making.source, ec)) {
        made.lines.push_back("cannot read " + making.source.string());
        return made;
    }
    const std::string text = ReadText(making.source);

    // Built as test play builds it, then checked as the editor checks while
    // drawing: the check names the builder's refusals by their source lines.
    std::string buildError;
    // A failed build does not return at once, because the check that follows can say where in the
    // source the trouble is.
    const bool built = BuildSource(making.python, making.builder, scratch, name, text,
                                   making.source.string(), &buildError);
    LevelChecks checks(making.python, making.builder, work, scratch.Data());
    checks.Start(text, name, 0, making.source.string());
    // Waits for the check to finish, as there is no window here to collect its result later.
    const CheckResult checked = checks.Wait();
    for (const Problem& problem : checked.problems) {
        // Warnings are dropped and do not stop the pack; every other problem does.
        if (problem.what.rfind("warning: ", 0) != 0) {
            made.lines.push_back(Located(problem, making.source.string()));
        }
    }
    if (!made.lines.empty() || !built) {
        if (made.lines.empty()) {
            // The build failed but the check found nothing to report, so the first line of the
            // builder's message stands in. Without it the refusal would carry no reason.
            made.lines.push_back(buildError.substr(0, buildError.find('\n')));
        }
        made.lines.insert(made.lines.begin(), "the level has errors; fix them first:");
        return made;
    }

    LevelPack pack;
    // The name must have the form 0C_0L: "03_07" gives "03/03_07.lvl" here and chapter 3 further
    // down, where its second character is read as a digit.
    pack.levelPath = name.substr(0, 2) + "/" + name + ".lvl";
    pack.files[pack.levelPath] = ReadText(scratch.Data() / pack.levelPath);
    // NamedFiles returns a set of its own, so adding to pack.files inside the loop does not
    // disturb the iteration.
    for (const std::string& key : NamedFiles(pack.files[pack.levelPath])) {
        std::string why;
        // The key is tested before it is joined to a folder, so a name the pack rules refuse is
        // never read from disk.
        if (!PackPathAllowed(key, why)) {
            made.lines.push_back("the level names a file a pack cannot carry: " + why);
            return made;
        }
        const fs::path file = scratch.Data() / key;
        if (!fs::is_regular_file(file, ec)) {
            continue;  // the game's own files the check found: under names it gave
        }
        std::string bytes = ReadText(file);
        if (!Shipped(making.gameData, key, bytes, name)) {
            // The bytes are moved only after Shipped has compared them.
            pack.files[key] = std::move(bytes);
        }
    }

    pack.info.title = InfoLine(text, "title");
    pack.info.author = InfoLine(text, "author");
    pack.info.license = InfoLine(text, "license");
    if (pack.info.title.empty()) {
        pack.info.title = name;
    }
    // Missing author or license lines only earn a note; the pack is still made.
    if (pack.info.author.empty() || pack.info.license.empty()) {
        made.lines.push_back(
            "no \"# author:\" or \"# license:\" line in the source: the pack says " +
            std::string(kUnknown));
        for (std::string* field : {&pack.info.author, &pack.info.license}) {
            if (field->empty()) {
                *field = kUnknown;
            }
        }
    }
    pack.info.chapter = name[1] - '0';
    pack.info.gameVersion = kGameVersion;

    const fs::path replay = ReplayPathFor(making.source);
    if (fs::is_regular_file(replay, ec)) {
        LevelPackProof proof;
        std::vector<std::string> failures;
        // A replay that fails its proof refuses the whole pack, while an absent one is merely
        // noted below. A pack thus never carries a replay that did not pass on this very build.
        if (!Prove(making, scratch, pack.levelPath, replay, proof, failures)) {
            made.lines.insert(made.lines.end(), failures.begin(), failures.end());
            return made;
        }
        pack.info.proof = proof;
        // The replay is filed under the name derived from the level's path in the pack, not under
        // its name beside the source.
        pack.files[Showing::ReplayPathFor(pack.levelPath)] = ReadText(replay);
    } else {
        made.lines.push_back("no replay to carry (" + replay.string() +
                             "): F1 in the pack shows no solution; record one with P, then W");
    }

    std::string reason;
    if (!WriteLevelPack(making.out.string(), pack, reason)) {
        made.lines.push_back(reason);
        return made;
    }
    made.written = true;
    // The count includes the level file itself and the replay, if there is one.
    made.carried = pack.files.size();
    made.bytes = static_cast<std::size_t>(fs::file_size(making.out, ec));
    return made;
}

}  // namespace edit
