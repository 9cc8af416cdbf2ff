#!/usr/bin/env bash
# Installs, from Debian's packages, what building and testing the project
# needs, or with "window" only what building and starting the window needs.
# Installs only what is missing; safe to run again.
set -euo pipefail

# What building and starting the window needs.
WINDOW_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev nlohmann-json3-dev
  fonts-liberation fonts-dejavu-core
)
# And what the tests, the checks, the benchmarks and the manual pages need.
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qqwing hyperfine python3 time
  clang libclang-rt-dev valgrind desktop-file-utils
  xvfb xauth x11-utils xdotool
  help2man scdoc man-db groff-base bsdextrautils gzip
  dpkg-dev file binutils lintian appstream bash-completion
)

case "${1:-all}" in
  window) PACKAGES=("${WINDOW_PACKAGES[@]}") ;;
  all) PACKAGES=("${WINDOW_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: scripts/setup.sh [window|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
