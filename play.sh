#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, makes a release build of Station Dash and starts it.
# Any arguments are handed to the game (see ./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
exec build/release/app/station-dash "$@"
