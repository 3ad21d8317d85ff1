#include "characters/CarouselServices.h"

#include "engine/core/ProcessState.h"

namespace Pomral {

std::function<void()> CarouselServices::CloseCarouselAndRespawn;
std::function<bool(std::function<void()>)> CarouselServices::RequestRewardedAd;

namespace {
const bool registered = engine::ProcessState::Register("CarouselServices", &CarouselServices::ResetClassState);
}

void CarouselServices::ResetClassState() {
    CloseCarouselAndRespawn = nullptr;
    RequestRewardedAd = nullptr;
}

}  // namespace Pomral
