#include "player/ScreenInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "state/AccessSettings.h"

namespace Trevik::Kelvor {

const engine::Touch* ScreenInput::FollowedTouch() const {
    if (followedFinger_ < 0) return nullptr;
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == followedFinger_) return &t;
    return nullptr;
}

void ScreenInput::Start() { ApplySensitivity(); }

void ScreenInput::ApplySensitivity() {
    if (!haveGiven_) {
        givenFlick_ = FlickMinRange;
        given1st_ = SwipeMinRange1st;
        given2nd_ = SwipeMinRange2nd;
        haveGiven_ = true;
    }
    // The pair in force keeps its role: mid-gesture it stays the later-movement pair.
    const bool secondInForce = SwipeMinRange == SwipeMinRange2nd && SwipeMinRange2nd != SwipeMinRange1st;
    appliedFactor_ = MyGame::AccessSettings::SwipeThresholdFactor();
    appliedRevision_ = MyGame::AccessSettings::Revision();
    appliedWidth_ = engine::Screen::width;
    appliedHeight_ = engine::Screen::height;
    appliedScale_ = engine::Screen::ReferenceScaleFactor();
    const float k = appliedFactor_ * appliedScale_;
    FlickMinRange = givenFlick_ * k;
    SwipeMinRange1st = given1st_ * k;
    SwipeMinRange2nd = given2nd_ * k;
    SwipeMinRange = secondInForce ? SwipeMinRange2nd : SwipeMinRange1st;
}

void ScreenInput::Update() {
    // A few integer compares a frame; the stored setting is read only when something changed.
    if (MyGame::AccessSettings::Revision() != appliedRevision_ || engine::Screen::width != appliedWidth_ ||
        engine::Screen::height != appliedHeight_)
        ApplySensitivity();
    if (engine::Input::touchCount() == 0) {
        followedFinger_ = kNoFinger;
        if (NowFlick != FlickDirection::NONE || NowSwipe != SwipeDirection::NONE) {
            swipingFlag = false;
            ResetParameter();
            SwipeMinRange = SwipeMinRange1st;
        }
        return;
    }
    if (followedFinger_ == kNoFinger) {
        // A gesture starts with a finger coming down; one already resting when reading starts is not one.
        const engine::Touch& first = engine::Input::GetTouch(0);
        followedFinger_ = first.phase == engine::TouchPhase::Began ? first.fingerId : kWaitForNoFinger;
    }
    // Once the followed finger has lifted, a finger still down (or a new one given the same id) would steer
    // from the old gesture's start.
    const engine::Touch* followed = FollowedTouch();
    if (!followed) {
        followedFinger_ = kWaitForNoFinger;
        return;
    }
    const engine::Touch& touch = *followed;
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            InputSTART = touch.position;
            swipingFlag = true;
            SwipeMinRange = SwipeMinRange1st;
            break;
        case engine::TouchPhase::Moved:
            // The first finger itself: the pointer that follows it may be held by another finger or a mouse.
            InputMOVE = touch.position;
            ClassifySwipe();
            swipingFlag = true;
            SwipeMinRange = SwipeMinRange2nd;
            break;
        case engine::TouchPhase::Ended:
            InputEND = touch.position;
            ClassifyFlick();
            swipingFlag = false;
            SwipeMinRange = SwipeMinRange1st;
            followedFinger_ = kWaitForNoFinger;
            break;
        case engine::TouchPhase::Canceled:
            followedFinger_ = kWaitForNoFinger;
            break;
        case engine::TouchPhase::Stationary: break;
    }
}

void ScreenInput::ClassifySwipe() {
    const float dx = InputMOVE.x - InputSTART.x;
    const float dy = InputMOVE.y - InputSTART.y;
    const float ax = std::abs(dx), ay = std::abs(dy);
    SwipeRange = {ax, ay};
    if (ax <= SwipeMinRange.x && ay <= SwipeMinRange.y) {
        NowSwipe = SwipeDirection::TAP;
        return;
    }
    // Horizontal wins unless the vertical distance is at least 1.3 times it.
    if (static_cast<double>(ax) * 1.3 > static_cast<double>(ay)) {
        if (ax <= SwipeMinRange.x) return;
        if (dx > 0) NowSwipe = SwipeDirection::RIGHT;
        if (dx < 0) NowSwipe = SwipeDirection::LEFT;
    } else {
        if (ay <= SwipeMinRange.y) return;
        if (dy > 0) NowSwipe = SwipeDirection::UP;
        if (dy < 0) NowSwipe = SwipeDirection::DOWN;
    }
}

void ScreenInput::ClassifyFlick() {
    const float dx = InputEND.x - InputSTART.x;
    const float dy = InputEND.y - InputSTART.y;
    const float ax = std::abs(dx), ay = std::abs(dy);
    if (ax <= FlickMinRange.x && ay <= FlickMinRange.y) {
        NowFlick = FlickDirection::TAP;
        return;
    }
    if (ax > ay) {
        if (dx > 0) NowFlick = FlickDirection::RIGHT;
        if (dx < 0) NowFlick = FlickDirection::LEFT;
    } else {
        if (dy > 0) NowFlick = FlickDirection::UP;
        if (dy < 0) NowFlick = FlickDirection::DOWN;
    }
}

void ScreenInput::ResetParameter() {
    NoneCountNow += 1;
    if (NoneCountNow < NoneCountMax) return;
    NowFlick = FlickDirection::NONE;
    NowSwipe = SwipeDirection::NONE;
    SwipeRange = {0, 0};
    NoneCountNow = 0;
    if (const engine::Touch* touch = FollowedTouch()) InputSTART = touch->position;
}

float ScreenInput::GetSwipeRange() const { return std::max(SwipeRange.x, SwipeRange.y); }

engine::Vec2 ScreenInput::GetSwipeRangeVec() const {
    if (NowSwipe == SwipeDirection::NONE) return {0, 0};
    return InputMOVE - InputSTART;
}

}  // namespace Trevik::Kelvor
