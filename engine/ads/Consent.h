#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::ads {

// Where a consent form that keeps its answer on the device keeps it, in the data folder.
inline constexpr const char* kConsentFileName = "consent.json";

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus s);  // "Unknown", "NotRequired", "Required", "Obtained"

// What the player answered: none yet, ads chosen for them, or ads that use no data about them. A refusal
// still lets ads be requested, as the consent services do: they are then non-personalised.
enum class ConsentChoice { None = 0, Personalized = 1, NonPersonalized = 2 };
const char* ConsentChoiceName(ConsentChoice c);  // "none", "personalized", "nonPersonalized"

// The form's words, in the game's display language (the consent service is told them before it shows).
struct ConsentFormTexts {
    std::string title = "Your privacy choices";
    std::string body =
        "This game is free and shows ads. May our ad partners use data from this device to choose ads that suit "
        "you? If you do not consent, you will see ads that are not chosen for you. You can change this at any "
        "time in OPTIONS.";
    std::string agree = "Consent";
    std::string refuse = "Do not consent";
    std::string note = "(test form: nothing leaves this computer)";
};

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debug;
};

struct ConsentError {
    int code = 0;
    std::string message;
};
// Completion of an update, a form load or a shown form: an error, or none.
using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

// The platform side of the user-consent service.
class ConsentBackend {
public:
    virtual ~ConsentBackend() = default;
    virtual std::string_view name() const = 0;
    virtual void RequestInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsFormAvailable() const = 0;
    virtual void LoadForm(ConsentCallback done) = 0;
    // Shows the loaded form; `dismissed` runs once the player has answered it.
    virtual void ShowForm(ConsentCallback dismissed) = 0;
    // Shows the form again whatever was answered before (the privacy choices the player may reopen). A
    // backend without its own takes the launch's form.
    virtual void ShowPrivacyOptionsForm(ConsentCallback dismissed) { ShowForm(std::move(dismissed)); }
    // Forgets the stored choice.
    virtual void Reset() = 0;
    // What the device keeps between launches (Unknown when nothing).
    virtual ConsentStatus StoredStatus() const = 0;
    // A backend that tells no more than the status: an answer given is taken as consent.
    virtual ConsentChoice Choice() const {
        return StoredStatus() == ConsentStatus::Obtained ? ConsentChoice::Personalized : ConsentChoice::None;
    }
    virtual void SetFormTexts(const ConsentFormTexts&) {}
};

// The world's consent service: completions reach the caller on the main thread at the start of a frame.
class ConsentService {
public:
    static ConsentService& Get();

    ConsentService();
    ~ConsentService();
    ConsentService(const ConsentService&) = delete;
    ConsentService& operator=(const ConsentService&) = delete;

    // Null: a fresh headless recorder.
    void SetBackend(std::shared_ptr<ConsentBackend> backend);
    ConsentBackend& backend() { return *backend_; }
    class ConsentRecorder* recorder();

    void RequestInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done);
    ConsentStatus Status() const { return backend_->Status(); }
    bool IsFormAvailable() const { return backend_->IsFormAvailable(); }
    void LoadForm(ConsentCallback done);
    void ShowForm(ConsentCallback dismissed);
    void ShowPrivacyOptionsForm(ConsentCallback dismissed);
    void Reset() { backend_->Reset(); }
    ConsentStatus StoredStatus() const { return backend_->StoredStatus(); }
    ConsentChoice Choice() const { return backend_->Choice(); }
    void SetFormTexts(const ConsentFormTexts& texts) { backend_->SetFormTexts(texts); }

    // A form is on screen: shown and not yet answered. The back button does nothing meanwhile, as the form
    // asks for a choice and has nothing to go back to.
    bool formOpen() const { return openForms_ > 0; }

private:
    ConsentCallback OnMainThread(ConsentCallback fn);
    // Counts the form as open until `dismissed` runs.
    ConsentCallback WhileOpen(ConsentCallback dismissed);
    void FormClosed();

    Engine* engine_;
    int openForms_ = 0;
    int backHandler_ = 0;
    std::shared_ptr<ConsentBackend> backend_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The headless consent backend: answers as a test scripts it and records what it was asked.
class ConsentRecorder : public ConsentBackend {
public:
    // What the next update finds.
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    bool formAvailable = false;
    std::optional<ConsentError> updateError;
    std::optional<ConsentError> loadError;
    std::optional<ConsentError> showError;
    // The player's answer to a shown form: the status it leaves. Unset: the form stays open until Answer.
    std::optional<ConsentStatus> answer = ConsentStatus::Obtained;
    // Whether that answer agrees to personalised ads.
    bool answerPersonalized = true;

    std::string_view name() const override { return "recorder"; }
    void RequestInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) override;
    ConsentStatus Status() const override { return status_; }
    bool IsFormAvailable() const override { return formAvailable; }
    void LoadForm(ConsentCallback done) override;
    void ShowForm(ConsentCallback dismissed) override;
    void ShowPrivacyOptionsForm(ConsentCallback dismissed) override;
    void Reset() override;
    ConsentStatus StoredStatus() const override { return stored_; }
    ConsentChoice Choice() const override { return choice_; }
    void SetFormTexts(const ConsentFormTexts& texts) override { texts_ = texts; }

    // Answers an open form. False when none is open.
    bool Answer(ConsentStatus status, bool personalized = true);
    bool formOpen() const { return static_cast<bool>(openForm_); }
    const ConsentFormTexts& formTexts() const { return texts_; }

    const std::vector<ConsentRequestParameters>& updates() const { return updates_; }
    int formLoads() const { return formLoads_; }
    int formShows() const { return formShows_; }
    int resets() const { return resets_; }
    int privacyOptionShows() const { return privacyShows_; }

private:
    void Open(ConsentCallback dismissed);

    std::vector<ConsentRequestParameters> updates_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentStatus stored_ = ConsentStatus::Unknown;
    ConsentChoice choice_ = ConsentChoice::None;
    ConsentFormTexts texts_;
    int privacyShows_ = 0;
    ConsentCallback openForm_;
    int formLoads_ = 0;
    int formShows_ = 0;
    int resets_ = 0;
};

}  // namespace engine::ads
