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

printf 'pause\nresume\nfocus 0\nfocus 1\nkey Escape\nquit\ndump\n' >"$work/life.txt"
expect_status 0 "life cycle commands, quit ends the run" "$exe" --headless --data-dir "$data" --script "$work/life.txt"
if [ -s "$work/out" ]; then
  echo "FAIL: commands after quit ran"; cat "$work/out"; failures=$((failures + 1))
fi

# Bad requests are refused up front: one line naming the problem, status 2, nothing made.
refuse() { # fragment description args...
  local fragment="$1" what="$2"
  shift 2
  expect_status 2 "$what" "$exe" "$@"
  expect_in "$work/err" "$fragment" "$what: the problem is named"
  expect_one_error_line "$what"
}
mkdir -p "$work/a-folder"
printf 'a file' >"$work/a-file"
refuse "it is a folder" "--script naming a folder" --headless --data-dir "$fresh" --script "$work/a-folder"
refuse "is a file, not a folder" "--data-dir naming a file" --headless --data-dir "$work/a-file" --script "$work/ok.txt"
refuse "cannot be made" "--data-dir inside a file" --headless --data-dir "$work/a-file/sub" --script "$work/ok.txt"
refuse "is not a folder" "--content naming a file" --headless --data-dir "$fresh" --content "$work/a-file" --script "$work/ok.txt"
refuse "not the option '--seed'" "an option taken for a value" --headless --data-dir --seed 4
printf 'wait 1e18\n' >"$work/huge.txt"
refuse "wait 1e18" "a wait beyond the limit" --headless --data-dir "$fresh" --script "$work/huge.txt"
printf 'tap 1e300 1e300\n' >"$work/far.txt"
refuse "tap 1e300 1e300" "a tap beyond the limit" --headless --data-dir "$fresh" --script "$work/far.txt"
{ printf 'frames 1\nclick '; head -c 1000000 /dev/zero | tr '\0' 'A'; printf '\n'; } >"$work/long.txt"
refuse "longer than 4096" "a megabyte line" --headless --data-dir "$fresh" --script "$work/long.txt"
if [ "$(wc -c <"$work/err")" -gt 300 ]; then
  echo "FAIL: a megabyte line is echoed whole"; failures=$((failures + 1))
fi
printf 'jump \001\033[2J\000x\n' >"$work/controls.txt"
refuse 'jump \x01\x1b[2J\x00x' "control bytes in a line" --headless --data-dir "$fresh" --script "$work/controls.txt"
if [ -e "$fresh" ]; then
  echo "FAIL: a refused run created the data folder"; failures=$((failures + 1))
fi

# Content that cannot be read stops start-up with one line naming the file and the field.
cp -r "$(dirname "$0")/../../content" "$work/content"
sed -i 's/"_money": 0/"_money": 1e400/' "$work/content/Configs/GameConfig.json"
expect_status 1 "a number too large for JSON" "$exe" --headless --data-dir "$fresh" --content "$work/content" --script "$work/ok.txt"
expect_in "$work/err" "GameConfig.json" "the content file is named"
expect_one_error_line "a number too large for JSON"

# Errors found mid-run start with the program's name too.
expect_status 3 "click on an unknown name" "$exe" --headless --data-dir "$data" --script "$work/click.txt"
expect_in "$work/err" "sculpture-idle: line 2: click NoSuchButton" "a mid-run error names the program"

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
expect_status 2 "the clear-only window is on screen only" "$exe" --headless --clear-only --data-dir "$fresh"
expect_status 2 "the capture hand is on screen only" "$exe" --headless --creative-hand --data-dir "$fresh"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"; exit 1
fi
echo "all command-line checks passed"
