#!/usr/bin/env bash
# manual_page.sh HELP2MAN PROGRAM NAME-LINE OUT.1.gz: PROGRAM's manual page from
# its own --help and --version, with help2man's German headings, compressed as
# Debian wants it. lumivox-cli's page adds each command's --help.
# NAME-LINE goes in through the include file: help2man's --name would encode
# an umlaut twice.
set -euo pipefail
help2man=$1
program=$2
name_line=$3
out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The window program answers --help without a display; the platform only keeps
# Qt from looking for one.
export QT_QPA_PLATFORM=offscreen

# Plain text as roff: prose is filled, indented lines (option and exit code
# tables) keep their columns; minus signs stay minus signs.
as_roff()
{
    awk '
        function escaped(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); sub(/^[.\047]/, "\\\\&&", s); return s }
        /^$/ { if (fixed) { print ".fi"; fixed = 0 } if (seen) print ".PP"; next }
        /^[ \t]/ { if (!fixed) { print ".nf"; fixed = 1 } print escaped($0); seen = 1; next }
        { if (fixed) { print ".fi"; fixed = 0 } print escaped($0); seen = 1 }
        END { if (fixed) print ".fi" }'
}

base=$(basename "$program")
{
    echo "[BEZEICHNUNG]"
    echo "$base \\- $name_line"
    if [ "$base" = lumivox-cli ]; then
        echo "[BEFEHLE]"
        for command in $("$program" --help | sed -n '/^Befehle:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'); do
            echo ".SS $command"
            "$program" "$command" --help | as_roff
        done
    fi
    echo "[SIEHE AUCH]"
    others=()
    for page in lumivox lumivox-cli virelta-sim; do
        [ "$page" = "$base" ] || others+=(".BR $page (1)")
    done
    printf '%s\n' "${others[0]}," "${others[1]}"
} >"$work/include"

"$help2man" -L de_DE.UTF-8 --no-info --section=1 --include="$work/include" \
    --output="$work/$base.1" "$program"
gzip -9n -c "$work/$base.1" >"$out"
