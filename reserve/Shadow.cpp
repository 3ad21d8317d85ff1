/*
 * Instantiates a shadow once in Start, then recasts a downward ray each Update to place it. A miss
 * only disables its renderer, so the next hit can show it again. Height above the ground sets both
 * the sideways shift and the size.
 */
#include "reserve/Shadow.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace Trevik::Kelvor {

void Shadow::CastRay() {
    const engine::Vec3 p = transform().position();
    _hit = engine::Physics2D::Raycast({p.x, p.y}, {0, -1}, _rayLength, GroundMask);
}

void Shadow::Start() {
    CastRay();
    engine::GameObject* shadow = ShadowTemplate.empty() ? nullptr : engine::GameObject::Instantiate(ShadowTemplate);
    if (shadow) {
        const engine::Vec3 at = _hit ? engine::Vec3{_hit.point.x, _hit.point.y, 0} : transform().position();
        shadow->transform().SetPosition(at);
        shadow->transform().SetRotation(engine::Quat::Identity());
        shadow->transform().SetParent(&transform(), true);
        _shadow = shadow;
        // Kept as the base for Update, which would otherwise shrink an already shrunken scale each
        // frame.
        _initialScale = shadow->transform().localScale;
    }
    _boxCollider = GetComponent<engine::BoxCollider2D>();
}

void Shadow::Update() {
    engine::GameObject* shadow = _shadow.get();
    if (!shadow) return;
    auto* renderer = shadow->GetComponentInChildren<engine::Renderer>(true);
    CastRay();
    if (!_hit) {
        if (renderer) renderer->SetEnabled(false);
        return;
    }
    if (renderer) renderer->SetEnabled(true);
    engine::Transform& t = shadow->transform();
    t.SetPosition(engine::Vec3{_hit.point.x, _hit.point.y, 0} + ShadowOffset);

    // Negative while the shadow is below its owner: 3 below, with a half height of 1 and no box
    // offset, gives h = -2.
    float h = t.position().y - transform().position().y;
    if (const engine::BoxCollider2D* box = _boxCollider.get())
        h += box->bounds().extents.y + box->offset.y;
    // At h = 0 the shift is ShadowMaxHorizontalDistance / infinity: none.
    _shadowOffsetBasedOnHeight = engine::Vec3::Right() * (ShadowMaxHorizontalDistance / std::fabs(MaximumVerticalDistance / h));
    // With the defaults, h = -2 shifts by -3 / 5 = -0.6.
    t.SetPosition(t.position() + _shadowOffsetBasedOnHeight);
    t.SetRotation(engine::Quat::Identity());
    // At initial scale 1, h = -2 divides by 1 + 1, giving half size.
    t.localScale = _initialScale / (std::fabs(h * 0.5f) + _initialScale.x);
}

}  // namespace Trevik::Kelvor
