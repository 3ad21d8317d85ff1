#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventBus.h"

namespace engine {

// The engine's system-language values, as far as the game tells them apart.
enum class SystemLanguage { English, Japanese, Chinese, Korean, Other };

// Reads the language as desktop programs do: LC_ALL, then LC_MESSAGES, then LANG.
SystemLanguage SystemLanguageFromEnvironment();
// Parses a locale value such as "ja_JP.UTF-8"; empty or unknown values are English.
SystemLanguage SystemLanguageFromLocale(const std::string& value);

// The application is about to go to the background: a phone's home button or an incoming call, a minimised
// or unfocused window. A phone may end the process there without another word, so listeners of
// EventBus<ApplicationWillEnterBackground> pause and save what must not be lost.
struct ApplicationWillEnterBackground {};

// Process-wide application services.
class Application {
public:
    static SystemLanguage systemLanguage;
    static int targetFrameRate;   // frames per second; -1 = platform default
    static int vSyncCount;

    static void Quit();
    // The player asks to leave (the window's close button, a phone's back button at the top): the handler, when
    // one is set, may take the request (returning true) and decide itself whether and when to Quit.
    static void RequestQuit();
    static void SetQuitRequestHandler(std::function<bool()> handler);
    static bool quitRequested();
    static void ClearQuitRequest();
    // Runs just before the process quits normally (the game saves here).
    static void OnQuitting(std::function<void()> handler);
    static void RunQuittingHandlers();
    // Raised by the platform as the application goes to the background (the desktop one on minimise and
    // focus loss; a headless run when its script asks): every listener hears it before this returns.
    static void EnterBackground();

    // Opens an address in the browser or store. Recorded; the desktop platform may also open it.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();
    static std::function<void(const std::string&)> urlOpener;

    // The folder for saved data; created on first use.
    static void SetDataPath(std::filesystem::path path);
    static const std::filesystem::path& dataPath();
    // --data-dir, else $XDG_DATA_HOME/station-dash, else ~/.local/share/station-dash.
    static std::filesystem::path DefaultDataPath();

    // Back to process-start values (tests).
    static void Reset();
};

}  // namespace engine
