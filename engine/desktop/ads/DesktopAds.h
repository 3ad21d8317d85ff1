#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdBackend.h"
#include "engine/ads/Consent.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace engine::desktop {

// The desktop's ad network: test ads drawn in the game's own window over everything else, reaching no
// network. A banner strip at the bottom; a full-screen interstitial whose close button comes after a few
// seconds; a full-screen rewarded ad with a countdown that pays when it runs out, and pays nothing when
// closed before. Loads take a moment and follow AdSimulation::behaviour (ok, no fill, offline). Every ad
// says plainly that it is a test ad. Times are real time: the game's pause does not hold them.
class DesktopAdBackend : public ads::AdBackend {
public:
    static constexpr double kInitSeconds = 0.3;
    static constexpr double kLoadSeconds = 0.6;
    static constexpr double kOfflineSeconds = 0.2;
    static constexpr double kCloseAfterSeconds = 3;  // interstitial
    static constexpr double kRewardSeconds = 5;      // rewarded countdown

    DesktopAdBackend();
    ~DesktopAdBackend() override;

    std::string_view name() const override { return "desktop"; }
    void Initialize(const ads::AdInit& init, std::function<void(std::optional<ads::AdError>)> done) override;
    void SetRequestConfiguration(const ads::RequestConfiguration&) override {}
    void SetMetaData(const std::string&, const std::string&, const std::string&) override {}
    void Load(ads::AdFormat format, const std::string& unit, const ads::LoadOptions& options,
              ads::LoadListener listener) override;
    void Show(ads::AdFormat format, const std::string& unit, ads::ShowListener listener) override;
    void Destroy(ads::AdFormat format, const std::string& unit) override;
    // The strip as it stands, through the overlay canvas's scale as the window is now.
    std::optional<Rect> BannerRect() const override;

    // For tests and for a player's keyboard: the full-screen ad's close button, when it is on screen.
    ui::Button* closeButton() const;
    bool fullScreenOpen() const { return open_.has_value(); }
    bool bannerOnScreen() const;

private:
    struct Timer {
        double at;
        uint64_t id;
        std::function<void()> fire;
    };
    struct OpenAd {
        ads::AdFormat format;
        std::string unit;
        ads::ShowListener listener;
        double openedAt = 0;
        bool rewarded = false;
        Ref<GameObject> view;
        Ref<ui::Text> countdown;
        Ref<ui::Button> close;
    };
    void After(double seconds, std::function<void()> fire);
    void Tick();
    void CloseFullScreen();
    GameObject* Overlay();
    void BuildBanner(const std::string& unit);
    void BuildFullScreen(OpenAd& ad);

    int hook_ = 0;
    std::vector<Timer> timers_;
    uint64_t nextTimer_ = 1;
    std::string network_;
    std::map<std::pair<ads::AdFormat, std::string>, uint64_t> loading_;  // the newest load of each ad
    std::map<std::pair<ads::AdFormat, std::string>, bool> loaded_;
    std::map<std::string, ads::BannerSize> bannerSizes_;
    std::optional<OpenAd> open_;
    Ref<GameObject> overlay_;
    Ref<GameObject> banner_;
    std::string bannerUnit_;
};

// The desktop's consent form: an in-game dialog with a consent and a do-not-consent choice, in the words the
// game gives it. The answer is kept in the data folder ("consent.json") until Reset. The desktop cannot tell
// where it is, so consent is treated as required unless the debug geography says otherwise. Either answer
// completes the step (status obtained): a refusal means ads that use no data about the player, not none. A
// stored answer offers no form at launch; the privacy choices open it again.
// The dialog stands in the upper part of the screen, clear of the title's menu, and ignores presses for its
// first half second: a tap meant for what was under it must not answer it.
class DesktopConsentBackend : public ads::ConsentBackend {
public:
    static constexpr const char* kFileName = ads::kConsentFileName;
    static constexpr double kTapGuardSeconds = 0.5;

    DesktopConsentBackend();
    ~DesktopConsentBackend() override;

    std::string_view name() const override { return "desktop"; }
    void RequestInfoUpdate(const ads::ConsentRequestParameters& params, ads::ConsentCallback done) override;
    ads::ConsentStatus Status() const override { return status_; }
    bool IsFormAvailable() const override { return formAvailable_; }
    void LoadForm(ads::ConsentCallback done) override;
    void ShowForm(ads::ConsentCallback dismissed) override;
    void ShowPrivacyOptionsForm(ads::ConsentCallback dismissed) override;
    void Reset() override;
    ads::ConsentStatus StoredStatus() const override;
    ads::ConsentChoice Choice() const override;
    void SetFormTexts(const ads::ConsentFormTexts& texts) override { texts_ = texts; }

    // The dialog and its buttons, while it is open (tests press them as a player would click).
    GameObject* dialog() const { return dialog_.get(); }
    ui::Button* consentButton() const { return consent_.get(); }
    ui::Button* refuseButton() const { return refuse_.get(); }

private:
    void Open(ads::ConsentCallback dismissed);
    void Tick();
    void Answer(bool consent);
    // This run's answer (kept even when the file could not be written), else the stored one.
    std::optional<bool> Answered() const;

    int hook_ = 0;
    std::optional<bool> answered_;
    ads::ConsentStatus status_ = ads::ConsentStatus::Unknown;
    bool formAvailable_ = false;
    bool formLoaded_ = false;
    double openedAt_ = 0;
    ads::ConsentFormTexts texts_;
    ads::ConsentCallback dismissed_;
    Ref<GameObject> dialog_;
    Ref<ui::Button> consent_;
    Ref<ui::Button> refuse_;
};

// Gives the current world the desktop ad network and consent form.
void InstallDesktopAds();

}  // namespace engine::desktop
