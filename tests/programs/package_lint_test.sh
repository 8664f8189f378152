#!/usr/bin/env bash
# package_lint_test.sh BUILD-DIR DATA-DIR: the Debian package passes lintian,
# its desktop entry and metainfo pass their validators, the manual pages are
# German, and the desktop knows a settings file by its first line, not by the
# name alone. Installs nothing; exits 77 (skipped) without the tools.
set -uo pipefail
build=$1
data=$2

missing=()
for tool in cpack lintian desktop-file-validate appstreamcli update-mime-database update-desktop-database \
    xdg-mime mimetype gio; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: ${missing[*]} missing (scripts/setup installs them)"
    exit 77
fi
if [ ! -d "$build/man" ]; then
    echo "skipped: no manual pages built (a sanitized build, or help2man or the locale de_DE.UTF-8 was missing)"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack" 2>&1) ||
    { cat "$scratch/cpack"; exit 1; }
deb=$(ls "$scratch"/*.deb)
root=$scratch/root
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
fail=0

# No error and no warning; information tags may stay.
if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1; then
    echo "lintian:"; grep -v 'running with root privileges' "$scratch/lintian"; fail=1
fi

desktop=$root/usr/share/applications/lumivox.desktop
if ! desktop-file-validate "$desktop" >"$scratch/desktop" 2>&1 || grep -q -e 'error:' -e 'warning:' "$scratch/desktop"; then
    echo "desktop-file-validate:"; cat "$scratch/desktop"; fail=1
fi

metainfo=$root/usr/share/metainfo/de.lumivox.Lumivox.metainfo.xml
for check in "validate --no-net $metainfo" "validate-tree --no-net $root"; do
    # shellcheck disable=SC2086
    if ! appstreamcli $check >"$scratch/appstream" 2>&1 || grep -q -e '^ *E:' -e '^ *W:' "$scratch/appstream"; then
        echo "appstreamcli $check:"; cat "$scratch/appstream"; fail=1
    fi
done
# The metainfo names what the package holds, and this release.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || { echo "metainfo launches '$launchable', not in the package"; fail=1; }
for binary in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo"); do
    [ -x "$root/usr/bin/$binary" ] || { echo "metainfo provides $binary, not in the package"; fail=1; }
done
grep -q "<release version=\"$version\"" "$metainfo" || { echo "metainfo has no release $version"; fail=1; }
zcat "$root/usr/share/doc/lumivox/changelog.gz" | head -1 | grep -qF "lumivox ($version)" ||
    { echo "the changelog does not begin with $version"; fail=1; }

# help2man's German headings on every program's page.
for program in lumivox lumivox-cli virelta-sim; do
    page=$root/usr/share/man/man1/$program.1.gz
    headings=$(zcat "$page" 2>/dev/null | sed -n 's/^\.SH //p' | tr -d '"' | tr '\n' ' ')
    for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN; do
        [[ " $headings" == *" $heading "* ]] || { echo "$program.1.gz: no section $heading in '$headings'"; fail=1; }
    done
done
zcat "$root/usr/share/man/man1/lumivox-cli.1.gz" | grep -q '^\.SS download$' ||
    { echo "lumivox-cli.1.gz does not explain the command download"; fail=1; }

completion=$root/usr/share/bash-completion/completions/lumivox-cli
bash -c 'source "$1" && complete -p lumivox-cli' _ "$completion" >/dev/null 2>&1 ||
    { echo "the installed completion does not register for lumivox-cli"; fail=1; }

# The file type and the desktop entry as a desktop session would see them.
xdg=$scratch/xdg
mkdir -p "$xdg/mime/packages" "$xdg/applications" "$scratch/config" "$scratch/files"
cp "$root"/usr/share/mime/packages/*.xml "$xdg/mime/packages/"
cp "$desktop" "$xdg/applications/"
export XDG_DATA_HOME=$xdg XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_HOME=$scratch/config
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-mime-database "$xdg/mime" && update-desktop-database "$xdg/applications" || fail=1

files=$scratch/files
cp "$data/defaults.vsz" "$files/settings.vsz"
cp "$data/week_plan.vsz" "$files/Sicherung"
{ printf '\357\273\277'; cat "$data/varied.vsz"; } >"$files/utf8.vsz"
# Other programs' .vsz: a plotting program's text document, a ZIP, bytes.
printf '# Veusz saved document (version 3.6.2)\nSetData(u"x", [1, 2, 3])\n' >"$files/plot.vsz"
printf 'PK\003\004\024\000\000\000\000\000' >"$files/archive.vsz"
head -c 256 /dev/zero | tr '\0' '\377' >"$files/bytes.vsz"
# A settings section that is not the first one does not make a settings file.
{ echo "Notizen"; cat "$data/defaults.vsz"; } >"$files/notes.vsz"

type=application/x-lumivox-settings
while read -r file expected; do
    for tool in xdg-mime gio; do
        if [ $tool = gio ]; then
            got=$(gio info -a standard::content-type "$files/$file" 2>/dev/null | sed -n 's/.*standard::content-type: //p')
        else
            got=$(xdg-mime query filetype "$files/$file" 2>/dev/null)
        fi
        case $expected in
            ours) [ "$got" = $type ] || { echo "$tool: $file is '$got', not $type"; fail=1; } ;;
            other) [ -n "$got" ] && [ "$got" != $type ] || { echo "$tool: $file is '$got', should not be $type"; fail=1; } ;;
        esac
    done
done <<'EOF'
settings.vsz ours
Sicherung ours
utf8.vsz ours
plot.vsz other
archive.vsz other
bytes.vsz other
notes.vsz other
EOF
default=$(xdg-mime query default $type 2>/dev/null)
[ "$default" = "$launchable" ] || { echo "$type opens with '$default', not $launchable"; fail=1; }
exit $fail
