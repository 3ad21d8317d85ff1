#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

namespace Trevik::Kelvor {

// Scrolls the main texture of its object's surface sideways at the run speed (300 Speed: once through the
// texture per second at run speed 1).
class ParallaxOffset : public engine::Component {
public:
    float Speed = 0;
    float yOffset = 0;

    // The one started last.
    static engine::Ref<ParallaxOffset> CurrentParallaxOffset;

    float _position = 0;

    void Start() override;
    void Update() override;

    static void ResetClassState();

private:
    engine::Renderer* _renderer = nullptr;
};

}  // namespace Trevik::Kelvor
