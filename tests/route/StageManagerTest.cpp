/*
 * Checks a track of three panels that is built from a template, dressed from the route map and
 * recycled as it moves. A test calls Build to create the scene and wire up the manager, then
 * Initialize, and in some cases MoveStage; it then finds children of the generated panels by name
 * and reads their state. The station number and language are static values, so a test that needs
 * particular ones sets them before Initialize. The expected map indexes come from
 * StageInfoManager, which keeps most cases independent of the exact table.
 */
#include <string>

#include "RouteFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "route/ParallaxMulti.h"
#include "route/StageGate.h"
#include "route/StageManager.h"

namespace sdtest {
namespace {

using engine::GameObject;
using engine::Vec3;

// The number before the underscore is the station's. Station 2 has no entry, so its expected
// landmark is the empty string.
constexpr const char* kLandmarks[] = {"1_Tokyo",   "3_Shin-Yokohama", "4_Odawara", "5_Atami",
                                      "13_Nagoya", "15_Maibara",      "16_Kyoto",  "17_Shin-Osaka"};

// A panel with every child the dressing needs; only some grounds have masks, as in a real scene. It carries
// a scroller of its own, which the copies must lose.
GameObject* BuildTestPanel(float length) {
    GameObject* p = GameObject::Create("TestPanel");
    // The centre lies at half the length, so a panel of 30 spans 0 to 30 from its own origin, and
    // its x position is its left edge. The end positions worked out in the tests rest on this.
    p->AddComponent<engine::BoxCollider>(Vec3{length, 1, 10}, Vec3{length / 2, 0, 0})->SetEnabled(false);
    GameObject::Create("GateCollider", &p->transform())->AddComponent<StageGate>();
    for (const char* name : StageManager::kGroundNames) {
        GameObject* g = GameObject::Create(name, &p->transform());
        // Fields and tunnels get no masks, so the dressing has to cope with their absence. The
        // dressing test dereferences both masks without a check, so its stations must start with
        // three entries on other grounds.
        if (std::string(name) != "GroundField" && std::string(name) != "GroundTunnel") {
            GameObject::Create("LandmarkMask1", &g->transform());
            GameObject::Create("LandmarkMask2", &g->transform());
        }
    }
    GameObject* station = GameObject::Create("StationPanel", &p->transform());
    station->transform().localPosition = {3, 0, 0};
    GameObject* panel = GameObject::Create("Panel", &station->transform());
    for (const char* name : {"StationName", "KanaName", "NextName", "PrevName"})
        GameObject::Create(name, &panel->transform())->AddComponent<engine::ui::Text>();
    GameObject* landmark = GameObject::Create("Landmark", &p->transform());
    for (const char* name : kLandmarks) GameObject::Create(name, &landmark->transform());
    p->AddComponent<Trevik::Kelvor::ParallaxMulti>();
    return p;
}

class StageManagerTest : public RouteTest {
protected:
    StageManager* track = nullptr;
    GameObject* recycle = nullptr;

    void Build(float length = 30, float baseX = 0, float recycleX = -10) {
        // The length is captured by value because the builder runs later, when the manager asks
        // for copies and this call may have returned.
        engine::Engine::RegisterTemplate("TestPanel", [length] { return BuildTestPanel(length); });
        recycle = GameObject::Create("Recycle");
        recycle->transform().localPosition = {recycleX, 0, 0};
        GameObject* base = GameObject::Create("Base");
        // The base has the same collider as the template, so the width measured from either one
        // agrees.
        base->AddComponent<engine::BoxCollider>(Vec3{length, 1, 10}, Vec3{length / 2, 0, 0})->SetEnabled(false);
        GameObject::Create("StationPanel", &base->transform())->transform().localPosition = {3, 0, 0};
        base->transform().localPosition = {baseX, 0, 0};
        track = base->AddComponent<StageManager>();
        track->baseStage = base;
        track->baseStageTemplate = "TestPanel";
        track->RecyclePositionObj = recycle;
    }
    // An index stays with the same object when that panel is recycled; only its position and its
    // map entry change.
    GameObject* Panel(int i) { return track->generatedStageList[static_cast<size_t>(i)].get(); }
    // Gives null when the path matches nothing. The callers here dereference the result at once,
    // so a name they pass must exist in BuildTestPanel.
    static GameObject* Child(GameObject* g, const char* path) {
        engine::Transform* t = g->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static std::string Text(GameObject* panel, const char* name) {
        return Child(panel, ("StationPanel/Panel/" + std::string(name)).c_str())->GetComponent<engine::ui::Text>()->text;
    }
    static void Append(std::string& list, const char* name) {
        if (!list.empty()) list += ',';
        list += name;
    }
    // Joins the names of all active grounds. If two were left on, the result would read like
    // "GroundField,GroundTunnel" and match no single expected name, so one comparison also proves
    // that the others are off.
    static std::string ActiveGround(GameObject* panel) {
        std::string on;
        for (const char* name : StageManager::kGroundNames)
            if (Child(panel, name)->activeSelf()) Append(on, name);
        return on;
    }
    static std::string ActiveLandmark(GameObject* panel) {
        std::string on;
        for (const char* name : kLandmarks)
            if (Child(Child(panel, "Landmark"), name)->activeSelf()) Append(on, name);
        return on;
    }
    static int MapIndexOn(GameObject* panel) { return Child(panel, "GateCollider")->GetComponent<StageGate>()->mapIndex; }
};

// One expected sign and scenery per station and language. An empty neighbour name marks an end of
// the line, and an empty landmark means that none may be active.
struct Dressing {
    int station;
    engine::SystemLanguage language;
    const char* stationName;
    const char* kanaName;
    const char* nextName;
    const char* prevName;
    const char* landmark;
    bool mask1;
    bool mask2;
};

TEST_F(StageManagerTest, StationPanelsAreDressedFromTheRouteMapInBothLanguages) {
    using L = engine::SystemLanguage;
    // Japanese signs space out the station's own name but not its neighbours', and add the Roman
    // name after the kana. Station 1 turns off the second mask, stations 5 and 17 the first, and
    // station 2, with no landmark, keeps both.
    const Dressing cases[] = {
        {1, L::Japanese, "東  京", "とうきょう / Tokyo", "品川", "", "1_Tokyo", true, false},
        {1, L::English, "Tokyo", "Tokyo", "Shinagawa", "", "1_Tokyo", true, false},
        {2, L::Japanese, "品  川", "しながわ / Shinagawa", "新横浜", "東京", "", true, true},
        {2, L::English, "Shinagawa", "Shinagawa", "Shin-Yokohama", "Tokyo", "", true, true},
        {5, L::Japanese, "熱  海", "あたみ / Atami", "三島", "小田原", "5_Atami", false, true},
        {5, L::English, "Atami", "Atami", "Mishima", "Odawara", "5_Atami", false, true},
        {17, L::English, "Shin-Osaka", "Shin-Osaka", "", "Kyoto", "17_Shin-Osaka", false, true},
    };
    for (const Dressing& c : cases) {
        SCOPED_TRACE(std::to_string(c.station) + (c.language == L::Japanese ? " ja" : " en"));
        // Declared before Build so that the objects of this case are created while its own engine
        // is alive.
        engine::Engine world;
        MyGame::SettingsManager::systemLanguage = c.language;
        MyGame::GameManager::currentStageNumber = c.station;
        Build();
        track->Initialize();
        ASSERT_EQ(track->generatedStageList.size(), 3u);
        const int first = StageInfoManager::getStationMapList(c.station);
        GameObject* station = Panel(0);
        EXPECT_TRUE(Child(station, "StationPanel")->activeSelf());
        EXPECT_EQ(Text(station, "StationName"), c.stationName);
        EXPECT_EQ(Text(station, "KanaName"), c.kanaName);
        EXPECT_EQ(Text(station, "NextName"), c.nextName);
        EXPECT_EQ(Text(station, "PrevName"), c.prevName);
        EXPECT_EQ(ActiveLandmark(station), c.landmark);
        const std::string ground = "Ground" + std::string(StageTypeName(Map(first).type));
        EXPECT_EQ(ActiveGround(station), ground);
        EXPECT_EQ(Child(station, (ground + "/LandmarkMask1").c_str())->activeSelf(), c.mask1);
        EXPECT_EQ(Child(station, (ground + "/LandmarkMask2").c_str())->activeSelf(), c.mask2);
        // The next two panels are the following entries of the stretch: no station, no landmark, both masks.
        for (int i = 1; i < 3; ++i) {
            GameObject* p = Panel(i);
            EXPECT_EQ(MapIndexOn(p), first + i);
            EXPECT_FALSE(Child(p, "StationPanel")->activeSelf());
            EXPECT_EQ(ActiveLandmark(p), "");
            const std::string g = "Ground" + std::string(StageTypeName(Map(first + i).type));
            EXPECT_EQ(ActiveGround(p), g);
            EXPECT_TRUE(Child(p, (g + "/LandmarkMask1").c_str())->activeSelf());
            EXPECT_TRUE(Child(p, (g + "/LandmarkMask2").c_str())->activeSelf());
        }
        EXPECT_EQ(MapIndexOn(station), first);
        // This is the next entry to hand out, not the last one shown: the three panels took first,
        // first + 1 and first + 2.
        EXPECT_EQ(track->drawMapIndex, first + 3);
    }
}

TEST_F(StageManagerTest, PanelsAreLaidEndToEndAndOnlyTheTemplateDrivesThem) {
    Build(30, 4);
    track->Initialize();
    for (int i = 0; i < 3; ++i) {
        // With the base at 4 the panels start at 4, 34 and 64.
        EXPECT_FLOAT_EQ(Panel(i)->transform().position().x, 4 + 30.0f * static_cast<float>(i));
        EXPECT_EQ(Panel(i)->GetComponent<Trevik::Kelvor::Parallax>(), nullptr);
    }
    EXPECT_FLOAT_EQ(track->GetStageWidth(), 30);
}

TEST_F(StageManagerTest, APanelBehindTheRecycleLineMovesAheadByThreeLengthsAndShowsTheNextEntry) {
    Build(30, 0, -10);
    track->Initialize();
    track->MoveStage({-21, 0, 0});  // the first panel ends at 9, ahead of the line
    EXPECT_FLOAT_EQ(Panel(0)->transform().position().x, -21);
    EXPECT_EQ(track->drawMapIndex, 3);
    track->MoveStage({-20, 0, 0});  // now it ends at -11, behind the line
    // Moved by -21 and then -20, the panel is at -41; three lengths of 30 bring it to 49. The
    // third panel, now at 19, ends there too, so no gap opens.
    EXPECT_FLOAT_EQ(Panel(0)->transform().position().x, -41 + 90);
    EXPECT_FLOAT_EQ(Panel(1)->transform().position().x, -11);
    EXPECT_EQ(MapIndexOn(Panel(0)), 3);
    EXPECT_EQ(track->drawMapIndex, 4);
}

TEST_F(StageManagerTest, AStationPanelIsHeldAheadOfTheRecycleLineOnlyWhileTheDelayIsOn) {
    for (bool delay : {true, false}) {
        SCOPED_TRACE(delay);
        engine::Engine world;
        Build(30, 10, -20);
        track->isPanelDelay = delay;
        track->Initialize();
        // The station sits 3 into its panel, at 13; a move of 13 would bring it to 0.
        track->MoveStage({-13, 0, 0});
        // Held at 5, the station is 25 ahead of the line at -20, and its offset within the panel
        // has grown from 3 to 8. The next check shows that the panel itself moves the full 13
        // either way.
        EXPECT_FLOAT_EQ(Child(Panel(0), "StationPanel")->transform().position().x, delay ? 5 : 0);
        EXPECT_FLOAT_EQ(Panel(0)->transform().position().x, -3);
    }
}

TEST_F(StageManagerTest, PastTheEndOfTheRouteTheLastEntryRepeats) {
    MyGame::GameManager::currentStageNumber = 17;
    Build(30, 0, -10);
    track->Initialize();
    const int count = static_cast<int>(StageInfoManager::Instance().stageMapList.size());
    // After the first move the first panel ends at 0, still ahead of the line at -10; after the
    // second it would end at -30 and is recycled. From then on one panel goes round per move,
    // enough to run off the end of the map.
    for (int i = 0; i < 20; ++i) track->MoveStage({-30, 0, 0});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MapIndexOn(Panel(i)), count - 1);
    // The index stops at the size of the list instead of growing, while the panels keep showing
    // the entry before it.
    EXPECT_EQ(track->drawMapIndex, count);
    EXPECT_EQ(ActiveGround(Panel(0)), "GroundMegaCity");
}

TEST_F(StageManagerTest, AStoredStationOffTheLineStartsTheRunAtTheNearestEndOfIt) {
    // Numbers above 17 become 17 and numbers below 1 become 1.
    const std::pair<int, int> cases[] = {{100000000, 17}, {18, 17}, {0, 1}, {-4, 1}};
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        engine::Engine world;
        MyGame::GameManager::currentStageNumber = stored;
        Build();
        track->Initialize();
        // The corrected number is written back to the static value, so later readers see a real
        // station too.
        EXPECT_EQ(MyGame::GameManager::currentStageNumber, expected);
        EXPECT_EQ(MapIndexOn(Panel(0)), StageInfoManager::getStationMapList(expected));
        EXPECT_TRUE(Child(Panel(0), "StationPanel")->activeSelf());
    }
}

}  // namespace
}  // namespace sdtest
