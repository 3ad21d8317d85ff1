/*
 * Shows the stored high score in its label at start, and loads the run scene when the start button
 * handler is called.
 */
#include "reserve/TitleController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/TextBase.h"

void TitleController::Start() {
    if (auto* t = highScoreText.get())
        t->SetText("High Score : " + std::to_string(engine::Preferences::GetInt(kHighScoreKey)) + "m");
}

void TitleController::OnStartButtonClicked() { engine::Engine::Current().LoadScene(kRunScene); }
