/*
 * Stands in for a sound device by writing each request to the log and making no sound. It keeps a
 * copy of every started voice's VoiceStart, so that later requests, which bring just an id, can be
 * logged with the voice's full details. Play adds the copy, SetGain and SetLoop change it, and
 * Stop removes it and keeps its node for reuse. Requests other than Play for an unknown id are
 * ignored and leave no entry.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

HeadlessAudioBackend::HeadlessAudioBackend() {
    // The table's buckets and its nodes for as many voices as ever sound at once, made now: a sound in play,
    // the first busy moment's included, costs no heap.
    voices_.reserve(kVoiceRoom);
    spareVoices_.reserve(kVoiceRoom);
    for (VoiceId id = 0; id < kVoiceRoom; ++id) spareVoices_.push_back(voices_.extract(voices_.try_emplace(id).first));
}

// Logs the voice as v describes it, so callers change the stored copy first and record afterwards.
void HeadlessAudioBackend::Record(AudioEvent event, VoiceId id, const VoiceStart& v) {
    // Filled in place: its strings keep their room from one request to the next.
    AudioLogEntry& e = scratch_;
    e.event = event;
    e.voice = id;
    e.player = v.player;
    e.sourceName = v.sourceName;
    if (v.clip) {
        e.path = v.clip->resourcePath();
        e.clipName = v.clip->name();
        e.clipLength = v.clip->length();
    } else {
        // scratch_ still holds the previous request's clip, so its fields have to be emptied here.
        e.path.clear();
        e.clipName.clear();
        e.clipLength = 0;
    }
    e.frame = Time::frameCount;
    e.time = Time::time;
    e.realTime = Time::realtimeSinceStartup;
    e.volume = v.gain.volume();
    e.volumeRate = v.gain.volumeRate;
    e.baseVolume = v.gain.baseVolume;
    e.pitch = v.pitch;
    e.loop = v.loop;
    e.delay = v.delay;
    e.requestFrame = v.requestFrame;
    e.requestTime = v.requestTime;
    log_.Add(e);
}

void HeadlessAudioBackend::Play(VoiceId id, const VoiceStart& start) {
    // Playing an id that is already in the table replaces its details in place, and is logged as a
    // new Play.
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second = start;
    } else if (!spareVoices_.empty()) {
        auto node = std::move(spareVoices_.back());
        spareVoices_.pop_back();
        // The key can be changed only while the node is outside the table.
        node.key() = id;
        node.mapped() = start;
        voices_.insert(std::move(node));
    } else {
        voices_[id] = start;
    }
    Record(AudioEvent::Play, id, start);
}

void HeadlessAudioBackend::Stop(VoiceId id, VoiceEnd why) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Recorded before the node is taken out and reset, while the clip and gain are still there to
    // log.
    Record(why == VoiceEnd::Finished ? AudioEvent::Finish : AudioEvent::Stop, id, it->second);
    auto node = voices_.extract(it);
    node.mapped() = VoiceStart{};  // the clip goes now, as erasing did
    spareVoices_.push_back(std::move(node));
}

// Nothing but the log changes: the paused state is kept by the AudioSystem, not here.
void HeadlessAudioBackend::Pause(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end()) Record(AudioEvent::Pause, id, it->second);
}

void HeadlessAudioBackend::Resume(VoiceId id) {
    if (auto it = voices_.find(id); it != voices_.end()) Record(AudioEvent::Resume, id, it->second);
}

void HeadlessAudioBackend::SetGain(VoiceId id, const VoiceGain& gain) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Set before recording, so the entry shows the new loudness: rate 0.5 at base volume 0.8 is
    // logged as 0.4.
    it->second.gain = gain;
    Record(AudioEvent::Volume, id, it->second);
}

void HeadlessAudioBackend::SetLoop(VoiceId id, bool loop) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.loop = loop;
    Record(AudioEvent::Loop, id, it->second);
}

void HeadlessAudioBackend::GetSpectrumData(std::span<float> out, int /*channel*/, FFTWindow /*window*/) {
    std::fill(out.begin(), out.end(), 0.0f);
}

}  // namespace engine
