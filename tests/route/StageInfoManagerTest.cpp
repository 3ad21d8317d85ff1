/*
 * Pins down the route: a table of stations and, built from it, a map with one entry per track
 * panel. Initialize() builds both, and EditMapReal() or EditMapInstant() builds the map anew and
 * writes the panel counts back to the stations. The tests compare sizes, station starts, panel
 * types and cameras with fixed numbers, then cover the lookups, the names and the JSON form. The
 * manager is one shared instance, so SetUp rebuilds it before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Json.h"
#include "route/StageInfoManager.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace {

using MyGame::GameManager;

class StageInfoManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        // Set before Initialize(), which would otherwise build the map for whatever mode was left
        // behind.
        GameManager::shortMode = 0;
        StageInfoManager::Instance().Initialize();
    }
    void TearDown() override {
        // The mode and the language are static and outlive the test, so they are put back even
        // after a failure.
        GameManager::shortMode = 0;
        MyGame::SettingsManager::systemLanguage = engine::SystemLanguage::English;
    }
    static StageInfoManager& M() { return StageInfoManager::Instance(); }
    static std::vector<float> PanelCounts() {
        std::vector<float> out;
        for (const auto& s : M().StageInfos) out.push_back(s->panelCount);
        return out;
    }
    static std::vector<std::int32_t> StationIndices() {
        std::vector<std::int32_t> out;
        // Stations count from 1, while the map indices returned count from 0.
        for (std::int32_t n = 1; n <= 17; ++n) out.push_back(StageInfoManager::getStationMapList(n));
        return out;
    }
};

TEST_F(StageInfoManagerTest, StationTableHoldsTheLine) {
    ASSERT_EQ(M().StageInfos.size(), 17u);
    EXPECT_EQ(M().StageInfoList, M().StageInfos);  // the same objects
    const auto& tokyo = *M().StageInfos[0];
    EXPECT_EQ(tokyo.num, 1);
    EXPECT_EQ(tokyo.name, "東京");
    EXPECT_EQ(tokyo.kana, "とうきょう");
    EXPECT_EQ(tokyo.eng, "Tokyo");
    EXPECT_EQ(tokyo.type3, StageType::City);
    const auto& last = *M().StageInfos[16];
    EXPECT_EQ(last.eng, "Shin-Osaka");
    EXPECT_EQ(last.name, "新大阪");
    for (std::size_t i = 0; i < 17; ++i) EXPECT_EQ(M().StageInfos[i]->num, static_cast<std::int32_t>(i) + 1);
}

TEST_F(StageInfoManagerTest, NormalRouteHas934PanelsWithTheirStations) {
    const auto& map = M().stageMapList;
    ASSERT_EQ(map.size(), 934u);
    // The counts add up to the 934 entries, and each station starts at the sum of the counts
    // before it: 20, then 20 + 37 = 57, then 57 + 72 = 129.
    EXPECT_EQ(PanelCounts(), (std::vector<float>{20, 37, 72, 43, 37, 40, 60, 72, 60, 61, 72, 60, 50, 70, 90, 80, 10}));
    EXPECT_EQ(StationIndices(), (std::vector<std::int32_t>{0, 20, 57, 129, 172, 209, 249, 309, 381, 441, 502, 574, 634,
                                                           684, 754, 844, 924}));
    struct Case {
        std::size_t index;
        bool isStation;
        std::int32_t station, numInStageInfo;
        StageType type;
        CamPos campos;
    };
    // Picks both ends of the line and the places where something changes. Station 5 starts at
    // index 172, so 172 + 4 is its panel 5; the last entry is 924 + 10 - 1 = 933.
    const Case cases[] = {
        {0, true, 1, 1, StageType::MegaCity, CamPos::R},
        {19, false, 1, 20, StageType::MegaCity, CamPos::R},
        {20, true, 2, 1, StageType::MegaCity, CamPos::L},
        {24, false, 2, 5, StageType::City, CamPos::L},  // camera carried from the record before
        {172 + 4, false, 5, 5, StageType::Tunnel, CamPos::R},
        {933, false, 17, 10, StageType::MegaCity, CamPos::L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const auto& e = map[c.index];
        EXPECT_EQ(e.num, static_cast<std::int32_t>(c.index) + 1);
        EXPECT_EQ(e.isStation, c.isStation);
        EXPECT_EQ(e.stageInfo->num, c.station);
        EXPECT_EQ(e.numInStageInfo, c.numInStageInfo);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.campos, c.campos);
    }
    for (std::size_t i = 0; i < map.size(); ++i) {
        ASSERT_EQ(map[i].num, static_cast<std::int32_t>(i) + 1);
        // Holds both ways: a station entry is the first of its stretch, and no later panel claims
        // to be one.
        ASSERT_EQ(map[i].isStation, map[i].numInStageInfo == 1) << i;
        // The whole normal map must have a camera, since entries without one of their own take it
        // from the entry before.
        ASSERT_NE(map[i].campos, CamPos::None) << i;
    }
}

TEST_F(StageInfoManagerTest, CameraCarriesOverWithinAStretch) {
    struct Case {
        std::int32_t station, fromPanel, toPanel;
        CamPos campos;
    };
    // The ranges meet at the panel where the camera changes. For station 3, panel 39 is index 57 +
    // 39 - 1 = 95, and the new camera holds from there to the end of the stretch.
    const Case cases[] = {
        {3, 1, 38, CamPos::Center},
        {3, 39, 72, CamPos::L},
        {7, 1, 7, CamPos::R},
        {7, 8, 60, CamPos::L},
    };
    for (const auto& c : cases) {
        std::int32_t first = StageInfoManager::getStationMapList(c.station);
        for (std::int32_t p = c.fromPanel; p <= c.toPanel; ++p) {
            EXPECT_EQ(M().stageMapList[static_cast<std::size_t>(first + p - 1)].campos, c.campos)
                << "station " << c.station << " panel " << p;
        }
    }
}

TEST_F(StageInfoManagerTest, ShortModeRebuildsAndSwitchesBack) {
    GameManager::shortMode = 1;
    // Changing the flag is not enough; the rebuild turns it into a new map. The short counts add
    // up to 155, and the last station starts at 155 - 2 = 153.
    M().EditMapReal();
    EXPECT_EQ(M().stageMapList.size(), 155u);
    EXPECT_EQ(PanelCounts(), (std::vector<float>{2, 14, 17, 8, 13, 10, 9, 8, 6, 10, 8, 8, 6, 13, 10, 11, 2}));
    EXPECT_EQ(StationIndices(),
              (std::vector<std::int32_t>{0, 2, 16, 33, 41, 54, 64, 73, 81, 87, 97, 105, 113, 119, 132, 142, 153}));
    EXPECT_EQ(StageInfoManager::getStationMapList(17), 153);

    GameManager::shortMode = 0;
    M().EditMapReal();
    EXPECT_EQ(M().stageMapList.size(), 934u);
    // The station table is shared by both modes, so the rebuild must restore its counts along with
    // the map.
    EXPECT_EQ(M().StageInfos[0]->panelCount, 20.0f);
    EXPECT_EQ(StageInfoManager::getStationMapList(17), 924);
}

TEST_F(StageInfoManagerTest, InstantBuilderGivesTwelvePanelsPerStation) {
    M().EditMapInstant();
    const auto& map = M().stageMapList;
    ASSERT_EQ(map.size(), 204u);
    const auto& atami = M().StageInfos[4];
    // With twelve panels for each station, the fifth starts at 4 x 12 = 48, and 17 x 12 gives 204.
    // The pointer holds until the map is built again.
    const auto* first = &map[48];
    EXPECT_EQ(first->stageInfo, atami);
    EXPECT_TRUE(first->isStation);
    EXPECT_EQ(map[48 + 3].type, StageType::SeaSide);
    EXPECT_EQ(map[48 + 8].type, StageType::Tunnel);
    EXPECT_EQ(map[48 + 11].numInStageInfo, 12);
    // Unlike the normal route, this builder leaves a panel without a camera of its own at None.
    EXPECT_EQ(map[48 + 11].campos, CamPos::None);
    EXPECT_EQ(atami->panelCount, 12.0f);
    EXPECT_EQ(map[203].num, 204);
}

TEST_F(StageInfoManagerTest, LookupsAnswerMinusOneOutsideTheLine) {
    struct Case {
        std::int32_t number, index, mapIndex;
    };
    // Covers the first and last stations and the numbers just outside them. Callers must check for
    // -1 before using the result as an index.
    const Case cases[] = {{1, 0, 0}, {17, 16, 924}, {0, -1, -1}, {18, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(StageInfoManager::getIndexByNumber(c.number), c.index) << c.number;
        EXPECT_EQ(StageInfoManager::getStationMapList(c.number), c.mapIndex) << c.number;
    }
    EXPECT_EQ(StageInfoManager::getLastStationNum(), 17);
}

TEST(StageInfoManagerNames, EditNameSpacesTwoCharacterNames) {
    struct Case {
        const char* name;
        const char* want;
    };
    // Length is counted in characters, not bytes: a two-character Japanese name takes six bytes in
    // UTF-8 and gets its two spaces just as "AB" does. Other lengths, the empty name included,
    // come back unchanged.
    const Case cases[] = {
        {"東京", "東  京"}, {"新横浜", "新横浜"}, {"", ""}, {"京", "京"}, {"AB", "A  B"}, {"三河安城", "三河安城"},
    };
    for (const auto& c : cases) EXPECT_EQ(StageInfoManager::editName(c.name), c.want) << c.name;
}

TEST_F(StageInfoManagerTest, LocalNameFollowsTheSystemLanguage) {
    const auto& atami = *M().StageInfos[4];
    struct Case {
        engine::SystemLanguage language;
        const char* want;
    };
    // Japanese alone selects the name in characters; the other languages listed, Chinese included,
    // get the English one.
    const Case cases[] = {
        {engine::SystemLanguage::Japanese, "熱海"}, {engine::SystemLanguage::English, "Atami"},
        {engine::SystemLanguage::Chinese, "Atami"}, {engine::SystemLanguage::Korean, "Atami"},
        {engine::SystemLanguage::Other, "Atami"},
    };
    for (const auto& c : cases) {
        MyGame::SettingsManager::systemLanguage = c.language;
        EXPECT_EQ(atami.GetLocalName(), c.want);
    }
}

TEST_F(StageInfoManagerTest, RouteJsonHasOneObjectPerPanel) {
    // Parsed keeping the order of the fields, so the comparisons check it too.
    const auto route = engine::Json::parse(StageInfoManager::RouteJson());
    // Fatal, because front() and back() need a filled array.
    ASSERT_EQ(route.size(), 934u);
    EXPECT_EQ(route.front(), engine::Json::parse(R"({"num": 1, "isStation": true, "station": 1,
        "numInStageInfo": 1, "type": "MegaCity", "campos": "R"})"));
    EXPECT_EQ(route.back(), engine::Json::parse(R"({"num": 934, "isStation": false, "station": 17,
        "numInStageInfo": 10, "type": "MegaCity", "campos": "L"})"));
}

}  // namespace
