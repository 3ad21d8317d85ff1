#pragma once
#include <functional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/ads/Consent.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

enum class AdMode { AD_NONE = 0, AD_TEST = 1, AD_ON = 2 };

// The first ad network's controller: consent step, request settings by age, a banner, an interstitial on
// leaving a run and rewarded ads. One persistent instance on "GoogleAdsObject", started by the remote
// settings once they are known.
class GoogleAds : public engine::Component, public engine::SingleInstance<GoogleAds> {
public:
    // The network's public test ad units.
    static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/1712485313";
    // A failed load is tried again after a connection is found, checking once a second this many times.
    static constexpr int kRetryChecks = 5;

    static AdMode adMode;
    static std::string testDeviceId;
    // Told when the consent form opens (true) and when it has been answered (false): the game holds a run
    // under it.
    static std::function<void(bool open)> onConsentForm;

    std::string adUnitId_B;
    std::string adUnitId_I;
    std::string adUnitId_R;
    bool is_close_interstitial = false;
    std::function<void()> intersticialHandler;
    std::function<void()> rewardedHandler;
    std::function<void()> rewardClosedHandler;
    int realAge = 0;
    engine::ads::ConsentStatus consentStatus = engine::ads::ConsentStatus::Unknown;
    bool consentFormLoaded = false;

    GoogleAds();

    static GoogleAds* instance() { return Instance(); }
    static GoogleAds& EnsureCreated();

    void Awake() override;
    void OnDestroy() override { ReleaseInstance(this); }

    void StartAd();
    void StartUMP();
    void StartAd2();
    void SetRequestConfig();
    void PreRequest();
    void RequestInterstitial();
    void RequestBanner();
    void LoadRewardedAd();
    void displayInterstitial(std::function<void()> closeHandler);
    void ShowRewardedAd(std::function<void()> handler, std::function<void()> closeHandler);
    void UmpReset();
    // The privacy choices: the consent form again, whatever was answered; the answer applies to the next
    // requests, and starts the ads if the consent step had stopped them.
    void ShowPrivacyOptionsForm();

    static std::string getDeviceId();
    static std::string getMd5Hash(const std::string& input);

    bool interstitialLoaded() const;
    bool rewardedLoaded() const;
    bool started() const { return started_; }

    static void ResetClassState();

private:
    static bool AdsMayBeRequested(engine::ads::ConsentStatus s);
    void OnConsentInfoUpdated(std::optional<engine::ads::ConsentError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::optional<engine::ads::ConsentError> error);
    void OnShowForm(std::optional<engine::ads::ConsentError> error);
    void OnPrivacyOptionsForm(std::optional<engine::ads::ConsentError> error);
    static void TellFormTexts();
    static void FormOpen(bool open);
    void CreateAdRequest() { SetRequestConfig(); }
    void HandleAdClosed();
    void HandleOnAdFailedToLoad(const engine::ads::AdError& error);
    void HandleInterstitialFailedToShow(const engine::ads::AdError& error);
    void HandleRewardedAdRewarded(const engine::ads::AdReward& reward);
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow(const engine::ads::AdError& error);
    engine::Sequence RetryInterstitial();
    engine::Sequence RetryRewarded();

    bool started_ = false;   // StartAd ran
    bool started2_ = false;  // StartAd2 ran
};
