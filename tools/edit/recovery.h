#pragma once

// The recovery copy of a source with unsaved changes: written every few
// seconds beside the scratch data, so that a crash or a kill loses no more
// than that; offered when the same source is opened again, removed once the
// changes are saved or discarded.
#include <filesystem>
#include <optional>
#include <string>

namespace edit {

class Recovery {
  public:
    // `scratch`: the editor's scratch folder; `source`: the source edited.
    Recovery(const std::filesystem::path& scratch, const std::filesystem::path& source);
    // One file per source: its name and a hash of its whole path.
    const std::filesystem::path& Path() const { return path; }
    // Written whole under another name first, then renamed: a kill while
    // writing leaves the copy before it.
    bool Write(const std::string& text);
    std::optional<std::string> Read() const;
    void Remove();

  private:
    std::filesystem::path path;
};

}  // namespace edit
