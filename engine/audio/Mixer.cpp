/*
 * Mixes playing voices into one mono block and keeps file-backed streams supplied ahead of it. The
 * main thread starts, changes and stops voices in fixed slots, the device's thread sums them in
 * Mix, and a feeder thread reads files into each stream's ring. mutex_ guards the slots,
 * feedMutex_ the stream list and quit_, and files are read ahead while holding neither. Samples
 * pass from feeder to mixer through the ring's two atomic counters, with one writer and one reader
 * at a time.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

// Frames the feeder reads in one go, and what a new stream reads before its first mix.
constexpr size_t kFillFrames = 4096;
// How often the feeder looks at its streams: far inside what the ring holds.
constexpr std::chrono::milliseconds kFeedInterval{40};

// NaN passes through std::clamp unchanged and would spoil the whole sum, so it becomes silence;
// infinity gives 0 too, not 1.
float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

std::shared_ptr<MusicStream> MusicStream::Open(const std::filesystem::path& file, bool loop) {
    auto stream = std::make_shared<MusicStream>();
    if (!stream->reader_.Open(file) || stream->reader_.info().frames == 0) return nullptr;
    stream->rate_ = stream->reader_.info().frequency;
    stream->ring_.assign(kRingFrames, 0.0f);
    stream->loop_ = loop;
    const size_t first = stream->reader_.Read(std::span<float>(stream->ring_.data(), kFillFrames));
    stream->framesRead_ = first;
    stream->write_.store(first, std::memory_order_release);
    return stream;
}

void MusicStream::Fill() {
    if (ended_.load(std::memory_order_relaxed)) return;
    size_t write = write_.load(std::memory_order_relaxed);
    bool rewound = false;
    for (;;) {
        // Both counters only grow and are wrapped on access, so a difference of 0 means empty and
        // 65536 means full.
        const size_t free = kRingFrames - (write - read_.load(std::memory_order_acquire));
        if (free == 0) break;
        // Up to the ring's end in one piece; the next pass starts again at its front.
        const size_t at = write % kRingFrames;
        // With write at 65000 only 536 frames fit before the ring's end, so this pass asks for at
        // most 536.
        const size_t want = std::min({free, kRingFrames - at, kFillFrames});
        const size_t got = reader_.Read(std::span<float>(ring_.data() + at, want));
        framesRead_ += got;
        write += got;
        // Published once the samples are in place: the release pairs with the acquire in
        // readable(), so the count never runs ahead of the data.
        write_.store(write, std::memory_order_release);
        if (got > 0) {
            rewound = false;
            continue;
        }
        // The data is over: round again for a loop (once: a file that gives nothing after a rewind is done).
        if (loop_.load(std::memory_order_relaxed) && !rewound && reader_.Rewind()) {
            rewound = true;
            continue;
        }
        // Set after the last write_ store, so a mixer that sees the end also sees every frame
        // before it.
        ended_.store(true, std::memory_order_release);
        break;
    }
}

Mixer::Mixer(int rate) : rate_(rate), voices_(kMaxVoices) {}

Mixer::~Mixer() {
    {
        // Without the lock quit_ could change between the feeder's check and its sleep; the notify
        // would be lost and join would hang.
        std::lock_guard lock(feedMutex_);
        quit_ = true;
    }
    feedSignal_.notify_all();
    if (feeder_.joinable()) feeder_.join();
}

// Call with mutex_ held and drop the pointer before unlocking. Id 0 is refused because released
// voices carry it.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (size_t i = 0; i < inUse_; ++i)
        if (voices_[i].used && voices_[i].id == id) return &voices_[i];
    return nullptr;
}

// Call with mutex_ held. A finished voice that still has its id is left for Stop or Release. Only
// a free tail lowers inUse_: with slots 0 and 2 used it stays 3.
void Mixer::Reap() {
    for (size_t i = 0; i < inUse_; ++i) {
        Voice& v = voices_[i];
        if (v.used && v.id == 0 && v.done) v = Voice{};
    }
    while (inUse_ > 0 && !voices_[inUse_ - 1].used) --inUse_;
}

bool Mixer::Play(VoiceId id, Sound sound, float volume, float pitch, bool loop) {
    const int sourceRate = sound.buffer ? sound.buffer->rate : sound.stream ? sound.stream->rate() : 0;
    if (id == 0 || sourceRate <= 0 || (sound.buffer && sound.buffer->samples.empty())) return false;
    MusicStream* stream = sound.stream.get();
    const std::weak_ptr<MusicStream> feed = sound.stream;
    {
        std::lock_guard lock(mutex_);
        Reap();
        if (Voice* old = Find(id)) *old = Voice{};
        auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
        if (slot == voices_.end()) return false;
        Voice& v = *slot;
        v.id = id;
        v.used = true;
        v.buffer = std::move(sound.buffer);
        v.stream = std::move(sound.stream);
        // A 22050 Hz clip in a 44100 Hz mix steps 0.5 source frames per output frame at pitch 1, a
        // whole one at pitch 2. A pitch that is not finite and positive counts as 1.
        v.step = (std::isfinite(pitch) && pitch > 0 ? pitch : 1.0) * sourceRate / rate_;
        v.pos = v.stream ? 2.0 : 0.0;  // a stream first takes its first two frames
        v.a = v.b = 0;
        v.volume = v.heard = Volume01(volume);
        v.loop = loop;
        v.paused = false;
        v.done = false;
        inUse_ = std::max(inUse_, static_cast<size_t>(slot - voices_.begin()) + 1);
        if (stream) stream->SetLoop(loop);
    }
    if (stream) {
        {
            std::lock_guard lock(feedMutex_);
            std::erase_if(streams_, [](const std::weak_ptr<MusicStream>& s) { return s.expired(); });
            streams_.push_back(feed);
        }
        feedSignal_.notify_all();
    }
    return true;
}

void Mixer::Stop(VoiceId id) {
    // Declared outside the locked block, so a last reference is dropped after mutex_ is released
    // and the device does not wait for the free.
    std::shared_ptr<MusicStream> stream;
    std::shared_ptr<const PcmBuffer> buffer;
    {
        std::lock_guard lock(mutex_);
        if (Voice* v = Find(id)) {
            // Freed here, once the device can no longer reach them.
            stream = std::move(v->stream);
            buffer = std::move(v->buffer);
            *v = Voice{};
        }
        Reap();
    }
}

// Clearing the id puts the voice out of reach of later calls, so a paused one must be set going
// here or it would hold its slot for good.
void Mixer::Release(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    if (v->loop) {
        *v = Voice{};
    } else {
        v->id = 0;
        v->paused = false;
    }
    Reap();
}

void Mixer::Pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = true;
}

void Mixer::Resume(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = false;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = Volume01(volume);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->loop = loop;
        if (v->stream) v->stream->SetLoop(loop);
    }
}

int Mixer::soundingVoices() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (size_t i = 0; i < inUse_; ++i) n += voices_[i].used && !voices_[i].done && !voices_[i].paused ? 1 : 0;
    return n;
}

void Mixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty()) return;
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < inUse_; ++i) {
        Voice& v = voices_[i];
        if (!v.used || v.done || v.paused) continue;
        if (v.buffer)
            MixBuffer(v, out);
        else if (v.stream)
            MixStream(v, out);
        // A paused voice skips this, so a volume set during the pause is ramped in over its first
        // block after Resume.
        v.heard = v.volume;
    }
}

void Mixer::MixBuffer(Voice& v, std::span<float> out) {
    const std::vector<float>& s = v.buffer->samples;
    const size_t n = s.size();
    const double length = static_cast<double>(n);
    const float g0 = v.heard;
    // From heard 0 to volume 1 over a block of 4 the gains are 0.25, 0.5, 0.75 and 1, so the next
    // block starts where this one ends.
    const float dg = (v.volume - v.heard) / static_cast<float>(out.size());
    double pos = v.pos;
    for (size_t i = 0; i < out.size(); ++i) {
        if (pos >= length) {
            if (!v.loop) {
                v.done = true;
                break;
            }
            // A large step can pass several lengths at once: 250.5 in a clip of 100 frames becomes
            // 50.5, fraction kept.
            pos = std::fmod(pos, length);
        }
        const size_t i0 = static_cast<size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        const float x0 = s[i0];
        const float x1 = i0 + 1 < n ? s[i0 + 1] : (v.loop ? s[0] : 0.0f);
        out[i] += (g0 + dg * static_cast<float>(i + 1)) * (x0 + (x1 - x0) * frac);
        pos += v.step;
    }
    v.pos = pos;
}

void Mixer::MixStream(Voice& v, std::span<float> out) {
    MusicStream& stream = *v.stream;
    size_t avail = stream.readable();
    size_t taken = 0;
    const float g0 = v.heard;
    const float dg = (v.volume - v.heard) / static_cast<float>(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        // Each pass shifts one frame in: the starting pos of 2 loads both a and b and leaves 0,
        // while 1.5 takes one frame and leaves 0.5.
        while (v.pos >= 1.0) {
            if (taken == avail) {
                stream.Consume(taken);
                taken = 0;
                const bool ended = stream.ended();
                avail = stream.readable();
                if (avail == 0) {
                    // Over, or the feeder is behind: then the voice waits where it is rather than skip.
                    if (ended) v.done = true;
                    // pos is still 1 or more here, so the next block carries on with the very
                    // frame that was missing.
                    return;
                }
            }
            v.a = v.b;
            v.b = stream.Peek(taken++);
            v.pos -= 1.0;
        }
        out[i] += (g0 + dg * static_cast<float>(i + 1)) * (v.a + (v.b - v.a) * static_cast<float>(v.pos));
        v.pos += v.step;
    }
    stream.Consume(taken);
}

void Mixer::StartFeeder() {
    std::lock_guard lock(feedMutex_);
    if (feeder_.joinable() || quit_) return;
    feeder_ = std::thread([this] { FeedLoop(); });
}

// fillMutex_ gives each ring a single writer and guards filling_. feedMutex_ is held only to copy
// the list, so Play need not wait for file reads; the strong references keep a stream alive if it
// is stopped during its Fill.
void Mixer::FeedStreams() {
    std::lock_guard fill(fillMutex_);
    {
        std::lock_guard lock(feedMutex_);
        filling_.clear();
        for (const auto& weak : streams_)
            if (auto s = weak.lock()) filling_.push_back(std::move(s));
    }
    for (const auto& s : filling_) s->Fill();
    // The last hold on a stopped stream may be this one: it goes here, off the device's thread.
    filling_.clear();
}

void Mixer::FeedLoop() {
    for (;;) {
        {
            std::unique_lock lock(feedMutex_);
            std::erase_if(streams_, [](const std::weak_ptr<MusicStream>& s) { return s.expired(); });
            if (quit_) return;
            if (streams_.empty())
                feedSignal_.wait(lock, [&] { return quit_ || !streams_.empty(); });
            else
                feedSignal_.wait_for(lock, kFeedInterval);
            if (quit_) return;
        }
        // Called without feedMutex_, which FeedStreams locks itself; a std::mutex cannot be locked
        // twice by one thread.
        FeedStreams();
    }
}

}  // namespace engine
