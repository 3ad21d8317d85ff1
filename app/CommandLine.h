#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> lang;  // "ja" or "en"
    bool verbose = false;
    std::optional<unsigned long long> seed;
    bool dumpSave = false;
    bool dumpRoute = false;
    bool shortRoute = false;
    bool headless = false;
    std::optional<long> frames;
    std::optional<std::string> script;
    bool report = false;
    bool autoplay = false;
    std::optional<std::string> scene;
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // --window was on the command line (headless then takes its game area)
    bool fullscreen = false;
    std::optional<std::string> screenshot;
    bool fixedStep = false;  // window frames advance exactly 1/30 s, as headless ones do
    bool unpaced = false;    // window frames as fast as the machine goes
    std::optional<std::string> remoteConfig;  // address of the remote settings; else the build setting's
    std::string ads = "ok";                   // how the simulated ad networks behave: ok, nofill, offline
    std::optional<std::string> killMode;  // "kill" or "none"
    std::optional<std::string> replay;    // a recorded run to play back
    std::string edgeSmoothing = "auto";   // auto (multisampling on a GPU only), multisample or off
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
