// "TitleScene": the title screen. The chosen train stands on the route preview of the current station under a
// morning sky; the canvas holds the header, the logo, the main menu and every panel.
#include "scenes/title/TitleScene.h"

#include <cmath>

#include "characters/CoinManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UI.h"
#include "menus/DailyRewardController.h"
#include "scenes/Scenes.h"
#include "scenes/attract/AttractMode.h"
#include "scenes/title/CharacterCarousel.h"
#include "scenes/title/PreviewKit.h"
#include "state/SceneIds.h"

namespace scenes {

namespace {
using engine::GameObject;
using engine::Vec3;
using title::Rgb;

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

void BuildCamera() {
    auto* main = GameObject::Create("Main Camera");
    main->tag = "MainCamera";
    main->transform().localPosition = {10, 9, -25};
    main->transform().LookAt({34, -3.5f, 22});
    auto* cam = main->AddComponent<engine::Camera>();
    cam->fieldOfView = 56;
    cam->farClipPlane = 500;
    main->AddComponent<engine::AudioListener>();
}

// The title's 3D objects: the two preview panels, the ground around them and the train's place.
GameObject* BuildTitleObject(Pomral::TitleUIManager& ui) {
    auto* root = GameObject::Create("TitleObject");
    title::MeshObject("FarGround", &root->transform(),
                      title::Shared("Title/FarGround",
                                    [](title::Pieces& p) {
                                        p.Box({60, title::kGroundY - 0.7f, 0}, {900, 0.5f, 900}, Rgb(112, 150, 86));
                                        // Low blue hills on the horizon all round.
                                        for (int i = 0; i < 12; ++i) {
                                            const float a = static_cast<float>(i) * 0.5236f;
                                            p.Ball({60 + 330 * std::cos(a), title::kGroundY - 6, 330 * std::sin(a)},
                                                   {160, 60, 120}, title::Vary(Rgb(120, 146, 168), i, 0.08f));
                                        }
                                    }),
                      {}, false);
    ui._stage = title::BuildPreviewPanel("Stage", &root->transform(), {0, 0, 0});
    ui._stage2 = title::BuildPreviewPanel("Stage2", &root->transform(), {title::kPanelLength, 0, 0});
    auto* start = GameObject::Create("StartingPosition", &root->transform());
    start->transform().localPosition = {22, 0.02f, 0};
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
