/*
 * Shows the route map as a row of panels that are reused as the track advances. Initialize
 * measures the template, finds the map entry of the current station and has PrepareStage build and
 * dress the copies; from then on RepositionStage recycles them, called from MoveStage or, in
 * player scrolling, from Update. The cursor drawMapIndex is the state they share: DrawMap dresses
 * one panel for the entry under it and steps on, so panels must be dressed in the order they stand
 * on the track. The station table and the route map have to be filled before Initialize runs.
 */
#include "route/StageManager.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextBase.h"
#include "route/Parallax.h"
#include "route/StageGate.h"
#include "route/StageInfoManager.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

// DrawMap switches grounds by walking this list, so each name GroundOf can return has to be here
// too: a ground left out would keep whatever state the template gave it.
const char* const StageManager::kGroundNames[8] = {"GroundMegaCity", "GroundCity",    "GroundTown",   "GroundMountain",
                                                   "GroundSeaSide",  "GroundField",   "GroundTunnel", "GroundRiver"};

const char* StageManager::GroundOf(StageType type) {
    switch (type) {
        case StageType::MegaCity: return "GroundMegaCity";
        case StageType::City: return "GroundCity";
        case StageType::Town: return "GroundTown";
        case StageType::Field: return "GroundField";
        case StageType::Mountain: return "GroundMountain";
        case StageType::SeaSide: return "GroundSeaSide";
        case StageType::Tunnel: return "GroundTunnel";
        case StageType::River: return "GroundRiver";
        case StageType::None: break;
    }
    // No ground child matches the empty name, so DrawMap turns all eight grounds off and leaves
    // the landmark masks alone.
    return "";
}

namespace {

// A null parent gives null, which lets lookups be chained without a test in between, as in
// TextAt(Child(panel, "StationPanel"), path).
engine::GameObject* Child(engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

engine::ui::TextBase* TextAt(engine::GameObject* panel, std::string_view path) {
    engine::GameObject* g = Child(panel, path);
    return g ? g->GetComponent<engine::ui::TextBase>() : nullptr;
}

// Writes into the widget's own string so that its room is reused from one dressing to the next.
void SetText(engine::ui::TextBase* t, std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    if (!t) return;
    t->text.clear();
    t->text.append(a).append(b).append(c);
}

// Null for a number that is not in the table, such as the station before the first; DrawMap then
// blanks that neighbour's plate. The pointer is borrowed from the table and must not be kept
// across a refill.
const StageInfo* Station(std::int32_t number) {
    const auto& m = StageInfoManager::Instance();
    const std::int32_t i = StageInfoManager::getIndexByNumber(number);
    return i < 0 ? nullptr : m.StageInfos[static_cast<size_t>(i)].get();
}

// Which masks a landmark stands in for.
struct MaskRule {
    std::string_view landmark;
    bool hidesMask1;
    bool hidesMask2;
};
// Each key has to equal the "number_English name" text DrawMap builds: station 5 with the name
// Atami gives "5_Atami", which hides mask 1 and leaves mask 2 on. Renaming or renumbering a
// station in the table silently drops its rule.
constexpr MaskRule kMaskRules[] = {
    {"1_Tokyo", false, true},       {"13_Nagoya", false, true},      {"15_Maibara", false, true},
    {"4_Odawara", true, false},     {"5_Atami", true, false},        {"17_Shin-Osaka", true, false},
    {"3_Shin-Yokohama", true, true}, {"16_Kyoto", true, true},
};

// DrawMap picks these by position: 0 name, 1 reading, 2 next station, 3 previous station.
// Reordering them swaps the plates.
constexpr std::string_view kPanelTexts[] = {"Panel/StationName", "Panel/KanaName", "Panel/NextName", "Panel/PrevName"};
constexpr size_t kTextRoom = 96;

}  // namespace

void StageManager::Awake() { ClaimInstance(this, false); }

void StageManager::Update() {
    if (MyGame::GameManager::scrollMode == MyGame::ScrollMode::PLAYER) RepositionStage();
}

// Without a recycle object the line lies at x = 0.
float StageManager::RecycleX() const { return RecyclePositionObj ? RecyclePositionObj->transform().position().x : 0.0f; }

void StageManager::Initialize() {
    engine::GameObject* base = baseStage.get();
    if (!base) {
        engine::Debug::LogError("StageManager: no template panel");
        return;
    }
    if (const auto* collider = base->GetComponent<engine::Collider>()) _width = collider->bounds().size().x;
    _basePosition = base->transform().position();
    // The plate's resting place is kept because DelayStationPanel pushes the plates of the copies
    // forward; DrawMap puts them back to this on each dressing.
    if (engine::GameObject* sp = Child(base, "StationPanel")) _basePanelPosition = sp->transform().localPosition;

    // A reference, so the correction below also changes the station number the rest of the game
    // reads.
    std::int32_t& stage = MyGame::GameManager::currentStageNumber;
    drawMapIndex = StageInfoManager::getStationMapList(stage);
    if (drawMapIndex < 0) {
        // A stored station the line does not have: play the nearest end of the line rather than dress panels
        // for an entry that does not exist.
        const std::int32_t last = StageInfoManager::getLastStationNum();
        // With a last station of 17, a stored 30 becomes 17 and a stored 0 becomes 1. The inner
        // max keeps the upper bound from falling below 1 when the table is empty and the last
        // number is -1, as std::clamp requires.
        const std::int32_t clamped = std::clamp<std::int32_t>(stage, 1, std::max<std::int32_t>(1, last));
        engine::Debug::LogWarning("StageManager: station " + std::to_string(stage) + " is not on the line; starting at " +
                                  std::to_string(clamped));
        stage = clamped;
        drawMapIndex = std::max(0, StageInfoManager::getStationMapList(stage));
    }
    // Comes last: placing the copies needs the width and base position, and dressing them needs
    // the plate position and the cursor.
    PrepareStage(preInstantiate);
}

void StageManager::PrepareStage(std::int32_t toChipIndex) {
    // Starts at the number of panels already held, so a later call adds just the ones still
    // lacking. The bound is inclusive: 2 gives panels 0, 1 and 2.
    for (auto i = static_cast<std::int32_t>(generatedStageList.size()); i <= toChipIndex; ++i)
        if (engine::GameObject* panel = GenerateStage(i)) generatedStageList.emplace_back(panel);
    // Older panels are dressed again along with new ones, and each takes one map entry: three
    // panels with the cursor at 10 show entries 10, 11 and 12 and leave it at 13.
    for (auto& ref : generatedStageList) {
        engine::GameObject* panel = ref.get();
        if (!panel) continue;
        DrawMap(panel);
        if (MyGame::GameManager::scrollMode == MyGame::ScrollMode::PLAYER)
            for (auto* scroller : panel->GetComponents<Trevik::Kelvor::Parallax>()) scroller->SetEnabled(false);
    }
}

engine::GameObject* StageManager::GenerateStage(std::int32_t chipIndex) {
    engine::GameObject* panel = nullptr;
    {
        // The inner block ends the build scope before the panel is handed out, with its placing,
        // the removal of its scrollers and the text room all done inside it.
        engine::BuildScope build;
        panel = engine::GameObject::Instantiate(baseStageTemplate);
        if (!panel) return nullptr;
        panel->transform().SetPosition(_basePosition + engine::Vec3{_width * static_cast<float>(chipIndex), 0, 0});
        panel->transform().SetRotation(engine::Quat::Identity());
        // Only the template drives the track.
        for (auto* scroller : panel->GetComponents<Trevik::Kelvor::Parallax>()) engine::GameObject::DestroyImmediate(scroller);
        for (std::string_view path : kPanelTexts)
            if (engine::ui::TextBase* t = TextAt(Child(panel, "StationPanel"), path)) t->text.reserve(kTextRoom);
    }
    return panel;
}

void StageManager::DrawMap(engine::GameObject* panel) {
    const auto& map = StageInfoManager::Instance().stageMapList;
    if (!panel || map.empty()) return;
    const auto count = static_cast<std::int32_t>(map.size());
    // Past the end the cursor is pulled back to the last entry: with 200 entries, 200 becomes 199,
    // is drawn, and steps to 200 again for the next panel.
    if (drawMapIndex >= count) drawMapIndex = count - 1;
    if (drawMapIndex < 0) drawMapIndex = 0;
    const StageMap& e = map[static_cast<size_t>(drawMapIndex)];

    // The gate must get the index before the cursor steps on at the end, or it would report the
    // entry after the one its panel shows.
    if (engine::GameObject* gate = Child(panel, "GateCollider"))
        if (auto* g = gate->GetComponent<StageGate>()) g->mapIndex = drawMapIndex;

    // Only the ground of the entry's scenery stays on.
    const std::string_view groundName = GroundOf(e.type);
    engine::GameObject* ground = nullptr;
    for (const char* name : kGroundNames)
        if (engine::GameObject* g = Child(panel, name)) {
            const bool on = groundName == name;
            g->SetActive(on);
            if (on) ground = g;
        }

    const StageInfo* station = e.isStation ? e.stageInfo.get() : nullptr;
    if (engine::GameObject* sp = Child(panel, "StationPanel")) {
        sp->transform().localPosition = _basePanelPosition;
        sp->SetActive(station != nullptr);
        if (station) {
            const StageInfo* next = Station(station->num + 1);
            const StageInfo* prev = Station(station->num - 1);
            const bool japanese = MyGame::SettingsManager::systemLanguage == engine::SystemLanguage::Japanese;
            if (japanese) {
                SetText(TextAt(sp, kPanelTexts[0]), StageInfoManager::editName(station->name));
                SetText(TextAt(sp, kPanelTexts[1]), station->kana, " / ", station->eng);
                SetText(TextAt(sp, kPanelTexts[2]), next ? std::string_view(next->name) : std::string_view());
                SetText(TextAt(sp, kPanelTexts[3]), prev ? std::string_view(prev->name) : std::string_view());
            } else {
                SetText(TextAt(sp, kPanelTexts[0]), station->eng);
                SetText(TextAt(sp, kPanelTexts[1]), station->eng);
                SetText(TextAt(sp, kPanelTexts[2]), next ? std::string_view(next->eng) : std::string_view());
                SetText(TextAt(sp, kPanelTexts[3]), prev ? std::string_view(prev->eng) : std::string_view());
            }
        }
    }

    // The landmark of a station panel, and the scenery it stands in for.
    char landmarkName[48] = "";
    // Stays empty off stations, so no mask rule matches and both masks of the ground come back on,
    // even where this panel hid them at its previous dressing.
    if (station) std::snprintf(landmarkName, sizeof landmarkName, "%d_%s", station->num, station->eng.c_str());
    bool hide1 = false, hide2 = false;
    for (const MaskRule& rule : kMaskRules)
        if (rule.landmark == landmarkName) {
            hide1 = rule.hidesMask1;
            hide2 = rule.hidesMask2;
        }
    if (engine::GameObject* landmarks = Child(panel, "Landmark"))
        for (engine::Transform* child : landmarks->transform().children())
            child->gameObject().SetActive(station && child->gameObject().name == landmarkName);
    if (ground) {
        if (engine::GameObject* m = Child(ground, "LandmarkMask1")) m->SetActive(!hide1);
        if (engine::GameObject* m = Child(ground, "LandmarkMask2")) m->SetActive(!hide2);
    }

    ++drawMapIndex;
}

void StageManager::MoveStage(engine::Vec3 movement) {
    for (auto& ref : generatedStageList)
        if (engine::GameObject* panel = ref.get()) {
            panel->transform().SetPosition(panel->transform().position() + movement);
            // Has to follow the move, which carries the plate along with its panel and may take it
            // back behind the hold point.
            DelayStationPanel(panel);
        }
    RepositionStage();
}

void StageManager::RepositionStage() {
    const float recycleX = RecycleX();
    // The length of the whole row. With a width of 40 and preInstantiate 2 it is 120: with the
    // line at -50, a panel at -91 goes to 29, right behind its neighbours at -51 and -11.
    const float jump = _width * static_cast<float>(preInstantiate + 1);
    for (auto& ref : generatedStageList) {
        engine::GameObject* panel = ref.get();
        if (!panel) continue;
        // A panel jumps once it starts more than one width behind the line, and at most once per
        // call.
        if (recycleX > panel->transform().position().x + _width) {
            panel->transform().SetPosition(panel->transform().position() + engine::Vec3{jump, 0, 0});
            DrawMap(panel);
        }
    }
}

void StageManager::DelayStationPanel(engine::GameObject* panel) {
    if (!isPanelDelay) return;
    engine::GameObject* sp = Child(panel, "StationPanel");
    if (!sp) return;
    const float hold = RecycleX() + kPanelDelayDistance;
    engine::Vec3 p = sp->transform().position();
    // The plate is only ever pushed forward. With the line at -50 it is held at -25 until its
    // panel is recycled, while a plate further ahead moves freely with its panel.
    if (p.x < hold) {
        p.x = hold;
        sp->transform().SetPosition(p);
    }
}
