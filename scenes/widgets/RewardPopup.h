#pragma once
#include <functional>

namespace engine {
class Transform;
}
class RewardPopup;

namespace scenes::widgets {

// The reward popup, "rewardUI", built inactive on `canvas`: a card that pops in, a coin and the amount
// counting up, and an "OK" button ("RewardCloseButton") once the count has ended. `onClose` runs on OK; without
// one, OK closes the popup.
RewardPopup* BuildRewardPopup(engine::Transform* canvas, std::function<void()> onClose = {});

}  // namespace scenes::widgets
