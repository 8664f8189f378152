#!/usr/bin/env bash
# run_under_wine.sh BUILD-DIR: the Windows build's tests under wine. The
# three test programs, then lumivox-cli.exe against virelta-sim through a
# wine COM port linked to the simulator's pseudo-terminal and through ser2net
# (raw and RFC 2217), then the portable zip unpacked on its own, then the
# window with the in-process demo, then the installer and the uninstaller
# (tests/windows/installer.sh, which also runs on its own).
# Needs a Linux build of virelta-sim and lumivox-cli (LUMIVOX_LINUX_BUILD,
# default build/; scripts/build-windows --test builds them there).
set -uo pipefail
build=$(cd "$1" && pwd)
project=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=${LUMIVOX_LINUX_BUILD:-$project/build}
qt=$(sed -n 's/^LUMIVOX_QT_WINDOWS_DIR:PATH=//p' "$build/CMakeCache.txt")
[ -d "$qt/bin" ] || { echo "run_under_wine.sh: no Qt for Windows named in $build/CMakeCache.txt" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-lumivox}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer at the first start
# The build tree's programs find Qt and the compiler's DLLs on the path.
export WINEPATH="$qt/bin;/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"
export QT_PLUGIN_PATH=$qt/plugins
wineboot -u >/dev/null 2>&1

failed=()
note() { printf '%s\n' "$*"; }
fail() { note "FAILED: $*"; failed+=("$1"); }

# A display for the window's tests: the windows platform plugin needs X.
if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=$display
  sleep 1
fi

# One process per test suite: a window test may end the application (as the
# program does for a controller it does not support), which the next test
# in the same process would not survive.
run_once() {   # PROGRAM FILTER OUT
  (cd "$work" && timeout 1200 wine "$build/tests/$1.exe" --gtest_brief=1 --gtest_filter="$2" >"$3" 2>&1)
}
run_tests() {
  local program=$1 filter=$2 out=$work/$1.txt
  run_once "$program" "$filter" "$out"
  local code=$?
  # A process that ended without Google Test's verdict died under wine (a
  # wine hiccup, or a crash): say how it ended, then give it one more run.
  # A test that failed is never run again.
  if [ $code -ne 0 ] && ! grep -aq -E '^\[  (PASSED|FAILED)  \]' "$out"; then
    note "$program.exe --gtest_filter=$filter ended without a verdict (exit $code); its last lines:"
    tail -n 15 "$out" | tr -d '\r' | sed 's/^/    /'
    run_once "$program" "$filter" "$out"
    code=$?
  fi
  grep -a -E '^\[  (FAILED|SKIPPED) |Failure$|: error: ' "$out" | grep -av '^	'
  passed=$((passed + $(grep -a -oE '^\[  PASSED  \] [0-9]+' "$out" | grep -oE '[0-9]+$' || echo 0)))
  [ $code -eq 0 ] || fail "$program.exe --gtest_filter=$filter (exit $code)"
}
# Suites whose tests make their window again and again: under wine a later
# test in the same process fails after that (why is not known; on Linux it
# does not), so each of their tests has a process of its own.
one_test_a_process="Pending."
for program in domain_tests link_tests gui_tests; do
  passed=0
  suites=$(cd "$work" && wine "$build/tests/$program.exe" --gtest_list_tests 2>"$work/list.err" | tr -d '\r' |
           grep -E '^[A-Za-z0-9_/]+\.$')
  [ -n "$suites" ] || { cat "$work/list.err"; fail "$program.exe lists no tests"; }
  for suite in $suites; do
    if [[ " $one_test_a_process " == *" $suite "* ]]; then
      for test in $(cd "$work" && wine "$build/tests/$program.exe" --gtest_list_tests --gtest_filter="$suite*" 2>/dev/null |
                    tr -d '\r' | grep -E '^  [A-Za-z0-9_/]+' | awk '{print $1}'); do
        run_tests "$program" "$suite$test"
      done
    else
      run_tests "$program" "$suite*"
    fi
  done
  note "$program.exe: $passed tests passed"
done

# lumivox-cli.exe on COM5, which wine links to virelta-sim's pseudo-terminal.
note "== lumivox-cli.exe against virelta-sim on COM5"
"$linux_build/virelta-sim" --baud 0 >"$work/sim.out" 2>&1 &
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
pty=$(head -n1 "$work/sim.out")
ln -sf "$pty" "$WINEPREFIX/dosdevices/com5"
status=$(cd "$work" && timeout 60 wine "$build/lumivox-cli.exe" status --port COM5 2>&1)
echo "status exit $?"
note "$status"
grep -q "VWS 880 W 8 8STG" <<<"$status" || fail "lumivox-cli.exe status"
(cd "$work" && timeout 300 wine "$build/lumivox-cli.exe" download --port COM5 --out 'C:\downloaded.vsz' 2>"$work/download.err")
code=$?
downloaded=$WINEPREFIX/drive_c/downloaded.vsz
if [ $code -ne 0 ] || [ ! -s "$downloaded" ]; then
  cat "$work/download.err"; fail "lumivox-cli.exe download (exit $code)"
else
  # The same download by the Linux program is the reference, byte for byte.
  "$linux_build/lumivox-cli" download --port "$pty" --out "$work/linux.vsz" 2>/dev/null
  cmp -s "$downloaded" "$work/linux.vsz" && note "download: $(wc -c <"$downloaded") bytes, as the Linux build writes them" ||
    fail "lumivox-cli.exe download differs from the Linux build's"
fi
rm -f "$downloaded" "$WINEPREFIX/dosdevices/com5"

# The same download through Debian's ser2net in front of the simulator, raw
# and RFC 2217: the Windows build's network ports, byte for byte.
note "== lumivox-cli.exe through ser2net"
free_port() {   # a port nobody listens on
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
raw_port=$(free_port); telnet_port=$(free_port)
[ "$raw_port" != "$telnet_port" ] || telnet_port=$((raw_port + 1))
cat >"$work/ser2net.yaml" <<YAML
connection: &raw
  accepter: tcp,127.0.0.1,$raw_port
  connector: serialdev,$pty,9600n81,local
connection: &rfc
  accepter: telnet(rfc2217),tcp,127.0.0.1,$telnet_port
  connector: serialdev,$pty,9600n81,local
YAML
ser2net -d -u -P "$work/ser2net.pid" -c "$work/ser2net.yaml" >"$work/ser2net.out" 2>&1 &
ser2net_pid=$!
sleep 1
for address in "tcp://127.0.0.1:$raw_port" "rfc2217://127.0.0.1:$telnet_port"; do
  (cd "$work" && timeout 300 wine "$build/lumivox-cli.exe" download --port "$address" --out 'C:\network.vsz' 2>"$work/network.err")
  code=$?
  if [ $code -ne 0 ] || ! cmp -s "$WINEPREFIX/drive_c/network.vsz" "$work/linux.vsz"; then
    cat "$work/network.err"; fail "lumivox-cli.exe download --port $address (exit $code)"
  else
    note "download over ${address%%:*}: as the Linux build writes it"
  fi
  rm -f "$WINEPREFIX/drive_c/network.vsz"
  sleep 1   # ser2net lets go of the pseudo-terminal
done
kill "$ser2net_pid" 2>/dev/null

# The zip holds everything the programs need: run them from an unpacked copy
# with nothing on the path.
note "== the portable zip"
zip=$(ls "$build"/lumivox-*-windows-x64.zip 2>/dev/null | head -n1)
if [ -z "$zip" ]; then
  fail "no zip in $build"
else
  mkdir -p "$work/unpacked" && (cd "$work/unpacked" && cmake -E tar xf "$zip")
  version=$(WINEPATH= QT_PLUGIN_PATH= timeout 60 wine "$work/unpacked/Lumivox/lumivox-cli.exe" --version 2>&1)
  note "$version"
  grep -q "^lumivox-cli " <<<"$version" || fail "lumivox-cli.exe --version from the zip"
  # The window with the in-process demo: live values arrive (the screenshot
  # shows the poll's numbers; any RxD count above zero is a reply).
  (cd "$work" && WINEPATH= QT_PLUGIN_PATH= LUMIVOX_SCREENSHOT='C:\demo.png' \
    timeout 120 wine "$work/unpacked/Lumivox/lumivox.exe" --demo >/dev/null 2>&1)
  if [ -s "$WINEPREFIX/drive_c/demo.png" ]; then
    cp "$WINEPREFIX/drive_c/demo.png" "$build/lumivox-demo-wine.png"
    note "window: $build/lumivox-demo-wine.png"
  else
    fail "lumivox.exe --demo from the zip showed no window"
  fi
fi

# The installer and the uninstaller: tests/windows/installer.sh.
note "== the installer"
source "$project/tests/windows/installer.sh"

if [ ${#failed[@]} -gt 0 ]; then
  note "Windows tests failed: ${failed[*]}"
  exit 1
fi
note "Windows tests passed."
