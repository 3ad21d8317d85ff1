// The in-house fuzzing driver: the main() of a fuzz target when it is not built with libFuzzer. It takes
// the subset of libFuzzer's command line that our scripts use, so test.sh and CTest start either kind of
// build the same way:
//
//   sd_fuzz_NAME [-runs=N] [-seed=N] [-max_total_time=S] [-max_len=N] [-timeout=S] [-dict=FILE]
//                [-artifact_prefix=PATH] CORPUS_DIR_OR_FILE...
//
// Every corpus entry runs once, then -runs mutated inputs (or as many as -max_total_time allows), drawn
// from a random stream that depends only on -seed: the same command line tries the same inputs on every
// machine. Given only files (no folder), it runs them and stops, to replay a crash.
//
// A crash (signal, sanitizer report, uncaught exception) or an input running longer than -timeout writes
// the input to <artifact_prefix>crash-<hash> (or timeout-<hash>), prints it and exits non-zero.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/driver/Mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Present when a sanitizer runtime is linked: called after its report, before the process dies.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using sdfuzz::Input;
using Clock = std::chrono::steady_clock;

struct Options {
    long long runs = -1;  // -1: none, unless a time is given
    std::uint64_t seed = 1;
    double maxTotalTime = 0;
    std::size_t maxLen = 0;  // 0: from the corpus
    double timeout = 20;
    std::string dict;
    std::string artifactPrefix;
    std::vector<std::string> paths;
};

// What the crash and hang reports need, reachable from a signal handler.
struct Current {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::atomic<std::uint64_t> started{0};  // inputs begun
    std::atomic<bool> running{false};
    std::atomic_flag reported = ATOMIC_FLAG_INIT;
    char prefix[4096] = {};
};
Current g;

void WriteAll(int fd, const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t w = ::write(fd, c, n);
        if (w <= 0) return;
        c += w;
        n -= static_cast<std::size_t>(w);
    }
}
void Say(const char* text) { WriteAll(2, text, std::strlen(text)); }

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return h;
}

// Writes the input being run as an artifact and shows its head on stderr; only signal-safe calls.
void ReportCurrent(const char* kind) {
    if (g.reported.test_and_set()) return;
    if (!g.running.load()) return;
    char name[4200];
    std::uint64_t h = Fnv1a(g.data, g.size);
    char hex[17];
    for (int i = 15; i >= 0; --i, h >>= 4) hex[i] = "0123456789abcdef"[h & 15];
    hex[16] = 0;
    std::size_t n = 0;
    for (const char* part : {static_cast<const char*>(g.prefix), kind, "-", static_cast<const char*>(hex)})
        for (const char* c = part; *c && n + 1 < sizeof name; ++c) name[n++] = *c;
    name[n] = 0;
    Say("\n==sd_fuzz== ");
    Say(kind);
    Say(" on an input; written to ");
    Say(name);
    Say("\n==sd_fuzz== input (escaped, at most 1024 bytes): \"");
    for (std::size_t i = 0; i < g.size && i < 1024; ++i) {
        const unsigned char c = g.data[i];
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            WriteAll(2, &c, 1);
        } else {
            const char esc[4] = {'\\', 'x', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]};
            WriteAll(2, esc, 4);
        }
    }
    Say("\"\n");
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        WriteAll(fd, g.data, g.size);
        ::close(fd);
    }
}

void OnDeath() { ReportCurrent("crash"); }

void OnSignal(int sig) {
    ReportCurrent("crash");
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool ReadFile(const std::filesystem::path& p, Input& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool ParseFlag(const char* arg, Options& o) {
    auto value = [&](const char* name) -> const char* {
        const std::size_t n = std::strlen(name);
        return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
    };
    if (const char* v = value("-runs")) o.runs = std::atoll(v);
    else if (const char* v = value("-seed")) o.seed = std::strtoull(v, nullptr, 10);
    else if (const char* v = value("-max_total_time")) o.maxTotalTime = std::atof(v);
    else if (const char* v = value("-max_len")) o.maxLen = static_cast<std::size_t>(std::atoll(v));
    else if (const char* v = value("-timeout")) o.timeout = std::atof(v);
    else if (const char* v = value("-dict")) o.dict = v;
    else if (const char* v = value("-artifact_prefix")) o.artifactPrefix = v;
    else return false;
    return true;
}

// Watches for an input that runs longer than the timeout.
class Watchdog {
public:
    explicit Watchdog(double timeout) : timeout_(timeout) {
        if (timeout_ > 0) thread_ = std::thread([this] { Loop(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Loop() {
        std::uint64_t seen = ~0ull;
        auto since = Clock::now();
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) {
            const std::uint64_t now = g.started.load();
            if (now != seen || !g.running.load()) {
                seen = now;
                since = Clock::now();
                continue;
            }
            if (std::chrono::duration<double>(Clock::now() - since).count() > timeout_) {
                ReportCurrent("timeout");
                Say("==sd_fuzz== an input ran longer than -timeout\n");
                std::_Exit(70);
            }
        }
    }
    double timeout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

void RunOne(const Input& input) {
    // An empty vector may have no storage; targets get a valid pointer all the same.
    static const std::uint8_t empty = 0;
    g.data = input.empty() ? &empty : input.data();
    g.size = input.size();
    g.started.fetch_add(1);
    g.running.store(true);
    LLVMFuzzerTestOneInput(g.data, g.size);
    g.running.store(false);
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            if (!ParseFlag(argv[i], o)) std::fprintf(stderr, "sd_fuzz: ignoring unknown flag %s\n", argv[i]);
        } else {
            o.paths.push_back(argv[i]);
        }
    }
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    std::snprintf(g.prefix, sizeof g.prefix, "%s", o.artifactPrefix.c_str());

    // The corpus, in a fixed order; files given by name are replayed on their own.
    std::vector<Input> corpus;
    bool onlyFiles = !o.paths.empty();
    for (const auto& p : o.paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            onlyFiles = false;
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(p, ec))
                if (e.is_regular_file(ec)) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                Input in;
                if (ReadFile(f, in)) corpus.push_back(std::move(in));
            }
        } else {
            Input in;
            if (!ReadFile(p, in)) {
                std::fprintf(stderr, "%s: cannot read %s\n", name.c_str(), p.c_str());
                return 2;
            }
            corpus.push_back(std::move(in));
        }
    }
    std::size_t maxLen = o.maxLen;
    if (maxLen == 0) {
        maxLen = 4096;
        for (const auto& c : corpus) maxLen = std::max(maxLen, c.size() * 2);
    }
    sdfuzz::Mutator mutator(o.seed, maxLen);
    if (!o.dict.empty()) {
        std::ifstream in(o.dict);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read the dictionary %s\n", name.c_str(), o.dict.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        for (auto& w : sdfuzz::ReadDictionary(text.str())) mutator.AddWord(std::move(w));
    }

    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(&OnDeath);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, &OnSignal);
    Watchdog watchdog(o.timeout);

    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    for (const auto& input : corpus) RunOne(input);
    const std::size_t corpusRuns = corpus.size();

    long long mutations = 0;
    if (!onlyFiles) {
        if (corpus.empty()) corpus.emplace_back();
        const bool timed = o.maxTotalTime > 0;
        const long long limit = o.runs >= 0 ? o.runs : (timed ? -1 : 0);
        double nextNote = 10;
        while (limit < 0 || mutations < limit) {
            if (timed && (mutations & 63) == 0) {
                const double t = elapsed();
                if (t >= o.maxTotalTime) break;
                if (t >= nextNote) {
                    std::fprintf(stderr, "%s: %lld mutations, %.0f exec/s\n", name.c_str(), mutations,
                                 static_cast<double>(corpusRuns + static_cast<std::size_t>(mutations)) / t);
                    nextNote += 10;
                }
            }
            const Input& base = corpus[mutator.rng().Below(corpus.size())];
            RunOne(mutator.Mutate(base, corpus));
            ++mutations;
        }
    }
    const double t = elapsed();
    const double total = static_cast<double>(corpusRuns) + static_cast<double>(mutations);
    std::printf("%s: seed %llu: %zu corpus inputs + %lld mutations = %.0f executions in %.2f s (%.0f exec/s), "
                "0 crashes\n",
                name.c_str(), static_cast<unsigned long long>(o.seed), corpusRuns, mutations, total, t,
                t > 0 ? total / t : 0.0);
    return 0;
}
