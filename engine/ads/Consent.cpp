/*
 * Forwards consent requests to a replaceable backend and brings each completion back through the
 * engine's queue, so callers hear it in a later frame. Shown forms get a second wrapper that
 * counts them as open and holds the back button until the completion is delivered. The default
 * backend, also here, keeps its state in memory and calls back at once, so any delay a caller sees
 * comes from the service.
 */
#include "engine/ads/Consent.h"

#include "engine/core/Engine.h"
#include "engine/input/BackButton.h"

namespace engine::ads {

const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

const char* ConsentChoiceName(ConsentChoice c) {
    switch (c) {
        case ConsentChoice::None: return "none";
        case ConsentChoice::Personalized: return "personalized";
        case ConsentChoice::NonPersonalized: return "nonPersonalized";
    }
    return "none";
}

ConsentService& ConsentService::Get() { return Engine::Current().Service<ConsentService>(); }

ConsentService::ConsentService() : engine_(&Engine::Current()), backend_(std::make_shared<ConsentRecorder>()) {}

// A completion that was already posted checks this flag before it calls anything, so none runs
// against a destroyed service.
ConsentService::~ConsentService() { *alive_ = false; }

void ConsentService::SetBackend(std::shared_ptr<ConsentBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_shared<ConsentRecorder>();
    // A form of the old backend will never be answered.
    while (openForms_ > 0) FormClosed();
}

ConsentRecorder* ConsentService::recorder() { return dynamic_cast<ConsentRecorder*>(backend_.get()); }

// The returned callback holds only a weak reference to the flag, so a backend may keep it longer
// than the service lives. WhileOpen captures a raw `this` and depends on being wrapped here. The
// engine pointer is not guarded and must outlive every copy.
ConsentCallback ConsentService::OnMainThread(ConsentCallback fn) {
    return [eng = engine_, alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](std::optional<ConsentError> e) {
        eng->Post([alive, fn, e] {
            if (auto a = alive.lock(); a && *a && fn) fn(e);
        });
    };
}

void ConsentService::RequestInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) {
    backend_->RequestInfoUpdate(params, OnMainThread(std::move(done)));
}

void ConsentService::LoadForm(ConsentCallback done) { backend_->LoadForm(OnMainThread(std::move(done))); }

ConsentCallback ConsentService::WhileOpen(ConsentCallback dismissed) {
    // Only the first open form adds the handler, and overlapping forms share it. This runs before
    // the backend is asked to show anything, so a backend that answers inside the call still finds
    // the form counted.
    if (openForms_++ == 0)
        backHandler_ = engine_->Service<BackButton>().Add(BackButton::Layer::Blocking, nullptr, [] { return true; });
    // Shared by all copies of the callback: a backend that reports twice lowers the count once,
    // though `fn` runs both times.
    auto once = std::make_shared<bool>(false);
    return [this, once, fn = std::move(dismissed)](std::optional<ConsentError> e) {
        if (!*once) {
            *once = true;
            // Comes before `fn`, so the caller's completion sees this form as closed and can show
            // another.
            FormClosed();
        }
        if (fn) fn(std::move(e));
    };
}

void ConsentService::FormClosed() {
    // SetBackend may have brought the count to zero while an answer was still posted.
    if (openForms_ <= 0) return;
    if (--openForms_ == 0)
        if (BackButton* back = engine_->FindService<BackButton>()) back->Remove(backHandler_);
}

void ConsentService::ShowForm(ConsentCallback dismissed) {
    backend_->ShowForm(OnMainThread(WhileOpen(std::move(dismissed))));
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCallback dismissed) {
    backend_->ShowPrivacyOptionsForm(OnMainThread(WhileOpen(std::move(dismissed))));
}

void ConsentRecorder::RequestInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done) {
    updates_.push_back(params);
    // A stored answer beats the scripted one: after Answer(Obtained), an update gives Obtained
    // even if statusAfterUpdate is NotRequired. With an error the status stays as it was.
    if (!updateError) status_ = stored_ != ConsentStatus::Unknown ? stored_ : statusAfterUpdate;
    if (done) done(updateError);
}

void ConsentRecorder::LoadForm(ConsentCallback done) {
    ++formLoads_;
    if (done) done(loadError);
}

void ConsentRecorder::ShowForm(ConsentCallback dismissed) {
    ++formShows_;
    Open(std::move(dismissed));
}

void ConsentRecorder::ShowPrivacyOptionsForm(ConsentCallback dismissed) {
    ++privacyShows_;
    Open(std::move(dismissed));
}

void ConsentRecorder::Open(ConsentCallback dismissed) {
    // A failed show never counts as open here and leaves status and choice untouched.
    if (showError) {
        if (dismissed) dismissed(showError);
        return;
    }
    // Stored before the scripted answer is applied, because Answer takes a non-empty openForm_ as
    // the sign of an open form.
    openForm_ = std::move(dismissed);
    if (answer) Answer(*answer, answerPersonalized);
}

bool ConsentRecorder::Answer(ConsentStatus status, bool personalized) {
    if (!openForm_) return false;
    auto done = std::move(openForm_);
    // Cleared before `done` runs, so that `done` may open a new form without it being wiped
    // afterwards.
    openForm_ = nullptr;
    status_ = stored_ = status;
    // `personalized` counts only with Obtained: Obtained and false gives NonPersonalized, while
    // Required gives None either way.
    choice_ = status == ConsentStatus::Obtained
                  ? (personalized ? ConsentChoice::Personalized : ConsentChoice::NonPersonalized)
                  : ConsentChoice::None;
    done(std::nullopt);
    return true;
}

// Leaves an open form, the scripted results and the counters alone; the next successful update
// takes statusAfterUpdate again.
void ConsentRecorder::Reset() {
    ++resets_;
    status_ = stored_ = ConsentStatus::Unknown;
    choice_ = ConsentChoice::None;
}

}  // namespace engine::ads
