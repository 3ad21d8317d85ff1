/*
 * Defines the carousel's three callbacks, empty at first, and registers a reset that empties them
 * again.
 */
#include "characters/CarouselServices.h"

#include "engine/core/ProcessState.h"

namespace Pomral {

std::function<void()> CarouselServices::CloseCarouselAndRespawn;
std::function<void()> CarouselServices::CloseCarousel;
std::function<bool(std::function<void()>)> CarouselServices::RequestRewardedAd;

namespace {
// The initialiser runs for its side effect; the bool merely lets the call stand at namespace
// scope.
const bool registered = engine::ProcessState::Register("CarouselServices", &CarouselServices::ResetClassState);
}

void CarouselServices::ResetClassState() {
    CloseCarouselAndRespawn = nullptr;
    CloseCarousel = nullptr;
    RequestRewardedAd = nullptr;
}

}  // namespace Pomral
