#!/usr/bin/env bash
# installer.sh BUILD-DIR: the installer and the uninstaller under wine, both
# silent (/S). Sourced by run_under_wine.sh; run on its own, it sets up the
# same wine prefix and reports by itself.
#
# Installed: the files under Program Files, the Start menu's entries, a
# program that starts from there, the .vsz file type opened by lumivox.exe,
# the size in Apps, the file properties of the programs and the installer.
# Uninstalled: nothing of ours left, neither files nor registry keys; a second
# round checks that a .vsz taken over by another program and a file the user
# put into the program's folder both stay.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  build=$(cd "$1" && pwd)
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
  export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-lumivox}
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -u >/dev/null 2>&1
  failed=()
  note() { printf '%s\n' "$*"; }
  fail() { note "FAILED: $*"; failed+=("$1"); }
  standalone=1
else
  standalone=0
fi

setup=$(ls "$build"/lumivox-*-setup.exe 2>/dev/null | head -n1)
installed=$WINEPREFIX/drive_c/Program\ Files/Lumivox
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Lumivox
classes='HKLM\Software\Classes'
progid=Lumivox.Einstellungen
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivox'
exe='"C:\Program Files\Lumivox\lumivox.exe"'
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# A registry value's data as wine's reg prints it; the key's default without
# a name. Nothing (and status 1) when the key or the value is missing.
reg_value() {
  local out
  if [ $# -gt 1 ]; then
    out=$(wine reg query "$1" /v "$2" 2>/dev/null) || return 1
  else
    out=$(wine reg query "$1" /ve 2>/dev/null) || return 1
  fi
  out=$(tr -d '\r' <<<"$out" | sed -n 's/^    .*    REG_[A-Z_]*    //p' | head -n1)
  [ "$out" != "(value not set)" ] || return 1
  printf '%s' "$out"
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }

install_silently() {
  (cd "$work" && timeout 120 wine "$setup" /S) || fail "the installer (exit $?)"
}
# The uninstaller runs on from a copy of itself: wait for every wine process.
uninstall_silently() {
  (cd "$work" && timeout 60 wine 'C:\Program Files\Lumivox\Deinstallieren.exe' /S)
  timeout 60 wineserver -w
}

# The file properties as windres reads them back from a program: four numbers
# without leading zeros (5.509.09 is 5,509,9,0), the texts in German (0x407)
# and, for our programs, Unicode (1200); NSIS names the installer's texts
# with the language's own code page, 1252.
check_version_resource() {
  local file=$1 codepage=$2 resource want numbers
  IFS=. read -r major minor patch <<<"$project_version"
  numbers="$((10#$major)), $((10#$minor)), $((10#$patch)), 0"
  resource=$(x86_64-w64-mingw32-windres -i "$file" -O rc 2>/dev/null | sed -n '/VERSIONINFO/,$p' | grep -v '^  0x')
  for want in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
              'VALUE "ProductName", L\?"Lumivox"' "VALUE \"ProductVersion\", L\\?\"$project_version\"" \
              "VALUE \"FileVersion\", L\\?\"$project_version\"" 'VALUE "CompanyName", L\?"Lumivox"' \
              'VALUE "LegalCopyright", L\?"\\251 [0-9]\{4\} Lumivox"' 'VALUE "FileDescription", L\?"[^"]' \
              "VALUE \"Translation\", 0x407, $codepage"; do
    grep -q "$want" <<<"$resource" || { fail "$(basename "$file"): no $want in its version resource"; return; }
  done
  note "$(basename "$file"): version resource $project_version"
}

if [ -z "$setup" ]; then
  fail "no installer in $build"
elif [ -z "$project_version" ]; then
  fail "no project version in $build/CMakeCache.txt"
else
  # A run that stopped half-way may have left the file type behind.
  wine reg delete "$classes\\.vsz" /f >/dev/null 2>&1
  wine reg delete "$classes\\$progid" /f >/dev/null 2>&1

  install_silently
  for entry in "Lumivox.lnk" "Lumivox (Demo).lnk" "Lumivox deinstallieren.lnk"; do
    [ -f "$menu/$entry" ] || fail "Start menu without \"$entry\""
  done
  cli_version=$(cd "$work" && WINEPATH= QT_PLUGIN_PATH= timeout 60 wine 'C:\Program Files\Lumivox\lumivox-cli.exe' --version 2>&1)
  grep -q "^lumivox-cli " <<<"$cli_version" && note "installed: $cli_version" ||
    fail "lumivox-cli.exe --version after installing"

  # key|value name (empty: the default)|data
  association=(
    "$classes\\.vsz||$progid"
    "$classes\\.vsz\\OpenWithProgids|$progid|"
    "$classes\\$progid||Virelta-Einstellungen (Lumivox)"
    "$classes\\$progid\\DefaultIcon||$exe,0"
    "$classes\\$progid\\shell\\open\\command||$exe \"%1\""
  )
  failures=${#failed[@]}
  for row in "${association[@]}"; do
    IFS='|' read -r key name want <<<"$row"
    if [ -n "$name" ]; then got=$(reg_value "$key" "$name"); else got=$(reg_value "$key"); fi || got="(missing)"
    if [ "$got" != "$want" ]; then
      fail ".vsz association: $key ${name:-(Default)} is \"$got\", not \"$want\""
    fi
  done
  [ ${#failed[@]} -eq "$failures" ] && note ".vsz: opened by lumivox.exe"

  # Apps shows the size in KB: what lies under Program Files, give or take rounding.
  estimated=$(reg_value "$uninstall_key" EstimatedSize)
  files_kb=$(find "$installed" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
  if [[ ! "$estimated" =~ ^0x[0-9a-f]+$ ]]; then
    fail "EstimatedSize: \"$estimated\" is no DWORD"
  elif [ $((estimated)) -lt $((files_kb * 98 / 100)) ] || [ $((estimated)) -gt $((files_kb * 102 / 100 + 64)) ]; then
    fail "EstimatedSize: $((estimated)) KB, the files take $files_kb KB"
  else
    note "EstimatedSize: $((estimated)) KB"
  fi

  check_version_resource "$installed/lumivox.exe" 1200
  check_version_resource "$installed/lumivox-cli.exe" 1200
  check_version_resource "$setup" 1252

  uninstall_silently
  failures=${#failed[@]}
  [ ! -d "$installed" ] && [ ! -d "$menu" ] || fail "the uninstaller left files"
  for key in "$classes\\.vsz" "$classes\\$progid" "$uninstall_key"; do
    reg_key_exists "$key" && fail "the uninstaller left $key"
  done
  [ ${#failed[@]} -eq "$failures" ] && note "uninstalled: nothing left"

  # Another program took .vsz over, and the user keeps a file in our folder:
  # the uninstaller takes only its own.
  install_silently
  wine reg add "$classes\\.vsz" /ve /d Anderes.Programm /f >/dev/null 2>&1
  echo "Anlage Müller" >"$installed/Meine Anlage.vsz"
  uninstall_silently
  failures=${#failed[@]}
  got=$(reg_value "$classes\\.vsz") || got="(missing)"
  [ "$got" = Anderes.Programm ] || fail "the uninstaller took .vsz from another program (now \"$got\")"
  reg_value "$classes\\.vsz\\OpenWithProgids" "$progid" >/dev/null && fail "the uninstaller left OpenWithProgids $progid"
  reg_key_exists "$classes\\$progid" && fail "the uninstaller left $classes\\$progid"
  left=$(cd "$installed" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' ')
  [ "$left" = "./Meine Anlage.vsz " ] || fail "after uninstalling, the program's folder holds \"$left\", not the user's file alone"
  [ ${#failed[@]} -eq "$failures" ] && note "uninstalled beside another program's .vsz: its own only"
  wine reg delete "$classes\\.vsz" /f >/dev/null 2>&1
  rm -rf "$installed"
fi

if [ $standalone -eq 1 ]; then
  if [ ${#failed[@]} -gt 0 ]; then
    note "Installer tests failed: ${failed[*]}"
    exit 1
  fi
  note "Installer tests passed."
fi
