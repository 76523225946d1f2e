#!/usr/bin/env bash
# sculpture-showcase, the renderer showcase's own program, driven by scripts on screen. Needs a
# display (scripts/test provides a virtual one).
set -u
. "$(dirname "$0")/../../app/expect.sh" "$1"

printf 'frames 2\nclick ShowcaseButton\nscreenshot %s\n' "$work/showcase.png" >"$work/shot.txt"
expect_status 0 "a script clicks the showcase and takes a screenshot" "$exe" --size 180x320 --script "$work/shot.txt"
if [ "$(head -c 8 "$work/showcase.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL: the showcase's screenshot is not a PNG"; failures=$((failures + 1))
fi

printf 'click NoSuchButton\n' >"$work/click.txt"
expect_status 3 "a click on an unknown name" "$exe" --size 180x320 --script "$work/click.txt"
expect_in "$work/err" "NoSuchButton" "the unknown name is named"

printf 'frames x\n' >"$work/bad.txt"
expect_status 2 "a bad script line is refused before the window opens" "$exe" --script "$work/bad.txt"
expect_in "$work/err" "sculpture-showcase: script line 1" "the bad line is named"
expect_status 2 "an unknown option" "$exe" --data-dir x
expect_status 2 "a size out of range" "$exe" --size 8x8
expect_status 0 "the usage" "$exe" --help
expect_in "$work/out" "--script FILE|-" "the usage names the script option"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "showcase: all passed"
