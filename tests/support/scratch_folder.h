#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// A fresh folder under /tmp made the working directory for the life of the
// object (the game opens its files relative to it), then removed with all
// that was written into it.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name) {
        std::string pattern = "/tmp/glorble-" + name + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no scratch folder " << pattern;
            return;
        }
        path = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~ScratchFolder() {
        if (!path.empty()) {
            std::filesystem::current_path(previous);
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;

  private:
    std::filesystem::path previous;
};
