#!/usr/bin/env bash
# How much of one core each program uses while it idles: the game flying nothing on the
# demo level at the display's rate, the same game while another window has the focus (it
# rests then), and the editor with nothing moving. Each runs under its own Xvfb; its CPU
# time (user + system, from /proc) is read over the measuring window after a warm-up.
# Prints one line per case: "NAME PERCENT".
#   scripts/idle.sh [seconds]   (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
warmup=3
bin=$PWD/build/bin
[ -x "$bin/orv" ] && [ -x "$bin/orvbuilder" ] || { echo "build first (scripts/test.sh)" >&2; exit 1; }
tick=$(getconf CLK_TCK)

cpu_ticks() {  # utime + stime of a process, in clock ticks
  awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Runs the program given (under xvfb-run: its own script, since the shell there keeps no
# functions); with BEHIND=1 the focus goes to the desktop's root window once the program's
# window is up, as when the user turns to another window.
# shellcheck disable=SC2016
run_inside='
  pidfile=$1
  shift
  "$@" &
  echo $! >"$pidfile"
  if [ "${BEHIND:-0}" = 1 ]; then
    # Once the program has taken the focus for its new window, the root window takes it.
    window=$(timeout 30 xdotool search --sync --onlyvisible --name . | head -1)
    for _ in $(seq 100); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break; sleep 0.1; done
    xdotool windowfocus "$(xwininfo -root | awk "/Window id:/ { print \$4 }")"
  fi
  wait
'

measure() {  # name, program and arguments
  local name=$1
  shift
  local dir pidfile
  dir=$(mktemp -d)
  pidfile=$dir/pid
  BEHIND=${BEHIND:-0} ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s '-screen 0 1024x768x24' bash -c "$run_inside" run_inside "$pidfile" "$@" \
    >"$dir/log" 2>&1 &
  local wrapper=$!
  for _ in $(seq 100); do [ -s "$pidfile" ] && break; sleep 0.1; done
  local pid
  pid=$(cat "$pidfile")
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name ended early:" >&2
    cat "$dir/log" >&2
    return 1
  fi
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$wrapper" 2>/dev/null || true
  rm -rf "$dir"
  awk -v n="$name" -v t=$((after - before)) -v hz="$tick" -v s="$seconds" \
    'BEGIN { printf "%s %.1f%% of one core\n", n, 100.0 * t / hz / s }'
}

measure orv "$bin/orv" "$bin/data/Demo.ORVLevel"
BEHIND=1 measure "orv behind another window" "$bin/orv" "$bin/data/Demo.ORVLevel"
measure orvbuilder "$bin/orvbuilder"
