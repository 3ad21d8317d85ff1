#include "app/Replay.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "BuildSettings.h"
#include "engine/core/Json.h"
#include "engine/core/RegularFile.h"
#include "engine/net/DataFile.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "state/SettingsManager.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Type = engine::FeedEvent::Type;

// Short names keep a recording small: one line of five fields per event.
constexpr std::pair<Type, const char*> kTypeNames[] = {
    {Type::TouchDown, "touch-down"}, {Type::TouchMove, "touch-move"}, {Type::TouchUp, "touch-up"},
    {Type::TouchCancel, "touch-cancel"}, {Type::KeyDown, "key-down"}, {Type::KeyUp, "key-up"},
    {Type::MouseMove, "mouse-move"}, {Type::MouseDown, "mouse-down"}, {Type::MouseUp, "mouse-up"},
    {Type::MouseWheel, "wheel"}, {Type::FocusLost, "focus-lost"},
};
constexpr const char* kBackground = "background";
// ReadReplay refuses a recording with another number.
constexpr int kFormat = 1;

const char* TypeName(Type t) {
    for (auto& [type, name] : kTypeNames)
        if (type == t) return name;
    // ReadReplay knows no such name and would reject the whole recording, so a new event type
    // needs an entry in kTypeNames.
    return "?";
}

// Only a regular file within the limit is read: a FIFO would hold the start for ever and a link to a device
// would read until memory runs out. `why` names the file and the reason.
std::optional<std::string> ReadBytes(const fs::path& path, std::size_t maxBytes, std::string* why = nullptr) {
    engine::RegularFileRead read = engine::ReadRegularFile(path, maxBytes);
    if (why) *why = read.why;
    if (!read) return std::nullopt;
    return std::move(read.bytes);
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // The stream buffers its output, so a full disk may show only at the flush; the state is read
    // after that.
    return static_cast<bool>(out.flush());
}

// run-YYYYMMDD-HHMMSS-mmm: names sort in the order the runs ended.
std::string RunStem() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    // UTC, so a change of the local clock to or from summer time does not upset the order of the
    // names.
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "run-%Y%m%d-%H%M%S", &tm);
    char full[80];
    // Zero padding keeps text order equal to time order: 7 ms becomes 007 and sorts before 010.
    std::snprintf(full, sizeof full, "%s-%03ld", text, ms);
    return full;
}

// A recording in the making: hidden, and never named like a finished one.
constexpr const char* kPartPrefix = ".recording-";
constexpr const char* kPartSuffix = ".part";
// The events wait here until this many bytes are due, then go to the file in one write.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr size_t kFlushAt = kBufferBytes - 512;
// Room kept below the cap for the closing fields.
constexpr size_t kTailBytes = 512;

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::uintmax_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// A finished recording is written whole and renamed into place, so it ends with its closing brace. One
// that does not (empty, cut off by a crash of an older build, damaged) or whose copy of the save is empty
// cannot be played and is not one of the runs kept.
bool Intact(const fs::path& json) {
    const std::uintmax_t size = SizeOf(json);
    if (size == 0) return false;
    std::ifstream in(json, std::ios::binary);
    char first = 0;
    if (!in.get(first) || first != '{') return false;
    char tail[16] = {};
    const std::streamoff n = static_cast<std::streamoff>(std::min<std::uintmax_t>(size, sizeof tail));
    in.seekg(-n, std::ios::end);
    if (!in.read(tail, n)) return false;
    std::streamoff i = n;
    while (i > 0 && (tail[i - 1] == '\n' || tail[i - 1] == ' ' || tail[i - 1] == '\r')) --i;
    if (i == 0 || tail[i - 1] != '}') return false;
    fs::path prefs = json;
    prefs.replace_extension(".prefs.sqlite3");
    std::error_code ec;
    return !fs::exists(prefs, ec) || SizeOf(prefs) > 0;
}

// A recording in the making whose process is gone (killed): its lock is free.
bool Abandoned(const fs::path& part) {
    const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// The atomic writer's temporary file ("….tmp-PID") of a process that is no longer running.
bool AbandonedTemp(const std::string& name) {
    const auto at = name.rfind(".tmp-");
    if (at == std::string::npos) return false;
    const long pid = std::strtol(name.c_str() + at + 5, nullptr, 10);
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Only the recordings' own names are counted and removed: anything else a player puts there stays. Broken
// recordings, copies of the save left without their recording and the leftovers of killed runs go first,
// and only whole recordings count toward the ones kept.
void Prune(const fs::path& folder) {
    std::vector<fs::path> runs, prefsCopies, leftovers;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (name.rfind(kPartPrefix, 0) == 0 && EndsWith(name, kPartSuffix)) {
            if (Abandoned(p)) leftovers.push_back(p);
        } else if (name.rfind("run-", 0) == 0) {
            if (EndsWith(name, ".prefs.sqlite3"))
                prefsCopies.push_back(p);
            else if (p.extension() == ".json")
                runs.push_back(p);
            else if (AbandonedTemp(name))
                leftovers.push_back(p);
        }
    }
    std::error_code rm;
    for (const fs::path& p : leftovers) fs::remove(p, rm);
    auto removeRun = [&](const fs::path& json) {
        fs::remove(json, rm);
        fs::path prefs = json;
        prefs.replace_extension(".prefs.sqlite3");
        fs::remove(prefs, rm);
    };
    std::vector<fs::path> whole;
    for (const fs::path& p : runs) {
        if (Intact(p))
            whole.push_back(p);
        else
            removeRun(p);
    }
    for (const fs::path& p : prefsCopies) {
        // "run-X.prefs.sqlite3" belongs to "run-X.json".
        const std::string name = p.filename().string();
        const fs::path json = folder / (name.substr(0, name.size() - std::string(".prefs.sqlite3").size()) + ".json");
        if (!fs::exists(json, rm)) fs::remove(p, rm);
    }
    if (whole.size() <= kReplaysKept) return;
    std::sort(whole.begin(), whole.end());
    for (size_t i = 0; i + kReplaysKept < whole.size(); ++i) removeRun(whole[i]);
}

// A whole number that fits T, else the recording is refused: a plain get would cut a fraction off, wrap a
// number beyond T into range, and leave a huge floating-point one undefined.
template <class T>
T Whole(const engine::Json& v) {
    if (!v.is_number_integer()) throw std::runtime_error("not a whole number");
    const bool fits = v.is_number_unsigned()
                          ? std::cmp_less_equal(v.get<std::uint64_t>(), std::numeric_limits<T>::max())
                          : std::in_range<T>(v.get<std::int64_t>());
    if (!fits) throw std::runtime_error("out of range");
    return v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>()) : static_cast<T>(v.get<std::int64_t>());
}

// A float as the shortest decimal that reads back to the same float; JSON has no infinities.
void AppendFloat(std::string& out, float v) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.9g", std::isfinite(v) ? static_cast<double>(v) : 0.0);
    out.append(text, static_cast<size_t>(n));
}

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

std::string ReplayBuildVersion() { return buildsettings::kVersion; }

bool ReadReplay(const fs::path& path, ReplayFile& f, std::string& error) {
    std::string why;
    const auto bytes = ReadBytes(path, kReplayMaxReadBytes, &why);
    if (!bytes) {
        error = "cannot read the recording: " + why;
        return false;
    }
    const auto j = engine::Json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path.string() + " is not a recording of a run";
        return false;
    }
    try {
        // The version is checked before anything else: a later build may have changed the rest.
        f.version = j.at("version").get<std::string>();
        if (f.version != ReplayBuildVersion()) {
            error = path.string() + " was recorded by version " + f.version + " and this is version " +
                    ReplayBuildVersion() + "; a run can only be played back by the version that recorded it";
            return false;
        }
        if (Whole<int>(j.at("format")) != kFormat) throw std::runtime_error("format");
        f.seed = Whole<unsigned long long>(j.at("seed"));
        f.scene = j.at("scene").get<std::string>();
        if (!j.at("killMode").is_null()) f.killMode = j.at("killMode").get<std::string>();
        f.shortRoute = j.at("shortRoute").get<bool>();
        f.ads = j.at("ads").get<std::string>();
        f.lang = j.at("lang").get<std::string>();
        f.windowWidth = Whole<int>(j.at("window").at(0));
        f.windowHeight = Whole<int>(j.at("window").at(1));
        f.screenWidth = Whole<int>(j.at("screen").at(0));
        f.screenHeight = Whole<int>(j.at("screen").at(1));
        f.frames = Whole<long>(j.at("frames"));
        if (j.contains("truncated")) f.truncated = j.at("truncated").get<bool>();
        if (!j.at("prefs").is_null()) f.prefs = j.at("prefs").get<std::string>();
        // Only a bare file name: a recording must not point the replay at files elsewhere.
        if (!f.prefs.empty() && fs::path(f.prefs).filename() != fs::path(f.prefs)) throw std::runtime_error("prefs");
        if (f.frames < 0 || f.screenWidth < 64 || f.screenHeight < 64 || f.screenWidth > 16384 ||
            f.screenHeight > 16384 || (f.killMode && *f.killMode != "kill" && *f.killMode != "none") ||
            (f.lang != "ja" && f.lang != "en"))
            throw std::runtime_error("options");
        for (const auto& e : j.at("events")) {
            ReplayEvent r;
            r.frame = Whole<long>(e.at(0));
            const std::string type = e.at(1).get<std::string>();
            if (type == kBackground) {
                r.background = true;
            } else {
                auto it = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                       [&](const auto& t) { return type == t.second; });
                if (it == std::end(kTypeNames)) throw std::runtime_error("event");
                r.feed.type = it->first;
                r.feed.id = Whole<int>(e.at(2));
                r.feed.position = {e.at(3).get<float>(), e.at(4).get<float>()};
            }
            if (!f.events.empty() && r.frame < f.events.back().frame) throw std::runtime_error("order");
            f.events.push_back(r);
        }
    } catch (const std::exception&) {
        error = path.string() + " is not a recording of a run";
        return false;
    }
    return true;
}

// ---- recording ----

RunRecording::RunRecording(const Options& o, const fs::path& dataFolder, size_t maxBytes)
    : dataFolder_(dataFolder), maxBytes_(maxBytes) {
    file_.version = ReplayBuildVersion();
    file_.seed = o.seed.value_or(0);
    file_.scene = o.scene.value_or("");
    file_.killMode = o.killMode;
    file_.shortRoute = o.shortRoute;
    file_.ads = o.ads;
    file_.lang = engine::Application::systemLanguage == engine::SystemLanguage::Japanese ? "ja" : "en";
    file_.windowWidth = o.windowWidth;
    file_.windowHeight = o.windowHeight;
    // A save that is not a regular file, or too large to be one, is not opened by the game either: the run
    // starts from a fresh save, which is what the recording then says.
    prefsBytes_ = ReadBytes(dataFolder / engine::Preferences::kFileName, engine::Preferences::kMaxFileBytes);
    // An empty file is a fresh save, as no file is.
    if (prefsBytes_ && prefsBytes_->empty()) prefsBytes_.reset();
    buffer_.reserve(kBufferBytes);
}

// Replaces the language taken in the constructor with the one SettingsManager holds now. It has to
// be called before Save, which writes file_ as it stands.
void RunRecording::NoteLanguage() {
    file_.lang = MyGame::SettingsManager::systemLanguage == engine::SystemLanguage::Japanese ? "ja" : "en";
}

RunRecording::~RunRecording() {
    if (input_) input_->feedObserver = nullptr;
    engine::EventBus<engine::ApplicationWillEnterBackground>::Unsubscribe(this);
    DropFile();
}

void RunRecording::DropFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    if (!temp_.empty()) fs::remove(temp_, ec);
    temp_.clear();
}

void RunRecording::Attach(engine::Input& input) {
    input_ = &input;
    input.feedObserver = [this](const engine::FeedEvent& e, long frame) {
        Add(frame, &e);
        return true;
    };
    engine::EventBus<engine::ApplicationWillEnterBackground>::Subscribe(this);

    const fs::path folder = dataFolder_ / kReplayFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string name = (folder / (std::string(kPartPrefix) + "XXXXXX" + kPartSuffix)).string();
    fd_ = ::mkstemps(name.data(), static_cast<int>(std::string(kPartSuffix).size()));
    if (fd_ < 0) {
        broken_ = true;
        return;
    }
    temp_ = name;
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    // Held while the run goes on: a later run removes only the leftovers of processes that are gone.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    // The opening fields are known now; the rest (the screen, the frames run, the copy of the save) are
    // written after the events. Readers find fields by name, so the order is free.
    engine::Json head;
    head["format"] = kFormat;
    head["version"] = file_.version;
    head["seed"] = file_.seed;
    head["scene"] = file_.scene;
    head["killMode"] = file_.killMode ? engine::Json(*file_.killMode) : engine::Json(nullptr);
    head["shortRoute"] = file_.shortRoute;
    head["ads"] = file_.ads;
    head["window"] = {file_.windowWidth, file_.windowHeight};
    std::string text = head.dump();
    text.pop_back();  // the closing brace: the events follow
    buffer_ += text;
    buffer_ += ",\"events\":[";
    bytes_ = buffer_.size();
}

void RunRecording::OnEvent(const engine::ApplicationWillEnterBackground&) {
    if (input_) Add(input_->frameCount(), nullptr);
}

void RunRecording::Add(long frame, const engine::FeedEvent* feed) {
    if (fd_ < 0 || broken_ || stoppedAt_ >= 0) return;
    // One event is at most about 80 bytes; built in place, so recording allocates nothing.
    char line[128];
    int n = 0;
    if (!feed) {
        n = std::snprintf(line, sizeof line, "%s[%ld,\"%s\"]", firstEvent_ ? "" : ",", frame, kBackground);
    } else {
        n = std::snprintf(line, sizeof line, "%s[%ld,\"%s\",%d,", firstEvent_ ? "" : ",", frame,
                          TypeName(feed->type), feed->id);
    }
    if (n < 0) return;
    const size_t start = buffer_.size();
    buffer_.append(line, static_cast<size_t>(n));
    if (feed) {
        AppendFloat(buffer_, feed->position.x);
        buffer_ += ',';
        AppendFloat(buffer_, feed->position.y);
        buffer_ += ']';
    }
    const size_t added = buffer_.size() - start;
    if (bytes_ + added + kTailBytes > maxBytes_) {
        // Full: this frame's input is not all there, so the recording ends before it.
        buffer_.resize(start);
        stoppedAt_ = frame;
        return;
    }
    bytes_ += added;
    firstEvent_ = false;
    if (buffer_.size() >= kFlushAt && !Flush()) broken_ = true;
}

bool RunRecording::Flush() {
    if (fd_ < 0) return false;
    const bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

void RunRecording::Save(long framesRun) {
    if (discarded_) return DropFile();
    const fs::path folder = dataFolder_ / kReplayFolder;
    auto fail = [&] {
        std::cerr << "station-dash: the run cannot be recorded in " << folder.string() << "\n";
        DropFile();
    };
    if (fd_ < 0 || broken_) return fail();
    std::error_code ec;
    std::string stem = RunStem();
    for (int n = 2; fs::exists(folder / (stem + ".json"), ec); ++n) stem = RunStem() + "-" + std::to_string(n);
    if (ec) return fail();
    // The copy of the save first: a recording that is in place always has its copy beside it.
    const fs::path prefs = folder / (stem + ".prefs.sqlite3");
    if (prefsBytes_ && !engine::net::WriteFileAtomically(prefs, *prefsBytes_)) return fail();

    engine::Json tail;
    tail["lang"] = file_.lang;
    tail["screen"] = {engine::Screen::width, engine::Screen::height};
    tail["frames"] = stoppedAt_ >= 0 ? std::min(stoppedAt_, framesRun) : framesRun;
    tail["prefs"] = prefsBytes_ ? engine::Json(prefs.filename().string()) : engine::Json(nullptr);
    tail["truncated"] = stoppedAt_ >= 0;
    std::string text = tail.dump();
    buffer_ += "],";
    buffer_.append(text, 1, std::string::npos);  // past the opening brace
    buffer_ += '\n';
    const fs::path json = folder / (stem + ".json");
    const bool written = Flush() && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed || ::rename(temp_.c_str(), json.c_str()) != 0) {
        fs::remove(prefs, ec);
        return fail();
    }
    temp_.clear();
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Prune(folder);
}

// ---- playing back ----

ReplayPlayer::ReplayPlayer(ReplayFile file) : file_(std::move(file)) {}

ReplayPlayer::~ReplayPlayer() {
    if (input_) {
        input_->feedObserver = nullptr;
        input_->RemoveSource(this);
    }
}

void ReplayPlayer::Attach(engine::Input& input) {
    input_ = &input;
    // Headless this is the surface; a window of this size writes the same here once it opens.
    if (file_.screenWidth > 0) engine::Screen::SetResolution(file_.screenWidth, file_.screenHeight);
    // Answers true only while Poll is pushing, which tells the recorded events from live input
    // arriving during the replay.
    input.feedObserver = [this](const engine::FeedEvent&, long) { return feeding_; };
    input.AddSource(this);
}

void ReplayPlayer::Poll(engine::Input& input) {
    const long frame = input.frameCount();
    // A window may not get the recorded size (a smaller display): touches keep their place on the surface.
    engine::Vec2 scale{1, 1};
    if (file_.screenWidth > 0 &&
        (engine::Screen::width != file_.screenWidth || engine::Screen::height != file_.screenHeight)) {
        if (!warnedScale_) {
            warnedScale_ = true;
            std::cerr << "station-dash: the screen is " << engine::Screen::width << "x" << engine::Screen::height
                      << ", the run was recorded on " << file_.screenWidth << "x" << file_.screenHeight
                      << "; touches are scaled and the run may not end as it did\n";
        }
        // On a 270x480 screen, a touch recorded at 100, 400 on 540x960 lands at 50, 200, as both
        // factors are 0.5.
        scale = {static_cast<float>(engine::Screen::width) / static_cast<float>(file_.screenWidth),
                 static_cast<float>(engine::Screen::height) / static_cast<float>(file_.screenHeight)};
    }
    feeding_ = true;
    // next_ keeps its place between calls, so an event is played once. Events of frames already
    // passed are caught up, not dropped.
    for (; next_ < file_.events.size() && file_.events[next_].frame <= frame; ++next_) {
        const ReplayEvent& r = file_.events[next_];
        if (r.background) {
            engine::Application::EnterBackground();
            continue;
        }
        engine::FeedEvent e = r.feed;
        // A wheel event's position is handed to PushMouseWheel as recorded; it is not a place on
        // the screen, so it is not scaled.
        if (e.type != Type::MouseWheel) e.position = {e.position.x * scale.x, e.position.y * scale.y};
        switch (e.type) {
            case Type::TouchDown: input.PushTouchDown(e.id, e.position); break;
            case Type::TouchMove: input.PushTouchMove(e.id, e.position); break;
            case Type::TouchUp: input.PushTouchUp(e.id, e.position); break;
            case Type::TouchCancel: input.PushTouchCancel(e.id); break;
            case Type::KeyDown: input.PushKeyDown(static_cast<engine::Key>(e.id)); break;
            case Type::KeyUp: input.PushKeyUp(static_cast<engine::Key>(e.id)); break;
            case Type::MouseMove: input.PushMouseMove(e.position); break;
            case Type::MouseDown: input.PushMouseButtonDown(e.id, e.position); break;
            case Type::MouseUp: input.PushMouseButtonUp(e.id, e.position); break;
            case Type::MouseWheel: input.PushMouseWheel(e.position); break;
            case Type::FocusLost: input.PushFocusLost(); break;
        }
    }
    feeding_ = false;
}

// ---- the replay's session ----

ReplaySetup::~ReplaySetup() {
    std::error_code ec;
    // The session's saved progress lives in this folder, so the object must outlive the session
    // that uses it.
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

int ReplaySetup::Prepare(const Options& given, Options& o) {
    const fs::path path = *given.replay;
    std::string error;
    if (!ReadReplay(path, file_, error)) {
        std::cerr << "station-dash: " << error << "\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "station-dash-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::cerr << "station-dash: no scratch folder for the replay\n";
        return 1;
    }
    scratch_ = pattern;
    if (file_.truncated)
        std::cerr << "station-dash: the recording reached its size limit and stopped after frame " << file_.frames
                  << "; the replay ends there\n";
    if (!file_.prefs.empty()) {
        std::string why;
        const auto bytes = ReadBytes(path.parent_path() / file_.prefs, engine::Preferences::kMaxFileBytes, &why);
        if (!bytes || !WriteBytes(scratch_ / engine::Preferences::kFileName, *bytes)) {
            std::cerr << "station-dash: the saved progress the run started from (" << file_.prefs
                      << ") cannot be read beside " << path.string() << (why.empty() ? "" : ": " + why) << "\n";
            return 2;
        }
    }
    o.dataDir = scratch_.string();
    o.seed = file_.seed;
    o.scene = file_.scene.empty() ? std::nullopt : std::optional<std::string>(file_.scene);
    o.killMode = file_.killMode;
    o.shortRoute = file_.shortRoute;
    o.ads = file_.ads;
    o.lang = file_.lang;
    o.windowWidth = file_.screenWidth;
    o.windowHeight = file_.screenHeight;
    o.frames = file_.frames;
    o.fixedStep = true;
    o.script.reset();
    o.autoplay = false;
    return 0;
}

}  // namespace app
