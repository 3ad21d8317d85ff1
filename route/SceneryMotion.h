#pragma once

namespace Trevik::Kelvor {

// What every scenery mover asks the run controller before moving: whether objects may move this frame,
// and by what run speed a mover's own speed is multiplied. Without a run controller (a test, a scene
// without a run) movers move at factor 1.
class SceneryMotion {
public:
    static bool CanMove();
    static float SpeedFactor();
};

}  // namespace Trevik::Kelvor
