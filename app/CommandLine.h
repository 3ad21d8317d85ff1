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
    std::optional<std::string> scene;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> killMode;  // "kill" or "none"
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
