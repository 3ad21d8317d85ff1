/*
 * Each frame, tests the pooled object's present bounds against the current run and switches the
 * object off when they call for recycling, which frees it.
 */
#include "route/OutOfBoundsRecycle.h"

#include "engine/core/Core.h"
#include "route/PoolableObject.h"
#include "runstate/RunCourse.h"

namespace Trevik::Kelvor {

void OutOfBoundsRecycle::Update() {
    RunCourse* lm = RunCourse::Current();
    if (!lm) return;
    if (!_poolable) _poolable = GetComponent<Trevik::Tools::PoolableObject>();
    if (!_poolable) return;
    if (lm->CheckRecycleCondition(_poolable->GetBounds(), DestroyDistanceBehindBounds)) _poolable->Destroy();
}

}  // namespace Trevik::Kelvor
