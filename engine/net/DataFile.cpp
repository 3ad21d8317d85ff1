/*
 * Replaces and reads small files so that a reader sees either the old content or the new, never a
 * mix. Writing goes through a temporary file beside the target in a fixed order: write, flush,
 * rename, then flush the folder. A failed write, flush or rename removes the temporary file.
 * Reading leaves the checks of type and size to ReadRegularFile and turns its result into an
 * optional.
 */
#include "engine/net/DataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/RegularFile.h"

namespace engine::net {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* why) {
    // Reads errno at the moment it is called, so callers that clean up first save errno and put it
    // back: close and unlink may change it.
    auto fail = [&](const std::string& step) {
        if (why) *why = step + ": " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    if (const auto st = std::filesystem::status(file, ec); !ec && std::filesystem::exists(st) &&
                                                            !std::filesystem::is_regular_file(st)) {
        if (why) *why = file.string() + " is not a file; it is left as it is";
        return false;
    }
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot create " + temp.string());
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return fail("cannot write " + temp.string());
        }
        // write may take less than asked: with 10 bytes left and 4 taken, the next round offers
        // the remaining 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot flush " + temp.string());
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot replace " + file.string());
    }
    // The rename itself lives in the folder: flush it too, so a power cut keeps the new file.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string* why) {
    RegularFileRead read = ReadRegularFile(file, maxBytes);
    // A missing file clears `why`, so a caller can tell a file that is not there from one that was
    // refused.
    if (why) *why = read.problem == FileProblem::Missing ? std::string() : read.why;
    if (!read) return std::nullopt;
    return std::move(read.bytes);
}

}  // namespace engine::net
