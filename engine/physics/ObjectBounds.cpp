/*
 * Measures an object, or an object with its descendants, by asking its colliders or a replaceable
 * renderer callback. Of handles a single object, and OfHierarchy walks the transform tree, calling
 * Of on each visited object and merging what it finds. The callback is shared by the whole
 * process, so replacing it affects later calls everywhere.
 */
#include "engine/physics/ObjectBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/Collider.h"

// Physics links the render module whenever the tree has one; its renderers then give the renderer bounds.
#if __has_include("engine/render/Renderer.h")
#include "engine/render/Renderer.h"
#define SD_BOUNDS_FROM_RENDERERS 1
#endif

namespace engine {

namespace {
ObjectBounds::RendererBoundsProvider DefaultProvider() {
#ifdef SD_BOUNDS_FROM_RENDERERS
    return &Renderer::WorldBoundsOf;
#else
    return nullptr;
#endif
}

ObjectBounds::RendererBoundsProvider& Provider() {
    // A function-local static is built on first use, so the provider is ready even if it is asked
    // for during static initialisation.
    static ObjectBounds::RendererBoundsProvider p = DefaultProvider();
    return p;
}
const bool registered = ProcessState::Register("ObjectBounds", &ObjectBounds::ResetRendererBoundsProvider);

std::optional<Bounds> FirstCollider(const GameObject& g, bool flat) {
    for (auto& c : g.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->is2D() == flat)
            return col->bounds();
    return std::nullopt;
}

std::optional<Bounds> RendererOf(const GameObject& g) {
    auto& p = Provider();
    Bounds b;
    // An empty provider counts as no renderer; b is used only after the provider returns true.
    if (p && p(g, b)) return b;
    return std::nullopt;
}

void Gather(const GameObject& g, BoundsSource source, bool includeInactive, std::optional<Bounds>& acc) {
    // Returning here skips the whole subtree, and the rule covers the root too: an inactive root
    // yields no bounds unless includeInactive is set.
    if (!includeInactive && !g.activeInHierarchy()) return;
    if (auto b = ObjectBounds::Of(g, source)) {
        if (acc)
            acc->Encapsulate(*b);
        else
            acc = *b;
    }
    for (Transform* t : g.transform().children()) Gather(t->gameObject(), source, includeInactive, acc);
}
}  // namespace

void ObjectBounds::SetRendererBoundsProvider(RendererBoundsProvider provider) { Provider() = std::move(provider); }
void ObjectBounds::ResetRendererBoundsProvider() { Provider() = DefaultProvider(); }
bool ObjectBounds::HasRendererBoundsProvider() { return static_cast<bool>(Provider()); }

std::optional<Bounds> ObjectBounds::Of(const GameObject& g, BoundsSource source) {
    switch (source) {
        case BoundsSource::Collider: return FirstCollider(g, false);
        case BoundsSource::Collider2D: return FirstCollider(g, true);
        case BoundsSource::Renderer: return RendererOf(g);
        case BoundsSource::Any:
            // Later sources are tried only when the earlier ones are absent; the boxes are not
            // merged.
            if (auto b = FirstCollider(g, false)) return b;
            if (auto b = FirstCollider(g, true)) return b;
            return RendererOf(g);
    }
    return std::nullopt;
}

std::optional<Bounds> ObjectBounds::OfHierarchy(const GameObject& root, BoundsSource source, bool includeInactive) {
    std::optional<Bounds> acc;
    Gather(root, source, includeInactive, acc);
    return acc;
}

}  // namespace engine
