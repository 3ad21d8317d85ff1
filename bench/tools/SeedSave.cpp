// sd_seed_save DIR STATION [COINS]: writes a saved game in DIR that starts its run at STATION (1..17) with
// COINS in the wallet, as the game's own save would, so a soak or a benchmark can start anywhere on the line.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "characters/CoinManager.h"
#include "engine/core/Core.h"
#include "engine/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/MyCrptPlayerPrefs.h"

namespace {
bool Number(const char* s, int& out) {
    const std::string t(s);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}
}  // namespace

int main(int argc, char** argv) {
    int station = 0, coins = 0;
    if (argc < 3 || argc > 4 || !Number(argv[2], station) || station < 1 || station > 17 ||
        (argc == 4 && (!Number(argv[3], coins) || coins < 0))) {
        std::fprintf(stderr, "usage: sd_seed_save DIR STATION(1..17) [COINS]\n");
        return 2;
    }
    engine::Debug::enabled = false;
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    engine::Engine eng;
    if (!engine::Preferences::Open(std::filesystem::path(argv[1]) / engine::Preferences::kFileName)) {
        std::fprintf(stderr, "sd_seed_save: cannot open the store in %s\n", argv[1]);
        return 1;
    }
    MyGame::GameManager::InitializeBeforeSceneLoad();
    MyGame::GameManager::currentStageNumber = station;
    MyGame::GameManager::highStageNumber = std::max(station, MyGame::GameManager::highStageNumber);
    MyCrptPlayerPrefs::SetInt(Pomral::CoinManager::PPK_COINS, coins);
    MyGame::GameManager::SaveGameData();
    engine::Preferences::Close();
    return 0;
}
