#include "engine/audio/AudioLog.h"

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
    if (!clip.empty() && e.path != clip && e.clipName != clip) return false;
    return true;
}

std::vector<AudioLogEntry> AudioLog::Find(const AudioLogFilter& filter) const {
    std::vector<AudioLogEntry> out;
    for (const auto& e : entries_)
        if (filter.Matches(e)) out.push_back(e);
    return out;
}

size_t AudioLog::Count(const AudioLogFilter& filter) const {
    size_t n = 0;
    for (const auto& e : entries_) n += filter.Matches(e) ? 1 : 0;
    return n;
}

const AudioLogEntry* AudioLog::Last(const AudioLogFilter& filter) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (filter.Matches(*it)) return &*it;
    return nullptr;
}

std::string AudioLog::Describe(const AudioLogEntry& e) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "frame %lld t=%.3f real=%.3f %s #%llu ", static_cast<long long>(e.frame), e.time,
                  e.realTime, AudioEventName(e.event), static_cast<unsigned long long>(e.voice));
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
    for (const auto& e : entries_) s += Describe(e) + "\n";
    return s;
}

}  // namespace engine
