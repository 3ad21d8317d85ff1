#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Trevik::Kelvor {

// Copies of the run's particle effects (pick, smash and hit bursts), kept and played again: a copy that
// has finished switches itself off and waits for the next call, so a pickup in a running stage creates
// no objects once each effect has been seen as often as it overlaps itself.
class EffectPool {
public:
    // A copy of the effect template `name` at `position`, playing from its start; null when there is no
    // such template.
    static engine::GameObject* Spawn(const std::string& name, engine::Vec3 position);
    // Makes `count` idle copies of `name` ahead of need (at scene start), so the first pickups of a run
    // create nothing either.
    static void Preload(const std::string& name, int count);
    // How many copies of `name` exist in the running scene (idle or playing).
    static int CopiesOf(const std::string& name);
    static void ResetClassState();
};

}  // namespace Trevik::Kelvor
