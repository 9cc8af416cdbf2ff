#!/usr/bin/env bash
# Sets up, builds (Release, in build/) and makes the Debian package with
# CPack: out/orvi-sudoku-solver_VERSION_ARCH.deb, or in the folder given.
# `ctest --test-dir build -R package_deb` checks such a package (its files,
# control fields and lintian); `sudo apt install ./out/FILE.deb` installs it.
# Usage: scripts/package.sh [FOLDER]   (default out)
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:-out}"
scripts/setup.sh
scripts/build.sh build
STAGE=build/cpack
rm -rf "$STAGE"
if ! cpack -G DEB --config build/CPackConfig.cmake -B "$STAGE" >build/cpack.log 2>&1; then
  cat build/cpack.log >&2
  echo "package.sh: cpack failed" >&2
  exit 1
fi
mkdir -p "$OUT"
for deb in "$STAGE"/*.deb; do
  cp "$deb" "$OUT/"
  echo "package.sh: wrote $OUT/$(basename "$deb")"
done
