/*
 * Turns quit requests into a rating window, and into a real quit the second time. The
 * application's quit handler and two back-button entries all lead to `OpenWindow`, which only sets
 * `rateGameOpened`; `LateUpdate` then brings the window in line with that flag. Registration lasts
 * from `OnEnable` to `OnDisable`.
 */
#include "menus/RateGame.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/BackButton.h"
#include "engine/prefs/Preferences.h"
#include "menus/Links.h"

void RateGame::Awake() {
    if (packageName.empty()) packageName = Links::PackageName();
}

void RateGame::OnEnable() {
    // The callbacks hold this reference instead of `this`, so they find null once the component is
    // destroyed.
    engine::Ref<RateGame> self(this);
    engine::Application::SetQuitRequestHandler([self] {
        RateGame* r = self.get();
        if (!r || !r->isActiveAndEnabled()) return false;
        r->OpenWindow();
        return true;
    });

    // Back is a quit request: when nothing on the screen takes it, and over everything while the window is
    // open (the second request, which quits).
    auto ask = [self](bool onlyWhileOpen) {
        RateGame* r = self.get();
        if (!r || (onlyWhileOpen && !r->rateGameOpened)) return false;
        r->OpenWindow();
        return true;
    };
    auto& back = engine::BackButton::Get();
    quitBack_ = back.Add(engine::BackButton::Layer::Quit, &gameObject(), [ask] { return ask(false); });
    // Declines while the window is closed, which leaves the press to the others.
    openBack_ = back.Add(engine::BackButton::Layer::Dialog, &gameObject(), [ask] { return ask(true); });
}

void RateGame::OnDisable() {
    engine::Application::SetQuitRequestHandler(nullptr);
    engine::BackButton::RemoveFromCurrent(quitBack_);
    engine::BackButton::RemoveFromCurrent(openBack_);
}

void RateGame::LateUpdate() {
    // `SetActive` is called only when flag and window differ.
    if (engine::GameObject* w = rateWindow.get(); w && w->activeSelf() != rateGameOpened) w->SetActive(rateGameOpened);
}

// Unrated, the first call sets the flag and the second quits; with a stored 1 the first call
// quits.
void RateGame::OpenWindow() {
    if (engine::Preferences::GetInt(kRatedKey) == 1 || rateGameOpened) {
        engine::Application::Quit();
        return;
    }
    rateGameOpened = true;
}

void RateGame::CloseWindow() { rateGameOpened = false; }

void RateGame::Rate() {
    // Stored and saved before the page opens and the game quits, so the answer is kept.
    engine::Preferences::SetInt(kRatedKey, 1);
    engine::Preferences::Save();
    Links::Open(Links::AndroidAppPage(packageName));
    engine::Application::Quit();
}

void RateGame::Exit() { engine::Application::Quit(); }
