// The preference database file itself: the input is the file's bytes (damaged pages, foreign schemas,
// values of the wrong kind). It is read as --dump-save reads it, then opened as the game opens it, changed,
// saved and opened again.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/SaveDump.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using engine::Preferences;

// The keys the seed files hold, and some they do not.
const char* const kKeys[] = {"a",       "b",           "c",       "int",       "float",           "string",
                             "COINS",   "HIGH_SCORE",  "VERSION", "SCORE_LIST", "MusicPreference", "",
                             "DUMMY",   "CURRENT_STAGE_NUM"};

// Everything the store shows of one key, through each getter.
struct Seen {
    bool has;
    std::int32_t i;
    float f;
    std::string s;
    bool operator==(const Seen& o) const {
        const bool sameFloat = (std::isnan(f) && std::isnan(o.f)) || f == o.f;
        return has == o.has && i == o.i && sameFloat && s == o.s;
    }
};
Seen Look(const char* key) {
    return {Preferences::HasKey(key), Preferences::GetInt(key, -7), Preferences::GetFloat(key, -7.5f),
            Preferences::GetString(key, "<none>")};
}
std::vector<Seen> LookAll() {
    std::vector<Seen> all;
    for (const char* k : kKeys) all.push_back(Look(k));
    return all;
}

std::set<std::string> Listing(const std::filesystem::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ProcessState::ResetAll();
    engine::Debug::enabled = false;
    const auto& dir = sdfuzz::ScratchFolder::Get().Fresh();
    const auto file = dir / Preferences::kFileName;
    sdfuzz::ScratchFolder::WriteFile(file, data, size);
    const std::vector<std::uint8_t> original(data, data + size);

    // Reading only (--dump-save): nothing in the folder is created, moved or changed.
    std::string why;
    const bool readable = Preferences::LoadReadOnly(file, &why);
    SD_FUZZ_CHECK(readable || !why.empty());
    SD_FUZZ_CHECK(!Preferences::IsOpen());
    if (readable) SD_FUZZ_CHECK(nlohmann::json::accept(app::SaveDumpJson()));
    const std::vector<Seen> readOnlyView = LookAll();
    Preferences::Close();
    SD_FUZZ_CHECK(Listing(dir) == std::set<std::string>{Preferences::kFileName});
    SD_FUZZ_CHECK(sdfuzz::ScratchFolder::ReadFile(file) == original);

    // Opening as the game does: a file that was readable shows the same values; one that was not is moved
    // aside and the store starts empty.
    const bool opened = Preferences::Open(file);
    if (!opened) return 0;  // cannot be used at all: left as it is
    const std::vector<Seen> openedView = LookAll();
    if (readable) SD_FUZZ_CHECK(openedView == readOnlyView);

    // A change and a save keep every value the change did not touch.
    Preferences::SetInt("a", 42);
    Preferences::SetString("fuzz-new", "value");
    Preferences::DeleteKey("b");
    const std::vector<Seen> changedView = LookAll();
    const bool saved = Preferences::Save();
    Preferences::Close();
    if (!saved) return 0;
    SD_FUZZ_CHECK(Preferences::Open(file));
    SD_FUZZ_CHECK(LookAll() == changedView);
    SD_FUZZ_CHECK(Preferences::GetString("fuzz-new") == "value");
    Preferences::Close();
    return 0;
}
