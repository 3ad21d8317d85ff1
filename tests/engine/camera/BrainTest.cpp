/*
 * Checks how the brain chooses among virtual cameras and moves the real camera between them. Tests
 * set priorities or switch objects on and off, and the brain acts on that when the next frames
 * run. A change of live camera normally starts a blend of 1 s, which is 30 frames, so the frame
 * counts place each check before, during or after it.
 */
#include "CameraRigFixture.h"

using namespace engine;

namespace {

using Brain = CameraRigFixture;

TEST_F(Brain, TheHighestPriorityActiveCameraIsLive) {
    auto* left = MakeVcam("_cameraL", {-3, 2, -6}, 0);
    // The arguments are name, position, priority and field of view.
    auto* right = MakeVcam("_cameraR", {3, 2, -6}, 20, 70);
    MakeVcam("_cameraCenter", {0, 2, -6}, 10);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCameraName(), "_cameraR");
    EXPECT_TRUE(right->IsLive());
    EXPECT_FALSE(left->IsLive());
    // The first camera shown is a cut: no blend from nowhere.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vec3(3, 2, -6));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70);

    right->Priority = 0;
    left->Priority = 20;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCameraName(), "_cameraL");
    EXPECT_TRUE(brain->IsBlending());
}

TEST_F(Brain, OnEqualPriorityTheMostRecentlyActivatedWins) {
    auto* first = MakeVcam("First", {}, 20);
    MakeVcam("Second", {1, 0, 0}, 20);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCameraName(), "Second");
    // Switching it off and on makes First the latest to be activated, which is what breaks the
    // tie, not the order of creation.
    first->gameObject().SetActive(false);
    first->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCameraName(), "First");
}

TEST_F(Brain, ABlendEasesInAndOutAndLandsExactlyAfterTheBlendTime) {
    // The frame counts below hold only for this style and time, so a changed default stops the
    // test here.
    ASSERT_EQ(brain->defaultBlend.style, CameraBlendStyle::EaseInOut);
    ASSERT_FLOAT_EQ(brain->defaultBlend.time, 1.0f);
    auto* from = MakeVcam("A", {0, 0, 0}, 20, 60);
    auto* to = MakeVcam("B", {10, 0, 0}, 0, 90);
    Frames(1);
    from->Priority = 0;
    to->Priority = 20;

    Frames(8);  // 8/30 s in: an ease-in is behind the linear share
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->BlendFromName(), "A");
    EXPECT_GT(CameraPosition().x, 0.0f);
    EXPECT_LT(CameraPosition().x, 10.0f * 8 / 30);

    Frames(7);  // halfway: the curve is symmetric
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 75.0f, 1e-3f);

    Frames(15);  // 30 frames = 1 s
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
}

TEST_F(Brain, LosingTheLiveCameraFallsBackToTheNextBest) {
    MakeVcam("Low", {0, 0, 0}, 5);
    auto* high = MakeVcam("High", {10, 0, 0}, 20);
    Frames(1);
    ASSERT_EQ(brain->ActiveVirtualCameraName(), "High");

    // Its priority of 20 no longer counts once the object is inactive.
    high->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCameraName(), "Low");
    // It blends away from where the lost camera was.
    EXPECT_GT(CameraPosition().x, 9.0f);
    Frames(30);
    EXPECT_EQ(CameraPosition(), Vec3(0, 0, 0));

    // A destroyed live camera counts the same; with none left the camera stays put.
    auto* again = MakeVcam("Again", {0, 5, 0}, 30);
    Frames(40);
    ASSERT_EQ(CameraPosition(), Vec3(0, 5, 0));
    // High is already inactive, so removing these two leaves no candidate.
    GameObject::Destroy(&again->gameObject());
    GameObject::Destroy(GameObject::Find("Low"));
    Frames(3);
    EXPECT_EQ(brain->ActiveVirtualCameraName(), "");
    EXPECT_EQ(CameraPosition(), Vec3(0, 5, 0));
}

TEST_F(Brain, AnInterruptedBlendStartsFromWhatIsOnScreen) {
    auto* a = MakeVcam("A", {0, 0, 0}, 20);
    auto* b = MakeVcam("B", {10, 0, 0}, 0);
    auto* c = MakeVcam("C", {0, 10, 0}, 0);
    Frames(1);
    a->Priority = 0;
    b->Priority = 20;
    Frames(15);
    const Vec3 midway = CameraPosition();
    b->Priority = 0;
    c->Priority = 20;
    Frames(1);
    // Halfway to B the camera is near x = 5. Starting the new blend from B's own place at x = 10
    // would show as a jump, although B is the name reported as its origin.
    EXPECT_LT(Distance(CameraPosition(), midway), 0.1f) << "no jump when the blend is cut short";
    EXPECT_EQ(brain->BlendFromName(), "B");
    Frames(30);
    EXPECT_EQ(CameraPosition(), Vec3(0, 10, 0));
}

TEST_F(Brain, ACustomBlendOverridesTheDefaultForItsPair) {
    brain->customBlends = {{"A", "B", {CameraBlendStyle::Cut, 0}}, {"", "C", {CameraBlendStyle::Linear, 2}}};
    EXPECT_EQ(brain->BlendFor("A", "B").style, CameraBlendStyle::Cut);
    EXPECT_FLOAT_EQ(brain->BlendFor("B", "C").time, 2);
    // An entry covers one direction only: A to B is a cut, but B to A falls back to the default.
    EXPECT_EQ(brain->BlendFor("B", "A").style, CameraBlendStyle::EaseInOut);

    auto* a = MakeVcam("A", {0, 0, 0}, 20);
    auto* b = MakeVcam("B", {10, 0, 0}, 0);
    Frames(1);
    a->Priority = 0;
    b->Priority = 20;
    Frames(1);
    // A cut is complete within the frame that starts it, so the camera already stands at B.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vec3(10, 0, 0));
}

}  // namespace
