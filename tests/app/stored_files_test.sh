#!/usr/bin/env bash
# Damaged stored files, as a player's device may hold them: each case replaces one file of a
# saved game, and the game must start, keep the damaged file byte for byte as .corrupt, say so
# in a warning about that file alone, and still hold what the other file had.
set -u
. "$(dirname "$0")/expect.sh" "$1"

base="$work/base"
printf 'wait 1\nclick ConsentContinue\nwait 4\nclick BuyParts\nwait 1\nquit\n' >"$work/first.txt"
expect_status 0 "a first game" "$exe" --headless --data-dir "$base" --script "$work/first.txt"
printf 'wait 4\ndump\nquit\n' >"$work/again.txt"
printf 'wait 1\nclick ConsentContinue\nwait 4\ndump\nquit\n' >"$work/consent.txt"

record='{"SculptureParts":[1],"Upgrades":{"Parts":2,"Income":1,"Merge":1},"LevelUnlocked":true}'
prefs='{"GDPR":1,"Level":0,"GameStarted":1,"TutorStep":2,"Coins":"2"'
huge() { # bytes: a JSON string member of that size
  printf '{"pad":"'; head -c "$1" /dev/zero | tr '\0' x; printf '"}'
}

# file | what the other file still gives the dump | script | contents
cases=(
  'prefs.json|"SculptureParts":[1]|consent|not json {'
  'prefs.json|"SculptureParts":[1]|consent|{"GDPR":1,"Level":0,"Coi'
  'prefs.json|"SculptureParts":[1]|consent|[1,2,3]'
  "prefs.json|\"SculptureParts\":[1]|consent|$(huge 4200000)"
  "prefs.json|\"SculptureParts\":[1]|again|${prefs%\"Coins\":\"2\"}\"Coins\":2}"
  "prefs.json|\"SculptureParts\":[1]|again|${prefs/\"Level\":0/\"Level\":\"two\"}}"
  "prefs.json|\"SculptureParts\":[1]|again|${prefs/\"Level\":0/\"Level\":99999999999}}"
  'data|"tutorStep":2|again|{"SculptureParts":[1,'
  'data|"tutorStep":2|again|\x00\xff\xfe garbage'
  "data|\"tutorStep\":2|again|$(huge 300000)"
  "data|\"tutorStep\":2|again|${record/\[1\]/[\"1\"]}"
  "data|\"tutorStep\":2|again|${record/\"Parts\":2/\"Parts\":2147483647}"
  "data|\"tutorStep\":2|again|${record/true/1}"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file kept script contents <<<"$c"
  n=$((n + 1))
  what="case $n ($file: $(printf '%s' "$contents" | head -c 40))"
  dir="$work/case$n"
  cp -r "$base" "$dir"
  printf "$contents" >"$dir/$file"
  cp "$dir/$file" "$work/original"
  expect_status 0 "$what: the game starts" "$exe" --headless --data-dir "$dir" --script "$work/$script.txt"
  expect_in "$work/out" '"scene":"Game"' "$what: the game scene"
  expect_in "$work/out" "$kept" "$what: the other file is still in effect"
  if ! cmp -s "$work/original" "$dir/$file.corrupt"; then
    echo "FAIL: $what: not kept byte for byte as $file.corrupt"; failures=$((failures + 1))
  fi
  # The copy is named once; any other warning is about the same file (what of it was damaged).
  if [ "$(grep -c "warning: .*kept it as $dir/$file.corrupt" "$work/err")" -ne 1 ] ||
    grep 'warning' "$work/err" | grep -qvF "$dir/$file"; then
    echo "FAIL: $what: wanted the copy named once, and no other warning:"; grep warning "$work/err" | head -c 600
    failures=$((failures + 1))
  fi
done

# Files the game cannot use as they stand are not damage: one line, status 5, nothing changed.
printf 'mine' >"$work/outside"
unusable=(
  'data|link'
  'prefs.json|link'
  'writes.pending|link'
  'prefs.json|pipe'
  'data|folder'
)
for c in "${unusable[@]}"; do
  IFS='|' read -r file kind <<<"$c"
  n=$((n + 1))
  what="case $n ($kind at $file)"
  dir="$work/case$n"
  cp -r "$base" "$dir"
  rm -f "$dir/$file"
  case "$kind" in
    link) ln -s "$work/outside" "$dir/$file" ;;
    pipe) mkfifo "$dir/$file" ;;
    folder) mkdir "$dir/$file" ;;
  esac
  before="$(cd "$dir" && ls -lA --time-style=+ | sed 1d | grep -v game.lock)"
  expect_status 5 "$what: refused" "$exe" --headless --data-dir "$dir" --script "$work/again.txt"
  expect_one_error_line "$what"
  expect_in "$work/err" "$dir/$file" "$what: the file is named"
  if [ "$(cd "$dir" && ls -lA --time-style=+ | sed 1d | grep -v game.lock)" != "$before" ] || [ "$(cat "$work/outside")" != mine ]; then
    echo "FAIL: $what: the folder or the link's target changed"; failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"; exit 1
fi
echo "all $n stored-file cases passed"
