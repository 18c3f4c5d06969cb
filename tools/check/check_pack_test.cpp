// glorble-check given level packs, as a user runs it: a pack it cannot read is
// one line naming the pack, exit 1, and nothing is written where it ran; a
// good pack's level is checked with the files it carries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "tests/support/bad_packs.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;  // both streams
};

// The checker run in the working folder, its summary line left out.
ToolRun Check(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(GLORBLE_CHECK) + " --no-reach " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    for (std::size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    static const std::regex summary("[0-9]+ levels? checked, [0-9]+ errors, [0-9]+ warnings\n");
    run.out = std::regex_replace(run.out, summary, "");
    return run;
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CheckBadPackTest : public ::testing::TestWithParam<packs::BadPack> {};

TEST_P(CheckBadPackTest, IsOneLineNamingThePackAndExitOne) {
    ScratchFolder folder("check-pack");
    const std::string name = std::string(GetParam().name) + ".glorble";
    WriteFile(name, GetParam().bytes);
    const std::set<std::string> before = Listing(folder.path);
    const ToolRun run = Check("--data " + std::string(GLORBLE_DATA_DIR) + " " + name);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind(name + ": ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(GetParam().reason), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_EQ(Listing(folder.path), before);
}

INSTANTIATE_TEST_SUITE_P(Packs, CheckBadPackTest, ::testing::ValuesIn(packs::BadPacks()),
                         [](const auto& param) { return std::string(param.param.name); });

// A shipped level packed with its own ground pictures, as the editor packs it.
LevelPack ShippedLevelPack() {
    const fs::path data = GLORBLE_DATA_DIR;
    LevelPack pack;
    pack.info = packs::GoodPack().info;
    pack.levelPath = "01/01_01.lvl";
    for (const auto& entry : fs::directory_iterator(data / "01")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("01_01", 0) == 0) {
            pack.files["01/" + file] = ReadFile(entry.path());
        }
    }
    return pack;
}

TEST(CheckPackTest, LevelIsCheckedWithTheFilesItCarries) {
    ScratchFolder folder("check-pack");
    std::string reason;
    ASSERT_TRUE(WriteLevelPack("first.glorble", ShippedLevelPack(), reason)) << reason;
    // With the game's data the level is clean.
    const ToolRun clean = Check("--data " + std::string(GLORBLE_DATA_DIR) + " first.glorble");
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out, "");
    // Without it, only the game's own files are missing; the pack's own are there.
    fs::create_directory("empty");
    const ToolRun bare = Check("--data empty first.glorble");
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.out.find("first.glorble:"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("Common/"), std::string::npos) << bare.out;
    EXPECT_EQ(bare.out.find("01_01-ground"), std::string::npos) << bare.out;
}

}  // namespace
