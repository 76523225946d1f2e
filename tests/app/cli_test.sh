#!/usr/bin/env bash
# The executable's command line and automation script, as a script writer sees them.
set -u
. "$(dirname "$0")/expect.sh" "$1"

expect_status 0 "help" "$exe" --help
expect_in "$work/out" "--data-dir DIR" "help lists the options"
expect_status 0 "version" "$exe" --version
expect_in "$work/out" "sculpture-idle " "version line"

expect_status 2 "unknown option" "$exe" --headless --frobnicate
expect_in "$work/err" "--frobnicate" "unknown option is named"
expect_status 2 "bad size" "$exe" --headless --size 12by40
expect_in "$work/err" "12by40" "bad size value is named"

data="$work/data"
printf 'frames 3\ndump\n' >"$work/ok.txt"
expect_status 0 "dump after three frames" "$exe" --headless --data-dir "$data" --script "$work/ok.txt"
expect_in "$work/out" '"frame":3' "dump shows the frame"
expect_in "$work/out" '"scene":"Loading"' "dump shows the loading scene"

printf 'wait 1\ndump\n' | "$exe" --headless --data-dir "$data" --script - >"$work/out" 2>"$work/err"
expect_in "$work/out" '"frame":60' "one second is sixty frames, script from standard input"

fresh="$work/fresh"
printf 'frames 2\njump 3 4\n' >"$work/bad.txt"
expect_status 2 "malformed line" "$exe" --headless --data-dir "$fresh" --script "$work/bad.txt"
expect_in "$work/err" "jump 3 4" "malformed line is printed"
printf 'tap 1\n' >"$work/bad2.txt"
expect_status 2 "tap without Y" "$exe" --headless --data-dir "$fresh" --script "$work/bad2.txt"
printf 'screenshot shot.png\n' >"$work/shot.txt"
expect_status 2 "screenshot headless" "$exe" --headless --data-dir "$fresh" --script "$work/shot.txt"
expect_in "$work/err" "on-screen backend" "screenshot says what it needs"
if [ -e "$fresh" ]; then
  echo "FAIL: a refused run created the data folder"; failures=$((failures + 1))
fi

printf 'frames 1\nclick NoSuchButton\ndump\n' >"$work/click.txt"
expect_status 3 "click on an unknown name" "$exe" --headless --data-dir "$data" --script "$work/click.txt"
expect_in "$work/err" "NoSuchButton" "unknown click target is named"

printf 'pause\nresume\nfocus 0\nfocus 1\nkey Escape\nquit\ndump\n' >"$work/life.txt"
expect_status 0 "life cycle commands, quit ends the run" "$exe" --headless --data-dir "$data" --script "$work/life.txt"
if [ -s "$work/out" ]; then
  echo "FAIL: commands after quit ran"; cat "$work/out"; failures=$((failures + 1))
fi

# Without any display the window cannot open: one line, status 1, and a pointer to --headless.
nodisplay="$work/nodisplay"
expect_status 1 "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --data-dir "$nodisplay"
expect_in "$work/err" "--headless" "no display suggests --headless"
if [ "$(wc -l <"$work/err")" -ne 1 ]; then
  echo "FAIL: no display should be one line:"; cat "$work/err"; failures=$((failures + 1))
fi
if [ -e "$nodisplay" ]; then
  echo "FAIL: a run without a display created the data folder"; failures=$((failures + 1))
fi
expect_status 2 "showcase is on screen only" "$exe" --headless --showcase --data-dir "$fresh"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"; exit 1
fi
echo "all command-line checks passed"
