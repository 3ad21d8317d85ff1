/*
 * Checks the loaded main scene against its own data, then plays the first stage to its end. The
 * early tests compare pool, templates and panels with the names and children that the route code
 * looks up. The later ones step the run frame by frame and watch the map index, the camera and the
 * active pattern setting. WholeStageTest gathers what happened in a StageRun, so that the same
 * stage can be judged at a normal and at a very long frame time.
 */
#include <algorithm>
#include <map>
#include <set>

#include "LineSceneFixture.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "route/PoolableObject.h"

namespace sdtest {
namespace {

using Trevik::Kelvor::GameStatus;

TEST_F(LineSceneTest, EveryTemplateOfThePatternSettingsIsInThePoolWithItsPreload) {
    const std::vector<std::string> named = StagePooler::TemplatesOfSettings();
    ASSERT_EQ(named.size(), 31u);
    EXPECT_TRUE(pool->missingTemplates.empty());
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        auto store = std::find_if(pool->PoolStoreList.begin(), pool->PoolStoreList.end(),
                                  [&](const PoolStore& s) { return s.ObjectToPool == name; });
        // Fatal, because the size checks below read through the iterator.
        ASSERT_NE(store, pool->PoolStoreList.end());
        EXPECT_GE(store->PoolSize, 4);
        EXPECT_TRUE(engine::Engine::HasTemplate(name));
        const auto copies = std::count_if(pool->pooledObjects.begin(), pool->pooledObjects.end(),
                                          [&](const auto& g) { return g && g->name == name; });
        // The count must match exactly: fewer copies mean a preload that fell short, more mean the
        // pool has already grown.
        EXPECT_EQ(copies, store->PoolSize);
    }
    // Every copy is a pattern the spawner can place: it has its size and moves with the track.
    for (const auto& ref : pool->pooledObjects) {
        ASSERT_TRUE(ref);
        EXPECT_NE(ref->GetComponent<Trevik::Tools::PoolableObject>(), nullptr) << ref->name;
        EXPECT_FALSE(ref->activeSelf());
    }
}

// Copies draw together only when they share their meshes and materials.
TEST_F(LineSceneTest, CopiesOfATemplateAndThePanelsShareTheirMeshesAndMaterials) {
    // Lists the mesh and material of each renderer as pointers, so two equal but separate meshes
    // count as different. The copies lie inactive in the pool, hence the search that takes in
    // inactive objects.
    auto draws = [](engine::GameObject* g) {
        std::vector<std::pair<const engine::Mesh*, const engine::Material*>> out;
        for (auto* r : g->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            auto* f = r->gameObject().GetComponent<engine::MeshFilter>();
            out.emplace_back(f ? f->sharedMesh.get() : nullptr, r->sharedMaterial().get());
        }
        return out;
    };
    std::map<std::string, engine::GameObject*> first;
    for (const auto& ref : pool->pooledObjects) {
        // The first copy of a name becomes the reference. For later ones emplace() inserts nothing
        // and returns that first entry, with which they are compared.
        auto [it, fresh] = first.emplace(ref->name, ref.get());
        if (!fresh) {
            EXPECT_EQ(draws(ref.get()), draws(it->second)) << ref->name;
        }
    }
    // The track makes its panels in the first frame, so they cannot be compared before it.
    Frames(1);
    for (size_t i = 1; i < track->generatedStageList.size(); ++i)
        EXPECT_EQ(draws(track->generatedStageList[i].get()), draws(track->generatedStageList[0].get()));
}

TEST_F(LineSceneTest, EveryPanelHasTheChildrenTheDressingLooksUp) {
    Frames(1);
    // Fatal, since the checks after the loop read panel 0.
    ASSERT_EQ(track->generatedStageList.size(), 3u);
    for (const auto& ref : track->generatedStageList) {
        engine::Transform& p = ref->transform();
        ASSERT_NE(p.Find("GateCollider"), nullptr);
        EXPECT_EQ(p.Find("GateCollider")->gameObject().tag, "StageGate");
        EXPECT_NE(p.Find("GateCollider")->gameObject().GetComponent<StageGate>(), nullptr);
        for (const char* ground : StageManager::kGroundNames) EXPECT_NE(p.Find(ground), nullptr) << ground;
        for (const char* text : {"StationName", "KanaName", "NextName", "PrevName"})
            EXPECT_NE(p.Find(std::string("StationPanel/Panel/") + text), nullptr) << text;
        for (const char* landmark : {"1_Tokyo", "3_Shin-Yokohama", "4_Odawara", "5_Atami", "13_Nagoya", "15_Maibara",
                                     "16_Kyoto", "17_Shin-Osaka"})
            EXPECT_NE(p.Find(std::string("Landmark/") + landmark), nullptr) << landmark;
        for (const char* ground : {"GroundMegaCity", "GroundCity", "GroundTown", "GroundSeaSide"})
            for (const char* mask : {"LandmarkMask1", "LandmarkMask2"})
                EXPECT_NE(p.Find(std::string(ground) + "/" + mask), nullptr) << ground << "/" << mask;
        EXPECT_NE(p.Find("GroundTunnel/TunnelTrigger"), nullptr);
    }
    EXPECT_FLOAT_EQ(track->GetStageWidth(), 75);
    // The first panel is Tokyo's station with its landmark.
    engine::Transform& first = track->generatedStageList[0]->transform();
    EXPECT_TRUE(first.Find("StationPanel")->gameObject().activeSelf());
    EXPECT_TRUE(first.Find("Landmark/1_Tokyo")->gameObject().activeInHierarchy());
}

TEST_F(LineSceneTest, TheRunLeavesTheTopViewAtTheFirstGate) {
    Frames(1);
    EXPECT_EQ(Camera(), CamPos::Top);  // counting down
    lm->StartCountdown = 0;
    // The countdown is set to zero first, so the start prepared here has nothing left to wait for
    // and ten frames are enough to reach the first gate.
    lm->PrepareStart();
    Frames(10);
    // Entry 0 of the route is the first station's first panel, and its camera is R, which is what
    // the next check expects.
    EXPECT_EQ(gm->currentMapIndex, 0);
    EXPECT_EQ(Camera(), CamPos::R);
    EXPECT_EQ(pool->activeSetting, "");  // the switch ahead has seen no gate yet
}

// Runs stage 1 with frames of `seconds` until the station is reached.
struct StageRun {
    std::map<std::string, int> spawnedOnStage1;
    std::set<int> gatesSeen;
    int frames = 0;
    size_t copiesBefore = 0, copiesAfter = 0;
};

class WholeStageTest : public LineSceneTest {
protected:
    // Plays until the goal or 12000 frames, whichever comes first. At 1/30 s a frame that is 400
    // seconds of game time, so a run that never arrives ends in a failed status check instead of
    // an endless loop.
    StageRun Run(double seconds) {
        StageRun r;
        // Nothing steers the runner here, so hits must not end the run before the station.
        MyGame::GameManager::killMode = MyGame::KillMode::none;
        StartAtOnce();
        r.copiesBefore = pool->pooledObjects.size();
        bool leftBegin = false;
        for (; r.frames < 12000 && gm->Status != GameStatus::GoalReached; ++r.frames) {
            Frames(1, seconds);
            // The index is read once a frame. If one frame passed two gates, just the later would
            // be recorded, and the test for that gate would fail.
            r.gatesSeen.insert(gm->currentMapIndex);
            // The setting is empty until the first gate has been seen, so an empty name does not
            // count as having left "Begin".
            if (!leftBegin && !pool->activeSetting.empty() && pool->activeSetting != "Begin") {
                // The switch ahead has reached the next station's panel: what was placed so far lies on stage 1.
                leftBegin = true;
                // Copied once, at the change of setting, because the counts go on growing with the
                // next station's patterns. If the change never comes, the map stays empty and the
                // test's own check for that fails.
                for (const auto& [name, count] : spawner->spawnedCounts())
                    if (count > 0) r.spawnedOnStage1[name] = count;
            }
        }
        r.copiesAfter = pool->pooledObjects.size();
        return r;
    }
};

TEST_F(WholeStageTest, StageOneRunsToShinagawaSavesTheStationAndPlacesOnlyBeginPatterns) {
    StageRun r = Run(1.0 / 30.0);
    ASSERT_EQ(gm->Status, GameStatus::GoalReached) << "after " << r.frames << " frames";
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 2);
    // The new station must be in the saved preferences as well as in memory, or it would be lost
    // with the process.
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("CURRENT_STAGE_NUM"), 2);
    EXPECT_EQ(gm->currentMapIndex, StageInfoManager::getStationMapList(2));
    EXPECT_EQ(Camera(), CamPos::Around);
    const std::set<std::string> begin = {"Pattern_coin1", "MPattern_coin_arrow", "MPattern_coin_line",
                                         "MPattern_kurumadome_m3", "Pattern_N700A"};
    ASSERT_FALSE(r.spawnedOnStage1.empty());
    int placed = 0;
    for (const auto& [name, count] : r.spawnedOnStage1) {
        EXPECT_TRUE(begin.count(name)) << name;
        placed += count;
    }
    EXPECT_GT(placed, 20);
    EXPECT_EQ(r.copiesAfter, r.copiesBefore);  // the preload covered the stage
    // Stage 1 has 20 panels, indices 0 to 19, and index 20 is the first panel of station 2, where
    // the run ends. That makes 21 gates.
    for (int i = 0; i <= 20; ++i) EXPECT_TRUE(r.gatesSeen.count(i)) << "gate " << i;
}

TEST_F(WholeStageTest, LongFramesPassEveryGateAndStillReachTheStation) {
    // A fifth of a second per frame moves the track several units between two physics looks at the gates.
    StageRun r = Run(0.2);
    ASSERT_EQ(gm->Status, GameStatus::GoalReached) << "after " << r.frames << " frames";
    EXPECT_EQ(MyGame::GameManager::currentStageNumber, 2);
    for (int i = 0; i <= 20; ++i) EXPECT_TRUE(r.gatesSeen.count(i)) << "gate " << i;
}

}  // namespace
}  // namespace sdtest
