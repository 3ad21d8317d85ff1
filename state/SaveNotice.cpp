#include "state/SaveNotice.h"

#include <stdexcept>

#include "engine/core/Core.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "text/TextManager.h"

namespace MyGame {

void SaveNotice::Awake() {
    ClaimInstance(this, true);
}

void SaveNotice::OnDestroy() { ReleaseInstance(this); }

void SaveNotice::Update() {
    const long problems = engine::Preferences::saveProblemCount();
    if (problems > seenProblems_) {
        seenProblems_ = problems;
        // The text table is filled at start-up; without it (a scene on its own in a test) the English line.
        try {
            lastText_ = TextManager::Get(TextManager::KEY::SAVE_FAILED);
        } catch (const std::out_of_range&) {
            lastText_ = "Progress cannot be saved";
        }
        ++shown_;
        left_ = kShownSeconds;
        if (line) {
            line->SetText(lastText_);
            line->gameObject().SetActive(true);
        }
        return;
    }
    if (left_ <= 0) return;
    // Real time: the end screens stop the game's clock while the line is up.
    left_ -= engine::Time::unscaledDeltaTime;
    if (left_ <= 0 && line) line->gameObject().SetActive(false);
}

}  // namespace MyGame
