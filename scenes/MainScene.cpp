// "MainScene": one run. The run controller, the game-state service, the cameras, the light, the ground,
// the HUD and the managers, with their scene values.
#include "access/Comfort.h"
#include "ads/RemoteConfigManager.h"
#include "audio/RunningSound.h"
#include "cameras/BannerClearance.h"
#include "cameras/CameraChanger.h"
#include "characters/CoinManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "hud/BackPlate.h"
#include "hud/CoinCounter.h"
#include "hud/GUIManager.h"
#include "hud/HitFlash.h"
#include "access/HudComfort.h"
#include "player/InputManager.h"
#include "player/ScreenInput.h"
#include "player/TouchAction.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "scenes/SharedAssets.h"
#include "scenes/main/RunEndHud.h"
#include "scenes/main/LineParts.h"
#include "state/AccessSettings.h"
#include "state/SceneIds.h"
#include "widgets/TextLocalizer.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// Most of this writes global render and physics settings, not objects of the scene. Other scenes
// write some of the same ones (the carousel test sets its own ambient light), so the run sets each
// value it wants here instead of counting on what was there before.
void BuildWorld() {
    engine::RenderSettings::fog() = true;
    engine::RenderSettings::fogMode() = engine::FogMode::Exponential;
    engine::RenderSettings::fogColor() = Color::FromRGBA8(205, 220, 235);
    engine::RenderSettings::fogDensity() = Trevik::Kelvor::LevelManager::kFogClearDensity;
    engine::RenderSettings::ambientLight() = Color::FromRGBA8(120, 125, 140);
    engine::RenderSettings::skyTopColor() = Color::FromRGBA8(70, 140, 230);
    engine::RenderSettings::skyHorizonColor() = Color::FromRGBA8(200, 225, 245);
    engine::QualitySettings::shadowDistance() = 60;
    // Sets the feel of free fall: a body launched upwards at 15 under this pull peaks after 0.5
    // seconds at 3.75 units (15 squared over 60). Changing it alters the height and length of such
    // jumps together.
    engine::Physics::gravity() = {0, -30, 0};

    auto* light = GameObject::Create("White Light");
    light->transform().localRotation = Quat::Euler(50, -30, 0);
    auto* l = light->AddComponent<engine::Light>();
    l->color = Color::FromRGBA8(255, 250, 240);
    l->intensity = 1.1f;

}

// Makes a virtual camera that stands at a fixed point. The position is set before LookAt because
// the aim is worked out from where the object stands. All start at priority 0, so none built here
// outranks another. The fitter gets the same angle as the lens, and the two should be changed
// together.
engine::VirtualCamera* PlacedCamera(const char* name, Vec3 position, Vec3 lookAt, float fov) {
    auto* g = GameObject::Create(name);
    g->transform().localPosition = position;
    g->transform().LookAt(lookAt);
    auto* vcam = g->AddComponent<engine::VirtualCamera>();
    vcam->Priority = 0;
    vcam->Lens.FieldOfView = fov;
    auto* fitter = g->AddComponent<HorizontalFOVFitter>();
    fitter->_camera = vcam;
    fitter->_baseFieldOfView = fov;
    return vcam;
}

void BuildCameras() {
    auto* main = GameObject::Create("Main Camera");
    main->tag = "MainCamera";
    main->transform().localPosition = {-9, 6, 0};
    auto* cam = main->AddComponent<engine::Camera>();
    cam->fieldOfView = 70;
    cam->farClipPlane = 400;
    auto* brain = main->AddComponent<engine::CameraBrain>();
    // The view from the top stands above the overhead wiring and the chase views below it: a glide between
    // them would take the lens through the wires and a gantry's beam, so the run's first view cuts in.
    brain->customBlends.push_back({"CamTop", "", {engine::CameraBlendStyle::Cut, 0}});
    // The orbit of a stage clear ends where it ends, often ahead of the train: the next stretch starts on its
    // chase view at once rather than gliding in from there with the train half out of the picture.
    brain->customBlends.push_back({"CamAround", "", {engine::CameraBlendStyle::Cut, 0}});
    main->AddComponent<engine::ImpulseListener>();
    main->AddComponent<engine::AudioListener>();
    main->AddComponent<BannerClearance>();

    auto* changer = GameObject::Create("CameraChanger")->AddComponent<CameraChanger>();
    // The runner stays at x = 0 in one of three lanes 3 apart along z while the world comes at it. The chase
    // views stand low behind it, under the contact wires (6.15 up) so that no wire or gantry passes between
    // the lens and the train, with a long lens: the train is about a quarter of the portrait frame wide in
    // its lower third, the horizon a little above the upper third. A frame that narrow cannot hold all three
    // lanes at the train's distance, so each chase view slides after the runner's lane by part of the way.
    // The side views stand off to their side and look across towards the middle.
    constexpr float kChaseFov = 48;
    auto chase = [&](const char* name, Vec3 position, Vec3 lookAt) {
        engine::VirtualCamera* vcam = PlacedCamera(name, position, lookAt, kChaseFov);
        vcam->gameObject().AddComponent<LaneFollow>();
        return vcam;
    };
    changer->_cameraL = chase("CamL", {-14.5f, 5.6f, 0.8f}, {10, 2.5f, -0.4f});
    changer->_cameraR = chase("CamR", {-14.5f, 5.6f, -0.8f}, {10, 2.5f, 0.4f});
    changer->_cameraCenter = chase("CamCenter", {-14.5f, 5.6f, 0}, {10, 2.5f, 0});
    // Beside the middle track's wires, not over them, so that none lies along the line to the train.
    changer->_cameraTop = PlacedCamera("CamTop", {-11, 12, 0.8f}, {10, 0, 0.3f}, 88);
    // Inside the tube the same view, a little lower, under its lamps.
    changer->_cameraTunnel = chase("CamTunnel", {-14.5f, 4.9f, 0}, {10, 1.8f, 0});
    auto* around = PlacedCamera("CamAround", {-8, 3, 0}, {0, 0.6f, 0}, 65);
    around->Body = engine::VirtualCamera::BodyMode::Orbit;
    around->FollowOffset = {-8, 3, 0};
    around->Aim = engine::VirtualCamera::AimMode::LookAt;
    around->LookAtOffset = {0, 0.6f, 0};
    // The orbit's default clip swings the camera slowly around the runner.
    auto clip = std::make_shared<engine::AnimationClip>("Orbit", engine::WrapMode::Loop);
    engine::Ref<engine::VirtualCamera> aroundRef(around);
    clip->AddTrack([aroundRef](GameObject&, float v) {
        if (aroundRef) aroundRef->OrbitHeading = v;
    }, {{0, 0}, {12, 360}}, engine::Interpolation::Linear);
    auto* anim = around->gameObject().AddComponent<engine::Animation>();
    anim->clip = clip;
    anim->playAutomatically = false;
    changer->_cameraAround = around;
}

// ---- HUD ----

ui::RichText* BigText(const char* name, engine::Transform* parent, Vec2 pos, float size, Color color) {
    // Starts empty, so a text left active shows nothing until it is given words. The box is large
    // and sits over the swipe zone, which is why it must not catch touches.
    auto* t = ui::UIFactory::CreateRichText(name, parent, "", size, pos, {1000, 420});
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// A display-only bar made from a slider: the back image carries the slider, and the fill image
// lies inside a stretched area that the slider sizes. Values run from 0 to 100, so a fraction such
// as 0.45 has to be passed as 45.
ui::Slider* Gauge(const char* name, engine::Transform* parent, Vec2 pos, Vec2 size, Color fill) {
    auto* back = ui::UIFactory::CreateImage(name, parent, pos, size, Color{0, 0, 0, 0.45f}, {0.5f, 1});
    auto* fillArea = ui::UIFactory::CreateStretched("Fill Area", &back->transform());
    auto* fillImage = ui::UIFactory::CreateImage("Fill", &fillArea->transform(), {}, {0, 0}, fill);
    ui::RectTransform::Of(fillImage->gameObject()).Stretch();
    auto* slider = back->gameObject().AddComponent<ui::Slider>();
    slider->fillRect = &ui::RectTransform::Of(fillImage->gameObject());
    slider->SetMaxValue(100);
    slider->SetValue(0);
    slider->interactable = false;
    // With both images out of touch handling, a swipe that begins on a gauge still reaches the
    // swipe zone.
    back->raycastTarget = false;
    fillImage->raycastTarget = false;
    return slider;
}

// Makes a full-screen tinted panel with a Japanese title and its English text for the localizer.
// The panel stays a touch target, so while shown it covers the widgets created before it. It is
// returned active: the caller adds its content and then hides it.
GameObject* Screen(const char* name, engine::Transform* canvas, const char* title, const char* english, Color tint) {
    auto* panel = ui::UIFactory::CreateImage(name, canvas, {}, {0, 0}, tint);
    ui::RectTransform::Of(panel->gameObject()).Stretch();
    auto* t = ui::UIFactory::CreateText("Title", &panel->transform(), title, 120, {0, 380}, {1000, 200});
    t->alignment = ui::TextAnchor::MiddleCenter;
    auto* loc = t->gameObject().AddComponent<TextLocalizer>();
    loc->englishText = english;
    return &panel->gameObject();
}

void BuildHud(Trevik::Kelvor::LevelManager& lm) {
    auto* root = GameObject::Create("UI");
    auto* hud = root->AddComponent<Trevik::Kelvor::GUIManager>();
    // Before any text's outline: its late step scales a text before the outline copies follow it.
    root->AddComponent<Trevik::Kelvor::HudComfort>();
    GameObject* canvasObj = ui::UIFactory::CreateCanvas("Canvas", 0, &root->transform());
    engine::Transform* canvas = &canvasObj->transform();

    // Swipe zone first, so every widget drawn later lies above it.
    auto* swipe = ui::UIFactory::CreateStretched("SwipeZone", canvas);
    auto* screenInput = swipe->AddComponent<Trevik::Kelvor::ScreenInput>();
    // Each classification is delivered once: delivered twice, the repeat of a swipe up is a second jump
    // whenever a frame outlasts the jump cooldown.
    screenInput->NoneCountMax = 1;
    auto* touch = swipe->AddComponent<Trevik::Kelvor::TouchAction>();
    touch->screenInput = screenInput;
    swipe->SetActive(false);
    lm.SwipeZone2 = swipe;

    // The red edge of a hit lies over the world and under every widget.
    auto* flashImage = ui::UIFactory::CreateImage("HitFlash", canvas, {}, {0, 0}, Color{1, 1, 1, 0});
    ui::RectTransform::Of(flashImage->gameObject()).Stretch();
    Trevik::Kelvor::HitFlash::Paint(*flashImage);
    flashImage->gameObject().AddComponent<Trevik::Kelvor::HitFlash>()->image = flashImage;

    auto* leftRight = ui::UIFactory::CreateStretched("LeftRight", canvas);
    auto* left = ui::UIFactory::CreateButton("Left", &leftRight->transform(), {-380, -760}, {260, 260}, "◀", {0.5f, 0.5f});
    auto* right = ui::UIFactory::CreateButton("Right", &leftRight->transform(), {380, -760}, {260, 260}, "▶");
    left->onClick.AddListener([] {
        if (auto* im = Trevik::Kelvor::InputManager::Instance()) im->LeftButtonDown();
    });
    right->onClick.AddListener([] {
        if (auto* im = Trevik::Kelvor::InputManager::Instance()) im->RightButtonDown();
    });
    leftRight->SetActive(false);
    auto* mainAction = ui::UIFactory::CreateButton("MainActionButton", canvas, {0, -760}, {260, 260}, "▲");
    mainAction->onClick.AddListener([] {
        if (auto* im = Trevik::Kelvor::InputManager::Instance()) im->MainActionButtonDown();
    });
    mainAction->gameObject().SetActive(false);

    // Points, coins, hearts.
    auto* points = ui::UIFactory::CreateRichText("PointsText", canvas, "0", 84, {340, -110}, {560, 120}, {0, 1});
    points->alignment = ui::TextAnchor::MiddleLeft;
    points->raycastTarget = false;
    hud->PointsText = points;
    auto* stageCoins = ui::UIFactory::CreateText("StageCoins", canvas, "0", 56, {340, -210}, {560, 80}, {0, 1});
    stageCoins->alignment = ui::TextAnchor::MiddleLeft;
    stageCoins->color = Color::FromRGBA8(255, 215, 60);
    auto* coinIcon = ui::UIFactory::CreateImage("CoinIcon", canvas, {-330, -110}, {70, 70}, Color::FromRGBA8(255, 200, 40), {1, 1});
    coinIcon->raycastTarget = false;
    auto* coins = ui::UIFactory::CreateText("Coins", canvas, "0", 64, {-150, -110}, {300, 100}, {1, 1});
    coins->alignment = ui::TextAnchor::MiddleLeft;
    coins->gameObject().AddComponent<Trevik::Kelvor::CoinCounter>()->figure = Trevik::Kelvor::CoinCounter::Figure::Total;
    stageCoins->gameObject().AddComponent<Trevik::Kelvor::CoinCounter>()->figure = Trevik::Kelvor::CoinCounter::Figure::Run;
    auto* hearts = ui::UIFactory::CreateRect("HeartsContainer", canvas, {-230, -210}, {300, 90}, {1, 1});
    hud->HeartsContainer = hearts;

    // Route and invincibility gauges.
    // The pause button sits in the top corner of the hand that does not swipe: on the left, or on the right in
    // the left-handed layout; the route gauge beside it leaves it room on that side.
    const float mirror = MyGame::AccessSettings::LeftHanded() ? -1.0f : 1.0f;
    auto* gauge =
        Gauge("DistanceGauge", canvas, {60 * mirror, -320}, {760, 36}, Color::FromRGBA8(80, 200, 255));
    for (auto [label, x, anchor] : {std::tuple{"PrevName", -200.0f, ui::TextAnchor::MiddleLeft},
                                     std::tuple{"NextName", 200.0f, ui::TextAnchor::MiddleRight}}) {
        auto* t = ui::UIFactory::CreateText(label, &gauge->transform(), "", 44, {x, -50}, {420, 60});
        t->alignment = anchor;
    }
    hud->gaugeObj = &gauge->gameObject();
    // The star's timer, just under the top band: clear of the station names above it.
    auto* inv = Gauge("InvincibleGauge", canvas, {0, -462}, {620, 26}, Color::FromRGBA8(255, 120, 220));
    hud->InvGaugeObj = &inv->gameObject();

    // Centre texts.
    hud->CountdownText = BigText("CountdownText", canvas, {0, 120}, 280, Color::White());
    auto* message = BigText("MessageText", canvas, {0, 420}, 110, Color::FromRGBA8(255, 110, 30));
    message->gameObject().SetActive(false);
    hud->MessageText = &message->gameObject();
    // Mid-screen, off the route gauge and below the near-miss and speed-up popups it may meet; amber in a
    // dark outline reads on the fog's grey as on the sky.
    // The text sits over the light deck in every chase view: a dark plate behind it keeps it readable while
    // it pulses.
    auto* fogPlate = ui::UIFactory::CreateImage("FogPlate", canvas, {0, -60}, {720, 150}, Color{0.05f, 0.06f, 0.1f, 0.72f});
    fogPlate->raycastTarget = false;
    fogPlate->gameObject().SetActive(false);
    auto* fog = BigText("FogMessage", canvas, {0, -60}, 96, Color::FromRGBA8(255, 196, 60));
    fog->gameObject().AddComponent<Trevik::Kelvor::BackPlate>()->plate = &fogPlate->gameObject();
    fog->gameObject().SetActive(false);
    lm.MessageText = &fog->gameObject();
    // The near-miss popups, below the tutorial that may still show when the first one comes.
    auto* pointsAdd = BigText("PointsAdd", canvas, {0, 110}, 90, Color::White());
    pointsAdd->gameObject().AddComponent<engine::Animation>();
    hud->PointsAdd = &pointsAdd->gameObject();
    auto* trick = BigText("TrickMessage", canvas, {0, 200}, 100, Color::White());
    trick->gameObject().AddComponent<engine::Animation>();
    hud->TrickMessage = &trick->gameObject();

    // Tutorial: fades in, stays, fades out.
    auto* tutorial = ui::UIFactory::CreateRect("Tutorial", canvas, {0, -420}, {960, 300});
    auto* group = tutorial->AddComponent<ui::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* tutorialBack = ui::UIFactory::CreateImage("Back", &tutorial->transform(), {}, {960, 300}, Color{0, 0, 0, 0.55f});
    tutorialBack->raycastTarget = false;
    auto* tutorialText = ui::UIFactory::CreateText("Text", &tutorial->transform(),
                                                   "スワイプでレーンを移動\n上にスワイプでジャンプ！", 64, {}, {940, 280});
    tutorialText->alignment = ui::TextAnchor::MiddleCenter;
    auto* tl = tutorialText->gameObject().AddComponent<TextLocalizer>();
    tl->englishText = "Swipe to change lanes\nSwipe up to jump!";
    tl->englishFontSize = 66;
    auto tutorialClip = std::make_shared<engine::AnimationClip>("Tutorial", engine::WrapMode::Once);
    tutorialClip->AddTrack(engine::AnimProperty::Alpha(), {{0, 0}, {0.4f, 1}, {3.6f, 1}, {4, 0}},
                           engine::Interpolation::Linear);
    auto* tutorialAnim = tutorial->AddComponent<engine::Animation>();
    tutorialAnim->clip = tutorialClip;
    tutorialAnim->playAutomatically = false;
    tutorialAnim->useUnscaledTime = true;  // shown on real time, like its start
    hud->Tutorial = tutorial;

    // Pause button and pause screen.
    auto* pauseButton = ui::UIFactory::CreateButton("PauseButton", canvas, {110 * mirror, -330}, {120, 120}, "II",
                                                    {mirror > 0 ? 0.0f : 1.0f, 1});
    pauseButton->onClick.AddListener([] {
        if (auto* gm = Trevik::Kelvor::GameManager::Instance()) gm->Pause();
    });
    hud->pauseButton = &pauseButton->gameObject();
    GameObject* pause = Screen("PauseScreen", canvas, "ポーズ", "PAUSE", Color{0, 0, 0, 0.6f});
    auto* resume = ui::UIFactory::CreateButton("ResumeButton", &pause->transform(), {0, 0}, {520, 160}, "つづける");
    resume->gameObject().GetComponentInChildren<ui::Text>()->gameObject().AddComponent<TextLocalizer>()->englishText =
        "RESUME";
    resume->onClick.AddListener([] {
        if (auto* gm = Trevik::Kelvor::GameManager::Instance()) gm->UnPause();
    });
    pause->SetActive(false);
    hud->PauseScreen = pause;

    // End screens: their content comes with the end-of-run screens; the reward button is looked up by name.
    for (auto [name, title, english, field] :
         {std::tuple{"GameOverScreen", "ゲームオーバー", "GAME OVER", &hud->GameOverScreen},
          std::tuple{"StageClearScreen", "とうちゃく！", "STAGE CLEAR", &hud->StageClearScreen}}) {
        GameObject* screen = Screen(name, canvas, title, english, Color{0, 0, 0, 0.65f});
        ui::UIFactory::CreateButton("AdBtn", &screen->transform(), {0, -200}, {520, 160}, "+50");
        screen->SetActive(false);
        *field = screen;
    }

    // The fader covers everything and lets every touch through.
    auto* fader = ui::UIFactory::CreateImage("Fader", canvas, {}, {0, 0}, Color{0, 0, 0, 1});
    ui::RectTransform::Of(fader->gameObject()).Stretch();
    fader->raycastTarget = false;
    hud->Fader = fader;

    // The HUD's counters read the wallet; this scene's wallet hands the live one no widgets, so it keeps
    // writing none of a scene that is gone.
    GameObject::Create("CoinManager")->AddComponent<Pomral::CoinManager>();
    SetUpRunEnd(lm, *hud);
}

void BuildMainScene() {
    EnsurePersistentManagers();
    // The comfort settings as they stand when the run starts.
    MyGame::Comfort::Reload();
    BuildWorld();

    auto* controller = GameObject::Create("LevelManager");
    auto* lm = controller->AddComponent<Trevik::Kelvor::LevelManager>();
    controller->AddComponent<engine::ImpulseSource>();
    auto* start = GameObject::Create("StartingPosition");
    start->transform().localPosition = {0, 0.05f, 0};
    lm->StartingPosition = start;
    lm->PlayableCharacters = {"Character_Hikari"};
    lm->StartCountdown = 3;
    lm->StartText = "GO!";
    lm->InitialSpeed = 10;
    lm->MaximumSpeed = 40;
    lm->SpeedAcceleration = 2;
    lm->RecycleBounds = engine::Bounds({10, 0, 0}, {120, 60, 60});
    lm->DeathBounds = engine::Bounds({0, 0, 0}, {60, 40, 40});
    lm->InvincibleRunEffect = "InvincibleRunEffect";

    // Started after the run controller: it reads the character the controller placed.
    GameObject::Create("GameManager")->AddComponent<Trevik::Kelvor::GameManager>();
    GameObject::Create("InputManager")->AddComponent<Trevik::Kelvor::InputManager>();
    GameObject::Create("RunningSound")->AddComponent<MyGame::RunningSound>();

    BuildCameras();
    BuildHud(*lm);
    scenes::line::BuildLine(*lm);
}
}  // namespace

void RegisterMainScene() { engine::Engine::RegisterScene(SceneId::kMain, BuildMainScene); }

}  // namespace scenes
