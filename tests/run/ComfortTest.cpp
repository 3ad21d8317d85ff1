// The comfort settings on a run: reduce motion, high contrast with larger text, and the colour-safe palette.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "access/Comfort.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "hud/HitFlash.h"
#include "engine/render/Texture2D.h"
#include "access/HudComfort.h"
#include "widgets/UiLook.h"
#include "player/DamageBlink.h"
#include "player/EffectPool.h"
#include "player/KillsPlayerOnTouch.h"
#include "run/MainSceneFixture.h"
#include "scenes/main/Effects.h"
#include "scenes/main/Palette.h"
#include "state/AccessSettings.h"

namespace sdtest {
namespace {

using MyGame::AccessSettings;
namespace palette = scenes::palette;

// Each test here changes a setting, loads the scene again so the setting is read, and then
// measures the rebuilt objects. Anything that belongs to the scene, such as a runner, an image or
// a text, has to be fetched after Reload, because the load replaces the scene it came from.
class ComfortRun : public MainSceneFixture {
protected:
    // The scene again: the settings are read as a run starts.
    void Reload() {
        // The load comes before the three lookups, so lm, gm and hud point at the new scene's
        // instances and not at those of the scene just left.
        eng.LoadSceneNow("MainScene");
        lm = LevelManager::Instance();
        gm = GameManager::Instance();
        hud = GUIManager::Instance();
        // ASSERT_TRUE leaves the function it stands in, so Reload has to return void. A failure
        // here is recorded, but the calling test carries on after the call.
        ASSERT_TRUE(lm && gm && hud);
    }
    // Walks from the object up to its root, putting each parent's name in front, so the root is
    // part of the result: "UI/Canvas/PointsText". The map keys and the icon check both rely on
    // this form.
    static std::string PathOf(const engine::Transform& t) {
        std::string path = t.gameObject().name;
        for (const engine::Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
        return path;
    }
    // Glyph icons: the hearts and the arrows keep their size and colour.
    static bool IsIcon(const engine::ui::TextBase& t) {
        const std::string path = PathOf(t.transform());
        // Matched as pieces of the path. The slash after HeartsContainer picks what lies below the
        // container and not the container itself; the slash before the others ties the match to
        // the start of an object's name.
        for (const char* icon : {"HeartsContainer/", "/ArrowLeft", "/ArrowRight", "/ArrowUp", "/Pointer"})
            if (path.find(icon) != std::string::npos) return true;
        return false;
    }
    // Every HUD text but outline copies, by path (a repeated path gets its count appended).
    std::map<std::string, engine::ui::TextBase*> Texts() {
        std::map<std::string, engine::ui::TextBase*> out;
        for (auto* t : hud->gameObject().GetComponentsInChildren<engine::ui::TextBase>(true)) {
            if (t->gameObject().GetComponent<TextOutline>() || IsIcon(*t)) continue;
            // Two texts with the same path become "a" and "a+", in the order the search returns
            // them. Snapshots from before and after a reload are matched by this key, so that
            // order has to be the same in both.
            std::string key = PathOf(t->transform());
            while (out.count(key)) key += "+";
            out[key] = t;
        }
        return out;
    }
    // Holds values rather than pointers to the texts, so a snapshot taken before a Reload can
    // still be compared with one taken after it. The initializer in Shown fills it by position, so
    // the order of the fields matters.
    struct TextState {
        float size;
        // This is sizeDelta, which is a width only when the left and right anchors coincide. For a
        // stretched text it is the difference from the parent's width, which is why the width
        // checks ask ownWidth first.
        engine::Vec2 box;
        engine::Color color;
        size_t lines;
        bool ownWidth;  // not stretched across its parent
        float rendered;
        float room;  // the parent's width
        float height;  // what its lines need
    };
    // Every screen of the HUD up at once, so each text is laid out.
    std::map<std::string, TextState> Shown() {
        for (auto* screen : {hud->PauseScreen.get(), hud->GameOverScreen.get(), hud->StageClearScreen.get()})
            if (screen) screen->SetActive(true);
        // The frames pass before anything is measured, which also gives a setting switched just
        // before the call time to reach the texts. The screens are left active afterwards.
        Frames(2);
        std::map<std::string, TextState> out;
        // An empty text is recorded with no lines and no height, without being asked for a layout.
        for (auto& [path, t] : Texts())
            out[path] = {t->fontSize, t->rectTransform().sizeDelta, t->color, t->text.empty() ? 0 : t->Lines().size(),
                         t->rectTransform().anchorMin.x == t->rectTransform().anchorMax.x, t->renderedFontSize(),
                         engine::ui::RectTransform::Of(t->transform().parent()->gameObject()).rect().width,
                         t->text.empty() ? 0 : t->preferredHeight()};
        return out;
    }
    // Returns the largest displacement seen, since a shake swings and may be near zero in one
    // given frame. The point is fixed, so its distance from the source does not vary between
    // calls, and each sample is taken after its frame has run.
    float MaxShake(int frames) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            most = std::max(most, engine::ImpulseManager::Get().DisplacementAt({-9, 6, 0}).Length());
        }
        return most;
    }
};

TEST_F(ComfortRun, ReduceMotionTakesTheShakeAndTheFlashesAway) {
    // The expected values for one state of the setting, so both states go through the same checks.
    struct Case {
        bool reduce;
        float amplitude;
        int impulses;
        float flashAlpha;
        float blinkHz;
    };
    // By default the blink runs at 6.25 a second, a period of 0.16 s; with reduce motion it is 2 a
    // second, a period of 0.5 s. The shake goes from amplitude 0.25 and one impulse to none of
    // either.
    for (const Case& c : {Case{false, 0.25f, 1, 1, 6.25f}, Case{true, 0, 0, 0, 2}}) {
        SCOPED_TRACE(c.reduce ? "reduce motion" : "default");
        AccessSettings::SetReduceMotion(c.reduce);
        Reload();
        StartAtOnce();
        EXPECT_FLOAT_EQ(CameraChanger::ShakeAmplitude(), c.amplitude);
        // Clears what earlier play may have left, so the count below comes from this one Shake.
        engine::ImpulseManager::Get().Clear();
        CameraChanger::Instance()->Shake();
        // With reduce motion no impulse may be queued at all; one queued with zero strength would
        // still count as 1 and fail.
        EXPECT_EQ(engine::ImpulseManager::Get().activeCount(), c.impulses);
        const float shake = MaxShake(10);
        if (c.reduce)
            EXPECT_EQ(shake, 0);
        else
            EXPECT_GT(shake, 0.05f);
        EXPECT_FLOAT_EQ(MyGame::Comfort::BlinkHz(), c.blinkHz);
        for (const char* effect : {"InvincibleBreakEffect", "StarPickEffect"}) {
            SCOPED_TRACE(effect);
            engine::GameObject* fx = EffectPool::Spawn(effect, {0, 1, 0});
            ASSERT_NE(fx, nullptr);
            int flashes = 0;
            for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                const bool flash = ps->gameObject().GetComponent<scenes::FlashLayer>() != nullptr;
                // Counted as well as checked: without the count, an effect that had lost its
                // FlashLayer would pass the alpha check when the setting is off.
                flashes += flash ? 1 : 0;
                // Only the flash fades: the sparks and rays stay as bright as ever.
                EXPECT_FLOAT_EQ(ps->startColor.a, flash ? c.flashAlpha : 1.0f) << ps->gameObject().name;
            }
            EXPECT_EQ(flashes, 1);
        }
    }
}

// A lost life glows red at the screen's edges for a moment; reduce motion keeps the glow but fainter, and
// lets it come up gently. Either way it is gone within a second and its image is off again.
TEST_F(ComfortRun, AHitFlashesTheScreensEdgeRedSoftlyWithReduceMotion) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "default");
        AccessSettings::SetReduceMotion(reduce);
        Reload();
        StartAtOnce();
        gm->TotalLives = 3;
        // Starting from three lives, the death below leaves two, so the flash is seen on a run
        // that goes on and the later check on CurrentLives has a known answer.
        gm->SetLives(3);
        auto* flash = HitFlash::Instance();
        ASSERT_NE(flash, nullptr);
        engine::ui::Image* image = flash->image.get();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->enabled());
        lm->KillCharacter(lm->CurrentPlayableCharacters.front().get());
        // -1 marks that no sample has been taken. An alpha is not negative, so the first frame's
        // value is stored once and kept, even when it is 0.
        float peak = 0, first = -1;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            if (first < 0) first = image->color.a;
            peak = std::max(peak, image->color.a);
        }
        EXPECT_EQ(gm->CurrentLives, 2);
        // The alpha is sampled once a frame and the true peak can fall between two samples, hence
        // the tolerance of 0.08.
        EXPECT_NEAR(peak, reduce ? HitFlash::kGentlePeakAlpha : HitFlash::kPeakAlpha, 0.08f);
        // Only the gentle flash has to rise slowly: after one frame it must still be under half
        // its peak. The default flash may start at full strength.
        if (reduce) {
            EXPECT_LT(first, HitFlash::kGentlePeakAlpha * 0.5f) << "comes up gently";
        }
        EXPECT_FALSE(image->enabled()) << "gone within a second";
        // Red at the edge, clear in the middle.
        const auto& tex = image->sprite.texture;
        ASSERT_NE(tex, nullptr);
        EXPECT_GT(tex->GetPixel(0, tex->height() / 2).a, 0.8f);
        EXPECT_GT(tex->GetPixel(0, tex->height() / 2).r, 0.9f);
        EXPECT_EQ(tex->GetPixel(tex->width() / 2, tex->height() / 2).a, 0);
    }
}

// Every particle of the run's effects is drawn as a shape (a glow, a spark, a puff) on its square, not as
// the square itself: the square's corners are clear, its middle is not.
TEST_F(ComfortRun, EffectParticlesAreShapedNotSquares) {
    for (const char* effect : {"LifeLostExplosion", "InvincibleBreakEffect", "GoalEffect", "CoinPickEffect",
                               "StarPickEffect", "SpeedPickEffect", "SwitchPickEffect"}) {
        SCOPED_TRACE(effect);
        engine::GameObject* fx = EffectPool::Spawn(effect, {0, 1, 0});
        ASSERT_NE(fx, nullptr);
        for (auto* ps : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            SCOPED_TRACE(ps->gameObject().name);
            const auto material = ps->sharedMaterial();
            ASSERT_NE(material, nullptr);
            // The material holds its texture by a more general type, and reading pixels needs a
            // Texture2D. Any other kind gives null and stops the test before the reads.
            auto* picture = dynamic_cast<engine::Texture2D*>(material->mainTexture.get());
            ASSERT_NE(picture, nullptr);
            const int w = picture->width(), h = picture->height();
            // The last pixel is at w - 1 and h - 1. A plain opaque square has alpha 1 in its
            // corners and fails here, while a wholly clear picture fails the check of the middle.
            for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
                EXPECT_LT(picture->GetPixel(x, y).a, 0.05f);
            EXPECT_GT(picture->GetPixel(w / 2, h / 2).a, 0.5f);
        }
    }
}

TEST_F(ComfortRun, FlashesFollowASettingChangedDuringTheScene) {
    StartAtOnce();
    engine::GameObject* fx = EffectPool::Spawn("StarPickEffect", {0, 1, 0});
    ASSERT_NE(fx, nullptr);
    // Looked up on the effect's root and not among its children: for this effect the root itself
    // carries the flash.
    auto* ps = fx->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(ps && fx->GetComponent<scenes::FlashLayer>());
    EXPECT_EQ(ps->startColor.a, 1);
    // There is no Reload after this, so the effect already spawned has to take up the change by
    // itself within the next frame.
    AccessSettings::SetReduceMotion(true);
    Frames(1);
    EXPECT_EQ(ps->startColor.a, 0);
    EXPECT_EQ(CameraChanger::ShakeAmplitude(), 0);
}

// The runner's blink, as a frame-by-frame record: whether any mesh was hidden, and the darkest tint shown.
struct BlinkRecord {
    // Frames count from 0 and -1 means it never happened, so a last frame of 44 stands for 45
    // frames, or 1.5 s at 30 frames a second.
    int lastHiddenFrame = -1, lastTintedFrame = -1, hiddenFrames = 0;
    // A level of 1 is the untinted look, so a blink that only hides meshes leaves this at 1.
    float darkest = 1;
    int tintSwings = 0;  // times the tint turned from darkening to brightening
};

TEST_F(ComfortRun, ReduceMotionBlinksGentlyForJustAsLong) {
    // Declared outside the loop because the two blinks are compared with each other once both have
    // run.
    std::map<bool, BlinkRecord> records;
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "default");
        AccessSettings::SetReduceMotion(reduce);
        Reload();
        StartAtOnce();
        LaneRunner* runner = Runner();
        ASSERT_NE(runner, nullptr);
        auto renderers = runner->gameObject().GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_FALSE(renderers.empty());
        // Copies of the material lists, taken before the blink starts. They hold shared pointers,
        // so the comparison at the end asks for the very same materials and not for lookalikes.
        std::vector<std::vector<std::shared_ptr<engine::Material>>> before;
        for (auto* r : renderers) before.push_back(r->sharedMaterials());
        // At 30 frames a second 1.5 s is 45 frames. The 120 frames recorded below leave ample room
        // to see the blink end and the meshes restored.
        lm->StartSequence(runner->DamagedBlink(1.5f));
        BlinkRecord& rec = records[reduce];
        float last = 1;
        bool darkening = false;
        // The state is read before the frame is advanced, so record 0 is the look right after the
        // blink was started.
        for (int frame = 0; frame < 120; ++frame) {
            bool hidden = false, tinted = false;
            float level = 1;
            // The meshes are merged into one reading: hidden if one of them is off, and as dark as
            // the darkest. A tint whose depth is 0 is at rest and does not count.
            for (auto* r : renderers) {
                hidden |= !r->enabled();
                if (auto* tint = r->gameObject().GetComponent<BlinkTint>(); tint && tint->depth() > 0) {
                    tinted = true;
                    level = std::min(level, tint->level());
                }
            }
            if (hidden) rec.lastHiddenFrame = frame, ++rec.hiddenFrames;
            if (tinted) rec.lastTintedFrame = frame;
            rec.darkest = std::min(rec.darkest, level);
            // Counts the turn at the bottom of a dip. For levels 1, 0.8, 0.6, 0.8, 1 darkening is
            // set at 0.8 and 0.6, the rise to 0.8 adds one swing, and the rise to 1 adds none
            // because darkening is already cleared.
            if (darkening && level > last) ++rec.tintSwings;
            darkening = level < last;
            last = level;
            Frames(1);
        }
        // Whatever the blink did, every mesh ends shown with the materials it was built with.
        for (size_t i = 0; i < renderers.size(); ++i) {
            EXPECT_TRUE(renderers[i]->enabled());
            EXPECT_EQ(renderers[i]->sharedMaterials(), before[i]);
        }
    }
    const BlinkRecord& standard = records[false];
    const BlinkRecord& gentle = records[true];
    // The two styles must not mix: the default one hides meshes and never tints them, the gentle
    // one tints them and never hides them.
    EXPECT_GT(standard.hiddenFrames, 0);
    EXPECT_EQ(standard.darkest, 1);
    EXPECT_EQ(gentle.hiddenFrames, 0);  // never a mesh switched off
    EXPECT_LT(gentle.darkest, 0.7f);
    // The dip may go as deep as kGentleBlinkDip and no deeper; the 0.01 absorbs rounding.
    EXPECT_GE(gentle.darkest, 1 - MyGame::Comfort::kGentleBlinkDip - 0.01f);
    // At 30 frames a second the blink's frames run alike: the gentle one ends where the flipping one does.
    EXPECT_EQ(gentle.lastTintedFrame, standard.lastHiddenFrame);
    // Two dips a second at most, over its length.
    const float seconds = static_cast<float>(gentle.lastTintedFrame + 1) / 30;
    EXPECT_LE(gentle.tintSwings, static_cast<int>(seconds * 3) + 1);
}

TEST_F(ComfortRun, OverlappingGentleBlinksHandBackTheMaterialsOnceTheLastEnds) {
    AccessSettings::SetReduceMotion(true);
    Reload();
    StartAtOnce();
    LaneRunner* runner = Runner();
    ASSERT_NE(runner, nullptr);
    auto* body = runner->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    // Read before the first blink starts. Read any later, it would hold the dimmed copies and the
    // final comparison would mean nothing.
    const auto built = body->sharedMaterials();
    // The short blink ends after about 9 frames and the long one after about 45, so there is a
    // stretch in which just one of them still runs.
    lm->StartSequence(runner->DamagedBlink(0.3f));
    lm->StartSequence(runner->DamagedBlink(1.5f));  // the hit and the invincibility's end over the same meshes
    // No frame has passed since the two calls, yet the tint has to exist and count both. This
    // relies on StartSequence running a blink up to its first wait at once.
    auto* tint = body->gameObject().GetComponent<BlinkTint>();
    ASSERT_NE(tint, nullptr);
    // depth counts the blinks running on this mesh. The built materials may come back only when it
    // reaches 0; handing them back at the first end would cut the longer blink short.
    EXPECT_EQ(tint->depth(), 2);
    EXPECT_NE(body->sharedMaterials(), built);  // drawn with its own copies while dimmed
    // The count keeps the loop from running forever if depth never drops; the check after it then
    // fails instead.
    int frames = 0;
    while (tint->depth() == 2 && frames < 200) Frames(1), ++frames;
    EXPECT_EQ(tint->depth(), 1);
    EXPECT_NE(body->sharedMaterials(), built);  // the longer blink still runs
    Frames(200);
    EXPECT_EQ(tint->depth(), 0);
    EXPECT_EQ(tint->level(), 1);
    EXPECT_EQ(body->sharedMaterials(), built);
    EXPECT_TRUE(body->enabled());
}

TEST_F(ComfortRun, HighContrastScalesEveryHudTextAndMakesItWhiteInBothLanguages) {
    for (auto language : {engine::SystemLanguage::Japanese, engine::SystemLanguage::English}) {
        SCOPED_TRACE(language == engine::SystemLanguage::Japanese ? "Japanese" : "English");
        engine::Application::systemLanguage = language;
        // The language is set first, then the settings are initialised, then the scene is loaded,
        // so the texts are built and measured with the language already in place.
        MyGame::SettingsManager::Initialize();
        AccessSettings::SetHighContrast(false);
        Reload();
        const auto standard = Shown();
        AccessSettings::SetHighContrast(true);
        Reload();
        const auto contrast = Shown();
        // Equal sizes, together with the lookup of each standard path below, prove that both
        // snapshots hold the same texts. The minimum of 20 keeps the loop from passing on a nearly
        // empty HUD.
        ASSERT_EQ(standard.size(), contrast.size());
        ASSERT_GT(standard.size(), 20u);
        for (const auto& [path, s] : standard) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(contrast.count(path));
            const TextState& c = contrast.at(path);
            // fontSize is the size asked for and grows by 1.25 even where the box cannot. What is
            // really drawn is the rendered size, which is checked separately below.
            EXPECT_FLOAT_EQ(c.size, s.size * 1.25f);
            // White, or black for dark ink on a light card.
            const bool dark = 0.2126f * s.color.r + 0.7152f * s.color.g + 0.0722f * s.color.b < 0.3f;
            // The weights are the usual luminance ones. White gives 1 and must stay white, a sum
            // of 3; black gives 0 and must stay black. Pure red gives 0.2126, which is under 0.3,
            // so it counts as dark ink and must turn black.
            EXPECT_EQ(c.color.r + c.color.g + c.color.b, dark ? 0 : 3);
            EXPECT_FLOAT_EQ(c.color.a, s.color.a);
            // A box 300 wide would grow to 375. It is held if 375 is more than the parent's width
            // less kMargin; a stretched text is never held, as its width follows the parent.
            const bool held = s.ownWidth && s.box.x * 1.25f > s.room - HudComfort::kMargin;
            if (held) {
                // Sized down to its box where the grown box would be wider than its parent: its lines fit.
                EXPECT_LE(c.height, c.box.y + 1);
            } else {
                // The box grew with the text, so no line breaks anew.
                EXPECT_EQ(c.lines, s.lines);
            }
            // Never drawn smaller than before.
            EXPECT_GE(c.rendered, s.rendered);
            // In the held case the limit is the larger of the old width and the parent's room, so
            // a box that was already wider than its parent may keep its width.
            if (s.ownWidth) {
                // Grown as much, unless that is wider than its parent: then held to the parent.
                if (s.box.x * 1.25f <= s.room - HudComfort::kMargin)
                    EXPECT_FLOAT_EQ(c.box.x, s.box.x * 1.25f);
                else
                    EXPECT_LE(c.box.x, std::max(s.box.x, s.room - HudComfort::kMargin));
            }
        }
        // The plates behind the texts turn solid.
        for (const char* plate : {"Canvas/TopBand", "Canvas/GameOverScreen", "Canvas/PauseScreen"}) {
            // Searched from the HUD's own transform, so the path leaves out the leading "UI/" that
            // the keys from PathOf carry.
            engine::Transform* t = hud->transform().Find(plate);
            ASSERT_NE(t, nullptr) << plate;
            // At least kPlateAlpha, so a plate that was more opaque to begin with may stay as it
            // is.
            EXPECT_GE(t->gameObject().GetComponent<engine::ui::Image>()->color.a, HudComfort::kPlateAlpha) << plate;
        }
    }
}

TEST_F(ComfortRun, HudFollowsHighContrastSwitchedDuringTheSceneAndBack) {
    StartAtOnce();
    const auto standard = Shown();
    // As built without the setting: the sizes the HUD was laid out with.
    EXPECT_EQ(standard.at("UI/Canvas/PointsText").size, 100);
    EXPECT_EQ(standard.at("UI/Canvas/GameOverScreen/ScoreText").size, 170);
    EXPECT_EQ(standard.at("UI/Canvas/Coins").box, (engine::Vec2{300, 100}));
    AccessSettings::SetHighContrast(true);
    // Taken without a Reload, so the HUD that is already built must rescale itself; the same goes
    // for the way back.
    const auto contrast = Shown();
    AccessSettings::SetHighContrast(false);
    const auto back = Shown();
    for (const auto& [path, s] : standard) {
        SCOPED_TRACE(path);
        EXPECT_FLOAT_EQ(contrast.at(path).size, s.size * 1.25f);
        EXPECT_FLOAT_EQ(back.at(path).size, s.size);
        EXPECT_EQ(back.at(path).box, s.box);
        // Compared exactly: once a text has turned white its old colour cannot be worked out from
        // it, so the HUD has to bring back the values it was built with.
        EXPECT_EQ(back.at(path).color, s.color);
    }
    // A size set later by the HUD itself is scaled too: the countdown's.
    AccessSettings::SetHighContrast(true);
    hud->SetCountdownText("3");
    Frames(1);
    // The countdown's own size of 280 has to come out as 350.
    EXPECT_FLOAT_EQ(hud->CountdownText->fontSize, 280 * 1.25f);
}

// Looks for the colour among the mesh's vertex colours, within 0.02 on each channel and ignoring
// alpha. A mesh without vertex colours gives false.
bool HasColor(const engine::Mesh& m, engine::Color c) {
    for (const engine::Color& v : m.colors)
        if (std::abs(v.r - c.r) < 0.02f && std::abs(v.g - c.g) < 0.02f && std::abs(v.b - c.b) < 0.02f) return true;
    return false;
}

TEST_F(ComfortRun, ColorSafePaletteGivesHazardsAndPickupsTheirColoursAndShapes) {
    // One pickup part to inspect: the pattern to build, the part's path below that pattern's root,
    // and the cue kind and colour it should show in the safe palette.
    struct Pickup {
        const char* pattern;
        const char* part;
        palette::PaletteCue::Kind kind;
        engine::Color color;
    };
    const Pickup pickups[] = {
        {"Pattern_coin1", "Coin", palette::PaletteCue::Kind::Coin, palette::kYellow},
        {"Pattern_star", "Star", palette::PaletteCue::Kind::Star, palette::kSkyBlue},
        {"Pattern_switch", "Switch", palette::PaletteCue::Kind::Switch, palette::kBlue},
        {"Pattern_switch", "Switch/Button On", palette::PaletteCue::Kind::SwitchButton, palette::kBlue},
    };
    const char* hazards[] = {"Pattern_N700A", "Pattern_kamotsu", "MPattern_kurumadome", "Pattern_RollingRock",
                             "Pattern_tree", "Pattern_switch", "Pattern_crene"};
    for (bool safe : {false, true}) {
        SCOPED_TRACE(safe ? "colour-safe" : "standard");
        AccessSettings::SetColorSafe(safe);
        // The palette is switched before the load and the patterns are built after it, so all of
        // them come up in the palette under test.
        Reload();
        EXPECT_STREQ(palette::Name(), safe ? "colorSafe" : "standard");
        for (const Pickup& p : pickups) {
            SCOPED_TRACE(std::string(p.pattern) + "/" + p.part);
            engine::GameObject* root = engine::GameObject::Instantiate(p.pattern);
            ASSERT_NE(root, nullptr);
            engine::Transform* part = root->transform().Find(p.part);
            ASSERT_NE(part, nullptr);
            auto* filter = part->gameObject().GetComponent<engine::MeshFilter>();
            const auto safeMesh = palette::SafeMeshFor(p.kind);
            // The comparison is itself compared with safe, so both directions are checked: the
            // safe mesh must be there in one pass and must not be there in the other. It compares
            // pointers, so SafeMeshFor has to return the same mesh on each call.
            EXPECT_EQ(filter->sharedMesh == safeMesh, safe);
            EXPECT_EQ(HasColor(*filter->sharedMesh, p.color), safe);
            if (p.kind == palette::PaletteCue::Kind::Coin) {
                const auto& materials = part->gameObject().GetComponent<engine::Renderer>()->sharedMaterials();
                EXPECT_EQ(materials.at(0)->name, safe ? palette::kPickupMaterial : "Line/Pickup");
                EXPECT_EQ(HasColor(*filter->sharedMesh, palette::kBlack), safe);  // the rim
            }
            // Destroyed at once, so no copy lingers into the next pattern or the next palette.
            engine::GameObject::DestroyImmediate(root);
        }
        for (const char* pattern : hazards) {
            SCOPED_TRACE(pattern);
            engine::GameObject* root = engine::GameObject::Instantiate(pattern);
            ASSERT_NE(root, nullptr);
            const auto parts = root->GetComponentsInChildren<KillsPlayerOnTouch>(true);
            ASSERT_FALSE(parts.empty());
            for (auto* k : parts) {
                engine::Transform* cue = k->transform().Find(palette::kHazardCueName);
                // In the standard palette the marker must not exist at all, not merely be switched
                // off. The loop then moves on, as there is nothing more to look at.
                ASSERT_EQ(cue != nullptr, safe) << k->gameObject().name;
                if (!cue) continue;
                EXPECT_TRUE(cue->gameObject().activeSelf());
                const auto* mesh = cue->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh.get();
                // The same mesh object serves every hazard, so the pointers are compared.
                EXPECT_EQ(mesh, palette::HazardCueMesh().get());
                for (engine::Color c : {palette::kVermillion, palette::kYellow, palette::kBlack})
                    EXPECT_TRUE(HasColor(*mesh, c));
                EXPECT_EQ(cue->gameObject().GetComponent<engine::Renderer>()->sharedMaterial()->name, palette::kCueMaterial);
                // The marker has no trigger: it never hurts or blinks another part.
                EXPECT_EQ(cue->gameObject().GetComponent<engine::Collider>(), nullptr);
            }
            engine::GameObject::DestroyImmediate(root);
        }
    }
}

TEST_F(ComfortRun, APatternHandedOutAgainTakesUpAPaletteChangedSince) {
    engine::GameObject* root = engine::GameObject::Instantiate("Pattern_star");
    ASSERT_NE(root, nullptr);
    engine::Transform* star = root->transform().Find("Star");
    auto* cue = star->gameObject().GetComponent<palette::PaletteCue>();
    ASSERT_NE(cue, nullptr);
    EXPECT_FALSE(cue->safeShown());
    AccessSettings::SetColorSafe(true);
    // Switching the pattern off and on stands for its being put away and handed out again. The
    // part has to choose its palette anew when it becomes active, without being rebuilt.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(cue->safeShown());
    EXPECT_EQ(star->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh,
              palette::SafeMeshFor(palette::PaletteCue::Kind::Star));
    AccessSettings::SetColorSafe(false);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(cue->safeShown());
}

// Colour-vision deficiencies simulated at full strength (Machado, Oliveira and Fernandes 2009, on linear RGB).
engine::Color Simulated(engine::Color c, const float (&m)[3][3]) {
    // The matrices work on linear light, so each channel is decoded from sRGB first and encoded
    // again afterwards. For example 0.5 decodes to about 0.214, and encoding that gives 0.5 back.
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    auto gam = [](float v) {
        // The matrices can push a channel out of range: for protanopia pure blue gives a red of
        // -0.204868, cut to 0, and pure green gives 1.052583, cut to 1.
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
    };
    const float l[3] = {lin(c.r), lin(c.g), lin(c.b)};
    float out[3];
    // Row i of the matrix mixes the three input channels into output channel i. Each row adds up
    // to about 1, so greys stay grey.
    for (int i = 0; i < 3; ++i) out[i] = gam(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return {out[0], out[1], out[2], 1};
}

// Straight-line distance between the encoded colours, leaving alpha out. It runs from 0 for equal
// colours to about 1.73 between black and white.
float Distance(engine::Color a, engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// A plain TEST without the fixture: it needs only the palette's constants, no scene.
TEST(ColorSafePalette, EveryKindStaysApartUnderEachColourBlindness) {
    struct Vision {
        const char* name;
        float m[3][3];
    };
    // The identity matrix for normal sight puts the unchanged colours through the same check as
    // the simulated ones.
    const Vision visions[] = {
        {"normal", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"protanopia", {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}},
        {"deuteranopia", {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}},
        {"tritanopia", {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}},
    };
    struct Kind {
        const char* name;
        engine::Color color;
    };
    const Kind kinds[] = {{"hazard", palette::kVermillion},
                          {"coin", palette::kYellow},
                          {"star", palette::kSkyBlue},
                          {"switch", palette::kBlue}};
    // j starts after i, so each pair is checked once and no colour is set against itself: 4 kinds
    // make 6 pairs, and with 4 kinds of vision that is 24 checks.
    for (const Vision& v : visions)
        for (size_t i = 0; i < std::size(kinds); ++i)
            for (size_t j = i + 1; j < std::size(kinds); ++j) {
                SCOPED_TRACE(std::string(v.name) + ": " + kinds[i].name + " / " + kinds[j].name);
                EXPECT_GT(Distance(Simulated(kinds[i].color, v.m), Simulated(kinds[j].color, v.m)), 0.3f);
            }
}

}  // namespace
}  // namespace sdtest
