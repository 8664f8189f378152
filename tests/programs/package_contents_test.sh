#!/usr/bin/env bash
# package_contents_test.sh BUILD-DIR: the .deb holds the three programs, the
# help file, the desktop entry, the icons, the settings file type, the metainfo,
# the completion, the copyright file and the changelog, all under /usr, and
# depends on Debian's Qt packages, the libraries the programs link included.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack" 2>&1) ||
  { cat "$scratch/cpack"; exit 1; }
deb=$(ls "$scratch"/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"

fail=0
for path in /usr/bin/lumivox /usr/bin/lumivox-cli /usr/bin/virelta-sim \
            /usr/share/lumivox/Lumivox.hlp /usr/share/applications/lumivox.desktop \
            /usr/share/icons/hicolor/scalable/apps/lumivox.svg /usr/share/doc/lumivox/copyright \
            /usr/share/doc/lumivox/changelog.gz /usr/share/mime/packages/lumivox-settings.xml \
            /usr/share/icons/hicolor/scalable/mimetypes/application-x-lumivox-settings.svg \
            /usr/share/metainfo/de.lumivox.Lumivox.metainfo.xml /usr/share/bash-completion/completions/lumivox-cli; do
  grep -qx "$path" "$scratch/files" || { echo "missing in the package: $path"; fail=1; }
done
if grep -v -e '^/$' -e '^/usr/' "$scratch/files"; then
  echo "files outside /usr"; fail=1
fi
if grep -i -e test -e bench "$scratch/files"; then
  echo "test or benchmark files in the package"; fail=1
fi
# The programs are shipped without debugging symbols.
dpkg-deb -x "$deb" "$scratch/root"
for program in lumivox lumivox-cli virelta-sim; do
  if objdump -h "$scratch/root/usr/bin/$program" | grep -q debug_info; then
    echo "$program carries debugging symbols"; fail=1
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 libqt6printsupport6 libqt6serialport6 libqt6svg6 qt6-translations-l10n; do
  grep -q "$package" <<<"$depends" || { echo "no dependency on $package: $depends"; fail=1; }
done
exit $fail
