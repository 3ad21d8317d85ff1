/*
 * Runs small camera and follower components inside a live engine for a counted number of frames,
 * then compares positions, view rectangles, textures and fields of view with numbers worked out by
 * hand. The fixture resets class-wide state, keeps the log quiet and offers helpers to place an
 * object and to run frames. The follow cases lean on order: objects are placed and one frame is
 * run so that the component takes its starting state, and then the target moves. The field of view
 * case stands outside the fixture and builds an engine for each screen size.
 */
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Screen.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "reserve/CameraController.h"
#include "reserve/CameraRotateAroundTarget.h"
#include "reserve/CameraScript.h"
#include "reserve/FollowPlayer.h"
#include "reserve/LowResolutionCamera.h"
#include "reserve/SimpleFollow.h"
#include "reserve/SimpleJustFollow.h"
#include "reserve/VirtualCameraFovInitializer.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The engine is a member, so it is already constructed when SetUp resets the process state, and it
// is destroyed after TearDown.
struct CameraHelpersTest : ::testing::Test {
    engine::Engine eng;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Debug::enabled = false;
        engine::Input::Get();
    }
    // The log switch and the screen size are class-wide and outlive the fixture, so they are put
    // back here for tests that do not reset them on their own.
    void TearDown() override {
        engine::Debug::enabled = true;
        engine::Screen::Reset();
    }
    // The object is given no parent, so the local position set here is also its world position,
    // which is what the cases read back.
    GameObject* At(const char* name, Vec3 p) {
        auto* g = GameObject::Create(name);
        g->transform().localPosition = p;
        return g;
    }
    void Frames(int n) { eng.Run(n); }
};

// Compares field by field with a tolerance, since values such as 0.1 and 0.8 come out of float
// divisions. EXPECT lets all four fields be reported in one run.
void ExpectRect(engine::Rect got, engine::Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.width, want.width, 1e-4f);
    EXPECT_NEAR(got.height, want.height, 1e-4f);
}

TEST_F(CameraHelpersTest, CameraScriptFitsSixteenByNineAndGoes) {
    struct Case {
        int w, h;
        engine::Rect want;
    };
    // At 2400 x 1080 a 16:9 picture is 1920 wide: 1920 / 2400 = 0.8, and the 0.2 left over is
    // split into 0.1 on each side. At 2048 x 1536 it is 1152 high: 1152 / 1536 = 0.75, with 0.125
    // above and below.
    for (Case c : {Case{1920, 1080, {0, 0, 1, 1}}, Case{2400, 1080, {0.1f, 0, 0.8f, 1}},
                   Case{2048, 1536, {0, 0.125f, 1, 0.75f}}}) {
        engine::Screen::SetResolution(c.w, c.h);
        auto* g = GameObject::Create("Cam");
        auto* cam = g->AddComponent<engine::Camera>();
        g->AddComponent<MyGame::CameraScript>();
        Frames(1);
        ExpectRect(cam->rect, c.want);
        // The component removes itself once it has set the rectangle, while its object and camera
        // stay.
        EXPECT_EQ(g->GetComponent<MyGame::CameraScript>(), nullptr) << c.w;
    }
}

TEST_F(CameraHelpersTest, LowResolutionTextureFollowsTheWeightWithOneCopy) {
    auto* g = GameObject::Create("Cam");
    auto* cam = g->AddComponent<engine::Camera>();
    auto* low = g->AddComponent<MyGame::LowResolutionCamera>();
    low->_resolutionWeight = 0.5f;
    Frames(1);
    ASSERT_TRUE(low->_renderTexture);
    // The size is the weight times 1080 x 1920: 0.5 gives 540 x 960, and 0.25 further down gives
    // 270 x 480.
    EXPECT_EQ(low->_renderTexture->width(), 540);
    EXPECT_EQ(low->_renderTexture->height(), 960);
    EXPECT_EQ(cam->targetTexture, low->_renderTexture);
    engine::Camera* sub = low->_subCamera.get();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->gameObject().name, "SubCamera");
    // A mask of 0 selects no layer, so the sub-camera draws no objects itself and serves to carry
    // the copy command checked below.
    EXPECT_EQ(sub->cullingMask, 0u);
    // Keeps hold of the old texture, so its release count can still be read after the component
    // has moved on to a new one.
    const auto first = low->_renderTexture;
    first->Create();  // as the renderer does when the camera first draws into it

    low->_resolutionWeight = 0.25f;
    Frames(1);
    EXPECT_EQ(low->_renderTexture->width(), 270);
    EXPECT_EQ(low->_renderTexture->height(), 480);
    EXPECT_EQ(first->releaseCount(), 1);
    EXPECT_EQ(cam->targetTexture, low->_renderTexture);
    const auto& copies = sub->GetCommandBuffers(engine::CameraEvent::AfterEverything);
    // Exactly one buffer with one command must remain after the resize. A leftover buffer would go
    // on copying from the texture that has just been released.
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(copies[0]->commands().size(), 1u);
    EXPECT_EQ(copies[0]->commands()[0].source, low->_renderTexture);
    EXPECT_EQ(low->_subCamera.get(), sub);  // one sub-camera, kept

    // A weight of nothing still draws somewhere.
    low->_resolutionWeight = 0;
    Frames(1);
    // 0 x 1080 would be a width of 0, so the size is held at 1 pixel or more.
    EXPECT_EQ(low->_renderTexture->width(), 1);
}

TEST_F(CameraHelpersTest, SimpleJustFollowKeepsTheStartingOffsetExactly) {
    auto* player = At("Player", {1, 0, 2});
    auto* cam = At("Cam", {-4, 5, 2});
    cam->AddComponent<MyGame::SimpleJustFollow>()->player = player;
    // This frame fixes the offset while both stand at their starting places: (-4, 5, 2) - (1, 0,
    // 2) = (-5, 5, 0).
    Frames(1);
    for (Vec3 p : {Vec3{10, 0, 2}, Vec3{-3, 7, 9}, Vec3{100, -2, 0}}) {
        player->transform().localPosition = p;
        Frames(1);
        // Exact equality works because there is no smoothing and these small whole numbers add
        // without rounding in a float.
        EXPECT_EQ(cam->transform().position(), (p + Vec3{-5, 5, 0}));
    }
}

TEST_F(CameraHelpersTest, SimpleFollowClosesTheGapAtItsSpeed) {
    auto* target = At("Target", {0, 0, 0});
    auto* cam = At("Cam", {0, 2, -5});
    auto* follow = cam->AddComponent<MyGame::SimpleFollow>();
    follow->target = target;
    follow->followSpeed = 3;
    // The offset (0, 2, -5) is taken with the target still at the origin. Moving the target before
    // this frame would build the move into the offset.
    Frames(1);
    target->transform().localPosition = {10, 0, 0};
    Frames(1);
    EXPECT_NEAR(cam->transform().position().x, 10 * 0.1f, 1e-4f);  // a frame of 1/30 s at 3 per second
    // Each frame leaves 0.9 of the gap, so after 200 more frames the 10 units have shrunk far
    // below the tolerance. The z offset of -5 must survive the chase.
    Frames(200);
    EXPECT_NEAR(cam->transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(cam->transform().position().z, -5, 1e-4f);
}

TEST_F(CameraHelpersTest, CameraControllerFollowsOnlyFromTheNearSide) {
    auto* target = At("Target", {0, 0, 0});
    auto* cam = At("Cam", {0, 3, -6});
    auto* c = cam->AddComponent<MyGame::CameraController>();
    c->target = target;
    c->smoothSpeed = 3;
    // Moved before the first frame, unlike in the case above: this component heads for the
    // target's own x and keeps no starting offset along it.
    target->transform().localPosition = {-3, 0, 0};
    Frames(1);
    const float x1 = cam->transform().position().x;
    EXPECT_NEAR(x1, -3 * 0.1f, 1e-4f);
    Frames(30);
    // Past -0.25 on the target's side it stops following.
    EXPECT_LE(cam->transform().position().x, -0.25f);
    // The first step already lands at -0.3, past -0.25. A camera that kept closing a tenth of the
    // gap would be near -2.9 after 31 frames, so staying above -0.6 shows that it stopped.
    EXPECT_GT(cam->transform().position().x, -0.6f);
    EXPECT_EQ(cam->transform().position().y, 3);
}

TEST_F(CameraHelpersTest, RotateAroundTargetZoomsWithinItsLimitsAndLooksAtTheTarget) {
    auto* target = At("Target", {0, 1, 0});
    auto* cam = At("Cam", {0, 9, -10});
    auto* orbit = cam->AddComponent<MyGame::CameraRotateAroundTarget>();
    orbit->target = target;
    // No orbiting at first, so that the changes seen below come from the height limit and the keys
    // alone.
    orbit->rotateSpeed = 0;
    Frames(1);
    // The camera begins 8 above the target, whose y is 1, and is brought down to 1 + 3 = 4.
    EXPECT_FLOAT_EQ(cam->transform().position().y, 4);  // clamped to yOffsetMax above the target at the start
    auto& input = engine::ScriptedInput::Get();
    // The key counts as held from the current frame until the matching KeyUp, so the 120 frames
    // below all zoom in.
    input.KeyDown(input.frame(), engine::Key::A);
    Frames(120);
    const float d = engine::Distance(cam->transform().position(), target->transform().position());
    EXPECT_LE(d, orbit->minimumDistance + 0.5f);
    EXPECT_GT(d, 0.5f);
    // A is let go before the arrow is pressed, so the two movements are tested one at a time.
    input.KeyUp(input.frame(), engine::Key::A);
    input.KeyDown(input.frame(), engine::Key::UpArrow);
    Frames(60);
    EXPECT_LE(cam->transform().position().y, 1 + orbit->yOffsetMax + 0.5f);
    // Both vectors have length 1, so a dot product of 1 means that the camera faces the target
    // exactly.
    const Vec3 toTarget = (target->transform().position() - cam->transform().position()).Normalized();
    EXPECT_NEAR(engine::Dot(cam->transform().forward(), toTarget), 1, 1e-3f);

    // Orbiting keeps the distance.
    input.KeyUp(input.frame(), engine::Key::UpArrow);
    // The released key gets a frame to take effect before the distance is measured; a zoom or
    // climb still going on would spoil the comparison.
    Frames(1);
    orbit->rotateSpeed = 90;
    const float before = engine::Distance(cam->transform().position(), target->transform().position());
    Frames(30);
    EXPECT_NEAR(engine::Distance(cam->transform().position(), target->transform().position()), before, 1e-3f);
}

TEST_F(CameraHelpersTest, FollowPlayerWalksStraightToTheFirstCar) {
    auto* car = At("FirstCar", {10, 0, 0});
    auto* follower = At("Follower", {0, 0, 0});
    auto* agent = follower->AddComponent<engine::NavMeshAgent>();
    agent->speed = 3;
    follower->AddComponent<MyGame::FollowPlayer>()->firstCar = car;
    Frames(2);
    EXPECT_GT(follower->transform().position().x, 0);
    EXPECT_NEAR(follower->transform().position().z, 0, 1e-5f);
    // At speed 3 the 10 units take 3.3 s, or 100 frames, so 200 leave ample room to arrive.
    Frames(200);
    EXPECT_NEAR(follower->transform().position().x, 10, 1e-3f);
    // The car moves after the follower has arrived, which shows that the destination is renewed
    // and not just set at the start. 6 units take 60 of the next 100 frames.
    car->transform().localPosition = {10, 0, 6};
    Frames(100);
    EXPECT_NEAR(engine::Distance(follower->transform().position(), car->transform().position()), 0, 1e-3f);
}

TEST(FovFitting, StartAdjustmentForWideScreens) {
    struct Case {
        int w, h;
        float factor;
    };
    // The factor is 16:9 divided by the screen's own ratio: 1.7778 / 1.3333 = 1.3333 for 2048 x
    // 1536, which turns 60 into 80. A 16:9 screen keeps its 60.
    for (Case c : {Case{2048, 1536, 1.3333f}, Case{1920, 1080, 1.0f}}) {
        // A new engine for each size, so the camera of the last pass is not there to be adjusted
        // again.
        engine::Engine eng;
        engine::Screen::SetResolution(c.w, c.h);
        auto* g = engine::GameObject::Create("vcam");
        auto* vcam = g->AddComponent<engine::VirtualCamera>();
        // Set before the first step, because the component scales the value it finds.
        vcam->Lens.FieldOfView = 60;
        g->AddComponent<VirtualCameraFovInitializer>()->_vcam = vcam;
        eng.Step(1.0 / 30);
        EXPECT_NEAR(vcam->Lens.FieldOfView, 60 * c.factor, 0.01f) << c.w;
    }
    // There is no fixture here to put the screen size back.
    engine::Screen::Reset();
}

}  // namespace
