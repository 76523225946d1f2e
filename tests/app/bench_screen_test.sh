#!/usr/bin/env bash
# bench_screen measures windows: without any display it says it needs one and fails, rather
# than print a table of errors and end well.
set -u
bench="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bench" >/dev/null 2>"$err"
status=$?
if [ "$status" -ne 2 ] || ! grep -q "needs a display" "$err" || ! grep -q "xvfb-run" "$err"; then
  echo "FAIL: bench_screen without a display: status $status (wanted 2 and a line saying why):"
  cat "$err"
  exit 1
fi
echo "bench_screen says it needs a display"
