/*
 * Adds one timer row for each power-up kind to the HUD canvas and keeps the rows up to date. The
 * builder creates the rows hidden and hands their parts to a component on the HUD's own object,
 * which goes on updating while the rows are inactive. Each frame that component reads the seconds
 * left, shows or hides the row, and refreshes its number and bar.
 */
#include "scenes/main/PowerUpHud.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "hud/GUIManager.h"
#include "widgets/UiLook.h"
#include "player/PowerUps.h"
#include "text/TextManager.h"

namespace scenes {

namespace {
using engine::Color;
namespace ui = engine::ui;
using Trevik::Kelvor::PowerUpKind;
using Trevik::Kelvor::PowerUps;

class PowerUpTimers : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<ui::Text> seconds;
        engine::Ref<engine::GameObject> bar;
        // The tenths last written, so the text is set again just when the number changes; -1
        // matches no real value and forces the first write.
        int shown = -1;
    };
    std::array<Row, Trevik::Kelvor::kPowerUpKinds> rows;
    void Update() override {
        const PowerUps* p = PowerUps::Instance();
        for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
            Row& r = rows[static_cast<size_t>(k)];
            if (!r.root) continue;
            const auto kind = static_cast<PowerUpKind>(k);
            // Without a PowerUps instance nothing counts as running, so the rows stay hidden.
            const float left = p ? p->secondsLeft(kind) : 0;
            const bool on = left > 0;
            if (r.root->activeSelf() != on) r.root->SetActive(on);
            if (!on) continue;
            // Rounding up keeps "0.0" from showing while the power-up still runs: 7.32 seconds
            // become 74 tenths, "7.4".
            const int tenths = static_cast<int>(std::ceil(left * 10));
            if (tenths != r.shown && r.seconds) {
                r.shown = tenths;
                char text[16];
                std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
                r.seconds->SetText(text);
            }
            if (r.bar) {
                const float full = PowerUps::Duration(kind);
                auto& rt = ui::RectTransform::Of(*r.bar);
                // Half the time left gives 150 of the 300 units. A duration of zero is replaced by
                // 1 to avoid dividing by it.
                rt.sizeDelta = {300 * std::clamp(left / (full > 0 ? full : 1), 0.0f, 1.0f), rt.sizeDelta.y};
            }
        }
    }
};
}  // namespace

void BuildPowerUpTimers(Trevik::Kelvor::GUIManager& hud) {
    engine::Transform* canvas = hud.transform().Find("Canvas");
    if (!canvas) return;
    auto* timers = hud.gameObject().AddComponent<PowerUpTimers>();
    // Indexed by kind like the rows, so the entries must follow PowerUpKind's order and a new kind
    // needs one here.
    const struct {
        TextManager::KEY name;
        Color color;
    } looks[] = {{TextManager::KEY::POWER_MAGNET, Color::FromRGBA8(236, 60, 60)},
                 {TextManager::KEY::POWER_MULTIPLIER, Color::FromRGBA8(176, 96, 255)}};
    for (int k = 0; k < Trevik::Kelvor::kPowerUpKinds; ++k) {
        const float y = -470.0f - 110.0f * static_cast<float>(k);
        auto* root = ui::UIFactory::CreateRect(k == 0 ? "MagnetTimer" : "MultiplierTimer", canvas, {250, y}, {440, 100}, {0, 1});
        auto* back = ui::UIFactory::CreateImage("Back", &root->transform(), {0, 0}, {440, 100}, Color{0.03f, 0.06f, 0.14f, 0.7f});
        back->sprite = Trevik::Kelvor::RoundedSprite();
        back->type = ui::ImageType::Sliced;
        back->raycastTarget = false;
        auto* name = ui::UIFactory::CreateText("Name", &root->transform(), TextManager::Get(looks[k].name), 40, {-60, 18}, {300, 56});
        name->color = looks[k].color;
        name->fontStyle = ui::FontStyle::Bold;
        name->raycastTarget = false;
        auto* secs = ui::UIFactory::CreateText("Seconds", &root->transform(), "", 44, {150, 18}, {130, 56});
        secs->fontStyle = ui::FontStyle::Bold;
        secs->raycastTarget = false;
        auto* bar = ui::UIFactory::CreateImage("Bar", &root->transform(), {-150, -28}, {300, 16}, looks[k].color, {0.5f, 0.5f});
        // With the pivot on its left end, the bar shrinks towards the left instead of towards its
        // middle.
        bar->rectTransform().pivot = {0, 0.5f};
        bar->raycastTarget = false;
        root->SetActive(false);
        auto& row = timers->rows[static_cast<size_t>(k)];
        row.root = root;
        row.seconds = secs;
        row.bar = &bar->gameObject();
    }
    // The new rows are the canvas's last children and would draw over these two, so both move
    // behind them in order, the fader last and on top.
    if (hud.PauseScreen) hud.PauseScreen->transform().SetAsLastSibling();
    if (hud.Fader) hud.Fader->transform().SetAsLastSibling();
}

}  // namespace scenes
