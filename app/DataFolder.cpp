/*
 * Picks the folder for saved progress from the option and two environment variables, taking the
 * first that serves. It only builds the path and creates nothing on disk.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace app {

namespace {
constexpr const char* kFolderName = "station-dash";

// Unset, empty and relative values all count as absent, so the caller moves on to its next choice.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}
}  // namespace

DataFolder ChooseDataFolder(const std::optional<std::string>& dataDir) {
    // Used exactly as given: it may be relative, and no station-dash folder is added.
    if (dataDir) return {*dataDir, {}};
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return {*xdg / kFolderName, {}};
    if (auto home = AbsoluteFromEnvironment("HOME")) return {*home / ".local" / "share" / kFolderName, {}};
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // If even the current folder is unknown, the path stays relative.
    if (ec) here = ".";
    DataFolder folder{here / ".local" / "share" / kFolderName, {}};
    folder.note = "HOME is not set to an absolute folder; saved progress goes to " + folder.path.string() +
                  " (choose another place with --data-dir)";
    return folder;
}

}  // namespace app
