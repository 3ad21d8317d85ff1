/*
 * Chooses and hands out the obstacle and coin patterns placed along the track. On waking it
 * expands a weighted table into settings and preloads switched-off copies of each stored template.
 * A caller then selects a setting, filters it by station and progress, and asks for a pattern: one
 * is drawn by weight, an idle copy is found or a new one made, and its lanes are shuffled. The
 * active setting is a list of pointers into the full settings, so refilling those empties it and a
 * setting has to be selected again.
 */
#include "route/StagePooler.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "route/PoolableObject.h"

// Number of lane groups shown by the latest shuffled pattern. It is static, so all poolers share
// it and the rule against two rows of four holds across them.
std::int32_t StagePooler::prevCount = 0;

namespace {

// Nothing reads this value; its initialisation is what registers the reset of the static state,
// before any pooler exists.
[[maybe_unused]] const bool registered = engine::ProcessState::Register("StagePooler", &StagePooler::ResetClassState);

// One table line. {"MegaCity", "Pattern_storm_one", 2, "12", kLate} means weight 2, from station
// 12 on, and there only in the later part of a stretch. Weights are relative within a setting and
// need not add up to 100.
struct SettingRow {
    const char* setting;
    const char* object;
    float per;
    const char* stageNums;
    std::int32_t levelGroup;
};

// EnableObjectsStageNum compares with the literal 2, so the two must change together.
constexpr std::int32_t kLate = 2;

// The twelve pattern settings, in the order the pool keeps them.
// clang-format off
constexpr SettingRow kSettings[] = {
    {"MegaCity", "Pattern_coin1", 6, "", 1}, {"MegaCity", "Pattern_coin3", 2, "", 1},
    {"MegaCity", "MPattern_coin_arrow", 1, "", 1}, {"MegaCity", "MPattern_coin_line", 1, "", 1},
    {"MegaCity", "Pattern_star", 1, "", 1}, {"MegaCity", "MPattern_kurumadome", 20, "", 1},
    {"MegaCity", "Pattern_crene_single", 2, "3", 1}, {"MegaCity", "Pattern_N700A", 10, "", 1},
    {"MegaCity", "Pattern_storm_one", 2, "12", kLate},

    {"City", "Pattern_coin1", 5, "", 1}, {"City", "Pattern_coin3", 3, "", kLate},
    {"City", "MPattern_coin_arrow", 1, "", 1}, {"City", "MPattern_coin_line", 1, "", 1},
    {"City", "Pattern_star", 1, "", 1}, {"City", "MPattern_kurumadome", 9, "", 1},
    {"City", "Pattern_crene_single", 8, "3", 1}, {"City", "Pattern_crene_crazy", 3, "11", 1},
    {"City", "Pattern_N700A", 7, "", 1}, {"City", "Pattern_storm_one", 3, "6", kLate},
    {"City", "Pattern_switch", 6, "8", 1}, {"City", "Pattern_trafficpot", 7, "", 1},
    {"City", "Pattern_tree", 6, "", 1},

    {"Town", "Pattern_coin1", 5, "", 1}, {"Town", "MPattern_coin_arrow", 1, "", 1},
    {"Town", "MPattern_coin_line", 1, "", 1}, {"Town", "Pattern_star", 1, "", 1},
    {"Town", "Pattern_Garakuta", 15, "", 1}, {"Town", "Pattern_Maze", 5, "8", 1},
    {"Town", "Pattern_Maze2", 5, "9", 1}, {"Town", "Pattern_N700A", 3, "", 1},
    {"Town", "Pattern_storm_one", 4, "", kLate}, {"Town", "Pattern_switch", 5, "", kLate},
    {"Town", "Pattern_trafficpot", 7, "", 1}, {"Town", "Pattern_tree", 2, "", 1},

    {"Field", "Pattern_coin1", 5, "", 1}, {"Field", "Pattern_coin3", 2, "", 1},
    {"Field", "MPattern_coin_arrow", 1, "", 1}, {"Field", "MPattern_coin_line", 1, "", 1},
    {"Field", "Pattern_star", 1, "", 1}, {"Field", "Pattern_crene_crazy", 5, "13", 1},
    {"Field", "Pattern_iwa", 10, "", 1}, {"Field", "Pattern_kamotsu", 10, "", 1},
    {"Field", "Pattern_kamotsu2", 5, "", 1}, {"Field", "Pattern_N700A", 3, "", 1},
    {"Field", "Pattern_tree", 2, "", 1},

    {"SeaSide", "Pattern_coin1", 6, "", 1}, {"SeaSide", "Pattern_coin3", 3, "", 1},
    {"SeaSide", "MPattern_coin_arrow", 1, "", 1}, {"SeaSide", "MPattern_coin_line", 1, "", 1},
    {"SeaSide", "Pattern_star", 1, "", 1}, {"SeaSide", "MPattern_kurumadome", 10, "", 1},
    {"SeaSide", "Pattern_crene_single", 12, "", 1}, {"SeaSide", "Pattern_crene_crazy", 5, "11", 1},
    {"SeaSide", "Pattern_iwa", 4, "", 1}, {"SeaSide", "Pattern_N700A", 7, "", 1},
    {"SeaSide", "Pattern_storm_one", 4, "4", kLate}, {"SeaSide", "Pattern_switch", 4, "8", 1},

    {"River", "Pattern_coin1", 4, "", 1}, {"River", "MPattern_coin_arrow", 1, "", 1},
    {"River", "MPattern_coin_line", 1, "", 1}, {"River", "Pattern_star", 1, "", 1},
    {"River", "MPattern_kurumadome", 10, "", 1}, {"River", "Pattern_crene", 5, "7", kLate},
    {"River", "Pattern_crene_single", 5, "", 1}, {"River", "Pattern_iwa", 4, "", 1},
    {"River", "Pattern_N700A", 4, "", 1}, {"River", "Pattern_water", 10, "3", 1},

    {"Mountain", "Pattern_coin1", 4, "", 1}, {"Mountain", "Pattern_coin3", 1, "", 1},
    {"Mountain", "MPattern_coin_arrow", 1, "", 1}, {"Mountain", "MPattern_coin_line", 1, "", 1},
    {"Mountain", "Pattern_star", 1, "", 1}, {"Mountain", "Pattern_hut", 4, "", 1},
    {"Mountain", "Pattern_Maze2", 4, "8", 1}, {"Mountain", "Pattern_N700A", 1, "", 1},
    {"Mountain", "Pattern_RollingRock", 8, "", 1}, {"Mountain", "Pattern_storm_one", 4, "6", kLate},
    {"Mountain", "Pattern_treeSugi", 25, "", 1},

    {"Tunnel", "Pattern_coin1", 7, "", 1}, {"Tunnel", "MPattern_coin_line", 1, "", 1},
    {"Tunnel", "Pattern_star", 1, "", 1}, {"Tunnel", "Pattern_N700A", 3, "14", 1},
    {"Tunnel", "Pattern_RollingRock", 3, "", kLate}, {"Tunnel", "Pattern_RollingRock", 4, "14", 1},
    {"Tunnel", "Pattern_trap", 10, "14", kLate}, {"Tunnel", "Pattern_tree3", 24, "", 1},

    {"Begin", "Pattern_coin1", 8, "", 1}, {"Begin", "MPattern_coin_arrow", 1, "", 1},
    {"Begin", "MPattern_coin_line", 1, "", 1}, {"Begin", "MPattern_kurumadome_m3", 10, "", 1},
    {"Begin", "Pattern_N700A", 2, "", kLate},

    {"Rush", "Pattern_coin1", 3, "", 1}, {"Rush", "MPattern_coin_arrow", 1, "", 1},
    {"Rush", "MPattern_coin_line", 1, "", 1}, {"Rush", "Pattern_star", 1, "", 1},
    {"Rush", "MPattern_kurumadome", 10, "", 1}, {"Rush", "Pattern_N700A_Rush", 20, "", 1},

    {"CoinBox", "MPattern_coin_box", 4, "", 1}, {"CoinBox", "MPattern_kurumadome", 12, "", 1},
    {"CoinBox", "Pattern_iwa", 4, "", 1},

    {"Mix", "Pattern_coin1", 4, "", 1}, {"Mix", "MPattern_coin_arrow", 1, "", 1},
    {"Mix", "MPattern_coin_box", 2, "", kLate}, {"Mix", "MPattern_coin_line", 2, "", 1},
    {"Mix", "Pattern_star", 1, "", 1}, {"Mix", "MPattern_kurumadome", 4, "", 1},
    {"Mix", "Pattern_crene_single", 4, "", 1}, {"Mix", "Pattern_crene_crazy", 3, "", kLate},
    {"Mix", "Pattern_Garakuta", 4, "", 1}, {"Mix", "Pattern_iwa", 4, "", 1},
    {"Mix", "Pattern_kamotsu", 4, "", 1}, {"Mix", "Pattern_Maze2", 2, "", kLate},
    {"Mix", "Pattern_N700A", 4, "", 1}, {"Mix", "Pattern_RollingRock", 2, "", 1},
    {"Mix", "Pattern_storm_one", 4, "", kLate}, {"Mix", "Pattern_switch", 4, "", 1},
    {"Mix", "Pattern_trafficpot", 3, "", 1}, {"Mix", "Pattern_trap", 4, "", kLate},
    {"Mix", "Pattern_tree", 2, "", 1}, {"Mix", "Pattern_treeSugi", 4, "", 1},
};
// clang-format on

// The power-ups: in every setting that has the star, each as often as the star.
constexpr const char* kPowerUpPatterns[] = {"Pattern_magnet", "Pattern_multiplier"};
// Also decides where power-ups appear: Begin and CoinBox have no star row and so get none.
constexpr const char* kStarPattern = "Pattern_star";

// A station number written in decimal; anything else reads as 0.
std::int32_t Number(std::string_view text) {
    std::int32_t n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() ? n : 0;
}

// substr stops at the end of the text, so a name shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The lane digit a "GRP1-" or "FEN1-" child carries as its last character; 0 for none.
int LaneDigit(std::string_view name) {
    if (name.empty()) return 0;
    char c = name.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Choose returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNothing;

constexpr std::size_t kReservedFrameBytes = 512;
constexpr std::size_t kReservedFrames = 24;

}  // namespace

void StagePooler::ResetClassState() { prevCount = 0; }

// Names come in order of first appearance, each once, although most patterns occur in several
// settings. The power-ups are added whether or not a pooler uses them.
std::vector<std::string> StagePooler::TemplatesOfSettings() {
    std::vector<std::string> names;
    for (const auto& row : kSettings)
        if (std::find(names.begin(), names.end(), row.object) == names.end()) names.emplace_back(row.object);
    for (const char* name : kPowerUpPatterns) names.emplace_back(name);
    return names;
}

void StagePooler::Awake() { FillObjectPool(); }

void StagePooler::InitializeSettings() {
    PoolSettings.clear();
    missingTemplates.clear();
    // A copy, so that power-up rows can be appended while the loop below walks the unchanged
    // table. They take the star's weight, first station and level group: in MegaCity the star has
    // weight 1, so both power-ups get 1 as well.
    std::vector<SettingRow> rows(std::begin(kSettings), std::end(kSettings));
    if (withPowerUps)
        for (const auto& row : kSettings)
            if (std::string_view(row.object) == kStarPattern)
                for (const char* name : kPowerUpPatterns) rows.push_back({row.setting, name, row.per, row.stageNums, row.levelGroup});
    PoolSettings.reserve(rows.size());
    for (const auto& row : rows) {
        StagePoolEntry e;
        e.PoolCanExpand = true;
        e.Enabled = true;
        e.PoolSize = 0;
        e.levelGroup = row.levelGroup;
        e.stageNums = row.stageNums;
        e.per = row.per;
        e.ObjectName = row.object;
        e.SettingName = row.setting;
        auto store = std::find_if(PoolStoreList.begin(), PoolStoreList.end(),
                                  [&](const PoolStore& s) { return s.ObjectToPool == e.ObjectName; });
        // An entry whose template is not in the store stays in the list with an empty
        // ObjectToPool. It can still be drawn, and the request then yields null.
        if (store != PoolStoreList.end()) {
            // Reported once per template, under the first setting that needs it, however many
            // settings list it.
            e.ObjectToPool = store->ObjectToPool;
        } else if (std::find(missingTemplates.begin(), missingTemplates.end(), e.ObjectName) == missingTemplates.end()) {
            missingTemplates.push_back(e.ObjectName);
            engine::Debug::LogError("StagePooler '" + gameObject().name + "': the pattern template '" + e.ObjectName +
                                    "' of setting '" + e.SettingName + "' is missing from PoolStoreList");
        }
        PoolSettings.push_back(std::move(e));
    }
    // Entries are only pointed at from now on: the active setting never needs more room than all of them.
    Pool.clear();
    Pool.reserve(PoolSettings.size());
}

// The settings come first because they read PoolStoreList, which then also decides how many copies
// are preloaded. A template that fails to instantiate is left out, so the pool holds no null
// handles from here.
void StagePooler::FillObjectPool() {
    InitializeSettings();
    CreateWaitingPool();
    pooledObjects.clear();
    size_t total = 0;
    // A negative size counts as 0; cast directly to size_t it would become a huge reservation. The
    // loop below makes no copies for it either.
    for (const PoolStore& store : PoolStoreList) total += static_cast<size_t>(std::max(0, store.PoolSize));
    // Room for four further copies per template on average: ten templates of three copies reserve
    // 30 + 40 = 70 handles before the vector has to grow.
    pooledObjects.reserve(total + PoolStoreList.size() * 4);
    for (const PoolStore& store : PoolStoreList)
        for (std::int32_t i = 0; i < store.PoolSize; ++i)
            if (engine::GameObject* g = CreateInstance(store.ObjectToPool)) pooledObjects.emplace_back(g);
    // What the preloaded patterns run as sequences (the rise of every coin taken, a blink of every hit) finds
    // its frames ready: a row of coins taken faster than ever before in the run costs no heap either.
    engine::Sequence::ReserveFrames(kReservedFrameBytes, kReservedFrames);
}

engine::GameObject* StagePooler::CreateInstance(const std::string& templateName) {
    engine::BuildScope build;  // the copy wakes only if it is ever activated
    engine::GameObject* g = engine::GameObject::Instantiate(templateName);
    if (!g) return nullptr;
    // The name is the key GetPooledObjectOfType searches by, so renaming a copy takes it out of
    // circulation.
    g->name = templateName;
    // A switched-off copy is what the pool regards as free. The caller still has to add it to
    // pooledObjects.
    g->SetActive(false);
    Nest(g);
    return g;
}

// An unknown name leaves the active list empty, and Choose then returns an empty name. Enabled
// flags stay as they were when the setting was last active, so the station filter belongs after
// this call.
void StagePooler::ChangePoolSetting(std::string_view name) {
    Pool.clear();
    for (StagePoolEntry& e : PoolSettings)
        if (e.SettingName == name) Pool.push_back(&e);
    activeSetting.assign(name);
}

void StagePooler::EnableObjectsStageNum(std::string_view stageNums, std::int32_t per) {
    const std::int32_t station = Number(stageNums);
    // Overwrites the flag of each active entry, including what EnableObjects set before. In City,
    // Pattern_storm_one has "6" and the late group: it is off at station 5, off at station 6 with
    // per 39, and on from per 40.
    for (StagePoolEntry* e : Pool)
        e->Enabled = (e->stageNums.empty() || station >= Number(e->stageNums)) && (per >= 40 || e->levelGroup != 2);
}

void StagePooler::EnableObjects(std::string_view name, bool newStatus) {
    // Unbound entries are skipped, so an empty name cannot match them. A template listed twice,
    // such as Pattern_RollingRock in Tunnel, has both rows switched.
    for (StagePoolEntry* e : Pool)
        if (!e->ObjectToPool.empty() && e->ObjectToPool == name) e->Enabled = newStatus;
}

// Draws by weight: a random point on the summed weights is walked down entry by entry. MegaCity at
// station 1, early and without power-ups, sums to 41; a draw of 0.5 gives 20.5, the first five
// entries take off 11, and the remaining 9.5 is below the 20 of MPattern_kurumadome, which is
// chosen. The result refers into PoolSettings and lasts until that is rebuilt.
const std::string& StagePooler::Choose() {
    float total = 0;
    for (const StagePoolEntry* e : Pool)
        if (e->Enabled) total += e->per;
    float r = total * engine::Random::value();
    const StagePoolEntry* last = nullptr;
    for (const StagePoolEntry* e : Pool) {
        if (!e->Enabled) continue;
        if (r < e->per) return e->ObjectName;
        r -= e->per;
        last = e;
    }
    // Reached when rounding or a draw at the very top leaves r not below the last weight, or when
    // nothing is enabled.
    return last ? last->ObjectName : kNothing;
}

// Prefers a free copy and makes a new one only if all copies of that name are in use. The result
// comes back switched off, and until the caller activates it a second request can return the same
// copy.
engine::GameObject* StagePooler::GetPooledObjectOfType(std::string_view name) {
    engine::GameObject* any = nullptr;
    for (const auto& ref : pooledObjects) {
        engine::GameObject* g = ref.get();
        if (!g || g->name != name) continue;
        if (!g->activeInHierarchy()) return g;
        if (!any) any = g;
    }
    // No copy of that name exists at all, so the pool does not grow: a template preloaded with
    // size 0 is never handed out.
    if (!any) return nullptr;
    // Growth is a property of the active setting: a name outside it gets idle copies but no new
    // ones.
    auto entry = std::find_if(Pool.begin(), Pool.end(), [&](const StagePoolEntry* e) { return e->ObjectToPool == any->name; });
    if (entry == Pool.end() || !(*entry)->PoolCanExpand) return nullptr;
    // A fresh copy from the template rather than from the instance in use, which carries its run state.
    engine::GameObject* g = CreateInstance((*entry)->ObjectToPool);
    if (g) pooledObjects.emplace_back(g);
    return g;
}

engine::GameObject* StagePooler::GetPooledObject() {
    engine::GameObject* g = GetPooledObjectOfType(Choose());
    RandomizeLane(g);
    return g;
}

void StagePooler::RandomizeLane(engine::GameObject* obj) {
    if (!obj) return;
    auto* poolable = obj->GetComponent<Trevik::Tools::PoolableObject>();
    if (!poolable || !poolable->IsRandomizeLane) return;

    // The upper end of the integer Range is exclusive, hence the + 1 to let maxCount itself come
    // up.
    std::int32_t count = engine::Random::Range(poolable->minCount, poolable->maxCount + 1);
    // After a row of four, another four is cut to three, so two such rows do not follow each
    // other.
    if (prevCount == 4 && count == 4) count = 3;

    std::array<int, 5> lanes{1, 2, 3, 4, 5};
    // A Fisher-Yates shuffle; the first `shown` lanes are then the drawn ones. {4, 1, 5, 2, 3}
    // with three shown gives lanes 4, 1 and 5.
    for (int i = 4; i > 0; --i) std::swap(lanes[static_cast<size_t>(i)], lanes[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
    // Keeps the iterator arithmetic inside the five lanes whatever the pattern's counts say.
    auto shown = static_cast<size_t>(std::clamp(count, 0, 5));
    // Captures by reference, so the swap and the smaller count below are seen when the children
    // are switched.
    auto isShown = [&](int lane) { return std::find(lanes.begin(), lanes.begin() + static_cast<long>(shown), lane) != lanes.begin() + static_cast<long>(shown); };

    // A row over every lane the runner can reach leaves it no way through: one of those lanes gives its
    // place to a lane out of reach, or, with every lane drawn, stays empty.
    const int firstLane = std::clamp(firstRunnerLane, 1, 5), lastLane = std::clamp(lastRunnerLane, firstLane, 5);
    bool closed = true;
    for (int lane = firstLane; lane <= lastLane && closed; ++lane) closed = isShown(lane);
    // The step back from the last drawn lane needs no lower bound: closed means that each
    // reachable lane was drawn, so one is met before the start of the array.
    if (closed && shown > 0) {
        // The last of them drawn: the draw is random already, and one more number would shift every later one.
        auto at = lanes.begin() + static_cast<long>(shown) - 1;
        while (*at < firstLane || *at > lastLane) --at;
        // With lanes 2 to 4 in reach and {3, 1, 4, 2, 5} showing four, lane 2 trades places with
        // lane 5, so 3, 1, 4 and 5 are shown and lane 2 is free.
        if (shown < lanes.size()) {
            // The first lane not drawn is out of reach (every reachable one was drawn).
            std::iter_swap(at, lanes.begin() + static_cast<long>(shown));
        } else {
            // Moves the chosen lane to the end, where the smaller count cuts it off; five drawn
            // lanes become four.
            std::iter_swap(at, lanes.end() - 1);
            --shown;
        }
    }

    // Stores the count after the correction, so a five cut to four also limits the next row.
    prevCount = static_cast<std::int32_t>(shown);

    // Drawn separately from the groups above, and only among reachable lanes: fences leave this
    // one lane open and the door is placed in it.
    const int open = engine::Random::Range(firstLane, lastLane + 1);
    for (engine::Transform* child : obj->transform().children()) {
        engine::GameObject& c = child->gameObject();
        if (StartsWith(c.name, "GRP1-")) {
            const int digit = LaneDigit(c.name);
            // Set both ways on each use, because a reused copy still has the lanes of its previous
            // run. A group without a lane digit stays off.
            c.SetActive(digit != 0 && isShown(digit));
        } else if (StartsWith(c.name, "FEN1-")) {
            c.SetActive(LaneDigit(c.name) != open);
        } else if (StartsWith(c.name, "DOOR1-")) {
            c.SetActive(true);
            // Lanes lie 3 units apart around lane 3: an open lane 1 puts the door at -6, lane 3 at
            // 0 and lane 5 at 6.
            child->localPosition.x = static_cast<float>(open - 3) * 3.0f;
        }
    }
}
