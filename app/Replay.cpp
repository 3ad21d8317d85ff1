#include "app/Replay.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <limits>
#include <system_error>
#include <utility>

#include "BuildSettings.h"
#include "engine/core/Json.h"
#include "engine/core/RegularFile.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "text/SettingsManager.h"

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
constexpr int kFormat = 1;

const char* TypeName(Type t) {
    for (auto& [type, name] : kTypeNames)
        if (type == t) return name;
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
    return static_cast<bool>(out.flush());
}

// run-YYYYMMDD-HHMMSS-mmm: names sort in the order the runs ended.
std::string RunStem() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "run-%Y%m%d-%H%M%S", &tm);
    char full[80];
    std::snprintf(full, sizeof full, "%s-%03ld", text, ms);
    return full;
}

// Only the recordings' own names are counted and removed: anything else a player puts there stays.
void Prune(const fs::path& folder) {
    std::vector<fs::path> runs;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (name.rfind("run-", 0) == 0 && p.extension() == ".json") runs.push_back(p);
    }
    if (runs.size() <= kReplaysKept) return;
    std::sort(runs.begin(), runs.end());
    for (size_t i = 0; i + kReplaysKept < runs.size(); ++i) {
        fs::remove(runs[i], ec);
        fs::path prefs = runs[i];
        prefs.replace_extension(".prefs.sqlite3");
        fs::remove(prefs, ec);
    }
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

engine::Json ToJson(const ReplayFile& f) {
    engine::Json j;
    j["format"] = kFormat;
    j["version"] = f.version;
    j["seed"] = f.seed;
    j["scene"] = f.scene;
    j["killMode"] = f.killMode ? engine::Json(*f.killMode) : engine::Json(nullptr);
    j["shortRoute"] = f.shortRoute;
    j["ads"] = f.ads;
    j["lang"] = f.lang;
    j["window"] = {f.windowWidth, f.windowHeight};
    j["screen"] = {f.screenWidth, f.screenHeight};
    j["frames"] = f.frames;
    j["prefs"] = f.prefs.empty() ? engine::Json(nullptr) : engine::Json(f.prefs);
    engine::Json events = engine::Json::array();
    for (const ReplayEvent& e : f.events) {
        if (e.background)
            events.push_back({e.frame, kBackground});
        else
            events.push_back({e.frame, TypeName(e.feed.type), e.feed.id, e.feed.position.x, e.feed.position.y});
    }
    j["events"] = std::move(events);
    return j;
}

}  // namespace

std::string ReplayBuildVersion() { return buildsettings::kVersion; }

bool ReadReplay(const fs::path& path, ReplayFile& f, std::string& error) {
    std::string why;
    const auto bytes = ReadBytes(path, kReplayMaxBytes, &why);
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

RunRecording::RunRecording(const Options& o, const fs::path& dataFolder) : dataFolder_(dataFolder) {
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
    file_.events.reserve(4096);
}

void RunRecording::NoteLanguage() {
    file_.lang = MyGame::SettingsManager::systemLanguage == engine::SystemLanguage::Japanese ? "ja" : "en";
}

RunRecording::~RunRecording() {
    if (input_) input_->feedObserver = nullptr;
    engine::EventBus<engine::ApplicationWillEnterBackground>::Unsubscribe(this);
}

void RunRecording::Attach(engine::Input& input) {
    input_ = &input;
    input.feedObserver = [this](const engine::FeedEvent& e, long frame) {
        file_.events.push_back({frame, false, e});
        return true;
    };
    engine::EventBus<engine::ApplicationWillEnterBackground>::Subscribe(this);
}

void RunRecording::OnEvent(const engine::ApplicationWillEnterBackground&) {
    if (input_) file_.events.push_back({input_->frameCount(), true, {}});
}

void RunRecording::Save(long framesRun) {
    if (discarded_) return;
    file_.frames = framesRun;
    file_.screenWidth = engine::Screen::width;
    file_.screenHeight = engine::Screen::height;
    const fs::path folder = dataFolder_ / kReplayFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string stem = RunStem();
    for (int n = 2; fs::exists(folder / (stem + ".json"), ec); ++n) stem = RunStem() + "-" + std::to_string(n);
    bool ok = !ec;
    if (ok && prefsBytes_) {
        file_.prefs = stem + ".prefs.sqlite3";
        ok = WriteBytes(folder / file_.prefs, *prefsBytes_);
    }
    if (ok) ok = WriteBytes(folder / (stem + ".json"), ToJson(file_).dump() + "\n");
    if (!ok) {
        std::cerr << "station-dash: the run cannot be recorded in " << folder.string() << "\n";
        return;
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
        scale = {static_cast<float>(engine::Screen::width) / static_cast<float>(file_.screenWidth),
                 static_cast<float>(engine::Screen::height) / static_cast<float>(file_.screenHeight)};
    }
    feeding_ = true;
    for (; next_ < file_.events.size() && file_.events[next_].frame <= frame; ++next_) {
        const ReplayEvent& r = file_.events[next_];
        if (r.background) {
            engine::Application::EnterBackground();
            continue;
        }
        engine::FeedEvent e = r.feed;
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
