#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Trevik::Kelvor {

// A pattern that runs faster than the track (a train, a rolling rock) overtakes the patterns ahead of it, and
// passes the runner beside one of them when the two meet there. If the fast one's lanes and the other's
// together fill every lane the runner can reach, that is a wall nobody placed: KeepAWayBeside moves the fast
// pattern's lane groups to other tracks (those out of reach first, then lanes the other already blocks) until
// none forms. `onTrack` are the patterns now on the track; `runnerX` is where the runner stands along it.
void KeepAWayBeside(engine::GameObject& fast, const std::vector<engine::Ref<engine::GameObject>>& onTrack,
                    float runnerX);

// Whether obstacles of `onTrack`, each moving at its pattern's speed, will at some moment stand beside the
// runner one in each of its lanes, one of them at least of `involving` when that is given. A barrier that an
// armed switch opens is not counted.
bool WallComing(const std::vector<engine::Ref<engine::GameObject>>& onTrack, const engine::GameObject* involving,
                float runnerX);

}  // namespace Trevik::Kelvor
