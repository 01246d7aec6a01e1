#!/usr/bin/env bash
# Lints the shell scripts with shellcheck; changes nothing.
#   scripts/check_scripts.sh
set -eu
cd "$(dirname "$0")/.."

if ! command -v shellcheck >/dev/null 2>&1; then
  echo "scripts: shellcheck is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

scripts=(.ci/run)
while IFS= read -r -d '' script; do
  scripts+=("$script")
done < <(find scripts bench tools examples \( -name '*.sh' -o -name '*.sbatch' \) -print0 2>/dev/null)

if shellcheck "${scripts[@]}"; then
  echo "scripts: shellcheck finds nothing in ${#scripts[@]} scripts"
else
  echo "scripts: shellcheck findings above" >&2
  exit 1
fi
