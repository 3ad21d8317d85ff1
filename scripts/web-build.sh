#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (index.html and its files), when anything changed.
#   scripts/web-build.sh     prints nothing but the build's progress; the site is build-web/site/
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh --web
source scripts/web-env.sh
deps="$(scripts/web-deps.sh)"
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build-web/cmake/build.ninja ] || ! grep -q "SD_WEB_DEPS:PATH=$deps\$" build-web/cmake/CMakeCache.txt 2>/dev/null; then
  emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DSD_WEB_DEPS:PATH="$deps" \
    -DSD_WEB_SITE="$root/build-web/site" -DSTATION_DASH_TESTS=OFF -DSTATION_DASH_BENCH=OFF >/dev/null
fi
cmake --build build-web/cmake -j "$jobs" --target station-dash
