#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/RegularFile.h"

namespace engine {

namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// The file keeps the schema below; players' saves depend on it, so it never changes shape.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
    "value NOT NULL)";

struct Store {
    std::map<std::string, Value, std::less<>> values;
    // Keys changed since the last save; a key missing from `values` was deleted.
    std::set<std::string, std::less<>> dirty;
    // Nodes of keys a save wrote, kept with their text's room for the next keys marked: a value set during
    // play after a save (a coin after a goal was saved) costs no heap either.
    std::vector<std::set<std::string, std::less<>>::node_type> spareDirty;
    bool clearAll = false;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    // What the store held when a scratch began; the scratch's own changes are dropped for it at its end.
    struct Snapshot {
        std::map<std::string, Value, std::less<>> values;
        std::set<std::string, std::less<>> dirty;
        bool clearAll = false;
    };
    std::optional<Snapshot> scratch;
    // After an Open that could not use its file: where saves go once it can be used. `loaded` is what the
    // file was (size, time, inode) when its values were read without a way to write them; a save then takes
    // the file only while it is still that file. Without it nothing was loaded, and only a file that is not
    // there any more (a folder removed from its place) is taken, created afresh.
    std::filesystem::path retryFile;
    struct Stamp {
        std::uintmax_t size = 0;
        long long mtime = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> loaded;
};

// Counts for reports; they live for the process, as the file does.
long heldSaves = 0;
long writtenSaves = 0;
// Saved progress not reaching the file: since when (an open that failed, or the first failed save after one
// that worked), and how often that began.
bool notSaving = false;
long saveProblems = 0;
const bool registered = ProcessState::Register("Preferences", [] {
    Preferences::Close();
    heldSaves = 0;
    writtenSaves = 0;
    notSaving = false;
    saveProblems = 0;
});

void BeginNotSaving() {
    if (notSaving) return;
    notSaving = true;
    ++saveProblems;
}

Store& S() {
    static Store store;
    return store;
}

// Why a file could not be used: moved aside because it opened and is not a sound preference database, or
// left alone because it may be fine (no permission, locked by another process, disk trouble) and only this
// attempt failed.
enum class OpenOutcome { Ok, Unusable, Unavailable };

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Failures that say nothing about the file's content: it cannot be reached now, not that it is damaged.
bool SaysNothingOfTheContent(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH: return true;
        default: return false;
    }
}

OpenOutcome Classify(int rc) { return SaysNothingOfTheContent(rc) ? OpenOutcome::Unavailable : OpenOutcome::Unusable; }

// SQLite's message, with the system's reason when there is one ("unable to open database file: Is a
// directory").
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int base = rc & 0xFF;
    const bool fromTheSystem = base == SQLITE_CANTOPEN || base == SQLITE_IOERR || base == SQLITE_FULL;
    if (int sys = db && fromTheSystem ? sqlite3_system_errno(db) : 0; sys != 0)
        text += std::string(": ") + std::strerror(sys);
    return text;
}

void Warn(const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); }

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// SQLite converts a value to the type its column is declared with ("value REAL" stores 42 as 42.0, which no
// longer reads as an int): a value column with a declared type would turn the next save into values that do
// not read back. That is not our schema (its declaration was damaged), so the file counts as damaged. A table
// that cannot be looked at passes here and fails at the select that follows.
bool KeepsWhatIsWritten(sqlite3* db) {
    Statement columns(db, "SELECT type FROM pragma_table_info('prefs') WHERE lower(name) = 'value'");
    if (!columns.ok() || sqlite3_step(columns.get()) != SQLITE_ROW) return true;
    const auto* type = sqlite3_column_text(columns.get(), 0);
    return !type || *type == 0;
}

// Loads every row; rows whose value does not fit their kind are left out (and left in the file until a save
// of the same key replaces them). A file without any table becomes a new store, unless it is only read.
OpenOutcome LoadRows(sqlite3* db, bool readOnly, std::map<std::string, Value, std::less<>>& out, std::string& why) {
    auto fail = [&](int rc) {
        why = ErrorText(db, rc);
        return Classify(rc);
    };
    int objects = 0;
    {
        Statement count(db, "SELECT count(*) FROM sqlite_master");
        if (!count.ok()) return fail(count.prepareResult());
        int rc = sqlite3_step(count.get());
        if (rc != SQLITE_ROW) return fail(rc);
        objects = sqlite3_column_int(count.get(), 0);
    }
    {
        // The full check, not the quick one: only it sees an index that lost a row, after which the next save
        // would write a second row for the same key. The file is a few kilobytes, so it costs nothing. A file
        // without tables is checked too: a damaged free-page list would take the first save, which the next
        // start would then find damaged and move aside.
        Statement check(db, "PRAGMA integrity_check(10)");
        if (!check.ok()) return fail(check.prepareResult());
        std::string problems;
        int rc;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            std::string_view text = line ? line : "integrity check failed";
            if (text == "ok") continue;
            if (!problems.empty()) problems += "; ";
            problems += text;
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (!problems.empty()) {
            why = problems;
            return OpenOutcome::Unusable;
        }
    }
    if (objects == 0) {
        if (readOnly) return OpenOutcome::Ok;
        int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        return OpenOutcome::Ok;
    }
    if (!KeepsWhatIsWritten(db)) {
        why = "the prefs table's value column is declared with a type, which would change what is saved";
        return OpenOutcome::Unusable;
    }
    Statement select(db, "SELECT key, kind, value FROM prefs");
    if (!select.ok()) return fail(select.prepareResult());
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* st = select.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!keyText || !kindText) {
            ++skipped;
            continue;
        }
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        std::string_view kind(kindText);
        int type = sqlite3_column_type(st, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                ++skipped;
                continue;
            }
            out[key] = static_cast<std::int32_t>(v);
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            out[key] = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (kind == "string" && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const void* data =
                type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2)) : sqlite3_column_blob(st, 2);
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(st, 2));
            out[key] = data ? std::string(static_cast<const char*>(data), size) : std::string();
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) {
        out.clear();
        return fail(rc);
    }
    if (skipped > 0) Warn("preferences: " + std::to_string(skipped) + " stored value(s) of an unknown form ignored");
    return OpenOutcome::Ok;
}

std::filesystem::path Sibling(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A hot journal's first header names the size the file had before the save began, and rolling back cuts or
// extends the file to it: a damaged journal can name hundreds of gigabytes (a sparse file of that size, which
// a reader would then take in whole). A real journal of ours never names more than the file and its journal
// hold together. Empty when the pair may be rolled back; otherwise why not.
std::string JournalWouldGrowTheFile(const std::filesystem::path& file, const std::filesystem::path& journal) {
    FileProblem problem;
    std::string why;
    std::uint64_t journalSize = 0;
    const int fd = OpenRegularFile(journal, Preferences::kMaxFileBytes, problem, why, &journalSize);
    if (fd < 0) return {};  // checked by the caller
    unsigned char header[28] = {};
    const bool whole = ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (!whole || std::memcmp(header, kMagic, sizeof kMagic) != 0) return {};  // SQLite plays none of it back
    const std::uint64_t pages = BigEndian32(header + 16);
    const std::uint64_t pageSize = BigEndian32(header + 24);
    // SQLite stops at a header with a page size it cannot have, before it changes the file.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return {};
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(file, ec);
    const std::uint64_t grown = pages * pageSize;
    const std::uint64_t allowed = std::min<std::uint64_t>(Preferences::kMaxFileBytes, fileSize + journalSize + 65536);
    if (ec || grown <= allowed) return {};
    return "its journal would roll it back to " + std::to_string(grown) + " bytes, far beyond the " +
           std::to_string(fileSize) + " it has";
}

// The store file and its journal must be regular files of a sane size before SQLite opens them: it would wait
// for ever on a FIFO and read a device without end. Ok, Unavailable (left alone: a folder or FIFO is not ours
// to move), or Unusable (too large to be a save: damaged).
OpenOutcome CheckFiles(const std::filesystem::path& file, std::string& why) {
    const std::filesystem::path journal(file.string() + "-journal");
    for (const auto& f : {file, journal}) {
        const FileProblem problem = CheckRegularFile(f, Preferences::kMaxFileBytes, &why);
        if (problem == FileProblem::Missing) {
            why.clear();
            continue;
        }
        if (problem == FileProblem::TooLarge) return OpenOutcome::Unusable;
        if (problem != FileProblem::None) return OpenOutcome::Unavailable;
    }
    why = JournalWouldGrowTheFile(file, journal);
    return why.empty() ? OpenOutcome::Ok : OpenOutcome::Unusable;
}

// Whether a journal beside the file will be rolled back at the first read.
bool HasHotJournal(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(std::filesystem::path(file.string() + "-journal"), ec);
    return !ec && size > 0;
}

// Whether a save cut short left a journal beside a rollback-journal file: reading it then needs SQLite's own
// file handling, which refuses a hot journal on a read-only connection rather than show a half-written save.
// A write-ahead-log file (never written so by us) ignores such a journal, and its log is not read: even a
// read-only connection would create the log's index beside it.
bool HasJournalToHonour(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(Sibling(file, "-journal"), ec) && !ec) return false;
    unsigned char header[20] = {};
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        const bool whole = std::fread(header, 1, sizeof header, f) == sizeof header;
        std::fclose(f);
        // Byte 19, the format's read version, is 2 for write-ahead logging.
        if (whole && std::memcmp(header, "SQLite format 3", 16) == 0 && header[19] == 2) return false;
    }
    return true;
}

// For reading only: the file's bytes in a private in-memory database. Nothing on disk is locked, created
// (a read-only connection to a write-ahead-log file would create its index beside it) or changed, and the
// integrity check sees the schema's CHECK constraints, which SQLite drops on read-only connections: a file
// reads as damaged here as it does when opened for play.
int OpenCopy(const std::filesystem::path& file, sqlite3*& db, std::string& why) {
    RegularFileRead read = ReadRegularFile(file, Preferences::kMaxFileBytes);
    if (!read) {
        why = read.why;
        return read.problem == FileProblem::Unreadable ? SQLITE_IOERR : SQLITE_CANTOPEN;
    }
    std::string& bytes = read.bytes;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK || bytes.empty()) return rc;
    // The copy has no log: a write-ahead-log file is read as the rollback-journal file it is without one.
    if (bytes.size() >= 20 && bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0 && bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!copy) return SQLITE_NOMEM;
    std::memcpy(copy, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    return sqlite3_deserialize(db, "main", copy, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
}

// A save cut short, for reading only: the file and its journal copied into a private folder, where SQLite
// rolls the copy back as opening for play would. The reader then sees the last completed save, and the
// player's own files are neither locked nor changed. Empty on failure, with the reason in `why`.
std::filesystem::path RolledBackCopy(const std::filesystem::path& file, std::filesystem::path& folder,
                                     std::string& why) {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-read-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = std::string("no private folder for reading the interrupted save: ") + std::strerror(errno);
        return {};
    }
    folder = pattern;
    const std::filesystem::path copy = folder / file.filename();
    for (const char* suffix : {"", "-journal"}) {
        RegularFileRead read = ReadRegularFile(Sibling(file, suffix), Preferences::kMaxFileBytes);
        if (!read) {
            why = "the interrupted save cannot be copied: " + read.why;
            return {};
        }
        const std::filesystem::path to = Sibling(copy, suffix);
        const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && ::write(fd, read.bytes.data(), read.bytes.size()) ==
                                            static_cast<ssize_t>(read.bytes.size());
        if (fd >= 0) ::close(fd);
        if (!written) {
            why = "the interrupted save cannot be copied to " + to.string();
            return {};
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The first read rolls the hot journal back.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) why = "the interrupted save cannot be rolled back: " + ErrorText(db, rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK) return {};
    // Whatever journal is left now holds nothing to replay.
    std::error_code ec;
    std::filesystem::remove(Sibling(copy, "-journal"), ec);
    return copy;
}

// The private folder goes whatever way the read ends.
struct RemovedAtEnd {
    std::filesystem::path folder;
    ~RemovedAtEnd() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

OpenOutcome TryOpen(const std::filesystem::path& file, bool readOnly, sqlite3*& db,
                    std::map<std::string, Value, std::less<>>& out, std::string& why, bool rolledBack = false) {
    db = nullptr;
    int rc;
    if (OpenOutcome files = CheckFiles(file, why); files != OpenOutcome::Ok) return files;
    if (readOnly && HasJournalToHonour(file)) {
        RemovedAtEnd scratch;
        const std::filesystem::path copy = RolledBackCopy(file, scratch.folder, why);
        if (copy.empty()) return OpenOutcome::Unavailable;
        // The rolled-back copy is checked as the file itself was.
        return TryOpen(copy, true, db, out, why);
    }
    const bool rollsBack = !readOnly && !rolledBack && HasHotJournal(file);
    if (readOnly) {
        std::string reason;
        rc = OpenCopy(file, db, reason);
        if (rc != SQLITE_OK) {
            why = reason.empty() ? ErrorText(db, rc) : reason;
            sqlite3_close(db);
            db = nullptr;
            return Classify(rc);
        }
    } else {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        // Opening reads nothing of the content yet (no permission, a folder in its place, no such folder):
        // whatever is there may be a good save, so it is left alone.
        why = ErrorText(db, rc);
        sqlite3_close(db);
        db = nullptr;
        return OpenOutcome::Unavailable;
    }
    sqlite3_busy_timeout(db, 2000);
    OpenOutcome outcome = LoadRows(db, readOnly, out, why);
    if (outcome == OpenOutcome::Ok && rollsBack) {
        // The first read rolled a save cut short back. What that left is looked at again as the next start
        // will see it, by a connection of its own, before anything is written into it: a damaged pair can
        // roll back into a file that this connection still takes for sound.
        out.clear();
        sqlite3_close(db);
        db = nullptr;
        return TryOpen(file, false, db, out, why, true);
    }
    if (outcome == OpenOutcome::Ok && !readOnly) {
        // Rollback journal, fully synced: between saves the store is this one self-contained file, and a
        // kill during a save leaves a hot journal that the next open rolls back.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            outcome = Classify(rc);
        }
    }
    if (outcome != OpenOutcome::Ok) {
        out.clear();
        sqlite3_close(db);
        db = nullptr;
    }
    return outcome;
}

// A file kept aside keeps at most kMaxFileBytes of itself: a damaged file can claim hundreds of gigabytes.
// What was dropped, in words for the warning; empty when nothing was.
std::string CutToTheLimit(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size <= Preferences::kMaxFileBytes) return {};
    std::filesystem::resize_file(file, Preferences::kMaxFileBytes, ec);
    if (ec) return "; it is " + std::to_string(size) + " bytes and could not be cut (" + ec.message() + ")";
    return "; of its " + std::to_string(size) + " bytes only the first " + std::to_string(Preferences::kMaxFileBytes) +
           " are kept";
}

// Keeps the damaged file (and any journal beside it, which must not be replayed into a new file) under a
// name of its own. `note` tells what was cut off.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& note) {
    std::error_code ec;
    std::string base = file.string() + ".corrupt-" + UtcStamp();
    movedTo = base;
    for (int n = 2; std::filesystem::exists(movedTo, ec); ++n) movedTo = base + "-" + std::to_string(n);
    std::filesystem::rename(file, movedTo, ec);
    if (ec) return false;
    note = CutToTheLimit(movedTo);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        auto side = Sibling(file, suffix);
        if (std::filesystem::is_regular_file(side, ec)) {
            std::filesystem::rename(side, Sibling(movedTo, suffix), ec);
            if (!ec) CutToTheLimit(Sibling(movedTo, suffix));
        }
    }
    return true;
}

// Whether saves can reach a file that loaded: SQLite opens a read-only file for reading only, and a journal
// cannot be made in a read-only folder. The reason, or empty.
std::string WhyNotWritable(sqlite3* db, const std::filesystem::path& file) {
    if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK) != 0) return "its folder cannot be written: " + std::string(std::strerror(errno));
    return {};
}

std::optional<Store::Stamp> StampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Store::Stamp{static_cast<std::uintmax_t>(st.st_size),
                        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                        static_cast<unsigned long long>(st.st_ino)};
}

// A save after an Open that could not use its file tries again: it takes the file when it can be written now
// and holds nothing the store has not seen (the file it loaded, unchanged, or none at all), so no save made
// before is written over.
void TryToReopen(Store& store) {
    const std::filesystem::path& file = store.retryFile;
    std::error_code ec;
    if (store.loaded) {
        if (StampOf(file) != store.loaded) return;
    } else {
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (store.loaded ? 0 : SQLITE_OPEN_CREATE);
    bool ok = sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK;
    if (ok && !store.loaded) ok = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && WhyNotWritable(db, file).empty() &&
         sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        sqlite3_close(db);
        return;
    }
    // A new file holds nothing yet: everything the store holds goes into it.
    if (!store.loaded)
        for (const auto& entry : store.values) store.dirty.insert(entry.first);
    store.db = db;
    store.file = file;
    store.retryFile.clear();
    store.loaded.reset();
}

// False with SQLite's message in `why`, taken where the step failed: finalizing the other statement
// afterwards resets the connection's message to "not an error".
bool WriteChanges(sqlite3* db, const Store& store, std::string& why) {
    auto fail = [&] {
        why = ErrorText(db, sqlite3_errcode(db));
        return false;
    };
    if (store.clearAll && sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    // Delete then insert rather than an upsert, so a file written without the key constraint stays correct.
    Statement del(db, "DELETE FROM prefs WHERE key = ?1");
    if (!del.ok()) return fail();
    Statement ins(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    if (!ins.ok()) return fail();
    for (const auto& key : store.dirty) {
        sqlite3_reset(del.get());
        sqlite3_bind_text(del.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(del.get()) != SQLITE_DONE) return fail();
        auto it = store.values.find(key);
        if (it == store.values.end()) continue;
        sqlite3_stmt* st = ins.get();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
            sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, *i);
        } else if (const auto* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_text(st, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(it->second);
            sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(st) != SQLITE_DONE) return fail();
    }
    return true;
}

template <typename T>
const T* Find(std::string_view key) {
    auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// A key already marked keeps its mark without a new node: setting a saved value during play costs no heap.
void MarkDirty(Store& store, std::string_view key) {
    if (store.dirty.find(key) != store.dirty.end()) return;
    if (store.spareDirty.empty()) {
        store.dirty.emplace(key);
        return;
    }
    auto node = std::move(store.spareDirty.back());
    store.spareDirty.pop_back();
    node.value().assign(key);
    store.dirty.insert(std::move(node));
}

// Empties the marks once they are saved, keeping their nodes for the next ones.
void ClearDirty(Store& store) {
    if (const size_t need = store.spareDirty.size() + store.dirty.size(); store.spareDirty.capacity() < need)
        store.spareDirty.reserve(std::max<size_t>(64, 2 * need));
    while (!store.dirty.empty()) store.spareDirty.push_back(store.dirty.extract(store.dirty.begin()));
}

void Put(std::string_view key, Value value) {
    auto& store = S();
    auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    MarkDirty(store, key);
}

// A text set again under a key that holds a text is copied into the stored one's room.
void PutText(std::string_view key, std::string_view text) {
    auto& store = S();
    auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), std::string(text));
    } else if (auto* held = std::get_if<std::string>(&it->second)) {
        held->assign(text);
    } else {
        it->second = std::string(text);
    }
    MarkDirty(store, key);
}

}  // namespace

void Preferences::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
    const auto* v = Find<std::int32_t>(key);
    return v ? *v : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Debug::LogWarning("Preferences: NaN cannot be stored; \"" + std::string(key) + "\" keeps its value");
        return;
    }
    Put(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) { PutText(key, value); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto& store = S();
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    MarkDirty(store, key);
}

void Preferences::DeleteAll() {
    auto& store = S();
    store.values.clear();
    store.dirty.clear();
    store.clearAll = true;
}

bool Preferences::Save() {
    auto& store = S();
    if (store.scratch) {
        ++heldSaves;
        return store.db != nullptr;
    }
    if (!store.db && !store.retryFile.empty()) TryToReopen(store);
    if (!store.db) return false;
    if (store.dirty.empty() && !store.clearAll) return true;
    sqlite3* db = store.db;
    std::string why;
    // The first failure of a run of them is told; the changes stay pending and the next save tries again.
    auto failed = [&](const std::string& reason) {
        if (!notSaving)
            Warn("preferences not saved to " + store.file.string() + ": " + reason +
                 "; the last completed save stays, and the next save tries again");
        BeginNotSaving();
        return false;
    };
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) return failed(ErrorText(db, sqlite3_errcode(db)));
    ok = WriteChanges(db, store, why);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = ErrorText(db, sqlite3_errcode(db));
        ok = false;
    }
    if (!ok) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed(why);
    }
    ClearDirty(store);
    store.clearAll = false;
    ++writtenSaves;
    notSaving = false;
    return true;
}

bool Preferences::BeginScratch() {
    auto& store = S();
    if (store.scratch) return false;
    // A failed write leaves the changes pending: they are then kept in the snapshot and reach the file at
    // the next save after the scratch, as they would have without it.
    Save();
    store.scratch = Store::Snapshot{store.values, store.dirty, store.clearAll};
    return true;
}

void Preferences::EndScratch() {
    auto& store = S();
    if (!store.scratch) return;
    store.values = std::move(store.scratch->values);
    store.dirty = std::move(store.scratch->dirty);
    store.clearAll = store.scratch->clearAll;
    store.scratch.reset();
}

bool Preferences::InScratch() { return S().scratch.has_value(); }

long Preferences::heldSaveCount() { return heldSaves; }

long Preferences::writtenSaveCount() { return writtenSaves; }

long Preferences::saveProblemCount() { return saveProblems; }

bool Preferences::NotSaving() { return notSaving; }

bool Preferences::Open(const std::filesystem::path& file) {
    Close();
    auto& store = S();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::string why;
    OpenOutcome outcome = TryOpen(file, false, store.db, store.values, why);
    if (outcome == OpenOutcome::Unusable) {
        std::filesystem::path movedTo;
        std::string cut;
        if (MoveAside(file, movedTo, cut)) {
            Warn("preferences file " + file.string() + " is unreadable (" + why + "); kept as " + movedTo.string() +
                 cut + ", starting with empty preferences");
            outcome = TryOpen(file, false, store.db, store.values, why);
        } else {
            Warn("preferences file " + file.string() + " is unreadable (" + why +
                 ") and could not be moved aside; preferences will not be saved");
            BeginNotSaving();
            store.retryFile = file;
            return false;
        }
    }
    if (outcome != OpenOutcome::Ok) {
        Warn("preferences file " + file.string() + " cannot be used (" + why +
             "); it is left as it is and preferences will not be saved");
        BeginNotSaving();
        store.retryFile = file;
        return false;
    }
    if (std::string readOnly = WhyNotWritable(store.db, file); !readOnly.empty()) {
        // Told once here, rather than as a failure at every save.
        Warn("preferences file " + file.string() + " cannot be written (" + readOnly +
             "); its progress is shown, and preferences will not be saved");
        sqlite3_close(store.db);
        store.db = nullptr;
        BeginNotSaving();
        store.retryFile = file;
        store.loaded = StampOf(file);
        if (!store.loaded) store.retryFile.clear();
        return false;
    }
    store.file = file;
    notSaving = false;
    return true;
}

bool Preferences::LoadReadOnly(const std::filesystem::path& file, std::string* why) {
    Close();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!ec) return true;
        if (why) *why = ec.message();
        return false;
    }
    sqlite3* db = nullptr;
    std::string reason;
    OpenOutcome outcome = TryOpen(file, true, db, S().values, reason);
    if (db) sqlite3_close(db);
    if (outcome != OpenOutcome::Ok) {
        if (why) *why = reason;
        return false;
    }
    return true;
}

bool Preferences::OpenDefault() { return Open(DefaultFile()); }

void Preferences::Close() {
    auto& store = S();
    if (store.db) sqlite3_close(store.db);
    store = Store{};
}

bool Preferences::IsOpen() { return S().db != nullptr; }

const std::filesystem::path& Preferences::OpenFile() { return S().file; }

std::filesystem::path Preferences::DefaultFile() { return Application::dataPath() / kFileName; }

}  // namespace engine
