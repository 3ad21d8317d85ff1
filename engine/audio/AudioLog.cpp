/*
 * Keeps the newest log entries in a ring and, beside it, a table with one running count for each
 * kind of entry. Add writes to both; Find, Last, entries and Describe read the ring through Kept,
 * while Count reads the table and so includes entries the ring has overwritten. The slots of both
 * are made at the first Add, so size_ and countsUsed_, not the vectors' sizes, tell how much is in
 * use.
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
    // An entry is turned down only when both its path and its clip name differ from the filter's
    // clip.
    if (!clip.empty() && e.path != clip && e.clipName != clip) return false;
    return true;
}

// A capacity of 0 becomes 1, because Add and Kept take remainders by capacity_.
AudioLog::AudioLog(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

namespace {
// Room in each string of a slot: longer than the paths and names of the game's sounds.
constexpr size_t kTextRoom = 40;
constexpr size_t kCountRoom = 96;  // kinds of entry (event, player, clip) before the counts grow
}  // namespace

void AudioLog::MakeRoom() {
    ring_.resize(capacity_);
    for (AudioLogEntry& e : ring_) {
        e.sourceName.reserve(kTextRoom);
        e.path.reserve(kTextRoom);
        e.clipName.reserve(kTextRoom);
    }
    counts_.resize(kCountRoom);
    for (KindCount& c : counts_) {
        c.key.path.reserve(kTextRoom);
        c.key.clipName.reserve(kTextRoom);
    }
}

void AudioLog::Add(const AudioLogEntry& entry) {
    if (ring_.empty()) MakeRoom();
    ++total_;
    const CountKeyView key{entry.event, entry.player, entry.path, entry.clipName};
    // Two keys are the same when neither orders before the other. The table stays in order of
    // first appearance, so it is searched from the front.
    const CountOrder order;
    size_t k = 0;
    while (k < countsUsed_ && (order(counts_[k].key, key) || order(key, counts_[k].key))) ++k;
    if (k == countsUsed_) {
        if (countsUsed_ == counts_.size()) counts_.emplace_back();
        KindCount& c = counts_[countsUsed_++];
        c.key.event = entry.event;
        c.key.player = entry.player;
        c.key.path = entry.path;
        c.key.clipName = entry.clipName;
        // The slot may still hold a count from before Clear, which resets countsUsed_ alone.
        c.n = 0;
    }
    ++counts_[k].n;
    ring_[next_] = entry;
    // With capacity 4 and six entries added, next_ is 2 and size_ is 4, so Kept(0) reads slot (2 +
    // 4 - 4 + 0) % 4 = 2, which holds the third entry, the oldest one left.
    next_ = (next_ + 1) % capacity_;
    size_ = std::min(size_ + 1, capacity_);
}

// The slots and their strings stay, so the next Add finds ring_ filled and reuses their room.
void AudioLog::Clear() {
    size_ = 0;
    next_ = 0;
    total_ = 0;
    countsUsed_ = 0;
}

template <class Fn>
void AudioLog::ForEachKept(Fn&& fn) const {
    for (size_t i = 0; i < size_; ++i) fn(Kept(i));
}

std::vector<AudioLogEntry> AudioLog::entries() const {
    std::vector<AudioLogEntry> out;
    out.reserve(size_);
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

// Repeats the tests of AudioLogFilter::Matches on the count keys. A new filter field has to be
// added to both, and to CountKey, or Count and Find would disagree.
size_t AudioLog::Count(const AudioLogFilter& filter) const {
    uint64_t n = 0;
    for (size_t k = 0; k < countsUsed_; ++k) {
        const auto& [key, count] = counts_[k];
        if (filter.event && key.event != *filter.event) continue;
        if (filter.player && key.player != *filter.player) continue;
        if (!filter.clip.empty() && key.path != filter.clip && key.clipName != filter.clip) continue;
        n += count;
    }
    return static_cast<size_t>(n);
}

const AudioLogEntry* AudioLog::Last(const AudioLogFilter& filter) const {
    // The test comes before the decrement, so the body sees size_ - 1 down to 0 and an empty log
    // is skipped. The pointer given out is to a ring slot, which a later Add may overwrite.
    for (size_t i = size_; i-- > 0;) {
        const AudioLogEntry& e = Kept(i);
        if (filter.Matches(e)) return &e;
    }
    return nullptr;
}

std::string AudioLog::Describe(const AudioLogEntry& e) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame %lld t=%.3f real=%.3f %s #%llu ", static_cast<long long>(e.frame), e.time,
                  e.realTime, AudioEventName(e.event), static_cast<unsigned long long>(e.voice));
    // Names are appended to the string rather than printed into buf, so a long one is not cut off
    // at the buffer's size.
    std::string s = buf;
    s += AudioPlayerKindName(e.player);
    if (!e.sourceName.empty()) s += ":" + e.sourceName;
    s += " " + (e.path.empty() ? e.clipName : e.path);
    std::snprintf(buf, sizeof buf, " vol=%.3f (rate %.3f x base %.3f) pitch=%.2f%s delay=%.2f", e.volume, e.volumeRate,
                  e.baseVolume, e.pitch, e.loop ? " loop" : "", e.delay);
    return s + buf;
}

std::string AudioLog::Describe() const {
    std::string s;
    if (total_ > size_) s += std::to_string(total_ - size_) + " older entries not kept\n";
    ForEachKept([&](const AudioLogEntry& e) { s += Describe(e) + "\n"; });
    return s;
}

}  // namespace engine
