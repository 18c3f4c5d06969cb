// The editor's reader of level sources against the builder's: the same table
// of statements, and the same verdict on the shared sources, word for word.
#include "tools/edit/statement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSources = fs::path(GLORBLE_SOURCE_DIR) / "tests" / "fixtures" / "sources";

std::vector<std::string> Lines(const fs::path& path) {
    // Binary, so the bytes reach the reader unchanged, a carriage return at the end of a line
    // included.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<fs::path> Sources(const char* folder) {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(kSources / folder)) {
        if (e.path().extension() == ".txt") {
            paths.push_back(e.path());
        }
    }
    // Directory iteration has no set order; sorting keeps runs and their failures comparable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// "LINE:COLUMN: what" for every line the editor's reader refuses, in order.
std::vector<std::string> Refused(const fs::path& path, std::vector<edit::Kind>* kinds = nullptr) {
    std::vector<std::string> refused;
    const std::vector<std::string> lines = Lines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Cutting only from the end keeps the columns valid for the whole line. Without a '#',
        // find gives npos and the line stays whole.
        const std::string code = lines[i].substr(0, lines[i].find('#'));
        // ParseStatement refuses blank text as an empty statement, so blank and comment lines must
        // be skipped here.
        if (code.find_first_not_of(" \t\r\v\f") == std::string::npos) {
            continue;
        }
        edit::Statement s;
        edit::StatementProblem problem;
        if (edit::ParseStatement(code, &s, &problem)) {
            if (kinds != nullptr) {
                kinds->push_back(s.kind);
            }
        } else {
            refused.push_back(std::to_string(i + 1) + ":" + std::to_string(problem.column) + ": " +
                              problem.what);
        }
    }
    return refused;
}

TEST(Statements, TheKeywordsAreTheBuildersTable) {
    std::map<std::string, std::string> table;
    for (const std::string& line :
         Lines(fs::path(GLORBLE_SOURCE_DIR) / "tools" / "levelbuild" / "statements.txt")) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword;
        std::string shape;
        if (words >> keyword) {
            for (std::string w; words >> w;) {
                // Words are joined by one blank, so the table may align its columns freely and
                // still match the editor's shapes.
                shape += (shape.empty() ? "" : " ") + w;
            }
            table[keyword] = shape;
        }
    }
    ASSERT_FALSE(table.empty());
    std::map<std::string, std::string> ours;
    for (edit::Kind kind : edit::AllKinds()) {
        ours[edit::KindName(kind)] = edit::KindShape(kind);
    }
    // Comparing whole maps catches a keyword missing on either side as well as a differing shape;
    // the order of the rows plays no part.
    EXPECT_EQ(ours, table);
}

TEST(Statements, GoodSharedSourcesReadWhole) {
    std::vector<edit::Kind> used;
    const std::vector<fs::path> sources = Sources("good");
    ASSERT_FALSE(sources.empty());
    for (const fs::path& path : sources) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(Refused(path, &used), std::vector<std::string>{});
    }
    // Makes the good sources cover every kind, so a newly added one needs an example there.
    for (edit::Kind kind : edit::AllKinds()) {
        EXPECT_NE(std::find(used.begin(), used.end(), kind), used.end())
            << "no good source uses " << edit::KindName(kind);
    }
}

// Each bad source names its problems; the editor gives those of one line
// ("# want:"), the builder those and what only it sees ("# want from the
// builder:").
TEST(Statements, BadSharedSourcesGiveTheirProblems) {
    const std::vector<fs::path> sources = Sources("bad");
    // With no sources the loop below would check nothing and the test would pass.
    ASSERT_FALSE(sources.empty());
    for (const fs::path& path : sources) {
        SCOPED_TRACE(path.filename().string());
        std::vector<std::string> want;
        for (const std::string& line : Lines(path)) {
            // The prefix is 8 characters long, hence substr(8). Lines starting "# want from the
            // builder:" do not match it and are passed over.
            if (line.rfind("# want: ", 0) == 0) {
                want.push_back(line.substr(8));
            }
        }
        // The lists are compared in order, so a source must name its problems from top to bottom,
        // one for each refused line, since the reader stops at a line's first problem.
        EXPECT_EQ(Refused(path), want);
    }
}

}  // namespace
