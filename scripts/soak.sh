#!/usr/bin/env bash
# Plays N autoplay runs of station-dash headless, each with its own seed and a save seeded at the next of
# the seventeen stations in turn, and reports crashes, hangs, resident memory and the save after each run.
#   scripts/soak.sh [N]          N runs (default 1000); release build in build/soak
#   SD_BUILD=DIR scripts/soak.sh N    use the programs already built in DIR (the test suite does)
#   FRAMES=F (frames per run, default 5400 = three minutes of play)  TIMEOUT=S (a hang, default 60)
# Exit status 1 when any run crashed, hung or left a save that does not read back sane.
#   scripts/soak.sh --one-process [--window] [F]   memory over a long play in one process instead: F frames
#     (default 400000 headless, 60000 in a window) of retries after every game over, then F frames from
#     station to station with obstacles off; each reports its resident memory after its first tenth
#     (the same play cut short) and at its end, and fails on growth beyond GROWTH_KIB (default 4 % of the
#     start, at least 4096)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in -h|--help) sed -n '2,12p' "$0"; exit 0 ;; esac
one_process=0 window=0
if [ "${1:-}" = --one-process ]; then
  one_process=1
  shift
  if [ "${1:-}" = --window ]; then window=1; shift; fi
fi
runs="${1:-1000}"
frames="${FRAMES:-5400}"
limit="${TIMEOUT:-60}"
if [ $one_process = 1 ]; then
  if [ $window = 1 ]; then frames="${1:-60000}"; else frames="${1:-400000}"; fi
  limit="${TIMEOUT:-7200}"
fi
if [ -z "${SD_BUILD:-}" ]; then
  scripts/setup.sh
  SD_BUILD=build/soak
  cmake -S . -B "$SD_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTATION_DASH_BENCH=ON >/dev/null
  cmake --build "$SD_BUILD" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target station-dash sd_seed_save
fi
prog="$SD_BUILD/app/station-dash"
seeder="$SD_BUILD/bench/sd_seed_save"
for f in "$prog" "$seeder" /usr/bin/time; do
  [ -x "$f" ] || { echo "soak: $f is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak resident memory (KiB) of a command, in $work/kb; its exit status is the function's.
measure() {
  local rc=0
  /usr/bin/time -f '%M' -o "$work/kb" timeout -s KILL "$limit" "$@" >"$work/out" 2>"$work/err" || rc=$?
  return $rc
}
kib() { tail -n 1 "$work/kb" 2>/dev/null | tr -cd '0-9'; }

# The save after a run: the program reads it back, SQLite finds the file whole, and the progress and coins
# are within what a run can leave (station 1..17, the highest not below it, coins never fewer than before).
check_save() {
  local dir=$1 coins=$2 dump cur high got
  dump=$("$prog" --dump-save --data-dir "$dir" 2>&1) || { echo "--dump-save failed: $dump"; return 1; }
  [ "$(sqlite3 "$dir/prefs.sqlite3" 'PRAGMA integrity_check' 2>&1)" = ok ] || { echo "integrity check failed"; return 1; }
  cur=$(sed -n 's/.*"currentStageNumber": *\([0-9-]*\).*/\1/p' <<<"$dump")
  high=$(sed -n 's/.*"highStageNumber": *\([0-9-]*\).*/\1/p' <<<"$dump")
  got=$(sed -n 's/.*"COINS": *\([0-9-]*\).*/\1/p' <<<"$dump")
  { [ -n "$cur" ] && [ "$cur" -ge 1 ] && [ "$cur" -le 17 ]; } || { echo "station '$cur'"; return 1; }
  { [ -n "$high" ] && [ "$high" -ge "$cur" ] && [ "$high" -le 17 ]; } || { echo "highest station '$high'"; return 1; }
  { [ -n "$got" ] && [ "$got" -ge "$coins" ]; } || { echo "coins '$got', were $coins"; return 1; }
}

# One process playing on and on: the bot runs, every game over is retried (the offer to go on is declined,
# the hint's OK, then Retry, are
# tapped every two seconds; a tap on a widget that is not shown does nothing) and every stage clear is
# continued. Its memory after the first tenth is that of the same play stopped there: the seed, the steps
# and the input are the same, so the two runs are one and the same up to that frame.
if [ $one_process = 1 ]; then
  seconds=$(( frames / 30 + 2 ))
  awk -v n="$seconds" 'BEGIN { for (t = 2; t < n; t += 2) printf "%d tap-on NoThanksButton\n%d.5 tap-on OKButton\n%d tap-on RetryButton\n", t, t, t + 1 }' \
    >"$work/retry.txt"
  warm=$(( frames / 10 ))
  [ "$warm" -ge 300 ] || warm=300
  look=(--headless)
  where=headless
  if [ $window = 1 ]; then
    look=(--fixed-step --unpaced)
    where=window
    if [ -z "${DISPLAY:-}" ]; then
      source scripts/virtual-display.sh
      trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
    fi
  fi
  failed=0
  # A top-level figure of the report (nested objects have figures of the same name, as runnerView's frames).
  field() { sed -n "s/^  \"$1\": *\([0-9-]*\).*/\1/p" "$work/out" | tail -n 1; }
  for kind in retries stations; do
    # The retries come from game overs: the offer to go on (which the bot takes while an ad is there) is off.
    extra=()
    if [ $kind = retries ]; then
      kill=kill
      printf '{"RUN_ContinueOn": false}\n' >"$work/no-continue.json"
      extra=(--remote-config "file://$work/no-continue.json")
    else
      kill=none
    fi
    kbs=()
    for n in "$warm" "$frames"; do
      rm -rf "$work/one"
      "$seeder" "$work/one" 1 0
      rc=0
      measure "$prog" "${look[@]}" --scene MainScene --autoplay --kill-mode "$kill" --frames "$n" --seed 7 \
        --data-dir "$work/one" --script "$work/retry.txt" "${extra[@]}" --report || rc=$?
      if [ $rc != 0 ]; then
        echo "soak: $where $kind, $n frames: exit status $rc"
        sed 's/^/        | /' "$work/err" | tail -n 20
        failed=1
        continue 2
      fi
      kbs+=("$(kib)")
    done
    start_kb=${kbs[0]} end_kb=${kbs[1]}
    growth=$(( end_kb - start_kb ))
    allowed=${GROWTH_KIB:-$(( start_kb / 25 > 4096 ? start_kb / 25 : 4096 ))}
    recording=$(find "$work/one/replays" -name 'run-*.json' -printf '%s' 2>/dev/null | head -n 1)
    if grep -q '"truncated":true' "$work"/one/replays/run-*.json 2>/dev/null; then
      recording="$recording (at its size limit, covering $(sed -n 's/.*"frames":\([0-9]*\).*/\1/p' "$work"/one/replays/run-*.json) frames)"
    fi
    verdict=ok
    if [ "$growth" -gt "$allowed" ]; then verdict="GREW (more than $allowed KiB)"; failed=1; fi
    echo "soak: one $where process, $kind: $(field frames) frames, $(( $(field runs) - 1 )) retries," \
         "$(field stationsReached) stations reached; resident memory $start_kb KiB after $warm frames," \
         "$end_kb KiB at the end ($growth KiB); recording ${recording:-?} bytes: $verdict"
  done
  exit $failed
fi

crashes=0 hangs=0 badsaves=0
first_start= first_end= last_end= most_growth=0
echo "soak: $runs autoplay runs of $frames frames, headless, stations 1..17 in turn ($prog)"
printf '%6s %7s %6s %8s %12s %12s  %s\n' run station seed status "start KiB" "end KiB" save
for i in $(seq 1 "$runs"); do
  station=$(( (i - 1) % 17 + 1 ))
  coins=$(( (i * 37) % 5000 ))
  dir="$work/run-$i"
  "$seeder" "$dir" "$station" "$coins"
  # The start: one frame from the same save, so the run's own growth shows against it.
  start_kb=-
  if measure "$prog" --headless --frames 1 --seed "$i" --data-dir "$dir"; then start_kb=$(kib); fi
  rc=0
  measure "$prog" --scene MainScene --headless --autoplay --frames "$frames" --seed "$i" --data-dir "$dir" --report || rc=$?
  end_kb=$(kib)
  case $rc in
    0) status=ok ;;
    124|137) status=hang; hangs=$((hangs + 1)) ;;
    *) status="crash($rc)"; crashes=$((crashes + 1)) ;;
  esac
  if why=$(check_save "$dir" "$coins"); then save=ok; else save="BAD: $why"; badsaves=$((badsaves + 1)); fi
  printf '%6d %7d %6d %8s %12s %12s  %s\n' "$i" "$station" "$i" "$status" "$start_kb" "${end_kb:--}" "$save"
  if [ "$status" != ok ]; then sed 's/^/        | /' "$work/err" | tail -n 20; fi
  if [ "$status" = ok ] && [ "$start_kb" != - ]; then
    [ -n "$first_start" ] || first_start=$start_kb
    [ -n "$first_end" ] || first_end=$end_kb
    last_end=$end_kb
    growth=$((end_kb - start_kb))
    [ "$growth" -gt "$most_growth" ] && most_growth=$growth
  fi
  rm -rf "$dir"
done
echo "soak: $runs runs, $crashes crashes, $hangs hangs, $badsaves bad saves"
if [ -n "$first_end" ]; then
  echo "soak: resident memory (KiB): first run $first_start at its start, $first_end at its end;" \
       "last run ends at $last_end; most growth within a run $most_growth"
fi
[ $((crashes + hangs + badsaves)) -eq 0 ]
