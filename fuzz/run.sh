#!/usr/bin/env bash
# Runs every fuzz target for SECONDS, all at once (at most FUZZ_JOBS at a time, default: one per core).
#   fuzz/run.sh SECONDS
# With clang and its libFuzzer runtime (installed as root from the [fuzz] packages) the targets are built with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz; without them the in-house driver
# runs them under the same sanitizers from the g++ build in build/sanitize, with a seed from the clock
# (FUZZ_DRIVER=in-house chooses that one in any case; FUZZ_DRIVER=libFuzzer fails instead, as CI does).
# Inputs that found new paths go to build/fuzz/corpus/NAME (libFuzzer), crashes to build/fuzz/artifacts/, each
# target's output to build/fuzz/logs/NAME.log. Exits non-zero when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

have_libfuzzer() {
  [ "${FUZZ_DRIVER:-}" != in-house ] || return 1
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/t.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/t.cpp" -o "$probe/t" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}

if [ "${FUZZ_DRIVER:-}" != in-house ] && ! have_libfuzzer && [ "$(id -u)" -eq 0 ]; then
  scripts/setup.sh --fuzz
fi
out=build/fuzz
if have_libfuzzer; then
  mode=libFuzzer
  builddir=build/fuzz
  CC=clang CXX=clang++ cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTATION_DASH_TESTS=ON \
    -DSTATION_DASH_SANITIZE=ON -DSTATION_DASH_FUZZ_LIBFUZZER=ON -DSTATION_DASH_DESKTOP=OFF >/dev/null
elif [ "${FUZZ_DRIVER:-}" = libFuzzer ]; then
  echo "fuzz: no clang with libFuzzer here (install the [fuzz] packages of scripts/packages.txt)" >&2
  exit 1
else
  mode="in-house driver"
  [ "${FUZZ_DRIVER:-}" = in-house ] ||
    echo "fuzz: no clang with libFuzzer here (install the [fuzz] packages of scripts/packages.txt);" \
      "running the in-house driver under the sanitizers" >&2
  builddir=build/sanitize
  cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTATION_DASH_TESTS=ON \
    -DSTATION_DASH_SANITIZE=ON >/dev/null
fi
cmake --build "$builddir" -j "$jobs" --target sd_fuzz
mkdir -p "$out/logs" "$out/artifacts"
rm -f "$out/artifacts/"*

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
seed=$(date +%s)
targets=()
for src in fuzz/targets/*.cpp; do
  name=${src##*/}
  targets+=("${name%.cpp}")
done

run_one() {
  local name=$1 bin="$builddir/fuzz/sd_fuzz_$1" args=()
  [ -f "fuzz/dict/$name.dict" ] && args+=("-dict=fuzz/dict/$name.dict")
  args+=("-max_total_time=$seconds" "-timeout=10" "-artifact_prefix=$out/artifacts/$name-")
  if [ "$mode" = libFuzzer ]; then
    mkdir -p "$out/corpus/$name"
    args+=("-print_final_stats=1" "-rss_limit_mb=4096" "$out/corpus/$name")
  else
    args+=("-seed=$seed")
  fi
  "$bin" "${args[@]}" "fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1
}

echo "fuzz: ${#targets[@]} targets for $seconds s each with $mode, $jobs at a time; logs in $out/logs"
pids=()
names=()
status=0
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
  pids+=($!)
  names+=("$name")
done
declare -A rc
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then rc[${names[$i]}]=0; else rc[${names[$i]}]=$?; fi
done

printf '\n%-18s %14s %10s  %s\n' target executions exec/s result
for name in "${targets[@]}"; do
  log="$out/logs/$name.log"
  if [ "$mode" = libFuzzer ]; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  else
    execs=$(sed -n 's/.* = \([0-9]*\) executions.*/\1/p' "$log" | tail -1)
    rate=$(sed -n 's/.*(\([0-9]*\) exec\/s).*/\1/p' "$log" | tail -1)
  fi
  result=ok
  if [ "${rc[$name]}" -ne 0 ] || compgen -G "$out/artifacts/$name-*" >/dev/null; then
    result="FAULT (exit ${rc[$name]}): see $log and $out/artifacts/$name-*"
    status=1
  fi
  printf '%-18s %14s %10s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "$result"
done
exit $status
