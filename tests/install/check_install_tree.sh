#!/usr/bin/env bash
# Checks an installed Kolbrant under DESTDIR/usr: the programs, the desktop
# entry and the icon theme files are there and sound, and nothing else is.
#
#   check_install_tree.sh [--install CMAKE BUILD_DIR] DESTDIR "ICON SIZES" PROGRAM...
#
# With --install it first stages a fresh `cmake --install` of BUILD_DIR into
# DESTDIR; without, it checks a tree laid out already (an unpacked package).
set -uo pipefail

if [ "${1:-}" = --install ]; then
  cmake="$2" build_dir="$3"
  shift 3
  rm -rf "$1"
  DESTDIR="$1" "$cmake" --install "$build_dir" --prefix /usr >/dev/null || exit 1
fi
root="$1/usr" sizes="$2"
shift 2
programs=("$@")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

hicolor=share/icons/hicolor
desktop="$root/share/applications/kolbrant.desktop"

expected=(share/applications/kolbrant.desktop "$hicolor/scalable/apps/kolbrant.svg")
for p in "${programs[@]}"; do expected+=("bin/$p"); done
for s in $sizes; do expected+=("$hicolor/${s}x${s}/apps/kolbrant.png"); done

while read -r line; do
  case "$line" in
    "< "*) fail "missing: ${line#< }" ;;
    "> "*) fail "not expected: ${line#> }" ;;
  esac
done < <(diff <(printf '%s\n' "${expected[@]}" | sort) \
              <(cd "$root" 2>/dev/null && find . \( -type f -o -type l \) | sed 's|^\./||' | sort))

for p in "${programs[@]}"; do
  [ -x "$root/bin/$p" ] || fail "bin/$p is not executable"
done

# Each PNG holds the size its folder promises (width and height follow the
# 8-byte signature and the IHDR chunk header).
for s in $sizes; do
  png="$root/$hicolor/${s}x${s}/apps/kolbrant.png"
  [ -f "$png" ] || continue
  signature=$(od -An -tx1 -N8 "$png" | tr -d ' ')
  [ "$signature" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$width x $height" = "$s x $s" ] || fail "$png is $width x $height, not $s x $s"
done
svg="$root/$hicolor/scalable/apps/kolbrant.svg"
[ -f "$svg" ] && ! grep -q '<svg' "$svg" && fail "$svg is not an SVG image"

if [ -f "$desktop" ]; then
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" | grep -v ': hint: ' || true
    desktop-file-validate "$desktop" >/dev/null || fail "desktop-file-validate rejects the entry"
  else
    echo "note: desktop-file-validate is not installed; the entry's syntax is not checked"
  fi
  value() { sed -n "s/^$1=//p" "$desktop"; }
  command=$(value Exec | cut -d' ' -f1)
  [ -x "$root/bin/$command" ] || fail "the menu entry starts '$command', which is not in bin/"
  icon=$(value Icon)
  for s in $sizes; do
    [ -f "$root/$hicolor/${s}x${s}/apps/$icon.png" ] || fail "no ${s}x${s} icon named '$icon'"
  done
  [ -f "$root/$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named '$icon'"
  for key in GenericName Comment; do
    [ -n "$(value "$key")" ] || fail "the entry has no $key"
    [ -n "$(value "$key\[zh_CN\]")" ] || fail "the entry has no Chinese $key"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the installed tree under $root" >&2
  exit 1
fi
echo "installed tree under $root: ${#expected[@]} files as expected"
