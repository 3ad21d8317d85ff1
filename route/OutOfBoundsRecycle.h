#pragma once
#include "engine/core/Component.h"

namespace Trevik::Tools {
class PoolableObject;
}

namespace Trevik::Kelvor {

// Returns its pooled object to the pool once it has left the run controller's recycle box, grown by
// DestroyDistanceBehindBounds on every axis.
class OutOfBoundsRecycle : public engine::Component {
public:
    float DestroyDistanceBehindBounds = 5;

    void Update() override;

private:
    Trevik::Tools::PoolableObject* _poolable = nullptr;
};

}  // namespace Trevik::Kelvor
