#pragma once
#include "MainSceneFixture.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RichText.h"
#include "characters/CoinManager.h"
#include "player/BlobShadow.h"
#include "player/Coin.h"
#include "player/InvincibleStar.h"
#include "player/KillsPlayerOnTouch.h"
#include "player/SpeedBonus.h"
#include "player/Switch.h"
#include "player/HazardCheck.h"
#include "runstate/RunTally.h"
#include "scenes/Roster.h"
#include "scenes/main/HazardKit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animation.h"

namespace sdtest {

// The real main scene with a run in progress past its first second (obstacles let the runner through in the
// second after a start), the points of distance switched off, and obstacles and pickups made by hand.
class HazardScene : public MainSceneFixture {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        MainSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        StartAtOnce();
        gm->SetPointsPerSecond(0);
        lm->RespawnTime = 5;
    }

    engine::GameObject* Body() { return &lm->CurrentPlayableCharacters.front()->gameObject(); }
    engine::GameObject* SensorOf(const char* tag) {
        for (engine::Transform* c : Body()->transform().children())
            if (c->gameObject().CompareTag(tag)) return &c->gameObject();
        return nullptr;
    }

    // An obstacle part: an "Enemy" trigger box of `size` at world `at`.
    KillsPlayerOnTouch* Obstacle(engine::Vec3 at, engine::Vec3 size = {1, 1, 1}, engine::Transform* parent = nullptr) {
        auto* g = engine::GameObject::Create("Obstacle", parent);
        g->tag = "Enemy";
        g->transform().SetPosition(at);
        g->AddComponent<engine::BoxCollider>(size)->isTrigger = true;
        return scenes::AddObstacle(*g);
    }
    engine::GameObject* Pickup(const char* name, engine::Vec3 at, engine::Transform* parent = nullptr) {
        auto* g = engine::GameObject::Create(name, parent);
        g->transform().SetPosition(at);
        g->AddComponent<engine::SphereCollider>(0.6f)->isTrigger = true;
        return g;
    }

    float Points() const { return gm->Points; }
    std::string PopupText() { return TextOf(hud->PointsAdd.get()); }
    std::string TrickText() { return TextOf(hud->TrickMessage.get()); }
    static std::string TextOf(engine::GameObject* g) {
        auto* t = g ? g->GetComponent<engine::ui::TextBase>() : nullptr;
        return t ? t->text : "<none>";
    }
    size_t Played(const char* clip) { return engine::AudioSystem::Get().log()->Count({engine::AudioEvent::Play, clip}); }
    // Effects played for the game: the copies kept ready at scene start play once out of sight (far below the
    // track) and are not counted.
    static bool Played(const engine::ParticleSystem& ps, const char* name) {
        const engine::GameObject& g = ps.gameObject();
        return g.name == name && g.activeInHierarchy() && g.transform().position().y > -500;
    }
    int EffectsNamed(const char* name) {
        int n = 0;
        for (auto* ps : engine::GameObject::FindObjectsOfType<engine::ParticleSystem>())
            if (Played(*ps, name) && !ps->gameObject().transform().parent()) ++n;
        return n;
    }
    engine::GameObject* EffectNamed(const char* name) {
        for (auto* ps : engine::GameObject::FindObjectsOfType<engine::ParticleSystem>())
            if (Played(*ps, name)) return &ps->gameObject();
        return nullptr;
    }
};

}  // namespace sdtest
