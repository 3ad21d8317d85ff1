/*
 * Checks how WAV headers are read, how clips load from the asset folder, and how Resources caches
 * them and limits their paths. The helpers build RIFF bytes by hand, including ones whose declared
 * sizes disagree with the bytes present, and a table feeds them to ParseInfo. The fixture tests
 * then go through real files, where a bad path or missing file gives a silent clip and a warning
 * instead of a null.
 */
#include <cstring>
#include <fstream>

#include "AudioFixture.h"

using engine::AudioClip;
using engine::Resources;
using engine::WavFile;

namespace {

// A WAV header by hand, for formats our writer does not make.
std::vector<uint8_t> Header(uint16_t format, int channels, int rate, int bits, uint32_t dataBytes,
                            bool extraChunk = false, uint16_t subFormat = 0) {
    std::vector<uint8_t> v;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
    };
    auto u32 = [&](uint32_t x) {
        // Low byte first, as RIFF requires, whatever the machine's own order: 16000 (0x3E80)
        // becomes 80 3E 00 00.
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    auto u16 = [&](uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    // Bytes per frame over all channels: 2 channels of 16 bits give 4.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    tag("RIFF");
    // The overall size stays 0; readable cases pass with it, so the parser does not rely on this
    // field.
    u32(0);
    tag("WAVE");
    tag("fmt ");
    // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size, then the 22
    // bytes it announces.
    u32(subFormat ? 40 : 16);
    u16(format);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * block));
    u16(block);
    u16(static_cast<uint16_t>(bits));
    if (subFormat) {
        u16(22);
        u16(static_cast<uint16_t>(bits));
        u32(3);
        // The sub-format is a 16-byte GUID whose first two bytes hold the format code; the loop
        // fills the other 14.
        u16(subFormat);
        for (int i = 0; i < 14; ++i) v.push_back(0);
    }
    if (extraChunk) {  // an odd-sized chunk before the data, padded to even length
        tag("LIST");
        // The size says 3 although 4 bytes follow, since a pad byte is not counted.
        u32(3);
        v.insert(v.end(), {'a', 'b', 'c', 0});
    }
    tag("data");
    // The header ends here and no samples are added; callers append them when the test needs some.
    u32(dataBytes);
    return v;
}

// RIFF bytes from chunks as written: each with the size its header declares and the bytes that follow it.
struct Chunk {
    const char* tag;
    uint32_t declared;
    std::vector<uint8_t> body;
};
// Nothing is corrected: a wrong size stays wrong and a pad byte is there only if the body contains
// it.
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(c.tag[i]));
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(c.declared >> (8 * i)));
        v.insert(v.end(), c.body.begin(), c.body.end());
    }
    return v;
}
Chunk Fmt(int channels, int bits, int rate = 8000, int blockAlign = -1) {
    const auto h = Header(1, channels, rate, bits, 0);
    // Cuts the 16 format bytes out of a full header: 12 bytes of RIFF header and 8 of chunk header
    // come first, so they start at 20.
    std::vector<uint8_t> body(h.begin() + 20, h.begin() + 36);
    // Frame size sits at offset 12 of the format body, after 2 + 2 + 4 + 4 bytes. Only its low
    // byte is replaced; a negative argument keeps the computed value.
    if (blockAlign >= 0) body[12] = static_cast<uint8_t>(blockAlign);
    return {"fmt ", 16, body};
}
Chunk Data(uint32_t bytes) { return {"data", bytes, std::vector<uint8_t>(bytes, 0)}; }
// Declares one size and supplies another number of bytes, for chunks that lie about their length
// or carry a pad byte.
Chunk Sized(const char* tag, uint32_t declared, size_t present) {
    return {tag, declared, std::vector<uint8_t>(present, 'x')};
}

}  // namespace

// One input and its expected reading. Channels, rate and length are compared only when the case is
// readable.
struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readable;
    int channels;
    int rate;
    double length;
};

TEST(WavHeader, ReadsFormatAndLengthOrRefuses) {
    // Lengths are data bytes / frame size / rate: 44100 * 4 / 2 bytes at 4 per frame are 22050
    // frames, or 0.5 s. For 0xFFFFFFF7, the 8 header bytes, the size and 1 pad byte add up to
    // 2^32, so a 32-bit position would not move at all.
    const std::vector<HeaderCase> cases = {
        {"pcm16 mono", Header(1, 1, 8000, 16, 8000 * 2), true, 1, 8000, 1.0},
        {"pcm16 stereo after an odd chunk", Header(1, 2, 44100, 16, 44100 * 4 / 2, true), true, 2, 44100, 0.5},
        {"float32", Header(3, 2, 48000, 32, 48000 * 8 / 4), true, 2, 48000, 0.25},
        {"extensible pcm24", Header(0xFFFE, 1, 22050, 24, 22050 * 3, false, 1), true, 1, 22050, 1.0},
        {"adpcm", Header(2, 1, 8000, 4, 4000), false, 0, 0, 0},
        {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0, 0},
        // A size that wraps a 32-bit position back onto its own chunk must end the walk, not loop for ever.
        {"chunk of 0xFFFFFFF7 bytes", Riff({Sized("LIST", 0xFFFFFFF7u, 4), Fmt(1, 16), Data(16)}), false, 0, 0, 0},
        {"chunk of 0xFFFFFFFF bytes", Riff({Fmt(1, 16), Sized("JUNK", 0xFFFFFFFFu, 4), Data(16)}), false, 0, 0, 0},
        {"chunk past the end", Riff({Sized("LIST", 100, 10), Fmt(1, 16), Data(16)}), false, 0, 0, 0},
        {"odd chunks with their pad bytes",
         Riff({Sized("LIST", 3, 4), Fmt(1, 16), Sized("junk", 1, 2), Data(16000)}), true, 1, 8000, 1.0},
        {"odd chunk without its pad byte", Riff({Fmt(1, 16), Sized("LIST", 3, 3), Data(16)}), false, 0, 0, 0},
        {"data that runs past what was read", Riff({Fmt(2, 16), {"data", 8000 * 4, {}}}), true, 2, 8000, 1.0},
        {"no fmt", Riff({Data(16)}), false, 0, 0, 0},
        {"no data", Riff({Fmt(1, 16)}), false, 0, 0, 0},
        {"data before fmt", Riff({Data(16), Fmt(1, 16)}), false, 0, 0, 0},
        {"cut inside fmt", [] {
             // Leaves 10 of the 16 format bytes.
             auto v = Riff({Fmt(1, 16)});
             v.erase(v.end() - 6, v.end());
             return v;
         }(), false, 0, 0, 0},
        {"cut inside a chunk header", [] {
             auto v = Riff({Fmt(1, 16)});
             // Only 6 of the 8 bytes of a chunk header: the tag and half of the size.
             v.insert(v.end(), {'d', 'a', 't', 'a', 16, 0});
             return v;
         }(), false, 0, 0, 0},
        {"fmt too short", Riff({{"fmt ", 14, std::vector<uint8_t>(14, 1)}, Data(16)}), false, 0, 0, 0},
        {"no channels", Riff({Fmt(0, 16), Data(16)}), false, 0, 0, 0},
        {"12-bit samples", Riff({Fmt(1, 12, 8000, 2), Data(16)}), false, 0, 0, 0},
        {"frame size unlike the format", Riff({Fmt(2, 16, 8000, 2), Data(16)}), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = WavFile::ParseInfo(c.bytes);
        // This must stop the test on a mismatch, because the checks below read the result.
        ASSERT_EQ(info.has_value(), c.readable);
        if (!info) continue;
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->frequency, c.rate);
        EXPECT_DOUBLE_EQ(info->length(), c.length);
    }
}

TEST_F(AudioFixture, ClipLengthComesFromTheHeaderAndATruncatedFileCountsWhatIsThere) {
    WriteClip("SE/Pomral/fcoin", 0.5);
    auto clip = AudioClip::Load("SE/Pomral/fcoin");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->missing());
    EXPECT_EQ(clip->name(), "fcoin");
    EXPECT_EQ(clip->resourcePath(), "SE/Pomral/fcoin");
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6);
    EXPECT_EQ(clip->samples(), 4000);

    // A header that promises 2 s of data with only 0.25 s behind it.
    auto bytes = Header(1, 1, kRate, 16, kRate * 2 * 2);
    // Adds 4000 bytes, which at 2 per frame are 2000 frames or 0.25 s. Loading a file counts the
    // bytes present, while ParseInfo in the table above accepts a declared size beyond its input.
    bytes.resize(bytes.size() + kRate / 2, 0);
    std::ofstream(root_ / "cut.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_NEAR(AudioClip::Load("cut")->length(), 0.25f, 1e-6);
}

TEST_F(AudioFixture, AMissingOrForbiddenClipIsSilentWithTheDefaultLengthAndAWarning) {
    WriteClip("outside", 0.5);
    for (const char* path : {"BGM/nothing_here", "../outside", "/etc/passwd", "SE//x", ""}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the count below means exactly one warning per load.
        warnings_.clear();
        auto clip = AudioClip::Load(path);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->missing());
        EXPECT_FLOAT_EQ(clip->length(), AudioClip::kMissingLength);
        EXPECT_EQ(warnings_.size(), 1u);
    }
    // The headless clock still runs the missing clip's length: completion comes after 1 s.
    bool done = false;
    engine::EffectPlayer::Get().Play("BGM/nothing_here", 1, 0, 1, false, [&] { done = true; });
    // Thirty frames make up the 1 s, so after 29 the clip must still be running.
    eng.Run(29);
    EXPECT_FALSE(done);
    eng.Run(1);
    EXPECT_TRUE(done);
}

TEST_F(AudioFixture, ResourcesCacheOneClipPerPathAndRegisteredClipsWin) {
    WriteClip("SE/tick", 0.1);
    // Loading first puts the file's clip in the cache, so the registration below has to replace an
    // entry and not just fill an empty one.
    auto a = Resources::Load<AudioClip>("SE/tick");
    EXPECT_EQ(a, Resources::Load<AudioClip>("SE/tick"));
    EXPECT_TRUE(Resources::IsLoaded<AudioClip>("SE/tick"));

    // 800 samples at 8000 Hz last 0.1 s, the same as the file, so only comparing the clips
    // themselves tells them apart.
    auto made = AudioClip::Create("beep", std::vector<float>(800, 0.1f), 1, 8000);
    Resources::Register<AudioClip>("SE/tick", made);
    EXPECT_EQ(Resources::Load<AudioClip>("SE/tick"), made);
    EXPECT_NEAR(made->length(), 0.1f, 1e-6);

    Resources::UnloadAll();
    EXPECT_FALSE(Resources::IsLoaded<AudioClip>("SE/tick"));
    // Unloading also forgets the registered clip, so this load goes back to the file.
    EXPECT_NE(Resources::Load<AudioClip>("SE/tick"), made);
}

TEST(ResourcePaths, StayInsideTheAssetFolder) {
    for (const char* ok : {"BGM/HAYABUSA", "SE/Pomral/fcoin", "GUI/GUIHeartFull", "Alert View", "a.b/c"})
        EXPECT_TRUE(Resources::IsValidPath(ok)) << ok;
    // The rule is about whole path segments: "a.b/c" passes above, but a segment that is empty,
    // "." or ".." does not. Backslashes and drive prefixes are refused as well.
    for (const char* bad : {"", "/abs", "a/../b", "..", "./a", "a/", "a//b", "a\\b", "C:/x"})
        EXPECT_FALSE(Resources::IsValidPath(bad)) << bad;
}
