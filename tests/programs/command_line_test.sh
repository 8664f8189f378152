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
expect "lumivox-cli check --help is the command's usage" '[ $rc -eq 0 ] && grep -q "Aufruf: lumivox-cli check FILE.vsz" "$scratch/out"'

# A word a command does not take ends it before it does anything: a typo
# must not run an upload without its --dry-run. Each line: the command's
# own words, then what is wrong with them.
while IFS='|' read -r words wrong; do
  # shellcheck disable=SC2086
  run lumivox-cli $words
  expect "lumivox-cli $words" '[ $rc -eq 64 ] && grep -q -- "$wrong" "$scratch/err" && grep -q "Aufruf: lumivox-cli" "$scratch/err" && [ ! -s "$scratch/out" ]'
done <<'CASES'
status --port /dev/null --bogus|--bogus
check a.vsz --bogus|--bogus
normalize a.vsz b.vsz --bogus|--bogus
diff a.vsz b.vsz --bogus|--bogus
plan a.vsz b.pdf --bogus|--bogus
logbook --port /dev/null --bogus|--bogus
download --port /dev/null --out x.vsz --bogus|--bogus
upload --port /dev/null --in x.vsz --bogus|--bogus
upload --port /dev/null --in x.vsz --dryrun|--dryrun
download --port /dev/null --out|--out braucht einen Wert
check a.vsz b.vsz|check erwartet 1
status --port /dev/null extra|status erwartet 0
CASES

# A port that cannot be opened is named as the user wrote it; a backup that
# cannot be written is refused before the controller is read.
run lumivox-cli status --port COM9
expect "lumivox-cli status --port COM9" '[ $rc -eq 1 ] && grep -q "^COM9" "$scratch/err"'
run lumivox-cli download --port COM9 --out /nonexistent/backup.vsz
expect "lumivox-cli download into a missing folder" '[ $rc -eq 1 ] && [ "$(grep -c nonexistent "$scratch/err")" -eq 1 ] && grep -q "existiert nicht" "$scratch/err"'
exit $fail
