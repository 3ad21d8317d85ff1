#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// Small files of the data folder (settings cache, consent, identifiers) that must never be seen half
// written: the new content goes to a temporary file beside the target, is flushed to the disk, and
// replaces the target in one rename. False, with the reason, when any step fails; the old file then stays.
// A folder, FIFO or device in the target's place is not a file of ours and is never replaced.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* why = nullptr);

// The whole file, or nullopt when it is missing, not a regular file, unreadable or larger than `maxBytes`;
// `why` then names the file and the reason, and stays empty for a file that is only missing.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string* why = nullptr);

}  // namespace engine::net
