#!/usr/bin/env bash
# Makes the Debian package of a built tree (cpack -G DEB) and checks it as a fresh system
# gets it: unpacked into a scratch root, both programs and their files in place and linked
# to libraries the system has, the commands pointing at them, the editor's desktop entry
# valid with its icon and the project type, and the package's dependencies named.
#   bash tools/package_test.sh [build folder]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
problems=0
problem() {
  echo "package: $*" >&2
  problems=$((problems + 1))
}

if ! (cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1); then
  cat "$scratch/cpack.log" >&2
  echo "package: cpack failed" >&2
  exit 1
fi
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
lib=$root/usr/lib/velmora

for file in Velmora.app/Contents/MacOS/Velmora Quon70.app/Contents/MacOS/Quon70; do
  [ -x "$lib/$file" ] || problem "no program $file"
  if [ -x "$lib/$file" ] && ldd "$lib/$file" | grep -q "not found"; then
    problem "$file needs libraries the system lacks: $(ldd "$lib/$file" | grep 'not found' | tr -s ' \n' ' ')"
  fi
done
for file in Velmora.app/Contents/MacOS/dxdata Velmora.app/Contents/MacOS/fnames Velmora.app/Contents/MacOS/lib/move.lib \
            Velmora.app/Contents/MacOS/help/index.html Velmora.app/Contents/MacOS/help/functions.html \
            Velmora.app/Contents/Resources/OptionIcon.ico Velmora.app/Contents/Resources/velmora.xml \
            Quon70.app/Contents/Info.plist Quon70.app/Contents/Resources/CreatedWithVL.bmp; do
  [ -f "$lib/$file" ] || problem "no file $file"
done
# Nothing a run from the build tree left behind.
leftovers=$(find "$lib" -name '*.log' -o -name '*.v70' | sed "s|$root||")
[ -z "$leftovers" ] || problem "left over: $leftovers"
for command in velmora:Velmora.app/Contents/MacOS/Velmora quon70:Quon70.app/Contents/MacOS/Quon70; do
  name=${command%%:*}
  target=$(readlink -f "$root/usr/bin/$name" || true)
  [ "$target" = "$lib/${command#*:}" ] || problem "bin/$name leads to '$target'"
done
entry=$root/usr/share/applications/velmora.desktop
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" || problem "the desktop entry is not valid"
  grep -qx 'MimeType=application/x-velmora-project;' "$entry" || problem "the entry names no project type"
else
  problem "no desktop entry"
fi
[ -f "$root/usr/share/icons/hicolor/64x64/apps/velmora.png" ] || problem "no icon"
grep -q '<glob pattern="\*.vlk"/>' "$root/usr/share/mime/packages/velmora.xml" 2>/dev/null || problem "no project type"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsdl1.2debian qt6-qpa-plugins xdg-utils; do
  case "$depends" in *"$needed"*) ;; *) problem "Depends lacks $needed: $depends" ;; esac
done

if [ "$problems" -gt 0 ]; then
  echo "package: $problems problems" >&2
  exit 1
fi
echo "package: installs its programs, files and desktop entries as they should be"
