#!/usr/bin/env bash
# ./test.sh --web: builds the browser version when needed and plays it as a phone in Debian's Chromium,
# driven by playwright-core from npm (kept in the dependency cache beside the wasm libraries).
#   scripts/web-test.sh [CASE...]     the cases whose names hold one of the words (all without)
#   scripts/web-test.sh --build-only  builds and installs what the tests need, runs nothing
#   scripts/web-test.sh --playwright  prints the folder of playwright-core once it is installed
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
quiet=
[ "${1:-}" = --playwright ] && quiet=1
if [ -n "$quiet" ]; then scripts/web-build.sh >&2; else scripts/web-build.sh; fi
source scripts/web-env.sh
if ! command -v npm >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The browser tests need npm. Install it with: sudo apt-get install npm" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm >&2
fi
playwright_version=1.49.1
npm_dir="$SD_WEB_CACHE/npm-playwright-$playwright_version"
if [ ! -f "$npm_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$npm_dir"
  # playwright-core downloads no browser: it drives the Chromium found on PATH.
  npm install --prefix "$npm_dir" --no-audit --no-fund --no-save "playwright-core@$playwright_version" >&2
fi
case "${1:-}" in
  --build-only) exit 0 ;;
  --playwright) echo "$npm_dir/node_modules/playwright-core"; exit 0 ;;
esac
PLAYWRIGHT_CORE="$npm_dir/node_modules/playwright-core" exec node web/tests/browser-test.mjs build-web/site "$@"
