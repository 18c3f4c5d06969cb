/*
 * Runs a program through the shell with its output sent to files, and reads a file back whole.
 */
#include "tools/edit/run_command.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace edit {

namespace {

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and
        // opens them again: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

}  // namespace

int RunCommand(const std::vector<std::string>& words, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    std::string command;
    for (const std::string& word : words) {
        command += Quoted(word) + " ";
    }
    command += ">" + Quoted(out.string()) + " ";
    // A shared file is opened once; opened twice, the two streams would overwrite each other.
    command += out == err ? std::string("2>&1") : "2>" + Quoted(err.string());
    const int status = std::system(command.c_str());
    // A child ended by a signal has no exit status and counts as 1.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace edit
