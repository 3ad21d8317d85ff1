#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Station Dash with its tests and runs the whole suite.
#   ./test.sh              debug build with tests
#   ./test.sh --sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer (not the window tests)
#   ./test.sh --fuzz SECONDS   instead of the suite, every fuzz target for SECONDS (libFuzzer when clang is
#                          there or can be installed, else the in-house driver under the sanitizers)
#   ./test.sh --web        instead of the suite, the browser build played as a phone in Chromium
set -euo pipefail
cd "$(dirname "$0")"
sanitize=OFF
builddir=build/test
fuzz=
web=
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=ON; builddir=build/sanitize ;;
    --fuzz)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -eq 0 ]; then
        echo "test.sh: --fuzz takes a number of seconds" >&2; exit 2
      fi
      fuzz=$2; shift ;;
    --web) web=1 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
scripts/setup.sh
if [ -n "$fuzz" ]; then
  exec fuzz/run.sh "$fuzz"
fi
if [ -n "$web" ]; then
  exec scripts/web-test.sh
fi
jobs=$(nproc 2>/dev/null || echo 2)
# The sanitized build runs the suite only: the benchmarks are left out.
bench=ON
[ "$sanitize" = ON ] && bench=OFF
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTATION_DASH_TESTS=ON -DSTATION_DASH_BENCH="$bench" -DSTATION_DASH_SANITIZE="$sanitize"
cmake --build "$builddir" -j "$jobs"

# Window runs need an X display.
source scripts/virtual-display.sh
skip=()
if [ "$sanitize" = ON ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The window programs take turns on the display and, under the sanitizers, take most of the time; they
  # are built, and run with: ctest --test-dir build/sanitize -L window
  skip=(-LE window)
fi
ctest --test-dir "$builddir" --output-on-failure -j "$jobs" "${skip[@]}"
