#pragma once
#include <functional>
#include <optional>

#include "engine/physics/Bounds.h"

namespace engine {

class GameObject;

// Which bounds of an object to measure.
enum class BoundsSource {
    Collider,     // its first 3D collider
    Collider2D,   // its first 2D collider
    Renderer,     // its renderer, through the renderer bounds provider
    Any,          // 3D collider, else 2D collider, else renderer
};

// The bounds service: world bounds of an object from its collider or its renderer. Collider bounds come
// from the collider's geometry whether or not it is enabled. Renderer bounds come from a provider: by
// default the render module's renderers (Renderer::WorldBoundsOf); tests may install their own.
class ObjectBounds {
public:
    // Writes the world bounds of the object's renderer and returns true, or returns false when it has none.
    using RendererBoundsProvider = std::function<bool(const GameObject&, Bounds&)>;
    static void SetRendererBoundsProvider(RendererBoundsProvider provider);
    // Back to the render module's renderers.
    static void ResetRendererBoundsProvider();
    static bool HasRendererBoundsProvider();

    // The object's own bounds from `source`; none when it has no such collider or renderer.
    static std::optional<Bounds> Of(const GameObject& object, BoundsSource source = BoundsSource::Any);
    // The bounds enclosing the object and its descendants, each measured with `source`; inactive
    // descendants count only when asked.
    static std::optional<Bounds> OfHierarchy(const GameObject& root, BoundsSource source = BoundsSource::Any,
                                             bool includeInactive = false);
};

}  // namespace engine
