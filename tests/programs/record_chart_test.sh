#!/usr/bin/env bash
# record_chart_test.sh BUILD-DIR DATA-DIR: lumivox-cli record against
# virelta-sim (a run that ends by itself, one that is killed, one appended),
# and chart drawing a known recording into a PDF whose text is read back.
set -uo pipefail
build=$1
data=$2
scratch=$(mktemp -d)
sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
fail=0
check() {  # check WHAT CONDITION
  if ! eval "$2"; then
    echo "FAILED: $1"
    fail=1
  fi
}
# Every line ended by CR LF is a whole reply: a time and fourteen fields,
# the temperatures with a decimal comma; in a file of earlier versions
# (tenths in columns of their own) sixteen whole numbers.
whole_lines() {
  tail -n +2 "$1" | grep -c $'\r$'
}
broken_lines() {
  tail -n +2 "$1" | grep $'\r$' | grep -cvE '^20[0-9-]{8}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2};-?[0-9]*;(-?[0-9]+,[0-9])?(;-?[0-9]*){2};(-?[0-9]+,[0-9])?(;-?[0-9]*){9}'$'\r$'
}
broken_tenths_lines() {
  tail -n +2 "$1" | grep $'\r$' | grep -cvE '^20[0-9-]{8}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2}(;-?[0-9]*){16}'$'\r$'
}

# chart: the axis labels, the motor's name and its threshold in the PDF's text.
"$build/lumivox-cli" chart "$data/messwerte.csv" "$scratch/chart.pdf" --settings "$data/varied.vsz" --motor 1 \
  >"$scratch/out" 2>"$scratch/err"
check "chart exits 0" '[ $? -eq 0 ]'
pdftotext -layout "$scratch/chart.pdf" "$scratch/chart.txt"
for text in "Helligkeit (Sensorwert)" "Wind km/h" "Temperatur °C" "Feuchte %" "Regen" "Alarm" \
            "Messwerte 01.06.2025, 14:00 – 14:14 Uhr" "14:05" "Motor 1 \"Küche\"" "Beschattung"; do
  check "the chart's PDF holds \"$text\"" 'grep -qF -- "$text" "$scratch/chart.txt"'
done
# The same replies as this version writes them draw the same chart.
"$build/lumivox-cli" chart "$data/messwerte_dezimal.csv" "$scratch/dezimal.pdf" --settings "$data/varied.vsz" --motor 1 \
  >"$scratch/out" 2>"$scratch/err"
check "chart of the decimal recording exits 0" '[ $? -eq 0 ]'
pdftotext -layout "$scratch/dezimal.pdf" "$scratch/dezimal.txt"
check "both formats give the same chart" 'cmp -s "$scratch/chart.txt" "$scratch/dezimal.txt"'
"$build/lumivox-cli" chart "$data/messwerte.csv" "$scratch/part.png" --from 2025-06-01T14:05 --to 2025-06-01T14:10 \
  >"$scratch/out" 2>"$scratch/err"
check "chart --from --to writes a PNG" '[ $? -eq 0 ] && head -c 4 "$scratch/part.png" | grep -q PNG'
"$build/lumivox-cli" chart "$data/varied.vsz" "$scratch/no.pdf" >"$scratch/out" 2>"$scratch/err"
check "chart of a settings file refuses it" '[ $? -eq 1 ] && grep -q "keine Messwert-Datei" "$scratch/err" && [ ! -e "$scratch/no.pdf" ]'

"$build/virelta-sim" --seed 5 >"$scratch/sim.out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 50); do [ -s "$scratch/sim.out" ] && break; sleep 0.1; done
line=$(head -n 1 "$scratch/sim.out")

# A run with an end: a header, then a line per reply.
csv=$scratch/run.csv
"$build/lumivox-cli" record --port "$line" --out "$csv" --seconds 3 >"$scratch/out" 2>"$scratch/err"
check "record --seconds 3 exits 0" '[ $? -eq 0 ] && [ ! -s "$scratch/out" ]'
check "record says where it writes" 'grep -q "Aufzeichnung in $csv läuft" "$scratch/err"'
check "record wrote a header and replies" 'head -n 1 "$csv" | grep -q "^.*Zeit;Helligkeit aktuell;" && [ "$(whole_lines "$csv")" -ge 2 ]'
check "every line of the run is whole" '[ "$(broken_lines "$csv")" -eq 0 ]'
check "the header gives each temperature one column" 'head -n 1 "$csv" | grep -q ";Innentemperatur;Innentemperatur Min. 24 h;" && ! grep -q Zehntel "$csv"'
check "the temperatures have a decimal comma" '[ "$(tail -n +2 "$csv" | cut -d ";" -f 3,6 | grep -cE "^-?[0-9]+,[0-9];-?[0-9]+,[0-9]$")" -ge 1 ]'

# A killed run: every line written before the kill is whole, and a second
# run appends below them without a second header.
killed=$scratch/killed.csv
"$build/lumivox-cli" record --port "$line" --out "$killed" >/dev/null 2>&1 &
record_pid=$!
for _ in $(seq 100); do [ -f "$killed" ] && [ "$(whole_lines "$killed")" -ge 3 ] && break; sleep 0.1; done
kill -KILL "$record_pid"
wait "$record_pid" 2>/dev/null
before=$(whole_lines "$killed")
check "the killed run had written lines" '[ "$before" -ge 3 ]'
check "every line the killed run wrote is whole" '[ "$(broken_lines "$killed")" -eq 0 ]'
"$build/lumivox-cli" record --port "$line" --out "$killed" --seconds 2 >/dev/null 2>&1
check "a second run appends" '[ "$(whole_lines "$killed")" -gt "$before" ] && [ "$(grep -c "Zeit;" "$killed")" -eq 1 ]'
"$build/lumivox-cli" chart "$killed" "$scratch/killed.pdf" >/dev/null 2>"$scratch/err"
check "chart reads the killed and appended recording" '[ $? -eq 0 ] && [ -s "$scratch/killed.pdf" ]'

# A file of an earlier version goes on in its own format.
old=$scratch/alt.csv
cp "$data/messwerte.csv" "$old"
before=$(whole_lines "$old")
"$build/lumivox-cli" record --port "$line" --out "$old" --seconds 2 >/dev/null 2>&1
check "record appends to a file with tenths columns in its format" '[ "$(whole_lines "$old")" -gt "$before" ] && [ "$(broken_tenths_lines "$old")" -eq 0 ] && [ "$(grep -c "Zeit;" "$old")" -eq 1 ]'
"$build/lumivox-cli" chart "$old" "$scratch/alt.pdf" >/dev/null 2>"$scratch/err"
check "chart reads it" '[ $? -eq 0 ] && [ -s "$scratch/alt.pdf" ] && [ ! -s "$scratch/err" ]'

# A file that cannot be written is named with the reason, before the port is opened.
"$build/lumivox-cli" record --port /dev/null --out "$scratch/fehlt/run.csv" >/dev/null 2>"$scratch/err"
check "record into a missing folder" '[ $? -eq 1 ] && grep -q "der Ordner .*fehlt existiert nicht" "$scratch/err"'

# A file that is not a recording stays as it was.
cp "$data/varied.vsz" "$scratch/other.csv"
"$build/lumivox-cli" record --port "$line" --out "$scratch/other.csv" --seconds 2 >/dev/null 2>"$scratch/err"
check "record refuses a file that is not a recording" '[ $? -eq 1 ] && cmp -s "$data/varied.vsz" "$scratch/other.csv" && grep -q "keine Aufzeichnung" "$scratch/err"'
exit $fail
