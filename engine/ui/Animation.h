#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/AnimationState.h"

namespace engine {

// Plays named clips on its object: one at a time, from the start unless it is already playing. A clip
// that plays once stops at its end (its last values stay); looping clips play until stopped. Disabling
// the component freezes it; with playAutomatically the default clip starts when it is enabled and nothing
// plays.
class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // Default: each clip's own
    bool useUnscaledTime = false;           // keep playing while the game's time scale is 0

    // Adds a clip under `name` (the clip's own name when empty); replaces one of that name.
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name = {});
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // The default clip / the named one. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds every clip / one clip. Values stay where they are.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Writes the playing clips' values at their current times.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    WrapMode ModeOf(const AnimationState& s) const;
    void TryAutoPlay();
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<bool> fresh_;  // per state: the next advance also fires events at its start time
};

}  // namespace engine
