/*
 * Checks the pool that supplies obstacle and coin patterns, from its table of settings to the
 * lanes a pattern shows. The usual order is MakePool, then ChangePoolSetting to fill the list of
 * current entries, then EnableObjectsStageNum to flag those that suit the station and progress;
 * Choose then draws among the flagged ones by weight. The current entries are pointers into the
 * settings, so a flag changed through one changes the table itself. The lane tests skip all this:
 * they start an empty pool and pass hand-made patterns straight to RandomizeLane.
 */
#include <algorithm>
#include <map>
#include <set>

#include "RouteFixture.h"
#include "route/PoolableObject.h"
#include "route/StagePooler.h"

namespace sdtest {
namespace {

using engine::GameObject;

// A plain pattern of that name; "Lanes" and "Fences" patterns carry lane children as the pool expects them.
GameObject* BuildPattern(const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<Trevik::Tools::PoolableObject>();
    return g;
}

class StagePoolerTest : public RouteTest {
protected:
    StagePooler* pool = nullptr;

    void MakePool(std::vector<PoolStore> stores) {
        // Builders are registered for every template the settings use, whatever the store list
        // holds, so the list alone decides what is preloaded and what counts as missing.
        for (const std::string& name : StagePooler::TemplatesOfSettings())
            engine::Engine::RegisterTemplate(name, [name] { return BuildPattern(name); });
        GameObject* g = GameObject::Create("Spawner");
        // The scope stays open until the function returns, so the store list is in place before it
        // closes. By the time the caller goes on, the preloaded copies exist.
        engine::BuildScope build;
        pool = g->AddComponent<StagePooler>();
        pool->PoolStoreList = std::move(stores);
    }
    // A size of 0 makes every template known without creating copies, which suits tests that look
    // only at entries and weights.
    static std::vector<PoolStore> AllTemplates(int size = 2) {
        std::vector<PoolStore> out;
        for (const std::string& name : StagePooler::TemplatesOfSettings()) out.push_back({name, size});
        return out;
    }
    std::set<std::string> Enabled() const {
        std::set<std::string> out;
        for (const StagePoolEntry* e : pool->Pool)
            if (e->Enabled) out.insert(e->ObjectName);
        return out;
    }
    // The sum of the enabled weights is what a draw is measured against: an entry of weight 24 in
    // a total of 33 should come up 24 times in 33.
    float EnabledWeight() const {
        float total = 0;
        for (const StagePoolEntry* e : pool->Pool)
            if (e->Enabled) total += e->per;
        return total;
    }
};

TEST_F(StagePoolerTest, TheTwelveSettingsHoldTheirHundredAndTwentyEntriesInOrder) {
    MakePool(AllTemplates(0));
    ASSERT_EQ(pool->PoolSettings.size(), 120u);
    std::vector<std::pair<std::string, int>> settings;
    for (const StagePoolEntry& e : pool->PoolSettings) {
        // A new count starts whenever the name changes, so a setting whose entries were split into
        // two runs would appear twice. The comparison below thus checks order and grouping as well
        // as the counts, which add up to 120.
        if (settings.empty() || settings.back().first != e.SettingName) settings.emplace_back(e.SettingName, 0);
        ++settings.back().second;
        EXPECT_TRUE(e.Enabled);
        EXPECT_TRUE(e.PoolCanExpand);
        EXPECT_EQ(e.PoolSize, 0);
        EXPECT_EQ(e.ObjectToPool, e.ObjectName);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"MegaCity", 9}, {"City", 13}, {"Town", 12},  {"Field", 11},  {"SeaSide", 12}, {"River", 10},
        {"Mountain", 11}, {"Tunnel", 8}, {"Begin", 5}, {"Rush", 6}, {"CoinBox", 3}, {"Mix", 20}};
    EXPECT_EQ(settings, expected);
    // The 120 entries share 31 templates, since the same pattern may appear in several settings.
    EXPECT_EQ(StagePooler::TemplatesOfSettings().size(), 31u);
    EXPECT_TRUE(pool->missingTemplates.empty());
    // Spot checks of the limits.
    auto entry = [&](const char* setting, const char* object) {
        // The search result is dereferenced without a check, so a pair asked for here must exist
        // in the settings. The entry is returned by copy.
        return *std::find_if(pool->PoolSettings.begin(), pool->PoolSettings.end(), [&](const StagePoolEntry& e) {
            return e.SettingName == setting && e.ObjectName == object;
        });
    };
    EXPECT_EQ(entry("MegaCity", "Pattern_storm_one").stageNums, "12");
    EXPECT_EQ(entry("MegaCity", "Pattern_storm_one").levelGroup, 2);
    EXPECT_FLOAT_EQ(entry("Mountain", "Pattern_treeSugi").per, 25);
    EXPECT_EQ(entry("River", "Pattern_water").stageNums, "3");
    EXPECT_EQ(entry("Begin", "Pattern_N700A").levelGroup, 2);
}

TEST_F(StagePoolerTest, StartUpMakesThePreloadedCopiesInactiveUnderTheHolder) {
    MakePool({{"Pattern_coin1", 3}, {"Pattern_star", 2}});
    ASSERT_EQ(pool->pooledObjects.size(), 5u);
    GameObject* holder = GameObject::Find("[MultipleObjectPooler] Spawner");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(pool->DetermineObjectPoolName(), "[MultipleObjectPooler] Spawner");
    // Copies follow the order of the store list: indexes 0 to 2 are coins, 3 and 4 are stars.
    for (size_t i = 0; i < 5; ++i) {
        GameObject* g = pool->pooledObjects[i].get();
        EXPECT_EQ(g->name, i < 3 ? "Pattern_coin1" : "Pattern_star");
        EXPECT_FALSE(g->activeSelf());
        EXPECT_EQ(g->transform().parent(), &holder->transform());
    }
    EXPECT_TRUE(pool->Pool.empty());
    EXPECT_EQ(pool->GetPooledObject(), nullptr);  // nothing before the first setting
}

TEST_F(StagePoolerTest, ATemplateMissingFromTheStoreListIsReportedByName) {
    auto stores = AllTemplates(0);
    // Only one name is removed, so exactly one error is expected; every other template is still
    // listed.
    std::erase_if(stores, [](const PoolStore& s) { return s.ObjectToPool == "Pattern_trap"; });
    MakePool(stores);
    EXPECT_EQ(pool->missingTemplates, std::vector<std::string>{"Pattern_trap"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Pattern_trap'"), std::string::npos) << errors[0];
    pool->ChangePoolSetting("Tunnel");
    pool->EnableObjects("Pattern_trap", true);
    // The entry stays in its setting and can be enabled, but its template name is left empty
    // instead of the entry being dropped.
    const StagePoolEntry* trap = *std::find_if(pool->Pool.begin(), pool->Pool.end(),
                                               [](const StagePoolEntry* e) { return e->ObjectName == "Pattern_trap"; });
    EXPECT_TRUE(trap->ObjectToPool.empty());
}

// Here per is the progress through the stage in percent, unlike the field of the same name in
// StagePoolEntry, which is a weight. The field weight is the expected sum of those weights over
// the enabled entries.
struct EnableCase {
    const char* setting;
    const char* station;
    int per;
    std::set<std::string> enabled;
    float weight;
};

TEST_F(StagePoolerTest, EntriesAreEnabledByStationAndProgress) {
    MakePool(AllTemplates(0));
    const std::set<std::string> tunnel = {"Pattern_coin1", "MPattern_coin_line", "Pattern_star", "Pattern_N700A",
                                          "Pattern_RollingRock", "Pattern_trap", "Pattern_tree3"};
    const std::set<std::string> megaCityEarly = {"Pattern_coin1", "Pattern_coin3", "MPattern_coin_arrow",
                                                 "MPattern_coin_line", "Pattern_star", "MPattern_kurumadome",
                                                 "Pattern_crene_single", "Pattern_N700A"};
    std::set<std::string> megaCityLate = megaCityEarly;
    megaCityLate.insert("Pattern_storm_one");
    // Neighbouring cases differ by one limit. In MegaCity the storm pattern needs station 12 and
    // 40% progress: at 39% the total is 43, at 40% its weight of 2 makes it 45, and at station 11
    // even 90% does not bring it in. In Begin the same 40% step adds a weight of 2, from 20 to 22.
    const EnableCase cases[] = {
        {"Tunnel", "5", 30, {"Pattern_coin1", "MPattern_coin_line", "Pattern_star", "Pattern_tree3"}, 33},
        {"Tunnel", "14", 50, tunnel, 53},
        {"Tunnel", "14", 39, {"Pattern_coin1", "MPattern_coin_line", "Pattern_star", "Pattern_N700A", "Pattern_RollingRock", "Pattern_tree3"}, 40},
        {"MegaCity", "12", 39, megaCityEarly, 43},
        {"MegaCity", "12", 40, megaCityLate, 45},
        {"MegaCity", "11", 90, megaCityEarly, 43},
        {"MegaCity", "2", 10, {"Pattern_coin1", "Pattern_coin3", "MPattern_coin_arrow", "MPattern_coin_line", "Pattern_star", "MPattern_kurumadome", "Pattern_N700A"}, 41},
        {"Begin", "1", 35, {"Pattern_coin1", "MPattern_coin_arrow", "MPattern_coin_line", "MPattern_kurumadome_m3"}, 20},
        {"Begin", "1", 40, {"Pattern_coin1", "MPattern_coin_arrow", "MPattern_coin_line", "MPattern_kurumadome_m3", "Pattern_N700A"}, 22},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " at " + c.station + ", " + std::to_string(c.per) + "%");
        // The setting is chosen first because this call fills the list that Enabled and
        // EnabledWeight read.
        pool->ChangePoolSetting(c.setting);
        pool->EnableObjectsStageNum(c.station, c.per);
        EXPECT_EQ(Enabled(), c.enabled);
        EXPECT_FLOAT_EQ(EnabledWeight(), c.weight);
    }
    // Entries point into the settings: a setting keeps its flags until it is recomputed.
    pool->ChangePoolSetting("Tunnel");
    pool->EnableObjectsStageNum("5", 30);
    pool->ChangePoolSetting("Begin");
    pool->ChangePoolSetting("Tunnel");
    EXPECT_FLOAT_EQ(EnabledWeight(), 33);
}

TEST_F(StagePoolerTest, TheChoiceFollowsTheWeightsOfTheEnabledEntries) {
    MakePool(AllTemplates(0));
    pool->ChangePoolSetting("Tunnel");
    pool->EnableObjectsStageNum("5", 30);
    std::map<std::string, int> drawn;
    // The enabled weights total 33, so one unit of weight is worth 1000 draws: about 24000, 7000
    // and 1000 for the three patterns checked. The tolerances are 660 draws for the first two and
    // 330 for the star.
    const int n = 33000;
    for (int i = 0; i < n; ++i) ++drawn[pool->Choose()];
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_NEAR(drawn["Pattern_tree3"], n * 24 / 33, n / 50);
    EXPECT_NEAR(drawn["Pattern_coin1"], n * 7 / 33, n / 50);
    EXPECT_NEAR(drawn["Pattern_star"], n / 33, n / 100);
    // With no entry enabled there is nothing to draw from, and the result is an empty name and a
    // null object.
    for (StagePoolEntry* e : pool->Pool) e->Enabled = false;
    EXPECT_EQ(pool->Choose(), "");
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
}

TEST_F(StagePoolerTest, AllCopiesInUseGrowThePoolByOneCopyWhenTheEntryMayExpand) {
    MakePool({{"Pattern_coin1", 2}});
    pool->ChangePoolSetting("Begin");
    GameObject* a = pool->GetPooledObjectOfType("Pattern_coin1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool->GetPooledObjectOfType("Pattern_coin1"), a);  // still free: handed out again
    // A copy counts as in use once it is active; handing it out does not mark it. A caller must
    // activate what it gets before asking again, or it receives the same object.
    a->SetActive(true);
    GameObject* b = pool->GetPooledObjectOfType("Pattern_coin1");
    ASSERT_NE(b, a);
    b->SetActive(true);
    EXPECT_EQ(pool->pooledObjects.size(), 2u);
    // Both copies are active now, so this request has to create a third. It comes back inactive
    // and under the same holder, just like a preloaded one.
    GameObject* c = pool->GetPooledObjectOfType("Pattern_coin1");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
    EXPECT_EQ(c->name, "Pattern_coin1");
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().parent(), a->transform().parent());
    // The third copy is put to use as well, so that with expansion turned off no free copy is left
    // and the request must give null.
    c->SetActive(true);
    for (StagePoolEntry* e : pool->Pool) e->PoolCanExpand = false;
    EXPECT_EQ(pool->GetPooledObjectOfType("Pattern_coin1"), nullptr);
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
    EXPECT_EQ(pool->GetPooledObjectOfType("Pattern_star"), nullptr);  // no copy at all
}

// ---- lanes ----

class LaneTest : public StagePoolerTest {
protected:
    // Builds five lane children numbered 1 to 5 and one child that is not a lane. The counts set
    // the range from which the number of shown lanes is drawn.
    GameObject* Pattern(const char* prefix, int minCount, int maxCount) {
        GameObject* g = GameObject::Create("Lanes");
        auto* p = g->AddComponent<Trevik::Tools::PoolableObject>();
        p->IsRandomizeLane = true;
        p->minCount = minCount;
        p->maxCount = maxCount;
        // The lane number has to be the last character of the name and a single digit, because
        // Shown reads it back from there.
        for (int lane = 1; lane <= 5; ++lane) GameObject::Create(prefix + std::to_string(lane), &g->transform());
        GameObject::Create("Decor", &g->transform());
        return g;
    }
    static std::vector<int> Shown(GameObject* g, const char* prefix) {
        std::vector<int> out;
        // Searching backwards from position 0 matches only at the start of the name, so this keeps
        // children that begin with the prefix.
        for (engine::Transform* c : g->transform().children())
            if (c->gameObject().name.rfind(prefix, 0) == 0 && c->gameObject().activeSelf()) out.push_back(c->gameObject().name.back() - '0');
        return out;
    }
};

TEST_F(LaneTest, FourLanesNeverShowTwiceInARow) {
    MakePool({});
    GameObject* g = Pattern("GRP1-", 4, 4);
    int fours = 0;
    int previous = -1;
    for (int i = 0; i < 200; ++i) {
        pool->RandomizeLane(g);
        const int shown = static_cast<int>(Shown(g, "GRP1-").size());
        EXPECT_TRUE(shown == 4 || shown == 3);
        EXPECT_FALSE(shown == 4 && previous == 4) << "draw " << i;
        fours += shown == 4;
        previous = shown;
        // The last count is a static member, so it belongs to the class and not to this pattern or
        // pool.
        EXPECT_EQ(shown, StagePooler::prevCount);
    }
    // Whether the run begins with a four or a three, strict alternation over 200 draws gives 100
    // fours.
    EXPECT_EQ(fours, 100);  // with every draw a four, they alternate
    EXPECT_TRUE(g->transform().Find("Decor")->gameObject().activeSelf());
}

// The runner reaches lanes 2 to 4 only: a choice showing all three would leave it no way through.
bool ClosesTheRunnersLanes(const std::vector<int>& shown) {
    // Lanes 1, 2, 3 and 4 shown would close the way, while 1, 2, 4 and 5 leave lane 3 open. Lanes
    // 1 and 5 do not matter here.
    return std::count_if(shown.begin(), shown.end(), [](int lane) { return lane >= 2 && lane <= 4; }) == 3;
}

TEST_F(LaneTest, LaneChoicesStayInRangeAndAlwaysLeaveOneOfTheRunnersLanesOpen) {
    MakePool({});
    // Five of five would close every lane: one of the runner's stays empty.
    GameObject* g = Pattern("GRP1-", 5, 5);
    for (int i = 0; i < 50; ++i) {
        pool->RandomizeLane(g);
        const std::vector<int> shown = Shown(g, "GRP1-");
        // A request for five is cut to four on every draw, so the rule against two fours in a row
        // does not apply to it.
        EXPECT_EQ(shown.size(), 4u);
        EXPECT_FALSE(ClosesTheRunnersLanes(shown));
    }
    struct Case {
        int minCount, maxCount;
        std::set<int> counts;
    };
    // The middle case shows three lanes every time, and must still avoid the one choice of 2, 3
    // and 4. In the last case a draw of four has to leave out one of those lanes, so lanes 1 and 5
    // are both shown.
    const Case cases[] = {{1, 3, {1, 2, 3}}, {3, 3, {3}}, {2, 4, {2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCount);
        GameObject* h = Pattern("GRP1-", c.minCount, c.maxCount);
        // Counts and lanes are gathered over all 300 draws, so the checks after the loop show that
        // the whole range is used, not merely that it is never left.
        std::set<int> counts;
        std::set<int> lanes;
        for (int i = 0; i < 300; ++i) {
            pool->RandomizeLane(h);
            const std::vector<int> shown = Shown(h, "GRP1-");
            counts.insert(static_cast<int>(shown.size()));
            lanes.insert(shown.begin(), shown.end());
            EXPECT_FALSE(ClosesTheRunnersLanes(shown)) << "draw " << i;
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(lanes, (std::set<int>{1, 2, 3, 4, 5}));  // every lane still takes its turn
    }
}

TEST_F(LaneTest, FencesAlwaysShowFourOfFiveWithTheDoorInAGapTheRunnerCanReach) {
    MakePool({});
    // The range of 1 to 5 would allow other counts; fences ignore it and show four.
    GameObject* g = Pattern("FEN1-", 1, 5);
    GameObject* door = GameObject::Create("DOOR1-a", &g->transform());
    door->transform().localPosition = {0, 2, 7};
    std::set<int> gaps;
    for (int i = 0; i < 300; ++i) {
        // Switched off before each draw, so finding it active afterwards proves that the draw
        // turned it on.
        door->SetActive(false);
        pool->RandomizeLane(g);
        const std::vector<int> shown = Shown(g, "FEN1-");
        ASSERT_EQ(shown.size(), 4u);
        // The lane numbers 1 to 5 add up to 15, so subtracting the four shown leaves the missing
        // one: 1, 2, 4 and 5 make 12, and the gap is lane 3.
        int gap = 15 - (shown[0] + shown[1] + shown[2] + shown[3]);
        gaps.insert(gap);
        EXPECT_TRUE(door->activeSelf());
        // Lanes are 3 units apart with lane 3 at 0, so gaps 2, 3 and 4 put the door at -3, 0 and
        // 3. Only x may change; height and depth keep the values set above.
        EXPECT_FLOAT_EQ(door->transform().localPosition.x, static_cast<float>(gap - 3) * 3);
        EXPECT_FLOAT_EQ(door->transform().localPosition.y, 2);
        EXPECT_FLOAT_EQ(door->transform().localPosition.z, 7);
    }
    EXPECT_EQ(gaps, (std::set<int>{2, 3, 4}));
}

TEST_F(LaneTest, APatternWithoutRandomLanesIsLeftAlone) {
    MakePool({});
    // A range of exactly one would leave a single lane if it were applied, so five lanes still
    // showing means the pattern was not touched.
    GameObject* g = Pattern("GRP1-", 1, 1);
    g->GetComponent<Trevik::Tools::PoolableObject>()->IsRandomizeLane = false;
    pool->RandomizeLane(g);
    EXPECT_EQ(Shown(g, "GRP1-").size(), 5u);
    // A null pattern is accepted and ignored; the test passes if the call returns.
    pool->RandomizeLane(nullptr);
}

}  // namespace
}  // namespace sdtest
