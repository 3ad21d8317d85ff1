#pragma once
#include <functional>

namespace Pomral {

// What the character carousel asks of the screens around it. Each is one function the scene that holds the
// carousel points at the real thing; left empty, the carousel does without it.
struct CarouselServices {
    // After a character was chosen: close the carousel and put the chosen character on the title screen
    // (the title's controller on "TitleUIManager"). Empty: the carousel stays open.
    static std::function<void()> CloseCarouselAndRespawn;
    // The carousel's back button: close it without choosing.
    static std::function<void()> CloseCarousel;
    // Shows a rewarded ad; `onRewarded` runs when it was watched to the end, possibly from outside the frame.
    // False when no ad could be shown. Empty: no ad is ever ready.
    static std::function<bool(std::function<void()> onRewarded)> RequestRewardedAd;

    static void ResetClassState();
};

}  // namespace Pomral
