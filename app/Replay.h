#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/EventBus.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace app {

// One input of a recorded run: an event handed to the Input service, or the notice that the app went to
// the background, with the frame that took it.
struct ReplayEvent {
    long frame = 0;
    bool background = false;
    engine::FeedEvent feed{};
};

// Everything a run needs to be played again exactly: the build that made it, the seed, the options that
// change the run, the saved progress it started from, and its input.
struct ReplayFile {
    std::string version;
    unsigned long long seed = 0;
    std::string scene;
    std::optional<std::string> killMode;
    bool shortRoute = false;
    std::string ads = "ok";
    std::string lang = "en";
    int windowWidth = 540, windowHeight = 960;
    // The drawing surface's pixels, which touch positions are in: the window's, or the headless phone's.
    int screenWidth = 0, screenHeight = 0;
    long frames = 0;
    // The recording reached its size cap and stopped: `frames` are the frames it covers, not the run's.
    bool truncated = false;
    std::string prefs;  // the copy of the saved progress beside the recording; empty: a fresh save
    std::vector<ReplayEvent> events;
};

// Runs kept in the replays folder; older ones go as a new one is written.
inline constexpr size_t kReplaysKept = 20;
// The most one recording's file may hold: at about 40 bytes an event that is hours of play, and the
// folder's twenty stay within 160 MiB.
inline constexpr size_t kReplayMaxBytes = size_t{8} << 20;
inline constexpr const char* kReplayFolder = "replays";
// A recording larger than this is not read back: none is written that large, and its JSON would take many
// times that in memory.
inline constexpr size_t kReplayMaxReadBytes = kReplayMaxBytes + (size_t{1} << 20);

// The build's identity as a recording carries it.
std::string ReplayBuildVersion();

// Reads a recording; on failure `error` says why.
bool ReadReplay(const std::filesystem::path& path, ReplayFile& out, std::string& error);

// Records the run of this session: made before the saved progress is opened (it keeps a copy of the file
// as the run found it), attached once the Input service exists, saved when the run is over. The events go
// to a temporary file in the replays folder as they come, through a buffer of fixed size, so a run of
// hours holds no more of its recording in memory than one of seconds; Save completes the file and gives
// it its name in one rename, so a recording is either whole or not there. At `maxBytes` the recording
// stops: the file then covers the frames before the event that did not fit, and says it was truncated.
class RunRecording : public engine::EventListener<engine::ApplicationWillEnterBackground> {
public:
    RunRecording(const Options& o, const std::filesystem::path& dataFolder, size_t maxBytes = kReplayMaxBytes);
    ~RunRecording() override;
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    void Attach(engine::Input& input);
    // Records the language the run is shown in: the system's or the player's choice, known once the saved
    // settings are open.
    void NoteLanguage();
    // Writes the recording into the replays folder and removes the oldest beyond kReplaysKept. A note on
    // stderr when it cannot be written; the run itself is not affected.
    void Save(long framesRun);
    void OnEvent(const engine::ApplicationWillEnterBackground&) override;
    // The player deleted all data: this session's recording (with its copy of the old progress) is not
    // written.
    static void Discard() { discarded_ = true; }

    // Memory the recording holds for its events, however long the run.
    size_t bufferBytes() const { return buffer_.capacity(); }
    bool truncated() const { return stoppedAt_ >= 0; }

private:
    void Add(long frame, const engine::FeedEvent* feed);
    bool Flush();
    void DropFile();  // closes and removes the temporary file

    ReplayFile file_;
    std::filesystem::path dataFolder_;
    std::filesystem::path temp_;
    std::optional<std::string> prefsBytes_;
    engine::Input* input_ = nullptr;
    static inline bool discarded_ = false;
    std::string buffer_;
    int fd_ = -1;
    size_t bytes_ = 0;  // in the file and the buffer together
    size_t maxBytes_;
    long stoppedAt_ = -1;  // the frame of the first event left out at the cap
    bool broken_ = false;  // the temporary file could not be made or written
    bool firstEvent_ = true;
};

// Plays a recording's input into the Input service at the recorded frames and shuts out every other
// feed (the window's own mouse and keys, a script), so the run sees exactly what the original saw.
class ReplayPlayer : public engine::InputSource {
public:
    explicit ReplayPlayer(ReplayFile file);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void Attach(engine::Input& input);
    void Poll(engine::Input& input) override;

private:
    ReplayFile file_;
    size_t next_ = 0;
    bool feeding_ = false;
    bool warnedScale_ = false;
    engine::Input* input_ = nullptr;
};

// A replay's session: the options of the recorded run, and a scratch data folder holding the copy of the
// saved progress it started from (the player's own progress is never touched), removed at the end.
class ReplaySetup {
public:
    ReplaySetup() = default;
    ~ReplaySetup();
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;

    // Fills `o` from the recording named by given.replay; a window is made the size of the recorded screen.
    // Returns 0, or the exit status after a message.
    int Prepare(const Options& given, Options& o);
    ReplayFile Take() { return std::move(file_); }

private:
    ReplayFile file_;
    std::filesystem::path scratch_;
};

}  // namespace app
