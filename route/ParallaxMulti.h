#pragma once
#include "route/Parallax.h"

class StageManager;

namespace Trevik::Kelvor {

// The engine of the track, on the template panel: it measures each frame's movement and hands it to the
// track and to the run's distance gauge. It does not move itself.
class ParallaxMulti : public Parallax {
public:
    void Start() override;
    void Update() override;

private:
    StageManager* Track() const;
};

}  // namespace Trevik::Kelvor
