#!/usr/bin/env bash
# Checks an installed Kolbrant under DESTDIR/usr: the programs, their manual
# pages, the desktop entry, the AppStream metadata, the icon theme files and
# the copyright and changelog are there and sound, and nothing else is.
#
#   check_install_tree.sh [--install CMAKE BUILD_DIR] [--no-manuals] [--library PATH]...
#                         DESTDIR "ICON SIZES" PROGRAM...
#
# With --install it first stages a fresh `cmake --install` of BUILD_DIR into
# DESTDIR; without, it checks a tree laid out already (an unpacked package).
# --no-manuals: the build made no manual pages (-DKOLBRANT_MANUALS=OFF).
# --library: a library of the program's own, below the prefix
# (lib/kolbrant/libkolbrant-print.so, libkolbrant-dxf.so), loaded by the
# program when needed.
set -uo pipefail

if [ "${1:-}" = --install ]; then
  cmake="$2" build_dir="$3"
  shift 3
  install_from="$build_dir"
fi
manuals=true
if [ "${1:-}" = --no-manuals ]; then
  manuals=false
  shift
fi
libraries=()
while [ "${1:-}" = --library ]; do
  libraries+=("$2")
  shift 2
done
if [ -n "${install_from:-}" ]; then
  rm -rf "$1"
  DESTDIR="$1" "$cmake" --install "$install_from" --prefix /usr >/dev/null || exit 1
fi
destdir="$1" root="$1/usr" sizes="$2"
shift 2
programs=("$@")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

hicolor=share/icons/hicolor
# The AppStream id names the metadata and the menu entry alike.
metainfos=("$root"/share/metainfo/*.metainfo.xml)
id=$(basename "${metainfos[0]}" .metainfo.xml)
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"

expected=("share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "$hicolor/scalable/apps/kolbrant.svg" share/doc/kolbrant/copyright share/doc/kolbrant/changelog.gz)
for p in "${programs[@]}"; do
  expected+=("bin/$p")
  $manuals && expected+=("share/man/man1/$p.1.gz")
done
for s in $sizes; do expected+=("$hicolor/${s}x${s}/apps/kolbrant.png"); done
for l in "${libraries[@]}"; do expected+=("$l"); done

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

if [ -f "$metainfo" ]; then
  grep -q "<id>$id</id>" "$metainfo" || fail "$metainfo does not have the id $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$metainfo does not launch $id.desktop"
  if command -v appstreamcli >/dev/null; then
    # The whole tree: the metadata, and the menu entry and icon it refers to.
    appstreamcli validate-tree --no-net "$destdir" >/dev/null ||
      fail "appstreamcli rejects the installed tree: $(appstreamcli validate-tree --no-net "$destdir")"
    appstreamcli validate --no-net "$metainfo" >/dev/null ||
      fail "appstreamcli rejects $metainfo: $(appstreamcli validate --no-net "$metainfo")"
  else
    echo "note: appstreamcli is not installed; the AppStream metadata is not validated"
  fi
fi

# Each manual page is compressed, names its program and says what its help
# says: the options and the exit statuses; kolbrant-calc's the sign convention.
if $manuals; then
  for p in "${programs[@]}"; do
    page="$root/share/man/man1/$p.1.gz"
    [ -f "$page" ] || continue
    text=$(gzip -dc "$page") || {
      fail "$page is not gzip-compressed"
      continue
    }
    grep -q "^\.TH ${p^^} \"1\"" <<<"$text" || fail "$page is no section 1 page of $p"
    grep -q '^\.SH NAME' <<<"$text" || fail "$page has no NAME section"
    grep -qF -- '\-\-version' <<<"$text" || fail "$page does not list the options"
    grep -qi 'exit status' <<<"$text" || fail "$page does not mention the exit status"
    [ "$p" = kolbrant-calc ] && ! grep -q theta <<<"$text" && fail "$page lacks the sign convention"
  done
fi

changelog="$root/share/doc/kolbrant/changelog.gz"
if [ -f "$changelog" ]; then
  first=$(gzip -dc "$changelog" | sed -n 1p)
  [[ "$first" == "kolbrant ("* ]] || fail "$changelog does not begin with a release of kolbrant"
fi
copyright="$root/share/doc/kolbrant/copyright"
[ -f "$copyright" ] && ! grep -q '^License: ' "$copyright" && fail "$copyright names no licence"

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the installed tree under $root" >&2
  exit 1
fi
echo "installed tree under $root: ${#expected[@]} files as expected"
