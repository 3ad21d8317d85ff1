/*
 * Draws one white image on black and samples points of the picture to see what fills, masks, group
 * alpha and sprite files do to it. MakeImage builds canvas, holder and image, and tests that need
 * a parent effect put it on the holder. Sample points are given as fractions of the image's
 * rectangle and turned into screen pixels by At, so they do not depend on the window's size. The
 * layout is read after Frames has run.
 */
#include "WindowFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using desktoptest::ColorAt;
using desktoptest::Rgb;

namespace {

class UiImageTest : public desktoptest::WindowTest {
protected:
    // An 800 x 800 image in the middle of a black canvas.
    ui::Image* MakeImage(Transform** parentOut = nullptr) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // The holder stretches over the canvas and changes nothing by itself; it is there to carry
        // a mask or a group above the image.
        GameObject* holder = GameObject::Create("Holder", &canvas->transform());
        ui::RectTransform::Of(*holder).Stretch();
        GameObject* g = GameObject::Create("Image", &holder->transform());
        ui::RectTransform::Of(*g).sizeDelta = {800, 800};
        auto* img = g->AddComponent<ui::Image>();
        img->color = Color{1, 1, 1, 1};
        if (parentOut) *parentOut = &holder->transform();
        return img;
    }
    // A point of the image in 0..1 of its rectangle, on screen.
    static Rgb At(const desktop::RgbaImage& shot, ui::Image& img, float u, float v) {
        // u and v start at the lower left, with v upwards: u = 0.25 of an 800-unit-wide image is
        // 200 units from its left edge, then scaled to pixels.
        const Rect r = ui::RectTransform::Of(img.gameObject()).worldRect();
        const float s = img.canvas()->scaleFactor();
        return ColorAt(shot, (r.x + r.width * u) * s, (r.y + r.height * v) * s);
    }
};

TEST_F(UiImageTest, FilledImagesShowOnlyTheirFill) {
    struct Case {
        const char* what;
        ui::FillMethod method;
        int origin;
        float amount;
        // One point that must show the image and one that must stay background, so a fill from the
        // wrong side fails both checks.
        Vec2 filled, empty;  // points of the rectangle
    };
    // The radial rows go clockwise: a quarter from the top covers the upper right, so (0.75, 0.75)
    // is lit and (0.25, 0.75) is not. Three quarters from the bottom pass lower left, upper left
    // and upper right, leaving (0.75, 0.25) dark.
    const Case cases[] = {
        {"horizontal half from the left", ui::FillMethod::Horizontal, 0, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"horizontal half from the right", ui::FillMethod::Horizontal, 1, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"vertical quarter from the bottom", ui::FillMethod::Vertical, 0, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {"radial quarter from the top, clockwise", ui::FillMethod::Radial360, 2, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"radial three quarters from the bottom", ui::FillMethod::Radial360, 0, 0.75f, {0.25f, 0.75f}, {0.75f, 0.25f}},
    };
    for (const Case& c : cases) {
        Engine eng;
        ui::Image* img = MakeImage();
        img->type = ui::ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        const auto shot = Frames(eng, 1);
        // The smallest channel near 1 proves white and the largest near 0 proves black; a tinted
        // pixel would fail either check.
        EXPECT_GT(At(shot, *img, c.filled.x, c.filled.y).min(), 0.95f) << c.what;
        EXPECT_LT(At(shot, *img, c.empty.x, c.empty.y).max(), 0.05f) << c.what;
    }
}

TEST_F(UiImageTest, RectMaskClipsWhatIsBelowIt) {
    Engine eng;
    Transform* holder = nullptr;
    ui::Image* img = MakeImage(&holder);
    // The mask covers only the left half of the image.
    holder->gameObject().AddComponent<ui::RectMask2D>();
    auto& rt = ui::RectTransform::Of(holder->gameObject());
    // With zero sizeDelta the holder is exactly its anchors: the left half of the canvas at full
    // height.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    const auto shot = Frames(eng, 1);
    const Rect r = ui::RectTransform::Of(img->gameObject()).worldRect();
    const float s = img->canvas()->scaleFactor();
    // The image stays centred on the narrowed holder. On a 1080-unit canvas that is x = 270, so it
    // reaches 670, past the mask's edge at 540, and the dark point just beyond the edge is due to
    // clipping.
    const float maskEdge = static_cast<float>(shot.width) / 2;
    EXPECT_GT(ColorAt(shot, maskEdge - 20, (r.y + r.height / 2) * s).min(), 0.95f);
    EXPECT_LT(ColorAt(shot, maskEdge + 20, (r.y + r.height / 2) * s).max(), 0.05f);
}

TEST_F(UiImageTest, CanvasGroupAlphaFadesTheImage) {
    Engine eng;
    Transform* holder = nullptr;
    ui::Image* img = MakeImage(&holder);
    // White at alpha 0.5 over black gives 0.5 in each channel, so checking green is enough.
    holder->gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    const Rgb c = At(Frames(eng, 1), *img, 0.5f, 0.5f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
}

TEST_F(UiImageTest, PictureByResourcePathIsReadFromTheAssetFolder) {
    // 2 x 2, top row red and green, bottom row blue and white, as a file stores it (top row first).
    desktop::RgbaImage pic;
    pic.width = pic.height = 2;
    pic.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::filesystem::create_directories(dir_ / "GUI");
    ASSERT_TRUE(desktop::Png::Write(dir_ / "GUI" / "Swatch.png", pic));
    // The root must point at the temporary folder before the sprite is drawn; the next test's
    // SetUp sets it again.
    Resources::SetRoot(dir_);

    Engine eng;
    ui::Image* img = MakeImage();
    // The path is relative to the root and has no extension.
    img->sprite = ui::Sprite("GUI/Swatch");
    const auto shot = Frames(eng, 1);
    // Quarter points are the centres of the four texels, where filtering mixes in no neighbour. An
    // upside-down picture would show blue where red belongs.
    const Rgb topLeft = At(shot, *img, 0.25f, 0.75f), topRight = At(shot, *img, 0.75f, 0.75f);
    const Rgb bottomLeft = At(shot, *img, 0.25f, 0.25f), bottomRight = At(shot, *img, 0.75f, 0.25f);
    EXPECT_TRUE(topLeft.r > 0.9f && topLeft.g < 0.1f) << topLeft;
    EXPECT_TRUE(topRight.g > 0.9f && topRight.r < 0.1f) << topRight;
    EXPECT_TRUE(bottomLeft.b > 0.9f && bottomLeft.r < 0.1f) << bottomLeft;
    EXPECT_GT(bottomRight.min(), 0.9f) << bottomRight;
}

}  // namespace
