#pragma once

// Runs the level builder and the like: a program and its arguments, with its
// output and its errors going to files (the same file for both is fine).
#include <filesystem>
#include <string>
#include <vector>

namespace edit {

// The exit status (0: success); nonzero when it could not run.
int RunCommand(const std::vector<std::string>& words, const std::filesystem::path& out,
               const std::filesystem::path& err);
// A file's bytes, or nothing when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace edit
