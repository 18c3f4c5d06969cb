// Feeds arbitrary bytes to the binding-file reader. Beyond not crashing, every
// bound code must be a named key's code or the unknown-key value.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "input/input_bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputBindings bindings;
    bindings.FillKeyNames();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    bindings.Read(in);

    std::set<std::int32_t> named;
    for (const auto& entry : bindings.keyNames) {
        named.insert(entry.second);
    }
    for (const auto& action : bindings.actions) {
        if (action.first.empty() || action.second.empty()) {
            __builtin_trap();
        }
        for (const std::int32_t code : action.second) {
            if (code != kUnknownKey && named.count(code) == 0) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
