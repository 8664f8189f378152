#!/usr/bin/env bash
# command_line_test.sh BUILD-DIR: --help and --version of the three programs,
# and what a wrong option gets.
set -uo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
fail=0

# run PROGRAM ARGS...: exit code in $rc, output in $scratch/out and err
run() {
  "$build/$1" "${@:2}" >"$scratch/out" 2>"$scratch/err" </dev/null
  rc=$?
}
expect() {  # expect WHAT CONDITION
  if ! eval "$2"; then
    echo "$1"; echo "--- stdout:"; cat "$scratch/out"; echo "--- stderr:"; cat "$scratch/err"
    fail=1
  fi
}

for program in lumivox lumivox-cli virelta-sim; do
  run $program --help
  expect "$program --help" '[ $rc -eq 0 ] && grep -q -- --version "$scratch/out" && [ ! -s "$scratch/err" ]'
  run $program --version
  expect "$program --version" '[ $rc -eq 0 ] && grep -qx "$program 5.509.09" "$scratch/out"'
  run $program --no-such-option
  expect "$program --no-such-option" '[ $rc -eq 64 ] && grep -q -- no-such-option "$scratch/err" && grep -q -- --help "$scratch/err" && [ ! -s "$scratch/out" ]'
done

# The commands of lumivox-cli come from its table; a wrong one gets the usage.
run lumivox-cli --help
expect "lumivox-cli lists its commands" 'grep -q "lumivox-cli status" "$scratch/out" && grep -q "lumivox-cli check" "$scratch/out"'
run lumivox-cli frobnicate
expect "lumivox-cli frobnicate" '[ $rc -eq 64 ] && grep -q frobnicate "$scratch/err" && grep -q "lumivox-cli status" "$scratch/err"'
run lumivox-cli
expect "lumivox-cli without a command" '[ $rc -eq 64 ] && grep -q "lumivox-cli status" "$scratch/err"'
# Options after the command are the command's own.
run lumivox-cli check --help
expect "lumivox-cli check --help is not the program's help" '! grep -q "BEFEHL" "$scratch/out"'
exit $fail
