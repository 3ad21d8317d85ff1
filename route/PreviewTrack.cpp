/*
 * Scrolls and wraps the pieces, but stands still without a run controller.
 */
#include "route/PreviewTrack.h"

#include "engine/core/Core.h"
#include "run/LevelManager.h"

namespace Trevik::Kelvor {

void PreviewTrack::Update() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !lm->CanMoveObjects()) return;
    float dx = lm->Speed * engine::Time::deltaTime;
    lm->DistanceTraveledGauge += dx;
    for (auto& p : pieces) {
        engine::GameObject* g = p.get();
        if (!g) continue;
        engine::Vec3& pos = g->transform().localPosition;
        // With the default values a piece at -31 returns at 81; whole lengths keep the spacing
        // between pieces.
        pos.x -= dx;
        while (pos.x < wrapBehind) pos.x += length;
    }
}

}  // namespace Trevik::Kelvor
