#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct DataFolder {
    std::filesystem::path path;
    // Set when the usual place could not be used: tells the player where progress goes instead.
    std::string note;
};

// Where saved progress lives: --data-dir as given; else $XDG_DATA_HOME/station-dash when that is an
// absolute path (the XDG rules ignore a relative one); else $HOME/.local/share/station-dash when HOME is an
// absolute path; else the same folders under the current folder, with a note saying so.
DataFolder ChooseDataFolder(const std::optional<std::string>& dataDir);

}  // namespace app
