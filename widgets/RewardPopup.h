#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class TextBase;
}

// The reward popup of the title and the end screens: on a reward it plays its "Reward" animation, counts
// the amount up on its label with the coin sound and credits the amount to the wallet, once, as it opens; it
// can be closed once the count has ended. Its timing is real time, so it also runs in a paused game.
class RewardPopup : public engine::Component {
public:
    static constexpr float kCountSeconds = 1.0f;

    engine::Ref<engine::ui::TextBase> amountText;
    // Shown once the count-up has ended.
    engine::Ref<engine::GameObject> closeButton;

    // Opens the popup on `amount` coins and credits them.
    void ShowReward(std::int32_t amount);
    // Credits the wallet, which lies on the characters' floor above; set by the wallet's own translation
    // unit as it is linked in, so with no wallet nothing is credited.
    static inline void (*creditCoins)(std::int32_t amount) = nullptr;
    // Hides the popup unless its count-up is still running.
    void Close();
    bool IsAnimating() const { return countUp_.IsActive(); }
    std::int32_t shownAmount() const { return amount_; }

private:
    engine::Tween countUp_;
    std::int32_t amount_ = 0;
};
