/*
 * Builds sound clips either from samples in memory or from the header of a WAV asset. Each path
 * starts from a silent, missing clip and marks it present only after its checks pass, so a failure
 * logs a warning and still returns a usable object rather than null. Clips read from assets carry
 * format and length but no samples.
 */
#include "engine/audio/AudioClip.h"

#include <string>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    return Resources::Load<AudioClip>(resourcePath);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    if (channels <= 0 || frequency <= 0 || samples.empty()) {
        Debug::LogWarning("AudioClip \"" + clip->name_ + "\": no samples or no format; it stays silent");
        return clip;
    }
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Whole frames only: 88200 stereo samples at 44100 Hz give 44100 frames and 1 second, while 7
    // stereo samples give 3 frames and the odd one stays in data_ uncounted.
    clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->length_ = static_cast<float>(clip->frames_) / static_cast<float>(frequency);
    clip->data_ = std::move(samples);
    clip->missing_ = false;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ReadFromAssets(std::string_view resourcePath) {
    auto clip = std::make_shared<AudioClip>();
    clip->resourcePath_ = std::string(resourcePath);
    const auto slash = resourcePath.rfind('/');
    // "sfx/coin" gives "coin"; a path without a slash is its own name.
    clip->name_ = std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    const std::string quoted = "\"" + clip->resourcePath_ + "\"";
    // Checked before the lookup, so a malformed path never reaches FindFile.
    if (!Resources::IsValidPath(resourcePath)) {
        Debug::LogWarning("AudioClip " + quoted + ": not a resource path; it stays silent");
        return clip;
    }
    auto file = Resources::FindFile(resourcePath, {".wav"});
    if (!file) {
        Debug::LogWarning("AudioClip " + quoted + ": no file under " + Resources::Root().string() +
                          "; it stays silent for " + std::to_string(kMissingLength) + " s");
        return clip;
    }
    // Set before the file is examined, so a rejected clip still tells which file was found.
    clip->file_ = *file;
    // File type and size are checked before the WAV reader opens it.
    if (std::string why; CheckRegularFile(*file, WavReader::kMaxFileBytes, &why) != FileProblem::None) {
        Debug::LogWarning("AudioClip " + quoted + ": " + why + "; it stays silent");
        return clip;
    }
    auto info = WavFile::ReadInfo(*file);
    // A header with no frames counts as unreadable, so the clip keeps kMissingLength instead of a
    // length of zero.
    if (!info || info->frames == 0) {
        Debug::LogWarning("AudioClip " + quoted + ": " + file->string() + " is not a readable WAV; it stays silent");
        return clip;
    }
    clip->channels_ = info->channels;
    clip->frequency_ = info->frequency;
    clip->frames_ = static_cast<int>(info->frames);
    clip->length_ = static_cast<float>(info->length());
    clip->missing_ = false;
    return clip;
}

}  // namespace engine
