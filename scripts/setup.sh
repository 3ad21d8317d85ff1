#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing.
# As root it runs apt-get; otherwise it prints the exact command and fails.
#   scripts/setup.sh          every package not marked [fuzz] or [web]
#   scripts/setup.sh --fuzz   only the packages marked [fuzz] (./test.sh --fuzz)
#   scripts/setup.sh --web    only the packages marked [web] (the browser build and its tests)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "${1:-}" = --fuzz ] || [ "${1:-}" = --web ]; then
  mark="${1#--}"
  mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed -n "s/^\\s*\\(\\S\\+\\)\\s\\+\\[$mark\\]\\s*\$/\\1/p")
else
  mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | grep -v '\[fuzz\]\|\[web\]' | sed '/^\s*$/d')
fi
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Station Dash needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo $cmd" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$cmd
