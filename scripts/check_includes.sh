#!/usr/bin/env bash
# Fails when a library header or source includes one of a higher area, or
# when areas include each other in a loop; changes nothing.
#   scripts/check_includes.sh
# The areas of vesk/, from the ground up; an area may include its own files
# and those of the areas below it. Areas on one level stay apart or include
# each other one way only.
set -eu
cd "$(dirname "$0")/.."

levels=(
  "common"
  "geometry compression logging"
  "param"
  "network world"
  "playertype trial"
  "agent"
)

declare -A level_of
for i in "${!levels[@]}"; do
  for area in ${levels[$i]}; do
    level_of[$area]=$i
  done
done

failed=0
edges=""
while IFS= read -r line; do
  file=${line%%:*}
  target=${line#*\"vesk/}
  to=${target%%/*}
  from=${file#vesk/}
  from=${from%%/*}
  if [ "$from" = "$to" ]; then
    continue
  fi
  if [ -z "${level_of[$from]+set}" ] || [ -z "${level_of[$to]+set}" ]; then
    # A header generated into vesk/ itself (version.h) belongs to no area.
    if [ "$target" != "${target#*/}" ]; then
      echo "includes: ${file} -> vesk/${target%%\"*}: area without a level" >&2
      failed=1
    fi
    continue
  fi
  if [ "${level_of[$from]}" -lt "${level_of[$to]}" ]; then
    echo "includes: ${file} -> vesk/${target%%\"*}: ${from} is below ${to}" >&2
    failed=1
  fi
  edges+="${from} ${to}"$'\n'
done < <(grep -rHo '^#include "vesk/[^"]*"' vesk --include='*.h' --include='*.cpp' | sort)

# The library knows nothing of the programs, tools and tests built on it.
if grep -rn '^#include "\(program\|tools\|tests\|bench\|fuzz\|examples\)/' vesk \
  --include='*.h' --include='*.cpp' >&2; then
  echo "includes: the library includes a file from outside vesk/ (above)" >&2
  failed=1
fi

# tsort names every loop of the area graph on standard error.
if ! loops=$(printf '%s' "$edges" | sort -u | tsort 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "includes: areas include each other in a loop:" >&2
  echo "$loops" >&2
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "includes: vesk/ includes upward or in a loop (above)" >&2
  exit 1
fi
echo "includes: every include in vesk/ runs down or within its area"
