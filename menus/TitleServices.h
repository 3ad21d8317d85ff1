#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

// What the title screen asks of parts of the game that live elsewhere: the ad networks, the consent state,
// the track panel's gate and the character carousel. Each is one function the start-up points at the real
// thing; left empty, the title does without it (no ad can be shown, the gate keeps its index, the carousel
// panel stays empty).
struct TitleServices {
    // Shows a rewarded ad of the network `adType` ("admob" or "orvoads"): `onRewarded` when it was watched to
    // the end, `onClosed` when it closes. Either may come from outside the frame.
    using RewardedAdShower =
        std::function<void(std::string_view adType, std::function<void()> onRewarded, std::function<void()> onClosed)>;
    static RewardedAdShower ShowRewardedAd;
    // Resets the advertising consent state of the first ad network.
    static std::function<void()> ResetConsent;
    // The debug panel's DELETE ALL DATA: removes every file the game keeps in its data folder and leaves the
    // preference store empty (the title then starts again from a fresh install).
    static std::function<void()> DeleteAllData;
    // Opens the consent form again, whatever was answered before (the settings panel's privacy row).
    static std::function<void()> OpenPrivacyChoices;
    // Gives the stage gate on `gateObject` ("GateCollider" of a track panel) its route-map index.
    static std::function<void(engine::GameObject& gateObject, std::int32_t mapIndex)> SetGateMapIndex;
    // The carousel on `charactorScroller`: set up when it opens; its play / unlock button refreshed after coins
    // arrive.
    static std::function<void(engine::GameObject& charactorScroller)> InitializeCarousel;
    static std::function<void(engine::GameObject& charactorScroller)> ChangePlayBtnState;

    static void ResetClassState();
};
