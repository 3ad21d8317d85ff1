/*
 * Scrolls a piece of scenery and its clone as one strip. Start measures the length and places the
 * clone; Update then gives both the same step and the same jumps back, so the distance between
 * them holds. All of this relies on the length and start position taken by Measure, which has to
 * run before the first Update.
 */
#include "route/Parallax.h"

#include "engine/core/Core.h"
#include "route/SceneryMotion.h"

namespace Trevik::Kelvor {

namespace {
// The axis a direction runs along, pointing the positive way.
engine::Vec3 PositiveAxis(engine::Vec3 d) { return {d.x != 0 ? 1.0f : 0.0f, d.y != 0 ? 1.0f : 0.0f, d.z != 0 ? 1.0f : 0.0f}; }
float Along(engine::Vec3 axis, engine::Vec3 v) { return axis.x * v.x + axis.y * v.y + axis.z * v.z; }
// The step is turned by the object's rotation, so it follows the object's own axes rather than the
// world's.
void MoveInOwnAxes(engine::Transform& t, engine::Vec3 movement) { t.SetPosition(t.position() + t.rotation() * movement); }
}  // namespace

void Parallax::Measure() {
    _direction = DirectionVector(ParallaxDirection);
    const engine::Vec3 axis = PositiveAxis(_direction);
    const auto bounds = engine::ObjectBounds::Of(gameObject(), BoundsSource);
    // Without bounds the length is 0, and Update then moves the object but does not wrap it.
    _width = bounds ? Along(axis, bounds->size()) : 0;
    _initialPosition = transform().position();
    // The axis is positive even for Left: from start 0 with length 20 the clone goes to 20, the
    // side the pair moves away from.
    _newPosition = _initialPosition + axis * _width;
}

engine::Vec3 Parallax::FrameMovement() const {
    return _direction * (ParallaxSpeed / 10) * SceneryMotion::SpeedFactor() * engine::Time::deltaTime;
}

bool Parallax::HasPassedStart() const {
    const engine::Vec3 p = transform().position();
    switch (ParallaxDirection) {
        // Strictly more than one length: with start 0 and length 20, x = -20 stays and x = -20.5
        // wraps.
        case PossibleDirections::Left: return p.x + _width < _initialPosition.x;
        case PossibleDirections::Right: return _initialPosition.x < p.x - _width;
        case PossibleDirections::Up: return _initialPosition.y < p.y - _width;
        case PossibleDirections::Down: return _initialPosition.y > p.y + _width;
        case PossibleDirections::Forwards: return _initialPosition.z < p.z - _width;
        case PossibleDirections::Backwards: return _initialPosition.z > p.z + _width;
    }
    return false;
}

void Parallax::Start() {
    Measure();
    if (CloneTemplate.empty()) {
        engine::Debug::LogWarning("Parallax on '" + gameObject().name + "' has no template to clone");
        return;
    }
    engine::GameObject* clone = engine::GameObject::Instantiate(CloneTemplate, transform().parent());
    if (!clone) return;
    clone->transform().SetPosition(_newPosition);
    clone->transform().SetRotation(transform().rotation());
    // A copy that kept its own Parallax would move itself a second time and make a further clone.
    if (auto* own = clone->GetComponent<Parallax>()) engine::GameObject::DestroyImmediate(own);
    _clone = clone;
}

void Parallax::Update() {
    if (!SceneryMotion::CanMove()) return;
    _movement = FrameMovement();
    if (engine::GameObject* clone = _clone.get()) MoveInOwnAxes(clone->transform(), _movement);
    MoveInOwnAxes(transform(), _movement);
    if (_width <= 0) return;
    // A long frame can carry it past its start by more than one length: it goes back as often as it takes,
    // or it and its clone would drift off for good.
    const engine::Vec3 back = _direction * -_width;
    // Going Left from 0 with length 20, x = -45 becomes -25, then -5, and stops. The cap bounds
    // the work of one frame.
    for (int i = 0; i < kMaxWrapsPerFrame && HasPassedStart(); ++i) {
        if (engine::GameObject* clone = _clone.get()) clone->transform().SetPosition(clone->transform().position() + back);
        transform().SetPosition(transform().position() + back);
    }
}

}  // namespace Trevik::Kelvor
