/*
 * Turns the bare game-over, stage-clear and pause screens of the HUD into finished ones, and
 * restyles the HUD shown during the run. BuildEndScreens puts one LevelSelector on the HUD and
 * hands it to the three screen builders, whose retry and home buttons call it. The widgets of the
 * two end screens are animated by timelines that address them by path, so the names given while
 * building and the names in the timelines must stay equal. RestyleHud works on objects that are
 * already there and looks them up by name, skipping those it doesn't find. Both entry points do
 * nothing when the HUD has no "Canvas" child.
 */
#include "scenes/main/EndScreens.h"

#include "widgets/RewardPopup.h"
#include "scenes/widgets/RewardPopup.h"

#include <memory>

#include "engine/core/Core.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/UI.h"
#include "engine/ui/PlayableDirector.h"
#include "engine/ui/TimelineAsset.h"
#include "hud/Blink.h"
#include "hud/GUIManager.h"
#include "hud/TimeLineScript.h"
#include "widgets/UiLook.h"
#include "run/LevelSelector.h"
#include "scenes/main/HiddenUnder.h"
#include "scenes/widgets/Widgets.h"
#include "state/SceneIds.h"
#include "widgets/TextLocalizer.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
using Trevik::Kelvor::GUIManager;

// Colours by role: green for going on (retry after a game over, next station, resume, OK), orange
// for the reward button and the pause screen's retry, blue for home, slate for the buttons used
// during the run, gold for values, arrows and highlights.
const Color kGold = Color::FromRGBA8(255, 212, 60);
const Color kGreen = Color::FromRGBA8(24, 128, 60);
const Color kOrange = Color::FromRGBA8(196, 84, 0);
const Color kBlue = Color::FromRGBA8(28, 96, 196);
const Color kSlate = Color::FromRGBA8(64, 74, 92);

// The path is relative to `under` and may go down several levels, as in "LeftRight/Left". Null
// when nothing is there, so callers test the result before they use it.
GameObject* Find(GameObject& under, const char* path) {
    engine::Transform* t = under.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// The Japanese text stays on the label itself; the component carries the English one, with a font
// size of its own where the English needs it. Each call adds another component, so call it once
// for each label.
void Localize(ui::TextBase& t, const char* english, int englishSize = 0) {
    auto* loc = t.gameObject().AddComponent<TextLocalizer>();
    loc->englishText = english;
    loc->englishFontSize = englishSize;
}

// Takes no touches, so a label lying on a button doesn't get in the way of the tap. Without
// `english` no localizer is added, which suits digits and arrows that read the same in both
// languages.
ui::Text* Label(const char* name, engine::Transform* parent, const char* text, float size, Vec2 pos, Vec2 box,
                Color color = Color::White(), const char* english = nullptr) {
    auto* t = ui::UIFactory::CreateText(name, parent, text, size, pos, box);
    t->color = color;
    t->raycastTarget = false;
    t->fontStyle = ui::FontStyle::Bold;
    if (english) Localize(*t, english);
    return t;
}

// `pos` is measured from `anchor`: the centre of the parent by default, {0, 1} for its top left
// corner as the stage coin count uses it.
ui::Image* Coin(const char* name, engine::Transform* parent, Vec2 pos, float size, Vec2 anchor = {0.5f, 0.5f}) {
    auto* img = ui::UIFactory::CreateImage(name, parent, pos, {size, size}, Color::White(), anchor);
    img->sprite = Trevik::Kelvor::CoinSprite();
    img->raycastTarget = false;
    return img;
}

// A null `english` leaves the label the same in both languages, as for "OK". The click is left to
// the caller, who adds the listener to the returned button.
ui::Button* Button(const char* name, engine::Transform* parent, Vec2 pos, Vec2 size, const char* text,
                   const char* english, Color color, float labelSize = 68) {
    auto* b = ui::UIFactory::CreateButton(name, parent, pos, size, text);
    Trevik::Kelvor::StyleButton(*b, color, labelSize);
    if (english)
        if (auto* label = b->gameObject().GetComponentInChildren<ui::Text>(true)) Localize(*label, english);
    return b;
}

// A soft pulse of gold around a button, where the eye should go. A child of the button, so it hides and pops in
// with it, drawn over the button's edge and under its face.
void Glow(ui::Button& b) {
    // Created with no size, then stretched over the button and pushed out by 14 on each side, so
    // it follows the button's size: around a 780 x 190 button it measures 808 x 218.
    auto* glow = ui::UIFactory::CreateImage(b.gameObject().name + "Glow", &b.transform(), {}, {0, 0}, kGold);
    ui::RectTransform::Of(glow->gameObject()).Stretch();
    ui::RectTransform::Of(glow->gameObject()).SetOffsets({-14, -14}, {14, 14});
    glow->sprite = Trevik::Kelvor::RoundedSprite();
    glow->type = ui::ImageType::Sliced;
    glow->raycastTarget = false;
    // First among the children, so the button's label and coin are drawn over the gold and not
    // under it.
    glow->transform().SetAsFirstSibling();
    glow->gameObject().AddComponent<Blink>()->speed = 0.8f;
}

// A pointer beside a button that flashes once a second.
void Pointer(ui::Button& b, float x) {
    // `x` is counted from the button's centre. For the 780 wide continue button, 470 puts the 140
    // wide box at 400 to 540, just past the right edge at 390.
    auto* arrow = Label("Pointer", &b.transform(), "◀", 90, {x, 5}, {140, 140}, kGold);
    Trevik::Kelvor::TextOutline::Add(*arrow, 4);
    b.gameObject().AddComponent<ButtonBlink>()->button = &arrow->gameObject();
}

// Each pair is a time in seconds and a value. They are passed on in the order given, so list them
// by rising time.
engine::AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> k;
    for (auto [t, v] : keys) k.push_back({t, v});
    return engine::AnimationCurve(std::move(k));
}

// Grows from nothing past full size and settles: a widget popping in at `at`.
void PopIn(engine::TimelineAsset& tl, const std::string& path, double at, float overshoot = 1.15f) {
    // Key times count from `at`: with `at` 0.25 the widget is at its largest at 0.43 s and at rest
    // at 0.55 s. The last key must be 1, as that is the size the widget keeps.
    tl.AddTrack(engine::AnimProperty::LocalScale(path), Keys({{0, 0}, {0.001f, 0}, {0.18f, overshoot}, {0.3f, 1}}),
                engine::Interpolation::Linear, at);
}

// Comes down from twice its size and lands: the score.
void Land(engine::TimelineAsset& tl, const std::string& path, double at) {
    // The step from 0 to 2.2 takes a thousandth of a second, so the score appears large at once
    // instead of growing. It then shrinks a little below full size, to 0.92, and comes back to 1.
    tl.AddTrack(engine::AnimProperty::LocalScale(path), Keys({{0, 0}, {0.001f, 2.2f}, {0.25f, 0.92f}, {0.35f, 1}}),
                engine::Interpolation::Linear, at);
}

// Score, stage coins and the counted bonus with their captions, all straight under the screen, where the HUD
// looks them up by name.
void Figures(GameObject& screen) {
    // FigureTimeline and the count-up signals find these widgets by the names given here, so a
    // rename has to be made in both places.
    engine::Transform* t = &screen.transform();
    const Color caption = Color::FromRGBA8(200, 220, 255);
    Label("ScoreCaption", t, "スコア", 60, {0, 400}, {800, 80}, caption, "SCORE");
    auto* score = Label("ScoreText", t, "0", 170, {0, 285}, {1000, 200});
    Trevik::Kelvor::TextOutline::Add(*score, 5);
    // One pass for each row. The row's name is the stem of its three widgets: "Coin" gives
    // CoinCaption, CoinIcon and CoinText, and "Bonus" the same three with its own stem.
    for (auto [row, y] : {std::pair{"Coin", 130.0f}, std::pair{"Bonus", 10.0f}}) {
        const std::string r = row;
        Label((r + "Caption").c_str(), t, r == "Coin" ? "コイン" : "ボーナス", 60, {-250, y}, {300, 100}, caption,
              r == "Coin" ? "COINS" : "BONUS");
        Coin((r + "Icon").c_str(), t, {-40, y}, 96);
        auto* value = Label((r + "Text").c_str(), t, r == "Coin" ? "+0" : "0", 100, {170, y}, {320, 120}, kGold);
        // The box is 320 wide around x 170, so it starts at 10, right after the coin, which ends
        // at 8. Aligned left, the number keeps its place beside the coin and grows to the right as
        // it counts up.
        value->alignment = ui::TextAnchor::MiddleLeft;
    }
    // Has to come after the loop that makes BonusText. The timeline's signal looks for the script
    // on this very object.
    if (GameObject* bonus = Find(screen, "BonusText")) bonus->AddComponent<Trevik::Kelvor::TimeLineScript>();
    // Darker than the world behind it, so every figure reads.
    if (auto* back = screen.GetComponent<ui::Image>()) back->color = Color{0.02f, 0.04f, 0.1f, 0.82f};
}

// The figures arrive one after another: the score lands, the coins pop in, the bonus counts up.
void FigureTimeline(engine::TimelineAsset& tl, const std::string& s, const char* title) {
    // `s` is the path from the director's object to the screen: empty when the director sits on
    // the screen itself, otherwise ending in a slash. The steps are spaced to follow on: the score
    // starts at 0.35 s and rests at 0.70 s, just before the coins at 0.75 s.
    PopIn(tl, s + title, 0);
    PopIn(tl, s + "ScoreCaption", 0.25);
    Land(tl, s + "ScoreText", 0.35);
    for (const char* n : {"CoinCaption", "CoinIcon", "CoinText"}) PopIn(tl, s + n, 0.75);
    for (const char* n : {"BonusCaption", "BonusIcon", "BonusText"}) PopIn(tl, s + n, 1.0);
}

// Also renames the title, and the timeline must use the new name. Once it is called something
// else, a second call no longer finds "Title" and changes nothing.
void TitleLook(GameObject& screen, const char* name, Color color) {
    if (GameObject* title = Find(screen, "Title")) {
        title->name = name;
        auto* t = title->GetComponent<ui::Text>();
        ui::RectTransform::Of(*title).SetAnchoredPosition({0, 560});
        if (t) {
            t->fontSize = 130;
            t->fontStyle = ui::FontStyle::Bold;
            t->color = color;
            Trevik::Kelvor::TextOutline::Add(*t, 6);
        }
    }
}

// Paths carry no prefix because the director is put on the game-over screen itself. The bonus row
// has settled at 1.3 s, so the buttons, from 1.6 s on, come in after the figures.
std::shared_ptr<engine::TimelineAsset> GameOverTimeline() {
    auto tl = std::make_shared<engine::TimelineAsset>();
    tl->name = "GameOver";
    FigureTimeline(*tl, "", "Title");
    // Fires at 1.15 s, while the bonus row that started at 1.0 s is still popping in. The label is
    // looked up when the signal fires, so a screen without it just shows no counting.
    tl->AddSignal(1.15, [](GameObject& root) {
        if (GameObject* label = Find(root, "BonusText"))
            if (auto* script = label->GetComponent<Trevik::Kelvor::TimeLineScript>()) script->CountUpGameOverBonusCoins();
    }, "CountUpGameOverBonusCoins");
    PopIn(*tl, "AdBtn", 1.6);
    PopIn(*tl, "RetryButton", 1.8);
    PopIn(*tl, "HomeButton", 1.9);
    PopIn(*tl, "WatchReplayButton", 2.0);
    return tl;
}

// The director for this one sits on the HUD's root, so each path goes down through the canvas.
// Renaming the canvas or the screen would leave these tracks without their targets.
std::shared_ptr<engine::TimelineAsset> StageClearTimeline() {
    const std::string s = "Canvas/StageClearScreen/";
    auto tl = std::make_shared<engine::TimelineAsset>();
    tl->name = "StageClear";
    FigureTimeline(*tl, s, "Title_StageClear");
    // The prefix is captured by value, since the signal runs long after this function has
    // returned.
    tl->AddSignal(1.15, [s](GameObject& root) {
        if (GameObject* label = Find(root, (s + "BonusText").c_str()))
            if (auto* script = label->GetComponent<Trevik::Kelvor::TimeLineScript>()) script->CountUpBonusCoins();
    }, "CountUpBonusCoins");
    PopIn(*tl, s + "ContinueButton", 1.5);
    PopIn(*tl, s + "AdBtn", 1.7);
    PopIn(*tl, s + "HomeButton", 1.9);
    return tl;
}

engine::PlayableDirector* Director(GameObject& on, std::shared_ptr<engine::TimelineAsset> tl) {
    auto* d = on.AddComponent<engine::PlayableDirector>();
    d->playableAsset = std::move(tl);
    d->playOnAwake = false;  // the screens play it themselves, once each time they are shown
    // Runs on unscaled time, so the screen still animates when the game's time scale is zero.
    d->timeUpdateMode = engine::DirectorUpdateMode::UnscaledGameTime;
    // Hold keeps the last values once the timeline is over, so the widgets stay at full size.
    d->extrapolationMode = engine::DirectorWrapMode::Hold;
    return d;
}

// The reward button the main scene made, as a real button with its amount.
void AdButton(GameObject& screen, const char* text, const char* english, bool gameOver) {
    // Does nothing if the screen has no "AdBtn" or if that has no Button on it. The object is
    // reused, not replaced, so the name stays the one the timelines animate.
    GameObject* ad = Find(screen, "AdBtn");
    if (!ad) return;
    auto* b = ad->GetComponent<ui::Button>();
    if (!b) return;
    auto& rt = ui::RectTransform::Of(*ad);
    rt.sizeDelta = {780, 180};
    // On stage clear the button fits between two others: 180 high around -390 it spans -480 to
    // -300, below the continue button, which ends at -275, and above the home button, which starts
    // at -520. On game over it sits higher, over the retry and home row.
    rt.SetAnchoredPosition({0, gameOver ? -200.0f : -390.0f});
    if (auto* label = ad->GetComponentInChildren<ui::Text>(true)) {
        label->SetText(text);
        Localize(*label, english);
    }
    Trevik::Kelvor::StyleButton(*b, kOrange, 68);
    Coin("AdCoin", &ad->transform(), {-300, 5}, 90);
    // The HUD is looked up at the moment of the click, so the listener holds no pointer to one
    // that may be gone by then. `gameOver` picks which of the two reward handlers it calls.
    b->onClick.AddListener([gameOver] {
        if (GUIManager* hud = GUIManager::Instance()) gameOver ? hud->OnAdGameOverClick() : hud->OnAdStageClearClick();
    });
    Glow(*b);
}

void BuildGameOver(GUIManager& hud, Trevik::Kelvor::LevelSelector& selector) {
    GameObject* screen = hud.GameOverScreen.get();
    if (!screen) return;
    TitleLook(*screen, "Title", Color::FromRGBA8(255, 110, 90));
    Figures(*screen);
    AdButton(*screen, "どうがで +50", "WATCH AD +50", true);
    // The listeners keep this reference, not the raw `selector`, and test it on each click before
    // they call through it.
    engine::Ref<Trevik::Kelvor::LevelSelector> sel(&selector);
    // Retry and home share a row: 430 wide around -235 and 235, they span -450 to -20 and 20 to
    // 450, which leaves a gap of 40 in the middle.
    auto* retry = Button("RetryButton", &screen->transform(), {-235, -470}, {430, 180}, "リトライ", "RETRY", kGreen);
    retry->onClick.AddListener([sel] {
        if (sel) sel->RestartLevel();
    });
    auto* home = Button("HomeButton", &screen->transform(), {235, -470}, {430, 180}, "ホーム", "HOME", kBlue);
    home->onClick.AddListener([sel] {
        if (sel) sel->GoToHome();
    });

    // The hint for one-life characters, over the screen.
    auto* hint = ui::UIFactory::CreateImage("HintPanel", &screen->transform(), {0, -60}, {940, 560},
                                            Color::FromRGBA8(20, 30, 55, 255));
    hint->sprite = Trevik::Kelvor::RoundedSprite();
    hint->type = ui::ImageType::Sliced;
    Label("HintTitle", &hint->transform(), "ヒント", 80, {0, 190}, {900, 100}, kGold, "HINT");
    auto* body = Label("HintText", &hint->transform(),
                       "タイトルでキャラクターの\nLIFEを上げると\nぶつかっても走りつづけられるよ！", 54, {0, 30},
                       {880, 240});
    Localize(*body, "Raise your runner's LIFE\non the title screen to keep\nrunning after a hit!");
    auto* ok = Button("OKButton", &hint->transform(), {0, -190}, {360, 150}, "OK", nullptr, kGreen);
    ok->onClick.AddListener([] {
        if (GUIManager* h = GUIManager::Instance()) h->OnHintOKClick();
    });
    // Made after the buttons, so it is drawn over them, and switched off until it is wanted. The
    // HUD gets it below, as its HintPanel.
    hint->gameObject().SetActive(false);
    hud.HintPanel = &hint->gameObject();

    // On the screen itself, which is what lets GameOverTimeline use plain names.
    Director(*screen, GameOverTimeline());
}

// TitleLook must give the title the name that StageClearTimeline animates, "Title_StageClear". The
// buttons are laid out from the top in the order they pop in: continue, reward, home.
void BuildStageClear(GUIManager& hud, Trevik::Kelvor::LevelSelector& selector) {
    GameObject* screen = hud.StageClearScreen.get();
    if (!screen) return;
    TitleLook(*screen, "Title_StageClear", kGold);
    Figures(*screen);
    auto* next = Button("ContinueButton", &screen->transform(), {0, -180}, {780, 190}, "つぎの駅へ", "NEXT STATION",
                        kGreen, 76);
    next->onClick.AddListener([] {
        if (GUIManager* h = GUIManager::Instance()) h->OnContinueNext();
    });
    Glow(*next);
    Pointer(*next, 470);
    AdButton(*screen, "どうがで +100", "WATCH AD +100", false);
    engine::Ref<Trevik::Kelvor::LevelSelector> sel(&selector);
    auto* home = Button("HomeButton", &screen->transform(), {0, -600}, {430, 160}, "ホーム", "HOME", kBlue);
    home->onClick.AddListener([sel] {
        if (sel) sel->GoToHome();
    });

    // The last station: no next one, the whole line is done.
    // It takes the place of the continue button, clear of the ad button below it.
    auto* clear = ui::UIFactory::CreateRect("GameClearPanel", &screen->transform(), {0, -150}, {960, 240});
    // The panel is 240 high around -150, so it reaches down to -270 and stays 30 above the reward
    // button's top edge at -300.
    auto* back = ui::UIFactory::CreateImage("Back", &clear->transform(), {}, {960, 240}, Color::FromRGBA8(120, 40, 150, 255));
    back->sprite = Trevik::Kelvor::RoundedSprite();
    back->type = ui::ImageType::Sliced;
    back->raycastTarget = false;
    auto* all = Label("Text", &clear->transform(), "全駅 とうちゃく！", 96, {0, 35}, {940, 120}, kGold);
    // The English line is longer than the Japanese one, so it gets 84 instead of 96 to fit the
    // same 940 wide box.
    Localize(*all, "ALL STATIONS CLEAR!", 84);
    Label("Sub", &clear->transform(), "新大阪まで走りきった！", 52, {0, -65}, {940, 80}, Color::White(),
          "You ran all the way to Shin-Osaka!");
    // The track has no path, so it scales the object that holds the Animation, the panel itself.
    // It grows to 1.2, dips to 0.95 and rests at 1 after half a second.
    auto clip = std::make_shared<engine::AnimationClip>("GameClear", engine::WrapMode::Once);
    clip->AddTrack(engine::AnimProperty::LocalScale(), {{0, 0}, {0.25f, 1.2f}, {0.4f, 0.95f}, {0.5f, 1}},
                   engine::Interpolation::Linear);
    auto* anim = clear->AddComponent<engine::Animation>();
    anim->clip = clip;
    // Switching the panel on doesn't start the clip; it has to be played explicitly.
    anim->playAutomatically = false;
    anim->useUnscaledTime = true;
    clear->SetActive(false);

    // On the HUD's root, not on the screen, to match the "Canvas/StageClearScreen/" prefix of the
    // timeline's paths.
    Director(hud.gameObject(), StageClearTimeline());
}

// The reward popup shared with the title screen: it credits the amount once and counts it up.
void BuildRewardPopup(GUIManager& hud, engine::Transform* canvas) {
    // If no popup comes back, the HUD's rewardUI is left as it was.
    if (RewardPopup* popup = scenes::widgets::BuildRewardPopup(canvas)) hud.rewardUI = &popup->gameObject();
}

// The resume button is already there and only gets a new place and look, so its click listeners
// stay. Retry and home are made here. With centres 240 apart and a height of 180, the three have
// gaps of 60 between them. This screen gets no timeline.
void BuildPause(GUIManager& hud, Trevik::Kelvor::LevelSelector& selector) {
    GameObject* pause = hud.PauseScreen.get();
    if (!pause) return;
    TitleLook(*pause, "Title", Color::White());
    engine::Ref<Trevik::Kelvor::LevelSelector> sel(&selector);
    if (GameObject* resume = Find(*pause, "ResumeButton")) {
        auto& rt = ui::RectTransform::Of(*resume);
        rt.sizeDelta = {640, 180};
        rt.SetAnchoredPosition({0, 200});
        if (auto* b = resume->GetComponent<ui::Button>()) Trevik::Kelvor::StyleButton(*b, kGreen, 72);
    }
    auto* retry = Button("RetryButton", &pause->transform(), {0, -40}, {640, 180}, "リトライ", "RETRY", kOrange, 72);
    retry->onClick.AddListener([sel] {
        if (sel) sel->RestartLevel();
    });
    auto* home = Button("HomeButton", &pause->transform(), {0, -280}, {640, 180}, "ホーム", "HOME", kBlue, 72);
    home->onClick.AddListener([sel] {
        if (sel) sel->GoToHome();
    });
}
}  // namespace

// Call it once for a HUD whose screens are already made: a screen that is null is skipped, and
// nothing checks for widgets or components added by an earlier call.
void BuildEndScreens(GUIManager& hud) {
    GameObject* canvasObj = Find(hud.gameObject(), "Canvas");
    if (!canvasObj) return;
    auto* selector = hud.gameObject().AddComponent<Trevik::Kelvor::LevelSelector>();
    selector->LevelName = SceneId::kMain;
    BuildGameOver(hud, *selector);
    BuildStageClear(hud, *selector);
    BuildPause(hud, *selector);
    // Comes after the screens, so the popup is drawn over them. Anything else added to the canvas
    // here belongs before the fader is moved to the end, or it would be drawn over the fade.
    BuildRewardPopup(hud, &canvasObj->transform());
    // The fader stays the last thing drawn.
    if (hud.Fader) hud.Fader->transform().SetAsLastSibling();
}

// The route gauge drawn as the line itself: sleepers under it, two rails along it, the two stations as dots
// at its ends and a small train where the run has got to (the slider's handle).
void RailwayGauge(GameObject& gauge) {
    // Children are drawn in the order they are made, apart from the sleepers: rails, then station
    // dots, then the train over all of them. All positions come from the gauge's sizeDelta, so it
    // must hold the real size, not an offset from stretched anchors.
    auto* slider = gauge.GetComponent<ui::Slider>();
    if (!slider) return;
    engine::Transform* g = &gauge.transform();
    const Vec2 size = ui::RectTransform::Of(gauge).sizeDelta;
    const int sleepers = 24;
    for (int i = 0; i < sleepers; ++i) {
        // The middle of each of 24 equal parts, counted from the gauge's centre. With a width of
        // 480 the parts are 20 wide, so the first sleeper is at -230 and the last at 230.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(sleepers) * size.x - size.x / 2;
        auto* s = ui::UIFactory::CreateImage("Sleeper", g, {x, 0}, {8, size.y + 14}, Color::FromRGBA8(92, 84, 76, 230));
        s->raycastTarget = false;
        s->transform().SetSiblingIndex(0);  // under the travelled part's fill
    }
    for (float y : {-size.y * 0.3f, size.y * 0.3f}) {
        auto* rail = ui::UIFactory::CreateImage("Rail", g, {0, y}, {size.x, 4}, Color::FromRGBA8(220, 226, 236));
        rail->raycastTarget = false;
    }
    // A 30 wide dark disc on a 56 wide white one leaves a white ring 13 wide.
    for (float x : {-size.x / 2, size.x / 2}) {
        auto* dot = ui::UIFactory::CreateImage("StationDot", g, {x, 0}, {56, 56}, Color::White());
        dot->sprite = widgets::DiscSprite();
        dot->raycastTarget = false;
        auto* inner = ui::UIFactory::CreateImage("Inner", &dot->transform(), {}, {30, 30}, Color::FromRGBA8(22, 44, 96));
        inner->sprite = widgets::DiscSprite();
        inner->raycastTarget = false;
    }
    auto* train = ui::UIFactory::CreateRect("Train", g, {}, {0, 0});
    auto& trt = ui::RectTransform::Of(*train);
    trt.sizeDelta = {86, 6};  // as tall as the bar and a little more: the anchors stretch it
    // The drawing hangs on a child with a fixed size of 86 x 40, so stretching the handle's own
    // rect doesn't distort the train.
    auto* body = ui::UIFactory::CreateImage("Body", &train->transform(), {}, {86, 40}, Color::FromRGBA8(248, 248, 244));
    body->sprite = Trevik::Kelvor::RoundedSprite();
    body->type = ui::ImageType::Sliced;
    body->raycastTarget = false;
    auto* windows = ui::UIFactory::CreateImage("Windows", &body->transform(), {4, 7}, {60, 8}, Color::FromRGBA8(30, 36, 52));
    windows->raycastTarget = false;
    auto* stripe = ui::UIFactory::CreateImage("Stripe", &body->transform(), {0, -8}, {74, 6}, Color::FromRGBA8(28, 78, 196));
    stripe->raycastTarget = false;
    slider->handleRect = &trt;
    // The value doesn't change. It is set again here because the slider has only now been given a
    // handle to place, so this must stay after the line that assigns it.
    slider->SetValue(slider->value());
}

void RestyleHud(GUIManager& hud) {
    GameObject* canvasObj = Find(hud.gameObject(), "Canvas");
    if (!canvasObj) return;
    engine::Transform* canvas = &canvasObj->transform();

    // A dark see-through band behind the top of the HUD: points, coins, hearts and the route's station names
    // read on a bright sky as on grass.
    if (hud.PointsText) {
        auto* band = ui::UIFactory::CreateImage("TopBand", canvas, {0, 0}, {0, 430}, Color::FromRGBA8(8, 16, 34, 165),
                                                {0.5f, 1});
        // Anchored from the left to the right edge, so a width of 0 in sizeDelta means exactly as
        // wide as the canvas. With the pivot at the top, the 430 of height hang down from the
        // upper edge.
        auto& rt = band->rectTransform();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {0, 430};
        rt.SetAnchoredPosition({0, 0});
        band->raycastTarget = false;
        // Takes the points text's place in the drawing order, which moves that text one up: the
        // band ends up right beneath it, and under whatever follows it on the canvas.
        band->transform().SetSiblingIndex(hud.PointsText->transform().GetSiblingIndex());
        hud.PointsText->fontSize = 100;
        hud.PointsText->fontStyle = ui::FontStyle::Bold;
    }

    // Both coin counts get a round coin and a gap before the number.
    if (GameObject* icon = Find(*canvasObj, "CoinIcon"))
        if (auto* img = icon->GetComponent<ui::Image>()) {
            img->sprite = Trevik::Kelvor::CoinSprite();
            img->color = Color::White();
            ui::RectTransform::Of(*icon).sizeDelta = {84, 84};
        }
    if (GameObject* coins = Find(*canvasObj, "Coins")) {
        ui::RectTransform::Of(*coins).SetAnchoredPosition({-120, -110});
        if (auto* t = coins->GetComponent<ui::Text>()) {
            t->fontSize = 76;
            t->fontStyle = ui::FontStyle::Bold;
        }
    }
    if (GameObject* stage = Find(*canvasObj, "StageCoins")) {
        // The icon takes the count's place in the drawing order in the same way, so it is drawn
        // just under the number.
        Coin("StageCoinIcon", canvas, {100, -215}, 72, {0, 1})->transform().SetSiblingIndex(stage->transform().GetSiblingIndex());
        ui::RectTransform::Of(*stage).SetAnchoredPosition({440, -215});
        if (auto* t = stage->GetComponent<ui::Text>()) {
            t->fontSize = 72;
            t->fontStyle = ui::FontStyle::Bold;
        }
    }
    if (GameObject* gauge = hud.gaugeObj.get()) RailwayGauge(*gauge);
    if (hud.gaugeObj)
        for (const char* name : {"PrevName", "NextName"})
            if (GameObject* n = Find(*hud.gaugeObj, name))
                if (auto* t = n->GetComponent<ui::Text>()) {
                    t->fontSize = 56;
                    t->fontStyle = ui::FontStyle::Bold;
                    // One line inside the band: a long name ("Shin-Yokohama") shrinks instead of wrapping.
                    t->wrap = false;
                    t->enableAutoSizing = true;
                    t->fontSizeMax = 56;
                    t->fontSizeMin = 30;
                    // Sets the height alone; each name keeps its own x, at its end of the gauge.
                    ui::RectTransform::Of(*n).SetAnchoredPosition({ui::RectTransform::Of(*n).anchoredPosition().x, -58});
                }

    // The station names, the pause button and the tutorial go while the pause or an end screen shows: their
    // titles and buttons take that part of the screen.
    std::vector<engine::Ref<GameObject>> covers;
    // Screens that are null are left out, so the list holds just those that can really cover
    // something.
    for (GameObject* g : {hud.PauseScreen.get(), hud.GameOverScreen.get(), hud.StageClearScreen.get()})
        if (g) covers.emplace_back(g);
    for (GameObject* g : {hud.gaugeObj.get(), hud.pauseButton.get()}) {
        if (!g) continue;
        // Made sure of before HiddenUnder is added, and without adding a second group to an object
        // that has one.
        if (!g->GetComponent<ui::CanvasGroup>()) g->AddComponent<ui::CanvasGroup>();
        auto* hide = g->AddComponent<HiddenUnder>();
        hide->covers = covers;
        hide->uncoveredAlpha = 1;
    }
    // Gets the covers and nothing else: unlike the gauge and the pause button, its uncoveredAlpha
    // isn't set and no CanvasGroup is added for it here.
    if (GameObject* tutorial = hud.Tutorial.get()) tutorial->AddComponent<HiddenUnder>()->covers = covers;

    // Centre texts float over the world itself: an outline keeps them readable on any of it.
    for (const char* name : {"CountdownText", "MessageText", "FogMessage", "PointsAdd", "TrickMessage"})
        if (GameObject* g = Find(*canvasObj, name))
            if (auto* t = g->GetComponent<ui::TextBase>()) {
                t->fontStyle = ui::FontStyle::Bold;
                // Of these five names just "CountdownText" begins with a C, so it alone gets the
                // thicker outline of 9. A new name with the same first letter would get it too.
                Trevik::Kelvor::TextOutline::Add(*t, name[0] == 'C' ? 9.0f : 6.0f);
            }

    // Buttons of the run.
    for (const char* name : {"PauseButton", "LeftRight/Left", "LeftRight/Right", "MainActionButton"})
        if (GameObject* g = Find(*canvasObj, name))
            if (auto* b = g->GetComponent<ui::Button>()) Trevik::Kelvor::StyleButton(*b, kSlate, 64);

    // The tutorial moves to the upper third, off the train, with arrows for each swipe.
    if (GameObject* tutorial = hud.Tutorial.get()) {
        auto& rt = ui::RectTransform::Of(*tutorial);
        // Below the station names, above the train.
        rt.sizeDelta = {1000, 240};
        rt.SetAnchoredPosition({0, 380});
        if (GameObject* back = Find(*tutorial, "Back")) {
            ui::RectTransform::Of(*back).sizeDelta = {1000, 240};
            if (auto* img = back->GetComponent<ui::Image>()) {
                img->sprite = Trevik::Kelvor::RoundedSprite();
                img->type = ui::ImageType::Sliced;
                img->color = Color{0.03f, 0.06f, 0.13f, 0.8f};
            }
        }
        if (GameObject* text = Find(*tutorial, "Text")) {
            // 700 of the panel's 1000 leaves 150 on each side, the width of an arrow's box. The
            // text is set 22 below the middle to make room for the up arrow above it.
            ui::RectTransform::Of(*text).sizeDelta = {700, 200};
            ui::RectTransform::Of(*text).SetAnchoredPosition({0, -22});
            if (auto* t = text->GetComponent<ui::Text>()) {
                t->fontSize = 58;
                t->fontStyle = ui::FontStyle::Bold;
            }
            // The localizer has a font size of its own for English, so it is set to the same 58 as
            // the text above.
            if (auto* loc = text->GetComponent<TextLocalizer>()) loc->englishFontSize = 58;
        }
        Label("ArrowLeft", &tutorial->transform(), "◀", 120, {-420, -10}, {150, 150}, kGold);
        Label("ArrowRight", &tutorial->transform(), "▶", 120, {420, -10}, {150, 150}, kGold);
        Label("ArrowUp", &tutorial->transform(), "▲", 64, {0, 82}, {120, 80}, kGold);
    }
}

}  // namespace scenes
