#!/usr/bin/env bash
# source_layers_test.sh SRC-DIR: every include of one of our folders points
# down or sideways, never up (core <- serial <- protocol <- session <- app;
# serial <- net <- cli, window;
# file <- record; file, record, help <- widgets <- history, schedule,
# automation, logbook, sensors; history <- tracking <- window); the floors below widgets build no widget code; no folder passes 3,000 lines and
# no source file 600.
set -uo pipefail
src=$1

declare -A may_include=(
  [core]=""
  [serial]="core"
  [net]="core serial"
  [protocol]="core serial"
  [session]="core serial protocol"
  [app]="core serial protocol session"
  [file]="core"
  [record]="core file"
  [help]="core"
  [widgets]="core serial protocol session app file record help"
  [schedule]="core serial protocol session app file record help widgets"
  [automation]="core serial protocol session app file record help widgets schedule"
  [logbook]="core serial protocol session app file record help widgets"
  [sensors]="core serial protocol session app file record help widgets"
  [window]="core serial net protocol session app file record help widgets history schedule report automation logbook sensors tracking sim"
  [cli]="core serial net protocol session app file record schedule report sensors"
  [history]="core serial protocol session app file record help widgets"
  [tracking]="core serial protocol session app file record help widgets history report"
  [sim]="core serial protocol session app"
  [report]="core file protocol schedule"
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

for folder in serial net protocol session app record report; do
  if grep -q GUI_SOURCES "$src/$folder/sources.cmake"; then
    echo "src/$folder/sources.cmake lists widget code"
    fail=1
  fi
done

# A folder stays small enough to hold in mind.
for dir in "$src"/*/; do
  lines=$(cat "$dir"*.h "$dir"*.cpp 2>/dev/null | wc -l)
  if (( lines > 3000 )); then
    echo "src/$(basename "$dir"): $lines lines of .h/.cpp, more than 3000"
    fail=1
  fi
done

while read -r lines file; do
  [[ $file == total ]] && continue
  if (( lines > 600 )); then
    echo "${file#"$src"/}: $lines lines, more than 600"
    fail=1
  fi
done < <(wc -l "$src"/*/*.h "$src"/*/*.cpp)

exit $fail
