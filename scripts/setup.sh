#!/usr/bin/env bash
# Installs the Debian packages the build needs; installs nothing already present.
set -eu

PACKAGES="g++ make cmake libboost-dev zlib1g-dev libgtest-dev libbenchmark-dev"
# JSON for the trial records.
PACKAGES="$PACKAGES nlohmann-json3-dev"
# /usr/bin/time for the whole-process benchmark figures.
PACKAGES="$PACKAGES time"
# The fuzz targets (clang with libFuzzer) and the valgrind run of the drill.
PACKAGES="$PACKAGES clang libclang-rt-14-dev valgrind"
# The format check of the C++ sources and the lint of the shell scripts.
PACKAGES="$PACKAGES clang-format shellcheck"

missing=""
for pkg in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: missing packages:$missing" >&2
  echo "setup: run as root or install sudo, then try again." >&2
  exit 1
fi

echo "setup: installing$missing"
$SUDO apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
