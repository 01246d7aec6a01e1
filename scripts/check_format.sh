#!/usr/bin/env bash
# Fails when a C++ source drifts from .clang-format; changes nothing.
#   scripts/check_format.sh
# `make format` rewrites the files in place.
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

dirs=()
for dir in vesk program tools tests bench fuzz examples; do
  if [ -d "$dir" ]; then
    dirs+=("$dir")
  fi
done

if find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 |
  xargs -0 -r clang-format --dry-run --Werror; then
  echo "format: every C++ source follows .clang-format"
else
  echo "format: the files above drift from .clang-format; run make format" >&2
  exit 1
fi
