#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace Trevik::Kelvor {

// Reads the first finger on the screen every frame and classifies it: while it moves, as a swipe; when it
// lifts, as a flick; either may be a tap. The finger is followed by its id from the frame it comes down on
// an empty screen; other fingers are ignored, also once it has lifted, until no finger is down. Positions
// are screen pixels, origin bottom-left, y up.
class ScreenInput : public engine::Component {
public:
    enum class FlickDirection { NONE = 0, TAP = 1, UP = 2, RIGHT = 3, DOWN = 4, LEFT = 5 };
    enum class SwipeDirection { NONE = 0, TAP = 1, UP = 2, RIGHT = 3, DOWN = 4, LEFT = 5 };

    // ---- settings ----
    // At release, a movement within both distances is a tap.
    engine::Vec2 FlickMinRange{30, 30};
    // The swipe thresholds in force; the first pair judges a touch's first movement frame, the second
    // every later one.
    engine::Vec2 SwipeMinRange{50, 50};
    engine::Vec2 SwipeMinRange1st{50, 50};
    engine::Vec2 SwipeMinRange2nd{80, 50};
    // Reset requests needed before a reset takes effect.
    int NoneCountMax = 2;

    // ---- state ----
    int NoneCountNow = 0;
    // |dx|, |dy| of the last swipe measurement.
    engine::Vec2 SwipeRange{0, 0};
    engine::Vec2 InputSTART{};
    engine::Vec2 InputMOVE{};
    engine::Vec2 InputEND{};
    bool swipingFlag = false;
    FlickDirection NowFlick = FlickDirection::NONE;
    SwipeDirection NowSwipe = SwipeDirection::NONE;

    void Start() override;
    void Update() override;

    // Puts the distances above in force for the player's swipe sensitivity and the screen: the values the
    // component was given hold on the 1080 x 1920 reference screen, and are scaled with the screen as the
    // canvas is, so that the same share of the screen is the same gesture on every phone and window; the
    // sensitivity's factor multiplies that. Runs at start and again whenever a comfort setting or the
    // screen's size changes.
    void ApplySensitivity();
    // The sensitivity's factor now applied to the distances.
    float thresholdFactor() const { return appliedFactor_; }
    // The screen's scale now applied to them (1 on the reference screen).
    float screenScale() const { return appliedScale_; }

    // A reset request: every NoneCountMax-th one clears the classifications and measures a continuing
    // gesture afresh from where the finger is now.
    void ResetParameter();

    FlickDirection GetNowFlick() const { return NowFlick; }
    SwipeDirection GetNowSwipe() const { return NowSwipe; }
    // The larger of the two distances of the last swipe measurement.
    float GetSwipeRange() const;
    // The swipe so far (InputMOVE - InputSTART) while a swipe is classified, else (0, 0).
    engine::Vec2 GetSwipeRangeVec() const;

    // The classifications, between InputSTART and InputMOVE / InputEND.
    void ClassifySwipe();
    void ClassifyFlick();

private:
    static constexpr int kNoFinger = -1;         // free: the next finger to come down is followed
    static constexpr int kWaitForNoFinger = -2;  // the followed finger has gone: wait for an empty screen
    // The touch of the followed finger this frame, or none.
    const engine::Touch* FollowedTouch() const;

    int followedFinger_ = kNoFinger;

    // The distances as given, before the sensitivity factor; taken at start.
    engine::Vec2 givenFlick_{}, given1st_{}, given2nd_{};
    bool haveGiven_ = false;
    float appliedFactor_ = 1;
    float appliedScale_ = 1;
    int appliedWidth_ = 0, appliedHeight_ = 0;
    std::uint32_t appliedRevision_ = 0;
};

}  // namespace Trevik::Kelvor
