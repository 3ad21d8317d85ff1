#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Station Dash with its tests and runs the whole suite.
#   ./test.sh              debug build with tests
#   ./test.sh --sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --fuzz SECONDS   instead of the suite, every fuzz target for SECONDS (libFuzzer when clang is
#                          there or can be installed, else the in-house driver under the sanitizers)
set -euo pipefail
cd "$(dirname "$0")"
sanitize=OFF
builddir=build/test
fuzz=
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=ON; builddir=build/sanitize ;;
    --fuzz)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -eq 0 ]; then
        echo "test.sh: --fuzz takes a number of seconds" >&2; exit 2
      fi
      fuzz=$2; shift ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
scripts/setup.sh
if [ -n "$fuzz" ]; then
  exec fuzz/run.sh "$fuzz"
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTATION_DASH_TESTS=ON -DSTATION_DASH_BENCH=ON -DSTATION_DASH_SANITIZE="$sanitize"
cmake --build "$builddir" -j "$jobs"

# Window tests need an X display: start a virtual one when there is none.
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
if [ "$sanitize" = ON ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
ctest --test-dir "$builddir" --output-on-failure -j "$jobs"
