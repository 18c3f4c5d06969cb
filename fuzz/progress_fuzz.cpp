// Feeds arbitrary bytes to the progress reader. Beyond not crashing, the
// fields the file cannot reach must stay as they were.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "shell/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProgressTable table;
    table.currentChapter = 3;
    table.currentLevel = 4;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReadProgress(table, in);
    if (table.currentChapter != 3 || table.currentLevel != 4 || table.gameFinished) {
        __builtin_trap();
    }
    return 0;
}
