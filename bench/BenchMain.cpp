// sd_bench: the Google Benchmark cases, then the whole-run figures of the windowed game.
//   sd_bench [--figures-only | --no-figures] [--no-goals] [--repetitions=N] [--json=PATH] [Google Benchmark flags]
// Exits 1 when a whole-run figure misses its goal (or a case fails), unless --no-goals.
//   sd_bench --stage-allocations [SEED]   one headless stage's steady allocations only; with
//                                         SD_BENCH_ALLOC_TRACE=1 the backtrace of each of the game's own
//                                         (also in the window runs of the figures)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Figures.h"

int main(int argc, char** argv) {
    bench::TraceOursFromEnvironment();
    if (argc == 3 && std::strcmp(argv[1], "--window-run") == 0) return bench::WindowRunChild(std::atoi(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--stage-allocations") == 0)
        return bench::PrintStageAllocations(argc >= 3 ? std::atoi(argv[2]) : 1);
    bool figures = true, cases = true, goals = true;
    int repetitions = 5;
    std::string json = std::string(SD_BINARY_DIR) + "/figures.json";
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--figures-only")
            cases = false;
        else if (a == "--no-figures")
            figures = false;
        else if (a == "--no-goals")
            goals = false;
        else if (a.rfind("--json=", 0) == 0)
            json = a.substr(7);
        else if (a.rfind("--repetitions=", 0) == 0)
            repetitions = std::atoi(a.c_str() + 14);
        else
            rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 2;
    if (cases) benchmark::RunSpecifiedBenchmarks();
    int missed = 0;
    if (figures) missed = bench::PrintWholeRunFigures(repetitions, json);
    benchmark::Shutdown();
    if (missed > 0 && goals) {
        std::printf("%d figure(s) missed their goals (--no-goals for a plain report)\n", missed);
        return 1;
    }
    return 0;
}
