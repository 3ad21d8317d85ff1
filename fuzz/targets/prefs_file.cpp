// The preference database file itself: the input is the file's bytes (damaged pages, foreign schemas,
// values of the wrong kind), and after a line "\0SD-JOURNAL\0" those of a rollback journal beside it, as a save
// cut short leaves one. It is read as --dump-save reads it, then opened as the game opens it, changed, saved
// and opened again.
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
    const auto journal = std::filesystem::path(file.string() + "-journal");
    const std::string_view input = sdfuzz::AsText(data, size);
    const std::string_view marker("\0SD-JOURNAL\0", 12);
    const auto split = input.find(marker);
    const std::string_view dbBytes = input.substr(0, split);
    const auto* db = reinterpret_cast<const std::uint8_t*>(dbBytes.data());
    sdfuzz::ScratchFolder::WriteFile(file, db, dbBytes.size());
    const std::vector<std::uint8_t> original(db, db + dbBytes.size());
    std::set<std::string> files{Preferences::kFileName};
    std::vector<std::uint8_t> originalJournal;
    if (split != std::string_view::npos) {
        const std::string_view j = input.substr(split + marker.size());
        originalJournal.assign(j.begin(), j.end());
        sdfuzz::ScratchFolder::WriteFile(journal, originalJournal.data(), originalJournal.size());
        files.insert(journal.filename().string());
    }

    // Reading only (--dump-save): nothing in the folder is created, moved or changed.
    std::string why;
    const bool readable = Preferences::LoadReadOnly(file, &why);
    SD_FUZZ_CHECK(readable || !why.empty());
    SD_FUZZ_CHECK(!Preferences::IsOpen());
    if (readable) SD_FUZZ_CHECK(nlohmann::json::accept(app::SaveDumpJson()));
    const std::vector<Seen> readOnlyView = LookAll();
    Preferences::Close();
    SD_FUZZ_CHECK(Listing(dir) == files);
    SD_FUZZ_CHECK(sdfuzz::ScratchFolder::ReadFile(file) == original);
    if (files.size() > 1) SD_FUZZ_CHECK(sdfuzz::ScratchFolder::ReadFile(journal) == originalJournal);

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
