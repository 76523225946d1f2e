#!/usr/bin/env bash
# The executable on screen, driven by scripts as automation drives it. Needs a display
# (scripts/test provides a virtual one).
set -u
. "$(dirname "$0")/expect.sh" "$1"
expect_png() { # file description
  if [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "FAIL: $2: $1 is not a PNG"; failures=$((failures + 1))
  fi
}

data="$work/data"
printf 'frames 3\ndump\nscreenshot %s\n' "$work/game.png" >"$work/game.txt"
expect_status 0 "the game on screen runs a script" "$exe" --data-dir "$data" --script "$work/game.txt"
expect_in "$work/out" '"frame":3' "dump after three frames on screen"
expect_in "$work/out" '"scene":"Loading"' "the game starts in the loading scene"
expect_png "$work/game.png" "screenshot of the game"

printf 'frames 1\nscreenshot %s\n' "$work/clear.png" >"$work/clear.txt"
expect_status 0 "clear-only window" "$exe" --clear-only --data-dir "$work/unused" --script "$work/clear.txt"
expect_png "$work/clear.png" "screenshot of the clear-only window"
if [ -e "$work/unused" ]; then
  echo "FAIL: the clear-only window created a data folder"; failures=$((failures + 1))
fi

printf 'frames 1\nclick NoSuchButton\n' >"$work/click.txt"
expect_status 3 "click on an unknown name on screen" "$exe" --data-dir "$data" --script "$work/click.txt"
expect_in "$work/err" "NoSuchButton" "unknown click target is named"

printf 'screenshot %s/a.png\ndump\n' "$work/game.png" >"$work/badshot.txt"
expect_status 2 "screenshot into a file's path" "$exe" --data-dir "$data" --script "$work/badshot.txt"
expect_in "$work/err" "$work/game.png/a.png" "the failed screenshot is named"

# A screenshot into a folder that is not there is a bad line: refused before anything runs
# (no data folder made), the folder named and not made either.
printf 'frames 1\nscreenshot %s\n' "$work/no/such/shot.png" >"$work/noshot.txt"
expect_status 2 "screenshot into a missing folder" "$exe" --data-dir "$work/untouched" --script "$work/noshot.txt"
expect_in "$work/err" "the folder $work/no/such does not exist" "the missing folder is named"
expect_one_error_line "screenshot into a missing folder"
if [ -e "$work/no" ] || [ -e "$work/untouched" ]; then
  echo "FAIL: a screenshot into a missing folder made a folder"; failures=$((failures + 1))
fi

# An empty XDG_DATA_HOME counts as unset: the folder goes under HOME, as headless runs have it.
printf 'frames 1\n' >"$work/one.txt"
expect_status 0 "empty XDG_DATA_HOME on screen" env XDG_DATA_HOME= HOME="$work/home" "$exe" --script "$work/one.txt"
if [ ! -d "$work/home/.local/share/Tovalin/SculptureIdle" ] || [ -e /Tovalin ]; then
  echo "FAIL: with an empty XDG_DATA_HOME the data folder is not under HOME"; failures=$((failures + 1))
fi

# A stop signal on screen: the game saves, then exits with 128 + the signal's number. The save
# report comes through a pipe, so the signal goes once the purchase is saved.
mkfifo "$work/report"
printf 'wait 1\nclick ConsentContinue\nwait 3\nclick BuyParts\nwait 100000\n' >"$work/play.txt"
"$exe" --data-dir "$work/signal" --script "$work/play.txt" --save-report "$work/report" >/dev/null 2>"$work/err" &
pid=$!
exec 4<"$work/report"
while read -r line <&4 && [[ "$line" != *'"stage":"end"'* ]]; do :; done
kill -TERM "$pid"
saved=no
while read -r line <&4; do [[ "$line" == *'"written":true'* ]] && saved=yes; done
exec 4<&-
wait "$pid"
status=$?
if [ "$status" -ne 143 ] || [ "$saved" != yes ]; then
  echo "FAIL: SIGTERM on screen: status $status (wanted 143), saved after it: $saved"; cat "$work/err"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"; exit 1
fi
echo "all on-screen command-line checks passed"
