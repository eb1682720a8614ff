# Sourced by the scripts: installs the Debian packages that are missing, then
# configures and builds into the given folder. Quick when all is in place.
set -euo pipefail

KOLBRANT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Packages to build and run the program: help2man makes the manual pages,
# qt6-translations-l10n holds the toolkit's Chinese texts,
# fonts-dejavu-core has the Latin faces of the title and of the application
# font, fonts-urw-base35 the stand-ins for ScriptC and for the Times that sets
# the details window's and the sheets' Latin letters, libxlsxwriter writes a
# schedule as an Excel workbook (found through pkg-config).
KOLBRANT_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev libgtest-dev libdxflib-dev
  help2man libxlsxwriter-dev qt6-translations-l10n fonts-arphic-uming fonts-arphic-ukai
  fonts-urw-base35 fonts-dejavu-core)

# Packages of the checks beyond the plain test run: clang with the runtimes of
# its sanitizers and libFuzzer, llvm for the symbolizer their reports use, and
# a virtual X server for the window tests on the real window system,
# clang-format for the house style, and appstream to validate the installed
# AppStream metadata.
KOLBRANT_CHECK_PACKAGES=(clang libclang-rt-dev llvm xvfb xauth clang-format appstream)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "kolbrant: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "kolbrant: installing ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build DIR [cmake options...]
build() {
  local dir="$1"; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$KOLBRANT_ROOT" -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

# The options of every run of a sanitized program: a report stops it with a
# stack, and the toolkit's own leaks (tests/sanitizer/lsan.supp) are not ours.
sanitizer_env() {
  export ASAN_OPTIONS="print_stacktrace=1:detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="print_stacktrace=1:print_suppressions=0:suppressions=$KOLBRANT_ROOT/tests/sanitizer/lsan.supp"
}
