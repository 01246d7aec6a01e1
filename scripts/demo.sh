#!/usr/bin/env bash
# The trainer's main job. Until the trainer program and the stand-in simulator
# exist, it runs what the library offers: every test binary's listing.
set -eu
build_dir=${1:-build}
if [ -x "$build_dir/trainer" ]; then
  exec "$build_dir/trainer" --help
fi
echo "demo: the trainer program is not built yet; listing the library's tests."
for t in "$build_dir"/tests/*_tests; do
  [ -x "$t" ] && "$t" --gtest_brief=1
done
exit 0
