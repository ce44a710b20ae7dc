#!/usr/bin/env bash
# How much of one core each program uses while it idles: the game flying nothing on the
# demo level at its 25 frames a second, the editor with nothing moving. Each runs under its
# own Xvfb; its CPU time (user + system, from /proc) is read over the measuring window after
# a warm-up. Prints one line per program: "NAME PERCENT".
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

measure() {  # name, program and arguments
  local name=$1
  shift
  local dir pidfile
  dir=$(mktemp -d)
  pidfile=$dir/pid
  ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s '-screen 0 1024x768x24' sh -c 'echo $$ > "$0"; exec "$@"' "$pidfile" "$@" \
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
measure orvbuilder "$bin/orvbuilder"
