#!/usr/bin/env bash
# ./test.sh --web: builds the browser version when needed and plays it as a phone in Debian's Chromium,
# driven by playwright-core from npm (kept in the dependency cache beside the wasm libraries).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/web-build.sh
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
PLAYWRIGHT_CORE="$npm_dir/node_modules/playwright-core" exec node web/tests/browser-test.mjs build-web/site "$@"
