#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Trevik::Kelvor {

// The base of everything the runner collects by running through it: when a collider whose own object carries
// an enabled playable character enters the pickup's trigger, the pick effect and the pick sound play and the
// kind's ObjectPicked runs. The base never hides the pickup; each kind does what it needs.
class PickableObject : public engine::Component {
public:
    // Template of the effect spawned where the pickup was picked; empty for none.
    std::string PickEffect;
    // Sound resource played when picked; empty for none.
    std::string PickSound;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

    // Runs the pick for `collidingObject` (what entering the trigger does).
    void TriggerEnter(engine::GameObject& collidingObject);
    virtual void ObjectPicked() {}

    bool rising() const { return home_.has_value(); }

protected:
    // The rise and vanish of a coin or a star: 2 units up in 0.1 s, then the pickup is hidden and put back at
    // its former place under its parent, ready for reuse. Picked again while rising, it rises on from where it
    // is, and still goes home to where it stood before the first pick.
    engine::Sequence GoUp();

private:
    void GoHome();
    std::optional<engine::Vec3> home_;
};

}  // namespace Trevik::Kelvor
