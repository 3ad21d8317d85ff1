// What lies beyond the panels: the viaduct running on to the horizon, the land under everything, low hills far
// ahead and a few flat clouds.
#include "scenes/line/GroundKit.h"
#include "scenes/line/LineKit.h"
#include "scenes/line/LineLayout.h"

namespace scenes::line {

// Builds two backdrops, each merged into one mesh under a shared name, so a further call reuses
// the geometry and only adds another scene object. The callback that fills the Pieces list runs
// only while that name has no mesh yet. Each builder then hangs the mesh under the given parent
// and turns its shadow casting off.
GameObject* BuildFarScenery(Transform* parent) {
    auto far = Shared("Line/Far", [] {
        Pieces p;
        const float x0 = 120, x1 = 700;
        p.Box({(x0 + x1) / 2, -0.62f, 0}, {x1 - x0, 1.2f, 2 * kDeckHalfWidth - 0.1f}, Rgb(196, 192, 182));
        for (float side : {-1.0f, 1.0f}) p.Box({(x0 + x1) / 2, 0.5f, side * (kWallZ + 0.05f)}, {x1 - x0, 1.0f, 0.3f}, Rgb(234, 233, 226));
        for (int lane = 1; lane <= 5; ++lane) p.Box({(x0 + x1) / 2, 0.02f, LaneX(lane)}, {x1 - x0, 0.06f, 2.4f}, Rgb(116, 116, 120));
        // The top face lies at kGroundY - 0.25, a quarter unit lower than kGroundY, so surfaces
        // laid at that height cover it.
        p.Box({300, kGroundY - 0.75f, 0}, {1400, 1, 1400}, Rgb(112, 138, 92));
        // Low hills on the horizon all round.
        Dice d(9);
        // Centres sit 8 below kGroundY and heights run 40 to 80, so the tops rise 12 to 32 above
        // it.
        for (float z = -420; z <= 420; z += d.Range(40, 70))
            p.Sphere({d.Range(560, 640), kGroundY - 8, z}, {d.Range(90, 150), d.Range(40, 80), d.Range(60, 100)},
                     Vary(Rgb(118, 146, 132), static_cast<int>(z), 0.06f), 10);
        return p.Build("Far scenery");
    });
    GameObject* g = MeshObject("FarScenery", parent, far);
    g->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    return g;
}

GameObject* BuildClouds(Transform* parent) {
    auto mesh = Shared("Line/Clouds", [] {
        Pieces p;
        Dice d(5);
        for (int i = 0; i < 9; ++i) {
            // Nine clouds, one per 90 units of x.
            const Vec3 at{static_cast<float>(i) * 90 + d.Range(0, 40), d.Range(70, 110), d.Range(-160, 160)};
            for (int k = 0; k < 4; ++k)
                p.Sphere(at + Vec3{d.Range(-14, 14), d.Range(-2, 2), d.Range(-8, 8)}, {d.Range(30, 50), d.Range(6, 10), d.Range(20, 32)},
                         Rgb(252, 252, 255), 8);
        }
        return p.Build("Clouds");
    });
    GameObject* g = MeshObject("Clouds", parent, mesh, {ShadowFreeMaterial()});
    g->GetComponent<engine::Renderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    return g;
}

}  // namespace scenes::line
