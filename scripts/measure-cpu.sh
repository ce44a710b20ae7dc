#!/usr/bin/env bash
# The processor time a program takes, as a share of one core, read from the process's user
# and system time in /proc. Each runs under its own Xvfb server.
#   scripts/measure-cpu.sh [SECONDS]
#       orv flying the demo level, turning round and round with keypad 1 held
#   scripts/measure-cpu.sh --editor [LEVEL] [SECONDS]
#       orvbuilder at rest on the level (default Large.ORVLevel), opened through F3
# (SECONDS defaults to 10; needs a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
program=orv
level=Demo.ORVLevel
if [ "${1:-}" = "--editor" ]; then
  program=orvbuilder
  shift
  level=Large.ORVLevel
  case "${1:-}" in *.ORVLevel) level=$1; shift ;; esac
fi
seconds=${1:-10}

if [ -z "${ORV_MEASURE_INNER:-}" ]; then
  export ORV_MEASURE_INNER=1
  [ "$program" = orvbuilder ] && set -- --editor "$level" "$seconds" || set -- "$seconds"
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
data=$PWD/build/bin/data
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {  # what was measured
  local start end startTime endTime
  start=$(ticks)
  startTime=$(date +%s.%N)
  sleep "$seconds"
  end=$(ticks)
  endTime=$(date +%s.%N)
  awk -v t0="$start" -v t1="$end" -v s0="$startTime" -v s1="$endTime" -v hz="$hz" -v p="$program" -v what="$1" \
    'BEGIN { printf "%s used %.1f%% of one core %s (%.1f s)\n", p, 100 * (t1 - t0) / hz / (s1 - s0), what, s1 - s0 }'
}

if [ "$program" = orv ]; then
  build/bin/orv "$data/$level" &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible --name Orvane | head -1)
  xdotool windowfocus --sync "$window"
  # Keypad 1 (X keycode 87) turns the ship round and round: every frame shows a new view.
  xdotool keydown 87
  sleep 1
  measure "while turning through the demo level"
  xdotool keyup 87
  xdotool key alt+F4
else
  # A state folder of its own, so that no recovery question of an earlier run comes up.
  state=$(mktemp -d)
  XDG_STATE_HOME=$state build/bin/orvbuilder &
  pid=$!
  trap 'kill $pid 2>/dev/null || true; rm -rf "$state"' EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "Orvane Builder" | head -1)
  xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key F3
  sleep 1
  xdotool type --delay 20 "$data/$level"
  xdotool key Return
  for _ in $(seq 300); do
    case "$(xdotool getwindowname "$window")" in *"$level"*) break ;; esac
    sleep 0.1
  done
  case "$(xdotool getwindowname "$window")" in *"$level"*) ;; *) echo "the editor did not open $level" >&2; exit 1 ;; esac
  # Opening draws and settles; then nothing changes.
  sleep 2
  measure "at rest on $level, nothing selected"
  # A selected side blinks: a frame every half second.
  xdotool mousemove --window "$window" 320 260 click 1
  sleep 1
  measure "at rest on $level, a side selected (blinking)"
  kill -TERM $pid
fi
wait $pid || true
trap - EXIT
