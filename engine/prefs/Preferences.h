#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The platform's key-value preference store: ints, floats and texts by key, kept in memory and written
// to an SQLite file on Save. Until Open is called the store lives in memory only and Save writes nothing.
//
// Reading a key through the getter of another kind gives that getter's default, as a missing key does.
class Preferences {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    // A save is a few kilobytes. A store file or journal beyond this is not a save (a damaged journal can
    // name a size of hundreds of gigabytes), and a damaged file kept aside keeps only this much of itself.
    static constexpr std::uint64_t kMaxFileBytes = 16u << 20;

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    // NaN cannot be stored in the file, so setting it is refused with a warning and the key keeps its value.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last save (sets, deletions, DeleteAll) in one transaction, so the file
    // always holds the state of one completed save. False when nothing is open or the write failed; the
    // changes then stay pending for the next Save, which tries again. A failure is told on stderr once, not
    // at every save, until a save succeeds again.
    static bool Save();

    // Times saved progress stopped reaching the file: an Open that could not use its file, or a save that
    // failed after the last one that succeeded (later failures of the same run of them do not count). The
    // game tells the player when this grows.
    static long saveProblemCount();
    // Whether progress is not reaching the file now: the file asked for could not be used, or the last save
    // failed.
    static bool NotSaving();

    // Opens (or creates) the store file and loads it. A file that opens but is not a sound preference
    // database (also one beyond kMaxFileBytes, or one whose journal would roll it back beyond itself) is
    // moved aside as "<file>.corrupt-<UTC time>", cut to kMaxFileBytes, and the store starts empty. One that
    // cannot be opened at all (no permission, a folder, FIFO or device in its place) is left alone: the store
    // then lives in memory only and Open returns false. So does a file that loads but cannot be written (a
    // read-only file or folder): its values stay readable, and nothing is saved until a later Save finds the
    // file writable and unchanged (or its place free, when nothing could be read). Any store that was open
    // is closed first, without saving.
    static bool Open(const std::filesystem::path& file);
    // Loads the store file for reading only: nothing is created, moved aside or written, and the store stays
    // in memory (Save writes nothing). A missing file gives an empty store. False, with the reason in `why`,
    // when the file cannot be read or is not a sound preference database.
    static bool LoadReadOnly(const std::filesystem::path& file, std::string* why = nullptr);
    // Opens kFileName in the application's data folder.
    static bool OpenDefault();
    // Closes the file and forgets every value; changes not saved are dropped.
    static void Close();
    static bool IsOpen();

    // A scratch layer for play that must leave no trace (the title's demo run): from BeginScratch on, reads
    // see every change made since, Save writes nothing to the file (it counts the request and reports
    // success), and EndScratch drops those changes, so the store is again what it was at BeginScratch.
    // Changes pending at BeginScratch are written first, so the file holds the state the scratch started
    // from even if the process dies inside it. Close or Open ends a scratch without keeping it. BeginScratch
    // while one is running changes nothing and returns false.
    static bool BeginScratch();
    static void EndScratch();
    static bool InScratch();
    // Saves asked for inside scratches since start (none of them wrote anything).
    static long heldSaveCount();
    // Saves that reached the file since start.
    static long writtenSaveCount();
    static const std::filesystem::path& OpenFile();
    static std::filesystem::path DefaultFile();
};

}  // namespace engine
