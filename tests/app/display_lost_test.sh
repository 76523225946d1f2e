#!/usr/bin/env bash
# The X server going away under a running game, as the real thing: the game on an X server of
# its own, which is then killed. The game must save, say so and end with the display status,
# not crash on its way out.
set -u
. "$(dirname "$0")/expect.sh" "$1"

# The server writes its display number to the pipe once it takes connections.
mkfifo "$work/display" "$work/dumps"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
read -r display <"$work/display"

data="$work/data"
mkdir -p "$data"
printf '{"GDPR":1}' >"$data/prefs.json" # consent given before: the game scene comes at once
printf 'wait 4\ndump\nwait 100000\n' >"$work/long.txt"
DISPLAY=":$display" "$exe" --data-dir "$data" --script "$work/long.txt" >"$work/dumps" 2>"$work/err" &
game=$!
exec 4<"$work/dumps"
read -r dump <&4 # the game scene is on screen
kill -9 "$xvfb"
wait "$xvfb" 2>/dev/null
wait "$game"
status=$?
exec 4<&-

if [ "$status" -ne 6 ]; then
  echo "FAIL: the display lost: status $status, wanted 6"; tail -n 5 "$work/err"
  failures=$((failures + 1))
fi
case "$dump" in
  *'"scene":"Game"'*) ;;
  *) echo "FAIL: the game scene was not up when the display went: $dump"; failures=$((failures + 1)) ;;
esac
expect_in "$work/err" "sculpture-idle: the display was lost; the game was saved and stops" "the loss is reported"
expect_in "$data/prefs.json" '"GameStarted":1' "the game was saved"
if [ ! -s "$data/data" ]; then
  echo "FAIL: no data file was saved"; failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"; exit 1
fi
echo "the lost display was handled as a quit"
