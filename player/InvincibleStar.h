#pragma once
#include "player/PickableObject.h"

namespace Trevik::Kelvor {

// An invincibility star: the runner is invincible for its character's time (again from the full time when it
// already is); the star rises and vanishes.
class InvincibleStar : public PickableObject {
public:
    void ObjectPicked() override;
};

}  // namespace Trevik::Kelvor
