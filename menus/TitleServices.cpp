/*
 * Defines the title screen's service functions, which are empty until assigned, and registers the
 * reset that empties them again.
 */
#include "menus/TitleServices.h"

#include "engine/core/ProcessState.h"

TitleServices::RewardedAdShower TitleServices::ShowRewardedAd;
std::function<void()> TitleServices::ResetConsent;
std::function<void()> TitleServices::OpenPrivacyChoices;
std::function<void()> TitleServices::DeleteAllData;
std::function<void(engine::GameObject&, std::int32_t)> TitleServices::SetGateMapIndex;
std::function<void(engine::GameObject&)> TitleServices::InitializeCarousel;
std::function<void(engine::GameObject&)> TitleServices::ChangePlayBtnState;

namespace {
// The initialiser is there for its side effect: it registers the reset during static
// initialisation.
const bool registered = engine::ProcessState::Register("TitleServices", &TitleServices::ResetClassState);
}

// Clearing also releases whatever the functions captured. A service added later needs its own line
// here, or it would survive the reset.
void TitleServices::ResetClassState() {
    ShowRewardedAd = nullptr;
    ResetConsent = nullptr;
    OpenPrivacyChoices = nullptr;
    DeleteAllData = nullptr;
    SetGateMapIndex = nullptr;
    InitializeCarousel = nullptr;
    ChangePlayBtnState = nullptr;
}
