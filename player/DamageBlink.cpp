#include "player/DamageBlink.h"

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "hud/Comfort.h"

namespace Trevik::Kelvor {

namespace {
using MyGame::Comfort;

engine::Sequence BlinkRenderers(std::vector<engine::Ref<engine::MeshRenderer>> renderers, float sec) {
    float counter = 0;
    do {
        for (auto& r : renderers) {
            counter += engine::Time::deltaTime;
            if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(!renderer->enabled());
        }
        co_await engine::WaitSeconds(Comfort::kStandardBlinkStep);
    } while (counter < sec);
    for (auto& r : renderers)
        if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
    co_await engine::NextFrame{};
}

// Ends the tints it began however the sequence ends: run out, or dropped with the component it ran on.
struct TintsEnd {
    std::vector<engine::Ref<BlinkTint>>& tints;
    ~TintsEnd() {
        for (auto& t : tints)
            if (BlinkTint* tint = t.get()) tint->End();
    }
};

engine::Sequence GentleRenderers(std::vector<engine::Ref<engine::MeshRenderer>> renderers, float sec) {
    std::vector<engine::Ref<BlinkTint>> tints;
    tints.reserve(renderers.size());
    for (auto& r : renderers) {
        engine::MeshRenderer* renderer = r.get();
        if (!renderer) continue;
        auto* tint = renderer->gameObject().GetComponent<BlinkTint>();
        if (!tint) tint = renderer->gameObject().AddComponent<BlinkTint>();
        tint->Begin(*renderer);
        tints.emplace_back(tint);
    }
    TintsEnd end{tints};
    // Counted as the flipping blink counts, so the two last alike.
    float counter = 0;
    do {
        for (size_t i = 0; i < renderers.size(); ++i) counter += engine::Time::deltaTime;
        co_await engine::WaitSeconds(Comfort::kStandardBlinkStep);
    } while (counter < sec);
    // Back to full colour in the frame the flipping blink shows everything again.
    for (auto& t : tints)
        if (BlinkTint* tint = t.get()) tint->End();
    tints.clear();
    co_await engine::NextFrame{};
}
}  // namespace

engine::Sequence DamageBlink(const engine::GameObject& root, float sec) {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) renderers.emplace_back(r);
    if (Comfort::Current().reduceMotion) return GentleRenderers(std::move(renderers), sec);
    return BlinkRenderers(std::move(renderers), sec);
}

void BlinkTint::Begin(engine::Renderer& renderer) {
    if (depth_++ > 0) return;
    renderer_ = &renderer;
    time_ = 0;
    const auto& shared = renderer.sharedMaterials();
    // Copies made for other materials (the renderer was given new ones since) are made again.
    bool same = copies_.size() == shared.size() && originals_.size() == shared.size();
    for (size_t i = 0; same && i < shared.size(); ++i) same = originals_[i] == shared[i];
    if (!same) {
        originals_ = shared;
        copies_.clear();
        for (const auto& m : originals_) copies_.push_back(m ? engine::Material::Instantiate(*m) : nullptr);
    }
    renderer.SetSharedMaterials(copies_);
    SetLevel(1);
}

void BlinkTint::End() {
    if (depth_ <= 0) return;
    if (--depth_ == 0) Reset();
}

void BlinkTint::Reset() {
    if (engine::Renderer* r = renderer_.get())
        if (!copies_.empty() && r->sharedMaterials() == copies_) r->SetSharedMaterials(originals_);
    depth_ = 0;
    time_ = 0;
    SetLevel(1);
}

void BlinkTint::Update() {
    if (depth_ <= 0) return;
    time_ += engine::Time::deltaTime;
    // A cosine from full brightness down to the dip and back, Comfort::kGentleBlinkHz times a second.
    const float wave = 0.5f - 0.5f * std::cos(2 * engine::kPi * Comfort::kGentleBlinkHz * time_);
    SetLevel(1 - Comfort::kGentleBlinkDip * wave);
}

void BlinkTint::SetLevel(float level) {
    level_ = level;
    for (size_t i = 0; i < copies_.size() && i < originals_.size(); ++i) {
        if (!copies_[i] || !originals_[i]) continue;
        const engine::Color c = originals_[i]->color;
        copies_[i]->color = engine::Color{c.r * level, c.g * level, c.b * level, c.a};
    }
}

}  // namespace Trevik::Kelvor
