#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ObjectBounds.h"
#include "route/PossibleDirections.h"

namespace Trevik::Kelvor {

// Endless scrolling scenery: the object and a clone of it placed one length further move together and
// jump back by one length once the object has passed its start by more than its length.
class Parallax : public engine::Component {
public:
    float ParallaxSpeed = 0;
    PossibleDirections ParallaxDirection = PossibleDirections::Left;
    // Where the length comes from (collider or renderer bounds).
    engine::BoundsSource BoundsSource = engine::BoundsSource::Any;
    // The template the object was made from: the clone is another copy of it.
    std::string CloneTemplate;

    engine::Ref<engine::GameObject> _clone;
    engine::Vec3 _movement{};
    engine::Vec3 _initialPosition{};
    engine::Vec3 _newPosition{};
    engine::Vec3 _direction{};
    float _width = 0;

    static constexpr int kMaxWrapsPerFrame = 64;

    void Start() override;
    void Update() override;

    // The movement of one frame at the run's speed.
    engine::Vec3 FrameMovement() const;

protected:
    // Length, direction, start and the place one length further along the axis.
    void Measure();
    bool HasPassedStart() const;
};

}  // namespace Trevik::Kelvor
