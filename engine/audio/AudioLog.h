#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

enum class AudioEvent { Play, Stop, Finish, Pause, Resume, Volume, Loop };
const char* AudioEventName(AudioEvent event);

// One thing the platform was asked to do with a voice, and the voice's state right after it.
struct AudioLogEntry {
    AudioEvent event = AudioEvent::Play;
    VoiceId voice = 0;
    AudioPlayerKind player = AudioPlayerKind::Effects;
    std::string sourceName;  // the AudioSource's object, for voices of sources
    std::string path;        // resource path; empty for clips made in code
    std::string clipName;
    float clipLength = 0;
    // When: the frame and both clocks at the moment the platform was told.
    int64_t frame = 0;
    double time = 0;      // scaled
    double realTime = 0;  // real time since start, uncapped: the clock voices run on
    // The voice.
    float volume = 0;  // what is heard: volumeRate × baseVolume, clipped to [0, 1]
    float volumeRate = 0;
    float baseVolume = 0;
    float pitch = 1;
    bool loop = false;
    float delay = 0;  // requested delay (real seconds)
    int64_t requestFrame = 0;
    double requestTime = 0;  // real time of the request
};

// Which entries to pick; unset parts match everything. `clip` matches the resource path or the clip's name.
struct AudioLogFilter {
    AudioLogFilter() = default;
    AudioLogFilter(AudioEvent e) : event(e) {}  // NOLINT: implicit, so Count(AudioEvent::Play) reads well
    AudioLogFilter(AudioEvent e, std::string clipPathOrName) : event(e), clip(std::move(clipPathOrName)) {}
    AudioLogFilter(AudioEvent e, AudioPlayerKind p, std::string clipPathOrName = {})
        : event(e), player(p), clip(std::move(clipPathOrName)) {}

    std::optional<AudioEvent> event;
    std::optional<AudioPlayerKind> player;
    std::string clip;
    bool Matches(const AudioLogEntry& e) const;
};

// The record that the headless platform keeps of every request, for tests and for reading back a run.
class AudioLog {
public:
    void Add(AudioLogEntry entry) { entries_.push_back(std::move(entry)); }
    void Clear() { entries_.clear(); }

    const std::vector<AudioLogEntry>& entries() const { return entries_; }
    std::vector<AudioLogEntry> Find(const AudioLogFilter& filter) const;
    size_t Count(const AudioLogFilter& filter) const;
    // The newest matching entry, or null.
    const AudioLogEntry* Last(const AudioLogFilter& filter) const;

    // One line per entry, for failure messages and --verbose runs.
    static std::string Describe(const AudioLogEntry& e);
    std::string Describe() const;

private:
    std::vector<AudioLogEntry> entries_;
};

}  // namespace engine
