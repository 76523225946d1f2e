#!/usr/bin/env bash
# The repository's own scripts refuse what they do not know before they build or run anything:
# one line naming the fault, their usage, and status 2. Run from the source folder ($1).
set -u
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

refused() { # fragment description command...
  local fragment="$1" what="$2"
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne 2 ] || ! grep -qF -- "$fragment" "$work/err" || ! grep -q '^usage\|^scripts/test' "$work/err"; then
    echo "FAIL: $what: status $got (wanted 2, '$fragment' and the usage):"; cat "$work/out" "$work/err"
    failures=$((failures + 1))
  fi
}

cd "$root"
refused "unknown target datta" "fuzz/run, a misspelt target" fuzz/run datta
refused "--runs needs a number" "fuzz/run, --runs without a value" fuzz/run --runs
refused "--runs needs a number" "fuzz/run, --runs after a target without a value" fuzz/run data --runs
refused "not 'many'" "fuzz/run, --runs with no number" fuzz/run data --runs many
refused "unknown option --fast" "fuzz/run, an unknown option after a target" fuzz/run data --runs 100 --fast
refused "unknown option --fast" "scripts/test, an unknown option" scripts/test --fast
refused "--preset needs a name" "scripts/test, --preset without a name" scripts/test --preset
refused "unknown preset nope" "scripts/test, an unknown preset" scripts/test --preset nope
refused "-R needs a pattern" "scripts/test, -R without a pattern" scripts/test -R
refused "leaves out the web preset" "scripts/test, --native with the web preset" scripts/test --native --preset web
refused "--outshine takes no picture names" "scripts/screenshots, --outshine with a picture" \
  python3 scripts/screenshots --outshine map-0

# Every picture the README shows is one that scripts/screenshots takes, by the same name.
listed="$(python3 scripts/screenshots --list | sort)"
shown="$(grep -o 'docs/screenshots/[a-z0-9-]*\.png' README.md | sed 's|docs/screenshots/||; s|\.png$||' | sort -u)"
missing="$(comm -13 <(echo "$listed") <(echo "$shown"))"
if [ -z "$listed" ] || [ -n "$missing" ]; then
  echo "FAIL: pictures in the README that scripts/screenshots does not name: ${missing:-(it lists none)}"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"; exit 1
fi
echo "the scripts refuse what they do not know"
