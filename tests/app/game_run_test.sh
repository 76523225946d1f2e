#!/usr/bin/env bash
# Two runs of the game on one fresh data folder: the first buys a part and quits, the second
# finds the part, the upgrade level and the coins where the first left them.
set -u
. "$(dirname "$0")/expect.sh" "$1"

data="$work/data"
printf 'wait 1\nclick ConsentContinue\nwait 3\nclick BuyParts\nwait 1\ndump\nquit\n' >"$work/first.txt"
expect_status 0 "first run" "$exe" --headless --data-dir "$data" --script "$work/first.txt"
expect_in "$work/out" '"scene":"Game"' "the first run reaches the game scene"
if [ ! -f "$data/data" ] || [ ! -f "$data/prefs.json" ]; then
  echo "FAIL: the first run left no data file or preference store in $data"; ls -la "$data"
  failures=$((failures + 1))
else
  levels="$(ls "$(dirname "$0")"/../../content/Levels/Level_*.json | wc -l)"
  [ "$(wc -l <"$data/data")" -eq "$levels" ] || { echo "FAIL: one line per level expected:"; cat "$data/data"; failures=$((failures + 1)); }
  expect_in "$data/data" '{"SculptureParts":[1],"Upgrades":{"Parts":2,"Income":1,"Merge":1},"LevelUnlocked":true}' \
    "the bought part and the upgrade level are saved as level 0's record"
  expect_in "$data/prefs.json" '"GameStarted":1' "a save marks the game as started"
  expect_in "$data/prefs.json" '"Coins":"' "level 0's coins are saved"
fi
coins="$(grep -o '"Coins":"[0-9]*"' "$data/prefs.json" 2>/dev/null)"

printf 'wait 3\ndump\nquit\n' >"$work/second.txt"
expect_status 0 "second run" "$exe" --headless --data-dir "$data" --script "$work/second.txt"
expect_in "$work/out" '"scene":"Game"' "the second run reaches the game scene without asking for consent again"
if grep -qF '"sculpture"' "$work/out"; then
  expect_in "$work/out" '"parts":[1]' "the second run rebuilds the saved part"
fi
expect_in "$data/data" '{"SculptureParts":[1],"Upgrades":{"Parts":2,"Income":1,"Merge":1},"LevelUnlocked":true}' \
  "the second run read the record back and saved it again"
# The balance can only have grown: the ring pays while the game runs, and nothing was bought.
before="${coins//[^0-9]/}"
after="$(grep -o '"Coins":"[0-9]*"' "$data/prefs.json" | tr -dc 0-9)"
if [ -z "$before" ] || [ -z "$after" ] || [ "$after" -lt "$before" ]; then
  echo "FAIL: level 0's coins went from '$before' to '$after'"
  failures=$((failures + 1))
fi

exit $((failures > 0))
