#pragma once
#include "engine/core/Component.h"

// On tunnel scenery: the tunnel camera while the runner is inside, the panel's camera again once it leaves.
class TunnelController : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
