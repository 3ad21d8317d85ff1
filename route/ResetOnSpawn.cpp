#include "route/ResetOnSpawn.h"

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "player/Switch.h"

namespace Trevik::Kelvor {

void ResetOnSpawn::Reactivate() {
    if (!ShouldReactivate) return;
    if (engine::Transform* button = transform().Find("Button On"))
        if (auto* r = button->gameObject().GetComponent<engine::MeshRenderer>()) r->SetEnabled(true);
    // A picked switch hid its plate and disarmed itself: a copy handed out again is a whole, armed switch.
    if (auto* plate = GetComponent<engine::MeshRenderer>()) plate->SetEnabled(true);
    if (auto* sw = GetComponent<Switch>()) sw->status = 1;
}

}  // namespace Trevik::Kelvor
