#include "app/DataReset.h"

#include <string>
#include <system_error>
#include <vector>

#include "app/AdsSetup.h"
#include "app/Replay.h"
#include "engine/ads/Consent.h"
#include "engine/ads/DeviceIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "menus/TitleServices.h"

namespace app {

namespace fs = std::filesystem;

namespace {
void Remove(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) engine::Debug::LogWarning("DELETE ALL DATA: " + p.string() + " stays: " + ec.message());
}
}  // namespace

void DeleteAllData(const fs::path& folder) {
    const bool wasOpen = engine::Preferences::IsOpen();
    const fs::path store = wasOpen ? engine::Preferences::OpenFile() : folder / engine::Preferences::kFileName;
    // Closed first: an open store would write its pages back into the file once it is gone.
    engine::Preferences::Close();
    // The store's file, its journal ("-journal", "-wal", "-shm") and the damaged copies it moved aside
    // ("<file>.corrupt-<time>") all begin with the file's name.
    const std::string prefix = store.filename().string();
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(store.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) doomed.push_back(entry.path());
    for (const auto& p : doomed) Remove(p);

    Remove(folder / kRemoteConfigCacheFile);
    Remove(folder / engine::ads::kConsentFileName);
    if (engine::Engine::HasCurrent()) engine::ads::ConsentService::Get().Reset();  // and what it holds
    Remove(folder / engine::ads::DeviceIdentity::kFileName);
    engine::ads::DeviceIdentity::Open(folder);  // new identifiers, made when next asked for
    Remove(folder / kReplayFolder);
    Remove(folder / kProgramCacheFolder);
    RunRecording::Discard();

    if (wasOpen && !engine::Preferences::Open(store))
        engine::Debug::LogWarning("DELETE ALL DATA: the new save cannot be opened; playing without saving");
}

void ConnectDataReset(const fs::path& folder) {
    TitleServices::DeleteAllData = [folder] { DeleteAllData(folder); };
}

}  // namespace app
