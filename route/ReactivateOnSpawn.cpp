/*
 * Switches its object back on when asked, unless ShouldReactivate is off.
 */
#include "route/ReactivateOnSpawn.h"

#include "engine/core/Core.h"

namespace Trevik::Kelvor {

void ReactivateOnSpawn::Reactivate() {
    if (ShouldReactivate) gameObject().SetActive(true);
}

}  // namespace Trevik::Kelvor
