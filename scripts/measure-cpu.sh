#!/usr/bin/env bash
# The processor time orv takes while it flies the demo level, as a share of one core.
# Runs the built game under its own Xvfb server, turns and flies it for a while with the
# keypad held down, and reads the process's user and system time from /proc.
#   scripts/measure-cpu.sh [SECONDS]     (default 10; needs a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}

if [ -z "${ORV_MEASURE_INNER:-}" ]; then
  export ORV_MEASURE_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$seconds"
fi

export ALSOFT_DRIVERS=null
build/bin/orv build/bin/data/Demo.ORVLevel &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name Orvane | head -1)
xdotool windowfocus --sync "$window"

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)

# Keypad 1 (X keycode 87) turns the ship round and round: every frame shows a new view.
xdotool keydown 87
sleep 1
start=$(ticks)
startTime=$(date +%s.%N)
sleep "$seconds"
end=$(ticks)
endTime=$(date +%s.%N)
xdotool keyup 87

awk -v t0="$start" -v t1="$end" -v s0="$startTime" -v s1="$endTime" -v hz="$hz" \
  'BEGIN { printf "orv used %.1f%% of one core while turning through the demo level (%.1f s)\n", 100 * (t1 - t0) / hz / (s1 - s0), s1 - s0 }'
xdotool key alt+F4
wait $game || true
trap - EXIT
