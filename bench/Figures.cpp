/*
 * Measures the game as a whole and prints the results as a table with goals, optionally as JSON
 * too. Headless stages, the layout timing and the swipe test run inside this process. Cold starts
 * and the windowed play run in child processes whose output comes back over a pipe. For the
 * windowed play the program starts itself again with --window-run: the child prints lines of the
 * form "=name values", and the parent turns them back into series. The values of the repetitions
 * are gathered in vectors, reduced to spreads and added to one table, whose missed goals give the
 * return value.
 */
#include "bench/Figures.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <time.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/Allocations.h"
#include "bench/GlDraws.h"
#include "bench/Stage.h"
#include "bench/Table.h"
#include "bench/WholeStage.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "run/AutoPilot.h"
#include "run/GameManager.h"
#include "runstate/RunTally.h"
#include "state/GameManager.h"
#ifdef SD_BENCH_WINDOW
#include "engine/desktop/Platform.h"
#endif

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Frames of the windowed run: the start (countdown, tutorial) sampled for memory, then steady play.
constexpr int kStartFrames = 300;
// Steady play is run twice over this many frames: first with the allocations counted and split,
// then again for the times alone. A windowed run thus plays 600 steady frames after its start.
constexpr int kSteadyFrames = 300;
// The swipes alternate, left at frames 0, 90, 180 and right at 45, 135, 225, so the play keeps
// changing lanes instead of pressing against one side.
constexpr int kSwipeEvery = 45;
// Divides kStartFrames evenly, so the memory rows run 0, 15, 30 up to 300 and the last sampled
// frame gets a row of its own.
constexpr int kMemoryEvery = 15;
// Compared with the output of the started programs byte for byte, so a change of the wording there
// has to be made here too. It is not a part of the text below, so the world's line cannot be
// mistaken for this one.
constexpr const char* kPresented = "First frame presented";
// The game's first frame shows the UI over the cameras' backgrounds; this line comes with the world.
constexpr const char* kWorldPresented = "First frame with the world presented";
// The headless stage: at most this many frames (five minutes of play), allocations counted after the first
// kWarmFrames (the countdown and the climb to full speed).
constexpr int kStageFrames = 9000;
constexpr int kWarmFrames = 300;
// The time one frame may take at 30 frames a second, about 33.3 ms. Logic times are given as a
// share of it: 0.25 ms of logic is 0.75 %, and the 1 % goal allows about 0.33 ms.
constexpr double kFrameMs = 1000.0 / 30;
// The windowed run of several stages: after the steady part the bot plays on to this many stations, or
// until the frame cap (STAGE_FRAMES in bench.sh's environment).
constexpr int kWindowStations = 3;
constexpr int kWindowStageFrames = 900;

// A program started with its standard output and error on one pipe.
struct Child {
    // Stays -1 when the pipe or the fork failed; callers test for that before they read or wait.
    pid_t pid = -1;
    // The read end of the pipe. Whoever called Start owns it and gives it up through Finish, which
    // closes it and reaps the process.
    int fd = -1;
};

// Forks and runs args[0] with the whole list as its arguments. The environment is inherited, so
// variables such as EDGE_SMOOTHING reach a child too. The returned pid tells only that the fork
// worked: a program that cannot be executed shows up later, as exit status 127.
Child Start(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    // The pointers lead into the strings of `args`, which outlive the exec. The list is built
    // before the fork, so that the child has nothing to allocate between fork and exec.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // The child puts both streams on the pipe and drops the two original descriptors. The parent
    // closes its write end just after this block: while it held one open, the stream would never
    // end and ReadUntil would wait until its timeout.
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // No child exists, so the read end is closed here as well; the default Child tells the caller
    // with its pid of -1.
    if (pid < 0) {
        ::close(pipeFds[0]);
        return {};
    }
    return {pid, pipeFds[0]};
}

// Reads until the text `marker` has come (then the time it came) or the stream ends (none). Everything
// read is appended to `out`.
std::optional<Clock::time_point> ReadUntil(const Child& c, std::string& out, const char* marker, int timeoutMs) {
    // Fixed once, so all the reads together share the one time limit; output that keeps trickling
    // in does not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[4096];
    size_t searched = 0;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{c.fd, POLLIN, 0};
        // A timeout or a signal that interrupts the wait leads back to the deadline check, which
        // decides whether to go on.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = ::read(c.fd, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        // Taken as soon as the bytes are here, so the appending and the search do not count in the
        // measured time.
        const auto now = Clock::now();
        out.append(buf, static_cast<size_t>(n));
        // Without a marker the loop just reads to the end of the stream. With one, the search
        // starts 64 bytes before the new data, because a marker can be split over two reads:
        // "First frame pre" and then "sented". A marker must therefore not be longer than about 64
        // characters.
        if (marker && out.find(marker, searched > 64 ? searched - 64 : 0) != std::string::npos) return now;
        searched = out.size();
    }
}

// Waits for the child's end after reading the rest of its output; a child still running after the time
// is stopped. The exit status, or -1; `peakBytes` gets the child's peak resident memory.
int Finish(Child& c, std::string& out, int timeoutMs, double* peakBytes = nullptr) {
    // Set before the remaining output is read, so reading and waiting share one limit rather than
    // getting one each.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The pipe has to be drained before the wait: a child that still has much to print would block
    // on a full pipe and never exit.
    ReadUntil(c, out, nullptr, timeoutMs);
    ::close(c.fd);
    int status = 0;
    rusage usage{};
    // WNOHANG keeps the loop able to look at the deadline. wait4 gives the usage of this one
    // child, where RUSAGE_CHILDREN would give the largest of the children waited for so far.
    while (::wait4(c.pid, &status, WNOHANG, &usage) == 0) {
        // Past the deadline the child is killed and still waited for, so no zombie is left.
        // `peakBytes` is not written on this path, which is why callers start it at 0 and check
        // for more than 0.
        if (Clock::now() > deadline) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, &status, 0);
            return -1;
        }
        ::usleep(2000);
    }
    // Linux gives ru_maxrss in KiB; the figures are kept in bytes until the table.
    if (peakBytes) *peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    // A child ended by a signal has no exit status and counts as -1, so callers see it as a
    // failure like any other status but 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Milliseconds from starting the program to its line saying the first frame is on the screen; its peak
// resident memory in `peakBytes`, and in `worldMs` the milliseconds to the first frame with the world.
std::optional<double> TimeToFirstFrame(const std::vector<std::string>& args, double* peakBytes = nullptr,
                                       std::optional<double>* worldMs = nullptr) {
    // The clock starts before the fork, so creating the process, loading it and its libraries, and
    // opening the window all count.
    const auto start = Clock::now();
    Child c = Start(args);
    if (c.pid < 0) return std::nullopt;
    std::string out;
    const auto presented = ReadUntil(c, out, kPresented, 60000);
    // The world's line is looked for only after the first frame's, with a time limit of its own.
    // If it does not come, `worldMs` stays empty and the first frame's time is still returned.
    if (worldMs && presented) {
        const auto world = ReadUntil(c, out, kWorldPresented, 60000);
        if (world) *worldMs = std::chrono::duration<double, std::milli>(*world - start).count();
    }
    // Runs whether or not the marker came, since the child has to be reaped and its pipe closed in
    // either case.
    const int status = Finish(c, out, 30000, peakBytes);
    // A line that came in time is not enough: a program that presented its frame and then crashed
    // or hung gives no figure, only its output on standard error.
    if (!presented || status != 0) {
        std::fprintf(stderr, "sd_bench: %s gave no first frame (status %d):\n%s\n", args[0].c_str(), status,
                     out.c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*presented - start).count();
}

// Milliseconds from starting the program to its end, which must be a good one.
std::optional<double> TimeToExit(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    Child c = Start(args);
    if (c.pid < 0) return std::nullopt;
    std::string out;
    const int status = Finish(c, out, 60000);
    // Read once the child is reaped and before any report is written, so the time covers the exit
    // but not the printing.
    const auto end = Clock::now();
    if (status != 0) {
        std::fprintf(stderr, "sd_bench: %s failed (status %d):\n%s\n", args[0].c_str(), status, out.c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Reads the Linux link to the running program, so the child is this same build however it was
// called. On an error the path is empty, the exec fails and WindowRun reports status 127.
std::string SelfPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// The raw figures of one windowed run, by name: "rss" holds one value per frame 0..kStartFrames, the
// others one per steady frame.
using Raw = std::map<std::string, std::vector<double>>;

// One repetition of the windowed play in a new process. None when the child could not be started
// or its status was not 0, for instance 3 for no window; the caller then goes on without this
// repetition.
std::optional<Raw> WindowRun(int stageFrames) {
    Child c = Start({SelfPath(), "--window-run", std::to_string(stageFrames)});
    if (c.pid < 0) return std::nullopt;
    std::string out;
    const int status = Finish(c, out, 300000);
    if (status != 0) {
        std::fprintf(stderr, "sd_bench: the windowed run failed (status %d):\n%s\n", status, out.c_str());
        return std::nullopt;
    }
    Raw raw;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // A line "=rss 1000 2000" becomes raw["rss"] = {1000, 2000}, and the numbers end at the
        // first word that is not one. A single figure such as "=wall_ms 4.200" is stored the same
        // way, as a series of one.
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key.front() != '=') continue;  // the game's own lines, if any
        std::vector<double>& values = raw[key.substr(1)];
        for (double v; words >> v;) values.push_back(v);
    }
    return raw;
}

// CPU time of the whole process (every thread: the GL driver's rasterisers too) and of the calling thread.
double ProcessCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// An empty series gives 0 instead of a division by zero.
double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Takes its own copy, so the caller's series keeps the order of its frames.
double Median(std::vector<double> v) { return SpreadOf(std::move(v)).median; }

// max_element returns the end for an empty series, which must not be read; hence the 0.
double Most(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The UI layout's time per frame and its share of the frame, in a headless running stage.
struct LayoutFigure {
    double microsecondsPerFrame = 0;
    // A fraction of the time spent in Engine::Step, from 0 to 1; the table multiplies it by 100.
    double share = 0;
    bool measured = false;  // the run was in progress in every frame measured
};

// Plays 300 frames to get past the countdown, then measures 600 frames of lane changes. The layout
// clock is armed before the scene is loaded and closed right after. A run that is not in progress
// after some measured frame yields the default result, with `measured` false, which the caller
// leaves out.
LayoutFigure HeadlessLayout() {
    engine::Engine eng;
    PrepareProcess();
    MyGame::GameManager::killMode = MyGame::KillMode::none;  // a hit would end the run the frames measure
    LayoutClock layout;
    layout.Arm(eng);
    LoadMainScene(eng, false);
    layout.Close(eng);
    eng.Run(300);
    // Resets after the warm-up, and stepSeconds starts from 0 here as well, so both sides of the
    // share are about the same 600 frames.
    layout.Reset();
    auto& script = engine::ScriptedInput::Get();
    double stepSeconds = 0;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
        if (i % kSwipeEvery == 0)
            script.Swipe(script.frame(), i % (2 * kSwipeEvery) == 0 ? engine::SwipeDirection::Left
                                                                     : engine::SwipeDirection::Right);
        // Only the step is timed; queuing the swipe before it and looking at the game's status
        // after it stay outside.
        const auto start = Clock::now();
        eng.Step(1.0 / 30);
        stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        const auto* gm = Trevik::Kelvor::GameManager::Instance();
        // One such frame discards the whole measurement rather than itself alone, since a menu or
        // a result screen has another layout than play.
        if (!gm || gm->Status != Trevik::Kelvor::GameStatus::GameInProgress) return {};  // not a figure
    }
    // Seconds over the 600 frames become microseconds per frame: 0.06 s in all is 100 us a frame.
    return {layout.seconds() * 1e6 / kFrames, stepSeconds > 0 ? layout.seconds() / stepSeconds : 0, true};
}

}  // namespace

// The child's side of WindowRun. Its figures go to standard output as lines that begin with "=";
// other lines are passed over by the parent and seen only if the run fails. The order is fixed:
// window opened, start frames for memory, steady frames for allocations, steady frames for times,
// then the bot's play for the peak. Returns 0, or 3 when there is no window to measure in.
int WindowRunChild(int stageFrames) {
#ifndef SD_BENCH_WINDOW
    std::printf("built without the desktop platform\n");
    return 3;
#else
    const std::filesystem::path data = FreshFolder("data");
    {
        // A scope of its own, so that on the normal path the platform and then the engine are
        // destroyed before the data folder is removed below.
        engine::Engine eng;
        PrepareProcess(data);
        // Steady play: obstacles let the train through, so the run neither ends nor pauses on a hit.
        MyGame::GameManager::killMode = MyGame::KillMode::none;
        LoadMainScene(eng, true);
        engine::desktop::Platform platform;
        engine::desktop::PlatformOptions po;
        po.paced = false;                 // the game's own frames, as fast as they come
        po.fixedFrameSeconds = 1.0 / 30;  // each one the game's 1/30 s, so every run plays the same
        po.openLinks = false;
        // EDGE_SMOOTHING=multisample|off in the environment overrides the renderer's choice, to compare.
        if (const char* e = std::getenv("EDGE_SMOOTHING"); e && *e)
            po.edgeSmoothing = engine::desktop::EdgeSmoothingFromName(e).value_or(engine::desktop::EdgeSmoothing::Auto);
        // This exit skips the removal at the end of the function and so does its own.
        if (!platform.Open(po)) {
            std::printf("no window: %s\n", platform.error().c_str());
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            return 3;
        }
        // Filled in place: the samples must not allocate while they are taken.
        std::vector<double> rss(kStartFrames + 1), allocs(kSteadyFrames), ours(kSteadyFrames),
            driver(kSteadyFrames), other(kSteadyFrames), cOurs(kSteadyFrames), cDriver(kSteadyFrames),
            cOther(kSteadyFrames), draws(kSteadyFrames), glDraws(kSteadyFrames), instanced(kSteadyFrames),
            instances(kSteadyFrames), triangles(kSteadyFrames);
        const auto* gm = Trevik::Kelvor::GameManager::Instance();
        int notRunning = 0;  // steady frames after which the run was not in progress
        // The value before the first frame, with the window already open. That makes 301 values,
        // and the growth in frame f is rss[f] - rss[f - 1], from frame 1 on.
        rss[0] = static_cast<double>(ResidentBytes());
        for (int f = 1; f <= kStartFrames; ++f) {
            platform.RunFrame(eng);
            rss[static_cast<size_t>(f)] = static_cast<double>(ResidentBytes());
        }
        auto& script = engine::ScriptedInput::Get();
        // Shared by the two steady loops, so the frames that are timed have the same lane changes
        // as those whose allocations are counted: seven in 300 frames, at 0, 45 and so on to 270.
        auto swipe = [&](int i) {
            if (i % kSwipeEvery == 0)
                script.Swipe(script.frame(), i % (2 * kSwipeEvery) == 0 ? engine::SwipeDirection::Left
                                                                         : engine::SwipeDirection::Right);
        };
        for (int i = 0; i < kSteadyFrames; ++i) {
            swipe(i);
            // Read after the swipe is queued, so what the script may allocate for it is not
            // charged to the frame.
            const long before = ThreadAllocations();
            const long glBefore = GlDrawCalls();
            TraceFrame(i);
            // Begin and End stand directly around the frame, so the split holds the frame's
            // allocations and not those of the bookkeeping around it.
            BeginSplit();
            platform.RunFrame(eng);
            const AllocationSplit split = EndSplit();
            const auto u = static_cast<size_t>(i);
            glDraws[u] = static_cast<double>(GlDrawCalls() - glBefore);
            gm = Trevik::Kelvor::GameManager::Instance();
            // Counts on through the timed loop too, so one number speaks for all 600 steady
            // frames. A missing game manager counts as not running.
            if (!gm || gm->Status != Trevik::Kelvor::GameStatus::GameInProgress) ++notRunning;
            allocs[u] = static_cast<double>(ThreadAllocations() - before);
            ours[u] = static_cast<double>(split.cxx.ours);
            driver[u] = static_cast<double>(split.cxx.driver);
            other[u] = static_cast<double>(split.cxx.other);
            cOurs[u] = static_cast<double>(split.c.ours);
            cDriver[u] = static_cast<double>(split.c.driver);
            cOther[u] = static_cast<double>(split.c.other);
            // Belongs to the frame just run, so it is copied into the series before the next one.
            // These are the scene's draws; glDraws above counts every GL draw of the frame.
            const engine::RenderStats& s = platform.lastFrame().scene;
            draws[u] = s.drawCalls;
            instanced[u] = s.instancedDraws;
            instances[u] = s.instances;
            triangles[u] = static_cast<double>(s.triangles);
        }
        // The times over as many frames more of the same play, with nothing of the benchmark's in them:
        // splitting the allocations walks the stack of every one the driver makes (hundreds a frame), which
        // would count as the game's main-thread time.
        const double processCpuStart = ProcessCpuSeconds(), mainCpuStart = ThreadCpuSeconds();
        const auto wallStart = Clock::now();
        for (int i = 0; i < kSteadyFrames; ++i) {
            swipe(i);
            platform.RunFrame(eng);
            gm = Trevik::Kelvor::GameManager::Instance();
            if (!gm || gm->Status != Trevik::Kelvor::GameStatus::GameInProgress) ++notRunning;
        }
        // Turns the seconds of the whole loop into milliseconds per frame: 1.5 s over 300 frames
        // is 1.5 * 3.333 = 5 ms.
        const double perFrame = 1000.0 / kSteadyFrames;
        std::printf("=cpu_process_ms %.3f\n", (ProcessCpuSeconds() - processCpuStart) * perFrame);
        std::printf("=cpu_main_ms %.3f\n", (ThreadCpuSeconds() - mainCpuStart) * perFrame);
        std::printf("=wall_ms %.3f\n", std::chrono::duration<double>(Clock::now() - wallStart).count() * perFrame);
        std::printf("=samples %d\n", platform.samples());
        // One line for a whole series. The values are counts and bytes, so nothing is lost by
        // printing them without decimals. It runs after both loops, which keeps the printing out
        // of the figures.
        auto put = [](const char* key, const std::vector<double>& v) {
            std::printf("=%s", key);
            for (double x : v) std::printf(" %.0f", x);
            std::printf("\n");
        };
        put("rss", rss);
        put("allocs", allocs);
        put("allocs_ours", ours);
        put("allocs_driver", driver);
        put("allocs_other", other);
        put("malloc_ours", cOurs);
        put("malloc_driver", cDriver);
        put("malloc_other", cOther);
        put("draws", draws);
        put("gl_draws", glDraws);
        std::printf("=steady_not_running %d\n", notRunning);
        put("instanced", instanced);
        put("instances", instances);
        put("triangles", triangles);
        // Then the bot plays on through stations, for the peak of a run of several stages.
        Trevik::Kelvor::AutoPilot bot;
        // Attached only now: during the steady frames the swipes alone were to steer, so that each
        // run changes lanes at the same frames.
        bot.Attach(eng);
        // The tally may already hold stations from the frames before, so progress is measured as
        // the difference from here.
        const int stationsBefore = Trevik::Kelvor::RunTally::stationsReached;
        int played = 0;
        // Ends at the third further station or at the frame cap, whichever comes first; `played`
        // is then the number of frames actually run.
        for (; played < stageFrames &&
               Trevik::Kelvor::RunTally::stationsReached - stationsBefore < kWindowStations;
             ++played)
            platform.RunFrame(eng);
        bot.Detach();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // The highest resident memory of the process so far, so loading, the steady play and the
        // bot's stages all count in it. The next line is what is resident at this moment, which
        // can be less.
        std::printf("=peak_rss %.0f\n", static_cast<double>(usage.ru_maxrss) * 1024.0);
        std::printf("=end_rss %.0f\n", static_cast<double>(ResidentBytes()));
        std::printf("=stage_frames %d\n", played);
        std::printf("=stations %d\n", Trevik::Kelvor::RunTally::stationsReached - stationsBefore);
        gm = Trevik::Kelvor::GameManager::Instance();
        std::printf("=status %d\n", gm ? static_cast<int>(gm->Status) : -1);
        platform.Close();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
#endif
}

// Prints one stage's allocations without a table or goals, and returns 0 whatever the counts are.
// Frame cap and warm-up are those of the whole-run figures, so seed 1 here is the stage of their
// first headless repetition.
int PrintStageAllocations(int seed) {
    const StageFigures f = HeadlessStage(static_cast<unsigned long long>(seed), kStageFrames, kWarmFrames);
    double all = 0, ours = 0, mallocOurs = 0, mallocOther = 0;
    for (double a : f.steadyAllocs) all += a;
    for (double a : f.steadyOurs) ours += a;
    for (double a : f.steadyMallocOurs) mallocOurs += a;
    for (double a : f.steadyMallocOther) mallocOther += a;
    std::printf("stage of seed %d: %d frames, %zu steady, status %d\n", seed, f.frames, f.steadyAllocs.size(),
                f.status);
    // A stage that ended within the warm-up has no steady frames; the per-frame values are then 0.
    std::printf("allocations in steady frames: %.0f (%.3f a frame), the game's own %.0f (%.3f a frame)\n", all,
                f.steadyAllocs.empty() ? 0 : all / static_cast<double>(f.steadyAllocs.size()), ours,
                f.steadyOurs.empty() ? 0 : ours / static_cast<double>(f.steadyOurs.size()));
    // Given apart because the ending frame saves the game, work that does not belong to steady
    // play.
    std::printf("allocations in the frame that ended the stage: %.0f, the game's own %.0f\n", f.endAllocs,
                f.endOurs);
    std::printf("malloc calls in steady frames: the game's code %.0f, libraries %.0f\n", mallocOurs, mallocOther);
    return 0;
}

// The machine's load as the figures are taken: the 1-minute load average against the cores.
std::string MachineLoad() {
    double one = -1;
    // The file begins with the 1-minute average: from "0.52 0.58 0.59" only 0.52 is read and shown
    // as "load 0.5". If it cannot be opened or read the load is shown as -1.0, and the figures are
    // taken all the same.
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = -1;
        std::fclose(f);
    }
    char text[64];
    std::snprintf(text, sizeof text, "load %.1f on %ld cores", one, ::sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

// The text has 20 characters, well within the buffer. UTC makes reports from machines in different
// time zones comparable.
std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &tm);
    return text;
}

// Adds the sections in turn: headless stage, layout, swipe, cold starts of processes that end at
// once, then the windowed play, windowed cold starts and memory. Without the desktop platform or a
// display it stops before the window part. Returns the number of missed goals, which main turns
// into exit status 1 unless --no-goals was given.
int PrintWholeRunFigures(int repetitions, const std::string& jsonPath) {
    // "--repetitions=0" or a text without a number arrives as 0 and becomes 1, so the headless
    // series below are not empty.
    repetitions = std::max(1, repetitions);
    // Taken before the first measurement, since the benchmark itself raises the load average.
    const std::string startLoad = MachineLoad();
    std::printf("\nWhole-run figures, %d repetitions each\n", repetitions);
    std::printf("  %-52s %10s %10s %10s\n", "", "min", "median", "max");
    Table t;

    // ---- headless: a whole autoplayed stage ----
    char title[200];
    std::snprintf(title, sizeof title,
                  "headless, the bot playing a whole stage from the countdown (until the station, the end of the "
                  "run or %d frames), seeds 1..%d",
                  kStageFrames, repetitions);
    t.Section(title);
    std::vector<double> medMs, p99Ms, medShare, p99Share, allocMean, allocMost, oursMean, oursMost, endAllocs,
        mallocOurs, mallocOther, frames, stations;
    for (int r = 0; r < repetitions; ++r) {
        // Repetition r plays seed r + 1, so the spread shows how stages differ, while another run
        // of the benchmark gets the same seeds.
        const StageFigures f = HeadlessStage(static_cast<unsigned long long>(r + 1), kStageFrames, kWarmFrames);
        const double med = Quantile(f.frameMs, 0.5), p99 = Quantile(f.frameMs, 0.99);
        medMs.push_back(med);
        p99Ms.push_back(p99);
        medShare.push_back(med / kFrameMs * 100);
        p99Share.push_back(p99 / kFrameMs * 100);
        allocMean.push_back(Mean(f.steadyAllocs));
        allocMost.push_back(Most(f.steadyAllocs));
        oursMean.push_back(Mean(f.steadyOurs));
        oursMost.push_back(Most(f.steadyOurs));
        endAllocs.push_back(f.endAllocs);
        mallocOurs.push_back(Mean(f.steadyMallocOurs));
        mallocOther.push_back(Mean(f.steadyMallocOther));
        frames.push_back(f.frames);
        // As 1 or 0 the answer fits the table like a number: a minimum of 1 says that every
        // repetition reached its station, a median of 1 that at least half did.
        stations.push_back(f.stationReached ? 1 : 0);
    }
    t.Add("logic_ms_median", "logic time per frame, median (ms)", SpreadOf(medMs), 3);
    t.Add("logic_ms_p99", "logic time per frame, p99 (ms)", SpreadOf(p99Ms), 3);
    t.Add("logic_share_median", "logic share of the 33.3 ms frame, median (%)", SpreadOf(medShare), 2);
    t.Add("logic_share_p99", "logic share of the 33.3 ms frame, p99 (%)", SpreadOf(p99Share), 2, Goal::AtMost(1, "<= 1 %"));
    t.Add("allocs_headless", "heap allocations per steady frame, headless, all", SpreadOf(allocMean), 2);
    t.Add("allocs_headless_worst", "heap allocations in the worst steady frame, headless", SpreadOf(allocMost), 0);
    t.Add("allocs_headless_ours", "  of them asked for by the game's code, per frame", SpreadOf(oursMean), 2, Goal::Exactly(0, "0"));
    t.Add("allocs_headless_ours_worst", "  of them the game's, in the worst frame", SpreadOf(oursMost), 0, Goal::Exactly(0, "0"));
    t.Add("malloc_headless_ours", "malloc per steady frame, headless, the game's code", SpreadOf(mallocOurs), 2,
          Goal::Exactly(0, "0"));
    t.Add("malloc_headless_other", "  libraries' (SQLite, OpenSSL), per frame", SpreadOf(mallocOther), 2);
    t.Add("allocs_headless_stage_end", "allocations in the frame ending the stage (saves)", SpreadOf(endAllocs),
          0);
    t.Add("stage_frames", "frames of the stage", SpreadOf(frames), 0);
    t.Add("stage_station_reached", "station reached (1) or not (0)", SpreadOf(stations), 0);
    if (std::all_of(stations.begin(), stations.end(), [](double s) { return s == 0; }))
        t.Note("no headless run reached its station within the frame cap: the logic figures are of a run that "
               "goes on at full speed");

    std::vector<double> layoutUs, layoutShare;
    for (int r = 0; r < repetitions; ++r) {
        const LayoutFigure f = HeadlessLayout();
        // Such a repetition is left out rather than entered as 0, which would pull the spread
        // down.
        if (!f.measured) continue;
        layoutUs.push_back(f.microsecondsPerFrame);
        layoutShare.push_back(f.share * 100);
    }
    t.Add("ui_layout_us", "UI layout per headless frame (us)", SpreadOf(layoutUs), 1);
    t.Add("ui_layout_share", "UI layout share of a headless frame (%)", SpreadOf(layoutShare), 1);

    std::vector<double> swipe;
    for (int r = 0; r < repetitions; ++r) {
        const int n = SwipeToLaneFrames(static_cast<unsigned long long>(r + 1));
        // A negative result is not a number of frames and is left out. 0 is a real figure, and the
        // one the goal asks for: the lane movement began in the frame of the swipe.
        if (n >= 0) swipe.push_back(n);
    }
    t.Add("swipe_to_lane_frames", "swipe to first lane movement (frames)", SpreadOf(swipe), 0, Goal::Exactly(0, "0 (same frame)"));

    // ---- cold start of processes that end at once, against a bare process ----
    const std::string game = std::string(SD_BINARY_DIR) + "/app/station-dash";
    const std::string bareProcess = std::string(SD_BINARY_DIR) + "/bench/sd_bare_process";
    // Shared by the headless, dump and windowed starts and removed by `finish`, so every return
    // below has to go through it.
    const std::filesystem::path data = FreshFolder("first-frame");
    const std::vector<std::string> headlessArgs = {game, "--headless", "--frames", "1", "--data-dir", data.string()};
    const std::vector<std::string> dumpArgs = {game, "--dump-save", "--data-dir", data.string()};
    TimeToExit(headlessArgs);  // warm: the file cache, and a saved game to start from
    TimeToExit({bareProcess});
    std::vector<double> procMs, headlessMs, dumpMs, headlessRatio, dumpRatio;
    // The three programs take turns within a repetition, so a slow spell of the machine touches
    // them alike. Each ratio is formed from one repetition's pair before the median is taken: 50
    // ms against a bare 2 ms is 25. A failed start drops only the values that need it.
    for (int r = 0; r < repetitions; ++r) {
        const auto b = TimeToExit({bareProcess});
        const auto h = TimeToExit(headlessArgs);
        const auto d = TimeToExit(dumpArgs);
        if (b) procMs.push_back(*b);
        if (h) headlessMs.push_back(*h);
        if (d) dumpMs.push_back(*d);
        if (b && h && *b > 0) headlessRatio.push_back(*h / *b);
        if (b && d && *b > 0) dumpRatio.push_back(*d / *b);
    }
    t.Section("cold start: exec to the end of the first frame (headless) or to the printed save, against a bare "
              "process start");
    t.Add("start_headless_ms", "exec to exit, --headless --frames 1 (ms)", SpreadOf(headlessMs), 1);
    t.Add("start_dump_save_ms", "exec to exit, --dump-save (ms)", SpreadOf(dumpMs), 1);
    t.Add("start_bare_process_ms", "exec to exit, bare process (ms)", SpreadOf(procMs), 2);
    t.Add("start_headless_ratio", "ratio, headless start / bare process", SpreadOf(headlessRatio), 1);
    t.Add("start_dump_save_ratio", "ratio, --dump-save / bare process", SpreadOf(dumpRatio), 1);

    // The common end of each way out: removes the data folder, prints the load and the missed
    // goals, and writes the JSON. It has to be called last, as figures added to the table
    // afterwards would be in neither.
    const auto finish = [&] {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        const std::string load = startLoad + " at the start, " + MachineLoad() + " at the end";
        std::printf("\nMeasured %s, %s\n", UtcNow().c_str(), load.c_str());
        const std::vector<std::string> missed = t.Missed();
        if (!missed.empty()) {
            std::printf("Missed goals:\n");
            for (const std::string& m : missed) std::printf("  %s\n", m.c_str());
        }
        // "--json=" with nothing after it means no file. A file that cannot be written is reported
        // but does not change the number of missed goals.
        if (!jsonPath.empty()) {
            if (t.WriteJson(jsonPath, repetitions, UtcNow(), load))
                std::printf("\nThe same figures as JSON: %s\n", jsonPath.c_str());
            else
                std::fprintf(stderr, "sd_bench: cannot write %s\n", jsonPath.c_str());
        }
        return static_cast<int>(missed.size());
    };

#ifndef SD_BENCH_WINDOW
    // The preprocessor leaves this return in place, so the window part below is still compiled in
    // such a build but not reached.
    t.Note("built without the desktop platform: no window figures");
    return finish();
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        t.Note("no display: the window figures need DISPLAY, e.g. under Xvfb; bench.sh starts one");
        return finish();
    }

    // ---- the desktop renderer in a window ----
    int stageFrames = kWindowStageFrames;
    // Only a positive number replaces the default; "0", a negative number or a word leaves it at
    // 900 frames.
    if (const char* e = std::getenv("STAGE_FRAMES"); e && std::atoi(e) > 0) stageFrames = std::atoi(e);
    std::vector<double> wAllocMean, wAllocMost, wOursMean, wOursMost, wDriverMean, wDriverMost, wOtherMean,
        wMallocOurs, wMallocDriver, wMallocDriverMost, wMallocOther, draws, instanced, instances, triangles, peakMb, endMb,
        wFrames, wStations, sceneDraws, sceneShare, steadyRunning, cpuProcess, cpuMain, wallMs, samples;
    std::vector<std::vector<double>> rss;
    for (int r = 0; r < repetitions; ++r) {
        const auto raw = WindowRun(stageFrames);
        // WindowRun has already printed the reason. The series below then have fewer values than
        // there are repetitions.
        if (!raw) continue;
        const auto get = [&](const char* key) {
            const auto it = raw->find(key);
            return it == raw->end() ? std::vector<double>{} : it->second;
        };
        // For figures that come as one value. A missing one reads as -1, which keeps it apart from
        // a true 0.
        const auto one = [&](const char* key) {
            const auto v = get(key);
            return v.empty() ? -1.0 : v.front();
        };
        const auto a = get("allocs");
        wAllocMean.push_back(Mean(a));
        wAllocMost.push_back(Most(a));
        wOursMean.push_back(Mean(get("allocs_ours")));
        wOursMost.push_back(Most(get("allocs_ours")));
        wDriverMean.push_back(Mean(get("allocs_driver")));
        wDriverMost.push_back(Most(get("allocs_driver")));
        wOtherMean.push_back(Mean(get("allocs_other")));
        wMallocOurs.push_back(Mean(get("malloc_ours")));
        wMallocDriver.push_back(Mean(get("malloc_driver")));
        wMallocDriverMost.push_back(Most(get("malloc_driver")));
        wMallocOther.push_back(Mean(get("malloc_other")));
        draws.push_back(Median(get("gl_draws")));
        sceneDraws.push_back(Median(get("draws")));
        // Medians of the same run: 60 scene draws of 80 in all are 75 %. With no GL draws there is
        // nothing to divide by, and the run adds no share.
        if (draws.back() > 0) sceneShare.push_back(sceneDraws.back() / draws.back() * 100);
        // Only a reported 0 counts as running throughout. If the line is missing, -1 is not 0
        // either, and the goal of 1 is missed instead of passing unnoticed.
        steadyRunning.push_back(one("steady_not_running") == 0 ? 1 : 0);
        cpuProcess.push_back(one("cpu_process_ms"));
        cpuMain.push_back(one("cpu_main_ms"));
        wallMs.push_back(one("wall_ms"));
        samples.push_back(one("samples"));
        instanced.push_back(Median(get("instanced")));
        instances.push_back(Median(get("instances")));
        triangles.push_back(Median(get("triangles")));
        peakMb.push_back(one("peak_rss") / (1024.0 * 1024.0));
        endMb.push_back(one("end_rss") / (1024.0 * 1024.0));
        wFrames.push_back(one("stage_frames"));
        wStations.push_back(one("stations"));
        rss.push_back(get("rss"));
    }
    std::snprintf(title, sizeof title,
                  "desktop renderer, 540x960 window, frames of 1/30 s unpaced; steady play: %d frames from frame %d, "
                  "a lane change every %d frames",
                  kSteadyFrames, kStartFrames, kSwipeEvery);
    t.Section(title);
    t.Add("allocs_window", "heap allocations per steady frame, window, all", SpreadOf(wAllocMean), 2);
    t.Add("allocs_window_worst", "heap allocations in the worst steady frame, window", SpreadOf(wAllocMost), 0);
    t.Add("allocs_window_ours", "  of them asked for by the game's code, per frame", SpreadOf(wOursMean), 2, Goal::Exactly(0, "0"));
    t.Add("allocs_window_ours_worst", "  of them the game's, in the worst frame", SpreadOf(wOursMost), 0, Goal::Exactly(0, "0"));
    t.Add("allocs_window_driver", "  of them the GL driver's (Mesa, LLVM), per frame", SpreadOf(wDriverMean), 2);
    t.Add("allocs_window_driver_worst", "  of them the driver's, in the worst frame", SpreadOf(wDriverMost), 0);
    t.Add("allocs_window_other", "  of them other libraries' (SDL2, X11), per frame", SpreadOf(wOtherMean), 2);
    t.Add("malloc_window_ours", "malloc per steady frame, window, the game's code", SpreadOf(wMallocOurs), 2,
          Goal::Exactly(0, "0"));
    t.Add("malloc_window_driver", "  the GL driver's (Mesa, LLVM), per frame", SpreadOf(wMallocDriver), 2);
    t.Add("malloc_window_driver_worst", "  the driver's, in the worst frame", SpreadOf(wMallocDriverMost), 0);
    t.Add("malloc_window_other", "  other libraries' (SDL2, X11, SQLite), per frame", SpreadOf(wMallocOther),
          2);
    t.Add("window_samples", "multisampling of the picture (samples a pixel; EDGE_SMOOTHING)", SpreadOf(samples), 0);
    t.Add("cpu_process_ms", "process CPU per steady frame, every thread (ms)", SpreadOf(cpuProcess), 2);
    t.Add("cpu_main_ms", "main-thread CPU per steady frame (ms)", SpreadOf(cpuMain), 2);
    t.Add("wall_ms", "wall time per steady frame, unpaced (ms)", SpreadOf(wallMs), 2);
    t.Add("window_steady_in_progress", "the run in progress in every steady frame (1) or not (0)",
          SpreadOf(steadyRunning), 0, Goal::Exactly(1, "1"));
    t.Add("draws", "GL draws per frame, all (scene, sky, UI)", SpreadOf(draws), 0, Goal::AtMost(100, "<= 100"));
    t.Add("draws_scene", "  of them the scene's (shadow passes included)", SpreadOf(sceneDraws), 0);
    t.Add("draws_scene_share", "  the scene's share (%)", SpreadOf(sceneShare), 0);
    t.Add("instanced_draws", "instanced draws per frame", SpreadOf(instanced), 0);
    t.Add("instances", "objects drawn per frame (instances)", SpreadOf(instances), 0);
    t.Add("triangles", "triangles per frame", SpreadOf(triangles), 0);
    std::snprintf(title, sizeof title,
                  "then the bot plays on in the window: to %d stations or %d more frames (STAGE_FRAMES)",
                  kWindowStations, stageFrames);
    t.Section(title);
    // The goal is set in decimal megabytes and the table is in MiB, so the limit is converted:
    // 120,000,000 / 1,048,576 is about 114.4.
    t.Add("peak_rss_mib", "peak resident memory of the windowed run (MiB)", SpreadOf(peakMb), 1,
          Goal::AtMost(120e6 / (1024.0 * 1024.0), "<= 120 MB (114.4 MiB)"));
    t.Add("end_rss_mib", "resident memory at its end (MiB)", SpreadOf(endMb), 1);
    t.Add("window_stage_frames", "frames the bot played", SpreadOf(wFrames), 0);
    t.Add("window_stations", "stations it reached", SpreadOf(wStations), 0);

    // exec -> first presented frame, the game and the bare window taking turns so both see the same machine.
    const std::string bare = std::string(SD_BINARY_DIR) + "/bench/sd_bare_window";
    // Two frames rather than one, so the run can go on from the first presented frame to the one
    // with the world, the second time TimeToFirstFrame looks for.
    const std::vector<std::string> gameArgs = {game, "--frames", "2", "--verbose", "--data-dir", data.string()};
    TimeToFirstFrame({bare});  // warm: the file cache and the X server
    TimeToFirstFrame(gameArgs);
    std::vector<double> bareMs, gameMs, ratio, worldMs, worldRatio, bareMb, gameFirstMb;
    for (int r = 0; r < repetitions; ++r) {
        double bareBytes = 0, gameBytes = 0;
        std::optional<double> w;
        const auto b = TimeToFirstFrame({bare}, &bareBytes);
        const auto g = TimeToFirstFrame(gameArgs, &gameBytes, &w);
        if (b) bareMs.push_back(*b);
        if (g) gameMs.push_back(*g);
        if (b && g && *b > 0) ratio.push_back(*g / *b);
        if (w) worldMs.push_back(*w);
        if (b && w && *b > 0) worldRatio.push_back(*w / *b);
        // The bytes are still 0 when no peak was taken, and such a value must not enter the floor.
        if (b && bareBytes > 0) bareMb.push_back(bareBytes / (1024.0 * 1024.0));
        if (g && gameBytes > 0) gameFirstMb.push_back(gameBytes / (1024.0 * 1024.0));
    }
    t.Section("cold start, windowed: exec to the first presented frame, against a bare SDL2 + GL ES window");
    t.Add("start_window_ms", "exec to first presented frame, station-dash (ms)", SpreadOf(gameMs), 1, Goal::AtMost(300, "<= 300 ms"));
    t.Add("start_bare_window_ms", "exec to first presented frame, bare SDL2+GLES (ms)", SpreadOf(bareMs), 1);
    t.Add("start_window_ratio", "ratio, station-dash / bare window", SpreadOf(ratio), 2, Goal::AtMost(2, "<= 2"));
    t.Add("start_window_world_ms", "exec to the first frame with the world, station-dash (ms)", SpreadOf(worldMs), 1);
    t.Add("start_window_world_ratio", "ratio, first frame with the world / bare window", SpreadOf(worldRatio), 2,
          Goal::AtMost(2.5, "<= 2.5"));

    // The floor of the memory: what SDL2, the GL driver and one presented frame take by themselves.
    std::vector<double> rssRatio;
    // The windowed runs and the bare windows were not taken in pairs, so each run's peak is set
    // against the median of the floor: 90 MiB over 60 MiB is 1.5. With no bare window measured the
    // ratio stays empty.
    const double floorMb = SpreadOf(bareMb).median;
    if (floorMb > 0)
        for (double p : peakMb) rssRatio.push_back(p / floorMb);
    t.Section("peak resident memory against the bare SDL2 + GL ES window that presents one frame (the floor)");
    t.Add("peak_rss_floor_mib", "peak resident memory, bare SDL2+GLES window (MiB)", SpreadOf(bareMb), 1);
    t.Add("peak_rss_first_frame_mib", "peak resident memory, station-dash --frames 2 (MiB)", SpreadOf(gameFirstMb), 1);
    t.Add("peak_rss_ratio", "ratio, windowed run's peak / floor", SpreadOf(rssRatio), 2);

    std::snprintf(title, sizeof title,
                  "resident memory of the windowed run (MiB), every %d frames (the countdown ends near frame 120)",
                  kMemoryEvery);
    t.Section(title);
    for (int f = 0; f <= kStartFrames; f += kMemoryEvery) {
        std::vector<double> at;
        // A run that sent no memory series, or a shorter one, has no value for this frame and is
        // passed over.
        for (const auto& series : rss)
            if (static_cast<size_t>(f) < series.size()) at.push_back(series[static_cast<size_t>(f)] / (1024.0 * 1024.0));
        char key[32], label[48];
        std::snprintf(key, sizeof key, "rss_mib_frame_%d", f);
        std::snprintf(label, sizeof label, "  frame %3d", f);
        t.Add(key, label, SpreadOf(at), 1);
    }
    // The steps themselves: every frame in which the median run grew by more than 1 MiB.
    for (size_t f = 1; f <= static_cast<size_t>(kStartFrames); ++f) {
        std::vector<double> growth;
        // The growth is taken within each run and only then compared, since the difference of two
        // medians could mix different runs. Growths of 0.2, 1.5 and 3.0 MiB have the median 1.5,
        // so the frame is listed; a jump in one run of three is not.
        for (const auto& series : rss)
            if (f < series.size()) growth.push_back((series[f] - series[f - 1]) / (1024.0 * 1024.0));
        const Spread g = SpreadOf(growth);
        // The empty case is tested first, as there is no median to compare then. Frames in which
        // memory shrank or grew by up to 1 MiB get no row, so the number of these rows changes
        // from run to run.
        if (g.empty() || g.median <= 1.0) continue;
        char key[32], label[48];
        std::snprintf(key, sizeof key, "rss_growth_mib_frame_%zu", f);
        std::snprintf(label, sizeof label, "  growth in frame %zu", f);
        t.Add(key, label, g, 1);
    }
    return finish();
}

}  // namespace bench
