#!/usr/bin/env bash
# Installs the Debian packages the build needs; installs nothing already present.
#
# Usage: scripts/setup.sh [demo|all]   (default: all)
#   demo  only what building the trainer and the stand-in simulator needs
#   all   also what the tests, benchmarks, fuzz targets and package test need
set -eu

what=${1:-all}

# The library, the trainer and the stand-in: compiler, build tools, Boost
# headers, zlib and JSON for the trial records; dpkg-dev for the runtime
# dependencies `make package` writes into the Debian package.
DEMO_PACKAGES="g++ make cmake libboost-dev zlib1g-dev nlohmann-json3-dev dpkg-dev"
# The tests and benchmarks; /usr/bin/time for the whole-process figures;
# pkg-config for building the examples against the installed library; clang
# (with libFuzzer) and valgrind for the fuzz targets and the valgrind run.
TEST_PACKAGES="libgtest-dev libbenchmark-dev time pkg-config clang valgrind"
# The format check of the C++ sources and the lint of the shell scripts;
# lintian for the Debian package's check.
TEST_PACKAGES="$TEST_PACKAGES clang-format shellcheck lintian"

missing_of() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      printf ' %s' "$pkg"
    fi
  done
}

updated=""
install_missing() {
  local missing
  missing=$(missing_of "$@")
  if [ -z "$missing" ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: missing packages:$missing" >&2
      echo "setup: run as root or install sudo, then try again." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "setup: installing$missing"
  if [ -z "$updated" ]; then
    $sudo apt-get update -q
    updated=yes
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}

# The compiler runtime with libFuzzer for the clang that is installed: the
# version-neutral package where the archive has one, else the one named after
# clang's major version.
clang_runtime() {
  if apt-cache show libclang-rt-dev >/dev/null 2>&1; then
    echo libclang-rt-dev
    return
  fi
  local major
  major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
  if [ -n "$major" ]; then
    echo "libclang-rt-$major-dev"
  fi
}

case "$what" in
  demo)
    # shellcheck disable=SC2086
    install_missing $DEMO_PACKAGES
    ;;
  all)
    # shellcheck disable=SC2086
    install_missing $DEMO_PACKAGES $TEST_PACKAGES
    runtime=$(clang_runtime)
    if [ -z "$runtime" ]; then
      echo "setup: cannot tell which clang runtime to install" >&2
      exit 1
    fi
    install_missing "$runtime"
    ;;
  *)
    echo "Usage: scripts/setup.sh [demo|all]" >&2
    exit 1
    ;;
esac
