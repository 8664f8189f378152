#!/usr/bin/env bash
# bash_completion_test.sh SOURCE-DIR: lumivox-cli's completion offers the
# commands and options of the CLI's command table, files by the extension the
# option or position wants, and ports as "lumivox-cli ports" lists them.
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=../../data/lumivox-cli.bash-completion
source "$source_dir/data/lumivox-cli.bash-completion"
fail=0
complete -p lumivox-cli | grep -q -- '-F _lumivox_cli' || { echo "completion not registered"; fail=1; }

# Stands in for the program: a simulator and a USB adapter as COM 1 and COM 3.
mkdir -p "$scratch/bin" "$scratch/files/sub"
cat >"$scratch/bin/lumivox-cli" <<'EOF'
#!/bin/sh
[ "$1" = ports ] && printf 'COM1\t/dev/pts/7\tVirelta-Simulator\nCOM3\t/dev/ttyUSB0\tFT232R USB UART\n'
EOF
chmod +x "$scratch/bin/lumivox-cli"
cd "$scratch/files" || exit 1
touch a.vsz B.VSZ notes.txt log.vlf data.csv plan.pdf shot.png sub/inner.vsz "sub/Büro alt.vsz" sub/alt.txt

# What the completion offers for the words after "lumivox-cli"; ^ stands for
# an empty word being completed.
offers()
{
    local -a words
    read -ra words <<<"lumivox-cli $1"
    [[ ${words[-1]} == ^ ]] && words[-1]=""
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    _lumivox_cli "$scratch/bin/lumivox-cli" "${words[-1]}" "${words[-2]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

# The serial devices of this machine are offered besides the listed ones.
machine_ports=$(compgen -G '/dev/ttyUSB*'; compgen -G '/dev/ttyACM*'; compgen -G '/dev/serial/by-id/*')
all_ports=$(printf '%s\n' COM1 COM3 /dev/pts/7 /dev/ttyUSB0 "$machine_ports" | sed '/^$/d' | sort -u | tr '\n' ' ' |
    sed 's/ $//')
tty_ports=$(printf '%s\n' /dev/ttyUSB0 "$machine_ports" | grep '^/dev/tty' | sort -u | tr '\n' ' ' | sed 's/ $//')

vsz="B.VSZ a.vsz sub"
while IFS='|' read -r line expected; do
    [[ -z $line ]] && continue
    line=${line% }
    expected=${expected# }
    expected=${expected//@vsz/$vsz}
    expected=${expected//@ports/$all_ports}
    expected=${expected//@tty/$tty_ports}
    got=$(offers "$line")
    [[ $got == "$expected" ]] || { echo "lumivox-cli $line: offered '$got', expected '$expected'"; fail=1; }
done <<'EOF'
^ | chart check diff download history logbook normalize plan ports record report status trace upload
ch | chart check
- | --help --trace --version
--version ^ | chart check diff download history logbook normalize plan ports record report status trace upload
--trace ^ | notes.txt sub
--trace t.txt ^ | chart check diff download history logbook normalize plan ports record report status trace upload
--trace t.txt status --port ^ | @ports
trace ^ | notes.txt sub
check ^ | @vsz
check sub/ | sub/Büro alt.vsz sub/inner.vsz
check a.vsz ^ | --help
normalize a.vsz ^ | @vsz
diff a.vsz ^ | @vsz
diff --port COM1 ^ | @vsz
diff --port COM1 a.vsz ^ | --help
plan a.vsz ^ | plan.pdf shot.png sub
chart ^ | data.csv sub
chart data.csv ^ | plan.pdf shot.png sub
chart --settings ^ | @vsz
chart data.csv out.pdf --motor ^ |
report a.vsz ^ | plan.pdf sub
report a.vsz out.pdf --logbook ^ | log.vlf sub
report --compare ^ | @vsz
history ^ | --export --help --site
history --export k7m2qa ^ | @vsz
download --out ^ | @vsz
download --site ^ |
download --port COM1 --out a.vsz -- | --help --no-history --partial --site
upload - | --dry-run --help --in --no-history --port --site --verify
upload --in ^ | @vsz
logbook --port COM1 --out ^ | log.vlf sub
record --out ^ | data.csv sub
status ^ | --help --port
status --port ^ | @ports
status --port CO | COM1 COM3
status --port /dev/tty | @tty
ports ^ | --help
EOF

# Every command of the CLI's table with exactly its options.
table=$(perl -0777 -ne 'if (/kCommands\[\]\s*=\s*\{(.*?)\n\};/s) {
    for my $e ($1 =~ /\{\s*(\.name\b.*?)\}/sg) {
        my ($n) = $e =~ /\.name = "([^"]+)"/; my ($v) = $e =~ /\.valued = "([^"]*)"/; my ($f) = $e =~ /\.flags = "([^"]*)"/;
        print join(" ", $n, sort split(" ", ($v // "") . " " . ($f // ""))), "\n" } }' "$source_dir/src/cli/main.cpp")
[[ -n $table ]] || { echo "no command table in src/cli/main.cpp"; fail=1; }
commands=""
while read -r command options; do
    commands+=" $command"
    offered=$(_lumivox_cli_options "$command" | tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
    [[ $offered == "$options" ]] || { echo "$command: completion offers '$offered', the CLI takes '$options'"; fail=1; }
done <<<"$table"
commands=$(tr ' ' '\n' <<<"$commands" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
[[ $(offers "^") == "$commands" ]] || { echo "commands offered: '$(offers "^")', the CLI has '$commands'"; fail=1; }
exit $fail
