# Sourced by the browser build's scripts: makes Debian's emscripten usable offline.
#   source scripts/web-env.sh     sets SD_WEB_CACHE, EM_CACHE, NODE_PATH
# Debian's emcc ships a read-only, frozen cache of prebuilt system libraries; anything it has not prebuilt
# (the -O2 variants, the GL emulation we pick) must be built on first use, so it works on a writable copy
# of that cache kept beside our own library builds, outside the clone.
SD_WEB_CACHE="${SD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/station-dash}"
export SD_WEB_CACHE
# Its JavaScript optimiser needs the modules Debian installs for node.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=
_sd_emver="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo unknown)"
export EM_CACHE="$SD_WEB_CACHE/emcc-cache-$_sd_emver"
if [ ! -f "$EM_CACHE/.copied" ] && [ -d /usr/share/emscripten/cache ]; then
  rm -rf "$EM_CACHE.tmp"
  mkdir -p "$SD_WEB_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp"
  rm -rf "$EM_CACHE"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi
unset _sd_emver
