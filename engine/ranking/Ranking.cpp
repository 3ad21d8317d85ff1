/*
 * Keeps numbered score boards on the device and draws a window listing one board's best scores.
 * Each SendScore and Top first asks UseFile where the boards live: the SQLite file the preference
 * store has open, or the map memory_. On the file path a Db is opened for that one call, makes the
 * table if needed, and runs its Statements. ShowRanking takes its rows from Top and builds the
 * window anew each time, while CloseWindow tears it down. Ranking::Get hands out the installed
 * service when there is one and the local one otherwise.
 */
#include "engine/ranking/Ranking.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/BackButton.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine::ranking {

namespace {

// Runs on each open, hence IF NOT EXISTS. The table has no unique key: the insert in SendScore is
// what keeps a repeated score out. A newer row gets a higher rowid, so ordering by rowid puts the
// earlier entry first.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS ranking (board INTEGER NOT NULL, score REAL NOT NULL, date TEXT NOT NULL)";

// One short-lived connection per call: the preference store keeps its own on the same file.
class Db {
public:
    // Without the CREATE flag a missing file is an error, not a new empty database. Warn has to
    // come before Close, because it reads the message from the handle. After a failure get()
    // returns null, which callers test.
    explicit Db(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Warn("cannot open");
            Close();
            return;
        }
        // When another connection holds a lock, calls retry for up to 2000 ms before failing as
        // busy. It is set before the CREATE so that statement waits too.
        sqlite3_busy_timeout(db_, 2000);
        if (sqlite3_exec(db_, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Warn("cannot keep boards");
            Close();
        }
    }
    ~Db() { Close(); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* get() const { return db_; }
    void Warn(const char* what) const {
        Debug::LogWarning(std::string("Ranking: ") + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
    }

private:
    // sqlite3_close refuses while prepared statements remain, so callers declare each Statement
    // after its Db and it is destroyed first.
    void Close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db_ = nullptr;
};

// Owns one prepared statement. If the SQL cannot be prepared the pointer stays null and the object
// tests false; finalizing null does nothing.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string ScoreText(double score) {
    char buf[32];
    if (score == std::floor(score) && std::fabs(score) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", score);
    else
        std::snprintf(buf, sizeof buf, "%.2f", score);
    return buf;
}

struct Service {
    std::shared_ptr<RankingService> installed;
    std::unique_ptr<LocalRanking> local;
};
// A static inside the function is built at the first call, so it is ready even for code that runs
// during static initialization.
Service& State() {
    static Service s;
    return s;
}
// The constant exists for its initializer, which hands Reset to ProcessState before main uses
// anything here.
const bool registered = ProcessState::Register("engine::ranking::Ranking", &Ranking::Reset);

}  // namespace

std::string LocalRanking::Today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
    return buf;
}

// Asked again on every call, so boards follow the preference store as it opens and closes. The map
// and the table are separate lists.
bool LocalRanking::UseFile() const { return Preferences::IsOpen() && !Preferences::OpenFile().empty(); }

void LocalRanking::SendScore(double score, int board) {
    // NaN would break the ordering the sort relies on, and SQLite turns it into NULL, which the
    // score column rejects. Infinities are refused as well.
    if (!std::isfinite(score)) {
        Debug::LogWarning("Ranking: a score that is not a number is not kept");
        return;
    }
    const std::string date = dateText ? dateText() : Today();
    if (!UseFile()) {
        auto& list = memory_[board];
        for (const auto& e : list)
            if (e.score == score) return;
        // Append, sort, then cut: on a full board whose lowest score is 50, a 40 becomes entry
        // 101, sorts last and is dropped again.
        list.push_back({score, date});
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
        if (list.size() > kKeptPerBoard) list.resize(kKeptPerBoard);
        return;
    }
    Db db(Preferences::OpenFile());
    if (!db.get()) return;
    // Check and insert are one statement, so nothing can slip between them. A score already on the
    // board selects no row, and the step still ends with SQLITE_DONE, so a repeat is not reported
    // as a failure.
    Statement insert(
        db.get(),
        "INSERT INTO ranking (board, score, date) SELECT ?1, ?2, ?3 WHERE NOT EXISTS (SELECT 1 FROM ranking "
        "WHERE board = ?1 AND score = ?2)");
    // Deletes whatever falls outside the board's best ?2 rows. Its order must match the one in
    // Top, or rows that Top would show could be trimmed.
    Statement trim(db.get(),
                   "DELETE FROM ranking WHERE board = ?1 AND rowid NOT IN (SELECT rowid FROM ranking WHERE board = ?1 "
                   "ORDER BY score DESC, rowid ASC LIMIT ?2)");
    if (!insert || !trim) return db.Warn("cannot write");
    sqlite3_bind_int(insert.get(), 1, board);
    sqlite3_bind_double(insert.get(), 2, score);
    sqlite3_bind_text(insert.get(), 3, date.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(trim.get(), 1, board);
    sqlite3_bind_int(trim.get(), 2, static_cast<int>(kKeptPerBoard));
    // The trim runs only if the insert succeeded. Each commits by itself, so a failed trim leaves
    // the new score stored and a later trim removes the surplus.
    if (sqlite3_step(insert.get()) != SQLITE_DONE || sqlite3_step(trim.get()) != SQLITE_DONE) db.Warn("cannot write");
}

// An unknown board, or a database that cannot be opened or queried, gives an empty list.
std::vector<RankingEntry> LocalRanking::Top(int board, std::size_t count) {
    std::vector<RankingEntry> out;
    if (!UseFile()) {
        auto it = memory_.find(board);
        if (it != memory_.end())
            out.assign(it->second.begin(), it->second.begin() + std::min(count, it->second.size()));
        return out;
    }
    Db db(Preferences::OpenFile());
    if (!db.get()) return out;
    Statement select(db.get(),
                     "SELECT score, date FROM ranking WHERE board = ?1 ORDER BY score DESC, rowid ASC LIMIT ?2");
    if (!select) return out;
    sqlite3_bind_int(select.get(), 1, board);
    // The cap also keeps the cast in range: a huge count turned into a negative int would mean no
    // limit to SQLite.
    sqlite3_bind_int(select.get(), 2, static_cast<int>(std::min<std::size_t>(count, kKeptPerBoard)));
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        // SQLite owns this text only until the next step, so it is copied into the entry within
        // the same pass.
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        out.push_back({sqlite3_column_double(select.get(), 0), date ? date : ""});
    }
    return out;
}

// Harmless when no window is open; windowBoard_ goes back to -1, meaning no board is shown.
void LocalRanking::CloseWindow() {
    if (GameObject* w = window_.get()) GameObject::Destroy(w);
    window_.reset();
    windowBoard_ = -1;
}

// Closing first keeps this service to one window. The rows are read once, so a score sent while
// the window is open appears only when it is shown again.
void LocalRanking::ShowRanking(int board) {
    CloseWindow();
    windowBoard_ = board;
    const auto rows = Top(board, kShownRows);

    namespace ui = engine::ui;
    GameObject* root = ui::UIFactory::CreateCanvas("RankingWindow", 100);
    window_ = root;
    auto* shade =
        ui::UIFactory::CreateImage("Shade", &root->transform(), {}, {0, 0}, Color{0.02f, 0.03f, 0.08f, 0.82f});
    ui::RectTransform::Of(shade->gameObject()).Stretch();  // takes every touch while open
    auto* panel =
        ui::UIFactory::CreateImage("Panel", &root->transform(), {0, 40}, {940, 1480}, Color::FromRGBA8(250, 248, 240));
    auto* title = ui::UIFactory::CreateText("Title", &panel->transform(), titleText, 96, {0, 640}, {880, 140});
    title->color = Color::FromRGBA8(20, 40, 90);
    title->fontStyle = ui::FontStyle::Bold;
    title->raycastTarget = false;
    // With ten rows the last sits at 480 - 9 * 96 = -384, between the title at 640 and the close
    // button at -620. Raising kShownRows or the step uses up that gap.
    const float top = 480, step = 96;
    if (rows.empty()) {
        auto* none = ui::UIFactory::CreateText("Empty", &panel->transform(), "- - -", 72, {0, top}, {880, 90});
        none->color = Color::FromRGBA8(60, 60, 70);
        none->raycastTarget = false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = top - step * static_cast<float>(i);
        auto* row = ui::UIFactory::CreateRect("Row" + std::to_string(i + 1), &panel->transform(), {0, y}, {880, 90});
        // Even indexes get the band, so ranks 1, 3, 5 and so on are shaded.
        if (i % 2 == 0)
            ui::UIFactory::CreateImage("Band", &row->transform(), {}, {880, 90}, Color::FromRGBA8(232, 236, 246))
                ->raycastTarget = false;
        auto cell = [&](const char* name, std::string text, float x, float w, ui::TextAnchor a) {
            auto* t = ui::UIFactory::CreateText(name, &row->transform(), std::move(text), 60, {x, 0}, {w, 90});
            t->alignment = a;
            // One line in its cell: a wider figure shrinks instead of wrapping out of the row.
            t->wrap = false;
            t->enableAutoSizing = true;
            t->fontSizeMax = 60;
            t->fontSizeMin = 32;
            t->color = Color::FromRGBA8(25, 28, 40);
            t->raycastTarget = false;
        };
        cell("Rank", std::to_string(i + 1), -370, 110, ui::TextAnchor::MiddleCenter);
        cell("Score", ScoreText(rows[i].score), -80, 320, ui::TextAnchor::MiddleRight);
        cell("Date", rows[i].date, 270, 320, ui::TextAnchor::MiddleRight);
    }
    auto* close = ui::UIFactory::CreateButton("CloseButton", &panel->transform(), {0, -620}, {520, 150}, closeText);
    close->GetComponent<ui::Image>()->color = Color::FromRGBA8(30, 90, 200);
    if (auto* label = close->gameObject().GetComponentInChildren<ui::Text>()) {
        label->color = Color::White();
        label->fontSize = 72;
    }
    close->onClick.AddListener([this] { CloseWindow(); });
    // Back closes the window as its button does; the handler goes with the window.
    BackButton::Get().Add(BackButton::Layer::Dialog, root, [this] {
        CloseWindow();
        return true;
    });
}

// The reference stays good only until the service is replaced or Reset runs, so ask again instead
// of storing it.
RankingService& Ranking::Get() {
    if (State().installed) return *State().installed;
    return Local();
}

// Installing null brings the local service back.
void Ranking::Install(std::shared_ptr<RankingService> service) { State().installed = std::move(service); }

LocalRanking& Ranking::Local() {
    if (!State().local) State().local = std::make_unique<LocalRanking>();
    return *State().local;
}

// Drops both services. Boards in memory, the window texts and dateText go with the local one,
// while rows in the file stay; the next Local() starts fresh.
void Ranking::Reset() {
    State().installed.reset();
    State().local.reset();
}

}  // namespace engine::ranking
