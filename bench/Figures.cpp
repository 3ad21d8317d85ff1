#include "bench/Figures.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Stage.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "run/GameManager.h"
#ifdef SD_BENCH_WINDOW
#include "engine/desktop/Platform.h"
#endif

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Frames of the windowed run: the start (countdown, tutorial) sampled for memory, then steady play.
constexpr int kStartFrames = 300;
constexpr int kSteadyFrames = 300;
constexpr int kSwipeEvery = 45;
constexpr int kMemoryEvery = 15;
constexpr const char* kPresented = "First frame presented";

struct Spread {
    double min = 0, median = 0, max = 0;
    bool empty = true;
};

Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.empty = false;
    return s;
}

void Row(const char* what, const Spread& s, int decimals, const char* note = "") {
    if (s.empty) {
        std::printf("  %-48s (no figure)\n", what);
        return;
    }
    std::printf("  %-48s %10.*f %10.*f %10.*f  %s\n", what, decimals, s.min, decimals, s.median, decimals, s.max, note);
}

// A program started with its standard output and error on one pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child Start(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return {};
    }
    return {pid, pipeFds[0]};
}

// Reads until the text `marker` has come (then the time it came) or the stream ends (none). Everything
// read is appended to `out`.
std::optional<Clock::time_point> ReadUntil(const Child& c, std::string& out, const char* marker, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[4096];
    size_t searched = 0;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{c.fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = ::read(c.fd, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        const auto now = Clock::now();
        out.append(buf, static_cast<size_t>(n));
        if (marker && out.find(marker, searched > 64 ? searched - 64 : 0) != std::string::npos) return now;
        searched = out.size();
    }
}

// Waits for the child's end after reading the rest of its output; a child still running after the time
// is stopped. The exit status, or -1.
int Finish(Child& c, std::string& out, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    ReadUntil(c, out, nullptr, timeoutMs);
    ::close(c.fd);
    int status = 0;
    while (::waitpid(c.pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(c.pid, SIGKILL);
            ::waitpid(c.pid, &status, 0);
            return -1;
        }
        ::usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Milliseconds from starting the program to its line saying the first frame is on the screen.
std::optional<double> TimeToFirstFrame(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    Child c = Start(args);
    if (c.pid < 0) return std::nullopt;
    std::string out;
    const auto presented = ReadUntil(c, out, kPresented, 60000);
    const int status = Finish(c, out, 30000);
    if (!presented || status != 0) {
        std::fprintf(stderr, "sd_bench: %s gave no first frame (status %d):\n%s\n", args[0].c_str(), status,
                     out.c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*presented - start).count();
}

std::string SelfPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// The raw figures of one windowed run, by name: "rss" holds one value per frame 0..kStartFrames, the
// others one per steady frame.
using Raw = std::map<std::string, std::vector<double>>;

std::optional<Raw> WindowRun() {
    Child c = Start({SelfPath(), "--window-run"});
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
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key.front() != '=') continue;  // the game's own lines, if any
        std::vector<double>& values = raw[key.substr(1)];
        for (double v; words >> v;) values.push_back(v);
    }
    return raw;
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Median(std::vector<double> v) { return SpreadOf(std::move(v)).median; }

// The UI layout's time per frame and its share of the frame, in a headless running stage.
struct LayoutFigure {
    double microsecondsPerFrame = 0;
    double share = 0;
};

LayoutFigure HeadlessLayout() {
    engine::Engine eng;
    PrepareProcess();
    LayoutClock layout;
    layout.Arm(eng);
    LoadMainScene(eng, false);
    layout.Close(eng);
    eng.Run(300);
    layout.Reset();
    auto& script = engine::ScriptedInput::Get();
    double stepSeconds = 0;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
        if (i % kSwipeEvery == 0)
            script.Swipe(script.frame(), i % (2 * kSwipeEvery) == 0 ? engine::SwipeDirection::Left
                                                                     : engine::SwipeDirection::Right);
        const auto start = Clock::now();
        eng.Step(1.0 / 30);
        stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return {layout.seconds() * 1e6 / kFrames, stepSeconds > 0 ? layout.seconds() / stepSeconds : 0};
}

}  // namespace

int WindowRunChild() {
#ifndef SD_BENCH_WINDOW
    std::printf("built without the desktop platform\n");
    return 3;
#else
    const std::filesystem::path data = FreshFolder("data");
    {
        engine::Engine eng;
        PrepareProcess(data);
        LoadMainScene(eng, true);
        engine::desktop::Platform platform;
        engine::desktop::PlatformOptions po;
        po.paced = false;                 // the game's own frames, as fast as they come
        po.fixedFrameSeconds = 1.0 / 30;  // each one the game's 1/30 s, so every run plays the same
        po.openLinks = false;
        if (!platform.Open(po)) {
            std::printf("no window: %s\n", platform.error().c_str());
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            return 3;
        }
        // Filled in place: the samples must not allocate while they are taken.
        std::vector<double> rss(kStartFrames + 1), allocs(kSteadyFrames), draws(kSteadyFrames),
            instanced(kSteadyFrames), instances(kSteadyFrames), triangles(kSteadyFrames);
        rss[0] = static_cast<double>(ResidentBytes());
        for (int f = 1; f <= kStartFrames; ++f) {
            platform.RunFrame(eng);
            rss[static_cast<size_t>(f)] = static_cast<double>(ResidentBytes());
        }
        auto& script = engine::ScriptedInput::Get();
        for (int i = 0; i < kSteadyFrames; ++i) {
            if (i % kSwipeEvery == 0)
                script.Swipe(script.frame(), i % (2 * kSwipeEvery) == 0 ? engine::SwipeDirection::Left
                                                                         : engine::SwipeDirection::Right);
            const long before = ThreadAllocations();
            platform.RunFrame(eng);
            const auto u = static_cast<size_t>(i);
            allocs[u] = static_cast<double>(ThreadAllocations() - before);
            const engine::RenderStats& s = platform.lastFrame().scene;
            draws[u] = s.drawCalls;
            instanced[u] = s.instancedDraws;
            instances[u] = s.instances;
            triangles[u] = static_cast<double>(s.triangles);
        }
        auto put = [](const char* key, const std::vector<double>& v) {
            std::printf("=%s", key);
            for (double x : v) std::printf(" %.0f", x);
            std::printf("\n");
        };
        put("rss", rss);
        put("allocs", allocs);
        put("draws", draws);
        put("instanced", instanced);
        put("instances", instances);
        put("triangles", triangles);
        const auto* gm = Trevik::Kelvor::GameManager::Instance();
        std::printf("=status %d\n", gm ? static_cast<int>(gm->Status) : -1);
        platform.Close();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
#endif
}

void PrintWholeRunFigures(int repetitions) {
    repetitions = std::max(1, repetitions);
    std::printf("\nWhole-run figures of \"MainScene\", %d repetitions each\n", repetitions);
    std::printf("  %-48s %10s %10s %10s\n", "", "min", "median", "max");

    std::vector<double> layoutUs, layoutShare;
    for (int r = 0; r < repetitions; ++r) {
        const LayoutFigure f = HeadlessLayout();
        layoutUs.push_back(f.microsecondsPerFrame);
        layoutShare.push_back(f.share * 100);
    }
    Row("UI layout per headless frame (us)", SpreadOf(layoutUs), 1);
    Row("UI layout share of a headless frame (%)", SpreadOf(layoutShare), 1);

#ifndef SD_BENCH_WINDOW
    std::printf("  (built without the desktop platform: no window figures)\n");
    return;
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("  (no display: the window figures need DISPLAY, e.g. under Xvfb; bench.sh starts one)\n");
        return;
    }

    std::vector<double> allocMean, allocMost, draws, instanced, instances, triangles, statuses;
    std::vector<std::vector<double>> rss;
    for (int r = 0; r < repetitions; ++r) {
        const auto raw = WindowRun();
        if (!raw) continue;
        const auto get = [&](const char* key) {
            const auto it = raw->find(key);
            return it == raw->end() ? std::vector<double>{} : it->second;
        };
        const auto a = get("allocs");
        allocMean.push_back(Mean(a));
        allocMost.push_back(a.empty() ? 0 : *std::max_element(a.begin(), a.end()));
        draws.push_back(Median(get("draws")));
        instanced.push_back(Median(get("instanced")));
        instances.push_back(Median(get("instances")));
        triangles.push_back(Median(get("triangles")));
        const auto st = get("status");
        statuses.push_back(st.empty() ? -1 : st.front());
        rss.push_back(get("rss"));
    }
    std::printf("  -- desktop renderer, 540x960 window, frames of 1/30 s unpaced; steady play: %d frames from\n"
                "     frame %d, a lane change every %d frames --\n",
                kSteadyFrames, kStartFrames, kSwipeEvery);
    Row("heap allocations per frame, steady play", SpreadOf(allocMean), 2, "goal 0");
    Row("heap allocations in the worst steady frame", SpreadOf(allocMost), 0);
    Row("draws per frame", SpreadOf(draws), 0);
    Row("instanced draws per frame", SpreadOf(instanced), 0);
    Row("objects drawn per frame (instances)", SpreadOf(instances), 0);
    Row("triangles per frame", SpreadOf(triangles), 0);
    if (std::any_of(statuses.begin(), statuses.end(), [](double s) { return s != 1; }))
        std::printf("  note: a run was not in progress at its end (status other than 1)\n");

    // exec -> first presented frame, the game and the bare window taking turns so both see the same machine.
    const std::string bare = std::string(SD_BINARY_DIR) + "/bench/sd_bare_window";
    const std::string game = std::string(SD_BINARY_DIR) + "/app/station-dash";
    const std::filesystem::path data = FreshFolder("first-frame");
    const std::vector<std::string> gameArgs = {game, "--frames", "1", "--verbose", "--data-dir", data.string()};
    TimeToFirstFrame({bare});  // warm: the file cache and the X server, and a saved game to start from
    TimeToFirstFrame(gameArgs);
    std::vector<double> bareMs, gameMs, ratio;
    for (int r = 0; r < repetitions; ++r) {
        const auto b = TimeToFirstFrame({bare});
        const auto g = TimeToFirstFrame(gameArgs);
        if (b) bareMs.push_back(*b);
        if (g) gameMs.push_back(*g);
        if (b && g && *b > 0) ratio.push_back(*g / *b);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    Row("exec to first presented frame, station-dash (ms)", SpreadOf(gameMs), 1);
    Row("exec to first presented frame, bare SDL2+GLES (ms)", SpreadOf(bareMs), 1);
    Row("first-frame ratio, station-dash / bare", SpreadOf(ratio), 2, "goal <= 2");

    std::printf("  resident memory of the windowed run (MiB), by frame (the countdown ends near frame 120):\n");
    for (int f = 0; f <= kStartFrames; f += kMemoryEvery) {
        std::vector<double> at;
        for (const auto& series : rss)
            if (static_cast<size_t>(f) < series.size())
                at.push_back(series[static_cast<size_t>(f)] / (1024.0 * 1024.0));
        char label[48];
        std::snprintf(label, sizeof label, "  frame %3d", f);
        Row(label, SpreadOf(at), 1);
    }
    // The steps themselves: every frame in which the median run grew by more than 1 MiB.
    for (size_t f = 1; f <= static_cast<size_t>(kStartFrames); ++f) {
        std::vector<double> growth;
        for (const auto& series : rss)
            if (f < series.size()) growth.push_back((series[f] - series[f - 1]) / (1024.0 * 1024.0));
        const Spread g = SpreadOf(growth);
        if (g.empty || g.median <= 1.0) continue;
        char label[48];
        std::snprintf(label, sizeof label, "  growth in frame %zu", f);
        Row(label, g, 1);
    }
}

}  // namespace bench
