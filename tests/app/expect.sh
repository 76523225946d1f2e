# Shared by the executable's shell tests: sourced with the executable as $1. Sets `exe` and a
# scratch folder `work` (removed on exit) and counts failures in `failures`.
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect_status() { # expected-status description command...
  local want="$1" what="$2"
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: status $got, wanted $want"; cat "$work/out" "$work/err"
    failures=$((failures + 1))
  fi
}
expect_in() { # file fragment description
  if ! grep -qF -- "$2" "$1"; then
    echo "FAIL: $3: '$2' not in output:"; cat "$1"
    failures=$((failures + 1))
  fi
}
expect_one_error_line() { # description: the last run's standard error is one line, of the program's
  if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q '^sculpture-idle: ' "$work/err"; then
    echo "FAIL: $1: wanted one line starting with the program's name:"; head -c 600 "$work/err"; echo
    failures=$((failures + 1))
  fi
}
