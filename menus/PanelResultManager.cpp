/*
 * Rebuilds the score rows whenever the panel is enabled or a tab is picked, and sends the high
 * score to the ranking. Scores, mode and release type are all read from `GameManager`'s static
 * state, so the rows are a snapshot from the last `OnTabClick`. That call also stores
 * `tabSelected`, which later decides whether `OnRankingDsp` sends anything in the `smp` release
 * mode.
 */
#include "menus/PanelResultManager.h"

#include <string_view>

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/ranking/Ranking.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "state/GameManager.h"
#include "state/SettingsManager.h"

namespace MyGame {

namespace {
using engine::GameObject;

// Passes a null parent on as null, so lookups can be chained without checks in between. The path
// may go down several levels, as in "UpperPanel/HighScore".
GameObject* Child(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void SetText(GameObject* parent, std::string_view path, std::string text) {
    if (GameObject* g = Child(parent, path))
        if (auto* t = g->GetComponent<engine::ui::TextBase>()) t->SetText(std::move(text));
}

// The underline is switched through its image, not its object. A colour that does not parse leaves
// the tab's colour as it was.
void MarkTab(GameObject* tab, bool selected) {
    if (!tab) return;
    const char* hex = selected ? PanelResultManager::kSelectedTabColor : PanelResultManager::kOtherTabColor;
    if (auto* img = tab->GetComponent<engine::ui::Image>())
        if (auto c = engine::ui::HtmlColor::Parse(hex)) img->color = *c;
    if (GameObject* bar = Child(tab, "UnderBar"))
        if (auto* img = bar->GetComponent<engine::ui::Image>()) img->SetEnabled(selected);
}
}  // namespace

void PanelResultManager::OnEnable() { OnTabClick(GameManager::gameMode == GameMode::A ? 1 : 2); }

// The texts are found by child name, so the template must keep "No", "Score" and "Date"; a missing
// one is skipped. Activating the row last shows it filled in even if the template is stored
// inactive.
void PanelResultManager::AddRow(const std::string& no, const std::string& score, const std::string& date) {
    GameObject* parent = contents.get();
    if (!parent || itemTemplate.empty()) return;
    GameObject* row = GameObject::Instantiate(itemTemplate, &parent->transform());
    if (!row) return;
    SetText(row, "No", no);
    SetText(row, "Score", score);
    SetText(row, "Date", date);
    row->SetActive(true);
}

// The clearing loop ends only because `DestroyImmediate` lowers the child count at once; a
// deferred destroy would keep it running for ever. An index other than 1 or 2 empties the list and
// is stored, but leaves the tab marks alone.
void PanelResultManager::OnTabClick(std::int32_t tabIndex) {
    // Gone at once, so a second tap in the same frame cannot leave two sets of rows.
    if (GameObject* c = contents.get())
        while (c->transform().childCount() > 0) GameObject::DestroyImmediate(&c->transform().GetChild(0)->gameObject());

    if (tabIndex == 1) {
        SetText(panelResult.get(), "UpperPanel/HighScore", std::to_string(GameManager::high_score));
        int position = 0;
        // Numbers follow the order of the list, which is not sorted here.
        for (const ScoreList& entry : GameManager::scoreLists)
            AddRow(std::to_string(++position), std::to_string(entry.score), entry.playDate);
        // An empty history still gets one placeholder row.
        if (GameManager::scoreLists.empty()) AddRow("1", "-------", "----/--/--");
    }
    if (tabIndex == 1 || tabIndex == 2) {
        MarkTab(tab1.get(), tabIndex == 1);
        MarkTab(tab2.get(), tabIndex == 2);
    }
    tabSelected = tabIndex;
}

// The sound comes first, so it is heard even when nothing is sent. The window's texts are set
// before it is shown. In `smp` mode only tab 1 goes on, with number 1; otherwise the tab does not
// matter and the number is 0.
void PanelResultManager::OnRankingDsp() {
    SoundManager::SEPlayOpen();
    // The device's own window speaks the language the game shows.
    const bool japanese = SettingsManager::DisplayLanguage() == engine::SystemLanguage::Japanese;
    auto& local = engine::ranking::Ranking::Local();
    local.titleText = japanese ? "ランキング" : "RANKING";
    local.closeText = japanese ? "とじる" : "CLOSE";
    auto& ranking = engine::ranking::Ranking::Get();
    if (GameManager::releaseMode == ReleaseMode::smp) {
        if (tabSelected != 1) return;
        ranking.SendScore(GameManager::high_score, 1);
        ranking.ShowRanking(1);
        return;
    }
    ranking.SendScore(GameManager::high_score, 0);
    ranking.ShowRanking(0);
}

void PanelResultManager::OnRankingDspGO() {
    // Picks the tab from the game mode without rebuilding rows, so a tab chosen earlier cannot
    // decide what is sent.
    tabSelected = GameManager::gameMode == GameMode::A ? 1 : 2;
    OnRankingDsp();
}

}  // namespace MyGame
