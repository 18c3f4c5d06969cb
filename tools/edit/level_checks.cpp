#include "tools/edit/level_checks.h"

#include <cstdio>
#include <fstream>
#include <regex>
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

void LevelChecks::Start(const std::string& text, const std::string& name, unsigned revision) {
    if (pending.valid()) {
        pending.wait();
    }
    std::filesystem::create_directories(work);
    const std::filesystem::path source = work / (name + ".txt");
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::vector<std::string> command = {python, builder, "--check", source.string(), name};
    const std::filesystem::path dir = work;
    const std::filesystem::path data = dataDir;
    stopping = false;
    const std::atomic<bool>* stop = &stopping;
    pending = std::async(std::launch::async, [command, dir, data, revision, stop] {
        Built built;
        built.revision = revision;
        const int status = RunCommand(command, dir / "level.lvl", dir / "builder.err");
        built.error = ReadText(dir / "builder.err");
        if (status == 0) {
            built.level = ReadText(dir / "level.lvl");
            // Here too: the reach from the spawn takes a few seconds in a
            // large level.
            std::istringstream in(built.level);
            CheckLevel(
                in, data,
                [&built](const LevelProblem& problem) { built.checked.push_back(problem); }, stop);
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
    // "error: PATH:LINE: what" names a line of the source.
    static const std::regex located(R"(error: .*?:(\d+): (.*))");
    std::istringstream errors(built.error);
    for (std::string line; std::getline(errors, line);) {
        if (line.rfind("error: ", 0) != 0) {
            continue;  // a traceback's lines: its last line says what failed
        }
        Problem p;
        std::smatch m;
        if (std::regex_match(line, m, located)) {
            p.sourceLine = std::stoi(m[1]) - 1;
            p.what = "builder: " + m[2].str();
        } else {
            const std::size_t colon = line.find(": ", 7);
            p.what = "builder: " +
                     (colon == std::string::npos ? line.substr(7) : line.substr(colon + 2));
        }
        result.problems.push_back(p);
    }
    if (built.level.empty()) {
        if (result.problems.empty()) {
            result.problems.push_back({"builder: " + built.error, -1, false, {}});
        }
        return result;
    }
    // Where each record of the level stands, to mark the checker's problems.
    std::vector<std::pair<int, Vec>> places;
    {
        // Positions are kept only when someone listens for problems.
        std::istringstream in(built.level);
        ReadLevelFile(
            in,
            [&](const LevelFileRecord& rec) {
                if (rec.kind != LevelKeyword::Background && rec.kind != LevelKeyword::Music &&
                    rec.kind != LevelKeyword::Bounds) {
                    places.push_back({rec.where.line, {rec.x, rec.y}});
                }
            },
            [](const LevelProblem&) {});
    }
    for (const LevelProblem& problem : built.checked) {
        Problem p;
        p.what = std::string(problem.severity == LevelProblem::Severity::Error ? "" : "warning: ") +
                 problem.what;
        for (const auto& [line, at] : places) {
            if (line == problem.where.line) {
                p.placed = true;
                p.at = at;
            }
        }
        result.problems.push_back(p);
    }
    std::istringstream pieces(built.level);
    result.pieces = PhysicsPieces(pieces);
    result.level = built.level;
    return result;
}

}  // namespace edit
