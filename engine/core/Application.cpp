/*
 * Holds settings, quit state, opened addresses and the save folder in statics shared by the whole
 * process. Quitting is only a flag: RequestQuit asks the handler first, Quit raises the flag, and
 * code that polls quitRequested must act on it. Reset, registered with ProcessState at static
 * initialisation, returns all of it to defaults.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/ProcessState.h"

namespace engine {

SystemLanguage Application::systemLanguage = SystemLanguage::English;
int Application::targetFrameRate = -1;
int Application::vSyncCount = 0;
std::function<void(const std::string&)> Application::urlOpener;

namespace {
struct AppState {
    bool quit = false;
    std::vector<std::function<void()>> quitting;
    std::vector<std::string> urls;
    std::filesystem::path dataPath;
    std::function<bool()> quitRequestHandler;
};
// Built on first call, so code run by another file's static initialiser can use it before this
// file's statics exist.
AppState& State() {
    static AppState s;
    return s;
}
const bool registered = ProcessState::Register("Application", &Application::Reset);
}  // namespace

SystemLanguage SystemLanguageFromLocale(const std::string& value) {
    // rfind from position 0 can match only at the start, so this is a prefix test: "ja_JP.UTF-8"
    // is Japanese and "fr_FR" falls through to Other.
    auto starts = [&](const char* p) { return value.rfind(p, 0) == 0; };
    if (starts("ja")) return SystemLanguage::Japanese;
    if (starts("zh")) return SystemLanguage::Chinese;
    if (starts("ko")) return SystemLanguage::Korean;
    if (value.empty() || starts("en") || value == "C" || value == "POSIX") return SystemLanguage::English;
    return SystemLanguage::Other;
}

SystemLanguage SystemLanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset. The first filled one decides: LC_ALL=C gives English
        // even when LANG is ja_JP.
        if (v && *v) return SystemLanguageFromLocale(v);
    }
    return SystemLanguage::English;
}

void Application::Quit() { State().quit = true; }
void Application::RequestQuit() {
    // A copy: the handler may replace itself.
    auto handler = State().quitRequestHandler;
    if (handler && handler()) return;
    Quit();
}
void Application::SetQuitRequestHandler(std::function<bool()> handler) {
    State().quitRequestHandler = std::move(handler);
}
bool Application::quitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }
void Application::OnQuitting(std::function<void()> handler) { State().quitting.push_back(std::move(handler)); }
void Application::RunQuittingHandlers() {
    // A copy, since a handler may call OnQuitting and grow the stored list; one added that way
    // doesn't run in this pass.
    auto handlers = State().quitting;
    for (auto& h : handlers) h();
}

void Application::EnterBackground() { EventBus<ApplicationWillEnterBackground>::Raise({}); }

void Application::OpenURL(const std::string& url) {
    State().urls.push_back(url);
    if (urlOpener) urlOpener(url);
}
const std::vector<std::string>& Application::openedURLs() { return State().urls; }

void Application::SetDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

const std::filesystem::path& Application::dataPath() {
    auto& p = State().dataPath;
    if (p.empty()) p = DefaultDataPath();
    // With an error code a failed creation doesn't throw; the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

std::filesystem::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "station-dash";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "station-dash";
}

void Application::Reset() {
    State() = AppState{};
    systemLanguage = SystemLanguage::English;
    targetFrameRate = -1;
    vSyncCount = 0;
    urlOpener = nullptr;
}

}  // namespace engine
