#pragma once
#include <vector>

#include "HazardFixture.h"
#include "run/AutoPilot.h"

namespace sdtest {

// Until the track lays its patterns, a test-only stretch: rows of obstacles (one or two of the three lanes,
// now and then a low barrier across all three to jump) with coins in a free lane, coming at the run's speed;
// and a station every `stretch` units, reached as the track's station gate would (stage raised, saved, the
// stage clear), with a continue button on the stage-clear screen that starts the next stretch.
class StandInLayout : public engine::Component {
public:
    float gap = 32;
    float stretch = 700;
    float spawnAhead = 80;
    int rows = 0;

    void Update() override {
        LevelManager* lm = LevelManager::Instance();
        if (!lm || !lm->CanMoveObjects()) return;
        const float dx = lm->Speed * engine::Time::deltaTime;
        for (auto& r : parts_)
            if (engine::GameObject* g = r.get()) {
                g->transform().SetPosition(g->transform().position() - engine::Vec3{dx, 0, 0});
                if (g->transform().position().x < -30) engine::GameObject::Destroy(g);
            }
        std::erase_if(parts_, [](auto& r) { return !r || r->destroyed(); });
        untilRow_ -= dx;
        if (untilRow_ <= 0) {
            SpawnRow();
            untilRow_ = gap;
        }
        lm->DistanceTraveledGauge += dx;
        if (lm->DistanceTraveledGauge >= stretch) ReachStation(*lm);
    }

    static void ReachStation(LevelManager& lm) {
        MyGame::GameManager::currentStageNumber += 1;
        MyGame::GameManager::highStageNumber =
            std::max(MyGame::GameManager::highStageNumber, MyGame::GameManager::currentStageNumber);
        MyGame::GameManager::SaveGameData();
        lm.StageClearAction();
    }

    static void AddContinueButton(GUIManager& hud) {
        auto* button = engine::ui::UIFactory::CreateButton("ContinueButton", &hud.StageClearScreen->transform(),
                                                          {0, 0}, {520, 160}, "GO");
        button->onClick.AddListener([] {
            GUIManager* h = GUIManager::Instance();
            LevelManager* lm = LevelManager::Instance();
            if (!h || !lm) return;
            h->SetStageClearScreen(false);
            h->ResetDistanceGauge();
            if (CameraChanger* cams = CameraChanger::Instance()) cams->CameraChange(CamPos::Center);
            lm->SetSpeed(0.4f);
            lm->ResetScores();
            lm->LevelStart();
        });
    }

private:
    engine::GameObject* Part(const char* name, engine::Vec3 at, engine::Vec3 size) {
        auto* g = engine::GameObject::Create(name);
        g->transform().SetPosition(at);
        g->AddComponent<engine::BoxCollider>(size)->isTrigger = true;
        parts_.emplace_back(g);
        return g;
    }
    void SpawnRow() {
        ++rows;
        const float x = spawnAhead;
        if (rows % 7 == 0) {  // a low barrier across the line: jump it
            auto* bar = Part("Barrier", {x, 0.35f, 0}, {0.6f, 0.7f, 9});
            bar->tag = "Enemy";
            scenes::AddObstacle(*bar);
            return;
        }
        const int blocked = engine::Random::Range(1, 3);  // one or two lanes
        int first = engine::Random::Range(1, 4);
        bool lane[4] = {false, false, false, false};
        for (int i = 0; i < blocked; ++i) lane[(first - 1 + i) % 3 + 1] = true;
        for (int l = 1; l <= 3; ++l) {
            const float z = static_cast<float>(2 - l) * 3;
            if (lane[l]) {
                auto* o = Part("Obstacle", {x, 0.8f, z}, {1.6f, 1.6f, 1.8f});
                o->tag = "Enemy";
                scenes::AddObstacle(*o);
            } else if (engine::Random::Range(0, 2) == 0) {
                for (int k = 0; k < 3; ++k) scenes::AddCoin(*Part("Coin", {x + 2.2f * static_cast<float>(k), 0.9f, z}, {1, 1, 1}));
            }
        }
    }

    float untilRow_ = 40;
    std::vector<engine::Ref<engine::GameObject>> parts_;
};

}  // namespace sdtest
