#!/usr/bin/env bash
# Takes the README's pictures of the real programs on a virtual screen: the game on the
# first level (docs/orv.png) and its map (docs/orv-map.png), and the editor with the demo
# level open (docs/orvbuilder.png).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--on-screen" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B build -G Ninja > /dev/null
  cmake --build build -j "$(nproc)" --target orv orvbuilder resources
  mkdir -p docs
  exec xvfb-run -a -s '-screen 0 800x600x24' bash "$0" --on-screen
fi

# From here on the programs run on the virtual screen, silent.
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
data=build/bin/data

# Starts a program, waits for its window by name and focuses it: pid and window are set.
start() {
  local name=$1
  shift
  "$@" > /dev/null 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --name "^${name}\$" | head -n 1)
  xdotool windowfocus --sync "$window"
}

# The screen, cut to the window, as a small palette picture.
shoot() {
  local shot=/tmp/orvane-shot-$$.png
  import -window root "png:$shot"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colors 256 "PNG8:$1"
  rm -f "$shot"
}

# The game, a few steps into the first level: the corridor, the drone and the door ahead.
start Orvane build/bin/orv "$data/Training.ORVLevel"
sleep 2
xdotool keydown 80 sleep 0.6 keyup 80  # keypad 8 by its key code: forward
sleep 1
shoot docs/orv.png
# The map of what the ship has seen so far, from behind and above it.
xdotool key Tab
sleep 1
shoot docs/orv-map.png
xdotool key alt+F4
wait

# The editor with the small demo level opened from its file chooser (F3), seen from its
# start camera: textured and open sides, a lamp, the start point, the axes. (The lattice
# levels show every open side between their cells, too many for a first picture.)
start "Orvane Builder" build/bin/orvbuilder
sleep 2
xdotool key F3
sleep 1
xdotool type --delay 50 Demo.ORVLevel
xdotool key Return
sleep 2
shoot docs/orvbuilder.png
kill "$pid"
wait || true
echo "screenshots: docs/orv.png docs/orv-map.png docs/orvbuilder.png"
