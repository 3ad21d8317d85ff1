#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

namespace engine::ui {
class CanvasGroup;
}
class StagePooler;

namespace Trevik::Kelvor {

// How the last seconds' replays went, for the report; class-wide, so the figures outlive the scene.
struct KillReplayTally {
    static std::int32_t framesRecorded;   // frames held by the latest run's buffer
    static double secondsRecorded;        // their frame times added up
    static std::int32_t played;           // replays started since the program started
    static std::int32_t playbackFrames;   // frames shown by those replays
    static std::int32_t groupsDropped;    // objects near the runner left out of a full frame
    static void Reset();
};

// Keeps the last seconds of a run, frame by frame, and plays them back on the game-over screen.
//
// While the run is in progress every frame's local poses of the runner, the main camera, the track panels
// and the pooled patterns near the runner (with their parts) go into a ring preallocated at scene start.
// The objects are the scene's own for its whole life (the pool never frees a pattern), so the slots are
// weak references that are checked before every touch. Playback freezes the time scale, so nothing
// simulates, touches or collects while objects stand where they stood; it poses them frame by frame by
// their recorded times and then puts back every pose and flag it changed. Only objects that were off at the
// press (the obstacle that hit, the coins picked up, patterns gone back to the pool) are switched on and off
// again: switching off one that was on would end its trigger contacts and report exits, which score. One that
// is on now but was not out in a frame is parked far under the track instead.
class KillReplay : public engine::Component, public engine::SingleInstance<KillReplay> {
public:
    static constexpr int kMaxFrames = 180;       // 6 s at 30 frames a second: the window fits at 30 fps
    static constexpr double kWindowSeconds = 5;  // the ring keeps at least this much when it has it
    static constexpr int kMaxSlots = 2048;  // the pool holds about 200 patterns of up to 18 parts
    static constexpr int kMaxPerFrame = 400;
    static constexpr int kMaxGroupParts = 48;    // parts recorded with one runner, panel or pattern
    static constexpr float kAhead = 170;         // metres ahead of the runner a pattern is still in view
    static constexpr float kBehind = 30;
    static constexpr float kSlowSeconds = 1;     // the last second before the hit plays slowed
    static constexpr float kSlowRate = 0.4f;
    static constexpr float kHoldSeconds = 0.6f;  // the hit frame stays up this long before the end screen
    static constexpr float kParkDepth = -5000;   // where objects not out in a frame wait, far under the track

    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        engine::Vec3 scale{1, 1, 1};
        bool operator==(const Pose&) const = default;
    };

    // Shown while a replay plays: the caption and a full-screen tap that skips.
    engine::Ref<engine::GameObject> Overlay;
    // The game-over screen's watch button: shown once there is something to play.
    engine::Ref<engine::GameObject> WatchButton;
    // Fade the game-over screen and the reward popup out while the replay plays, without switching anything
    // in them off: their timelines, count-ups and rewards go on in real time as if nobody watched.
    static constexpr int kHiddenGroups = 2;
    std::array<engine::Ref<engine::ui::CanvasGroup>, kHiddenGroups> HiddenWhilePlaying;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Plays the recorded seconds from the first; false (and nothing changes) when there is none, the game is
    // not over, it is paused, or a replay plays already.
    bool Play();
    // Ends a replay at once: every pose back, the end screen up again.
    void Skip();
    bool playing() const { return playing_; }

    int frameCount() const { return count_; }
    double seconds() const { return total_; }
    // Seconds of frame `i` (0 the oldest) after the oldest frame.
    double FrameTime(int i) const;
    // The recorded pose of `obj` in frame `i`, or nullptr when it was not recorded there.
    const Pose* RecordedPose(int i, const engine::GameObject& obj) const;
    bool RecordedActive(int i, const engine::GameObject& obj) const;
    // The frame a replay shows now (-1 when none plays).
    int shownFrame() const { return playing_ ? shown_ : -1; }
    int trackedCount() const { return static_cast<int>(slots_.size()); }
    bool Tracks(const engine::GameObject& obj) const { return SlotOf(obj) >= 0; }

private:
    enum class Kind : std::uint8_t { Always, Near };
    struct Slot {
        engine::Ref<engine::GameObject> obj;
        std::int32_t parts = 0;  // on a group's first slot: how many slots after it belong to the group
        Kind kind = Kind::Near;
        bool root = false;
    };
    struct Entry {
        std::uint16_t slot = 0;
        bool active = false;
        Pose pose;
    };
    struct Frame {
        float dt = 0;
        std::int32_t count = 0;
    };

    void Track();
    void TrackPool();
    void AddGroup(engine::GameObject* root, Kind kind);
    void AddParts(engine::Transform& t, int depth, int& budget);
    bool Tracked(const engine::GameObject* g) const;
    void Record(float dt);
    int Physical(int i) const { return (head_ + i) % kMaxFrames; }
    void PoseFrame(int i);
    void Finish(bool restore);
    int SlotOf(const engine::GameObject& obj) const;

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;  // kMaxFrames × kMaxPerFrame, a frame's entries at its ring index
    std::vector<Frame> frames_;
    std::vector<Pose> snapshot_;
    std::vector<std::uint8_t> posed_;
    std::vector<std::uint8_t> snapActive_;  // active flags at the press
    std::vector<std::uint8_t> recyclerOff_;  // recyclers the replay switched off
    int head_ = 0;
    int count_ = 0;
    double total_ = 0;
    bool tracked_ = false;
    engine::Ref<engine::GameObject> runner_;
    engine::Ref<::StagePooler> pool_;
    size_t poolSeen_ = 0;

    bool playing_ = false;
    bool startedThisFrame_ = false;
    double clock_ = 0;
    double shownTime_ = 0;
    double duration_ = 0;
    float held_ = 0;
    int shown_ = 0;
    float savedTimeScale_ = 1;
    std::array<float, kHiddenGroups> savedAlpha_{};
    std::array<bool, kHiddenGroups> savedBlocks_{};
};

}  // namespace Trevik::Kelvor
