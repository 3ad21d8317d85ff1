#!/usr/bin/env bash
# Builds Station Dash for speed and prints its benchmark figures (never part of ./test.sh's suite):
#   ./bench.sh                  Google Benchmark cases, then the whole-run figures of the windowed game
#   ./bench.sh --figures-only   only the whole-run figures;  --no-figures: only the Google Benchmark cases
#   ./bench.sh --no-goals       a plain report: exit 0 even when a figure misses its goal (else 1)
#   REPETITIONS=N ./bench.sh    repetitions of every figure (default 5); other arguments go to sd_bench
#   ./bench.sh --web            the browser build's figures in headless Chromium (default 3 repetitions),
#                               also as JSON in build-web/figures.json
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in -h|--help) sed -n '2,8p' "$0"; exit 0 ;; esac
if [ "${1:-}" = --web ]; then
  scripts/web-test.sh --build-only
  source scripts/web-env.sh
  cmake --build build-web/cmake -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target sd_web_floor
  PLAYWRIGHT_CORE="$(scripts/web-test.sh --playwright)" exec node bench/web/web-bench.mjs build-web/site \
    build-web/cmake/floor build-web/figures.json "${REPETITIONS:-3}"
fi
scripts/setup.sh
builddir=build/bench
reps="${REPETITIONS:-5}"
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTATION_DASH_BENCH=ON >/dev/null
cmake --build "$builddir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target sd_bench

# Window runs need an X display.
source scripts/virtual-display.sh
"$builddir/bench/sd_bench" --repetitions="$reps" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true "$@"
