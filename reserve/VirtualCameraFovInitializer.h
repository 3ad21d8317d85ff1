#pragma once
#include "engine/core/Component.h"

namespace engine {
class VirtualCamera;
}

// Widens a virtual camera's field of view once, at start, on screens taller than 16:9 lying on its side.
class VirtualCameraFovInitializer : public engine::Component {
public:
    engine::Ref<engine::VirtualCamera> _vcam;
    void Start() override;
};
