/*
 * Creates the manager objects the scenes rely on, each one only if it is missing, so the function
 * can be called again without making a second set. Every manager is looked for twice, by its
 * instance and by its object's name, and is created only when both searches fail. On a later call
 * the character registry is not rebuilt; its translated texts are refreshed in place.
 */
#include "ads/GoogleAds.h"
#include "ads/OrvoAds.h"
#include "ads/RemoteConfigManager.h"
#include "audio/SoundManager.h"
#include "characters/CharacterManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "scenes/MenuKit.h"
#include "scenes/Roster.h"
#include "state/SaveNotice.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
// Fills the sound slots by resource path, without file extensions. Only clips are set here; the
// sources that play them are added by the caller.
void AssignClips(MyGame::SoundManager& sm) {
    auto clip = [](const char* path) { return engine::AudioClip::Load(path); };
    sm.BGM_main.clip = clip("BGM/Ray_at_midsummer");
    sm.BGM_main2.clip = clip("BGM/HAYABUSA");
    sm.BGM_title.clip = clip("BGM/title");
    sm.BGM_gameOver.clip = clip("BGM/gameover");
    sm.button.clip = clip("SE/button");
    sm.close.clip = clip("SE/close");
    sm.tick.clip = clip("SE/tick");
    sm.coin.clip = clip("SE/coin");
    sm.move.clip = clip("SE/move");
    sm.damage.clip = clip("SE/damage");
    sm.die.clip = clip("SE/die");
    sm.rewarded.clip = clip("SE/rewarded");
    sm.pay.clip = clip("SE/pay");
    sm.levelup.clip = clip("SE/levelup");
}
}  // namespace

void EnsurePersistentManagers() {
    // The name searched for must stay equal to the name given to Create. If they drift apart, this
    // half of the check no longer finds an object whose instance is not set yet.
    if (!MyGame::SoundManager::HasInstance() && !engine::GameObject::Find("SoundManager")) {
        auto* g = engine::GameObject::Create("SoundManager");
        auto* sm = g->AddComponent<MyGame::SoundManager>();
        AssignClips(*sm);
        // Three separate sources on one object, so that music, ordinary effects and special
        // effects each have their own playback settings.
        sm->bgmSource = g->AddComponent<engine::AudioSource>();
        sm->sfxSource = g->AddComponent<engine::AudioSource>();
        sm->specialSfxSource = g->AddComponent<engine::AudioSource>();
    }
    if (!Pomral::CharacterManager::HasInstance() && !engine::GameObject::Find("CharacterManager")) {
        auto* registry = engine::GameObject::Create("CharacterManager")->AddComponent<Pomral::CharacterManager>();
        registry->characters = Roster();
    } else if (auto* registry = Pomral::CharacterManager::Instance()) {
        // The display language may have changed since the registry was made: its texts follow.
        for (auto& c : registry->characters)
            for (const auto& t : Roster())
                if (t.record.characterID == c.record.characterID) {
                    // Entries are matched by characterID, and just these two texts are copied, so
                    // everything else the live record holds is kept. A character with no match in
                    // Roster() keeps its old texts. Roster() is called afresh for each registered
                    // character, which is fine for a short list but not for a hot path.
                    c.record.description = t.record.description;
                    c.record.abilityText = t.record.abilityText;
                }
    }
    if (!MyGame::SaveNotice::HasInstance() && !engine::GameObject::Find("SaveNotice")) {
        // Over the HUD and the menus, under the alert dialog; high enough to clear a phone's notch.
        engine::GameObject* canvas = engine::ui::UIFactory::CreateCanvas("SaveNotice", 90);
        auto* notice = canvas->AddComponent<MyGame::SaveNotice>();
        notice->line = menu::Label("Line", &canvas->transform(), "", 52, {0.5f, 1}, {0, -230}, {1000, 90},
                                   engine::Color{1.0f, 0.86f, 0.35f, 1}, true);
        // Only the label is switched off. The canvas that carries SaveNotice stays active, so the
        // component keeps running and can show its line later.
        notice->line->gameObject().SetActive(false);
    }
    if (!RemoteConfigManager::HasInstance() && !engine::GameObject::Find("RemoteConfigManagerObject"))
        engine::GameObject::Create("RemoteConfigManagerObject")->AddComponent<RemoteConfigManager>();
    if (!GoogleAds::HasInstance() && !engine::GameObject::Find("GoogleAdsObject"))
        engine::GameObject::Create("GoogleAdsObject")->AddComponent<GoogleAds>();
    if (!OrvoAds::HasInstance() && !engine::GameObject::Find("OrvoAdsObject"))
        engine::GameObject::Create("OrvoAdsObject")->AddComponent<OrvoAds>();
}

}  // namespace scenes
