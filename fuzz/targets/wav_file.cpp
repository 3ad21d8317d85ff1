// The WAV reader the sound assets go through: the header parser on the bytes, the streaming reader on the
// same bytes as a file, then the mixer playing the sound whole (looped) and streamed, at a pitch from the input.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = engine::WavFile::ParseInfo({data, size});
    if (parsed) {
        SD_FUZZ_CHECK(parsed->channels > 0 && parsed->frequency > 0 && parsed->blockAlign > 0);
        SD_FUZZ_CHECK(parsed->dataOffset >= 12 && parsed->dataOffset <= size);
        SD_FUZZ_CHECK(std::isfinite(parsed->length()) && parsed->length() >= 0);
    }

    const auto file = sdfuzz::ScratchFolder::Get().Fresh() / "sound.wav";
    sdfuzz::ScratchFolder::WriteFile(file, data, size);
    // The reader parses the file's first 64 KiB, as the parser does when given them.
    const auto head = engine::WavFile::ParseInfo({data, std::min<std::size_t>(size, 1 << 16)});
    engine::WavReader reader;
    const bool opened = reader.Open(file);
    SD_FUZZ_CHECK(opened == head.has_value());
    if (!opened) return 0;
    const engine::WavInfo& info = reader.info();
    SD_FUZZ_CHECK(info.dataOffset == head->dataOffset);
    // No more frames than the file holds, whatever the header claims.
    SD_FUZZ_CHECK(info.frames <= head->frames);
    SD_FUZZ_CHECK(info.frames * static_cast<std::uint64_t>(info.blockAlign) <= size - info.dataOffset);

    std::vector<float> first;
    std::vector<float> block(333);
    for (std::size_t got; (got = reader.Read(block)) > 0;) first.insert(first.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
    SD_FUZZ_CHECK(first.size() == info.frames);
    for (float s : first) SD_FUZZ_CHECK(s >= -1.0f && s <= 1.0f);
    SD_FUZZ_CHECK(reader.Read(block) == 0);

    // A rewound reader reads the same samples again, whatever the block size.
    SD_FUZZ_CHECK(reader.Rewind());
    std::vector<float> again(first.size() + 1);
    SD_FUZZ_CHECK(reader.Read(again) == first.size());
    again.pop_back();
    SD_FUZZ_CHECK(again == first);

    engine::WavInfo allInfo;
    const auto all = engine::WavReader::ReadAll(file, &allInfo);
    SD_FUZZ_CHECK(all && *all == first && allInfo.frames == info.frames);
    if (first.empty()) return 0;

    engine::Mixer mixer(44100);
    auto buffer = std::make_shared<engine::PcmBuffer>();
    buffer->rate = info.frequency;
    buffer->samples = first;
    // The stream does not loop: a looped stream of a few frames rereads the file a frame at a time to fill its
    // ring, which costs this target its speed and says nothing new.
    auto stream = engine::MusicStream::Open(file, false);
    SD_FUZZ_CHECK(stream && stream->rate() == info.frequency);
    const float pitch = 0.25f + static_cast<float>(data[size - 1]) / 64.0f;
    SD_FUZZ_CHECK(mixer.Play(1, {buffer, nullptr}, 1.0f, pitch, true));
    SD_FUZZ_CHECK(mixer.Play(2, {nullptr, stream}, 1.0f, pitch, false));
    std::vector<float> out(512);
    for (int b = 0; b < 4; ++b) {
        mixer.FeedStreams();
        std::fill(out.begin(), out.end(), 0.0f);
        mixer.Mix(out);
        // Two voices of samples in [-1, 1] at full volume, interpolated between neighbours.
        for (float s : out) SD_FUZZ_CHECK(std::isfinite(s) && std::fabs(s) <= 2.0f + 1e-4f);
    }
    return 0;
}
