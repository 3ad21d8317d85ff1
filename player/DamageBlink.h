#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

namespace Trevik::Kelvor {

// The blink of a hit object: the mesh renderers of `root` and its children flip on and off every 0.08 s
// until `sec` has been counted, then all of them are shown again. The counter grows by the frame time once
// per renderer and pass, so an object made of many meshes blinks for fewer passes. The renderers are
// collected at once; the sequence holds only weak references, so it may run on any component and outlive
// `root` or some of its renderers.
//
// With reduce motion the blink is gentle instead: the meshes stay shown and their colour dips softly twice a
// second (BlinkTint), counted and ended exactly like the flipping blink, so it lasts just as long.
engine::Sequence DamageBlink(const engine::GameObject& root, float sec);

// Sits beside a renderer that a gentle blink has dimmed: the renderer draws this component's own copies of its
// materials, darkened by a slow wave, while at least one gentle blink runs over it; the last one to end hands the
// renderer its shared materials back. The copies are kept for the next blink, so a later hit makes none.
class BlinkTint : public engine::Component {
public:
    void Begin(engine::Renderer& renderer);
    void End();
    // Shared materials back and the wave stopped, whatever is still running (a pattern handed out again).
    void Reset();
    void Update() override;

    int depth() const { return depth_; }
    // The brightness now: 1 as built, 1 - dip at the darkest.
    float level() const { return level_; }

private:
    void SetLevel(float level);

    engine::Ref<engine::Renderer> renderer_;
    std::vector<std::shared_ptr<engine::Material>> originals_;
    std::vector<std::shared_ptr<engine::Material>> copies_;
    int depth_ = 0;
    float time_ = 0;
    float level_ = 1;
};

}  // namespace Trevik::Kelvor
