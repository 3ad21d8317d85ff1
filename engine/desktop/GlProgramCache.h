#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::desktop {

// Linked programs kept in the data folder as the driver's own binaries, so a later start links them
// without compiling: one file a program, named by a hash of its sources. A file is used only when it is a
// regular file of a sane size, whole (its checksum), for exactly these sources, and written by the same
// driver (its vendor, renderer and version strings); the driver may still refuse it (an update that kept
// the strings), and then the program is compiled as if there were no file, and the file replaced.
//
// Off (every call compiles) where the driver offers no binary formats, as WebGL, or without a folder.
class GlProgramCache {
public:
    // How many programs came which way since Open.
    struct Counts {
        int loaded = 0;    // linked from a file
        int compiled = 0;  // compiled, with or without a file to replace
        int refused = 0;   // a file was there but not used: damaged, foreign, or refused by the driver
        int stored = 0;    // files written
    };

    // Needs the GL context current. An empty folder turns the cache off.
    void Open(const std::filesystem::path& folder);
    bool enabled() const { return enabled_; }
    const std::string& driver() const { return driver_; }
    const Counts& counts() const { return counts_; }

    // Links `program` (created, nothing attached) from the file for `sources`; false when there is none
    // the driver takes (the program is then as it was given).
    bool Load(GLuint program, std::string_view sources);
    // Before linking a program that is to be stored: some drivers give its binary only when asked first.
    void PrepareLink(GLuint program) const;
    // Writes the linked `program`'s binary for `sources`, replacing any file there.
    void Store(GLuint program, std::string_view sources);

    std::filesystem::path FileFor(std::string_view sources) const;

    // The file's bytes for a binary and back: nullopt when `bytes` are not a whole file for this driver and
    // these sources.
    struct Binary {
        GLenum format = 0;
        std::string data;
    };
    static std::string Encode(std::string_view driver, std::string_view sources, const Binary& binary);
    static std::optional<Binary> Decode(std::string_view bytes, std::string_view driver, std::string_view sources);

    // A program's binary is far smaller than this; anything larger is not one of ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

private:
    void NoteRefused(const std::filesystem::path& file, const std::string& why);

    bool enabled_ = false;
    std::filesystem::path folder_;
    std::string driver_;
    Counts counts_;
};

}  // namespace engine::desktop
