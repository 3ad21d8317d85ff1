/*
 * Records audio events in two forms: a ring of the latest entries in full, and running counts per
 * event, player, path and clip name. Add feeds both, but only the ring forgets, so Count covers
 * everything since the last Clear while Find, Last and entries see just what is kept. Readers walk
 * the ring from next_, its oldest entry.
 */
#include "engine/audio/AudioLog.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* AudioEventName(AudioEvent event) {
    switch (event) {
        case AudioEvent::Play:
            return "play";
        case AudioEvent::Stop:
            return "stop";
        case AudioEvent::Finish:
            return "finish";
        case AudioEvent::Pause:
            return "pause";
        case AudioEvent::Resume:
            return "resume";
        case AudioEvent::Volume:
            return "volume";
        case AudioEvent::Loop:
            return "loop";
    }
    return "?";
}

bool AudioLogFilter::Matches(const AudioLogEntry& e) const {
    if (event && e.event != *event) return false;
    if (player && e.player != *player) return false;
    // The clip filter accepts either the full path or the clip name, which lets it find clips made
    // in code, whose path is empty.
    if (!clip.empty() && e.path != clip && e.clipName != clip) return false;
    return true;
}

// At least one slot, because Add takes a remainder by the capacity and writes into the ring.
AudioLog::AudioLog(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

void AudioLog::Add(const AudioLogEntry& entry) {
    ++total_;
    // The lookup uses a view key; an owning CountKey is built only for a combination not met
    // before.
    const CountKeyView key{entry.event, entry.player, entry.path, entry.clipName};
    if (auto it = counts_.find(key); it != counts_.end())
        ++it->second;
    else
        counts_.emplace(CountKey{entry.event, entry.player, entry.path, entry.clipName}, 1);
    if (ring_.size() < capacity_) {
        ring_.push_back(entry);
        return;
    }
    // Assigning over the oldest entry reuses its strings: a long run stops allocating once the ring is full.
    ring_[next_] = entry;
    // With capacity 3, the fourth entry replaces index 0 and next_ becomes 1, now the oldest.
    next_ = (next_ + 1) % capacity_;
}

void AudioLog::Clear() {
    ring_.clear();
    next_ = 0;
    total_ = 0;
    counts_.clear();
}

template <class Fn>
void AudioLog::ForEachKept(Fn&& fn) const {
    // Until the ring is full next_ stays 0, so the same formula gives insertion order in both
    // states.
    for (size_t i = 0; i < ring_.size(); ++i) fn(ring_[(next_ + i) % ring_.size()]);
}

std::vector<AudioLogEntry> AudioLog::entries() const {
    std::vector<AudioLogEntry> out;
    out.reserve(ring_.size());
    ForEachKept([&](const AudioLogEntry& e) { out.push_back(e); });
    return out;
}

std::vector<AudioLogEntry> AudioLog::Find(const AudioLogFilter& filter) const {
    std::vector<AudioLogEntry> out;
    ForEachKept([&](const AudioLogEntry& e) {
        if (filter.Matches(e)) out.push_back(e);
    });
    return out;
}

size_t AudioLog::Count(const AudioLogFilter& filter) const {
    uint64_t n = 0;
    for (const auto& [key, count] : counts_) {
        if (filter.event && key.event != *filter.event) continue;
        if (filter.player && key.player != *filter.player) continue;
        // Must stay in step with AudioLogFilter::Matches, or Count and Find would disagree on the
        // same filter.
        if (!filter.clip.empty() && key.path != filter.clip && key.clipName != filter.clip) continue;
        n += count;
    }
    return static_cast<size_t>(n);
}

// Walks from newest to oldest. The pointer leads into the ring, so use it before the next Add or
// Clear, which may overwrite or remove the entry.
const AudioLogEntry* AudioLog::Last(const AudioLogFilter& filter) const {
    for (size_t i = ring_.size(); i-- > 0;) {
        const AudioLogEntry& e = ring_[(next_ + i) % ring_.size()];
        if (filter.Matches(e)) return &e;
    }
    return nullptr;
}

std::string AudioLog::Describe(const AudioLogEntry& e) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame %lld t=%.3f real=%.3f %s #%llu ", static_cast<long long>(e.frame), e.time,
                  e.realTime, AudioEventName(e.event), static_cast<unsigned long long>(e.voice));
    std::string s = buf;
    // Names and paths are appended as strings, outside the fixed buffer, so long ones are not cut
    // off.
    s += AudioPlayerKindName(e.player);
    if (!e.sourceName.empty()) s += ":" + e.sourceName;
    s += " " + (e.path.empty() ? e.clipName : e.path);
    std::snprintf(buf, sizeof buf, " vol=%.3f (rate %.3f x base %.3f) pitch=%.2f%s delay=%.2f", e.volume, e.volumeRate,
                  e.baseVolume, e.pitch, e.loop ? " loop" : "", e.delay);
    return s + buf;
}

std::string AudioLog::Describe() const {
    std::string s;
    // After 5 events with capacity 3 this reports 2 older entries.
    if (total_ > ring_.size()) s += std::to_string(total_ - ring_.size()) + " older entries not kept\n";
    ForEachKept([&](const AudioLogEntry& e) { s += Describe(e) + "\n"; });
    return s;
}

}  // namespace engine
