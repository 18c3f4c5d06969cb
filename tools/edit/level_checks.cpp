#include "tools/edit/level_checks.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "level/level_file.h"
#include "tools/check/level_check.h"
#include "tools/edit/level_look.h"
#include "tools/edit/run_command.h"

namespace edit {

LevelChecks::LevelChecks(std::string pythonPath, std::string builderPath,
                         std::filesystem::path workDir, std::filesystem::path data)
    : python(std::move(pythonPath)),
      builder(std::move(builderPath)),
      work(std::move(workDir)),
      dataDir(std::move(data)) {}

namespace {

// "LINE[:COLUMN]: what", as the builder names a place in the source.
bool ReadLocated(const std::string& text, Problem& p) {
    const char* const end = text.data() + text.size();
    const auto digit = [&](const char* at) { return at < end && *at >= '0' && *at <= '9'; };
    // The number at `at` and what follows it; null for none or one too large.
    const auto number = [&](const char* at, int& value) -> const char* {
        if (!digit(at)) {
            return nullptr;
        }
        const auto [past, error] = std::from_chars(at, end, value);
        return error == std::errc() ? past : nullptr;
    };
    int line = 0;
    int column = -1;
    const char* at = number(text.data(), line);
    if (at != nullptr && at < end && *at == ':' && digit(at + 1)) {
        at = number(at + 1, column);
    }
    if (at == nullptr || end - at < 2 || at[0] != ':' || at[1] != ' ') {
        return false;
    }
    p.sourceLine = line - 1;
    p.sourceColumn = column;
    p.what = "builder: " + std::string(at + 2, end);
    return true;
}

}  // namespace

std::string Located(const Problem& problem, const std::string& file) {
    std::string where = file;
    if (problem.sourceLine >= 0) {
        where += ":" + std::to_string(problem.sourceLine + 1);
        if (problem.sourceColumn > 0) {
            where += ":" + std::to_string(problem.sourceColumn);
        }
    }
    return where + ": " + problem.what;
}

void LevelChecks::Start(const std::string& text, const std::string& name, unsigned revision,
                        const std::string& shownAs) {
    if (pending.valid()) {
        pending.wait();
    }
    std::filesystem::create_directories(work);
    const std::filesystem::path source = work / (name + ".txt");
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::string shown = shownAs.empty() ? source.string() : shownAs;
    const std::filesystem::path dir = work;
    const std::vector<std::string> command = {
        python,          builder,   "--check",
        source.string(), name,      "--as",
        shown,           "--lines", (dir / "lines.txt").string()};
    const std::filesystem::path data = dataDir;
    stopping = false;
    const std::atomic<bool>* stop = &stopping;
    pending = std::async(std::launch::async, [command, dir, data, revision, shown, stop] {
        Built built;
        built.revision = revision;
        built.shown = shown;
        const int status = RunCommand(command, dir / "level.lvl", dir / "builder.err");
        built.error = ReadText(dir / "builder.err");
        if (status == 0) {
            built.level = ReadText(dir / "level.lvl");
            std::istringstream lines(ReadText(dir / "lines.txt"));
            built.source = SourcePlaces::Read(lines);
            // Here too: the reach from the spawn takes a few seconds in a
            // large level. Its problems name the source's lines and words.
            std::istringstream in(built.level);
            CheckLevel(
                in, data,
                [&built](const LevelProblem& problem) { built.checked.push_back(problem); }, stop,
                &built.source);
        } else if (built.error.empty()) {
            built.error = "error: the builder did not run";
        }
        return built;
    });
}

bool LevelChecks::Take(CheckResult* result) {
    if (!pending.valid() ||
        pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    *result = Finish(pending.get());
    return true;
}

void LevelChecks::Cancel() {
    if (pending.valid()) {
        stopping = true;
        pending.get();
    }
}

CheckResult LevelChecks::Wait() {
    return pending.valid() ? Finish(pending.get()) : CheckResult{};
}

CheckResult LevelChecks::Finish(const Built& built) const {
    CheckResult result;
    result.revision = built.revision;
    // "error: SOURCE:LINE[:COLUMN]: what" names a place in the source;
    // "error: SOURCE: what" the whole of it.
    const std::string head = "error: " + built.shown + ":";
    std::istringstream errors(built.error);
    for (std::string line; std::getline(errors, line);) {
        if (line.rfind("error: ", 0) != 0) {
            continue;  // a traceback's lines: its last line says what failed
        }
        Problem p;
        const std::string rest = line.rfind(head, 0) == 0 ? line.substr(head.size()) : "";
        if (!ReadLocated(rest, p)) {
            p.what = "builder: " + (rest.empty() ? line.substr(7) : rest.substr(1));
        }
        result.problems.push_back(p);
    }
    if (built.level.empty()) {
        if (result.problems.empty()) {
            result.problems.push_back({"builder: " + built.error, -1, false, {}});
        }
        return result;
    }
    // Where the first record of each statement stands (a friend's before its
    // bubble), to mark the checker's problems on the level.
    std::map<int, Vec> places;
    {
        // Positions are kept only when someone listens for problems.
        std::istringstream in(built.level);
        ReadLevelFile(
            in,
            [&](const LevelFileRecord& rec) {
                if (rec.kind != LevelKeyword::Background && rec.kind != LevelKeyword::Music &&
                    rec.kind != LevelKeyword::Bounds) {
                    places.insert({built.source.Of(rec.where).where.line, {rec.x, rec.y}});
                }
            },
            [](const LevelProblem&) {});
    }
    for (const LevelProblem& problem : built.checked) {
        // The checker named the statement the record came from: where the
        // designer wrote it (line 0: a record of the builder's own).
        Problem p;
        p.what = std::string(problem.severity == LevelProblem::Severity::Error ? "" : "warning: ") +
                 problem.what;
        if (problem.where.line > 0) {
            p.sourceLine = problem.where.line - 1;
            p.sourceColumn = problem.where.column;
            const auto at = places.find(problem.where.line);
            p.placed = at != places.end();
            p.at = p.placed ? at->second : Vec{};
        }
        result.problems.push_back(p);
    }
    std::istringstream pieces(built.level);
    result.pieces = PhysicsPieces(pieces);
    result.level = built.level;
    return result;
}

}  // namespace edit
