#!/usr/bin/env bash
# What scripts/run builds, decided as scripts/run decides it, on clean build
# folders: with Qt WebEngine the window and everything cmake --install needs;
# without it (CMake told not to find it) no window and a reason. Asked several
# times, since an answer that depends on timing once made the window vanish.
#
#   run_targets_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail

root="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
  echo "FEHLER: $*" >&2
  failed=1
}

# shellcheck source=../../scripts/lib/install.sh
source "${root}/scripts/lib/install.sh"

# 1. A clean build folder as a fresh clone has it.
HARTLYN_BUILD="${work}/build"
if ! hartlyn_configure >"${work}/configure.log" 2>&1; then
  cat "${work}/configure.log" >&2
  exit 1
fi
for try in 1 2 3 4 5; do
  hartlyn_run_targets
  if [ "$HARTLYN_WINDOW_BUILT" -ne 1 ]; then
    fail "Versuch ${try}: hartlyn-reader würde nicht gebaut (${HARTLYN_NO_WINDOW})"
  fi
done
# What building those targets runs (every command, built or not), without
# running it.
plan="$(ninja -C "$HARTLYN_BUILD" -t commands "${HARTLYN_RUN_TARGETS[@]}")"
for output in "-o app/hartlyn-reader " \
              "-o cli/hartlyn-export " \
              "-o tools/make-demo-db " \
              "-o tools/import-recording " \
              "app/make-icon ${HARTLYN_BUILD}/app/icons " \
              "${HARTLYN_BUILD}/man/en/hartlyn-reader.1.gz" \
              "${HARTLYN_BUILD}/man/de/hartlyn-export.1.gz" \
              "${HARTLYN_BUILD}/packaging/changelog.Debian.gz"; do
  if [[ "$plan" != *"$output"* ]]; then
    fail "scripts/run baut nicht: ${output}"
  fi
done
# Nothing that cmake --install takes from the build folder is left out: every
# file the install scripts name there comes from those targets.
while IFS= read -r file; do
  name="${file#"${HARTLYN_BUILD}/"}"
  name="${name%/}"
  if [[ "$name" == *cmake_install.cmake ]] || [[ "$name" == *'${'* ]]; then
    continue
  fi
  if [[ "$plan" != *"${name}"* ]]; then
    fail "cmake --install braucht ${name}, das scripts/run nicht baut"
  fi
done < <(grep -rhoE "\"${HARTLYN_BUILD}/[^\"]+\"" --include=cmake_install.cmake "$HARTLYN_BUILD" | tr -d '"' | sort -u)

# 2. Without Qt WebEngine: no window, and the reason.
HARTLYN_BUILD="${work}/build-ohne-webengine"
if ! hartlyn_configure -DCMAKE_DISABLE_FIND_PACKAGE_Qt6WebEngineWidgets=ON >"${work}/configure2.log" 2>&1; then
  cat "${work}/configure2.log" >&2
  exit 1
fi
hartlyn_run_targets
if [ "$HARTLYN_WINDOW_BUILT" -ne 0 ]; then
  fail "ohne Qt WebEngine hieße es, hartlyn-reader werde gebaut"
fi
if [[ "$HARTLYN_NO_WINDOW" != *"Qt WebEngine"* ]]; then
  fail "ohne Qt WebEngine fehlt der Grund: '${HARTLYN_NO_WINDOW}'"
fi

# 3. The jobs: the variable's number when it is set to one, else nproc.
cpus="$(nproc)"
for case in "CMAKE_BUILD_PARALLEL_LEVEL=3:CMAKE_BUILD_PARALLEL_LEVEL:3" \
            "CTEST_PARALLEL_LEVEL=5:CTEST_PARALLEL_LEVEL:5" \
            "CTEST_PARALLEL_LEVEL=5:CMAKE_BUILD_PARALLEL_LEVEL:${cpus}" \
            "CMAKE_BUILD_PARALLEL_LEVEL=:CMAKE_BUILD_PARALLEL_LEVEL:${cpus}" \
            "CMAKE_BUILD_PARALLEL_LEVEL=viele:CMAKE_BUILD_PARALLEL_LEVEL:${cpus}"; do
  IFS=: read -r setting variable expected <<<"$case"
  got="$(env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL "$setting" \
         bash -c 'source "$1/scripts/lib/install.sh"; hartlyn_jobs "$2"' _ "$root" "$variable")"
  if [ "$got" != "$expected" ]; then
    fail "${setting}: hartlyn_jobs ${variable} gibt ${got}, erwartet ${expected}"
  fi
done

rm -rf "$work"
exit "$failed"
