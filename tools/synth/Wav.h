#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace synth {

// Writes 16-bit PCM mono at kSampleRate as a canonical 44-byte-header WAV file; throws on any I/O failure.
void writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples);

}  // namespace synth
