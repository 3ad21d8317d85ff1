/*
 * Casts a ray up the y axis and, on a Ground hit, moves the object to the collider's transform
 * plus PositionOffset.
 */
#include "reserve/RepositionOnStart2D.h"

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace Trevik::Kelvor {

void RepositionOnStart2D::OnEnable() {
    const engine::Vec3 p = transform().position();
    const auto hit = engine::Physics2D::Raycast({p.x, p.y}, {0, 1}, RaycastLength,
                                                engine::LayerMask::Bit(engine::LayerMask::Ground));
    // The collider's transform position is used, not the hit point; a miss moves nothing.
    if (hit)
        if (engine::Transform* t = hit.transform()) Reposition(t->position());
}

void RepositionOnStart2D::Reposition(engine::Vec3 origin) { transform().SetPosition(origin + PositionOffset); }

}  // namespace Trevik::Kelvor
