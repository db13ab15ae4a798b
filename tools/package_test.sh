#!/usr/bin/env bash
# Makes the Debian package of a built tree (cpack -G DEB) and checks it as a fresh system
# gets it: unpacked into a scratch root, both programs and their files in place, stripped
# and linked to libraries the system has, the commands pointing at them with their manual
# pages, the desktop entries valid with the icon in its sizes and the file types, the
# package's copyright, changelog and dependencies; then lintian, when the system has it,
# finds no error and no warning in it.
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
  [ -x "$lib/$file" ] && file "$lib/$file" | grep -q "not stripped" && problem "$file is not stripped"
done
for file in Velmora.app/Contents/MacOS/dxdata Velmora.app/Contents/MacOS/fnames Velmora.app/Contents/MacOS/lib/move.lib \
            Velmora.app/Contents/MacOS/help/index.html Velmora.app/Contents/MacOS/help/functions.html \
            Velmora.app/Contents/Resources/OptionIcon.ico Velmora.app/Contents/Resources/velmora.xml \
            Quon70.app/Contents/Info.plist Quon70.app/Contents/Resources/CreatedWithVL.bmp \
            Quon70.app/Contents/Resources/Quon70.png; do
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
for name in velmora quon70; do
  [ -f "$root/usr/share/man/man1/$name.1.gz" ] || problem "no manual page of $name"
done
for entry in velmora.desktop:application/x-velmora-project quon70.desktop:application/x-velmora-game; do
  path=$root/usr/share/applications/${entry%%:*}
  if [ -f "$path" ]; then
    desktop-file-validate "$path" || problem "the desktop entry ${entry%%:*} is not valid"
    grep -qx "MimeType=${entry#*:};" "$path" || problem "${entry%%:*} names no ${entry#*:}"
  else
    problem "no desktop entry ${entry%%:*}"
  fi
done
grep -qx 'NoDisplay=true' "$root/usr/share/applications/quon70.desktop" 2>/dev/null || problem "the runner's entry shows in menus"
# Task bars find the entry of a game the runner plays by its window's class, its bundle's name.
grep -qx 'StartupWMClass=Quon70' "$root/usr/share/applications/quon70.desktop" 2>/dev/null ||
  problem "the runner's entry names no window class"
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png
  file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size," || problem "no icon of $size x $size"
done
for glob in vlk vl6 v70; do
  grep -q "<glob pattern=\"\\*.$glob\"/>" "$root/usr/share/mime/packages/velmora.xml" 2>/dev/null || problem "no file type of .$glob"
done
for doc in copyright changelog.gz; do
  [ -f "$root/usr/share/doc/velmora/$doc" ] || problem "no $doc"
done
# The runner's bundle links the libraries it needs beyond every desktop's base, each link
# relative to where it lies, to the system's copy.
frameworks=$lib/Quon70.app/Contents/Frameworks
links=$(find "$frameworks" -type l 2>/dev/null | sort)
[ -n "$links" ] || problem "the runner's bundle links no libraries"
folders=""
for link in $links; do
  target=$(readlink "$link")
  case "$target" in /*) problem "${link#"$root"} leads to the absolute path $target" ;; esac
  on_system=$(realpath -m "$(dirname "${link#"$root"}")/$target")
  [ -f "$on_system" ] || problem "${link#"$root"} leads to $on_system, which the system lacks"
  folders="$folders$(dirname "$on_system")"$'\n'
done
depends=$(dpkg-deb -f "$deb" Depends)
# What the programs link, and what they open at run time: the mixer, the window system plugin
# and the image plugins, which the runner's bundle links too.
for needed in libqt6widgets6 libsdl1.2debian libsdl-mixer1.2 qt6-qpa-plugins qt6-image-formats-plugins xdg-utils; do
  case "$depends" in *"$needed"*) ;; *) problem "Depends lacks $needed: $depends" ;; esac
done
echo "package: Depends: $depends"
# Installed-Size counts each file once, as dpkg-gencontrol does: its bytes rounded up to
# whole KiB, and one KiB for each folder and link (the commands in usr/bin are links).
counted=$(find "$root" -mindepth 1 \( -type f -printf '%s\n' \) -o \( -printf 'x\n' \) |
  awk '$1 == "x" { kib += 1; next } { kib += int(($1 + 1023) / 1024) } END { print kib }')
installed=$(dpkg-deb -f "$deb" Installed-Size)
echo "package: Installed-Size: $installed KiB; the files take $counted KiB"
[ "$installed" = "$counted" ] || problem "Installed-Size is $installed KiB, the files take $counted KiB"

# A game the editor of the package builds carries the libraries themselves. The package's
# links lead from the scratch root to the system's copies, as they do when it is installed.
for folder in $(printf '%s' "$folders" | sort -u); do
  if [ ! -e "$root$folder" ]; then
    mkdir -p "$(dirname "$root$folder")"
    ln -s "$folder" "$root$folder"
  fi
done
game=$scratch/game/Demo.app
if "$build/tools/demo/demo_project" "$lib/Velmora.app/Contents/MacOS/" "$scratch/game" >"$scratch/game.log" 2>&1; then
  for link in $links; do
    carried=$game/Contents/Frameworks/${link#"$frameworks/"}
    [ -f "$carried" ] && [ ! -L "$carried" ] || problem "the game does not carry ${link#"$frameworks/"}"
  done
  # The loader finds what the game's runner needs that the bundle carries in the bundle, with
  # the search path the game's start program gives.
  while read -r name arrow path _; do
    [ "$arrow" = "=>" ] || continue
    if [ "$path" = "not" ]; then
      problem "the game's runner finds no $name"
    elif [ -L "$frameworks/$name" ] && [ "$(realpath -m "$path")" != "$game/Contents/Frameworks/$name" ]; then
      problem "the game's runner takes $name from $path"
    fi
  done < <(LD_LIBRARY_PATH=$game/Contents/Frameworks ldd "$game/Contents/MacOS/Quon70")
  echo "package: a game the editor builds takes $(du -sk "$game" | cut -f1) KiB"
else
  cat "$scratch/game.log" >&2
  problem "the editor of the package cannot build a game"
fi

# Debian's own checks of a package: every error and warning counts.
if command -v lintian >/dev/null; then
  if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1; then
    cat "$scratch/lintian.log" >&2
    problem "lintian found errors or warnings"
  fi
else
  echo "package: lintian is not installed; its checks are left out" >&2
fi

if [ "$problems" -gt 0 ]; then
  echo "package: $problems problems" >&2
  exit 1
fi
echo "package: installs its programs, files and desktop entries as they should be"
