# shellcheck shell=bash
# Set-up shared by scripts/run and scripts/test: installs what is missing
# (Debian packages, the German locale, the OpenLayers copy for the map-page
# test, Garmin's FIT SDK for the FIT decoder test) and configures the build folder. Sourced, not run.

HARTLYN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HARTLYN_BUILD="${HARTLYN_BUILD:-${HARTLYN_ROOT}/build}"
# The OpenLayers copy stays in build/ol for every build folder.
HARTLYN_OL_PREFIX="${HARTLYN_ROOT}/build/ol"
HARTLYN_OL_DIR="${HARTLYN_OL_PREFIX}/node_modules/openlayers"
HARTLYN_OL_VERSION="3.4.0"
# Garmin's FIT JavaScript SDK, for the test that decodes our FIT files.
HARTLYN_FITSDK_DIR="${HARTLYN_ROOT}/build/fitsdk/node_modules/@garmin/fitsdk"
HARTLYN_FITSDK_VERSION="21.222.0"

# What the program needs to build and run.
HARTLYN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev
  qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n qt6-l10n-tools
  libgl-dev libxkbcommon-dev libvulkan-dev
  fonts-wine
  locales
)

# What the window (hartlyn-reader) needs besides: Qt WebEngine, which Debian
# builds for some architectures only. Without it the programs without a
# window are still built.
HARTLYN_WINDOW_PACKAGES=(qt6-webengine-dev qt6-webchannel-dev)

# What the tests and benchmarks need besides: the frameworks, the programs
# that check our files (xmllint, gpsbabel, Chromium), npm for OpenLayers
# and the FIT SDK, and two fonts the tab strip's test asks for by name.
HARTLYN_TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  libxml2-utils gpsbabel chromium
  nodejs
  desktop-file-utils file dpkg-dev lintian shared-mime-info
  sqlite3 jq
  fonts-dejavu-core fonts-ebgaramond
)

hartlyn_log() { printf '==> %s\n' "$*" >&2; }

# Runs a command as root: directly when we are root, else through sudo.
hartlyn_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Root-Rechte nötig für: $* (als root starten oder sudo einrichten)" >&2
    return 1
  fi
}

# Installs the packages named (default: those of the program) that
# dpkg-query does not find installed.
hartlyn_install_packages() {
  local missing=() p
  if [ "$#" -eq 0 ]; then
    set -- "${HARTLYN_PACKAGES[@]}"
  fi
  for p in "$@"; do
    # No pipe into grep -q: under pipefail a writer killed by SIGPIPE
    # would count as missing.
    if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != *"ok installed" ]]; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  hartlyn_log "Installiere: ${missing[*]}"
  hartlyn_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  hartlyn_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The window's packages; when apt can't install them (no Qt WebEngine for
# this machine) the build goes on without the window and says why.
hartlyn_install_window_packages() {
  if ! hartlyn_install_packages "${HARTLYN_WINDOW_PACKAGES[@]}"; then
    echo "Warnung: ${HARTLYN_WINDOW_PACKAGES[*]} ließ sich nicht installieren;" \
      "hartlyn-reader wird ohne Qt WebEngine nicht gebaut." >&2
  fi
}

# The German UTF-8 locale, for running the program as its users do.
hartlyn_install_locale() {
  if grep -qiE '^de_DE\.utf-?8$' <<<"$(locale -a 2>/dev/null)"; then
    return 0
  fi
  hartlyn_log "Erzeuge die Locale de_DE.UTF-8"
  if [ -f /etc/locale.gen ]; then
    hartlyn_as_root sed -i 's/^#[[:space:]]*\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  fi
  hartlyn_as_root localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
}

# The program's packages and those of the tests.
hartlyn_install_test_packages() {
  local extra=()
  # Some Node.js builds bring npm along; Debian's comes as a package of its own.
  if ! command -v npm >/dev/null 2>&1; then
    extra+=(npm)
  fi
  hartlyn_install_packages "${HARTLYN_PACKAGES[@]}" "${HARTLYN_WINDOW_PACKAGES[@]}" \
    "${HARTLYN_TEST_PACKAGES[@]}" "${extra[@]}"
}

# A package from the npm registry unpacked into DIR (npm pack, then tar):
# only the package itself, not its build tools or dependencies. Without the
# registry it warns that WHAT is skipped and goes on.
#   hartlyn_npm_unpack NAME VERSION DIR WHAT
hartlyn_npm_unpack() {
  local name="$1" version="$2" dir="$3" what="$4" tmp try
  hartlyn_log "Hole ${name}@${version} (npm)"
  tmp="$(mktemp -d)"
  for try in 1 2 3; do
    if (cd "$tmp" && npm pack "${name}@${version}" --silent --no-audit --no-fund >/dev/null); then
      break
    fi
    if [ "$try" -eq 3 ]; then
      rm -rf "$tmp"
      echo "Warnung: ${name}@${version} konnte nicht geladen werden; ${what} wird übersprungen." >&2
      return 0
    fi
    sleep 5
  done
  rm -rf "$dir"
  mkdir -p "$dir"
  if ! tar -xzf "$tmp"/*.tgz -C "$dir" --strip-components=1; then
    rm -rf "$dir"
    echo "Warnung: ${name}@${version} ließ sich nicht entpacken; ${what} wird übersprungen." >&2
  fi
  rm -rf "$tmp"
}

# OpenLayers 3.4.0 into build/ol/node_modules/openlayers, for the test that
# opens the map page in Chromium (dist/ol.js, dist/ol.css).
hartlyn_install_openlayers() {
  if [ -f "${HARTLYN_OL_DIR}/dist/ol.js" ] && [ -f "${HARTLYN_OL_DIR}/dist/ol.css" ] &&
     grep -q "\"version\": \"${HARTLYN_OL_VERSION}\"" "${HARTLYN_OL_DIR}/package.json" 2>/dev/null; then
    return 0
  fi
  hartlyn_npm_unpack openlayers "${HARTLYN_OL_VERSION}" "${HARTLYN_OL_DIR}" \
    "der Test der Kartenseite im Browser"
}

# Garmin's FIT JavaScript SDK into build/fitsdk/node_modules/@garmin/fitsdk,
# for the test that decodes our FIT files with it (no dependencies).
hartlyn_install_fitsdk() {
  if [ -f "${HARTLYN_FITSDK_DIR}/src/index.js" ] &&
     grep -q "\"version\": \"${HARTLYN_FITSDK_VERSION}\"" "${HARTLYN_FITSDK_DIR}/package.json" 2>/dev/null; then
    return 0
  fi
  hartlyn_npm_unpack @garmin/fitsdk "${HARTLYN_FITSDK_VERSION}" "${HARTLYN_FITSDK_DIR}" \
    "der Test mit Garmins FIT-Decoder"
}

# Configures the build folder (Ninja, release build); further arguments go
# to cmake.
hartlyn_configure() {
  # A build folder made with another generator can't be reused.
  if [ -f "${HARTLYN_BUILD}/CMakeCache.txt" ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "${HARTLYN_BUILD}/CMakeCache.txt"; then
    rm -rf "${HARTLYN_BUILD}/CMakeCache.txt" "${HARTLYN_BUILD}/CMakeFiles"
  fi
  cmake -S "${HARTLYN_ROOT}" -B "${HARTLYN_BUILD}" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DHARTLYN_OPENLAYERS_DIR="${HARTLYN_OL_DIR}" \
    -DHARTLYN_FITSDK_DIR="${HARTLYN_FITSDK_DIR}" \
    "$@"
}

# What scripts/run builds in the configured build folder: the target
# "programs" (the programs and everything cmake --install needs). Sets
# HARTLYN_WINDOW_BUILT to 1 when hartlyn-reader is among them, else to 0 and
# HARTLYN_NO_WINDOW to the reason CMake gave. Read from the build folder's
# CMake cache: no pipe, nothing that depends on timing.
hartlyn_run_targets() {
  local cache="${HARTLYN_BUILD}/CMakeCache.txt"
  HARTLYN_RUN_TARGETS=(programs)
  HARTLYN_WINDOW_BUILT=0
  HARTLYN_NO_WINDOW=""
  if [ ! -f "$cache" ]; then
    HARTLYN_NO_WINDOW="Der Build-Ordner ${HARTLYN_BUILD} ist nicht eingerichtet (cmake lief nicht)."
  elif grep -qx 'HARTLYN_WINDOW:INTERNAL=ON' "$cache"; then
    HARTLYN_WINDOW_BUILT=1
  else
    HARTLYN_NO_WINDOW="$(sed -n 's/^HARTLYN_WINDOW_MISSING:INTERNAL=//p' "$cache")"
    HARTLYN_NO_WINDOW="${HARTLYN_NO_WINDOW:-CMake hat hartlyn-reader nicht eingerichtet.}"
  fi
}

# Jobs for a build (CMAKE_BUILD_PARALLEL_LEVEL) or for ctest
# (CTEST_PARALLEL_LEVEL) when the variable is set to a number, else one per
# processor: the variable named by $1 decides.
hartlyn_jobs() {
  local level="${!1:-}"
  if [[ "$level" =~ ^[1-9][0-9]*$ ]]; then
    echo "$level"
  else
    nproc 2>/dev/null || echo 2
  fi
}
