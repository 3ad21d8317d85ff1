#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Every file the game reads from outside (saves, scripts, recordings, settings, pictures, sounds) comes through
// here: it is used only when it is a regular file of a sane size. A folder, a FIFO (which would hold the open or
// the read for ever), a device (a link to /dev/zero reads without end) or a file beyond the size a caller can
// use is refused with a reason that names the file.
enum class FileProblem {
    None,
    Missing,     // nothing there
    NotAFile,    // a folder, a FIFO, a device, a socket
    TooLarge,    // a regular file beyond the caller's limit
    Unreadable,  // no permission, a read error
};

struct RegularFileRead {
    FileProblem problem = FileProblem::None;
    std::string why;    // empty when there is no problem; otherwise starts with the file's name
    std::string bytes;  // the whole file when there is no problem
    explicit operator bool() const { return problem == FileProblem::None; }
};

// The whole file, at most `maxBytes` of it. The file is opened without blocking and looked at after the open,
// so what is read is what was checked.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// An open descriptor (close it yourself) of a regular file of at most `maxBytes`, or -1 with `problem` and
// `why` set. `size` gets the file's size.
int OpenRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes, FileProblem& problem, std::string& why,
                    std::uint64_t* size = nullptr);

// Whether `file` is a regular file of at most `maxBytes` now (for files another library opens itself).
// A missing file is FileProblem::Missing.
FileProblem CheckRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::string* why = nullptr);

// Tells on stderr, whether or not the game's log is on, that a file of the player's was not used: the save's
// warnings go the same way.
void WarnRefusedFile(const std::string& what, const std::string& why);

// "a folder", "a FIFO", "a device", ...: what a non-regular file is, for messages.
std::string DescribeFileKind(std::uint32_t mode);

}  // namespace engine
