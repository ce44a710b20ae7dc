#!/usr/bin/env bash
# The frames and steps a second of `orv --fps` on a level, while the ship flies forward and
# turns left (keypad 8 and keypad 1 held down). Runs the built game under its own Xvfb
# server at 1024x768 with Mesa's software renderer and prints the game's lines, one a
# second, after the first (which holds the level's loading).
#   scripts/fps.sh [--uncapped] [LEVEL] [SECONDS]   (default Large.ORVLevel, 10; needs a
#                                                    build in build/)
# --uncapped draws frames as fast as they come (vsync = 0, framecap = 0, in a settings
# folder of its own); without it the game keeps its usual pace. Pin it to cores with
# taskset, e.g. `taskset -c 0,1 scripts/fps.sh --uncapped`.
set -euo pipefail
cd "$(dirname "$0")/.."
uncapped=0
if [ "${1:-}" = "--uncapped" ]; then
  uncapped=1
  shift
fi
level=${1:-Large.ORVLevel}
seconds=${2:-10}

if [ -z "${ORV_FPS_INNER:-}" ]; then
  export ORV_FPS_INNER=1
  args=("$level" "$seconds")
  [ "$uncapped" = 1 ] && args=(--uncapped "${args[@]}")
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "${args[@]}"
fi

out=$(mktemp)
config=$(mktemp -d)
trap 'rm -rf "$out" "$config"' EXIT
if [ "$uncapped" = 1 ]; then
  mkdir -p "$config/orvane"
  printf '[display]\nvsync = 0\nframecap = 0\n' >"$config/orvane/orv.ini"
  export XDG_CONFIG_HOME=$config
fi
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy build/bin/orv --fps "build/bin/data/$level" >"$out" &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Orvane | head -1)
timeout 30 xdotool windowfocus --sync "$window"
# Raw X keycodes, so that NumLock plays no part. On Xvfb's keymap 80 is keypad 8 (KP_Up)
# and 87 keypad 1 (KP_End); 88 would be keypad 2, which flies nowhere.
xdotool keydown 80 keydown 87
sleep "$seconds"
xdotool keyup 87 keyup 80
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
tail -n +2 "$out"
