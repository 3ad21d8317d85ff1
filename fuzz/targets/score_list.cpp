// The saved score history's text form ("no:score:playDate,..."), as it comes out of the decrypted store.
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "state/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using MyGame::GameManager;
    const std::string text(sdfuzz::AsText(data, size));
    const auto list = GameManager::ParseScoreList(text);
    for (const auto& e : list) {
        // A date with a separator in it would split into other entries once saved again.
        SD_FUZZ_CHECK(e.playDate.find(',') == std::string::npos && e.playDate.find(':') == std::string::npos);
    }
    // What was read saves and reads back as the same list, whole or cut to the saved length.
    SD_FUZZ_CHECK(GameManager::ParseScoreList(GameManager::ScoreListText(list, list.size())) == list);
    const auto saved = GameManager::ParseScoreList(GameManager::ScoreListText(list, GameManager::kSavedScoreEntries));
    SD_FUZZ_CHECK(saved.size() == std::min(list.size(), GameManager::kSavedScoreEntries));
    return 0;
}
