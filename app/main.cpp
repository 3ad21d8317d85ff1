// station-dash: boots the process — command line, start-up, the frame loop.
#include <cstdio>
#include <exception>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/core/Memory.h"

// In the browser the page owns the loop: app/WebMain.cpp starts the session instead.
#ifndef __EMSCRIPTEN__
int main(int argc, char** argv) {
    engine::SetUpAllocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "station-dash: " << parsed.error << "\n" << app::UsageText();
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (o.version) {
        std::cout << "station-dash " << buildsettings::kVersion << "\n";
        return 0;
    }
    try {
        return app::RunSession(o);
    } catch (const std::exception& e) {
        std::cerr << "station-dash: " << e.what() << "\n";
        return 1;
    }
}
#endif
