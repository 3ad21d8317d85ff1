#include "player/DamageBlink.h"

#include <array>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"

namespace Trevik::Kelvor {

namespace {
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

private:
    std::array<engine::Ref<engine::MeshRenderer>, 16> few_;
    std::size_t count_ = 0;
    std::vector<engine::Ref<engine::MeshRenderer>> more_;
};

// The mesh renderers of `g` and its children, as GetComponentsInChildren finds them (active objects only),
// without a list of its own.
void Collect(const engine::GameObject& g, BlinkSet& out) {
    if (!g.activeInHierarchy()) return;
    for (auto& c : g.components())
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) out.Add(r);
    for (engine::Transform* c : g.transform().children()) Collect(c->gameObject(), out);
}
}  // namespace

engine::Sequence DamageBlink(const engine::GameObject& root, float sec) {
    BlinkSet renderers;
    Collect(root, renderers);
    float counter = 0;
    do {
        renderers.ForEach([&](engine::Ref<engine::MeshRenderer>& r) {
            counter += engine::Time::deltaTime;
            if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(!renderer->enabled());
        });
        co_await engine::WaitSeconds(0.08f);
    } while (counter < sec);
    renderers.ForEach([](engine::Ref<engine::MeshRenderer>& r) {
        if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
    });
    co_await engine::NextFrame{};
}

}  // namespace Trevik::Kelvor
