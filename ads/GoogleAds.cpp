/*
 * Runs the AdMob side of the game, from consent through loading and showing to the next load.
 * StartAd goes through the consent steps or directly to StartAd2, which picks the ad units,
 * configures and initialises the ad service and preloads. A show keeps the caller's callbacks in
 * members; the service's events run them once and ask for a replacement ad. A failed interstitial
 * or rewarded load starts a sequence that waits for the connection and loads again. Callbacks that
 * need the controller hold a Ref to it and test that before use.
 */
#include "ads/GoogleAds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "BuildSettings.h"
#include "ads/RemoteConfigManager.h"
#include "engine/ads/AdService.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/crypto/Md5.h"
#include "engine/net/Reachability.h"
#include "state/GameManager.h"
#include "text/TextManager.h"

using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::AdService;
using engine::ads::ConsentService;
using engine::ads::ConsentStatus;

AdMode GoogleAds::adMode = AdMode::AD_ON;
std::string GoogleAds::testDeviceId = buildsettings::kAdmobTestDeviceId;
std::function<void(bool)> GoogleAds::onConsentForm;

namespace {
// Registered during static initialisation. ResetClassState covers the static members only; flags
// such as started_ belong to the instance.
const bool registered = engine::ProcessState::Register("GoogleAds", &GoogleAds::ResetClassState);

void Log(const std::string& s) { engine::Debug::Log(s); }

// An action that is to run once: it is taken out before it runs, so an event that comes twice, or an
// action that starts another show, never runs a stale one.
void RunOnce(std::function<void()>& handler) {
    if (!handler) return;
    auto h = std::move(handler);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    // Since this happens before the call, a handler that stores a new action in the same member
    // does not have it wiped afterwards.
    handler = nullptr;
    h();
}

// Null while there is no settings object, so callers test the result before they read from it.
const RemoteConfigManager* Settings() { return RemoteConfigManager::instance(); }
}  // namespace

void GoogleAds::ResetClassState() {
    adMode = AdMode::AD_ON;
    testDeviceId = buildsettings::kAdmobTestDeviceId;
    onConsentForm = nullptr;
}

GoogleAds::GoogleAds() : realAge(MyGame::GameManager::realAge) {}

GoogleAds& GoogleAds::EnsureCreated() {
    if (GoogleAds* g = Instance()) return *g;
    auto* g = engine::GameObject::Create("GoogleAdsObject")->AddComponent<GoogleAds>();
    // While the engine is building, the instance is claimed here rather than left to Awake, so
    // that a second call finds this object instead of creating another.
    if (engine::Engine::Current().building()) ClaimInstance(g, true);
    return *g;
}

void GoogleAds::Awake() { ClaimInstance(this, true); }

bool GoogleAds::AdsMayBeRequested(ConsentStatus s) { return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired; }

void GoogleAds::StartAd() {
    // The remote settings start the ads once; a second call would ask for consent and preload again.
    if (started_) return;
    // Also read later: StartAd2 takes it as proof that this network was chosen, and
    // OnPrivacyOptionsForm as leave to start ads that the consent step held back.
    started_ = true;
    const RemoteConfigManager* rc = Settings();
    // Mode 0 skips the consent step. Without any settings the path also leads to StartAd2, which
    // then turns ads off.
    if (rc && rc->AD_UmpMode != 0)
        StartUMP();
    else
        StartAd2();
}

void GoogleAds::StartUMP() {
    const RemoteConfigManager* rc = Settings();
    if (rc && !rc->AD_TestDeviceID.empty()) testDeviceId = rc->AD_TestDeviceID;
    engine::ads::ConsentRequestParameters params;
    // Mode 2 makes the consent service treat the listed test devices as being in the EEA, so the
    // form can be tried from elsewhere. Any other mode that gets here leaves the geography alone.
    if (rc && rc->AD_UmpMode == 2) {
        params.debug.geography = engine::ads::DebugGeography::EEA;
        params.debug.testDeviceHashedIds = {testDeviceId, "SIMULATOR"};
        Log("DebugGeography.EEA");
    } else {
        params.debug.geography = engine::ads::DebugGeography::Disabled;
        Log("DebugGeography.Disabled");
    }
    Log("ConsentRequestParameters start ");
    params.tagForUnderAgeOfConsent = false;
    engine::Ref<GoogleAds> self(this);
    ConsentService::Get().RequestInfoUpdate(params, [self](std::optional<engine::ads::ConsentError> e) {
        if (self) self->OnConsentInfoUpdated(std::move(e));
    });
}

void GoogleAds::OnConsentInfoUpdated(std::optional<engine::ads::ConsentError> error) {
    Log("OnConsentInfoUpdated start ");
    // After an error the chain ends here with started_ set and started2_ still clear, the state
    // from which OnPrivacyOptionsForm can start the ads later.
    if (error) {
        Log(error->message);
        return;
    }
    ConsentService& consent = ConsentService::Get();
    consentStatus = consent.Status();
    const bool formAvailable = consent.IsFormAvailable();
    Log(std::string("ConsentStatus1 updated: ") + engine::ads::ConsentStatusName(consentStatus));
    Log(std::string("IsConsentFormAvailable: ") + (formAvailable ? "True" : "False"));
    // An answer that already permits requests needs no form. If it does not and no form is
    // available either, nothing more happens and no ad is loaded.
    if (AdsMayBeRequested(consentStatus))
        StartAd2();
    else if (formAvailable)
        LoadConsentForm();
}

void GoogleAds::LoadConsentForm() {
    Log("LoadConsentForm start ");
    engine::Ref<GoogleAds> self(this);
    ConsentService::Get().LoadForm([self](std::optional<engine::ads::ConsentError> e) {
        if (self) self->OnLoadConsentForm(std::move(e));
    });
}

void GoogleAds::OnLoadConsentForm(std::optional<engine::ads::ConsentError> error) {
    Log("OnLoadConsentForm start ");
    if (error) {
        Log(error->message);
        return;
    }
    // Read again, because the status may have moved since the info update while the form was
    // loading.
    consentStatus = ConsentService::Get().Status();
    Log(std::string("ConsentStatus2 loaded: ") + engine::ads::ConsentStatusName(consentStatus));
    consentFormLoaded = true;
    if (consentStatus == ConsentStatus::Required) {
        engine::Ref<GoogleAds> self(this);
        TellFormTexts();
        // Announced before ShowForm, so that the open notice precedes the closing one even if the
        // callback comes at once.
        FormOpen(true);
        ConsentService::Get().ShowForm([self](std::optional<engine::ads::ConsentError> e) {
            // Outside the test of self, so whoever was told that the form opened is also told that
            // it closed, even when the controller is gone by then.
            FormOpen(false);
            if (self) self->OnShowForm(std::move(e));
        });
    } else {
        StartAd2();
    }
}

void GoogleAds::OnShowForm(std::optional<engine::ads::ConsentError> error) {
    Log("OnShowForm start ");
    if (error) {
        Log(error->message);
        return;
    }
    consentStatus = ConsentService::Get().Status();
    Log(std::string("ConsentStatus in OnShowForm: ") + engine::ads::ConsentStatusName(consentStatus));
    if (AdsMayBeRequested(consentStatus)) StartAd2();
}

void GoogleAds::StartAd2() {
    // A consent answer that arrives twice must not initialise and preload twice.
    if (started2_) return;
    // Set before the checks below, so a launch that ends in AD_NONE does not come through here
    // again either.
    started2_ = true;
    const RemoteConfigManager* rc = Settings();
    // Once the remote settings started this network it stays this launch's network: an answer that came
    // during the consent step and names another must not leave the launch with no ads at all.
    const bool chosen = started_ || (rc && rc->AD_Type == RemoteConfigManager::AD_Type_admob);
    if (!rc || !chosen) {
        adMode = AdMode::AD_NONE;
        return;
    }
    // Tested before AD_NONE, so the settings' test flag turns ads on in test mode even where the
    // mode was AD_NONE. It never switches test mode off.
    if (rc->AD_TestMode) adMode = AdMode::AD_TEST;
    if (adMode == AdMode::AD_NONE) return;
    if (adMode == AdMode::AD_TEST) {
        adUnitId_B = kTestBannerUnit;
        adUnitId_I = kTestInterstitialUnit;
        adUnitId_R = kTestRewardedUnit;
    } else {
        adUnitId_B = buildsettings::kAdmobBannerUnit;
        adUnitId_I = buildsettings::kAdmobInterstitialUnit;
        adUnitId_R = buildsettings::kAdmobRewardedUnit;
    }
    // The configuration goes in before the service is initialised and before the first loads, so
    // those requests already carry the age and consent tags.
    SetRequestConfig();
    AdService::Get().Initialize({RemoteConfigManager::AD_Type_admob, "", adMode == AdMode::AD_TEST});
    // With age control on, an ageInYMD of 0 holds the preload back: the service is initialised,
    // but nothing is requested from here.
    if (!rc->AD_AgeControl || MyGame::GameManager::ageInYMD != 0) PreRequest();
}

void GoogleAds::SetRequestConfig() {
    const RemoteConfigManager* rc = Settings();
    const bool ageControl = rc && rc->AD_AgeControl;
    engine::ads::RequestConfiguration c;
    // The strictest values come first and stay in force without age control. They are replaced
    // only by what the player's age allows.
    c.maxAdContentRating = engine::ads::MaxAdContentRating::G;
    c.tagForChildDirectedTreatment = true;
    c.tagForUnderAgeOfConsent = true;
    if (ageControl) {
        // At 15 both tags are set; at 17 only the child-directed one remains; at 18 neither does.
        c.tagForChildDirectedTreatment = realAge < 18;
        c.tagForUnderAgeOfConsent = realAge <= 16;
    }
    // ageControl is true only when rc is not null, so reading rc here needs no test of its own.
    if (ageControl && rc->AD_RateControl) {
        using R = engine::ads::MaxAdContentRating;
        // Checked from the oldest bracket down, and the first match wins: 18 gives MA, 17 gives T,
        // 11 gives PG and 6 gives G.
        c.maxAdContentRating = realAge >= 18 ? R::MA : realAge >= 12 ? R::T : realAge >= 7 ? R::PG : R::G;
    }
    if (rc && !rc->AD_TestDeviceID.empty()) testDeviceId = rc->AD_TestDeviceID;
    c.sameAppKeyEnabled = true;
    c.testDeviceIds = {testDeviceId};
    // Taken from the consent service on each call, which is why a changed privacy choice takes
    // effect by calling this method again.
    c.nonPersonalizedAds = ConsentService::Get().Choice() == engine::ads::ConsentChoice::NonPersonalized;
    AdService::Get().SetRequestConfiguration(c);
}

void GoogleAds::PreRequest() {
    RequestInterstitial();
    // The banner's switch is tested here because RequestBanner does not test it. The other two
    // requests check their own.
    if (const RemoteConfigManager* rc = Settings(); rc && rc->AD_BannerEnabled) RequestBanner();
    LoadRewardedAd();
}

void GoogleAds::RequestInterstitial() {
    const RemoteConfigManager* rc = Settings();
    if (!rc || !rc->AD_InterEnabled) return;
    AdService& ads = AdService::Get();
    // The flag says that the last interstitial was shown or failed, so what is left of it is
    // released before the same unit is loaded again. On the first request there may be nothing to
    // release.
    if (is_close_interstitial) ads.Destroy(AdFormat::Interstitial, adUnitId_I);
    engine::Ref<GoogleAds> self(this);
    engine::ads::LoadListener l;
    l.failed = [self](const AdError& e) {
        if (self) self->HandleOnAdFailedToLoad(e);
    };
    CreateAdRequest();
    ads.Load(AdFormat::Interstitial, adUnitId_I, std::move(l));
    is_close_interstitial = false;
}

void GoogleAds::RequestBanner() {
    const RemoteConfigManager* rc = Settings();
    AdService& ads = AdService::Get();
    // Drops the banner of an earlier request first, so that a repeated call replaces it.
    ads.Destroy(AdFormat::Banner, adUnitId_B);
    engine::ads::LoadOptions options;
    // Size 0, or no settings at all, gives the adaptive banner; any other number gives the
    // standard one.
    options.bannerSize = rc && rc->AD_BannerSize != 0 ? engine::ads::BannerSize::Standard : engine::ads::BannerSize::Adaptive;
    options.bannerPosition = engine::ads::BannerPosition::Bottom;
    // The network's banner shows itself once it has loaded.
    engine::ads::LoadListener l;
    // Captures a copy of the unit id instead of the controller, so the show does not depend on
    // this object still being there.
    l.loaded = [unit = adUnitId_B] { AdService::Get().Show(AdFormat::Banner, unit, {}); };
    CreateAdRequest();
    ads.Load(AdFormat::Banner, adUnitId_B, std::move(l), options);
}

void GoogleAds::LoadRewardedAd() {
    const RemoteConfigManager* rc = Settings();
    if (!rc || !rc->AD_RewardEnabled) return;
    engine::Ref<GoogleAds> self(this);
    engine::ads::LoadListener l;
    l.failed = [self](const AdError&) {
        // Each failed load starts its own wait, and the load at the end of that wait has this
        // listener again, so failures lead to further tries.
        if (self) self->StartSequence(self->RetryRewarded());
    };
    CreateAdRequest();
    AdService::Get().Load(AdFormat::Rewarded, adUnitId_R, std::move(l));
}

bool GoogleAds::interstitialLoaded() const { return AdService::Get().IsLoaded(AdFormat::Interstitial, adUnitId_I); }
bool GoogleAds::rewardedLoaded() const { return AdService::Get().IsLoaded(AdFormat::Rewarded, adUnitId_R); }

// The caller goes on in every case: after the ad closes, after a failed show, or at once when no
// ad can be shown. The handler is kept in a member because the closing event arrives later.
void GoogleAds::displayInterstitial(std::function<void()> closeHandler) {
    const RemoteConfigManager* rc = Settings();
    if (adMode != AdMode::AD_NONE && rc && rc->AD_InterEnabled) {
        if (!adUnitId_I.empty() && interstitialLoaded()) {
            Log("Interstitial loaded.");
            intersticialHandler = std::move(closeHandler);
            engine::Ref<GoogleAds> self(this);
            engine::ads::ShowListener l;
            l.closed = [self](engine::ads::ShowCompletion) {
                if (self) self->HandleAdClosed();
            };
            l.failed = [self](const AdError& e) {
                if (self) self->HandleInterstitialFailedToShow(e);
            };
            AdService::Get().Show(AdFormat::Interstitial, adUnitId_I, std::move(l));
            return;
        }
        Log("Interstitial is not ready yet.");
    }
    // No event will come for a show that did not start, so the handler runs before this method
    // returns. Going through the member lets RunOnce empty it as usual.
    intersticialHandler = std::move(closeHandler);
    RunOnce(intersticialHandler);
}

void GoogleAds::HandleAdClosed() {
    Log("HandleAdClosed event received");
    // The waiting caller is served first. Then the ad is marked as used, which has to precede the
    // request so that RequestInterstitial releases it before loading.
    RunOnce(intersticialHandler);
    is_close_interstitial = true;
    RequestInterstitial();
}

// The network does not call the close event for an ad that never showed: the caller waiting for it (the
// run's home button) must go on all the same, and the used-up interstitial is replaced.
void GoogleAds::HandleInterstitialFailedToShow(const AdError& error) {
    Log("HandleAdFailedToShow event received " + error.message);
    RunOnce(intersticialHandler);
    is_close_interstitial = true;
    RequestInterstitial();
}

void GoogleAds::HandleOnAdFailedToLoad(const AdError& error) {
    Log("HandleOnAdFailedToLoad event received " + error.message);
    // Marked as used up, so the retry releases the failed ad before it loads the unit again.
    is_close_interstitial = true;
    StartSequence(RetryInterstitial());
}

void GoogleAds::ShowRewardedAd(std::function<void()> handler, std::function<void()> closeHandler) {
    const RemoteConfigManager* rc = Settings();
    if (adMode != AdMode::AD_NONE && rc && rc->AD_RewardEnabled) {
        // The unit id is empty until StartAd2 has run, so a call made before that is treated as
        // not ready and the service is not asked.
        if (!adUnitId_R.empty() && rewardedLoaded()) {
            rewardedHandler = std::move(handler);
            rewardClosedHandler = std::move(closeHandler);
            engine::Ref<GoogleAds> self(this);
            engine::ads::ShowListener l;
            l.opened = [] { Log("HandleRewardedAdOpening event received"); };
            // Reward and close are separate events with separate handlers: the reward handler runs
            // only when the network reports the reward, and a close without one runs just the
            // close handler.
            l.rewarded = [self](const engine::ads::AdReward& r) {
                if (self) self->HandleRewardedAdRewarded(r);
            };
            l.closed = [self](engine::ads::ShowCompletion) {
                if (self) self->HandleRewardedAdClosed();
            };
            l.failed = [self](const AdError& e) {
                if (self) self->HandleRewardedAdFailedToShow(e);
            };
            AdService::Get().Show(AdFormat::Rewarded, adUnitId_R, std::move(l));
        } else {
            Log("★rewardedAd is not ready yet.");
        }
        return;
    }
    // With ads or rewarded ads switched off there is nothing to watch, so the reward is granted
    // straight away.
    rewardedHandler = std::move(handler);
    RunOnce(rewardedHandler);
}

void GoogleAds::HandleRewardedAdRewarded(const engine::ads::AdReward& reward) {
    RunOnce(rewardedHandler);
    LoadRewardedAd();
    char amount[32];
    // %g drops needless zeros, so an amount of 10.0 is logged as 10. snprintf cuts the text to the
    // buffer.
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    Log(std::string("HandleRewardedAdRewarded event received for ") + amount + " " + reward.type);
}

void GoogleAds::HandleRewardedAdClosed() {
    RunOnce(rewardClosedHandler);
    LoadRewardedAd();
    Log("HandleRewardedAdClosed event received");
}

// Nothing is paid for an ad that never showed; the used-up ad is replaced so the next offer can show.
void GoogleAds::HandleRewardedAdFailedToShow(const AdError& error) {
    Log("HandleRewardedAdFailedToShow event received " + error.message);
    // Emptied without being run. RunOnce ignores an empty handler, so a reward event that still
    // arrived after this would pay nothing.
    rewardedHandler = nullptr;
    rewardClosedHandler = nullptr;
    LoadRewardedAd();
}

// Real time: a paused game (time scale 0) must still get its ads back when the connection returns.
engine::Sequence GoogleAds::RetryInterstitial() {
    for (int i = 0; i < kRetryChecks; ++i) {
        // The wait comes before the check, so even with a working connection a failing unit is
        // asked again only after a second, not in a tight loop. If the connection is back at the
        // third check, the load goes out about three seconds after the failure.
        co_await engine::WaitRealtime(1.0f);
        if (engine::net::Reachability::Current() != engine::net::NetworkReachability::NotReachable) {
            RequestInterstitial();
            // One load per sequence. Should that fail too, HandleOnAdFailedToLoad starts a new
            // sequence with a full count; if the checks run out first, this one ends without a
            // request.
            co_return;
        }
    }
}

// Works as RetryInterstitial does, but there is no used-up flag to keep: LoadRewardedAd simply
// loads the unit again.
engine::Sequence GoogleAds::RetryRewarded() {
    for (int i = 0; i < kRetryChecks; ++i) {
        co_await engine::WaitRealtime(1.0f);
        if (engine::net::Reachability::Current() != engine::net::NetworkReachability::NotReachable) {
            LoadRewardedAd();
            co_return;
        }
    }
}

// Clears the consent service only. started_ and started2_ keep their values, so ads that are
// running are not started over.
void GoogleAds::UmpReset() { ConsentService::Get().Reset(); }

// Called just before each form is shown, so the form gets the words that the text table holds at
// that moment.
void GoogleAds::TellFormTexts() {
    // Before the start-up sequence has filled the text table the form keeps its own (English) words.
    if (TextManager::sDictionary.empty()) return;
    engine::ads::ConsentFormTexts t;
    t.title = TextManager::Get(TextManager::KEY::CONSENT_TITLE);
    t.body = TextManager::Get(TextManager::KEY::CONSENT_BODY);
    t.agree = TextManager::Get(TextManager::KEY::CONSENT_AGREE);
    t.refuse = TextManager::Get(TextManager::KEY::CONSENT_REFUSE);
    t.note = TextManager::Get(TextManager::KEY::CONSENT_NOTE);
    ConsentService::Get().SetFormTexts(t);
}

void GoogleAds::FormOpen(bool open) {
    // The hook is optional: with none set, the forms work the same and nobody is told.
    if (onConsentForm) onConsentForm(open);
}

// Lets the player revisit the consent choice. The form is announced and closed as in
// OnLoadConsentForm, but the result goes to OnPrivacyOptionsForm, which may find the ads already
// running.
void GoogleAds::ShowPrivacyOptionsForm() {
    engine::Ref<GoogleAds> self(this);
    TellFormTexts();
    FormOpen(true);
    ConsentService::Get().ShowPrivacyOptionsForm([self](std::optional<engine::ads::ConsentError> e) {
        FormOpen(false);
        if (self) self->OnPrivacyOptionsForm(std::move(e));
    });
}

void GoogleAds::OnPrivacyOptionsForm(std::optional<engine::ads::ConsentError> error) {
    if (error) {
        Log(error->message);
        return;
    }
    consentStatus = ConsentService::Get().Status();
    Log(std::string("ConsentStatus in OnPrivacyOptionsForm: ") + engine::ads::ConsentStatusName(consentStatus));
    if (!AdsMayBeRequested(consentStatus)) return;
    // Ads already running: the next request carries the new choice. A launch whose consent step stopped
    // before the ads (an earlier answer that let none be requested) starts them now.
    if (started2_) {
        // Only the request configuration is built again, picking up the new personalisation
        // choice. The service is not initialised a second time and no load is started here.
        if (adMode != AdMode::AD_NONE) SetRequestConfig();
    } else if (started_) {
        // Needs started_, so the form alone cannot start this network in a launch where StartAd
        // was never called.
        StartAd2();
    }
}

std::string GoogleAds::getDeviceId() {
    const engine::Md5Digest digest = engine::Md5(engine::ads::DeviceIdentity::DeviceUniqueIdentifier());
    std::string out;
    // Two hex digits and the terminating zero. The padding in %02x keeps every byte two characters
    // wide: 10 becomes 0a, and 0A after the upper-casing below, so the 16 bytes always give 32
    // characters.
    char buf[3];
    for (auto b : digest) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(b));
        out += buf;
    }
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

std::string GoogleAds::getMd5Hash(const std::string& input) {
    // Empty input gives empty output, not the digest that MD5 defines for an empty message.
    if (input.empty()) return "";
    return engine::Md5Hex(input);
}
