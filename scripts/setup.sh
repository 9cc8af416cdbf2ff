#!/usr/bin/env bash
# Installs, from Debian's packages, what building and testing the project
# needs. Installs only what is missing; safe to run again.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  fonts-liberation fonts-dejavu-core
  qqwing hyperfine python3 time
  clang libclang-rt-dev valgrind desktop-file-utils
  xvfb xauth
  help2man scdoc man-db groff-base bsdextrautils gzip
  dpkg-dev file binutils lintian appstream bash-completion
)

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
