/*
 * Turns the mesh renderer of the "Button On" child back on, and does nothing when the child or its
 * renderer is absent.
 */
#include "route/ResetOnSpawn.h"

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"

namespace Trevik::Kelvor {

void ResetOnSpawn::Reactivate() {
    if (!ShouldReactivate) return;
    if (engine::Transform* button = transform().Find("Button On"))
        if (auto* r = button->gameObject().GetComponent<engine::MeshRenderer>()) r->SetEnabled(true);
}

}  // namespace Trevik::Kelvor
