#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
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

// The record that the headless platform keeps of its requests, for tests and for reading back a run. A run may
// go on for hours, so it keeps only the newest `capacity` entries; counts stay exact for the whole run.
class AudioLog {
public:
    static constexpr size_t kDefaultCapacity = 1024;

    explicit AudioLog(size_t capacity = kDefaultCapacity);

    void Add(const AudioLogEntry& entry);
    // Forgets the entries and the counts.
    void Clear();

    size_t capacity() const { return capacity_; }
    // Entries kept now: at most capacity().
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Entries added since the start or the last Clear, kept or not.
    uint64_t total() const { return total_; }

    // The kept entries, oldest first.
    std::vector<AudioLogEntry> entries() const;
    // Kept entries that match.
    std::vector<AudioLogEntry> Find(const AudioLogFilter& filter) const;
    // Every entry that matched since the start or the last Clear, kept or not.
    size_t Count(const AudioLogFilter& filter) const;
    // The newest matching entry among those kept, or null.
    const AudioLogEntry* Last(const AudioLogFilter& filter) const;

    // One line per entry, for failure messages and --verbose runs.
    static std::string Describe(const AudioLogEntry& e);
    std::string Describe() const;

private:
    // What a count is kept for: everything a filter looks at.
    struct CountKey {
        AudioEvent event;
        AudioPlayerKind player;
        std::string path;
        std::string clipName;
    };
    struct CountKeyView {
        AudioEvent event;
        AudioPlayerKind player;
        std::string_view path;
        std::string_view clipName;
    };
    struct CountOrder {
        using is_transparent = void;
        // Both sides as views: clang cannot order a tuple of strings against one of views.
        using Fields = std::tuple<AudioEvent, AudioPlayerKind, std::string_view, std::string_view>;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Fields(a.event, a.player, a.path, a.clipName) < Fields(b.event, b.player, b.path, b.clipName);
        }
    };
    struct KindCount {
        CountKey key;
        uint64_t n = 0;
    };
    template <class Fn>
    void ForEachKept(Fn&& fn) const;  // oldest first
    const AudioLogEntry& Kept(size_t i) const { return ring_[(next_ + capacity_ - size_ + i) % capacity_]; }
    void MakeRoom();

    size_t capacity_;
    // Every slot is made with its strings' room at the first entry, and entries are assigned over them: a
    // run's requests cost no heap, the first ones included. The same for the counts, a slot a kind of entry.
    std::vector<AudioLogEntry> ring_;
    size_t size_ = 0;
    size_t next_ = 0;  // slot the next entry goes to
    uint64_t total_ = 0;
    std::vector<KindCount> counts_;
    size_t countsUsed_ = 0;
};

}  // namespace engine
