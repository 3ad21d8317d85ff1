// The generated sounds as the game will load them: every file present, well-formed, audible, clean at
// the edges, within the size budget, and identical from one run of the synthesizer to the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/MixRate.h"
#include "engine/core/ProcessState.h"

#ifndef SD_SYNTH_EXE
// Used when the build defines no path of its own. It must remain a string literal, because runInto
// joins it to its neighbours at compile time.
#define SD_SYNTH_EXE SD_BINARY_DIR "/tools/sd_synth"
#endif

namespace fs = std::filesystem;

namespace {

enum class Kind { Loop, Effect };

// The path is relative to the asset folder and has no extension; it also supplies the test's name.
// Both duration limits are inclusive.
struct ExpectedSound {
    const char* path;
    Kind kind;
    double minSeconds;
    double maxSeconds;
};

// Every clip setting and resource path the sound manager plays.
const ExpectedSound kSounds[] = {
    {"BGM/Ray_at_midsummer", Kind::Loop, 20.0, 40.0},
    {"BGM/HAYABUSA", Kind::Loop, 20.0, 40.0},
    {"BGM/title", Kind::Loop, 20.0, 40.0},
    {"BGM/gameover", Kind::Loop, 4.0, 6.0},
    {"SE/button", Kind::Effect, 0.05, 1.5},
    {"SE/close", Kind::Effect, 0.05, 1.5},
    {"SE/tick", Kind::Effect, 0.05, 1.5},
    {"SE/coin", Kind::Effect, 0.05, 1.5},
    {"SE/move", Kind::Effect, 0.05, 1.5},
    {"SE/damage", Kind::Effect, 0.05, 1.5},
    {"SE/die", Kind::Effect, 0.05, 1.5},
    {"SE/rewarded", Kind::Effect, 0.05, 1.5},
    {"SE/pay", Kind::Effect, 0.05, 1.5},
    {"SE/levelup", Kind::Effect, 0.05, 1.5},
    {"SE/Pomral/fcoin", Kind::Effect, 0.05, 1.5},
    {"SE/Otologic/Quiz-Correct1", Kind::Effect, 0.05, 1.5},
    {"SE/poyo", Kind::Effect, 0.05, 1.5},
    {"SE/KokaLabo/title1", Kind::Effect, 0.05, 1.5},
    {"SE/clearing1", Kind::Effect, 0.05, 1.5},
    {"SE/coin_2", Kind::Effect, 0.05, 1.5},
    {"SE/Onmtp-Impact06-1", Kind::Effect, 0.05, 1.5},
    {"SE/Pomral/unlock", Kind::Effect, 0.05, 1.5},
    {"SE/statusup2", Kind::Effect, 0.05, 1.5},
    {"SE/magnet", Kind::Effect, 0.05, 1.5},
    {"SE/multiplier", Kind::Effect, 0.05, 1.5},
    {"SE/explosion04", Kind::Effect, 0.05, 1.5},
    {"SE/Pomral/jump", Kind::Effect, 0.05, 1.5},
    {"SE/Pomral/flip_2", Kind::Effect, 0.05, 1.5},
    {"SE/train-bell1", Kind::Effect, 1.5, 2.5},
    {"SE/countdown", Kind::Effect, 0.05, 1.5},
    {"SE/countdown-go", Kind::Effect, 0.05, 1.5},
    {"SE/near-miss", Kind::Effect, 0.05, 1.5},
    {"SE/rail-run", Kind::Loop, 2.0, 3.0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const ExpectedSound& sound, std::ostream* os) { *os << sound.path; }

// The rate the desktop mixes at: a clip of any other is converted on every load.
constexpr int kSampleRate = engine::kMixRate;
// Levels are fractions of this value. A sample of -32768 therefore measures just over 1 and counts
// as clipped.
constexpr int kFullScale = 32767;

fs::path assetDir() { return fs::path(SD_BINARY_DIR) / "assets"; }

std::string fileName(const ExpectedSound& sound) { return std::string(sound.path) + ".wav"; }

// A file that cannot be opened gives an empty string, not an error; callers have to tell that
// apart from real content.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes, starting from the highest: 80 BB 00 00 becomes
// 0xBB80, or 48000. The caller must ensure the bytes exist. The unsigned cast keeps bytes from
// 0x80 up from being sign-extended into the result.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

struct Wav {
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t bits = 0;
    std::vector<std::int16_t> samples;

    // Assumes one channel at kSampleRate instead of using the header's values, which the test
    // checks separately.
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// Walks the RIFF chunks the way a loader does; nullopt with a reason on any inconsistency.
std::optional<Wav> parseWav(const std::string& b, std::string& why) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The stored size leaves out the first 8 bytes: a file of 1044 bytes must state 1036.
    if (le(b, 4, 4) != b.size() - 8) {
        why = "RIFF size does not match the file size";
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        // Comes before any read of the body, so the reads below stay inside the string.
        if (body + size > b.size()) {
            why = "chunk '" + id + "' runs past the end of the file";
            return std::nullopt;
        }
        // Longer fmt chunks are accepted and their extra bytes ignored. A shorter one is skipped
        // and ends up reported as missing.
        if (id == "fmt " && size >= 16) {
            wav.format = le(b, body, 2);
            wav.channels = le(b, body + 2, 2);
            wav.sampleRate = le(b, body + 4, 4);
            wav.byteRate = le(b, body + 8, 4);
            wav.blockAlign = le(b, body + 12, 2);
            wav.bits = le(b, body + 14, 2);
            haveFormat = true;
        } else if (id == "data") {
            if (size % 2 != 0) {
                why = "odd data size";
                return std::nullopt;
            }
            for (std::size_t i = 0; i < size; i += 2) {
                // Narrowing to 16 bits restores the sign: FF FF reads as 65535 and becomes -1.
                wav.samples.push_back(static_cast<std::int16_t>(le(b, body + i, 2)));
            }
            haveData = true;
        }
        // Chunks are padded to an even length and the pad byte is not part of the size: a body at
        // 20 with size 5 puts the next chunk at 26.
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData) {
        why = "missing fmt or data chunk";
        return std::nullopt;
    }
    return wav;
}

// Root mean square of the samples in [from, to) as a fraction of full scale. The range must not be
// empty, or the division is 0 by 0.
double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from)) / kFullScale;
}

// Full scale gives 0 and a tenth of it -20. Digital silence gives minus infinity, which fails the
// lower limits as it should.
double dbfs(double level) { return 20.0 * std::log10(level); }

class GeneratedSound : public ::testing::TestWithParam<ExpectedSound> {
protected:
    void SetUp() override { engine::ProcessState::ResetAll(); }
};

TEST_P(GeneratedSound, IsACleanWavOfTheStatedFormat) {
    const ExpectedSound& sound = GetParam();
    const fs::path file = assetDir() / fileName(sound);
    ASSERT_TRUE(fs::is_regular_file(file)) << file;

    std::string why;
    const std::optional<Wav> wav = parseWav(readBytes(file), why);
    ASSERT_TRUE(wav) << file << ": " << why;
    EXPECT_EQ(wav->format, 1u) << "PCM";
    EXPECT_EQ(wav->channels, 1u);
    EXPECT_EQ(wav->sampleRate, static_cast<std::uint32_t>(kSampleRate));
    EXPECT_EQ(wav->bits, 16u);
    EXPECT_EQ(wav->blockAlign, 2u);
    EXPECT_EQ(wav->byteRate, static_cast<std::uint32_t>(kSampleRate * 2));

    const std::vector<std::int16_t>& s = wav->samples;
    EXPECT_GE(wav->seconds(), sound.minSeconds);
    EXPECT_LE(wav->seconds(), sound.maxSeconds);
    // Stops here on a nearly empty clip, since front(), back() and rms below need samples.
    ASSERT_GT(s.size(), 100u);

    int peak = 0;
    for (std::int16_t v : s) {
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_LT(peak, kFullScale) << "a sample sits at full scale (clipped)";
    const double peakDb = dbfs(static_cast<double>(peak) / kFullScale);
    // Together with the next check this keeps the peak between roughly 26,030 and 30,930 out of
    // 32,767.
    EXPECT_GT(peakDb, -2.0) << "not normalised";
    EXPECT_LT(peakDb, -0.5) << "too close to full scale";
    EXPECT_GT(dbfs(rms(s, 0, s.size())), -30.0) << "nearly silent";

    // Any jump at either end is a click when the effect starts or stops, or when a loop wraps around.
    constexpr int kNearZero = kFullScale / 100;
    // The limit is 327, from 32767 / 100 in whole numbers.
    EXPECT_LE(std::abs(static_cast<int>(s.front())), kNearZero);
    EXPECT_LE(std::abs(static_cast<int>(s.back())), kNearZero);

    if (sound.kind == Kind::Loop) {
        // Music keeps playing through the whole loop: no second of it falls silent.
        for (std::size_t from = 0; from + kSampleRate <= s.size(); from += kSampleRate / 2) {
            // Windows last one second and start every half second, so a gap across one window's
            // edge lies inside another. A 5 s clip is measured from 0, 0.5 and so on up to 4.0 s.
            EXPECT_GT(dbfs(rms(s, from, from + kSampleRate)), -35.0)
                << "quiet stretch at " << static_cast<double>(from) / kSampleRate << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, GeneratedSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<ExpectedSound>& info) {
                             std::string name = info.param.path;
                             for (char& c : name) {
                                 // Test names may hold only letters, digits and underscores:
                                 // "SE/countdown-go" becomes "SE_countdown_go". Two paths
                                 // differing only in punctuation would collide.
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// A missing manifest gives an empty list, which then fails the comparison. Blank lines are kept
// and count as entries.
std::vector<std::string> manifestLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(GeneratedAssets, ManifestListsExactlyTheSoundsAndTheyFitTheBudget) {
    std::vector<std::string> expected;
    std::uintmax_t total = 0;
    for (const ExpectedSound& sound : kSounds) {
        expected.push_back(fileName(sound));
        const fs::path file = assetDir() / fileName(sound);
        // file_size would throw for a missing file; skipping it lets the test go on to the
        // manifest comparison.
        if (fs::exists(file)) {
            total += fs::file_size(file);
        }
    }
    std::vector<std::string> listed = manifestLines(assetDir() / "manifest.txt");
    // Sorting makes the manifest's order irrelevant, while a missing, extra or repeated line still
    // shows.
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    EXPECT_LT(total, 10u * 1024u * 1024u);
}

class SynthRuns : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        std::random_device seed;
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("sd_synth_test_" + std::to_string(seed()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the synthesizer through the shell, with both paths quoted for the sake of spaces. The
    // result is the raw status of std::system, so compare it only with 0. The quiet option drops
    // just the error output.
    static int runInto(const fs::path& dir, bool quiet = false) {
        const std::string command =
            "\"" SD_SYNTH_EXE "\" \"" + dir.string() + "\"" + (quiet ? " 2>/dev/null" : "");
        return std::system(command.c_str());
    }

    fs::path root_;
};

TEST_F(SynthRuns, TwoRunsAndTheBuildAgreeByteForByte) {
    // Only root_ exists so far; the synthesizer has to create the folder it is given.
    ASSERT_EQ(runInto(root_ / "a"), 0);
    ASSERT_EQ(runInto(root_ / "b"), 0);
    for (const ExpectedSound& sound : kSounds) {
        const std::string a = readBytes(root_ / "a" / fileName(sound));
        // Without this, files missing from every folder would read as empty and compare equal.
        ASSERT_FALSE(a.empty()) << sound.path;
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole sound files.
        EXPECT_TRUE(a == readBytes(root_ / "b" / fileName(sound))) << sound.path << " differs between runs";
        EXPECT_TRUE(a == readBytes(assetDir() / fileName(sound))) << sound.path << " differs from the build's copy";
    }
    EXPECT_EQ(readBytes(root_ / "a" / "manifest.txt"), readBytes(assetDir() / "manifest.txt"));
}

// The build must stop when the assets cannot be written, not carry on without them.
TEST_F(SynthRuns, FailsWhenTheOutputCannotBeWritten) {
    // A regular file in the middle of the path makes creating the folder fail whatever the user's
    // permissions, even for root.
    const fs::path blocker = root_ / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    EXPECT_NE(runInto(blocker / "assets", true), 0);
}

}  // namespace
