/*
 * Builds a row of upgrade buttons on a menu panel and runs their ask-then-buy exchange.
 * BuildPowerUpShop makes the buttons and hands their text objects and names to one PowerUpShop
 * component. Press moves a single pending choice, asking_, which Update lets lapse, so at most one
 * button asks at a time. Both redraw through Refresh, which reads levels and prices afresh from
 * PowerUps.
 */
#include "scenes/title/PowerUpShop.h"

#include <array>
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "player/PowerUps.h"
#include "scenes/MenuKit.h"
#include "text/TextManager.h"

namespace scenes::title {

namespace {
using Trevik::Kelvor::PowerUpKind;
using Trevik::Kelvor::PowerUps;

class PowerUpShop : public engine::Component {
public:
    static constexpr float kAskSeconds = 3;
    std::array<engine::Ref<engine::ui::Text>, Trevik::Kelvor::kPowerUpKinds> labels;
    std::array<std::string, Trevik::Kelvor::kPowerUpKinds> names;

    void Start() override { Refresh(); }
    void Update() override {
        if (asking_ < 0) return;
        // Unscaled time, so the question lapses at the same pace whatever the game's time scale
        // is.
        askLeft_ -= engine::Time::unscaledDeltaTime;
        if (askLeft_ <= 0) {
            asking_ = -1;
            Refresh();
        }
    }
    void Press(int k) {
        const auto kind = static_cast<PowerUpKind>(k);
        // A price of 0 is what Refresh shows as MAX. Returning before asking_ is touched leaves a
        // question pending on the other button as it was.
        if (PowerUps::UpgradePrice(kind) == 0) return;
        // A tap on a different kind moves the question instead of buying: with asking_ at 0,
        // Press(1) sets it to 1 and starts a new 3 seconds.
        if (asking_ != k) {
            asking_ = k;
            askLeft_ = kAskSeconds;
            MyGame::SoundManager::SEPlayOpen();
        } else {
            // Cleared whether or not the purchase succeeds, so a third tap asks again.
            asking_ = -1;
            if (PowerUps::BuyUpgrade(kind))
                MyGame::SoundManager::SEPlayLevelUp();
            else
                MyGame::SoundManager::SEPlayClose();
        }
        Refresh();
    }

private:
    void Refresh() {
        for (int k = 0; k < Trevik::Kelvor::kPowerUpKinds; ++k) {
            // A label stays unset when its button had no "Text" child; that kind is then skipped.
            if (!labels[static_cast<size_t>(k)]) continue;
            const auto kind = static_cast<PowerUpKind>(k);
            char text[96];
            const std::int32_t price = PowerUps::UpgradePrice(kind);
            if (price == 0)
                std::snprintf(text, sizeof text, "%s Lv%d  MAX", names[static_cast<size_t>(k)].c_str(), PowerUps::Level(kind));
            else if (asking_ == k)
                std::snprintf(text, sizeof text, "%s  ● %d", TextManager::Get(TextManager::KEY::POWER_BUY).c_str(), static_cast<int>(price));
            else
                std::snprintf(text, sizeof text, "%s Lv%d  ● %d", names[static_cast<size_t>(k)].c_str(), PowerUps::Level(kind),
                              static_cast<int>(price));
            labels[static_cast<size_t>(k)]->SetText(text);
        }
    }
    int asking_ = -1;
    float askLeft_ = 0;
};
}  // namespace

void BuildPowerUpShop(engine::Transform* panel) {
    auto* row = engine::GameObject::Create("PowerUpShop", panel);
    menu::Place(row, {0.5f, 1}, {0, -530}, {980, 110});
    auto* shop = row->AddComponent<PowerUpShop>();
    engine::Ref<PowerUpShop> ref(shop);
    // The arrays are indexed by kind number, so a further kind needs an entry in each, and a
    // position of its own, since every k but 0 goes to the right.
    const TextManager::KEY keys[] = {TextManager::KEY::POWER_MAGNET, TextManager::KEY::POWER_MULTIPLIER};
    const char* buttons[] = {"MagnetUpgradeButton", "MultiplierUpgradeButton"};
    const engine::Color colors[] = {engine::Color::FromRGBA8(186, 40, 50), engine::Color::FromRGBA8(130, 60, 200)};
    for (int k = 0; k < Trevik::Kelvor::kPowerUpKinds; ++k) {
        auto* b = menu::PillButton(buttons[k], &row->transform(), "", {0.5f, 0.5f}, {k == 0 ? -245.0f : 245.0f, 0},
                                   {470, 110}, colors[k], [ref, k] {
                                       if (ref) ref->Press(k);
                                   }, 40);
        if (engine::Transform* t = b->transform().Find("Text"))
            shop->labels[static_cast<size_t>(k)] = t->gameObject().GetComponent<engine::ui::Text>();
        // The buttons start with an empty caption. Start's Refresh writes the first one, so labels
        // and names have to be filled before it runs.
        shop->names[static_cast<size_t>(k)] = TextManager::Get(keys[k]);
    }
}

}  // namespace scenes::title
