#include "tools/edit/scratch_data.h"

#include <fstream>

#include "tools/edit/run_command.h"

namespace edit {

namespace fs = std::filesystem;

namespace {

// The files the builder writes for a level, and the chapter's shared rock.
bool BuiltByLevel(const std::string& file, const std::string& name) {
    return file.rfind(name + ".", 0) == 0 || file.rfind(name + "-ground-", 0) == 0 ||
           file == "ground-fill.png";
}

// Links `link` to `target`. A link an earlier session made to another data
// folder (another build, one since removed) is pointed at this one.
void LinkTo(const fs::path& target, const fs::path& link, bool directory, std::error_code& ec) {
    if (fs::is_symlink(fs::symlink_status(link)) && fs::read_symlink(link, ec) != target) {
        fs::remove(link, ec);
    }
    if (fs::exists(fs::symlink_status(link))) {
        return;
    }
    if (directory) {
        fs::create_directory_symlink(target, link, ec);
    } else {
        fs::create_symlink(target, link, ec);
    }
}

}  // namespace

ScratchData::ScratchData(fs::path rootDir, fs::path gameDataDir)
    : root(std::move(rootDir)), gameData(fs::absolute(std::move(gameDataDir))) {}

bool ScratchData::Prepare(const std::string& name, std::string* error) {
    std::error_code ec;
    const std::string chapter = name.substr(0, 2);
    fs::create_directories(Data(), ec);
    fs::create_directories(Sources(), ec);
    for (const auto& entry : fs::directory_iterator(gameData, ec)) {
        const fs::path link = Data() / entry.path().filename();
        if (entry.path().filename() != chapter) {
            LinkTo(entry.path(), link, fs::is_directory(entry.path()), ec);
            continue;
        }
        // The level's own chapter: a real folder, so that the builder's files
        // land here; the rest of the chapter is linked file by file.
        if (fs::is_symlink(link)) {
            fs::remove(link, ec);
        }
        fs::create_directories(link, ec);
        for (const auto& file : fs::directory_iterator(entry.path(), ec)) {
            const fs::path target = link / file.path().filename();
            const std::string fileName = file.path().filename().string();
            const bool own = BuiltByLevel(fileName, name);
            if (own && fs::is_symlink(target)) {
                fs::remove(target, ec);  // linked by an earlier session: never written through
            } else if (!own) {
                LinkTo(file.path(), target, fs::is_directory(file.path()), ec);
            }
        }
    }
    if (ec) {
        *error = "cannot lay out " + Data().string() + ": " + ec.message();
        return false;
    }
    fs::create_directories(Data() / chapter, ec);
    return true;
}

bool BuildLevel(const std::string& python, const std::string& builder, const ScratchData& scratch,
                const std::string& name, std::string* error) {
    const fs::path log = scratch.Sources() / "build.log";
    if (RunCommand({python, builder, scratch.Sources().string(), scratch.Data().string(), name},
                   log, log) == 0) {
        return true;
    }
    *error = ReadText(log);
    if (error->empty()) {
        *error = "the builder did not run";
    }
    return false;
}

bool BuildSource(const std::string& python, const std::string& builder, ScratchData& scratch,
                 const std::string& name, const std::string& text, const std::string& shown,
                 std::string* error) {
    if (!scratch.Prepare(name, error)) {
        return false;
    }
    const fs::path copy = scratch.Sources() / (name + ".txt");
    {
        std::ofstream out(copy, std::ios::binary | std::ios::trunc);
        out << text;
    }
    if (BuildLevel(python, builder, scratch, name, error)) {
        return true;
    }
    // The builder read the scratch copy: its words name the source opened.
    const std::string copied = copy.string();
    for (std::size_t at = error->find(copied); at != std::string::npos;
         at = error->find(copied, at + 1)) {
        error->replace(at, copied.size(), shown);
    }
    return false;
}

fs::path ReplayPathFor(const fs::path& source) {
    const std::string name = source.stem().string() + ".replay";
    // The shipped levels keep theirs in levels/replays/; any other folder
    // (levels/extra/) holds a level's replay beside its source.
    if (source.parent_path().filename() == "src") {
        return source.parent_path().parent_path() / "replays" / name;
    }
    return source.parent_path() / name;
}

}  // namespace edit
