// The title's route preview stands two of the run's track panels: their gates are the run's stage gates, which
// the dressing numbers as the program wires it. Whatever station the player picks, the camera shows its sign
// and its landmark, with the train between the missions and the start button, on every phone shape.
#include <algorithm>
#include <string_view>
#include <utility>

#include "cameras/RunnerView.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/TitleFixture.h"
#include "menus/TitleServices.h"
#include "route/StageGate.h"

namespace sdtest {
namespace {

using MyGame::GameManager;

struct TitlePreview : TitleFixture {
    // As the program wires the title: the dressing's index goes onto the gate's component.
    void BeforeLoad() override {
        TitleServices::SetGateMapIndex = [](engine::GameObject& gate, std::int32_t mapIndex) {
            if (auto* g = gate.GetComponent<StageGate>()) g->mapIndex = mapIndex;
        };
    }
    static std::int32_t GateIndex(const engine::Ref<engine::GameObject>& stage) {
        engine::GameObject* gate = Child(stage.get(), "GateCollider");
        auto* g = gate ? gate->GetComponent<StageGate>() : nullptr;
        return g ? g->mapIndex : -1;
    }
};

TEST_F(TitlePreview, GatesCarryTheDrawnEntries) {
    GameManager::currentStageNumber = 13;
    Frames(1);
    const std::int32_t index = StageInfoManager::getStationMapList(13);
    ASSERT_GT(index, 0);
    EXPECT_EQ(GateIndex(ui->_stage), index);
    EXPECT_EQ(GateIndex(ui->_stage2), index + 1);

    // Another station drawn: both gates follow.
    GameManager::currentStageNumber = 1;
    ui->ChangeMaps();
    EXPECT_EQ(GateIndex(ui->_stage), StageInfoManager::getStationMapList(1));
    EXPECT_EQ(GateIndex(ui->_stage2), StageInfoManager::getStationMapList(1) + 1);
}

// A box on the screen, as shares of it: x from the left, y from the top.
struct ScreenBox {
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    void Add(const engine::Camera& cam, engine::Vec3 world) {
        const engine::Vec3 v = cam.WorldToViewportPoint(world);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, 1 - v.y);
        bottom = std::max(bottom, 1 - v.y);
    }
    bool Overlaps(const ScreenBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool InFrame() const { return left >= 0 && right <= 1 && top >= 0 && bottom <= 1; }
    // The share of the frame the box covers.
    float ShareOfFrame() const {
        return std::max(0.0f, std::min(right, 1.0f) - std::max(left, 0.0f)) *
               std::max(0.0f, std::min(bottom, 1.0f) - std::max(top, 0.0f));
    }
};

// The part of a box the camera sees: the screen box of the points of a grid through it that land in the frame.
ScreenBox SeenPart(const engine::Camera& cam, const engine::Bounds& b) {
    constexpr int kSteps = 8;
    ScreenBox box;
    const engine::Vec3 lo = b.min(), size = b.max() - b.min();
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            for (int k = 0; k <= kSteps; ++k) {
                const engine::Vec3 p = lo + engine::Vec3{size.x * static_cast<float>(i), size.y * static_cast<float>(j),
                                                                  size.z * static_cast<float>(k)} / static_cast<float>(kSteps);
                const engine::Vec3 v = cam.WorldToViewportPoint(p);
                if (v.z > cam.nearClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) box.Add(cam, p);
            }
    return box;
}

ScreenBox Project(const engine::Camera& cam, const engine::Bounds& b) {
    ScreenBox box;
    for (int i = 0; i < 8; ++i)
        box.Add(cam, {i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z});
    return box;
}

std::ostream& operator<<(std::ostream& os, const ScreenBox& b) {
    return os << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
}

struct PreviewFraming : TitlePreview {
    void TearDown() override {
        engine::Screen::Reset();
        TitlePreview::TearDown();
    }
    // The widget `name` on the screen (the first active one of that name under the title's canvas).
    ScreenBox Widget(std::string_view name) {
        ScreenBox box;
        engine::Transform* t = Find(&ui->mainCanvas->transform(), name);
        if (!t) return box;
        auto* canvas = ui->mainCanvas->GetComponent<engine::ui::Canvas>();
        const float s = canvas->scaleFactor(), w = static_cast<float>(engine::Screen::width),
                    h = static_cast<float>(engine::Screen::height);
        const engine::Rect r = engine::ui::RectTransform::Of(t->gameObject()).worldRect();
        box.left = r.x * s / w;
        box.right = (r.x + r.width) * s / w;
        box.top = 1 - (r.y + r.height) * s / h;
        box.bottom = 1 - r.y * s / h;
        return box;
    }
    static engine::Transform* Find(engine::Transform* root, std::string_view name) {
        if (root->gameObject().name == name && root->gameObject().activeInHierarchy()) return root;
        for (engine::Transform* c : root->children())
            if (engine::Transform* f = Find(c, name)) return f;
        return nullptr;
    }
    // Picks the station as the player does, on the stage select.
    void Pick(int station) {
        ui->ShowStageSelectUI();
        GameManager::selectingStageNumber = station;
        ui->HideStageSelectUI(true);
        Frames(1);
    }
};

// Every station, on 9:16, 9:19.5 and 9:21 screens: the sign whole in the frame between the logo and the missions,
// the station's landmark (where it has one) on the screen with no block of the scenery it stands in for left in
// it, and the train below the missions' lower edge and above the start button.
TEST_F(PreviewFraming, EveryStationShowsItsSignAndLandmarkAboveTheTrain) {
    struct Case {
        int station;
        const char* landmark;  // "" for a station without one
        bool turned = false;   // the run has it on the right of the line, out of the title's view
    };
    const Case cases[] = {
        {1, "1_Tokyo"},         {2, ""},    {3, "3_Shin-Yokohama"}, {4, "4_Odawara", true},
        {5, "5_Atami", true},   {6, ""},    {7, ""},                {8, ""},
        {9, ""},                {10, ""},   {11, ""},               {12, ""},
        {13, "13_Nagoya"},      {14, ""},   {15, "15_Maibara"},     {16, "16_Kyoto"},
        {17, "17_Shin-Osaka", true},
    };
    GameManager::highStageNumber = 17;
    for (auto [w, h] : {std::pair{360, 640}, std::pair{540, 960}, std::pair{360, 780}, std::pair{1080, 2520}}) {
        engine::Screen::SetResolution(w, h);
        Frames(1);
        const ScreenBox logo = Widget("TitleLogo"), missions = Widget("MissionList"), start = Widget("StartButton");
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " station " << c.station);
            Pick(c.station);
            const engine::Camera& cam = *engine::Camera::main();

            engine::GameObject* plates = Child(ui->_stage.get(), "StationPanel/Panel");
            ASSERT_NE(plates, nullptr);
            // The board is 700 x 300 plate units round the plates' middle.
            ScreenBox sign;
            for (float x : {-350.0f, 350.0f})
                for (float y : {-150.0f, 150.0f}) sign.Add(cam, plates->transform().TransformPoint({x, y, 0}));
            EXPECT_TRUE(sign.InFrame()) << sign;
            EXPECT_FALSE(sign.Overlaps(logo)) << sign << " logo " << logo;
            EXPECT_FALSE(sign.Overlaps(missions)) << sign << " missions " << missions;

            engine::GameObject* shown = nullptr;
            for (engine::Transform* l : Child(ui->_stage.get(), "Landmark")->transform().children())
                if (l->gameObject().activeSelf()) shown = &l->gameObject();
            EXPECT_EQ(shown ? shown->name : std::string(), c.landmark);
            if (shown) {
                engine::Bounds stands;
                ASSERT_TRUE(MyGame::RunnerView::RunnerBounds(*shown, stands));
                const ScreenBox seen = SeenPart(cam, stands);
                EXPECT_GE(seen.ShareOfFrame(), 0.15f) << seen;
                if (c.turned) {
                    // Turned to the left of the line, where the blocks it stands in for are gone while it shows.
                    EXPECT_GT(stands.min().z, 0);
                    for (engine::Transform* g : ui->_stage->transform().children()) {
                        engine::GameObject* mask = Child(&g->gameObject(), "LandmarkMask2");
                        EXPECT_FALSE(g->gameObject().activeSelf() && mask && mask->activeSelf()) << g->gameObject().name;
                    }
                }
            }

            engine::Bounds train;
            ASSERT_TRUE(MyGame::RunnerView::RunnerBounds(*ui->StartingPosition, train));
            const ScreenBox t = Project(cam, train);
            // At least a quarter of the train shows under the missions, and all of it over the start button.
            EXPECT_GE(t.bottom - missions.bottom, 0.25f * (t.bottom - t.top)) << t << " missions " << missions;
            EXPECT_LE(t.bottom, start.top) << t << " start " << start;
        }
    }
}

}  // namespace
}  // namespace sdtest
