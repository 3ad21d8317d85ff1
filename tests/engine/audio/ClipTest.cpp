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
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    auto u16 = [&](uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    tag("RIFF");
    u32(0);
    tag("WAVE");
    tag("fmt ");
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
        u16(subFormat);
        for (int i = 0; i < 14; ++i) v.push_back(0);
    }
    if (extraChunk) {  // an odd-sized chunk before the data, padded to even length
        tag("LIST");
        u32(3);
        v.insert(v.end(), {'a', 'b', 'c', 0});
    }
    tag("data");
    u32(dataBytes);
    return v;
}

}  // namespace

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readable;
    int channels;
    int rate;
    double length;
};

TEST(WavHeader, ReadsFormatAndLengthOrRefuses) {
    const std::vector<HeaderCase> cases = {
        {"pcm16 mono", Header(1, 1, 8000, 16, 8000 * 2), true, 1, 8000, 1.0},
        {"pcm16 stereo after an odd chunk", Header(1, 2, 44100, 16, 44100 * 4 / 2, true), true, 2, 44100, 0.5},
        {"float32", Header(3, 2, 48000, 32, 48000 * 8 / 4), true, 2, 48000, 0.25},
        {"extensible pcm24", Header(0xFFFE, 1, 22050, 24, 22050 * 3, false, 1), true, 1, 22050, 1.0},
        {"adpcm", Header(2, 1, 8000, 4, 4000), false, 0, 0, 0},
        {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = WavFile::ParseInfo(c.bytes);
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
    bytes.resize(bytes.size() + kRate / 2, 0);
    std::ofstream(root_ / "cut.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_NEAR(AudioClip::Load("cut")->length(), 0.25f, 1e-6);
}

TEST_F(AudioFixture, AMissingOrForbiddenClipIsSilentWithTheDefaultLengthAndAWarning) {
    WriteClip("outside", 0.5);
    for (const char* path : {"BGM/nothing_here", "../outside", "/etc/passwd", "SE//x", ""}) {
        SCOPED_TRACE(path);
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
    eng.Run(29);
    EXPECT_FALSE(done);
    eng.Run(1);
    EXPECT_TRUE(done);
}

TEST_F(AudioFixture, ResourcesCacheOneClipPerPathAndRegisteredClipsWin) {
    WriteClip("SE/tick", 0.1);
    auto a = Resources::Load<AudioClip>("SE/tick");
    EXPECT_EQ(a, Resources::Load<AudioClip>("SE/tick"));
    EXPECT_TRUE(Resources::IsLoaded<AudioClip>("SE/tick"));

    auto made = AudioClip::Create("beep", std::vector<float>(800, 0.1f), 1, 8000);
    Resources::Register<AudioClip>("SE/tick", made);
    EXPECT_EQ(Resources::Load<AudioClip>("SE/tick"), made);
    EXPECT_NEAR(made->length(), 0.1f, 1e-6);

    Resources::UnloadAll();
    EXPECT_FALSE(Resources::IsLoaded<AudioClip>("SE/tick"));
    EXPECT_NE(Resources::Load<AudioClip>("SE/tick"), made);
}

TEST(ResourcePaths, StayInsideTheAssetFolder) {
    for (const char* ok : {"BGM/HAYABUSA", "SE/Pomral/fcoin", "GUI/GUIHeartFull", "Alert View", "a.b/c"})
        EXPECT_TRUE(Resources::IsValidPath(ok)) << ok;
    for (const char* bad : {"", "/abs", "a/../b", "..", "./a", "a/", "a//b", "a\\b", "C:/x"})
        EXPECT_FALSE(Resources::IsValidPath(bad)) << bad;
}
