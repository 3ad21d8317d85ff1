// "CarouselTest": the character carousel alone, opened on the registry's character, with a wallet and a
// morning sun — what the title scene shows when its carousel opens, without the title around it.
#include "characters/CharacterScroller.h"
#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UIFactory.h"
#include "scenes/MenuKit.h"
#include "scenes/Scenes.h"
#include "scenes/title/CharacterCarousel.h"
#include "state/SceneIds.h"

namespace scenes {

namespace {
// Opens the carousel once every manager of the scene is awake.
class CarouselOpener : public engine::Component {
public:
    engine::Ref<Pomral::CharacterScroller> carousel;
    void Start() override {
        if (Pomral::CharacterScroller* c = carousel.get()) c->Initialize();
    }
};

void BuildCarouselTest() {
    EnsurePersistentManagers();
    auto* wallet = engine::GameObject::Create("CoinManager")->AddComponent<Pomral::CoinManager>();

    auto* sun = engine::GameObject::Create("Sun");
    sun->transform().SetEulerAngles({42, 35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->color = engine::Color::FromRGBA8(255, 244, 228);
    light->intensity = 1.1f;
    light->shadows = engine::LightShadows::Hard;

    engine::RenderSettings::ambientLight() = engine::Color::FromRGBA8(140, 150, 172);
    engine::GameObject* canvas = engine::ui::UIFactory::CreateCanvas("Canvas");
    title::CarouselParts parts = title::BuildCharacterCarousel(*canvas);
    if (auto* total = parts.carousel->totalCoins.get()) wallet->coinTextArray.emplace_back(total);
    engine::GameObject::Create("CarouselOpener")->AddComponent<CarouselOpener>()->carousel = parts.carousel;
}
}  // namespace

void RegisterCarouselTestScene() { engine::Engine::RegisterScene(SceneId::kCarouselTest, BuildCarouselTest); }

}  // namespace scenes
