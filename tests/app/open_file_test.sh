#!/usr/bin/env bash
# open_file_test.sh BUILD-DIR DATA-DIR: "lumivox DATEI.vsz" as the desktop
# calls it. With a window open, the file goes to that window and the second
# start ends at once; with --neues-fenster, or with no window open, the start
# shows the file itself.
set -euo pipefail
build=$1
data=$2
scratch=$(mktemp -d)
cleanup() {
  for p in $(jobs -p); do kill "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen LUMIVOX_DATA_DIR=$scratch/data XDG_RUNTIME_DIR=$scratch
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config
mkdir -p "$scratch/data"
# Each window gets a terminal of its own as COM 1, so none finds its port
# taken by the other (which it would say in a message box).
terminal() {
  # Held open while this script runs, and no longer.
  python3 -c 'import os, pty, sys, time
m, s = pty.openpty()
print(os.ttyname(s), flush=True)
while os.path.exists("/proc/" + sys.argv[1]):
    time.sleep(0.2)' $$ >"$scratch/pty$1" 2>/dev/null &
  for _ in $(seq 50); do [ -s "$scratch/pty$1" ] && break; sleep 0.05; done
  head -1 "$scratch/pty$1"
}
cp "$data/varied.vsz" "$scratch/Wohnung.vsz"
fail=0

# No window open: the start loads the file and names it in the title.
LUMIVOX_COM1=$(terminal a) LUMIVOX_SCREENSHOT=$scratch/a.png "$build/lumivox" "$scratch/Wohnung.vsz" >"$scratch/alone" 2>&1
grep -q -- '- Wohnung.vsz' "$scratch/alone" || { echo "a start with a file does not show it:"; cat "$scratch/alone"; fail=1; }
grep -qx 'Wohn=Zimmer' "$scratch/alone" || { echo "the file's motor names are not shown:"; cat "$scratch/alone"; fail=1; }

# A window open: the second start hands the file over and ends.
LUMIVOX_COM1=$(terminal b) LUMIVOX_SCREENSHOT=$scratch/b.png "$build/lumivox" >"$scratch/first" 2>&1 &
first=$!
for _ in $(seq 50); do
  ls "$scratch"/lumivox-*.socket >/dev/null 2>&1 && break
  sleep 0.05
done
start=$(date +%s%N)
if ! timeout 10 "$build/lumivox" "$scratch/Wohnung.vsz" >"$scratch/second" 2>&1; then
  echo "the second start did not end by itself:"; cat "$scratch/second"; fail=1
fi
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 3000 ] || { echo "the hand-over took $elapsed ms"; fail=1; }
[ ! -s "$scratch/b.png" ] || { echo "the first window ended before the hand-over was checked"; fail=1; }
wait "$first" || true
grep -q -- '- Wohnung.vsz' "$scratch/first" || { echo "the open window did not take the file:"; cat "$scratch/first"; fail=1; }
grep -qx 'Wohn=Zimmer' "$scratch/first" || { echo "the open window does not show the file's names"; fail=1; }

# --neues-fenster: a window of its own, even with one open.
LUMIVOX_COM1=$(terminal c) LUMIVOX_SCREENSHOT=$scratch/c.png "$build/lumivox" >"$scratch/third" 2>&1 &
third=$!
sleep 0.5
LUMIVOX_COM1=$(terminal d) LUMIVOX_SCREENSHOT=$scratch/d.png timeout 20 "$build/lumivox" --neues-fenster "$scratch/Wohnung.vsz" \
  >"$scratch/own" 2>&1 || true
grep -q -- '- Wohnung.vsz' "$scratch/own" || { echo "--neues-fenster did not show the file itself:"; cat "$scratch/own"; fail=1; }
wait "$third" || true
if grep -q -- 'Wohnung.vsz' "$scratch/third"; then
  echo "--neues-fenster handed the file to the open window"; fail=1
fi

# Two files, or an option mistyped: a usage error, no window.
for args in "a.vsz b.vsz" "--neues-fentser a.vsz"; do
  # shellcheck disable=SC2086
  if timeout 10 "$build/lumivox" $args >/dev/null 2>&1; then echo "lumivox $args was accepted"; fail=1; fi
done
exit $fail
