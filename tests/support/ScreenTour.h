#pragma once
// A tour of the game's screens for the tests that look at them: each screen reached as a player reaches it
// (the scene, the taps, a step of the run), the texts that show on it and where their letters lie.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterScroller.h"
#include "characters/CoinManager.h"
#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UI.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WidgetLocator.h"
#include "hud/GUIManager.h"
#include "hud/Popups.h"
#include "widgets/UiLook.h"
#include "menus/TitleServices.h"
#include "route/StageInfoManager.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "scenes/Scenes.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/SettingsManager.h"
#include "text/TextManager.h"

namespace screentour {

using engine::GameObject;
using engine::Rect;
namespace ui = engine::ui;


using engine::GameObject;
using engine::Rect;
namespace ui = engine::ui;

struct Ink {
    std::string name;  // path, for the message
    std::string text;
    Rect rect;
    const GameObject* object;
    ui::TextBase* widget;  // the text (none for a button)
};

inline bool Overlap(const Rect& a, const Rect& b, float slack) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

inline bool IsBelow(const GameObject* g, const GameObject* ancestor) {
    for (const engine::Transform* t = &g->transform(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

inline std::string PathOf(const GameObject& g) {
    std::string path = g.name;
    for (const engine::Transform* t = g.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

inline bool Visible(const GameObject& g, const ui::Graphic& graphic) {
    if (!g.activeInHierarchy() || !graphic.isActiveAndEnabled()) return false;
    ui::Canvas* canvas = ui::RectTransform::Of(const_cast<GameObject&>(g)).canvas();
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    return graphic.color.a > 0.05f && ui::CanvasGroup::EffectiveAlpha(g) > 0.05f;
}

// The rectangle the text's letters take inside its box, in canvas units; and whether they leave the box.
inline Rect InkOf(ui::TextBase& t, bool& leaves) {
    auto& rt = ui::RectTransform::Of(t.gameObject());
    const Rect box = rt.worldRect();
    const Rect local = rt.rect();
    const float sx = local.width > 0 ? box.width / local.width : 1, sy = local.height > 0 ? box.height / local.height : 1;
    const float size = t.renderedFontSize();
    float w = 0;
    for (const std::string& line : t.Lines()) w = std::max(w, ui::TextMetrics::Width(line, size, t.font, t.fontStyle));
    const size_t n = t.Lines().size();
    const float lh = ui::TextMetrics::LineHeight(size, t.font);
    const float between = n == 0 ? 0 : static_cast<float>(n - 1) * lh * t.lineSpacing;
    // The letters of a line take a little under an em; the line's own height adds the font's spacing above
    // and below them, which may reach out of the box and over a neighbour without a pixel showing.
    const float h = n == 0 ? 0 : between + size * 0.85f;
    leaves = w > local.width + 2 || h > local.height + 2;
    w *= sx;
    const float inkH = h * sy;
    const int a = static_cast<int>(t.alignment);
    const int col = a % 3, row = a / 3;
    Rect r;
    r.width = std::min(w, box.width);
    r.height = std::min(inkH, box.height);
    r.x = col == 0 ? box.x : col == 1 ? box.x + (box.width - r.width) / 2 : box.x + box.width - r.width;
    r.y = row == 0 ? box.y + box.height - r.height : row == 1 ? box.y + (box.height - r.height) / 2 : box.y;
    // A scroll view's mask hides what lies outside its viewport.
    for (const engine::Transform* p = t.transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<ui::RectMask2D>()) {
            const Rect m = ui::RectTransform::Of(const_cast<GameObject&>(p->gameObject())).worldRect();
            const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
            const float x1 = std::min(r.x + r.width, m.x + m.width), y1 = std::min(r.y + r.height, m.y + m.height);
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    return r;
}

struct Screen {
    const char* name;
    const char* scene;
    std::vector<const char*> taps;             // widgets tapped in turn
    std::function<void(engine::Engine&)> then;  // after the taps
    std::vector<const char*> roots;            // the objects whose texts and buttons are on top
    int stage = 1;                             // the run's station
    std::function<void()> before = nullptr;    // on the saved state, before the scene loads
    // The objects whose texts are there to be read (none: those of `roots`); what a modal screen dims
    // behind it is not.
    std::vector<const char*> read = {};
    std::function<void(engine::Engine&)> last = nullptr;  // once the screen has settled: a popup's moment
};



// Loads the screen's scene as a fresh install would show it, in the language given; at the screen size
// given (0: the size the screen has).
inline bool Load(engine::Engine& eng, const Screen& s, engine::SystemLanguage language, int w = 0, int h = 0) {
    engine::ProcessState::ResetAll();
    engine::Preferences::Close();
    engine::Debug::enabled = false;
    engine::Resources::SetRoot(std::string(SD_BINARY_DIR) + "/assets");
    if (w > 0) engine::Screen::SetResolution(w, h);
    MyGame::GameManager::currentStageNumber = MyGame::GameManager::highStageNumber = s.stage;
    if (s.before) s.before();
    engine::Application::systemLanguage = language;
    MyGame::SettingsManager::Initialize();
    StageInfoManager::Instance().Initialize();
    engine::ScriptedInput::widgetLocator = &engine::ui::WidgetLocator::ScreenCentre;
    TitleServices::InitializeCarousel = [](GameObject& scroller) {
        if (auto* c = scroller.GetComponent<Pomral::CharacterScroller>()) c->Initialize();
    };
    TitleServices::ChangePlayBtnState = [](GameObject& scroller) {
        if (auto* c = scroller.GetComponent<Pomral::CharacterScroller>()) c->ChangePlayBtnState();
    };
    scenes::RegisterAll();
    return eng.LoadSceneNow(s.scene);
}

inline bool Tap(engine::Engine& eng, const char* name) {
    auto at = engine::ui::WidgetLocator::ScreenCentre(name);
    if (!at) return false;
    auto& input = engine::ScriptedInput::Get();
    input.Tap(input.frame(), *at);
    eng.Run(30);
    return true;
}

// Loads the screen and goes to it; false (with the tap that found nothing) when it cannot be reached.
inline bool Visit(engine::Engine& eng, const Screen& s, engine::SystemLanguage language, int w, int h,
                  std::string& missing) {
    if (!Load(eng, s, language, w, h)) {
        missing = s.scene;
        return false;
    }
    eng.Run(std::string(s.scene) == "MainScene" ? 150 : 30);
    for (const char* tap : s.taps)
        if (!Tap(eng, tap)) {
            missing = tap;
            return false;
        }
    if (s.then) s.then(eng);
    // Long enough for the end screens' figures and buttons to have come in (the last after 2.0 s), before
    // the game over's hint card comes over them (after 3 s).
    eng.Run(75);
    if (s.last) s.last(eng);
    return true;
}

struct Found {
    std::vector<Ink> texts;    // the texts that show, with their letters' rectangles
    std::vector<Ink> buttons;  // the buttons that show
    std::vector<std::string> leaving;  // texts whose letters leave their box
};

// The texts and buttons that show under the objects named `rootNames` (what is on top of the screen).
inline Found Collect(const std::vector<const char*>& rootNames) {
    ui::UISystem::Get().UpdateLayout();
    std::vector<const GameObject*> roots;
    for (engine::Component* c : engine::Engine::Current().components())
        if (auto* rt = dynamic_cast<ui::RectTransform*>(c); rt && rt->gameObject().activeInHierarchy())
            for (const char* n : rootNames)
                if (rt->gameObject().name == n) roots.push_back(&rt->gameObject());
    auto onTop = [&](const GameObject& g) {
        return std::any_of(roots.begin(), roots.end(), [&](const GameObject* r) { return IsBelow(&g, r); });
    };
    Found found;
    for (engine::Component* c : engine::Engine::Current().components()) {
        GameObject& g = c->gameObject();
        if (!onTop(g)) continue;
        if (auto* t = dynamic_cast<ui::TextBase*>(c)) {
            if (!Visible(g, *t) || t->shownText().empty()) continue;
            // Outline and shadow copies sit under their text by design.
            if (g.GetComponent<Trevik::Kelvor::TextOutline>() || g.name.ends_with("Shadow")) continue;
            bool leaves = false;
            const Rect r = InkOf(*t, leaves);
            if (r.width <= 0 || r.height <= 0) continue;  // scrolled out of its view
            if (leaves) found.leaving.push_back(PathOf(g) + " \"" + t->shownText() + "\" leaves its box");
            found.texts.push_back({PathOf(g), t->shownText(), r, &g, t});
        } else if (auto* button = dynamic_cast<ui::Button*>(c)) {
            // A clear button is a touch area over a plate or a row, whose texts are its own.
            ui::Graphic* face = button->targetGraphic.get();
            if (!face) face = g.GetComponentInChildren<ui::Graphic>();
            if (!face || face->color.a <= 0.05f || !g.activeInHierarchy() || ui::CanvasGroup::EffectiveAlpha(g) <= 0.05f)
                continue;
            found.buttons.push_back({PathOf(g), "", ui::RectTransform::Of(g).worldRect(), &g, nullptr});
        }
    }
    return found;
}

// Every screen of the game.
inline std::vector<Screen> Screens() {
    auto hud = [] { return Trevik::Kelvor::GUIManager::Instance(); };
    return {
        {"title", "TitleScene", {}, nullptr, {"Canvas"}},
        {"stations", "TitleScene", {"StageSelectButton"}, nullptr, {"stageSelectUI"}},
        {"trains", "TitleScene", {"CharacterButton"}, nullptr, {"CharacterSelectionUI"}},
        {"level dialog", "TitleScene", {"CharacterButton", "button"}, nullptr, {"Alert View"}, 1,
         [] { MyCrptPlayerPrefs::SetInt("COINS", 5000); }},
        // A long score and its date, side by side.
        {"records", "TitleScene", {"ResultsButton"}, nullptr, {"OtherUI"}, 1,
         [] { MyGame::GameManager::scoreLists = {{1, 72'345'678, "2027/01/03"}, {2, 5, "2027/01/02"}}; }},
        {"ranking", "TitleScene", {"ResultsButton", "RankingButton"}, nullptr, {"RankingWindow"}},
        {"options", "TitleScene", {"SettingsButton"}, nullptr, {"settingsUI"}},
        {"access", "TitleScene", {"SettingsButton", "AccessibilityButton"}, nullptr, {"accessUI"}},
        {"info", "TitleScene", {"InfoButton"}, nullptr, {"infoUI"}},
        {"run", "MainScene", {}, nullptr, {"Canvas"}},
        // On to the longest station name.
        {"run to Shin-Yokohama", "MainScene", {}, nullptr, {"Canvas"}, 2},
        // The fog warning and a near miss's popups, over the line.
        {"fog warning", "MainScene", {}, nullptr, {"Canvas"}, 1, nullptr, {},
         [](engine::Engine& eng) {
             auto* lm = Trevik::Kelvor::LevelManager::Instance();
             if (GameObject* fog = lm ? lm->MessageText.get() : nullptr) {
                 fog->SetActive(true);
                 if (auto* t = fog->GetComponent<ui::TextBase>()) t->SetText(TextManager::Get(TextManager::KEY::FOG));
             }
             eng.Run(3);
         }},
        {"near miss", "MainScene", {}, nullptr, {"Canvas"}, 1, nullptr, {},
         [](engine::Engine& eng) {
             Trevik::Kelvor::ShowNearMiss("+10", "Nice Safe!", false);
             eng.Run(8);
         }},
        {"pause", "MainScene", {}, [hud](engine::Engine&) { hud()->SetPause(true); }, {"Canvas"}, 1, nullptr,
         {"PauseScreen"}},
        {"game over", "MainScene", {},
         [hud](engine::Engine&) {
             Trevik::Kelvor::GameManager::Instance()->SetStatus(Trevik::Kelvor::GameStatus::GameOver);
             hud()->SetGameOverScreen(true);
         },
         {"Canvas"}, 1, [] { MyGame::GameManager::firstBonusGetted = 1; }, {"GameOverScreen"}},
        // The hint card over it, and the first game over's gift.
        {"game over hint", "MainScene", {},
         [hud](engine::Engine&) {
             Trevik::Kelvor::GameManager::Instance()->SetStatus(Trevik::Kelvor::GameStatus::GameOver);
             hud()->SetGameOverScreen(true);
             hud()->HintPanel->SetActive(true);
         },
         {"HintPanel"}, 1, [] { MyGame::GameManager::firstBonusGetted = 1; }},
        {"welcome gift", "MainScene", {},
         [hud](engine::Engine&) {
             Trevik::Kelvor::GameManager::Instance()->SetStatus(Trevik::Kelvor::GameStatus::GameOver);
             hud()->SetGameOverScreen(true);
         },
         {"rewardUI"}},
        {"stage clear", "MainScene", {}, [hud](engine::Engine&) {
             Trevik::Kelvor::GameManager::Instance()->SetStatus(Trevik::Kelvor::GameStatus::GoalReached);
             hud()->SetStageClearScreen(true);
         },
         {"Canvas"}, 1, nullptr, {"StageClearScreen"}},
        // The last station: the whole line done, over the ad button's place.
        {"all stations clear", "MainScene", {},
         [hud](engine::Engine&) {
             MyGame::GameManager::currentStageNumber = StageInfoManager::getLastStationNum();
             Trevik::Kelvor::GameManager::Instance()->SetStatus(Trevik::Kelvor::GameStatus::GoalReached);
             hud()->SetStageClearScreen(true);
         },
         {"Canvas"}, 1, nullptr, {"StageClearScreen"}},
    };
}

}  // namespace screentour
