/*
 * Lets a path through only when the opened file proves to be a regular one within the caller's
 * size limit. OpenRegularFile does the checking on the descriptor it has just opened;
 * ReadRegularFile then reads from that descriptor, while CheckRegularFile only keeps the verdict
 * and closes it. A refusal comes back as a FileProblem with a readable reason, and no descriptor
 * stays open after one.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

std::string DescribeFileKind(std::uint32_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode)) return "a file";
    return "not a file";
}

void WarnRefusedFile(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "warning: %s not used: %s\n", what.c_str(), why.c_str());
}

int OpenRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes, FileProblem& problem, std::string& why,
                    std::uint64_t* size) {
    problem = FileProblem::None;
    why.clear();
    // Without O_NONBLOCK the open of a FIFO waits for a writer that never comes; O_NOCTTY keeps a terminal
    // from becoming ours.
    int fd;
    // A signal can interrupt the open before it finishes; that is no fault of the file, so it is
    // tried again.
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first, because building the message below may itself change errno.
        const int err = errno;
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there and
        // it counts as missing too.
        problem = err == ENOENT || err == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
        why = file.string() + " cannot be opened: " + std::strerror(err);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = file.string() + " cannot be looked at: " + std::strerror(errno);
        problem = FileProblem::Unreadable;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = file.string() + " is " + DescribeFileKind(st.st_mode) + ", not a file";
        problem = FileProblem::NotAFile;
        ::close(fd);
        return -1;
    }
    const auto bytes = static_cast<std::uint64_t>(st.st_size);
    // The limit itself is allowed: with maxBytes 100, a file of 100 bytes passes and one of 101 is
    // refused.
    if (bytes > maxBytes) {
        why = file.string() + " is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(maxBytes) +
              " it may have";
        problem = FileProblem::TooLarge;
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; reads go on as usual.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size) *size = bytes;
    return fd;
}

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    RegularFileRead r;
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(file, maxBytes, r.problem, r.why, &size);
    if (fd < 0) return r;
    r.bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // One byte past the limit tells a file that grew while it was read.
    char extra = 0;
    for (;;) {
        // Reads may come back short, so each one continues at `got`. Once the buffer is full, the
        // target becomes `extra`: a read of 0 there confirms the end, and a byte means the file
        // has grown.
        char* to = got < r.bytes.size() ? r.bytes.data() + got : &extra;
        const std::size_t want = got < r.bytes.size() ? r.bytes.size() - got : 1;
        const ssize_t n = ::read(fd, to, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.problem = FileProblem::Unreadable;
            r.why = file.string() + " cannot be read: " + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        if (to == &extra) {
            // Growth within the limit is accepted a byte at a time. With a size of 10 and a limit
            // of 12, bytes 11 and 12 are appended and a 13th gives TooLarge.
            if (r.bytes.size() >= maxBytes) {
                r.problem = FileProblem::TooLarge;
                r.why = file.string() + " grew beyond the " + std::to_string(maxBytes) + " bytes it may have";
                break;
            }
            r.bytes.push_back(extra);
            ++got;
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (r.problem != FileProblem::None) {
        // A failed read gives no partial contents, so callers never see half a file.
        r.bytes.clear();
        return r;
    }
    r.bytes.resize(got);  // shorter than its size said: it shrank while read
    return r;
}

FileProblem CheckRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::string* why) {
    FileProblem problem;
    std::string reason;
    const int fd = OpenRegularFile(file, maxBytes, problem, reason);
    if (fd >= 0) ::close(fd);
    if (why) *why = std::move(reason);
    return problem;
}

}  // namespace engine
