#!/usr/bin/env bash
# source_layers_test.sh SRC-DIR: every include of one of our folders points
# down or sideways, never up (core <- link, file, help <- widgets <- schedule,
# automation, logbook, sensors <- window); link/ builds no widget code; no source file
# grows past 600 lines.
set -uo pipefail
src=$1

declare -A may_include=(
  [core]=""
  [link]="core"
  [file]="core link"
  [help]="core"
  [widgets]="core link file help"
  [schedule]="core link file help widgets"
  [automation]="core link file help widgets schedule"
  [logbook]="core link file help widgets"
  [sensors]="core link file help widgets"
  [window]="core link file help widgets schedule automation logbook sensors sim"
  [cli]="core link file schedule sensors"
  [sim]="core link"
)

fail=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${may_include[$folder]+set} ]]; then
    echo "src/$folder: a folder without a place among the layers; add it to this test"
    fail=1
    continue
  fi
  allowed=" $folder ${may_include[$folder]} "
  while IFS=: read -r file line target; do
    [[ $allowed == *" $target "* ]] && continue
    echo "${file#"$src"/}:$line includes $target/, which src/$folder/ may not include"
    fail=1
  done < <(grep -HnoE '^#include "[a-z_]+/' "$dir"*.h "$dir"*.cpp 2>/dev/null |
           sed -E 's/#include "([a-z_]+)\//\1/')
done

if grep -q GUI_SOURCES "$src/link/sources.cmake"; then
  echo "src/link/sources.cmake lists widget code"
  fail=1
fi

while read -r lines file; do
  [[ $file == total ]] && continue
  if (( lines > 600 )); then
    echo "${file#"$src"/}: $lines lines, more than 600"
    fail=1
  fi
done < <(wc -l "$src"/*/*.h "$src"/*/*.cpp)

exit $fail
