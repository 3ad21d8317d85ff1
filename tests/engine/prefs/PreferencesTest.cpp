#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/prefs/Preferences.h"

namespace {

using engine::Preferences;
namespace fs = std::filesystem;

// Direct SQL on the store file, the way a support tool would see it.
class RawDb {
public:
    // A missing file is created by sqlite3_open, so a test can build a database just by naming its
    // path.
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    // Has to return void because ASSERT_EQ leaves by a bare return; the calling test carries on
    // after a failure here.
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            // Copied at once, since SQLite frees this text when the statement is finalized.
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Must match the text in sqlite_master character for character. Without a declared type the value
// column keeps integers, reals and text as they were bound; the CHECK on kind is what a later test
// breaks deliberately.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

class PreferencesTest : public ::testing::Test {
protected:
    // The store is static and outlives a single test, so process state is reset before the file is
    // opened.
    void SetUp() override {
        engine::ProcessState::ResetAll();
        ASSERT_TRUE(Preferences::Open(file));
    }
    void TearDown() override { Preferences::Close(); }
    // Anything not saved is lost here, so the getters afterwards show what the file holds.
    void Reopen() {
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(file));
    }
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            // Matching at position 0 only makes this a test for the prefix; the rest of the name
            // varies.
            if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) out.push_back(entry.path());
        }
        return out;
    }

    TempDir dir;
    // Uses dir, so it must be declared after it.
    fs::path file = dir.path() / "prefs.sqlite3";
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
    const std::int32_t ints[] = {0, -12, 350, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {
        0.0f, -0.0f, 0.1f, -3.5f, 1e-38f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
    // The fourth text is built with its length, 10, because a plain literal would stop at the zero
    // byte. The last one would break a statement put together by pasting values into SQL.
    const std::string texts[] = {"", "plain", "東京", std::string("nul\0inside", 10), "'); DROP TABLE prefs; --"};
    for (std::size_t i = 0; i < std::size(ints); ++i) Preferences::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) Preferences::SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i) Preferences::SetString("text" + std::to_string(i), texts[i]);
    Preferences::SetString("key with 'quotes' and ; --", "v");
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(Preferences::GetInt("int" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // 99 is not in the list, so a key that went missing cannot look like a stored zero.
        float got = Preferences::GetFloat("float" + std::to_string(i), 99.0f);
        EXPECT_EQ(got, floats[i]) << i;
        // The comparison above calls 0.0 and -0.0 equal; the sign bit tells them apart.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(Preferences::GetString("text" + std::to_string(i)), texts[i]);
    EXPECT_EQ(Preferences::GetString("key with 'quotes' and ; --"), "v");
}

TEST_F(PreferencesTest, OnlySavedChangesReachTheFile) {
    Preferences::SetInt("saved", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("saved", 2);
    Preferences::SetInt("unsaved", 3);
    EXPECT_EQ(Preferences::GetInt("saved"), 2);  // memory holds the newest value at once
    Reopen();
    EXPECT_EQ(Preferences::GetInt("saved"), 1);
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(PreferencesTest, OtherKindsGetterGivesItsDefault) {
    Preferences::SetInt("i", 7);
    Preferences::SetFloat("f", 2.5f);
    Preferences::SetString("s", "12");
    ASSERT_TRUE(Preferences::Save());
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
    // Each key answers only to the getter of its own kind: "s" holds "12" but GetInt gives -1, and
    // the int 7 is not offered as a float or as text.
    const Case cases[] = {
        {"i", -1, -1.0f, "d", 7, -1.0f, "d"},
        {"f", -1, -1.0f, "d", -1, 2.5f, "d"},
        {"s", -1, -1.0f, "d", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "d", -1, -1.0f, "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Preferences::GetInt(c.key, c.intDefault), c.wantInt);
        EXPECT_EQ(Preferences::GetFloat(c.key, c.floatDefault), c.wantFloat);
        EXPECT_EQ(Preferences::GetString(c.key, c.textDefault), c.wantText);
    }
    EXPECT_TRUE(Preferences::HasKey("f"));
    EXPECT_FALSE(Preferences::HasKey("missing"));
}

TEST_F(PreferencesTest, ChangingAKeysKindReplacesIt) {
    Preferences::SetInt("k", 5);
    ASSERT_TRUE(Preferences::Save());
    // Follows a completed save, so an int row for "k" is already in the file and has to be
    // replaced.
    Preferences::SetString("k", "five");
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_EQ(Preferences::GetString("k"), "five");
    EXPECT_EQ(Preferences::GetInt("k", -1), -1);
}

TEST_F(PreferencesTest, DeletionsAreSaved) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("a");
    EXPECT_FALSE(Preferences::HasKey("a"));
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b"), 2);

    // Wipe and set share one save, so the file must end with "after" alone.
    Preferences::DeleteAll();
    Preferences::SetInt("after", 3);
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetInt("after"), 3);
}

TEST_F(PreferencesTest, FileKeepsTheSchemaAndNativeValueTypes) {
    Preferences::SetInt("i", 1);
    Preferences::SetFloat("f", 1.5f);
    Preferences::SetString("s", "x");
    ASSERT_TRUE(Preferences::Save());
    RawDb raw(file);
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"), kSchema);
    EXPECT_EQ(raw.Text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 'i'"), "int:integer");
    EXPECT_EQ(raw.Text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 'f'"), "float:real");
    EXPECT_EQ(raw.Text("SELECT kind || ':' || typeof(value) FROM prefs WHERE key = 's'"), "string:text");
}

TEST_F(PreferencesTest, NanIsRefusedAndDoesNotBlockSaving) {
    Preferences::SetFloat("f", 1.0f);
    // SQLite would store NaN as NULL and the NOT NULL column would refuse it, so one bad value
    // could fail the save of everything else, here the int set next.
    Preferences::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetInt("i", 4);
    EXPECT_EQ(Preferences::GetFloat("f"), 1.0f);
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_EQ(Preferences::GetFloat("f"), 1.0f);
    EXPECT_EQ(Preferences::GetInt("i"), 4);
}

TEST_F(PreferencesTest, WithoutAnOpenFileTheStoreLivesInMemory) {
    Preferences::Close();
    Preferences::SetInt("k", 1);
    EXPECT_EQ(Preferences::GetInt("k"), 1);
    EXPECT_FALSE(Preferences::IsOpen());
    // Values can be set and read without a file, but Save has to report that nothing was written.
    EXPECT_FALSE(Preferences::Save());
}

TEST_F(PreferencesTest, OpenDefaultUsesTheDataFolder) {
    Preferences::Close();
    engine::Application::SetDataPath(dir.path() / "data");
    ASSERT_TRUE(Preferences::OpenDefault());
    EXPECT_EQ(Preferences::OpenFile(), dir.path() / "data" / "prefs.sqlite3");
    Preferences::SetInt("k", 1);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "prefs.sqlite3"));
    // The data path set above is shared by the process, so it is reset before other tests run.
    engine::Application::Reset();
}

TEST_F(PreferencesTest, ReadsAFileWrittenByAnotherTool) {
    Preferences::Close();
    // Without this the CREATE TABLE below could meet a table that is already there.
    fs::remove(file);
    {
        RawDb raw(file);
        raw.Exec(kSchema);
        // Two rows do not fit their kind: 5000000000 exceeds the 32-bit maximum 2147483647, and
        // 'wrongtype' pairs the kind int with text. The integer 2 under the kind float is
        // acceptable and reads as 2.0.
        raw.Exec(
            "INSERT INTO prefs VALUES ('i', 'int', 42), ('f', 'float', 2), ('s', 'string', 'hello'),"
            " ('big', 'int', 5000000000), ('wrongtype', 'int', 'text')");
    }
    ASSERT_TRUE(Preferences::Open(file));
    EXPECT_EQ(Preferences::GetInt("i"), 42);
    EXPECT_EQ(Preferences::GetFloat("f"), 2.0f);
    EXPECT_EQ(Preferences::GetString("s"), "hello");
    // Values that do not fit their kind are left out instead of being read as something else.
    EXPECT_FALSE(Preferences::HasKey("big"));
    EXPECT_FALSE(Preferences::HasKey("wrongtype"));
    // The oversized row may still be in the file under this key, so the save must not trip over
    // it.
    Preferences::SetInt("big", 1);
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_EQ(Preferences::GetInt("big"), 1);
}

TEST_F(PreferencesTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty) {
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
        // A value column with a type converts what is saved: an int saved into it reads back as a float.
        {"typed value column",
         [](const fs::path& f) {
             RawDb raw(f);
             raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value REAL NOT NULL)");
             // This row could be read without trouble; it is here so that the check for "k0" below
             // proves nothing is loaded from a table of the wrong shape.
             raw.Exec("INSERT INTO prefs VALUES ('k0', 'float', 1.5)");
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
             // Keeps the header and the first pages but ends 100 bytes past the halfway point,
             // inside a page, so the size in the header no longer matches the file.
             fs::resize_file(f, fs::file_size(f) / 2 + 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::Close();
        // Files moved aside by the previous case would otherwise count towards the exactly one
        // expected below.
        for (const auto& p : CorruptFiles()) fs::remove_all(p);
        fs::remove_all(file);
        c.make(file);
        // Taken before opening, to show afterwards that the file was moved without being altered.
        const auto before = fs::file_size(file);

        testing::internal::CaptureStderr();
        ASSERT_TRUE(Preferences::Open(file));
        std::string err = testing::internal::GetCapturedStderr();

        auto moved = CorruptFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(fs::file_size(moved[0]), before);
        EXPECT_NE(err.find(moved[0].string()), std::string::npos) << err;
        // One newline means one message, however many faults the check found.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

        EXPECT_FALSE(Preferences::HasKey("k0"));
        Preferences::SetInt("fresh", 1);
        ASSERT_TRUE(Preferences::Save());
        Reopen();
        EXPECT_EQ(Preferences::GetInt("fresh"), 1);
        // The replacement file must itself pass the checks on reopening, so no second file
        // appears.
        EXPECT_EQ(CorruptFiles().size(), 1u);
    }
}

// Writes a store whose key index lacks the row of "B": the quick check passes such a file, and the next
// save of "B" would then add a second row for it.
void MakeIndexMissingARow(const fs::path& file) {
    // Done with three connections in turn, because a connection keeps the table layout it has
    // read: each edit of sqlite_master takes effect only for the connection opened after it.
    std::string indexRoot;
    {
        RawDb raw(file);
        raw.Exec(kSchema);
        raw.Exec("INSERT INTO prefs VALUES ('A', 'int', 1)");
        // SQLite makes this index itself for the text primary key. The number of its root page is
        // the only way back to it, so it must be read before the entry is deleted.
        indexRoot = raw.Text("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
        // Hide the index while "B" goes in, then put it back as it was.
        raw.Exec("PRAGMA writable_schema = ON");
        // Removes only the entry; the pages of the index stay in the file with the row for "A" in
        // them.
        raw.Exec("DELETE FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
        raw.Exec("UPDATE sqlite_master SET sql = 'CREATE TABLE prefs (key TEXT, kind TEXT, value)' WHERE name = 'prefs'");
    }
    {
        RawDb raw(file);
        // This connection knows of no index, so "B" goes into the table only.
        raw.Exec("INSERT INTO prefs VALUES ('B', 'int', 2)");
    }
    {
        RawDb raw(file);
        raw.Exec("PRAGMA writable_schema = ON");
        std::string quoted;
        // Doubles the quotes so the schema can sit inside an SQL string: 'int' becomes ''int''.
        for (char c : std::string(kSchema)) quoted += c == '\'' ? "''" : std::string(1, c);
        raw.Exec("UPDATE sqlite_master SET sql = '" + quoted + "' WHERE name = 'prefs'");
        // Points the entry at the old root page. The NULL is how SQLite records an index it made
        // itself, which has no CREATE statement.
        raw.Exec("INSERT INTO sqlite_master VALUES ('index', 'sqlite_autoindex_prefs_1', 'prefs', " + indexRoot +
                 ", NULL)");
    }
    // quick_check does not compare the index with the table, so "ok" proves that the damage needs
    // the fuller check to be found.
    ASSERT_EQ(RawDb(file).Text("PRAGMA quick_check"), "ok");
}

TEST_F(PreferencesTest, IndexMissingARowIsDamage) {
    Preferences::Close();
    fs::remove(file);
    MakeIndexMissingARow(file);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Preferences::Open(file));
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(CorruptFiles().size(), 1u) << err;
    // These words come from SQLite's integrity check and show that the file was rejected for this
    // damage and not for a slip in crafting it.
    EXPECT_NE(err.find("missing from index"), std::string::npos) << err;
    EXPECT_FALSE(Preferences::HasKey("A"));
    Preferences::SetInt("B", 3);
    ASSERT_TRUE(Preferences::Save());
    // With the damaged index still in use, the old "B" would go unnoticed and the count would be
    // 2.
    EXPECT_EQ(RawDb(file).Text("SELECT count(*) FROM prefs WHERE key = 'B'"), "1");
}

// A file that cannot even be opened may be a good save: it stays where it is, and nothing is saved.
TEST_F(PreferencesTest, FileThatCannotBeOpenedIsLeftAlone) {
    struct Case {
        const char* name;
        bool (*make)(const fs::path&);  // false: the case cannot be shown here
    };
    const Case cases[] = {
        {"folder in its place",
         [](const fs::path& f) {
             fs::create_directory(f);
             std::ofstream(f / "inside") << "kept";
             return true;
         }},
        {"no read permission",
         [](const fs::path& f) {
             {
                 RawDb raw(f);
                 raw.Exec(kSchema);
                 raw.Exec("INSERT INTO prefs VALUES ('k', 'int', 7)");
             }
             fs::permissions(f, fs::perms::none);
             // The superuser reads every file whatever its permissions.
             return ::geteuid() != 0;
         }},
        // SQLite would wait for ever for a writer to the FIFO, and read the device without end.
        {"FIFO in its place", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0600) == 0; }},
        {"link to /dev/zero in its place",
         [](const fs::path& f) {
             fs::create_symlink("/dev/zero", f);
             return true;
         }},
        {"FIFO in its journal's place",
         [](const fs::path& f) {
             RawDb(f).Exec(kSchema);
             return ::mkfifo((f.string() + "-journal").c_str(), 0600) == 0;
         }},
    };
    // Permissions are put back on the file itself only: never through a link onto a device.
    auto restore = [&] {
        if (fs::is_regular_file(fs::symlink_status(file))) fs::permissions(file, fs::perms::owner_all);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::Close();
        fs::remove_all(file);
        fs::remove_all(file.string() + "-journal");
        if (!c.make(file)) {
            std::cout << "[ note     ] '" << c.name << "' not checked: running as root, which reads any file\n";
            restore();
            continue;
        }
        std::string readWhy;
        EXPECT_FALSE(Preferences::LoadReadOnly(file, &readWhy));
        EXPECT_NE(readWhy.find(file.string()), std::string::npos) << readWhy;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Preferences::Open(file));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(CorruptFiles().empty());
        EXPECT_TRUE(fs::exists(file));
        if (fs::is_directory(file)) {
            EXPECT_TRUE(fs::exists(file / "inside"));
        }
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;
        EXPECT_FALSE(Preferences::IsOpen());
        Preferences::SetInt("k", 1);
        EXPECT_FALSE(Preferences::Save());
        EXPECT_TRUE(Preferences::NotSaving());
        restore();
    }
}

// A damaged journal can name a size of hundreds of gigabytes for the file it rolls back: SQLite would extend
// the file (sparse) to it, and a reader then take that in whole. Such a pair is damaged: it is not rolled
// back, the reader leaves no private copy behind, and the game keeps both aside at their own sizes.
TEST_F(PreferencesTest, JournalThatWouldGrowTheFileFarBeyondItselfIsDamage) {
    Preferences::SetInt("k", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    {
        RawDb db(file);
        db.Exec("PRAGMA cache_size=10");
        db.Exec("BEGIN");
        db.Exec("INSERT INTO prefs VALUES ('big', 'string', hex(randomblob(100000)))");
        fs::copy_file(file, dir.path() / "cut");
        fs::copy_file(file.string() + "-journal", dir.path() / "cut-journal");
        db.Exec("ROLLBACK");
    }
    fs::rename(dir.path() / "cut", file);
    fs::rename(dir.path() / "cut-journal", file.string() + "-journal");
    {
        // The journal's first header: the file's size before the save, in pages (offset 16).
        std::fstream j(file.string() + "-journal", std::ios::binary | std::ios::in | std::ios::out);
        j.seekp(16);
        j.write("\x0d\xa0\x00\x00", 4);
    }
    const auto size = fs::file_size(file);
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    std::string why;
    EXPECT_FALSE(Preferences::LoadReadOnly(file, &why));
    ::unsetenv("TMPDIR");
    EXPECT_NE(why.find("journal would roll it back"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_EQ(fs::file_size(file), size);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Preferences::Open(file));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("journal would roll it back"), std::string::npos) << err;
    const auto moved = CorruptFiles();
    ASSERT_EQ(moved.size(), 2u) << err;  // the file and its journal
    for (const auto& m : moved) EXPECT_LE(fs::file_size(m), size) << m;
    EXPECT_FALSE(Preferences::HasKey("k"));
}

// A damaged file kept aside keeps only as much of itself as a save could be, and says so.
TEST_F(PreferencesTest, FileKeptAsideIsCutToTheSizeASaveCanHave) {
    Preferences::Close();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    fs::resize_file(file, 1ull << 40);  // a terabyte, sparse
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Preferences::Open(file));
    const std::string err = testing::internal::GetCapturedStderr();
    const auto moved = CorruptFiles();
    ASSERT_EQ(moved.size(), 1u) << err;
    EXPECT_EQ(fs::file_size(moved[0]), Preferences::kMaxFileBytes);
    EXPECT_NE(err.find("1099511627776 bytes only the first"), std::string::npos) << err;
    Preferences::SetInt("k", 1);
    EXPECT_TRUE(Preferences::Save());
}

// A disk that fills up: every save fails until there is room again. The player is told once, not at every
// save, the last completed save stays, and the first save that can write writes everything since.
TEST_F(PreferencesTest, FailingSavesAreToldOnceAndTriedAgain) {
    Preferences::SetInt("k", 1);
    ASSERT_TRUE(Preferences::Save());
    const long before = Preferences::saveProblemCount();
    RawDb(file).Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    testing::internal::CaptureStderr();
    for (int i = 2; i <= 4; ++i) {
        Preferences::SetInt("k", i);
        Preferences::SetInt("k" + std::to_string(i), i);
        EXPECT_FALSE(Preferences::Save());
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("tries again"), std::string::npos) << err;
    EXPECT_TRUE(Preferences::NotSaving());
    EXPECT_EQ(Preferences::saveProblemCount(), before + 1);
    EXPECT_EQ(RawDb(file).Text("SELECT value FROM prefs WHERE key = 'k'"), "1");

    RawDb(file).Exec("DROP TRIGGER refuse");
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::NotSaving());
    Reopen();
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(Preferences::GetInt("k" + std::to_string(i)), i);
    EXPECT_EQ(Preferences::GetInt("k"), 4);

    // Failing again after a save that worked is a new problem, told again.
    RawDb(file).Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    Preferences::SetInt("k", 5);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Preferences::Save());
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(Preferences::saveProblemCount(), before + 2);
}

// A file that could not be used at the start is tried again at each save: the store takes the place once
// it is free, with everything set since, but never a file it has not read (someone's save put there since).
TEST_F(PreferencesTest, SavingResumesOnceThePlaceOfTheFileIsFree) {
    Preferences::Close();
    fs::remove(file);
    fs::create_directory(file);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Preferences::Open(file));
    testing::internal::GetCapturedStderr();
    Preferences::SetInt("k", 3);
    EXPECT_FALSE(Preferences::Save());

    fs::remove(file);
    RawDb(file).Exec(kSchema);  // another save now stands there
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(RawDb(file).Text("SELECT count(*) FROM prefs"), "0");

    fs::remove(file);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::NotSaving());
    Preferences::SetInt("j", 4);
    EXPECT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_EQ(Preferences::GetInt("k"), 3);
    EXPECT_EQ(Preferences::GetInt("j"), 4);
}

// A save that loads but cannot be written: told once when it opens, its progress still shown.
TEST_F(PreferencesTest, SaveThatCannotBeWrittenIsToldAtOpen) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes into read-only files and folders: only a read-only "
                        "mount shows the case to root, and tests do not mount";
    Preferences::SetInt("k", 7);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    testing::internal::CaptureStderr();
    const bool opened = Preferences::Open(file);
    const std::string err = testing::internal::GetCapturedStderr();
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_FALSE(opened);
    EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
    EXPECT_EQ(Preferences::GetInt("k"), 7);
    EXPECT_TRUE(Preferences::NotSaving());
}

TEST_F(PreferencesTest, FailedSaveGivesTheDatabasesReason) {
    // Makes every insert into the table fail with a known text. The trigger needs an existing
    // table, so this also relies on Open having created it before any save.
    RawDb(file).Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    Reopen();
    Preferences::SetInt("k", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Preferences::Save());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("disk says no"), std::string::npos) << err;
    // "not an error" is SQLite's text for success. It would show up if the reason were fetched
    // only after a later call, such as a rollback, had succeeded and replaced it.
    EXPECT_EQ(err.find("not an error"), std::string::npos) << err;
}

// What a support dump needs: the values as stored, with nothing created, changed or moved aside.
TEST_F(PreferencesTest, ReadOnlyLoadTouchesNothing) {
    Preferences::SetInt("k", 5);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    // Fills the memory from the file without keeping it open, so IsOpen stays false and Save
    // refuses.
    ASSERT_TRUE(Preferences::LoadReadOnly(file));
    EXPECT_EQ(Preferences::GetInt("k"), 5);
    EXPECT_FALSE(Preferences::IsOpen());
    Preferences::SetInt("k", 6);
    EXPECT_FALSE(Preferences::Save());
    // The 6 set above stayed in memory; the file has one row and it still holds 5.
    EXPECT_EQ(RawDb(file).Text("SELECT value FROM prefs"), "5");

    const fs::path missing = dir.path() / "none" / "prefs.sqlite3";
    // A missing file counts as an empty store, not as a failure, and the values loaded earlier are
    // dropped.
    EXPECT_TRUE(Preferences::LoadReadOnly(missing));
    EXPECT_FALSE(Preferences::HasKey("k"));
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    const fs::path empty = dir.path() / "empty.sqlite3";
    std::ofstream(empty).close();
    EXPECT_TRUE(Preferences::LoadReadOnly(empty));
    // Opening for play may write a schema into an empty file; loading must leave it at zero bytes.
    EXPECT_EQ(fs::file_size(empty), 0u);

    // Overwrites the good store with bytes that are no database. Opening would move such a file
    // aside; loading gives the reason and leaves all 4096 bytes in place.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    std::string why;
    EXPECT_FALSE(Preferences::LoadReadOnly(file, &why));
    EXPECT_NE(why.find("not a database"), std::string::npos) << why;
    EXPECT_TRUE(CorruptFiles().empty());
    EXPECT_EQ(fs::file_size(file), 4096u);
}

// A store another tool switched to write-ahead logging: even a read-only connection would create its log
// and index files beside it.
TEST_F(PreferencesTest, ReadOnlyLoadOfAWalFileCreatesNothing) {
    Preferences::Close();
    // In an SQLite URI a ? starts the options, a # the fragment, and %25 stands for a percent
    // sign. A path put into one without escaping would lead to a different file.
    const fs::path folder = dir.path() / "odd ?#%25 name";
    fs::create_directories(folder);
    const fs::path wal = folder / "prefs.sqlite3";
    {
        RawDb db(wal);
        // This mode is recorded in the file itself, so later connections meet it too.
        db.Exec("PRAGMA journal_mode=WAL");
        db.Exec(kSchema);
        db.Exec("INSERT INTO prefs VALUES ('k', 'int', 9)");
    }
    ASSERT_FALSE(fs::exists(wal.string() + "-wal"));  // folded in when the last connection closed
    const auto before = fs::last_write_time(wal);
    std::string why;
    ASSERT_TRUE(Preferences::LoadReadOnly(wal, &why)) << why;
    EXPECT_EQ(Preferences::GetInt("k"), 9);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The listing must hold the database alone, with no "-wal" or "-shm" file next to it.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite3"});
    EXPECT_EQ(fs::last_write_time(wal), before);
}

// SQLite leaves CHECK constraints out of a read-only connection's integrity check: a row whose kind was
// damaged must make the dump call the file damaged, as opening it for play does.
TEST_F(PreferencesTest, ReadOnlyLoadFindsTheDamageThatOpeningFinds) {
    Preferences::SetInt("k", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    {
        RawDb db(file);
        // Applies to this connection only and lets the row below in, although its kind 'inx' is
        // not one the CHECK allows.
        db.Exec("PRAGMA ignore_check_constraints=1");
        db.Exec("INSERT INTO prefs VALUES ('bad', 'inx', 2)");
    }
    std::string why;
    EXPECT_FALSE(Preferences::LoadReadOnly(file, &why));
    // The reason must name the broken constraint, which shows that the row itself was found.
    EXPECT_NE(why.find("CHECK"), std::string::npos) << why;
    EXPECT_TRUE(CorruptFiles().empty());
    // The same file opened for play is judged damaged too, but this time it is moved aside.
    ASSERT_TRUE(Preferences::Open(file));
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

// A save cut short (the program killed mid-save): the file holds part of it and the journal beside it the
// pages it replaced. Reading only shows the last completed save, as opening for play will, and leaves the
// player's files as they are; opening for play then rolls the file itself back.
TEST_F(PreferencesTest, ReadOnlyLoadOfAHalfWrittenSaveShowsTheLastCompletedOne) {
    Preferences::SetInt("k", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Close();
    const fs::path cut = dir.path() / "cut.sqlite3";
    const auto saved = fs::file_size(file);
    {
        RawDb db(file);
        // A small cache and a big change: changed pages spill into the file before the commit.
        db.Exec("PRAGMA cache_size=10");
        db.Exec("BEGIN");
        db.Exec("UPDATE prefs SET value = 2 WHERE key = 'k'");
        // The hex text is 200000 characters long. Ten cached pages hold about 40 KB at 4096 bytes
        // each, so SQLite must write changed pages out early.
        db.Exec("INSERT INTO prefs VALUES ('big', 'string', hex(randomblob(100000)))");
        // Copying in the middle of the transaction gives the state a killed program would leave,
        // without killing one.
        fs::copy_file(file, cut);
        // Growth proves that unfinished pages really reached the file; otherwise the copy would be
        // an ordinary intact store.
        ASSERT_GT(fs::file_size(cut), saved);
        // SQLite looks for the journal under the database's own name plus "-journal", so the copy
        // needs a matching name to be rolled back.
        fs::copy_file(file.string() + "-journal", cut.string() + "-journal");
        db.Exec("ROLLBACK");
    }
    const auto size = fs::file_size(cut);
    std::string why;
    ASSERT_TRUE(Preferences::LoadReadOnly(cut, &why)) << why;
    EXPECT_EQ(Preferences::GetInt("k"), 1);
    EXPECT_FALSE(Preferences::HasKey("big"));
    // The rollback must happen somewhere other than in this file, as its size and its journal are
    // both unchanged.
    EXPECT_EQ(fs::file_size(cut), size);
    EXPECT_TRUE(fs::exists(cut.string() + "-journal"));
    ASSERT_TRUE(Preferences::Open(cut));
    EXPECT_EQ(Preferences::GetInt("k"), 1);
    EXPECT_FALSE(Preferences::HasKey("big"));
    // The journal goes once its pages are back in the file, which shows that this time the file
    // itself was repaired.
    EXPECT_FALSE(fs::exists(cut.string() + "-journal"));
}

// A file with no tables left but a damaged list of free pages: the first save would land in it, and the
// next start would find the file damaged and move it aside with that save inside.
TEST_F(PreferencesTest, FileWithoutTablesIsCheckedBeforeItTakesASave) {
    Preferences::Close();
    fs::remove(file);
    {
        RawDb db(file);
        // The page size can be chosen only before the first table is made. With pages this small,
        // the 2000-byte blob takes up several.
        db.Exec("PRAGMA page_size=512");
        db.Exec("CREATE TABLE gone (x)");
        db.Exec("INSERT INTO gone VALUES (randomblob(2000))");
        // Dropping the table puts its pages on the free list, which leaves a file that has content
        // but no tables.
        db.Exec("DROP TABLE gone");
    }
    {
        // The header's list of free pages (offset 32: the first one, far past the end; 36: their count, 0).
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(32);
        // The numbers are big-endian, so the first four bytes mean page 32768, about 16 MB into a
        // file of a few kilobytes. The length is given because the bytes contain zeros.
        f.write("\x00\x00\x80\x00\x00\x00\x00\x00", 8);
    }
    ASSERT_TRUE(Preferences::Open(file));
    // Having no tables is not enough to pass for a new store: the file is checked and moved aside
    // before anything is saved.
    EXPECT_EQ(CorruptFiles().size(), 1u);
    Preferences::SetInt("k", 3);
    ASSERT_TRUE(Preferences::Save());
    Reopen();
    EXPECT_EQ(Preferences::GetInt("k"), 3);
    // No second file was moved, so the save went into a sound store and survived the restart.
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

TEST_F(PreferencesTest, EmptyFileIsANewStore) {
    Preferences::Close();
    fs::remove(file);
    std::ofstream(file).close();
    ASSERT_TRUE(Preferences::Open(file));
    // Zero bytes make a valid empty database for SQLite, unlike the table-less file above, so
    // nothing is moved aside.
    EXPECT_TRUE(CorruptFiles().empty());
    Preferences::SetInt("k", 1);
    EXPECT_TRUE(Preferences::Save());
}

}  // namespace
