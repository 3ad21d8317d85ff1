#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, freetype, harfbuzz, SDL2_ttf, OpenSSL's libcrypto,
# SQLite) for wasm32 from Debian's own source packages, into a cache outside the clone, and prints the
# folder they were installed in. The folder's name is a key made of the source versions, emcc's version
# and this script, so a second run finds it and builds nothing; a change to any of them builds anew.
#   scripts/web-deps.sh            prints the prefix (include/, lib/) on standard output
# Needs the [web] packages of scripts/packages.txt (scripts/setup.sh --web) and, once, root to add the
# deb-src entries that apt-get source needs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/web-env.sh"
jobs=$(nproc 2>/dev/null || echo 2)
log() { echo "web-deps: $*" >&2; }

# Source package and the version pulled from the archive.
packages=(libsdl2 freetype harfbuzz libsdl2-ttf openssl sqlite3)

# apt-get source needs deb-src entries. They are derived from the machine's own configured sources: every
# deb822 file with "Types: deb" gets a copy saying "Types: deb-src", so no archive is named here.
ensure_deb_src() {
  local added=0 f out
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in *-deb-src.sources) continue ;; esac
    grep -qi '^Types:.*\bdeb\b' "$f" || continue
    out="${f%.sources}-deb-src.sources"
    [ -f "$out" ] && continue
    if [ "$(id -u)" -ne 0 ]; then
      log "apt-get source needs deb-src entries; run this once as root (it writes $out)"
      exit 1
    fi
    sed -E 's/^Types:.*$/Types: deb-src/I' "$f" >"$out"
    added=1
  done
  if [ "$added" = 1 ] || ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    [ "$(id -u)" -eq 0 ] || { log "apt's source lists are missing: run apt-get update as root"; exit 1; }
    log "apt-get update (source lists)"
    apt-get update -qq
  fi
}

src_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

ensure_deb_src
key_text="$(for p in "${packages[@]}"; do echo "$p $(src_version "$p")"; done; emcc --version | head -1; sha256sum "$0" "$here/web-env.sh" | cut -d' ' -f1)"
key="$(echo "$key_text" | sha256sum | cut -c1-16)"
prefix="$SD_WEB_CACHE/web-deps/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
log "building the libraries for wasm32 into $prefix"
work="$SD_WEB_CACHE/web-deps/build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for p in "${packages[@]}"; do
  log "apt-get source $p"
  apt-get source -qq --only-source "$p" >/dev/null 2>apt-source-$p.log || { cat apt-source-$p.log >&2; exit 1; }
done
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

# No threads in any of them: the game runs every part of its frame on the browser's main thread.
export CFLAGS="-O2" CXXFLAGS="-O2"
cm() {  # source build-folder cmake-args...
  local s=$1 b=$2; shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 \
    || { tail -40 "$b.log" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -40 "$b.log" >&2; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -40 "$b.log" >&2; exit 1; }
}

log "SDL2"
cm "$(srcdir libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
log "freetype"
cm "$(srcdir freetype)" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
log "harfbuzz"
cm "$(srcdir harfbuzz)" harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
log "SDL2_ttf"
cm "$(srcdir libsdl2-ttf)" sdl2ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON

log "OpenSSL libcrypto"
(
  cd "$(srcdir openssl)"
  emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock \
    no-ui-console no-tests no-afalgeng no-async --prefix="$prefix" >"$work/openssl.log" 2>&1
  # Without an empty CROSS_COMPILE its makefile prefixes the compiler's name a second time.
  emmake make CROSS_COMPILE= -j "$jobs" build_libs >>"$work/openssl.log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include"
  cp libcrypto.a "$prefix/lib/"
  cp -r include/openssl "$prefix/include/"
) || { tail -40 "$work/openssl.log" >&2; exit 1; }

log "SQLite"
(
  cd "$(srcdir sqlite3)"
  # The amalgamation is made by the source tree's own native tools (they need tclsh), then compiled once.
  ./configure >"$work/sqlite.log" 2>&1
  make sqlite3.c >>"$work/sqlite.log" 2>&1
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$work/sqlite.log" 2>&1
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$prefix/include/"
) || { tail -40 "$work/sqlite.log" >&2; exit 1; }

echo "$key_text" >"$prefix/versions.txt"
touch "$prefix/.complete"
cd /
rm -rf "$work"
log "done"
echo "$prefix"
