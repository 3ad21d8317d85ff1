/*
 * Keeps linked program binaries on disk and gives them back to the driver on a later run. Open
 * must come first: it records the folder and the driver's strings and decides whether the cache is
 * on. Load finds the file by hash, checks it with Decode and lets the driver judge the binary;
 * Store fetches a binary, wraps it with Encode and writes it under the same name. Encode and
 * Decode must agree on field order and widths, so a change to one needs the same change in the
 * other.
 */
#include "engine/desktop/GlProgramCache.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/net/DataFile.h"

namespace engine::desktop {

namespace {

constexpr char kMagic[] = "SDGLPB1\n";
constexpr std::size_t kMagicBytes = sizeof kMagic - 1;

// Two FNV-1a hashes from different starts: the file's name is one, and both must match before a file is
// taken for these sources.
uint64_t Hash(std::string_view s, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}
constexpr uint64_t kSeedA = 0xcbf29ce484222325ULL;
constexpr uint64_t kSeedB = 0x84222325cbf29ce4ULL;

// Lowest byte first whatever the host's byte order: 0x1234 in 4 bytes becomes 34 12 00 00. Bits
// above the width are dropped.
void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads little-endian numbers and byte runs off the front of a file, failing (and staying failed) past its end.
struct Reader {
    std::string_view rest;
    bool ok = true;
    uint64_t Number(int bytes) {
        if (!ok || rest.size() < static_cast<std::size_t>(bytes)) {
            // Failure sticks and later reads give 0 or an empty run, so Decode can read all the
            // fields and test ok once.
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        // Through unsigned char first: where char is signed, a byte such as 0x80 would otherwise
        // sign-extend and set all the higher bits.
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(rest[static_cast<std::size_t>(i)])) << (8 * i);
        rest.remove_prefix(static_cast<std::size_t>(bytes));
        return v;
    }
    std::string_view Bytes(uint64_t n) {
        // Compared at 64 bits before n is narrowed, so a huge length fails here instead of
        // wrapping.
        if (!ok || rest.size() < n) {
            ok = false;
            return {};
        }
        const std::string_view v = rest.substr(0, static_cast<std::size_t>(n));
        rest.remove_prefix(static_cast<std::size_t>(n));
        return v;
    }
};

#ifndef __EMSCRIPTEN__
std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    return s ? s : "";
}
#endif

}  // namespace

// Fixed fields take 52 bytes, checksum included: a 40-byte driver string and a 1000-byte binary
// make a file of 1092.
std::string GlProgramCache::Encode(std::string_view driver, std::string_view sources, const Binary& binary) {
    std::string out(kMagic, kMagicBytes);
    Put(out, driver.size(), 4);
    out.append(driver);
    Put(out, Hash(sources, kSeedA), 8);
    Put(out, Hash(sources, kSeedB), 8);
    Put(out, sources.size(), 8);
    Put(out, binary.format, 4);
    Put(out, binary.data.size(), 4);
    out.append(binary.data);
    // The hash is computed before Put appends anything, so it covers everything but itself.
    Put(out, Hash(out, kSeedA), 8);
    return out;
}

std::optional<GlProgramCache::Binary> GlProgramCache::Decode(std::string_view bytes, std::string_view driver,
                                                             std::string_view sources) {
    // The size test comes first because the subtraction below would wrap on a file shorter than 8
    // bytes.
    if (bytes.size() < kMagicBytes + 8 || bytes.substr(0, kMagicBytes) != std::string_view(kMagic, kMagicBytes))
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader sum{bytes.substr(body.size())};
    if (sum.Number(8) != Hash(body, kSeedA)) return std::nullopt;
    Reader r{body.substr(kMagicBytes)};
    const std::string_view writer = r.Bytes(r.Number(4));
    // Declarators are evaluated left to right, so these reads follow the order Encode wrote.
    const uint64_t a = r.Number(8), b = r.Number(8), length = r.Number(8);
    Binary out;
    out.format = static_cast<GLenum>(r.Number(4));
    out.data = std::string(r.Bytes(r.Number(4)));
    // Leftover bytes mean the lengths do not add up to the file, so it is rejected even with a
    // matching checksum.
    if (!r.ok || !r.rest.empty() || writer != driver) return std::nullopt;
    if (a != Hash(sources, kSeedA) || b != Hash(sources, kSeedB) || length != sources.size()) return std::nullopt;
    if (out.data.empty()) return std::nullopt;
    return out;
}

void GlProgramCache::Open(const std::filesystem::path& folder) {
    enabled_ = false;
    counts_ = {};
    folder_ = folder;
    driver_.clear();
    if (folder.empty()) return;
#ifndef __EMSCRIPTEN__
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // Empties GL's error flags, so an unknown query is not blamed on a later call; formats then
    // stays 0 and the cache stays off.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (formats <= 0) return;
    driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n" +
              GlString(GL_SHADING_LANGUAGE_VERSION);
    enabled_ = true;
#endif
}

std::filesystem::path GlProgramCache::FileFor(std::string_view sources) const {
    char name[32];
    // 16 hex digits, ".bin" and the terminator take 21 of the 32 bytes. Sources that collide on
    // this hash share a file: Decode turns the wrong one away and the next Store overwrites it.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(Hash(sources, kSeedA)));
    return folder_ / name;
}

void GlProgramCache::NoteRefused(const std::filesystem::path& file, const std::string& why) {
    ++counts_.refused;
    Debug::Log("Program cache: " + file.filename().string() + " not used (" + why + "); compiling");
}

bool GlProgramCache::Load(GLuint program, std::string_view sources) {
    if (!enabled_) return false;
#ifdef __EMSCRIPTEN__
    (void)program;
    (void)sources;
    return false;
#else
    const std::filesystem::path file = FileFor(sources);
    const RegularFileRead read = ReadRegularFile(file, kMaxFileBytes);
    if (!read) {
        // A missing file is the normal first run, so it is neither counted nor logged.
        if (read.problem != FileProblem::Missing) NoteRefused(file, read.why);
        return false;
    }
    const std::optional<Binary> binary = Decode(read.bytes, driver_, sources);
    if (!binary) {
        NoteRefused(file, "damaged, or another driver's or program's");
        return false;
    }
    // Errors left by earlier calls would make the check below refuse a good binary.
    while (glGetError() != GL_NO_ERROR) {
    }
    glProgramBinary(program, binary->format, binary->data.data(), static_cast<GLsizei>(binary->data.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Refusal can show either way: as a GL error, for example for an unknown format, or as a
    // failed link status with no error.
    if (glGetError() != GL_NO_ERROR || !linked) {
        NoteRefused(file, "the driver refused it");
        return false;
    }
    ++counts_.loaded;
    return true;
#endif
}

void GlProgramCache::PrepareLink(GLuint program) const {
#ifndef __EMSCRIPTEN__
    if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)program;
#endif
}

void GlProgramCache::Store(GLuint program, std::string_view sources) {
    if (!enabled_) return;
    // Counted before the early returns, so a program whose binary cannot be saved still shows as
    // compiled.
    ++counts_.compiled;
#ifndef __EMSCRIPTEN__
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // Half the 8 MiB that Load reads at most, so 4 MiB, which leaves room for the header and
    // driver string around the binary.
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxFileBytes / 2) return;
    Binary binary;
    binary.data.resize(static_cast<std::size_t>(length));
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &binary.format, binary.data.data());
    if (glGetError() != GL_NO_ERROR || got <= 0) return;
    // The driver may write less than the length it announced; the unused tail must not reach the
    // file.
    binary.data.resize(static_cast<std::size_t>(got));
    std::string why;
    // A failed write costs only a warning: the program is already linked and usable, and the next
    // run compiles again.
    if (net::WriteFileAtomically(FileFor(sources), Encode(driver_, sources, binary), &why))
        ++counts_.stored;
    else
        Debug::LogWarning("Program cache: " + why);
#else
    (void)program;
    (void)sources;
#endif
}

}  // namespace engine::desktop
