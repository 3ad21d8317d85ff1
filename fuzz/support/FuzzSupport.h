#pragma once
// Helpers shared by the fuzz targets.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sdfuzz {

// A check the code under test must meet on every input: a failure aborts, so both drivers report the input
// as a crash.
#define SD_FUZZ_CHECK(cond)                                                                            \
    do {                                                                                               \
        if (!(cond)) {                                                                                 \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #cond);         \
            std::abort();                                                                              \
        }                                                                                              \
    } while (0)

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The pieces of `text` between `separator`s (an empty text is one empty piece).
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// One folder of the process's own under the temporary folder, emptied before each input and removed at exit.
// The temporary folder is $TMPDIR, else /dev/shm (memory: file targets that sync their writes stay fast), else
// the system's. libFuzzer ends its process without running exit handlers, so each new folder's process also
// removes those left by processes that are gone (the folder's name holds its process id).
class ScratchFolder {
public:
    static ScratchFolder& Get() {
        static ScratchFolder folder;
        return folder;
    }
    // Empties the folder and returns it.
    const std::filesystem::path& Fresh() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(e.path(), ec);
        return path_;
    }
    const std::filesystem::path& path() const { return path_; }
    static void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
            std::abort();
        }
    }
    static std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    ScratchFolder() {
        RemoveLeftovers();
        std::string pattern = (Base() / ("sd-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    static void RemoveLeftovers() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Base(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("sd-fuzz-", 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                std::error_code ignored;
                std::filesystem::remove_all(e.path(), ignored);
            }
        }
    }
    static std::filesystem::path Base() {
        if (const char* t = std::getenv("TMPDIR"); t && *t) return t;
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
        return std::filesystem::temp_directory_path(ec);
    }
    std::filesystem::path path_;
};

}  // namespace sdfuzz
