/*
 * Checks how a camera maps between world, screen pixels and clip space, and how cameras are
 * picked, ordered and given command buffers. One parametrised test takes the same points through
 * several camera setups, working from the pixel rect that viewport and target produce. The plain
 * tests set camera state directly and compare exact pixel numbers, pointers and orders.
 */
#include "RenderFixture.h"

#include <cmath>

using namespace engine;

namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    Rect viewport;
    int targetWidth;  // 0: the screen
    int targetHeight;
    // A fraction of the view's size: 0.04 in y lifts the point by 4% of the pixel height. Rows
    // that leave it out get zero.
    Vec2 axisOffset{};  // where the point straight ahead lands, off the view's centre
};

class CameraProjection : public RenderFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraProjection, PointsInFrontLandInsideTheViewAndComeBack) {
    const CameraCase& c = GetParam();
    Camera* cam = MakeCamera("Cam", {1, 2, -10});
    cam->transform().localRotation = Quat::Euler(10, 20, 0);
    cam->orthographic = c.orthographic;
    cam->rect = c.viewport;
    cam->axisOffset = c.axisOffset;
    if (c.targetWidth) cam->targetTexture = std::make_shared<RenderTexture>(c.targetWidth, c.targetHeight);
    const Rect px = cam->pixelRect();

    const Vec3 ahead = cam->transform().position() + cam->transform().forward() * 15;
    const Vec3 screen = cam->WorldToScreenPoint(ahead);
    // With an offset of {0.05, -0.1} the point ahead lands at 55% of the width and 40% of the
    // height, counted from the rect's own corner.
    EXPECT_NEAR(screen.x, px.x + px.width * (0.5f + c.axisOffset.x), 0.01f);
    EXPECT_NEAR(screen.y, px.y + px.height * (0.5f + c.axisOffset.y), 0.01f);
    // Screen z is the distance along the view direction in world units, which lets
    // ScreenToWorldPoint undo the mapping below.
    EXPECT_NEAR(screen.z, 15, 1e-3f);

    // Right of the camera shows right of centre, above shows above.
    const Vec3 right = cam->WorldToScreenPoint(ahead + cam->transform().right() * 2);
    const Vec3 up = cam->WorldToScreenPoint(ahead + cam->transform().up() * 2);
    EXPECT_GT(right.x, screen.x);
    EXPECT_LT(right.x, px.x + px.width);
    EXPECT_GT(up.y, screen.y);
    EXPECT_LT(up.y, px.y + px.height);

    // Screen to world and back, anywhere on the view.
    for (Vec3 s : {Vec3{px.x + 10, px.y + 20, 5}, Vec3{px.x + px.width * 0.8f, px.y + px.height * 0.3f, 40}}) {
        const Vec3 w = cam->ScreenToWorldPoint(s);
        const Vec3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.y, s.y, 0.05f);
        EXPECT_NEAR(back.z, s.z, 1e-3f);
        // The ray through that pixel passes through the point.
        const Ray ray = cam->ScreenPointToRay(Vec2{s.x, s.y});
        const Vec3 toPoint = w - ray.origin;
        // For a unit direction this is the sine of the angle between the two; dividing by the
        // length keeps one tolerance fit for both depths, 5 and 40.
        EXPECT_NEAR(Cross(ray.direction, toPoint).Length() / toPoint.Length(), 0, 1e-4f);
        // The cross product is also zero for a ray pointing the opposite way; the sign of the dot
        // product rules that out.
        EXPECT_GT(Dot(ray.direction, toPoint), 0);
    }

    // The projection agrees: ahead is inside clip space, behind is not.
    const Mat4 vp = cam->viewProjectionMatrix();
    const Vec3 ndc = vp.MultiplyPoint(ahead);
    // Clip space runs from -1 to 1, two units across, so an offset of 0.2 becomes 0.4 here.
    EXPECT_NEAR(ndc.x, 2 * c.axisOffset.x, 1e-3f);
    EXPECT_NEAR(ndc.y, 2 * c.axisOffset.y, 1e-3f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    const Frustum frustum(vp);
    EXPECT_TRUE(frustum.Contains(ahead));
    EXPECT_FALSE(frustum.Contains(cam->transform().position() - cam->transform().forward() * 5));
}

// The letterboxed viewport starts at 0.125 and spans 0.75, leaving an eighth of the height free
// above and below. Row names become part of the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraProjection,
                         ::testing::Values(CameraCase{"Perspective", false, {0, 0, 1, 1}, 0, 0},
                                           CameraCase{"Orthographic", true, {0, 0, 1, 1}, 0, 0},
                                           CameraCase{"Letterboxed", false, {0, 0.125f, 1, 0.75f}, 0, 0},
                                           CameraCase{"RenderTexture", false, {0, 0, 1, 1}, 540, 960},
                                           CameraCase{"ShiftedUp", false, {0, 0, 1, 1}, 0, 0, {0, 0.04f}},
                                           CameraCase{"ShiftedOrthographic", true, {0, 0, 1, 1}, 0, 0, {-0.1f, 0.2f}},
                                           CameraCase{"ShiftedLetterboxed", false, {0, 0.125f, 1, 0.75f}, 0, 0, {0.05f, -0.1f}}),
                         [](const auto& info) { return std::string(info.param.name); });

using CameraBasics = RenderFixture;

TEST_F(CameraBasics, PixelRectFollowsTheScreenOrTheTargetTexture) {
    Camera* cam = MakeCamera("Cam", {});
    Screen::SetResolution(2048, 1536);
    cam->rect = {0, 0.125f, 1, 0.75f};
    // 1536 * 0.125 = 192 and 1536 * 0.75 = 1152; the aspect follows this rect, not the full
    // screen.
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 192, 2048, 1152}));
    EXPECT_FLOAT_EQ(cam->aspect(), 2048.0f / 1152.0f);
    cam->targetTexture = std::make_shared<RenderTexture>(540, 960);
    cam->rect = {0, 0, 1, 1};
    EXPECT_EQ(cam->pixelWidth(), 540);
    EXPECT_EQ(cam->pixelHeight(), 960);
    // A viewport reaching past the edge is cut at it.
    cam->targetTexture = nullptr;
    cam->rect = {0.5f, 0, 1, 1};
    // The rect asks for 0.5 to 1.5 of the width; what remains up to 1 is 1024 of 2048 pixels.
    EXPECT_EQ(cam->pixelRect(), (Rect{1024, 0, 1024, 1536}));
}

TEST_F(CameraBasics, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = MakeCamera("Other", {}, false);
    Camera* first = MakeCamera("First", {});
    Camera* second = MakeCamera("Second", {});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object counts as much as disabling the component, and the untagged camera
    // does not step in.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
    first->SetEnabled(true);
    GameObject::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

// The offscreen camera has the highest depth and is created last, yet comes first: a target
// texture outranks depth.
TEST_F(CameraBasics, OffScreenCamerasDrawFirstThenByDepth) {
    Camera* screenLate = MakeCamera("ScreenLate", {});
    screenLate->depth = 5;
    Camera* screenEarly = MakeCamera("ScreenEarly", {});
    screenEarly->depth = -1;
    Camera* offscreen = MakeCamera("Offscreen", {});
    offscreen->depth = 10;
    offscreen->targetTexture = std::make_shared<RenderTexture>(64, 64);
    const auto order = Camera::allCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], offscreen);
    EXPECT_EQ(order[1], screenEarly);
    EXPECT_EQ(order[2], screenLate);
}

TEST_F(CameraBasics, CommandBuffersAreKeptPerEventInOrder) {
    Camera* cam = MakeCamera("Cam", {});
    auto first = std::make_shared<CommandBuffer>("first");
    auto rt = std::make_shared<RenderTexture>(270, 480);
    first->Blit(rt);
    auto second = std::make_shared<CommandBuffer>("second");
    cam->AddCommandBuffer(CameraEvent::AfterEverything, first);
    cam->AddCommandBuffer(CameraEvent::AfterEverything, second);
    // The same buffer may hang on two events; the total counts attachments, so two buffers give 3.
    cam->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, second);
    EXPECT_EQ(cam->commandBufferCount(), 3);
    cam->RemoveCommandBuffer(CameraEvent::AfterEverything, first);
    ASSERT_EQ(cam->GetCommandBuffers(CameraEvent::AfterEverything).size(), 1u);
    EXPECT_EQ(cam->GetCommandBuffers(CameraEvent::AfterEverything)[0], second);
    EXPECT_EQ(first->commands()[0].source, rt);
    EXPECT_EQ(first->commands()[0].destination, nullptr);  // the camera's own target
}

}  // namespace
