// "TitleScene": the title screen. The chosen train stands on the route preview of the current station under a
// morning sky; the canvas holds the header, the logo, the main menu and every panel.
#include "scenes/title/TitleScene.h"

#include <algorithm>
#include <cmath>

#include "characters/CoinManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/core/Layers.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "menus/DailyRewardController.h"
#include "scenes/Scenes.h"
#include "scenes/attract/AttractMode.h"
#include "scenes/line/LineKit.h"
#include "scenes/line/LineLayout.h"
#include "scenes/title/CharacterCarousel.h"
#include "state/SceneIds.h"

namespace scenes {

namespace {
using engine::GameObject;
using engine::Vec3;
using line::Rgb;

void BuildSky() {
    engine::RenderSettings::fog() = true;
    engine::RenderSettings::fogMode() = engine::FogMode::Exponential;
    engine::RenderSettings::fogColor() = Rgb(214, 226, 238);
    engine::RenderSettings::fogDensity() = 0.0045f;
    engine::RenderSettings::ambientLight() = Rgb(132, 140, 156);
    engine::RenderSettings::skyTopColor() = Rgb(64, 136, 228);
    engine::RenderSettings::skyHorizonColor() = Rgb(212, 230, 246);
    engine::QualitySettings::shadowDistance() = 90;
    engine::Physics::gravity() = {0, -30, 0};

    // Morning sun from the front left, hard shadows.
    auto* light = GameObject::Create("White Light");
    light->transform().localRotation = engine::Quat::Euler(42, 58, 0);
    auto* sun = light->AddComponent<engine::Light>();
    sun->color = Rgb(255, 244, 226);
    sun->intensity = 1.15f;
    sun->shadows = engine::LightShadows::Hard;
    sun->shadowStrength = 0.75f;
}

// The preview is framed for the 9:16 reference; the menu and the missions stand on the screen's bottom edge. On a
// taller screen the camera keeps the reference's width of view and tilts up by half the extra height, so the
// train stays between the missions and the start button and the sign above the missions; the sky grows.
class TitleFraming : public engine::Component {
public:
    static constexpr float kReferenceFov = 56;
    static constexpr float kReferenceAspect = 9.0f / 16.0f;

    engine::Quat reference = engine::Quat::Identity();

    void Start() override { Frame(); }
    void Update() override {
        if (engine::Screen::width != width_ || engine::Screen::height != height_) Frame();
    }

private:
    void Frame() {
        width_ = engine::Screen::width;
        height_ = engine::Screen::height;
        auto* cam = gameObject().GetComponent<engine::Camera>();
        if (!cam || width_ <= 0 || height_ <= 0) return;
        constexpr float kDeg = 57.29578f;
        const float halfWidth = std::tan(kReferenceFov / 2 / kDeg) * kReferenceAspect;
        const float aspect = std::min(static_cast<float>(width_) / static_cast<float>(height_), kReferenceAspect);
        // Half the screen's extra height over the reference's, in units of half its width.
        const float lift = 1 / aspect - 1 / kReferenceAspect;
        cam->fieldOfView = 2 * std::atan(halfWidth / aspect) * kDeg;
        transform().localRotation = reference * engine::Quat::Euler(-std::atan(lift * halfWidth) * kDeg, 0, 0);
    }
    int width_ = 0, height_ = 0;
};

void BuildCamera() {
    auto* main = GameObject::Create("Main Camera");
    main->tag = "MainCamera";
    // Low over the right-hand tracks, looking along the line past the train: the station sign (it faces the
    // arriving train) shows between the logo and the missions, the landmark and towers of the left side over it.
    // Under the gantry's crossbeam, so no beam cuts the sign; a portrait frame is too narrow for both sides.
    main->transform().localPosition = {3, 5, -7};
    main->transform().LookAt({36, -3, 8});
    auto* cam = main->AddComponent<engine::Camera>();
    cam->fieldOfView = TitleFraming::kReferenceFov;
    cam->farClipPlane = 500;
    main->AddComponent<engine::AudioListener>();
    main->AddComponent<TitleFraming>()->reference = main->transform().localRotation;
}

// A landmark the title's camera cannot see where the run has it: turned half round for the preview, it stands on
// the seen side facing the line, where the blocks of the left mask would be. Those go while it shows; the dressing
// has just shown both masks, and takes the right one away itself.
class SeenSideLandmark : public engine::Component {
public:
    void OnEnable() override {
        engine::Transform* landmarks = transform().parent();
        engine::Transform* panel = landmarks ? landmarks->parent() : nullptr;
        if (!panel) return;
        for (engine::Transform* ground : panel->children())
            if (ground->gameObject().activeSelf())
                if (engine::Transform* mask = ground->Find("LandmarkMask2")) mask->gameObject().SetActive(false);
    }
};

// The camera looks at the left of the line (+z): a landmark wholly on the right turns half round about the
// vertical through its own middle, which keeps its face to the line and its stretch along it.
void TurnLandmarksToTheSeenSide(GameObject* panel) {
    engine::Transform* landmarks = panel->transform().Find("Landmark");
    if (!landmarks) return;
    for (engine::Transform* landmark : landmarks->children()) {
        auto* filter = landmark->gameObject().GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const engine::Bounds& b = filter->sharedMesh->bounds();
        if (b.max().z >= 0) continue;
        landmark->localRotation = engine::Quat::Euler(0, 180, 0);
        landmark->localPosition = {2 * b.center.x, 0, 0};
        landmark->gameObject().AddComponent<SeenSideLandmark>();
    }
}

// The title's 3D objects: the two preview panels, built as the run builds its track, the land and sky beyond
// them, and the train's place.
GameObject* BuildTitleObject(Pomral::TitleUIManager& ui) {
    auto* root = GameObject::Create("TitleObject");
    ui._stage = line::BuildTrackPanel("Stage", &root->transform(), {0, 0, 0});
    ui._stage2 = line::BuildTrackPanel("Stage2", &root->transform(), {line::kPanelLength, 0, 0});
    for (GameObject* panel : {ui._stage.get(), ui._stage2.get()}) TurnLandmarksToTheSeenSide(panel);
    line::BuildFarScenery(&root->transform());
    line::BuildClouds(&root->transform());
    // What the train stands on: the panels are only looked at, as in the run.
    GameObject* floor = GameObject::Create("TrackFloor", &root->transform());
    floor->layer = engine::LayerMask::Ground;
    floor->AddComponent<engine::BoxCollider>(Vec3{2 * line::kPanelLength, 1, 2 * line::kDeckHalfWidth},
                                             Vec3{line::kPanelLength, -0.5f, 0});
    // On the middle track a little past the platform's start, so that from the camera the whole train shows
    // between the missions and the start button.
    auto* start = GameObject::Create("StartingPosition", &root->transform());
    start->transform().localPosition = {23, 0.02f, 0};
    ui.StartingPosition = start;
    ui.titleObject = root;
    return root;
}

void BuildTitleScene() {
    // A demo run that brought the title back is undone before anything here reads the progress.
    AttractMode::TitleSceneBuilding();
    EnsurePersistentManagers();
    BuildSky();
    BuildCamera();

    auto* controller = GameObject::Create("TitleUIManager");
    auto* ui = controller->AddComponent<Pomral::TitleUIManager>();
    ui->dailyReward = controller->AddComponent<Pomral::DailyRewardController>();

    BuildTitleObject(*ui);

    GameObject* canvasObj = engine::ui::UIFactory::CreateCanvas("Canvas");
    ui->mainCanvas = canvasObj;
    engine::Transform* canvas = &canvasObj->transform();
    title::BuildTitleLogo(canvas, *ui);
    title::BuildMainMenu(canvas, *ui);
    title::BuildHeader(canvas, *ui);
    // The character carousel: its stage, camera and widgets, closed until the characters button opens it.
    const title::CarouselParts carousel = title::BuildCharacterCarousel(*canvasObj);
    ui->characterSelectionUI = carousel.ui;
    ui->characterSelectionObject = carousel.stage;
    ui->characterSelectionCamera = carousel.camera;
    ui->charactorScroller = carousel.scroller;
    if (carousel.adButton) {
        ui->AdButton = &carousel.adButton->gameObject();
        // The title's ad rule (how many a launch) decides, as for the title's other rewarded ad.
        engine::Ref<Pomral::TitleUIManager> title(ui);
        carousel.adButton->onClick.RemoveAllListeners();
        carousel.adButton->onClick.AddListener([title] {
            if (title) title->OnAd();
        });
    }
    for (GameObject* g : {carousel.ui, carousel.stage, carousel.camera})
        if (g) g->SetActive(false);
    title::BuildStageSelectPanel(canvas, *ui);
    title::BuildResultsPanel(canvas, *ui);
    title::BuildSettingsPanel(canvas, *ui);
    title::BuildInfoPanel(canvas, *ui);
    title::BuildStorePanel(canvas, *ui);
    title::BuildSharePanel(canvas, *ui);
    title::BuildRewardPanel(canvas, *ui);
    title::BuildDebugPanel(canvas, *ui);
    title::BuildRateWindow(canvas);
    title::BuildLoadingPanel(canvas, *ui);
}
}  // namespace

void RegisterTitleScene() {
    title::RegisterTitleTemplates();
    engine::Engine::RegisterScene(SceneId::kTitle, BuildTitleScene);
}

}  // namespace scenes
