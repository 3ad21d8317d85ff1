/*
 * Checks where the main camera ends up once frames have run, for orbiting and following virtual
 * cameras and for impulse shake. Orbit extends the shared rig with a runner at x = 5 and one
 * camera on it; its tests change that camera's settings, step the engine and compare positions.
 * Shake is the plain rig, and its tests bring in the impulse parts they need.
 */
#include "CameraRigFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class Orbit : public CameraRigFixture {
protected:
    void SetUp() override {
        CameraRigFixture::SetUp();
        runner = GameObject::Create("Runner");
        runner->transform().localPosition = {5, 0, 0};
        around = MakeVcam("_cameraAround", {}, 20);
        around->Body = VirtualCamera::BodyMode::Orbit;
        around->Aim = VirtualCamera::AimMode::LookAt;
        around->FollowOffset = {0, 2, -6};
        // Zero damping puts the camera in its final place within one frame, so tests can compare
        // exact positions after Frames(1).
        around->FollowDamping = {0, 0, 0};
        around->Follow = runner;
        around->LookAt = runner;
    }
    GameObject* runner = nullptr;
    VirtualCamera* around = nullptr;
};

TEST_F(Orbit, HeadingBiasTurnsTheOffsetAroundTheTarget) {
    struct Case {
        float bias, heading;
        Vec3 expected;
    };
    // Bias and heading add up to one yaw for the offset. At 90 degrees (0, 2, -6) becomes (-6, 2,
    // 0), and the runner at x = 5 makes that (-1, 2, 0); 90 and -90 cancel out.
    for (const Case& c : {Case{0, 0, {5, 2, -6}}, Case{-180, 0, {5, 2, 6}}, Case{90, 0, {-1, 2, 0}},
                          Case{90, -90, {5, 2, -6}}}) {
        around->OrbitHeadingBias = c.bias;
        around->OrbitHeading = c.heading;
        Frames(1);
        SCOPED_TRACE(testing::Message() << "bias " << c.bias << " heading " << c.heading);
        ExpectNear(CameraPosition(), c.expected);
        // Always facing the runner.
        const Vec3 toRunner = (runner->transform().position() - CameraPosition()).Normalized();
        EXPECT_GT(Dot(camera->transform().forward(), toRunner), 0.9999f);
    }
}

TEST_F(Orbit, DampingTrailsAMovingTargetAndANewTargetIsJoinedAtOnce) {
    around->FollowDamping = {0.5f, 0.5f, 0.5f};
    Frames(1);
    ExpectNear(CameraPosition(), {5, 2, -6});

    runner->transform().localPosition = {15, 0, 0};
    Frames(1);
    EXPECT_GT(CameraPosition().x, 5.5f);
    EXPECT_LT(CameraPosition().x, 14.0f);
    Frames(14);  // 0.5 s after the jump: 99 % of the way
    // 1 + 14 frames at 30 per second make 0.5 s, the damping time. One percent of the 10 unit jump
    // is left, hence the 0.1.
    EXPECT_NEAR(CameraPosition().x, 15, 0.1f + 1e-3f);

    auto* other = GameObject::Create("Other");
    other->transform().localPosition = {-20, 0, 0};
    around->Follow = other;
    Frames(1);
    // A changed Follow skips the damping: a single frame covers the 35 units that a moving target
    // would have stretched over many.
    ExpectNear(CameraPosition(), {-20, 2, -6});
}

TEST_F(Orbit, AFollowBindingTurnsTheOffsetWithTheTarget) {
    around->Body = VirtualCamera::BodyMode::Follow;
    around->FollowBinding = VirtualCamera::Binding::TargetYaw;
    runner->transform().localRotation = Quat::Euler(30, 90, 0);  // the tilt must not count
    Frames(1);
    // Only the 90 degree yaw turns the offset, to (-6, 2, 0); with the runner at x = 5 that is
    // (-1, 2, 0), still 2 high.
    ExpectNear(CameraPosition(), {-1, 2, 0});
}

using Shake = CameraRigFixture;

TEST_F(Shake, AnImpulseShakesTheCameraAndDiesAwayWithoutDrift) {
    mainObject->AddComponent<ImpulseListener>();
    MakeVcam("_cameraCenter", {0, 2, -6}, 20);
    auto* source = GameObject::Create("LevelManager")->AddComponent<ImpulseSource>();
    Frames(1);

    source->GenerateImpulse();
    float largest = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        // The peak over several frames is kept, since one sample could catch the shake at a small
        // displacement.
        largest = std::max(largest, Distance(CameraPosition(), {0, 2, -6}));
    }
    EXPECT_GT(largest, 0.02f);
    EXPECT_LT(largest, 0.5f);
    Frames(20);  // past 0.55 s: over
    EXPECT_EQ(ImpulseManager::Get().activeCount(), 0);
    // Compared exactly, without a tolerance: any remainder of the shake left in the position would
    // fail here.
    EXPECT_EQ(CameraPosition(), Vec3(0, 2, -6));
}

TEST_F(Shake, ACameraWithoutVirtualCamerasReturnsToItsOwnPlace) {
    mainObject->AddComponent<ImpulseListener>();
    mainObject->transform().localPosition = {1, 1, 1};
    auto* source = GameObject::Create("Source")->AddComponent<ImpulseSource>();
    source->GenerateImpulse(4.0f);
    Frames(3);
    // No virtual camera supplies a position here, so the shake must be taken back out of the
    // camera's own transform, or it would pile up there.
    EXPECT_GT(Distance(CameraPosition(), {1, 1, 1}), 0.01f);
    Frames(30);
    ExpectNear(CameraPosition(), {1, 1, 1}, 1e-5f);
}

TEST_F(Shake, FarListenersFeelLess) {
    ImpulseDefinition d;
    d.impactRadius = 1;
    d.dissipationDistance = 10;
    ImpulseManager::Get().Add({0, 0, 0}, {0, -1, 0}, d);
    ImpulseManager& m = ImpulseManager::Get();
    // 20 lies beyond the radius and the dissipation distance together, 1 + 10 = 11, so the result
    // is exactly zero.
    EXPECT_EQ(m.DisplacementAt({20, 0, 0}), Vec3(0, 0, 0));
    EXPECT_GT(m.DisplacementAt({0.5f, 0, 0}).Length(), m.DisplacementAt({8, 0, 0}).Length());
}

}  // namespace
