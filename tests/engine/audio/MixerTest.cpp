// The desktop's mixer and WAV reader, driven block by block on the test's thread (no device, no feeder thread).
#include <cstring>
#include <fstream>

#include "AudioFixture.h"
#include "engine/audio/Mixer.h"

using engine::Mixer;
using engine::MusicStream;
using engine::PcmBuffer;
using engine::WavReader;

namespace {

constexpr int kMix = 1000;  // a small mix rate keeps the numbers readable

// Sample k is (k + 1) / 100, so even the first one, 0.01, can be told from silence, and each
// output value shows which sample it came from.
std::shared_ptr<const PcmBuffer> Ramp(size_t n, int rate = kMix) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->rate = rate;
    for (size_t i = 0; i < n; ++i) pcm->samples.push_back(static_cast<float>(i + 1) / 100.0f);
    return pcm;
}

// The last block is cut to what is left: 160 frames go out as 64, 64 and 32. The block size
// matters to callers that change a volume, because the change is spread over one block.
std::vector<float> MixBlocks(Mixer& m, size_t frames, size_t block = 64) {
    std::vector<float> out(frames);
    for (size_t at = 0; at < frames; at += block) m.Mix(std::span<float>(out).subspan(at, std::min(block, frames - at)));
    return out;
}

// WAV bytes with `frames` frames of `channels` channels, each sample given by `value(frame, channel)`, in the
// sample format named by bits and isFloat.
std::vector<uint8_t> WavBytes(int channels, int bits, bool isFloat, size_t frames, double (*value)(size_t, int)) {
    // The samples are encoded first, because two size fields in the header depend on the length of
    // the body.
    std::vector<uint8_t> body;
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const double v = value(f, c);
            // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
            // Bytes above the requested width are dropped.
            auto put = [&](uint64_t x, int bytes) {
                for (int i = 0; i < bytes; ++i) body.push_back(static_cast<uint8_t>(x >> (8 * i)));
            };
            // Float samples are stored as their bit pattern. The copy into an integer of the same
            // size lets put() write them out byte by byte.
            if (isFloat && bits == 32) {
                const float x = static_cast<float>(v);
                uint32_t u;
                std::memcpy(&u, &x, 4);
                put(u, 4);
            } else if (isFloat) {
                uint64_t u;
                std::memcpy(&u, &v, 8);
                put(u, 8);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so -0.5 becomes 64 and 0.375
                // becomes 176.
                put(static_cast<uint64_t>(std::lround(v * 128.0 + 128.0)), 1);
            } else {
                // Full scale is 2^(bits - 1): at 16 bits, 0.5 becomes 16384. A value of 1.0 would
                // be one past the largest sample, so the value function has to stay below it.
                const double full = std::ldexp(1.0, bits - 1);
                // The signed cast comes before the unsigned one so that a negative sample keeps
                // its two's complement bits, whose low bytes are the sample at the narrower width.
                put(static_cast<uint64_t>(static_cast<int64_t>(std::lround(v * full))), bits / 8);
            }
        }
    std::vector<uint8_t> v;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
    };
    auto u32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    };
    auto u16 = [&](uint32_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    };
    // Bytes in one frame over all channels: 16-bit stereo gives 4. The header needs it for the
    // byte rate and the block alignment.
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    u32(static_cast<uint32_t>(36 + body.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format tag 3 is IEEE float and 1 is integer PCM. The bit count alone could not tell 32-bit
    // float from 32-bit integer.
    u16(isFloat ? 3 : 1);
    u16(static_cast<uint32_t>(channels));
    u32(8000);
    u32(8000 * block);
    u16(block);
    u16(static_cast<uint32_t>(bits));
    tag("data");
    u32(static_cast<uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

double Steps(size_t f, int c) { return (static_cast<double>(f % 8) - 4.0) / 8.0 + (c ? 0.125 : 0.0); }

}  // namespace

struct FormatCase {
    const char* name;
    int channels;
    int bits;
    bool isFloat;
    // Largest error allowed per sample. For 8-bit it is one whole quantising step, 1/128.
    float tolerance;
};

// Each case writes a file, reads it to the end and then reads it again from the start, so one
// reader is used both past its end and after a rewind.
TEST_F(AudioFixture, TheWavReaderDecodesEveryFormatItAcceptsToMono) {
    const FormatCase cases[] = {
        {"8-bit", 1, 8, false, 1.0f / 128}, {"16-bit", 1, 16, false, 1e-4f},       {"24-bit", 1, 24, false, 1e-6f},
        {"32-bit", 1, 32, false, 1e-6f},    {"float", 1, 32, true, 1e-7f},         {"double", 1, 64, true, 1e-7f},
        {"16-bit stereo", 2, 16, false, 1e-4f}, {"float stereo", 2, 32, true, 1e-7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = root_ / (std::string(c.name) + ".wav");
        const auto bytes = WavBytes(c.channels, c.bits, c.isFloat, 10000, Steps);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        WavReader reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(reader.info().frames, 10000u);
        // Read in odd pieces across the reader's own blocks.
        std::vector<float> got;
        // Reads of 3001 give three full pieces (9003 frames) and one of 997. The read after that
        // returns 0, which is what ends the loop.
        std::vector<float> piece(3001);
        while (size_t n = reader.Read(piece)) got.insert(got.end(), piece.begin(), piece.begin() + static_cast<long>(n));
        ASSERT_EQ(got.size(), 10000u);
        // A stride of 97 moves the 8-frame pattern on by one each time, so all eight values are
        // checked.
        for (size_t f = 0; f < got.size(); f += 97) {
            // Stereo is expected as the mean of both channels: frame 0 gives (-0.5 - 0.375) / 2 =
            // -0.4375.
            const double want = c.channels == 1 ? Steps(f, 0) : (Steps(f, 0) + Steps(f, 1)) / 2;
            ASSERT_NEAR(got[f], want, c.tolerance) << f;
        }
        ASSERT_TRUE(reader.Rewind());
        ASSERT_EQ(reader.Read(piece), piece.size());
        EXPECT_NEAR(piece[0], c.channels == 1 ? Steps(0, 0) : (Steps(0, 0) + Steps(0, 1)) / 2, c.tolerance);
    }
    EXPECT_FALSE(WavReader().Open(root_ / "nothing.wav"));
}

TEST(Mixer, ABufferPlaysAtItsVolumeAndEndsWithItsSamples) {
    Mixer m(kMix);
    // The arguments are the voice id, a source holding either a buffer or a stream, the volume,
    // the pitch and the loop flag. With blocks of 64 the buffer runs out inside the second block,
    // and the rest of that block has to be silent.
    ASSERT_TRUE(m.Play(1, {Ramp(100), nullptr}, 0.5f, 1, false));
    EXPECT_EQ(m.soundingVoices(), 1);
    const auto out = MixBlocks(m, 160);
    for (size_t i = 0; i < 100; ++i) ASSERT_NEAR(out[i], 0.5f * static_cast<float>(i + 1) / 100, 1e-6) << i;
    for (size_t i = 100; i < 160; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(m.soundingVoices(), 0);
}

struct PitchCase {
    const char* what;
    float pitch;
    int sourceRate;
    // The 100 source samples divided by the step: pitch 2 gives 100 / 2 = 50, and half the rate at
    // pitch 2 gives 100 / 1 = 100.
    size_t heardFrames;  // mixed frames until the buffer runs out
};

TEST(Mixer, PitchAndAnotherSourceRateResampleTheBuffer) {
    const PitchCase cases[] = {
        {"pitch 2", 2, kMix, 50},
        {"pitch 0.5", 0.5f, kMix, 200},
        {"half the mix rate", 1, kMix / 2, 200},
        {"half the rate at pitch 2", 2, kMix / 2, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer m(kMix);
        ASSERT_TRUE(m.Play(1, {Ramp(100, c.sourceRate), nullptr}, 1, c.pitch, false));
        const auto out = MixBlocks(m, 400);
        // Source samples advanced per mixed frame. At pitch 1 and half the mix rate it is 0.5, so
        // frame 3 reads position 1.5 and should be 0.025.
        const double step = c.pitch * c.sourceRate / kMix;
        // The last heard frame is left out of the exact check. At step 0.5, frame 199 stands at
        // 99.5, past the last sample at 99, where there is no right-hand neighbour; below it only
        // has to be audible.
        for (size_t i = 0; i + 1 < c.heardFrames; ++i) {
            // Linear between neighbouring samples: sample k is (k + 1) / 100.
            ASSERT_NEAR(out[i], (i * step + 1) / 100, 1e-5) << i;
        }
        EXPECT_GT(out[c.heardFrames - 1], 0.0f);
        EXPECT_EQ(out[c.heardFrames], 0.0f);
    }
}

TEST(Mixer, LoopsPausesAndVolumeChanges) {
    Mixer m(kMix);
    ASSERT_TRUE(m.Play(7, {Ramp(10), nullptr}, 1, 1, true));
    // 25 frames go twice round the 10 samples and stop after index 4, so the voice resumes below
    // at index 5, which is 0.06.
    auto out = MixBlocks(m, 25, 25);
    EXPECT_FLOAT_EQ(out[9], 0.10f);
    EXPECT_FLOAT_EQ(out[10], 0.01f);  // round again
    EXPECT_FLOAT_EQ(out[24], 0.05f);

    m.Pause(7);
    EXPECT_EQ(m.soundingVoices(), 0);
    out = MixBlocks(m, 10);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    m.Resume(7);
    out = MixBlocks(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.06f);  // from where it stood

    // A new volume is reached over one block, not in a jump.
    m.SetVolume(7, 0);
    // The voice stands at index 6. Over a block of four the gain falls by a quarter per frame,
    // 0.75, 0.5, 0.25, 0, and reaches its target on the block's last frame.
    out = MixBlocks(m, 4, 4);
    EXPECT_NEAR(out[0], 0.07f * 0.75f, 1e-6);
    EXPECT_NEAR(out[1], 0.08f * 0.5f, 1e-6);
    EXPECT_EQ(out[3], 0.0f);
    m.SetVolume(7, 1);
    MixBlocks(m, 1, 1);  // round again: 0.01, ramping back up

    // Not looping any more: it ends at the end of the buffer.
    m.SetLoop(7, false);
    // One sample of this round is already used, so nine remain: out[0] is 0.02, out[8] the last
    // sample, and out[9] is silent.
    out = MixBlocks(m, 20, 20);
    EXPECT_FLOAT_EQ(out[8], 0.10f);
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(m.soundingVoices(), 0);
}

TEST(Mixer, StopCutsReleasePlaysOutAndTheVoicesAreBounded) {
    Mixer m(kMix);
    ASSERT_TRUE(m.Play(1, {Ramp(100), nullptr}, 1, 1, false));
    ASSERT_TRUE(m.Play(2, {Ramp(100), nullptr}, 1, 1, true));
    // Moves both voices to index 10. The next sample is then 0.11 with voice 2 cut, and would be
    // 0.22 if it still sounded.
    MixBlocks(m, 10);
    m.Release(1);  // plays on to its end
    m.Release(2);  // a loop would never end: cut
    m.Stop(99);    // not a voice: nothing
    auto out = MixBlocks(m, 100);
    EXPECT_FLOAT_EQ(out[0], 0.11f);
    EXPECT_EQ(out[90], 0.0f);
    EXPECT_EQ(m.soundingVoices(), 0);

    ASSERT_TRUE(m.Play(3, {Ramp(100), nullptr}, 1, 1, false));
    m.Stop(3);
    out = MixBlocks(m, 10);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);

    // Filling up to the limit works only if voices 1, 2 and 3 have all given their places back,
    // after a release at the end, a release of a loop and a stop.
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_TRUE(m.Play(100 + i, {Ramp(10), nullptr}, 0, 1, false)) << i;
    EXPECT_FALSE(m.Play(1000, {Ramp(10), nullptr}, 1, 1, false));
    // Voices that played out and were released make room again.
    MixBlocks(m, 20);
    for (int i = 0; i < 10; ++i) m.Release(100 + i);
    EXPECT_TRUE(m.Play(1000, {Ramp(10), nullptr}, 1, 1, false));
    // Refused for its id: 0 is not a valid voice. The next call is refused because its source has
    // neither a buffer nor a stream.
    EXPECT_FALSE(m.Play(0, {Ramp(10), nullptr}, 1, 1, false));
    EXPECT_FALSE(m.Play(1001, {}, 1, 1, false));
}

TEST_F(AudioFixture, MusicStreamsFromItsFileAndLoopsRoundIt) {
    // Longer than the stream's ring: it cannot all be in memory at once.
    const size_t frames = MusicStream::kRingFrames * 2 + 123;
    const auto file = root_ / "long.wav";
    std::vector<float> samples(frames);
    // A sawtooth from -0.5 to just under 0.5 that repeats every 1000 frames, so a lost or doubled
    // stretch shows up as wrong values.
    for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i % 1000) / 1000.0f - 0.5f;
    ASSERT_TRUE(engine::WavFile::Write(file, samples, 1, kMix));

    auto stream = MusicStream::Open(file, true);
    ASSERT_TRUE(stream);
    EXPECT_LT(stream->framesRead(), 10000u);  // only a first block before it plays
    Mixer m(kMix);
    ASSERT_TRUE(m.Play(5, {nullptr, stream}, 1, 1, true));

    std::vector<float> heard;
    const size_t want = frames + 5000;  // past the end: the loop goes round
    while (heard.size() < want) {
        // The test takes the feeder's part: the ring is refilled before each block of 1000, since
        // the mixer plays only what has already been fed.
        m.FeedStreams();
        EXPECT_LE(stream->readable(), MusicStream::kRingFrames);
        const auto block = MixBlocks(m, 1000, 1000);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    for (size_t i = 0; i < want; i += 101) {
        // Follows the trip through a 16-bit file, scaled by 32767 on writing and divided by 32768
        // on reading: -0.5 becomes -16384 and comes back as -0.5. Positions past the end of the
        // file fold back to its start.
        const float expect = static_cast<float>(std::lround(samples[i % frames] * 32767.0f)) / 32768.0f;
        ASSERT_NEAR(heard[i], expect, 1e-6) << i;
    }

    // Not looping: it ends at the end of the file, and the mixer notices.
    m.SetLoop(5, false);
    // The limit of 200 blocks makes a stream that never ends fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 200 && m.soundingVoices() > 0; ++i) {
        m.FeedStreams();
        MixBlocks(m, 1000, 1000);
    }
    EXPECT_EQ(m.soundingVoices(), 0);
}

TEST_F(AudioFixture, AStreamThatRunsDryWaitsForItsFeederInsteadOfSkipping) {
    const auto file = root_ / "music.wav";
    std::vector<float> samples(20000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 40000.0f;
    ASSERT_TRUE(engine::WavFile::Write(file, samples, 1, kMix));
    auto stream = MusicStream::Open(file, false);
    ASSERT_TRUE(stream);
    // Opening has already buffered a first block; its length tells the test where the stream will
    // run dry.
    const size_t first = stream->readable();
    Mixer m(kMix);
    ASSERT_TRUE(m.Play(1, {nullptr, stream}, 1, 1, false));
    // Asks for 500 frames more than are buffered, without feeding in between.
    auto out = MixBlocks(m, first + 500, first + 500);
    EXPECT_EQ(out[first + 100], 0.0f);  // nothing fed yet: silence, the voice holds
    EXPECT_EQ(m.soundingVoices(), 1);
    m.FeedStreams();
    // The expected first sample is first - 1, not first: the last buffered frame is held back
    // until the frame after it has arrived.
    out = MixBlocks(m, 10, 10);
    // It goes on with the frame after the last one it played.
    EXPECT_NEAR(out[0], samples[first - 1], 1e-4);
    EXPECT_NEAR(out[1], samples[first], 1e-4);

    EXPECT_FALSE(MusicStream::Open(root_ / "missing.wav", false));
}
