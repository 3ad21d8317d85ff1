/*
 * Runs the preference store against real SQLite files in a temporary folder. The fixture opens the
 * store before a test body and closes it afterwards. A typical test sets values, calls Save,
 * closes and opens the file again, and then compares what the getters return, so the answers come
 * from disk and not from memory. RawDb reaches the same file through plain SQL, either to inspect
 * what was saved or to build a file that the store must cope with. The store is used through
 * static calls, so a test that swaps the file has to close the store first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
namespace fs = std::filesystem;

// Direct SQL on the store file, the way a support tool would see it.
class RawDb {
public:
    // sqlite3_open creates a missing database, which the tests that build a store from nothing
    // depend on.
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    // ASSERT_EQ returns from the function it stands in, so this must be void, and a failed
    // statement ends Exec but not the calling test.
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            // The text belongs to the statement and dies with it, so it is copied before the
            // finalize below.
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        // Finalizing a null statement does nothing, so a failed prepare may pass through here as
        // well.
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// One test compares this with the text SQLite keeps in sqlite_master, so spacing and case count.
// The value column has no type on purpose: SQLite then stores each value as it was bound, without
// converting it.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file)); }
    void TearDown() override { PlayerPrefs::Close(); }
    // Drops what is only in memory and reads the file anew, which is how a test tells saved values
    // from merely set ones.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test.
            if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) out.push_back(entry.path());
        }
        return out;
    }

    TempDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above this line.
    fs::path file = dir.path() / "prefs.sqlite3";
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReopen) {
    const std::int32_t ints[] = {0, -12, 350, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    // The list holds both zeros, a value below the smallest normal float (1e-38) and infinity,
    // which are the ones a conversion through text or a narrower type would lose.
    const float floats[] = {
        0.0f, -0.0f, 0.1f, -3.5f, 1e-38f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
    // The explicit length 10 (3 + 1 + 6) keeps the zero byte inside the string; without it the
    // text would end at "nul".
    const std::string texts[] = {"", "plain", "東京", std::string("nul\0inside", 10), "'); DROP TABLE prefs; --"};
    for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i) PlayerPrefs::SetString("text" + std::to_string(i), texts[i]);
    PlayerPrefs::SetString("key with 'quotes' and ; --", "v");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default 99 is not among the saved values, so a lost key cannot pass for a stored 0.
        float got = PlayerPrefs::GetFloat("float" + std::to_string(i), 99.0f);
        EXPECT_EQ(got, floats[i]) << i;
        // -0.0f == 0.0f holds, so only the sign bit shows that the negative zero came back.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("text" + std::to_string(i)), texts[i]);
    EXPECT_EQ(PlayerPrefs::GetString("key with 'quotes' and ; --"), "v");
}

TEST_F(PlayerPrefsTest, OnlySavedChangesReachTheFile) {
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("saved", 2);
    PlayerPrefs::SetInt("unsaved", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 2);  // memory holds the newest value at once
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, OtherKindsGetterGivesItsDefault) {
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    // Text that looks like a number must still not be handed out by GetInt.
    PlayerPrefs::SetString("s", "12");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    struct Case {
        const char* key;
        std::int32_t intDefault;
        float floatDefault;
        const char* textDefault;
        std::int32_t wantInt;
        float wantFloat;
        const char* wantText;
    };
    // In each row at most one wanted value differs from its default: the one whose getter matches
    // the kind the key was saved with.
    const Case cases[] = {
        {"i", -1, -1.0f, "d", 7, -1.0f, "d"},
        {"f", -1, -1.0f, "d", -1, 2.5f, "d"},
        {"s", -1, -1.0f, "d", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "d", -1, -1.0f, "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, c.intDefault), c.wantInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, c.floatDefault), c.wantFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, c.textDefault), c.wantText);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("f"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, ChangingAKeysKindReplacesIt) {
    PlayerPrefs::SetInt("k", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The first save has already put an int row in the file, so the second must replace that row
    // and not add to it.
    PlayerPrefs::SetString("k", "five");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletionsAreSaved) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    // The wipe and the new key go into one save: "b" has to vanish from the file while "after",
    // set later, has to stay.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, FileKeepsTheSchemaAndNativeValueTypes) {
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    // A second connection reads the file while the store still has it open.
    RawDb raw(file);
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"), kSchema);
    EXPECT_EQ(raw.Text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 'i'"), "int:integer");
    EXPECT_EQ(raw.Text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 'f'"), "float:real");
    EXPECT_EQ(raw.Text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 's'"), "string:text");
}

TEST_F(PlayerPrefsTest, NanIsRefusedAndDoesNotBlockSaving) {
    PlayerPrefs::SetFloat("f", 1.0f);
    // SQLite turns a bound NaN into NULL, which the NOT NULL value column would reject, failing
    // the save. The setter therefore has to ignore it and keep the earlier 1.0.
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("i", 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 4);
}

TEST_F(PlayerPrefsTest, WithoutAnOpenFileTheStoreLivesInMemory) {
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("k", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, OpenDefaultUsesTheDataFolder) {
    PlayerPrefs::Close();
    // The test does not create this folder itself, so the file found in it below shows that it was
    // made along the way.
    engine::Application::SetDataPath(dir.path() / "data");
    ASSERT_TRUE(PlayerPrefs::OpenDefault());
    EXPECT_EQ(PlayerPrefs::OpenFile(), dir.path() / "data" / "prefs.sqlite3");
    PlayerPrefs::SetInt("k", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "prefs.sqlite3"));
    engine::Application::Reset();
}

TEST_F(PlayerPrefsTest, ReadsAFileWrittenByAnotherTool) {
    PlayerPrefs::Close();
    // The table is created by hand below, which would fail if the file opened in SetUp were still
    // there.
    fs::remove(file);
    {
        RawDb raw(file);
        raw.Exec(kSchema);
        // 5000000000 is above the 32-bit maximum of 2147483647, and 'wrongtype' claims to be an
        // int but holds text. The float is given as the integer 2, which must be read as 2.0.
        raw.Exec(
            "INSERT INTO prefs VALUES ('i', 'int', 42), ('f', 'float', 2), ('s', 'string', 'hello'),"
            " ('big', 'int', 5000000000), ('wrongtype', 'int', 'text')");
    }
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "hello");
    // Values that do not fit their kind are left out instead of being read as something else.
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("wrongtype"));
    // The row that was left out on loading may still be in the file, so saving the same key must
    // cope with it.
    PlayerPrefs::SetInt("big", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("big"), 1);
}

TEST_F(PlayerPrefsTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"text file", [](const fs::path& f) { std::ofstream(f) << "HIGH_SCORE=999\n"; }},
        {"database without the table",
         [](const fs::path& f) {
             RawDb raw(f);
             raw.Exec("CREATE TABLE other (x)");
         }},
        {"table of another shape",
         [](const fs::path& f) {
             RawDb raw(f);
             raw.Exec("CREATE TABLE prefs (name TEXT, data BLOB)");
         }},
        {"truncated database",
         [](const fs::path& f) {
             {
                 RawDb raw(f);
                 raw.Exec(kSchema);
                 for (int i = 0; i < 200; ++i) {
                     raw.Exec("INSERT INTO prefs VALUES ('k" + std::to_string(i) + "', 'string', '" +
                              std::string(100, 'v') + "')");
                 }
             }
             // Half of a whole number of pages plus 100 bytes ends inside a page, so the header
             // survives while later pages are missing.
             fs::resize_file(f, fs::file_size(f) / 2 + 100);
         }},
        {"folder in its place", [](const fs::path& f) { fs::create_directory(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        // Clears what the previous case moved aside, so that the count of one below belongs to
        // this case alone.
        for (const auto& p : CorruptFiles()) fs::remove_all(p);
        fs::remove_all(file);
        c.make(file);
        const bool wasFolder = fs::is_directory(file);
        // A folder has no meaningful file size, so 0 stands in and the size check below is skipped
        // for it.
        const auto before = wasFolder ? std::uintmax_t{0} : fs::file_size(file);

        testing::internal::CaptureStderr();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        std::string err = testing::internal::GetCapturedStderr();

        auto moved = CorruptFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(fs::is_directory(moved[0]), wasFolder);
        if (!wasFolder) {
            // An equal size shows the old file was moved whole and not rewritten.
            EXPECT_EQ(fs::file_size(moved[0]), before);
        }
        // The message must name the new place, and the next check holds it to a single line.
        EXPECT_NE(err.find(moved[0].string()), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

        // "k0" is a row of the truncated database; no part of a damaged file may be loaded.
        EXPECT_FALSE(PlayerPrefs::HasKey("k0"));
        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        // Still one: the store begun after the move opens again without being taken for damaged.
        EXPECT_EQ(CorruptFiles().size(), 1u);
    }
}

TEST_F(PlayerPrefsTest, EmptyFileIsANewStore) {
    PlayerPrefs::Close();
    fs::remove(file);
    // SQLite treats a file of zero bytes as an empty database, so it must not be moved aside.
    std::ofstream(file).close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(CorruptFiles().empty());
    PlayerPrefs::SetInt("k", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

}  // namespace
