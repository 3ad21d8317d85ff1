#include "player/DamageBlink.h"

#include <array>
#include <cmath>
#include <vector>

#include "access/Comfort.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "player/TrainCars.h"

namespace Trevik::Kelvor {

namespace {
using MyGame::Comfort;

// The renderers of one blink: the usual few inline (a blink's frame comes from the sequence pool, so a hit
// costs no heap), any more in a list of their own.
class BlinkSet {
public:
    void Add(engine::MeshRenderer* r) {
        if (count_ < few_.size())
            few_[count_++] = r;
        else
            more_.emplace_back(r);
    }
    template <class F>
    void ForEach(F&& f) {
        for (std::size_t i = 0; i < count_; ++i) f(few_[i]);
        for (auto& r : more_) f(r);
    }
    std::size_t size() const { return count_ + more_.size(); }

private:
    std::array<engine::Ref<engine::MeshRenderer>, 16> few_;
    std::size_t count_ = 0;
    std::vector<engine::Ref<engine::MeshRenderer>> more_;
};

// The mesh renderers of `g` and its children, as GetComponentsInChildren finds them (active objects only),
// without a list of its own.
void Collect(const engine::GameObject& g, BlinkSet& out) {
    if (!g.activeInHierarchy()) return;
    // A coupled car shows as the lead car does: one model blinks, at the pace of one.
    if (g.tag == TrainCars::kCarTag) return;
    for (auto& c : g.components())
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) out.Add(r);
    for (engine::Transform* c : g.transform().children()) Collect(c->gameObject(), out);
}

// Shows every renderer of a blink however its sequence ends: run out, or dropped with the component it ran
// on (a hazard hit, a pattern recycled mid-blink), which would otherwise leave some of them hidden for good.
struct ShowOnEnd {
    BlinkSet& renderers;
    ~ShowOnEnd() {
        renderers.ForEach([](engine::Ref<engine::MeshRenderer>& r) {
            if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
        });
    }
};

engine::Sequence BlinkRenderers(BlinkSet renderers, float sec) {
    ShowOnEnd show{renderers};
    float counter = 0;
    do {
        renderers.ForEach([&](engine::Ref<engine::MeshRenderer>& r) {
            counter += engine::Time::deltaTime;
            if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(!renderer->enabled());
        });
        co_await engine::WaitSeconds(Comfort::kStandardBlinkStep);
    } while (counter < sec);
    renderers.ForEach([](engine::Ref<engine::MeshRenderer>& r) {
        if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
    });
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

engine::Sequence GentleRenderers(BlinkSet renderers, float sec) {
    std::vector<engine::Ref<BlinkTint>> tints;
    tints.reserve(renderers.size());
    renderers.ForEach([&](engine::Ref<engine::MeshRenderer>& r) {
        engine::MeshRenderer* renderer = r.get();
        if (!renderer) return;
        auto* tint = renderer->gameObject().GetComponent<BlinkTint>();
        if (!tint) tint = renderer->gameObject().AddComponent<BlinkTint>();
        tint->Begin(*renderer);
        tints.emplace_back(tint);
    });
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
    BlinkSet renderers;
    Collect(root, renderers);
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
