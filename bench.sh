#!/usr/bin/env bash
# Builds Station Dash for speed and prints its benchmark figures (never part of ./test.sh's suite):
#   ./bench.sh                  Google Benchmark cases, then the whole-run figures of the windowed game
#   ./bench.sh --figures-only   only the whole-run figures;  --no-figures: only the Google Benchmark cases
#   REPETITIONS=N ./bench.sh    repetitions of every figure (default 5); other arguments go to sd_bench
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in -h|--help) sed -n '2,5p' "$0"; exit 0 ;; esac
scripts/setup.sh
builddir=build/bench
reps="${REPETITIONS:-5}"
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTATION_DASH_BENCH=ON >/dev/null
cmake --build "$builddir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target sd_bench

# The window figures need an X display: start a virtual one when there is none.
xvfb_pid=
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$builddir/bench/sd_bench" --repetitions="$reps" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true "$@"
