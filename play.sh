#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, makes a release build of Station Dash and starts it.
# Any arguments are handed to the game (see ./play.sh --help).
#   ./play.sh --web [--port N] [--host ADDR]   builds the browser version when needed and serves
#                         build-web/site/ on http://127.0.0.1:8080/ (another address only when given)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  port=8080
  host=127.0.0.1
  while [ $# -gt 0 ]; do
    case "$1" in
      --port)
        if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ] || [ "$2" -gt 65535 ]; then
          echo "play.sh: --port takes a port number" >&2; exit 2
        fi
        port=$2; shift ;;
      --host)
        [ $# -ge 2 ] && [ -n "$2" ] || { echo "play.sh: --host takes an address" >&2; exit 2; }
        host=$2; shift ;;
      *) echo "play.sh: unknown option $1 (with --web: --port N, --host ADDR)" >&2; exit 2 ;;
    esac
    shift
  done
  scripts/setup.sh
  scripts/web-build.sh
  exec /usr/bin/python3 web/serve.py build-web/site "$host" "$port"
fi
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
exec build/release/app/station-dash "$@"
