/*
 * Runs the physics engine in fixed steps of 0.02 s and compares the resulting velocities and
 * positions with values worked out by hand. Each test builds its objects, sets up their bodies,
 * colliders or joint, advances the fixture's engine and then reads the state back. Objects are
 * made through a static call that names no engine, so the fixture resets process-wide state before
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

using namespace engine;

namespace {

class BodyTest : public ::testing::Test {
protected:
    // The engine member is constructed before this runs, so the reset happens with it already in
    // place and before the test makes its objects.
    void SetUp() override { engine::ProcessState::ResetAll(); }
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i) eng.Step(0.02);
    }
    GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->layer = LayerMask::Ground;
        g->transform().localPosition = {0, -0.5f, 0};  // top face at y = 0
        g->AddComponent<BoxCollider>(Vec3{100, 1, 100});
        return g;
    }
    Engine eng;
};

TEST_F(BodyTest, GravityIsIntegratedOncePerFixedStep) {
    GameObject* g = GameObject::Create("Stone");
    g->transform().localPosition = {0, 100, 0};
    auto* rb = g->AddComponent<Rigidbody>();
    FixedSteps(10);
    const float dt = 0.02f, gy = -9.81f;
    // Ten steps give -1.962. The drop below is 9.81 * 0.0004 * 55 = 0.216; moving before updating
    // velocity would give a factor of 45 and fail.
    EXPECT_NEAR(rb->velocity.y, gy * dt * 10, 1e-4f);
    // Velocity first, then position: the drop after n steps is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(g->transform().position().y, 100 + gy * dt * dt * 55, 1e-3f);

    eng.Step(0.01);  // half a fixed step: nothing yet
    EXPECT_NEAR(rb->velocity.y, gy * dt * 10, 1e-4f);
}

TEST_F(BodyTest, KinematicAndGravityFreeBodiesKeepTheirCourse) {
    GameObject* a = GameObject::Create("Kinematic");
    auto* ka = a->AddComponent<Rigidbody>();
    ka->isKinematic = true;
    ka->velocity = {1, 0, 0};
    ka->AddForce({0, 50, 0}, ForceMode::Impulse);
    GameObject* b = GameObject::Create("Floating");
    auto* fb = b->AddComponent<Rigidbody>();
    fb->useGravity = false;
    fb->velocity = {1, 0, 0};
    FixedSteps(50);
    EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
    // 50 steps of 0.02 s make one second at speed 1.
    EXPECT_NEAR(b->transform().position().x, 1, 1e-4f);
    EXPECT_EQ(b->transform().position().y, 0);
}

TEST_F(BodyTest, ForceModesScaleByMassAndTime) {
    struct Case {
        ForceMode mode;
        // Impulse gives 10 / 2 = 5 and VelocityChange ignores mass; Force gives 10 / 2 * 0.02 =
        // 0.1 and Acceleration 10 * 0.02 = 0.2.
        float expectedVy;
    };
    // Mass 2, force (0, 10, 0), gravity off, one step of 0.02 s.
    for (Case c : {Case{ForceMode::Impulse, 5}, Case{ForceMode::VelocityChange, 10}, Case{ForceMode::Force, 0.1f},
                   Case{ForceMode::Acceleration, 0.2f}}) {
        GameObject* g = GameObject::Create("Body");
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        rb->AddForce({0, 10, 0}, c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity.y, c.expectedVy, 1e-5f) << static_cast<int>(c.mode);
        FixedSteps(1);
        EXPECT_NEAR(rb->velocity.y, c.expectedVy, 1e-5f) << "forces last one step only";
        GameObject::DestroyImmediate(g);
    }
}

TEST_F(BodyTest, JumpingBodyLandsAndRestsOnTheGround) {
    Ground();
    GameObject* runner = GameObject::Create("Runner");
    runner->transform().localPosition = {0, 0.5f, 0};
    runner->AddComponent<BoxCollider>();  // 1 high: rests with its centre at 0.5
    auto* rb = runner->AddComponent<Rigidbody>();
    // Keeps contacts from shifting the runner sideways, which the exact comparison of x relies on.
    rb->constraints = FreezePositionX | FreezePositionZ;
    FixedSteps(5);
    EXPECT_NEAR(runner->transform().position().y, 0.5f, 1e-4f);
    EXPECT_TRUE(rb->touchingBelow());

    rb->AddForce({0, 20, 0}, ForceMode::Impulse);
    float peak = 0;
    // At mass 1 the takeoff speed is 20, so the flight lasts 2 * 20 / 9.81, about 4.1 s; 300 steps
    // cover 6 s and leave time to settle.
    for (int i = 0; i < 300; ++i) {  // about 4 s up and down
        FixedSteps(1);
        peak = std::max(peak, runner->transform().position().y);
    }
    EXPECT_GT(peak, 15) << "v^2 / 2g above the ground";
    EXPECT_NEAR(runner->transform().position().y, 0.5f, 1e-3f);
    // One step of gravity alone adds 0.196, so the tolerance admits that much leftover speed at
    // rest.
    EXPECT_NEAR(rb->velocity.y, 0, 0.25f);
    EXPECT_EQ(runner->transform().position().x, 0);

    // The grounding probe the runner uses: a ray down against "Ground", minus half its height.
    auto hit = Physics::Raycast(runner->transform().position(), {0, -1, 0}, 50, LayerMask::GetMask({"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_LT(hit->distance - 0.5f, 0.05f);
}

TEST_F(BodyTest, BodyFallingOnAnotherBodyPushesBothApartByMass) {
    GameObject* a = GameObject::Create("Heavy");
    a->AddComponent<BoxCollider>();
    auto* ra = a->AddComponent<Rigidbody>();
    ra->useGravity = false;
    ra->mass = 3;
    GameObject* b = GameObject::Create("Light");
    // Unit boxes touch with centres 1 apart, so 0.6 overlaps by 0.4: the heavy one moves 0.4 * 1/4
    // down, the light one 0.4 * 3/4 up.
    b->transform().localPosition = {0, 0.6f, 0};
    b->AddComponent<BoxCollider>();
    auto* rb = b->AddComponent<Rigidbody>();
    rb->useGravity = false;
    FixedSteps(1);
    // 0.4 of overlap, shared 1 : 3.
    EXPECT_NEAR(a->transform().position().y, -0.1f, 1e-4f);
    EXPECT_NEAR(b->transform().position().y, 0.9f, 1e-4f);
}

TEST_F(BodyTest, SpringPullsTheBodyBackTowardsItsRestLength) {
    GameObject* g = GameObject::Create("Bob");
    auto* rb = g->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* spring = g->AddComponent<SpringJoint>();
    spring->connectedAnchor = {0, 0, 0};
    spring->autoConfigureConnectedAnchor = false;
    spring->damper = 0;
    g->transform().localPosition = {0, 0, 0};
    FixedSteps(1);  // rest length 0 measured here
    // Moved only after the rest length was taken; starting here would make 2 the rest length and
    // leave no pull.
    g->transform().localPosition = {2, 0, 0};
    FixedSteps(1);
    // Only the direction is checked, since the test sets no stiffness.
    EXPECT_LT(rb->velocity.x, 0);
}

}  // namespace
