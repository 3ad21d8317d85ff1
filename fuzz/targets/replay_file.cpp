// A run's recording (--replay FILE) as the player may hand it over: any bytes, read as the game reads them.
// The text "@VERSION@" in an input stands for this build's version, so that the seeds get past the version
// check in every build.
#include <string>

#include "app/Replay.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(sdfuzz::AsText(data, size));
    const std::string version = app::ReplayBuildVersion();
    for (auto at = bytes.find("@VERSION@"); at != std::string::npos; at = bytes.find("@VERSION@", at + version.size()))
        bytes.replace(at, 9, version);
    const auto file = sdfuzz::ScratchFolder::Get().Fresh() / "run-fuzz.json";
    sdfuzz::ScratchFolder::WriteFile(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

    app::ReplayFile replay;
    std::string error;
    if (!app::ReadReplay(file, replay, error)) {
        SD_FUZZ_CHECK(!error.empty());
        return 0;
    }
    SD_FUZZ_CHECK(error.empty());
    // What a replay then sets up from: a surface it can make, a language it has, saved progress only beside
    // the recording, and input in frame order.
    SD_FUZZ_CHECK(replay.version == version);
    SD_FUZZ_CHECK(replay.frames >= 0);
    SD_FUZZ_CHECK(replay.screenWidth >= 64 && replay.screenWidth <= 16384);
    SD_FUZZ_CHECK(replay.screenHeight >= 64 && replay.screenHeight <= 16384);
    SD_FUZZ_CHECK(replay.lang == "en" || replay.lang == "ja");
    SD_FUZZ_CHECK(!replay.killMode || *replay.killMode == "kill" || *replay.killMode == "none");
    SD_FUZZ_CHECK(replay.prefs.find('/') == std::string::npos);
    SD_FUZZ_CHECK(replay.prefs != "." && replay.prefs != "..");
    for (std::size_t i = 1; i < replay.events.size(); ++i)
        SD_FUZZ_CHECK(replay.events[i].frame >= replay.events[i - 1].frame);
    return 0;
}
