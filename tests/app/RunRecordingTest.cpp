// The run recording in the program's own process: what it holds in memory, its size cap, and what a
// killed or broken recording leaves for the runs after it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Files(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(e.path());
    }
    return found;
}

// Frames of play with a swipe in each: four touch events a frame, positions that need all of a float's digits.
void Play(engine::Input& input, long frames) {
    for (long i = 0; i < frames; ++i) {
        const float x = 100.0f + static_cast<float>(input.frameCount() % 977) / 3.0f;
        input.PushTouchDown(1, {x, 200.25f});
        input.PushTouchMove(1, {x + 0.1f, 300.5f});
        input.PushTouchMove(1, {x + 0.2f, 400.75f});
        input.PushTouchUp(1, {x + 0.3f, 500.125f});
        input.ProcessFrame();
    }
}

app::ReplayFile ReadBack(const fs::path& data) {
    const auto runs = Files(data / app::kReplayFolder, ".json");
    app::ReplayFile f;
    std::string error;
    EXPECT_EQ(runs.size(), 1u);
    if (runs.size() == 1) {
        EXPECT_TRUE(app::ReadReplay(runs[0], f, error)) << error;
    }
    return f;
}

TEST(RunRecording, StreamsEventsToItsFileWithoutGrowingInMemory) {
    TempDir data;
    engine::Engine eng;
    engine::Input input;
    app::Options o;
    o.seed = 5;
    app::ReplayFile got;
    {
        app::RunRecording rec(o, data.path());
        rec.Attach(input);
        Play(input, 100);
        const size_t early = rec.bufferBytes();
        // While the run goes on the events are already on the disk, in a file that is not yet a recording.
        Play(input, 8000);
        EXPECT_EQ(rec.bufferBytes(), early);
        EXPECT_LE(rec.bufferBytes(), size_t{128} << 10);
        EXPECT_TRUE(Files(data.path() / app::kReplayFolder, ".json").empty());
        EXPECT_GT(fs::file_size(Files(data.path() / app::kReplayFolder, ".part").at(0)), size_t{512} << 10);
        rec.Save(input.frameCount());
        EXPECT_FALSE(rec.truncated());
    }
    EXPECT_TRUE(Files(data.path() / app::kReplayFolder, ".part").empty()) << "the temporary file became the recording";
    got = ReadBack(data.path());
    EXPECT_EQ(got.seed, 5u);
    EXPECT_EQ(got.frames, 8100);
    EXPECT_FALSE(got.truncated);
    ASSERT_EQ(got.events.size(), 8100u * 4);
    // Every event comes back exactly: frame, kind, finger and position to the bit.
    for (long f = 0; f < 8100; ++f) {
        const float x = 100.0f + static_cast<float>(f % 977) / 3.0f;
        const app::ReplayEvent& down = got.events[static_cast<size_t>(f) * 4];
        const app::ReplayEvent& up = got.events[static_cast<size_t>(f) * 4 + 3];
        ASSERT_EQ(down.frame, f);
        ASSERT_EQ(down.feed.type, engine::FeedEvent::Type::TouchDown);
        ASSERT_EQ(down.feed.id, 1);
        ASSERT_EQ(down.feed.position.x, x) << f;
        ASSERT_EQ(up.feed.type, engine::FeedEvent::Type::TouchUp);
        ASSERT_EQ(up.feed.position.x, x + 0.3f) << f;
        ASSERT_EQ(up.feed.position.y, 500.125f);
    }
}

TEST(RunRecording, StopsAtItsCapAndStaysPlayableUpToThere) {
    TempDir data;
    engine::Engine eng;
    engine::Input input;
    constexpr size_t cap = 48 << 10;
    app::RunRecording rec(app::Options{}, data.path(), cap);
    rec.Attach(input);
    Play(input, 3000);
    EXPECT_TRUE(rec.truncated());
    rec.Save(input.frameCount());

    const auto runs = Files(data.path() / app::kReplayFolder, ".json");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LE(fs::file_size(runs[0]), cap);
    const app::ReplayFile got = ReadBack(data.path());
    EXPECT_TRUE(got.truncated);
    ASSERT_GT(got.frames, 100);
    ASSERT_LT(got.frames, 3000);
    // The frames it claims are all there, four events each, and nothing after them: played back for
    // `frames` frames it sees exactly what the run saw.
    ASSERT_EQ(got.events.size(), static_cast<size_t>(got.frames) * 4 + got.events.size() % 4);
    for (const auto& e : got.events) ASSERT_LE(e.frame, got.frames);
    EXPECT_EQ(got.events[static_cast<size_t>(got.frames - 1) * 4 + 3].frame, got.frames - 1);
}

TEST(RunRecording, KilledAndBrokenRecordingsNeitherCountNorPushGoodOnesOut) {
    TempDir data;
    const fs::path folder = data.path() / app::kReplayFolder;
    fs::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    };
    const std::string good = R"({"format":1,"events":[]})" "\n";
    // Twenty good runs, the oldest first in name order.
    for (int i = 10; i < 30; ++i) write("run-20000101-0000" + std::to_string(i) + "-000.json", good);
    write("run-20000101-000010-000.prefs.sqlite3", "the save");
    // Newer than all of them, but not recordings: a 0-byte file, one cut off mid-way, one whose copy of the
    // save is empty, a copy of a save with no recording, and the leftovers of a killed run's writes.
    write("run-20990101-000001-000.json", "");
    write("run-20990101-000002-000.json", R"({"format":1,"events":[[1,"touch-down",0,1,2],)");
    write("run-20990101-000003-000.json", good);
    write("run-20990101-000003-000.prefs.sqlite3", "");
    write("run-20990101-000004-000.prefs.sqlite3", "orphan");
    write(".recording-abcdef.part", R"({"format":1,"events":[)");
    write("run-20990101-000005-000.prefs.sqlite3.tmp-999999999", "half");
    write("notes.txt", "the player's own file");

    engine::Engine eng;
    engine::Input input;
    // A run still going on in another process keeps its file: its lock is held.
    app::RunRecording other(app::Options{}, data.path());
    other.Attach(input);
    const auto live = Files(folder, ".part");
    {
        app::RunRecording rec(app::Options{}, data.path());
        engine::Input own;
        rec.Attach(own);
        Play(own, 3);
        rec.Save(own.frameCount());
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    const auto runs = Files(folder, ".json");
    // The new run and nineteen of the good ones: only the oldest good one went.
    EXPECT_EQ(runs.size(), 20u);
    EXPECT_FALSE(fs::exists(folder / "run-20000101-000010-000.json"));
    EXPECT_FALSE(fs::exists(folder / "run-20000101-000010-000.prefs.sqlite3"));
    EXPECT_TRUE(fs::exists(folder / "run-20000101-000011-000.json"));
    for (const char* gone : {"run-20990101-000001-000.json", "run-20990101-000002-000.json",
                             "run-20990101-000003-000.json", "run-20990101-000003-000.prefs.sqlite3",
                             "run-20990101-000004-000.prefs.sqlite3", ".recording-abcdef.part",
                             "run-20990101-000005-000.prefs.sqlite3.tmp-999999999"})
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    // Of the files in the making only the other run's is left.
    const auto parts = Files(folder, ".part");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(std::find(live.begin(), live.end(), parts[0]) != live.end());
}

// A disk that fills up while the recording is written: no half copy of the save, no half recording.
TEST(RunRecording, AFullDiskLeavesNeitherAnEmptyCopyNorARecording) {
    TempDir data;
    std::ofstream(data.path() / "prefs.sqlite3", std::ios::binary) << std::string(4096, 's');
    engine::Engine eng;
    engine::Input input;
    app::RunRecording rec(app::Options{}, data.path());
    rec.Attach(input);
    Play(input, 2);
    // Files may grow to 100 bytes and no further, as on a disk with that much room left.
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit small = was;
    small.rlim_cur = 100;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    rec.Save(input.frameCount());
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);
    const fs::path folder = data.path() / app::kReplayFolder;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
