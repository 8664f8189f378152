#!/usr/bin/env bash
# command_line_test.sh BUILD-DIR: --help and --version of the three programs,
# what a wrong option gets, and lumivox-cli's commands as a user meets them.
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
  # Qt's own options are no business of the user's.
  expect "$program --help leaves out --help-all" '! grep -q -- --help-all "$scratch/out"'
  run $program --version
  expect "$program --version" '[ $rc -eq 0 ] && grep -qx "$program 5.509.09" "$scratch/out"'
  run $program --no-such-option
  expect "$program --no-such-option" '[ $rc -eq 64 ] && grep -q -- no-such-option "$scratch/err" && grep -q -- --help "$scratch/err" && [ ! -s "$scratch/out" ]'
done

# The commands of lumivox-cli come from its table, a line each with what it
# does; a wrong one gets the list.
run lumivox-cli --help
commands=$(sed -n '/^Befehle:/,/^$/p' "$scratch/out" | awk 'NF > 2 { print $1 }')
expect "lumivox-cli lists its commands with what they do" \
  'grep -Eq "^  status +[[:upper:]]" "$scratch/out" && grep -Eq "^  ports +[[:upper:]]" "$scratch/out" &&
   grep -qx "ports" <<<"$commands"'
run lumivox-cli frobnicate
expect "lumivox-cli frobnicate" '[ $rc -eq 64 ] && grep -q frobnicate "$scratch/err" && grep -q "^  status " "$scratch/err"'
run lumivox-cli
expect "lumivox-cli without a command" '[ $rc -eq 64 ] && grep -q "^  status " "$scratch/err"'
# Each command's --help is its own (options after the command are the
# command's): its usage, every option of that usage explained on a line of its
# own, and its exit codes down to 64.
for command in $commands; do
  run lumivox-cli "$command" --help
  expect "lumivox-cli $command --help" \
    '[ $rc -eq 0 ] && head -n 1 "$scratch/out" | grep -q "^Aufruf: lumivox-cli $command" &&
     ! grep -q "BEFEHL" "$scratch/out" && grep -q "^Rückgabewerte:" "$scratch/out" &&
     grep -Eq "^  0 +[[:alpha:]]" "$scratch/out" && grep -Eq "^  64 +falscher Aufruf" "$scratch/out"'
  for option in $(head -n 1 "$scratch/out" | grep -o -- '--[a-z-]*' | sort -u) --help; do
    expect "lumivox-cli $command --help explains $option" 'grep -Eq -- "^  $option( |$)" "$scratch/out"'
  done
done
run lumivox-cli chart --help
expect "lumivox-cli chart --help gives the form of ZEIT" \
  'grep -q "^ZEIT: " "$scratch/out" && grep -q "2025-06-01T14:00" "$scratch/out"'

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
status|--port fehlt
status --port|--port braucht einen Wert
logbook --out x.vlf|--port fehlt
download --port /dev/null|--out fehlt
upload --in x.vsz|--port fehlt
record|--port und --out fehlen
history --export 1|--export braucht nach der Kennung die Zieldatei
plan a.vsz b.txt|b.txt: der Name muss auf .pdf oder .png enden
plan a.vsz b|b: der Name muss auf .pdf oder .png enden
check a.vsz b.vsz|check erwartet 1
status --port /dev/null extra|status erwartet 0
record --port /dev/null --out x.csv --bogus|--bogus
record --port /dev/null --out x.csv --seconds|--seconds braucht einen Wert
record --port /dev/null --out x.csv --seconds zehn|--seconds erwartet eine ganze Zahl
record --port /dev/null --out x.csv --seconds 0|--seconds erwartet eine ganze Zahl
record --port /dev/null x.csv|record erwartet 0
chart a.csv b.pdf --bogus|--bogus
chart a.csv|chart erwartet 2
chart a.csv b.txt|muss auf .pdf oder .png enden
chart a.csv b.pdf --from gestern|--from erwartet eine Zeit
chart a.csv b.pdf --settings x.vsz --motor 9|--motor erwartet eine Zahl von 1 bis 8
chart a.csv b.pdf --motor 2|--motor gilt nur mit --settings
CASES

# A port that cannot be opened is named as the user wrote it; a backup that
# cannot be written is refused before the controller is read.
run lumivox-cli status --port COM9
expect "lumivox-cli status --port COM9" '[ $rc -eq 1 ] && grep -q "^COM9" "$scratch/err"'
run lumivox-cli download --port COM9 --out /nonexistent/backup.vsz
expect "lumivox-cli download into a missing folder" '[ $rc -eq 1 ] && [ "$(grep -c nonexistent "$scratch/err")" -eq 1 ] && grep -q "existiert nicht" "$scratch/err"'
# Every message on an error path is German, and says what it is about.
# Each line: program and words, then a fragment the message must hold.
data=$(cd "$(dirname "$0")/../data" && pwd)
head -c 3000 "$data/varied.vsz" >"$scratch/cut.vsz"
mkdir "$scratch/folder.vsz" "$scratch/folder.pdf"
english='usage:|warning:|not found|cannot|unknown|expected|error:|options:|arguments:|displays'
while IFS='|' read -r words fragment; do
  # shellcheck disable=SC2086
  eval "run $words"
  expect "$words: German, with \"$fragment\"" \
    'grep -q -- "$fragment" "$scratch/err" && ! grep -Eqi "$english" "$scratch/err" "$scratch/out"'
done <<CASES
lumivox-cli|kein Befehl angegeben
lumivox-cli --no-such-option|Aufruf:
lumivox-cli frobnicate|unbekannter Befehl frobnicate
lumivox-cli check $scratch/missing.vsz|$scratch/missing.vsz: Datei nicht gefunden
lumivox-cli check $scratch/folder.vsz|ist ein Ordner, keine Datei
lumivox-cli check $scratch/cut.vsz|Warnung: $scratch/cut.vsz endet vorzeitig
lumivox-cli plan $scratch/missing.vsz $scratch/plan.pdf|$scratch/missing.vsz: Datei nicht gefunden
lumivox-cli plan $data/varied.vsz $scratch/folder.pdf|$scratch/folder.pdf:
lumivox-cli plan $data/varied.vsz $scratch/none/plan.pdf|$scratch/none/plan.pdf:
lumivox-cli status --port /etc/passwd|/etc/passwd ist keine serielle Schnittstelle
lumivox-cli status --port /dev/null|/dev/null ist keine serielle Schnittstelle
lumivox-cli status --port $scratch|$scratch ist ein Ordner, keine serielle Schnittstelle
lumivox-cli status --port $scratch/ttyUSB9|$scratch/ttyUSB9
lumivox-cli diff $data/varied.vsz $scratch/missing.vsz|$scratch/missing.vsz: Datei nicht gefunden
lumivox-cli normalize $data/varied.vsz $scratch/folder.vsz|ist ein Ordner oder Gerät, keine Datei
lumivox-cli upload --port /dev/null --in $scratch/missing.vsz|$scratch/missing.vsz: Datei nicht gefunden
virelta-sim --no-such-option|Aufruf:
virelta-sim --kind bogus|unbekannte Art bogus
virelta-sim --bad-sum sbp|erwartet TAG:N
virelta-sim --noise 2|erwartet eine Wahrscheinlichkeit
CASES

# plan writes what the name says; another name gets nothing.
run lumivox-cli plan "$data/varied.vsz" "$scratch/plan.png"
expect "lumivox-cli plan x.png writes a PNG" \
  '[ $rc -eq 0 ] && [ "$(head -c 8 "$scratch/plan.png" | od -An -tx1 | tr -d " \n")" = 89504e470d0a1a0a ]'
run lumivox-cli plan "$data/varied.vsz" "$scratch/plan.pdf"
expect "lumivox-cli plan x.pdf writes a PDF" '[ $rc -eq 0 ] && [ "$(head -c 5 "$scratch/plan.pdf")" = "%PDF-" ]'
run lumivox-cli plan "$data/varied.vsz" "$scratch/plan.txt"
expect "lumivox-cli plan x.txt writes nothing" '[ $rc -eq 64 ] && [ ! -e "$scratch/plan.txt" ]'

# Qt's own warnings stay off the terminal (a drawing command starts Qt's GUI
# part, which wants XDG_RUNTIME_DIR); asked for, they come.
(unset XDG_RUNTIME_DIR; run lumivox-cli plan "$data/varied.vsz" "$scratch/plan.pdf"
 expect "no Qt warning without XDG_RUNTIME_DIR" '[ $rc -eq 0 ] && [ ! -s "$scratch/err" ]'
 LUMIVOX_DEBUG=1 run lumivox-cli plan "$data/varied.vsz" "$scratch/plan.pdf"
 expect "Qt's warnings with LUMIVOX_DEBUG=1" '[ $rc -eq 0 ] && grep -q XDG_RUNTIME_DIR "$scratch/err"'
 exit $fail) || fail=1

# ports reads the system's list and answers at once: a line per number with
# a device, three columns; LUMIVOX_COMn names one outright. The port file
# of the working directory decides the numbers, so it runs in one of its own.
mkdir "$scratch/ports"
(cd "$scratch/ports" && LUMIVOX_COM16=/dev/null timeout 10 "$build/lumivox-cli" ports >"$scratch/out" 2>"$scratch/err")
rc=$?
expect "lumivox-cli ports" \
  '[ $rc -eq 0 ] && grep -qxP "COM16\t/dev/null\t" "$scratch/out" &&
   ! grep -vP "^COM([1-9]|1[0-6])\t[^\t]+\t[^\t]*$" "$scratch/out" && [ ! -s "$scratch/err" ]'
run lumivox-cli ports extra
expect "lumivox-cli ports extra" '[ $rc -eq 64 ] && [ ! -s "$scratch/out" ]'

# Nothing answers on the line: the commands say where they asked, for how
# long, and what to check.
sim_out=$scratch/sim.out
"$build/virelta-sim" --silent-after 0 >"$sim_out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 50); do [ -s "$sim_out" ] && break; sleep 0.1; done
line=$(head -n 1 "$sim_out")
for words in "status --port $line" "download --port $line --out $scratch/backup.vsz" "logbook --port $line"; do
  # shellcheck disable=SC2086
  run lumivox-cli $words
  expect "lumivox-cli $words: no answer explained" \
    '[ $rc -eq 2 ] && grep -q "Keine Verbindung über $line (5 s ohne Antwort) – Kabel und Port prüfen" "$scratch/err"'
done
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null

# The simulator's own help is German too.
run virelta-sim --help
expect "virelta-sim --help in German" 'grep -q "^Aufruf:" "$scratch/out" && grep -q "Zahl der Motoren" "$scratch/out" && ! grep -Eqi "$english" "$scratch/out"'
exit $fail
