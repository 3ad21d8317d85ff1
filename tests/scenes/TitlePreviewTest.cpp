// The title's route preview stands two of the run's track panels: their gates are the run's stage gates, which
// the dressing numbers as the program wires it.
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

}  // namespace
}  // namespace sdtest
