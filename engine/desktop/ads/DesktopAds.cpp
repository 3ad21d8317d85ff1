/*
 * Plays an ad network and a consent service with widgets drawn on one shared canvas above the
 * game. The ad backend turns requests into timers, which an Input-phase hook fires; a load that
 * succeeds marks its format and unit as ready, Show builds the view, and the same hook runs its
 * countdown. One full-screen ad at a time lives in open_, with the banner beside it in banner_.
 * The consent backend expects RequestInfoUpdate, LoadForm, then ShowForm, and keeps the answer in
 * a small JSON file that later runs read back.
 */
#include "engine/desktop/ads/DesktopAds.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ads/AdService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Time.h"
#include "engine/input/BackButton.h"
#include "engine/input/Screen.h"
#include "engine/net/DataFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine::desktop {

namespace {

constexpr const char* kOverlayName = "TestAdsOverlay";
constexpr int kOverlayOrder = 30000;  // over every canvas of the game
const Color kAdYellow{1.0f, 0.82f, 0.2f, 1};
const Color kPanel{0.08f, 0.09f, 0.13f, 0.97f};
const Color kDim{0, 0, 0, 0.7f};

// The canvas of the test ads and the consent form: one per world, kept across scene loads.
GameObject* OverlayCanvas() {
    // The canvas is looked up by name on each call and no pointer is cached, so both backends
    // share one canvas and a world that has none yet gets its own.
    if (GameObject* g = GameObject::Find(kOverlayName)) return g;
    ui::EventSystem::Get();  // clicks reach the buttons even in a world without widgets of its own
    GameObject* g = ui::UIFactory::CreateCanvas(kOverlayName, kOverlayOrder);
    GameObject::KeepAcrossSceneLoads(g);
    return g;
}

ui::Text* Label(const char* name, Transform* parent, const std::string& text, float size, Vec2 position, Vec2 box,
                Color color, Vec2 anchor = {0.5f, 0.5f}) {
    ui::Text* t = ui::UIFactory::CreateText(name, parent, text, size, position, box, anchor);
    t->color = color;
    // Text takes no pointer hits, so a press on a caption reaches the button or panel behind it.
    t->raycastTarget = false;
    return t;
}

// "TEST AD" in the top-left corner of a full-screen view.
void Badge(Transform* parent) {
    ui::Image* badge = ui::UIFactory::CreateImage("TestAdBadge", parent, {40, -40}, {300, 90}, kAdYellow, {0, 1});
    auto& rt = ui::RectTransform::Of(badge->gameObject());
    rt.pivot = {0, 1};
    // With anchor and pivot both at the top-left corner, this offset puts the badge's own corner
    // 40 units in from the left and 40 down from the top.
    rt.SetAnchoredPosition({40, -40});
    badge->raycastTarget = false;
    Label("Text", &badge->transform(), "TEST AD", 48, {}, {300, 90}, Color::Black());
}

std::string NetworkText(const std::string& network) { return network.empty() ? "a test network" : network; }

}  // namespace

DesktopAdBackend::DesktopAdBackend() {
    // The hook captures this, so it must be removed before the backend goes away; the destructor
    // does that with the id kept here.
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Tick(); });
}

DesktopAdBackend::~DesktopAdBackend() {
    // At shutdown the engine may be gone before the backend, and then there is no hook list left
    // to take the entry from.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

void DesktopAdBackend::After(double seconds, std::function<void()> fire) {
    // The id counts up with each timer. It breaks ties between timers due at the same moment and
    // also serves Load as the number of its request.
    timers_.push_back({Time::realtimeSinceStartup + seconds, nextTimer_++, std::move(fire)});
}

void DesktopAdBackend::Tick() {
    const double now = Time::realtimeSinceStartup;
    // Due timers in the order they were set; one may set another (it waits for a later frame).
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // The tiny margin lets a timer fire in this frame when rounding has put its due time a
        // hair above the clock.
        if (it->at <= now + 1e-9) {
            // Due timers are moved out of timers_ before any of them fires, because a callback may
            // call After and grow the vector, which would invalidate an iterator into it.
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.at != b.at ? a.at < b.at : a.id < b.id; });
    for (auto& t : due) t.fire();

    if (!open_) return;
    // Taken only after the timers have fired, since one of their callbacks may have opened or
    // closed a full-screen ad.
    OpenAd& ad = *open_;
    const double elapsed = now - ad.openedAt;
    if (ad.format == ads::AdFormat::Interstitial) {
        // The close button replaces the countdown. This branch runs every frame once the time is
        // up, so the activeSelf tests keep it from switching the objects again and again.
        if (elapsed >= kCloseAfterSeconds) {
            if (ad.close && !ad.close->gameObject().activeSelf()) ad.close->gameObject().SetActive(true);
            if (ad.countdown && ad.countdown->gameObject().activeSelf()) ad.countdown->gameObject().SetActive(false);
        } else if (ad.countdown) {
            // Rounding up shows the seconds still to wait: 0.4 s after opening, 2.6 s remain and
            // the text reads 3; at 2.1 s it reads 1, and it never reaches 0.
            const std::string text = "Close in " + std::to_string(static_cast<int>(std::ceil(kCloseAfterSeconds - elapsed)));
            // The text is assigned only when the number changes, about once a second, rather than
            // every frame.
            if (ad.countdown->text != text) ad.countdown->text = text;
        }
    } else if (ad.format == ads::AdFormat::Rewarded && !ad.rewarded) {
        if (elapsed >= kRewardSeconds) {
            // Set before the listener is called, so the reward is paid once per ad and a close
            // from then on counts as completed.
            ad.rewarded = true;
            if (ad.countdown) ad.countdown->text = "Reward earned";
            if (ad.close) {
                // The button's caption is its child object named "Text"; if that is not found, the
                // caption stays as it was and the reward is still paid.
                if (auto* label = ad.close->gameObject().transform().Find("Text"))
                    if (auto* t = label->gameObject().GetComponent<ui::Text>()) t->text = "Close";
            }
            if (ad.listener.rewarded) ad.listener.rewarded(ads::AdReward{});
        } else if (ad.countdown) {
            const std::string text =
                "Reward in " + std::to_string(static_cast<int>(std::ceil(kRewardSeconds - elapsed))) + " s";
            if (ad.countdown->text != text) ad.countdown->text = text;
        }
    }
}

void DesktopAdBackend::Initialize(const ads::AdInit& init, std::function<void(std::optional<ads::AdError>)> done) {
    // The name is used only in the words on the banner and the full-screen ads. Initialization
    // reports success after its delay whatever the simulated behaviour is.
    network_ = init.network;
    After(kInitSeconds, [done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

void DesktopAdBackend::Load(ads::AdFormat format, const std::string& unit, const ads::LoadOptions& options,
                            ads::LoadListener listener) {
    const auto key = std::make_pair(format, unit);
    // Must be read before After is called, which hands out this number and moves on to the next.
    const uint64_t id = nextTimer_;  // the timer below takes this id
    loading_[key] = id;
    // A new load gives up an ad that was ready: until its timer succeeds, Show answers that
    // nothing is loaded.
    loaded_[key] = false;
    if (format == ads::AdFormat::Banner) bannerSizes_[unit] = options.bannerSize;
    // The behaviour is sampled when the load is asked for and captured below, so changing the
    // simulation while a load is pending affects later loads only.
    const ads::AdBehaviour behaviour = ads::AdSimulation::behaviour;
    const double delay = behaviour == ads::AdBehaviour::Offline ? kOfflineSeconds : kLoadSeconds;
    After(delay, [this, key, id, behaviour, listener = std::move(listener)] {
        // Say load 7 is followed by load 8 for the same ad: the entry holds 8, so timer 7 leaves
        // without calling its listener. After Destroy the entry is gone and the lookup yields 0,
        // which matches no load because ids start at 1.
        if (loading_[key] != id) return;  // replaced or destroyed
        loading_.erase(key);
        if (behaviour == ads::AdBehaviour::Ok) {
            loaded_[key] = true;
            if (listener.loaded) listener.loaded();
        } else if (listener.failed) {
            listener.failed(behaviour == ads::AdBehaviour::NoFill
                                ? ads::AdError{ads::AdErrorCode::NoFill, "No fill."}
                                : ads::AdError{ads::AdErrorCode::NetworkError, "Network error: the device is offline."});
        }
    });
}

void DesktopAdBackend::Show(ads::AdFormat format, const std::string& unit, ads::ShowListener listener) {
    const auto key = std::make_pair(format, unit);
    const bool isBanner = format == ads::AdFormat::Banner;
    // A banner may be shown while a full-screen ad is open, but a second full-screen ad is turned
    // down. The refused ad stays loaded, so it can be shown once the first has closed.
    if (!loaded_[key] || (!isBanner && open_)) {
        if (listener.failed)
            listener.failed({ads::AdErrorCode::NotReady, loaded_[key] ? "Another ad is on screen." : "No ad is loaded."});
        return;
    }
    if (isBanner) {
        // The banner's loaded mark is left set, so it can be shown again without another load; a
        // full-screen ad uses its load up below.
        BuildBanner(unit);
        if (listener.opened) listener.opened();
        return;
    }
    loaded_[key] = false;
    // The ad is stored before its view is built because Tick, closeButton and the button handlers
    // all work on open_. BuildFullScreen then fills in the three references left empty here.
    open_ = OpenAd{format, unit, std::move(listener), Time::realtimeSinceStartup, false, {}, {}, {}};
    BuildFullScreen(*open_);
    if (open_->listener.opened) open_->listener.opened();
}

void DesktopAdBackend::Destroy(ads::AdFormat format, const std::string& unit) {
    const auto key = std::make_pair(format, unit);
    // Dropping the entry silences a load still under way: its timer fires but finds another number
    // than its own. A full-screen ad already on screen is not touched and still closes through its
    // button.
    loading_.erase(key);
    loaded_[key] = false;
    if (format == ads::AdFormat::Banner && bannerUnit_ == unit && banner_) {
        GameObject::Destroy(banner_.get());
        banner_.reset();
        bannerUnit_.clear();
    }
}

bool DesktopAdBackend::bannerOnScreen() const { return banner_.alive(); }

std::optional<Rect> DesktopAdBackend::BannerRect() const {
    if (!banner_.alive() || !banner_->activeInHierarchy()) return std::nullopt;
    const ui::RectTransform* rt = ui::RectTransform::Find(*banner_);
    const ui::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return std::nullopt;
    // Anchored at the bottom centre with its pivot there: only its size and the scale place it.
    const Vec2 size = rt->sizeDelta * canvas->scaleFactor();
    // The strip's size is in canvas units and the result in screen pixels. With a scale of 0.5 on
    // a screen 540 wide, a strip of 800 units becomes 400 pixels and starts at x = (540 - 400) / 2
    // = 70.
    return Rect{(static_cast<float>(Screen::width) - size.x) / 2, 0, size.x, size.y};
}

ui::Button* DesktopAdBackend::closeButton() const {
    // An interstitial's button exists but is inactive during the countdown, so callers get null
    // until the ad may be closed. A rewarded ad's button is active from the start.
    if (!open_ || !open_->close || !open_->close->gameObject().activeInHierarchy()) return nullptr;
    return open_->close.get();
}

void DesktopAdBackend::BuildBanner(const std::string& unit) {
    if (banner_ && bannerUnit_ == unit) return;
    // There is one strip at most: showing another unit's banner replaces the one on screen.
    if (banner_) GameObject::Destroy(banner_.get());
    // A phone's banner of that size on the overlay's canvas, which is always 1080 wide.
    const Rect frame = ads::BannerFrame(bannerSizes_[unit], 1080);
    const Vec2 size{frame.width, frame.height};
    ui::Image* strip = ui::UIFactory::CreateImage("TestAdBanner", &OverlayCanvas()->transform(), {0, 0}, size,
                                                  kAdYellow, {0.5f, 0});
    auto& rt = ui::RectTransform::Of(strip->gameObject());
    rt.pivot = {0.5f, 0};
    rt.SetAnchoredPosition({0, 0});
    Label("Text", &strip->transform(), "TEST AD  -  banner of " + NetworkText(network_), 44, {}, size, Color::Black());
    banner_ = &strip->gameObject();
    bannerUnit_ = unit;
}

void DesktopAdBackend::BuildFullScreen(OpenAd& ad) {
    const bool rewarded = ad.format == ads::AdFormat::Rewarded;
    GameObject* canvas = OverlayCanvas();
    // Over the banner: the newest child of the canvas draws last.
    ui::Image* panel = ui::UIFactory::CreateImage(rewarded ? "TestAdRewarded" : "TestAdInterstitial",
                                                  &canvas->transform(), {}, {0, 0}, kPanel);
    ui::RectTransform::Of(panel->gameObject()).Stretch();  // catches every touch: nothing under it is pressed
    Transform* root = &panel->transform();
    Badge(root);
    Label("Title", root, rewarded ? "Test rewarded ad" : "Test interstitial", 84, {0, 220}, {1000, 140}, Color::White());
    Label("Body", root, "A test ad of " + NetworkText(network_) + ".\nNo ad network is reached.", 44, {0, 40},
          {960, 200}, Color{0.85f, 0.87f, 0.9f, 1});
    ui::Text* countdown = Label("Countdown", root, "", 56, {0, -180}, {1000, 110}, kAdYellow);
    ui::Button* close = ui::UIFactory::CreateButton("CloseButton", root, {-40, -40}, {260, 120}, "Close", {1, 1});
    ui::RectTransform::Of(close->gameObject()).pivot = {1, 1};
    ui::RectTransform::Of(close->gameObject()).SetAnchoredPosition({-40, -40});
    close->onClick.AddListener([this] { CloseFullScreen(); });
    if (rewarded) {
        countdown->text = "Reward in " + std::to_string(static_cast<int>(kRewardSeconds)) + " s";
    } else {
        countdown->text = "Close in " + std::to_string(static_cast<int>(kCloseAfterSeconds));
        // The button is built now but hidden, and Tick switches it on when the countdown ends. The
        // rewarded ad keeps its button, because leaving early is allowed there at the price of the
        // reward.
        close->gameObject().SetActive(false);
    }
    ad.view = &panel->gameObject();
    ad.countdown = countdown;
    ad.close = close;
    // A full-screen ad keeps the back button from the game under it; back closes the ad once its close
    // button is there, as the button does.
    BackButton::Get().Add(BackButton::Layer::Blocking, &panel->gameObject(), [this] {
        if (closeButton()) CloseFullScreen();
        return true;
    });
}

void DesktopAdBackend::CloseFullScreen() {
    if (!open_) return;
    // The ad is moved out and open_ emptied before the listener runs, so a listener that shows the
    // next full-screen ad is not refused because of this one.
    OpenAd ad = std::move(*open_);
    open_.reset();
    if (ad.view) GameObject::Destroy(ad.view.get());
    const ads::ShowCompletion how =
        ad.format == ads::AdFormat::Rewarded && !ad.rewarded ? ads::ShowCompletion::Skipped : ads::ShowCompletion::Completed;
    if (ad.listener.closed) ad.listener.closed(how);
}

// ---- consent ----

namespace {
std::filesystem::path ConsentFile() { return Application::dataPath() / DesktopConsentBackend::kFileName; }

// The stored answer: true consented, false refused, nullopt none.
std::optional<bool> StoredChoice() {
    std::string refused;
    auto text = net::ReadSmallFile(ConsentFile(), 4096, &refused);
    // A file that was refused is logged and then treated like no answer, so the player is asked
    // again.
    if (!refused.empty()) WarnRefusedFile("stored consent choice", refused);
    if (!text) return std::nullopt;
    // Parsing with exceptions turned off yields a discarded value for broken text, which is not an
    // object. Bad JSON, a missing key and an unknown word all end as no answer.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find("choice");
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    if (*it == "consent") return true;
    if (*it == "refuse") return false;
    return std::nullopt;
}
}  // namespace

DesktopConsentBackend::DesktopConsentBackend() {
    hook_ = Engine::Current().AddHook(FramePhase::Input, [this] { Tick(); });
}

DesktopConsentBackend::~DesktopConsentBackend() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(hook_);
}

// The test is whether an answer exists, not what it is: a refusal given in this run is a held
// false and still wins over the file.
std::optional<bool> DesktopConsentBackend::Answered() const { return answered_ ? answered_ : StoredChoice(); }

ads::ConsentStatus DesktopConsentBackend::StoredStatus() const {
    return Answered() ? ads::ConsentStatus::Obtained : ads::ConsentStatus::Unknown;
}

ads::ConsentChoice DesktopConsentBackend::Choice() const {
    const auto choice = Answered();
    if (!choice) return ads::ConsentChoice::None;
    return *choice ? ads::ConsentChoice::Personalized : ads::ConsentChoice::NonPersonalized;
}

void DesktopConsentBackend::RequestInfoUpdate(const ads::ConsentRequestParameters& params, ads::ConsentCallback done) {
    const auto choice = Answered();
    // The debug geography is looked at before the stored answer, so it gives NotRequired even when
    // the player has answered already.
    if (params.debug.geography == ads::DebugGeography::NotEEA) {
        status_ = ads::ConsentStatus::NotRequired;
        formAvailable_ = false;
    } else if (choice) {
        status_ = ads::ConsentStatus::Obtained;
        formAvailable_ = false;
    } else {
        status_ = ads::ConsentStatus::Required;
        formAvailable_ = true;
    }
    if (done) done(std::nullopt);
}

void DesktopConsentBackend::LoadForm(ads::ConsentCallback done) {
    // The form needs no real loading; this flag only records that LoadForm was called after
    // RequestInfoUpdate found a form to offer.
    formLoaded_ = formAvailable_;
    if (done) done(formAvailable_ ? std::nullopt : std::optional<ads::ConsentError>(ads::ConsentError{1, "No consent form is available."}));
}

void DesktopConsentBackend::ShowForm(ads::ConsentCallback dismissed) {
    // Answer clears formLoaded_, so showing the form this way again takes a new RequestInfoUpdate
    // and LoadForm.
    if (!formLoaded_ || dialog_) {
        if (dismissed) dismissed(ads::ConsentError{2, dialog_ ? "The consent form is already open." : "No consent form is loaded."});
        return;
    }
    Open(std::move(dismissed));
}

void DesktopConsentBackend::ShowPrivacyOptionsForm(ads::ConsentCallback dismissed) {
    // No loaded form is asked for here, which lets a player who has already answered open the
    // dialog and change the choice.
    if (dialog_) {
        if (dismissed) dismissed(ads::ConsentError{2, "The consent form is already open."});
        return;
    }
    Open(std::move(dismissed));
}

void DesktopConsentBackend::Open(ads::ConsentCallback dismissed) {
    dismissed_ = std::move(dismissed);
    GameObject* canvas = OverlayCanvas();
    // The dim layer takes every touch: nothing under the dialog is pressed while it is open.
    ui::Image* dim = ui::UIFactory::CreateImage("ConsentForm", &canvas->transform(), {}, {0, 0}, kDim);
    ui::RectTransform::Of(dim->gameObject()).Stretch();
    ui::Image* panel =
        ui::UIFactory::CreateImage("Panel", &dim->transform(), {0, 0}, {960, 800}, Color{0.97f, 0.97f, 0.98f, 1}, {0.5f, 1});
    auto& prt = ui::RectTransform::Of(panel->gameObject());
    prt.pivot = {0.5f, 1};
    prt.SetAnchoredPosition({0, -230});
    Transform* p = &panel->transform();
    Label("Title", p, texts_.title, 60, {0, 320}, {900, 100}, Color::Black());
    Label("Body", p, texts_.body, 38, {0, 110}, {880, 300}, Color{0.2f, 0.2f, 0.25f, 1});
    Label("TestNote", p, texts_.note, 30, {0, -80}, {880, 60}, Color{0.45f, 0.45f, 0.5f, 1});
    ui::Button* yes = ui::UIFactory::CreateButton("ConsentButton", p, {230, -280}, {420, 130}, texts_.agree);
    yes->targetGraphic->color = Color{0.25f, 0.55f, 0.95f, 1};
    ui::Button* no = ui::UIFactory::CreateButton("DoNotConsentButton", p, {-230, -280}, {420, 130}, texts_.refuse);
    no->targetGraphic->color = Color{0.85f, 0.86f, 0.9f, 1};
    yes->onClick.AddListener([this] { Answer(true); });
    no->onClick.AddListener([this] { Answer(false); });
    // Both buttons start disabled and Tick enables them when the guard time has passed; openedAt_
    // below starts that time.
    yes->interactable = false;
    no->interactable = false;
    openedAt_ = Time::realtimeSinceStartup;
    dialog_ = &dim->gameObject();
    consent_ = yes;
    refuse_ = no;
}

void DesktopConsentBackend::Tick() {
    if (!dialog_ || Time::realtimeSinceStartup - openedAt_ < kTapGuardSeconds) return;
    for (ui::Button* b : {consent_.get(), refuse_.get()})
        if (b && !b->interactable) b->interactable = true;
}

void DesktopConsentBackend::Answer(bool consent) {
    // The guard is checked here as well as in Tick, so a click that arrives too early changes
    // nothing however it was delivered.
    if (!dialog_ || Time::realtimeSinceStartup - openedAt_ < kTapGuardSeconds) return;
    GameObject::Destroy(dialog_.get());
    dialog_.reset();
    consent_.reset();
    refuse_.reset();
    std::string why;
    nlohmann::json doc = {{"choice", consent ? "consent" : "refuse"}};
    if (!net::WriteFileAtomically(ConsentFile(), doc.dump() + "\n", &why))
        Debug::LogWarning("Consent: the answer is kept for this run only: " + why);
    // Kept even when the write failed; from here on Answered no longer reads the file in this run.
    answered_ = consent;
    status_ = ads::ConsentStatus::Obtained;
    formAvailable_ = false;
    formLoaded_ = false;
    // The callback is moved out before it is called, so it may open the form again and store a new
    // callback without this one being overwritten while it runs.
    auto done = std::move(dismissed_);
    dismissed_ = nullptr;
    if (done) done(std::nullopt);
}

void DesktopConsentBackend::Reset() {
    std::error_code ec;
    // The error code overload does not throw, so resetting when no file was ever written is
    // harmless.
    std::filesystem::remove(ConsentFile(), ec);
    answered_.reset();
    status_ = ads::ConsentStatus::Unknown;
    formAvailable_ = false;
    formLoaded_ = false;
}

void InstallDesktopAds() {
    if (!Engine::HasCurrent()) return;
    ads::AdService& adService = ads::AdService::Get();
    // A desktop backend already in place is kept, so a second call does not throw away loaded ads,
    // pending timers or an open dialog.
    if (adService.backend().name() != "desktop") adService.SetBackend(std::make_shared<DesktopAdBackend>());
    ads::ConsentService& consent = ads::ConsentService::Get();
    if (consent.backend().name() != "desktop") consent.SetBackend(std::make_shared<DesktopConsentBackend>());
}

}  // namespace engine::desktop
