#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace MyGame {

// The results panel: the high score and the score history as rows under two tabs (tab 2 is empty), and the
// buttons that send the high score to the ranking service and open its window.
class PanelResultManager : public engine::Component {
public:
    static constexpr const char* kSelectedTabColor = "#FFFFFF";
    static constexpr const char* kOtherTabColor = "#8C8C8C";

    engine::Ref<engine::GameObject> contents;     // parent of the rows
    std::string itemTemplate;                     // one row: texts "No", "Score", "Date"
    engine::Ref<engine::GameObject> panelResult;  // its "UpperPanel" holds the text "HighScore"
    engine::Ref<engine::GameObject> tab1, tab2;
    std::int32_t tabSelected = 1;

    void OnEnable() override;

    void OnTabClick(std::int32_t tabIndex);
    void OnRankingDsp();
    void OnRankingDspGO();

private:
    void AddRow(const std::string& no, const std::string& score, const std::string& date);
};

}  // namespace MyGame
