// station-dash in the browser: the page hands over its query string as the command line, the saved progress
// lives in the browser's storage, and the page's animation frames run the session.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/web/WebStorage.h"
#include "tools/synth/Catalogue.h"
#include "tools/synth/Wav.h"

namespace {

constexpr const char* kStore = "/persist";  // IndexedDB through the file system layer
constexpr const char* kSaveFolder = "/persist/save";

app::Options options;
std::unique_ptr<app::Session> session;
long flushedSaves = -1;
std::string lastReport;

// Every save that reached the in-page file reaches the browser's storage.
void FlushAfterSaves() {
    const long written = engine::Preferences::writtenSaveCount();
    if (written != flushedSaves) {
        flushedSaves = written;
        engine::web::FlushStorage();
    }
}

// The sounds are made in the page by the game's own synthesizer on the first launch and kept with the saved
// progress, so the page ships none of them.
void EnsureSounds() {
    const std::filesystem::path dir = SD_ASSET_DIR;
    std::error_code ec;
    if (std::filesystem::exists(dir / "manifest.txt", ec)) return;
    std::string manifest;
    for (const synth::SoundEntry& entry : synth::catalogue()) {
        const std::string file = std::string(entry.path) + ".wav";
        std::filesystem::create_directories((dir / file).parent_path(), ec);
        synth::writeWav(dir / file, entry.make().toPcm16());
        manifest += file + '\n';
    }
    std::ofstream(dir / "manifest.txt", std::ios::binary | std::ios::trunc) << manifest;
    engine::web::FlushStorage();
}

void Frame() {
    static bool first = true;
    if (session->Frame()) {
        if (first) EM_ASM({ Module.sdFirstFrame = performance.now(); });  // the page-load benchmark's mark
        first = false;
        FlushAfterSaves();
        return;
    }
    emscripten_cancel_main_loop();
    lastReport = session->Report();
    const int status = session->Finish();
    engine::web::FlushStorage();
    EM_ASM({ if (Module.sdEnded) Module.sdEnded($0); }, status);
}

}  // namespace

extern "C" {

void sd_web_keep();  // web/library.js

// Called by the page once the browser's storage has been read into the file system.
EMSCRIPTEN_KEEPALIVE void sd_web_start() {
    try {
        EnsureSounds();
    } catch (const std::exception& e) {
        std::cerr << "station-dash: the sounds cannot be made (" << e.what() << "); playing without them\n";
    }
    session = std::make_unique<app::Session>();
    int status = -1;
    try {
        status = session->Start(options);
    } catch (const std::exception& e) {
        std::cerr << "station-dash: " << e.what() << "\n";
        status = 1;
    }
    if (status >= 0) {
        EM_ASM({ if (Module.sdEnded) Module.sdEnded($0); }, status);
        return;
    }
    flushedSaves = engine::Preferences::writtenSaveCount();
    EM_ASM({ if (Module.sdStarted) Module.sdStarted(); });
    emscripten_set_main_loop(Frame, 0, 0);
}

// The page was hidden or is going away: as an app sent to the background, the run pauses and the progress
// is saved, then written to the browser's storage at once (no frame may follow).
EMSCRIPTEN_KEEPALIVE void sd_web_background() {
    if (!session) return;
    engine::Application::EnterBackground();
    flushedSaves = engine::Preferences::writtenSaveCount();
    engine::web::FlushStorage();
}

// What --report prints, for the page's tests and bots.
EMSCRIPTEN_KEEPALIVE const char* sd_web_report() {
    if (session) lastReport = session->Report();
    return lastReport.c_str();
}

// The browser's back (a phone's back button in the browser): the page keeps one history entry of its own
// and turns its back into the game's back button, as a phone's back button arrives in the app.
EMSCRIPTEN_KEEPALIVE void sd_web_back() {
    if (!session) return;
    engine::Input::Get().PushKeyDown(engine::Key::Escape);
    engine::Input::Get().PushKeyUp(engine::Key::Escape);
}

// Taps the widget named as the script's tap-on does; false when the name is not a script's word.
EMSCRIPTEN_KEEPALIVE int sd_web_tap_on(const char* name) {
    if (!session) return 0;
    try {
        engine::ScriptedInput::Get().Play(engine::InputScript::Parse("0 tap-on " + std::string(name)));
    } catch (const engine::InputScriptError&) {
        return 0;
    }
    return 1;
}
}

int main(int argc, char** argv) {
    sd_web_keep();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "station-dash: " << parsed.error << "\n";
        EM_ASM({ if (Module.sdEnded) Module.sdEnded(2); });
        return 2;
    }
    options = parsed.options;
    if (!options.dataDir) options.dataDir = kSaveFolder;
    engine::web::MountStorage(kStore, sd_web_start);
    return 0;
}
#endif
