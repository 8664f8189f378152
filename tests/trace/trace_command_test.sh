#!/usr/bin/env bash
# trace_command_test.sh BUILD-DIR THIS-DIR: lumivox-cli trace on a known trace
# (counts, a silence across midnight, lines that are none), on files that are
# no trace; and --trace before a command, against virelta-sim.
set -uo pipefail
build=$1
here=$2
scratch=$(mktemp -d)
sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
fail=0

# run ARGS...: lumivox-cli's exit code in $rc, its output in $scratch/out and err
run() {
  "$build/lumivox-cli" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  rc=$?
}
expect() {  # expect WHAT CONDITION
  if ! eval "$2"; then
    echo "FAILED: $1"; echo "--- stdout:"; cat "$scratch/out"; echo "--- stderr:"; cat "$scratch/err"
    fail=1
  fi
}
has() { grep -qxF -- "$1" "$scratch/out"; }

# The fixture, with a line far too long for a trace appended.
cp "$here/fixture_trace.txt" "$scratch/trace.txt"
{ printf '00:00:02.150 ← '; head -c 6000 /dev/zero | tr '\0' x; printf '\n'; } >>"$scratch/trace.txt"
for form in lf crlf; do
  file=$scratch/trace.txt
  if [ $form = crlf ]; then
    sed 's/$/\r/' "$scratch/trace.txt" >"$scratch/trace-crlf.txt"
    file=$scratch/trace-crlf.txt
  fi
  run trace "$file"
  expect "trace reads the fixture ($form)" '[ $rc -eq 0 ] && [ ! -s "$scratch/err" ]'
  expect "frames per tag ($form)" 'has "  sfi            2" && has "  smo            2" && has "  sbp            2" &&
    [ $(grep -c "^  s[a-z][a-z]  " "$scratch/out") -eq 6 ]'
  expect "rejected frames and reasons ($form)" 'has "Verworfene Rahmen: 2" && has "        1 Prüfzahl falsch" &&
    has "        1 unvollständig"'
  expect "the silence across midnight ($form)" 'has "Stille länger als 2,5 s (Watchdog): 1" &&
    has "  ab 02.05.2024 23:59:50.940  10,1 s"'
  expect "lines read and skipped ($form)" 'has "Zeilen: 27 gelesen, 3 übersprungen (1 zu lang)"'
  expect "the port's events ($form)" \
    'has "Schnittstelle: 1 geöffnet, 0 nicht geöffnet, 1 geschlossen, 1 Fehler, 1 Verbindung verloren"'
  expect "the transfer and how it ended ($form)" 'has "Übertragungen: 1 begonnen, 1 beendet" &&
    has "  03.05.2024 00:00:02.100  Einstellungen lesen, Zeitüberschreitung"'
done

# Files that are no trace: said, never a crash.
head -c 300000 /dev/urandom >"$scratch/noise.bin"
head -c 2000000 /dev/zero >"$scratch/zeros.bin"
printf 'Zeile\n%.0s' $(seq 1 1000) >"$scratch/text.txt"
: >"$scratch/empty.txt"
for garbage in noise.bin zeros.bin text.txt empty.txt; do
  run trace "$scratch/$garbage"
  expect "trace $garbage: exit 1, said" '[ $rc -eq 1 ] && grep -q "keine Diagnose-Aufzeichnung" "$scratch/err"'
done
run trace "$scratch"
expect "trace on a folder" '[ $rc -eq 1 ] && grep -q "ist ein Ordner" "$scratch/err"'
run trace "$scratch/fehlt.txt"
expect "trace on a missing file" '[ $rc -eq 1 ] && grep -q "nicht gefunden" "$scratch/err"'
run trace
expect "trace without a file" '[ $rc -eq 64 ]'
run trace a.txt b.txt
expect "trace with two files" '[ $rc -eq 64 ]'
run trace --help
expect "trace --help" '[ $rc -eq 0 ] && grep -q "^Aufruf: lumivox-cli trace DATEI" "$scratch/out" &&
  grep -Eq "^  1 +DATEI" "$scratch/out"'

# --trace before a command records its line.
"$build/virelta-sim" --baud 0 --link "$scratch/pty" >"$scratch/sim.out" 2>"$scratch/sim.err" &
sim_pid=$!
for _ in $(seq 1 100); do [ -e "$scratch/pty" ] && break; sleep 0.1; done
run --trace "$scratch/cli.txt" status --port "$scratch/pty"
expect "--trace status runs the command" '[ $rc -eq 0 ] && grep -q "^Kennung:" "$scratch/out"'
expect "--trace status writes the trace" 'head -n 1 "$scratch/cli.txt" | grep -qx "# Lumivox Diagnose-Aufzeichnung" &&
  grep -q "^[0-9:.]\{12\} \* Geöffnet: $scratch/pty$" "$scratch/cli.txt" &&
  grep -q "^[0-9:.]\{12\} → sfi<CR>sdt<CR>sti<CR>skd<CR>smo<CR>" "$scratch/cli.txt" &&
  grep -q "^[0-9:.]\{12\} ← .*start_smo" "$scratch/cli.txt" &&
  grep -q "^[0-9:.]\{12\} \* Geschlossen$" "$scratch/cli.txt" &&
  tail -n 1 "$scratch/cli.txt" | grep -q "^[0-9:.]\{12\} \* Aufzeichnung beendet$"'
run trace "$scratch/cli.txt"
expect "trace reads what --trace wrote" '[ $rc -eq 0 ] && grep -Eq "^  smo +[1-9]" "$scratch/out" &&
  grep -q "^Schnittstelle: 1 geöffnet, 0 nicht geöffnet, 1 geschlossen, 0 Fehler" "$scratch/out"'
run --trace "$scratch" status --port "$scratch/pty"
expect "--trace into a folder: said, the command not run" \
  '[ $rc -eq 1 ] && grep -q "ist ein Ordner" "$scratch/err" && [ ! -s "$scratch/out" ]'
run --trace
expect "--trace without a file" '[ $rc -eq 64 ]'
# A drawing command after --trace still gets what it draws with.
run --trace "$scratch/plan.txt" plan "$here/../data/week_plan.vsz" "$scratch/plan.pdf"
expect "--trace before plan" '[ $rc -eq 0 ] && [ -s "$scratch/plan.pdf" ] && [ -s "$scratch/plan.txt" ]'

exit $fail
