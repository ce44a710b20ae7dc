#!/usr/bin/env bash
# The frames and steps a second of `orv --fps` on a level, while the ship flies forward and
# turns left (keypad 8 and keypad 1 held down). Runs the built game under its own Xvfb
# server at 1024x768 with Mesa's software renderer and prints the game's lines, one a
# second, after the first (which holds the level's loading).
#   scripts/fps.sh [LEVEL] [SECONDS]   (default Large.ORVLevel, 10; needs a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-Large.ORVLevel}
seconds=${2:-10}

if [ -z "${ORV_FPS_INNER:-}" ]; then
  export ORV_FPS_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$level" "$seconds"
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy build/bin/orv --fps "build/bin/data/$level" >"$out" &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Orvane | head -1)
xdotool windowfocus --sync "$window"
# Raw X keycodes (evdev + 8), so that NumLock plays no part: keypad 8 and keypad 1.
xdotool keydown 88 keydown 87
sleep "$seconds"
xdotool keyup 87 keyup 88
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
tail -n +2 "$out"
