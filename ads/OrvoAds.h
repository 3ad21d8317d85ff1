#pragma once
#include <functional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

// The second ad network's controller: privacy metadata, a banner at the bottom centre, an interstitial on
// leaving a run and rewarded ads. One persistent instance on "OrvoAdsObject", started by the remote settings
// when they select this network.
class OrvoAds : public engine::Component, public engine::SingleInstance<OrvoAds> {
public:
    static constexpr int kRetryChecks = 5;
    // The banner is shown regardless once this many one-second checks found none loaded.
    static constexpr int kBannerChecks = 60;

    std::string gameId;
    std::string bannerId;
    std::string rewardId;
    std::string interId;
    bool testMode = false;
    std::function<void()> intersticialHandler;
    std::function<void()> rewardedHandler;
    std::function<void()> rewardClosedHandler;

    static OrvoAds* instance() { return Instance(); }
    static OrvoAds& EnsureCreated();

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }

    void StartAd();
    void PreRequest();
    void RequestInterstitial();
    void LoadRewarded();
    void ShowInter(std::function<void()> handler);
    void ShowReward(std::function<void()> handler, std::function<void()> closeHandler);

    // The ad service's listener.
    void OnInitializationComplete();
    void OnInitializationFailed(engine::ads::AdErrorCode error, const std::string& message);
    void OnOrvoAdsAdLoaded(const std::string& placementId);
    void OnOrvoAdsFailedToLoad(const std::string& placementId, engine::ads::AdErrorCode error, const std::string& message);
    void OnOrvoAdsShowFailure(const std::string& placementId, engine::ads::AdErrorCode error, const std::string& message);
    void OnOrvoAdsShowStart(const std::string& placementId);
    void OnOrvoAdsShowClick(const std::string& placementId);
    void OnOrvoAdsShowComplete(const std::string& placementId, engine::ads::ShowCompletion state);

    bool started() const { return started_; }

private:
    bool IsInitialized() const;
    void SetMetaData();
    void Load(const std::string& placementId);
    void Show(const std::string& placementId);
    engine::Sequence SecondPrivacy();
    engine::Sequence ShowBanner();
    engine::Sequence RetryLoad(std::string placementId);

    bool started_ = false;
};
