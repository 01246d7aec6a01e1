#!/usr/bin/env bash
# The library as others use it: installed into a temporary prefix, packaged as
# a .deb and added to a parent project with add_subdirectory. Each time the
# examples are built on it (with find_package, and with pkg-config) and run
# against the installed stand-in simulator for a short game; the commands the
# stand-in received and the lines the examples printed are checked, and the
# installed campaign program runs a short campaign with the simulator and
# trainer installed beside it. The
# installed headers are exactly the public ones, each compiles on its own, a
# user's program built on all of them needs neither Boost nor the JSON
# library, and lintian finds no error in the .deb.
#
# Usage: scripts/package_test.sh [PACKAGE_DIR]   (default: build-package)
# PACKAGE_DIR is a configured and built tree in which cpack has run
# (`make package` leaves one). Exits 0 when every check passed.
set -eu

src=$(cd "$(dirname "$0")/.." && pwd)
package_dir=$(cd "${1:-build-package}" && pwd)
work=$(mktemp -d)
standin_pid=
passed=0
failed=0

cleanup() {
  if [ -n "$standin_pid" ] && kill -0 "$standin_pid" 2>/dev/null; then
    kill "$standin_pid" 2>/dev/null
    wait "$standin_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

pass() {
  echo "package_test: ok: $1"
  passed=$((passed + 1))
}

fail() {
  echo "package_test: FAILED: $1" >&2
  failed=$((failed + 1))
}

# Stops at once: later checks need what this one made.
die() {
  fail "$1"
  echo "$passed passed, $failed failed"
  exit 1
}

# ---------------------------------------------------------------------------
# Building the examples.

# cmake_example NAME PREFIX BUILD: configure and build examples/NAME against
# the package found under PREFIX.
cmake_example() {
  local name=$1 prefix=$2 build=$3
  cmake -S "$src/examples/$name" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
    >"$build.log" 2>&1 &&
    cmake --build "$build" >>"$build.log" 2>&1
}

# pkgconfig_example NAME PCDIR OUT: compile examples/NAME with the flags that
# pkg-config gives for vesk from PCDIR.
pkgconfig_example() {
  local name=$1 pcdir=$2 out=$3 flags
  flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs vesk) || return 1
  # shellcheck disable=SC2086
  g++ -O2 -Wall -Wextra -Werror -o "$out" "$src/examples/$name/$name.cpp" $flags \
    >"$out.log" 2>&1
}

# ---------------------------------------------------------------------------
# Running an example against the stand-in.

# run_game STANDIN DRILL OUTDIR [STANDIN OPTIONS...] -- [DRILL OPTIONS...]:
# a game of 200 cycles of 10 ms; the drill's output in OUTDIR/out, the
# commands the stand-in received (without their cycles) in OUTDIR/commands.
run_game() {
  local standin=$1 drill=$2 out=$3
  shift 3
  local standin_args=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    standin_args+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  mkdir -p "$out"
  "$standin" --port 0 --cycle-ms 10 --cycles 200 --silence-ms 5000 \
    --record "$out/record" "${standin_args[@]}" >"$out/standin.out" 2>"$out/standin.err" &
  standin_pid=$!
  local port=
  for _ in $(seq 1 100); do
    port=$(head -n 1 "$out/standin.out" 2>/dev/null)
    [ -n "$port" ] && break
    sleep 0.05
  done
  if [ -z "$port" ]; then
    return 1
  fi
  local status=0
  timeout 30 "$drill" --host 127.0.0.1 --port "$port" "$@" >"$out/out" 2>"$out/err" ||
    status=$?
  local standin_status=0
  wait "$standin_pid" || standin_status=$?
  standin_pid=
  cut -d ' ' -f 2- "$out/record" >"$out/commands"
  [ "$status" -eq 0 ] && [ "$standin_status" -eq 0 ]
}

# check_lines OUTDIR PREFIX TEMPLATE MIN_TRIALS MIN_CYCLES MAX_CYCLES: the
# drill's lines beginning PREFIX are TEMPLATE for trial 1, 2, ... with N the
# trial number and C the cycles the trial took, which lie in the range; at
# least MIN_TRIALS of them.
check_lines() {
  local out=$1 prefix=$2 template=$3 min=$4 cmin=$5 cmax=$6
  grep "^$prefix" "$out/out" >"$out/lines" || true
  local n
  n=$(wc -l <"$out/lines")
  if [ "$n" -lt "$min" ]; then
    echo "only $n trials:" >&2
    cat "$out/out" >&2
    return 1
  fi
  sed -E 's/ after [0-9]+ cycles/ after C cycles/' "$out/lines" >"$out/shapes"
  local i
  for i in $(seq 1 "$n"); do
    echo "${template//N/$i}"
  done >"$out/expected"
  diff -u "$out/expected" "$out/shapes" >&2 || return 1
  local c
  while read -r c; do
    if [ "$c" -lt "$cmin" ] || [ "$c" -gt "$cmax" ]; then
      echo "a trial took $c cycles, not $cmin to $cmax" >&2
      return 1
    fi
  done < <(sed -E 's/.* after ([0-9]+) cycles.*/\1/' "$out/lines")
}

# check_commands OUTDIR PATTERN...: the stand-in received the init, eye and
# ear, then commands matching the given extended regular expressions once
# for each trial (and once more for the trial under way when the game ended).
check_commands() {
  local out=$1
  shift
  local trials blocks
  trials=$(wc -l <"$out/lines")
  for blocks in $((trials + 1)) "$trials"; do
    {
      printf '%s\n' "\(init \(version 9\.4\)\)" "\(eye on\)" "\(ear on\)"
      for _ in $(seq 1 "$blocks"); do
        printf '%s\n' "$@"
      done
    } >"$out/expected_commands"
    if [ "$(wc -l <"$out/expected_commands")" -eq "$(wc -l <"$out/commands")" ] &&
      paste -d '\n' "$out/expected_commands" "$out/commands" |
      while IFS= read -r pattern && IFS= read -r command; do
        [[ $command =~ ^$pattern$ ]] || exit 1
      done; then
      return 0
    fi
  done
  diff -u "$out/expected_commands" "$out/commands" >&2
  return 1
}

# A number as the trainer writes it in a command.
NUM='-?[0-9]+(\.[0-9]+)?'
# The receiver stands at a drawn distance and side, facing the passer.
PASSING_COMMANDS=("\(move \(ball\) -9\.3 0 0 0 0\)" "\(move \(player ORVANE2007 2\) -10 0 0\)"
  "\(move \(player ORVANE2007 3\) $NUM $NUM $NUM\)" "\(change_mode play_on\)")
# The ball at a drawn distance straight out from the goal, the shooter behind.
PENALTY_COMMANDS=("\(move \(ball\) $NUM 0 0 0 0\)" "\(move \(player ORVANE2007 1\) $NUM 0 0\)"
  "\(move \(player Opp 1\) 52\.5 0 180\)" "\(change_mode play_on\)")

# passing_games STANDIN DRILL LABEL: the receiver walks to the ball (each pass
# arrives), then an opponent does (each pass is lost).
passing_games() {
  local standin=$1 drill=$2 label=$3 out
  out="$work/$label-passing-success"
  if run_game "$standin" "$drill" "$out" --chasers l3 -- --use_ear on &&
    check_lines "$out" passing_drill: \
      "passing_drill: trial N: success after C cycles (N of N passes arrived)" 5 8 20 &&
    check_commands "$out" "${PASSING_COMMANDS[@]}"; then
    pass "$label: passing drill, receiver reaches the ball"
  else
    fail "$label: passing drill, receiver reaches the ball"
  fi
  out="$work/$label-passing-failure"
  if run_game "$standin" "$drill" "$out" --chasers r2 -- --use_ear on &&
    check_lines "$out" passing_drill: \
      "passing_drill: trial N: failure after C cycles (0 of N passes arrived)" 2 1 60 &&
    check_commands "$out" "${PASSING_COMMANDS[@]}"; then
    pass "$label: passing drill, an opponent reaches the ball"
  else
    fail "$label: passing drill, an opponent reaches the ball"
  fi
}

# penalty_games STANDIN DRILL LABEL: the shooter kicks at the goal (each kick
# scores), then stands still (no kick scores). The drill turns its ear on.
penalty_games() {
  local standin=$1 drill=$2 label=$3 out
  out="$work/$label-penalty-goal"
  if run_game "$standin" "$drill" "$out" --chasers l1 --chaser-kick 2.5 --goals \
    --right-goalie -- &&
    check_lines "$out" penalty_drill: \
      "penalty_drill: trial N: goal after C cycles (N goals in N kicks)" 5 3 15 &&
    check_commands "$out" "${PENALTY_COMMANDS[@]}"; then
    pass "$label: penalty drill, each kick scores"
  else
    fail "$label: penalty drill, each kick scores"
  fi
  out="$work/$label-penalty-miss"
  if run_game "$standin" "$drill" "$out" --chasers l1 --goals --right-goalie -- &&
    check_lines "$out" penalty_drill: \
      "penalty_drill: trial N: no goal after C cycles (0 goals in N kicks)" 2 50 60 &&
    check_commands "$out" "${PENALTY_COMMANDS[@]}"; then
    pass "$label: penalty drill, no kick"
  else
    fail "$label: penalty drill, no kick"
  fi
}

# penalty_trials STANDIN DRILL REPORT LABEL: a seeded run of three trials with
# records: it ends after the third with the summary, its records hold the
# distance the stand-in's ball moves put the ball at, the same seed draws the
# same distances, and the report tool draws the rate against the distance.
penalty_trials() {
  local standin=$1 drill=$2 report=$3 label=$4 out run
  for run in a b; do
    out="$work/$label-penalty-trials-$run"
    run_game "$standin" "$drill" "$out" --chasers l1 --chaser-kick 2.5 --goals \
      --right-goalie -- --trials 3 --random_seed 5 --stats_file "$out/stats.jsonl" || return 1
  done
  out="$work/$label-penalty-trials-a"
  grep "^penalty_drill: trial" "$out/out" >"$out/lines"
  [ "$(wc -l <"$out/lines")" -eq 3 ] || { cat "$out/out" >&2; return 1; }
  if ! { grep -qx "drill summary:" "$out/out" && grep -qx "  trials ended: 3" "$out/out" &&
    grep -qx "  reached: 3 (100.0 %)" "$out/out"; }; then
    cat "$out/out" >&2
    return 1
  fi
  # The ball's x in each move the stand-in received, and 52.5 minus each
  # record's distance.
  sed -nE 's/^\(move \(ball\) ([^ ]+) .*/\1/p' "$out/commands" | head -n 3 >"$out/ball_x"
  sed -E 's/.*"vars":\{"distance":([0-9.]+)\}.*/\1/' "$out/stats.jsonl" |
    awk '{ print 52.5 - $1 }' >"$out/record_x"
  if ! { [ "$(wc -l <"$out/record_x")" -eq 3 ] && cmp -s "$out/ball_x" "$out/record_x"; }; then
    paste "$out/ball_x" "$out/record_x" "$out/stats.jsonl" >&2
    return 1
  fi
  cmp -s "$out/commands" "$work/$label-penalty-trials-b/commands" ||
    { diff "$out/commands" "$work/$label-penalty-trials-b/commands" >&2; return 1; }
  if ! { "$report" "$out/stats.jsonl" -o "$out/report.svg" >"$out/report.out" 2>&1 &&
    grep -q ">Reach rate by distance<" "$out/report.svg"; }; then
    cat "$out/report.out" >&2
    return 1
  fi
}

# campaign_checks BIN LABEL: BIN/vesk-drill-campaign answers --help with
# status 0; its dry run of one run names the stand-in and the trainer
# installed beside it and starts nothing; and a one-run campaign of three
# trials with them completes, with its summary and its picture.
campaign_checks() {
  local bin=$1 label=$2 out="$work/$2-campaign"
  local campaign="$bin/vesk-drill-campaign"
  if "$campaign" --help >"$out.help" 2>&1 && grep -q '^Usage: drill_campaign' "$out.help"; then
    pass "$label: vesk-drill-campaign --help"
  else
    fail "$label: vesk-drill-campaign --help: $(head -n 3 "$out.help")"
  fi
  local args=(--simulator standin --runs 1 --trials 3 --out "$out")
  # The ports are drawn by binding, so they are left out of the comparison.
  if "$campaign" "${args[@]}" --dry_run >"$out.dry" 2>&1 && [ ! -e "$out" ] &&
    sed -E 's/--port [0-9]+/--port P/g' "$out.dry" >"$out.shapes" &&
    printf '%s\n' "simulator: standin ($bin/vesk-standin-simulator)" \
      "run 0 (seed 1) in $out/run-000" >"$out.expected" &&
    head -n 2 "$out.shapes" | diff -u "$out.expected" - >&2 &&
    grep -q "^  simulator: $bin/vesk-standin-simulator --host 127.0.0.1 --port P --seed 1 " \
      "$out.shapes" &&
    grep -q "^  trainer: $bin/vesk-trainer --host 127.0.0.1 --port P --random_seed 1 --trials 3 " \
      "$out.shapes" && [ "$(wc -l <"$out.shapes")" -eq 4 ]; then
    pass "$label: vesk-drill-campaign --dry_run names the installed simulator and trainer"
  else
    cat "$out.dry" >&2
    fail "$label: vesk-drill-campaign --dry_run"
  fi
  if timeout 60 "$campaign" "${args[@]}" >"$out.log" 2>&1 &&
    grep -qx "campaign: 1 runs, 1 completed, 0 failed" "$out.log" &&
    grep -qx "  trials ended: 3" "$out/summary.txt" &&
    [ "$(wc -l <"$out/stats.jsonl")" -eq 3 ] &&
    grep -q ">Reach rate by shot speed<" "$out/report.svg"; then
    pass "$label: vesk-drill-campaign runs one run of three trials with the installed programs"
  else
    cat "$out.log" >&2
    fail "$label: vesk-drill-campaign, one run of three trials"
  fi
}

version=$(sed -n 's/^project(vesk_trainer VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || die "no version in CMakeLists.txt"

# ---------------------------------------------------------------------------
# The installed headers.

# The headers that must never be installed: internals a user's code must not
# come to depend on (the pimpl and its message dispatch, the parsers' helpers,
# sockets, codecs, the program's output policy, macros of the number readers).
INTERNAL_HEADERS="vesk/agent/trainer_agent_impl.h vesk/agent/trainer_message_dispatch.h
  vesk/agent/init_handshake.h vesk/agent/cycle_reader.h vesk/param/positional_reader.h
  vesk/param/later_params.h
  vesk/param/rcg_byte_order.h vesk/param/rcg_field_codec.h vesk/param/rcg_param_records.h
  vesk/param/param_table_checks.h vesk/world/map_holder.h vesk/compression/gz_buffered_codec.h
  vesk/network/basic_socket.h vesk/network/udp_socket.h vesk/common/batched_stdout.h
  vesk/common/raw_stderr.h vesk/common/scan_width.h vesk/common/decimal_reader.h
  vesk/common/text_cursor.h"

# check_header_list INCLUDE_DIR: the headers under INCLUDE_DIR are the listed
# public ones and the generated version header, and none of the internals.
check_header_list() {
  local include=$1 header
  (cd "$include" && find . -type f | sed 's|^\./||' | sort) >"$work/headers.installed"
  { grep '^vesk/' "$src/cmake/public_headers.txt"; echo vesk/version.h; } | sort \
    >"$work/headers.intended"
  diff -u "$work/headers.intended" "$work/headers.installed" >&2 || return 1
  for header in $INTERNAL_HEADERS; do
    if [ -e "$include/$header" ]; then
      echo "internal header installed: $header" >&2
      return 1
    fi
  done
}

# check_macros INCLUDE_DIR: every macro the headers define is ours by name.
check_macros() {
  local foreign
  foreign=$(grep -rhoE '^[[:space:]]*#[[:space:]]*define[[:space:]]+[A-Za-z_0-9]+' "$1" |
    awk '{print $NF}' | grep -v '^VESK_' | sort -u)
  [ -z "$foreign" ] || {
    echo "macros without the VESK_ prefix: ${foreign//$'\n'/ }" >&2
    return 1
  }
}

STRICT_FLAGS="-std=c++17 -Wall -Wextra -Werror -pedantic"

# check_headers_alone INCLUDE_DIR: each header compiles as the only include
# of a file, with warnings as errors.
check_headers_alone() {
  local include=$1 header status=0
  while read -r header; do
    # shellcheck disable=SC2086
    if ! echo "#include \"$header\"" |
      g++ $STRICT_FLAGS -I"$include" -x c++ -fsyntax-only - 2>"$work/alone.log"; then
      echo "$header does not compile on its own:" >&2
      cat "$work/alone.log" >&2
      status=1
    fi
  done <"$work/headers.installed"
  return $status
}

# check_consumer INCLUDE_DIR LIB_DIR OUT: a user's program that includes every
# installed header, linked with the library and zlib alone, runs; no header
# of Boost, the JSON library or zlib was read to compile it.
check_consumer() {
  local include=$1 lib=$2 out=$3 header
  {
    while read -r header; do
      echo "#include \"$header\""
    done <"$work/headers.installed"
    cat <<'CPP'
#include <iostream>
#include <sstream>
#include <vector>

int main() {
    vesk::BasicClient client;
    const int old_level = client.setCompressionLevel(6);  // zlib inside
    std::istringstream in("{not a record\n");
    std::ostringstream err;
    vesk::TrialRecordReader reader(err);  // the JSON library inside
    std::vector<vesk::TrialRecord> records;
    reader.read(in, "consumer", &records);
    std::cout << VESK_VERSION_STRING << ' ' << vesk::Vector2D(3.0, 4.0).r() << ' ' << old_level
              << ' ' << records.size() << ' ' << reader.errorCount() << std::endl;
    return 0;
}
CPP
  } >"$out.cpp"
  # shellcheck disable=SC2086
  g++ $STRICT_FLAGS -H -I"$include" -o "$out" "$out.cpp" -L"$lib" -lvesk -lz \
    2>"$out.log" || {
    cat "$out.log" >&2
    return 1
  }
  if grep -qE '/(boost|nlohmann)/|/zlib\.h$' "$out.log"; then
    echo "headers of Boost, the JSON library or zlib are included by:" >&2
    grep -rlE '^#include <(boost/|nlohmann/|zlib\.h)' "$include" >&2
    return 1
  fi
  [ "$("$out")" = "$version 5 0 0 1" ]
}

# ---------------------------------------------------------------------------
# 1. cmake --install into a temporary prefix.

prefix="$work/prefix"
cmake --install "$package_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  die "cmake --install"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$package_dir/CMakeCache.txt")
[ -n "$libdir" ] || die "no CMAKE_INSTALL_LIBDIR in $package_dir/CMakeCache.txt"
missing=
for file in "$libdir/libvesk.a" include/vesk/version.h include/vesk/agent/trainer_agent.h \
  include/vesk/world/global_world_model.h bin/vesk-trainer bin/vesk-drill-report \
  bin/vesk-drill-campaign bin/vesk-standin-simulator "$libdir/cmake/vesk/veskConfig.cmake" \
  "$libdir/cmake/vesk/veskConfigVersion.cmake" "$libdir/cmake/vesk/veskTargets.cmake" \
  "$libdir/pkgconfig/vesk.pc" share/doc/vesk/copyright share/doc/vesk/changelog.Debian.gz; do
  [ -e "$prefix/$file" ] || missing="$missing $file"
done
[ -e "$prefix/bin/trainer" ] && missing="$missing (bin/trainer is installed)"
if [ -z "$missing" ]; then
  pass "install puts the library, the headers, the programs, both package files and the documents"
else
  fail "install lacks:$missing"
fi

# A tree built for some targets only (`make demo` builds its programs alone)
# installs too: what the install takes besides the programs and the library
# is made when the tree is configured, not by a target of its own.
demo_tree="$work/demo-tree"
if cmake -S "$src" -B "$demo_tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=OFF \
  -DVESK_BUILD_BENCHMARKS=OFF >"$work/demo-tree.log" 2>&1 &&
  cmp -s "$demo_tree/changelog.Debian.gz" "$package_dir/changelog.Debian.gz"; then
  pass "a tree only configured already holds the changelog the install takes"
else
  fail "a tree only configured lacks changelog.Debian.gz (see $work/demo-tree.log)"
fi

if check_header_list "$prefix/include"; then
  pass "the installed headers are the public ones"
else
  fail "the installed headers are not the public ones"
fi
if check_macros "$prefix/include"; then
  pass "the installed headers define VESK_ macros only"
else
  fail "the installed headers define macros of other names"
fi
if check_headers_alone "$prefix/include"; then
  pass "each installed header compiles on its own ($STRICT_FLAGS)"
else
  fail "an installed header does not compile on its own"
fi
if check_consumer "$prefix/include" "$prefix/$libdir" "$work/consumer"; then
  pass "a program on all installed headers builds and runs with -lvesk -lz alone"
else
  fail "a program on all installed headers: see $work/consumer.log"
fi
if ! cat "$prefix/$libdir/cmake/vesk/"*.cmake "$prefix/$libdir/pkgconfig/vesk.pc" |
  grep -v '^[[:space:]]*#' | grep -qiE 'boost|nlohmann'; then
  pass "the CMake package and vesk.pc name neither Boost nor the JSON library"
else
  fail "the CMake package or vesk.pc names Boost or the JSON library"
fi

header_version=$(sed -n 's/^#define VESK_VERSION_STRING "\(.*\)"$/\1/p' \
  "$prefix/include/vesk/version.h")
pc_version=$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --modversion vesk)
if [ "$header_version" = "$version" ] && [ "$pc_version" = "$version" ]; then
  pass "version $version in vesk/version.h and vesk.pc"
else
  fail "versions: project $version, header $header_version, pkg-config $pc_version"
fi

cmake_example passing_drill "$prefix" "$work/passing-cmake" ||
  die "passing drill with find_package: see $work/passing-cmake.log"
cmake_example penalty_drill "$prefix" "$work/penalty-cmake" ||
  die "penalty drill with find_package"
pkgconfig_example penalty_drill "$prefix/$libdir/pkgconfig" "$work/penalty-pc" ||
  die "penalty drill with pkg-config"
pass "examples build against the prefix (find_package and pkg-config)"

standin="$prefix/bin/vesk-standin-simulator"
passing_games "$standin" "$work/passing-cmake/passing_drill" installed
penalty_games "$standin" "$work/penalty-cmake/penalty_drill" installed
# The report tool: installed under its own name, or the build tree's.
report="$prefix/bin/vesk-drill-report"
[ -x "$report" ] || report="$package_dir/drill_report"
if penalty_trials "$standin" "$work/penalty-cmake/penalty_drill" "$report" installed; then
  pass "installed: penalty drill, three seeded trials with records drawn by the report"
else
  fail "installed: penalty drill, three seeded trials with records drawn by the report"
fi
penalty_games "$standin" "$work/penalty-pc" installed-pkg-config
campaign_checks "$prefix/bin" installed

# ---------------------------------------------------------------------------
# 2. The Debian package, extracted into a temporary root (never installed).

# The package's full version is the first entry of its changelog.
deb_version=$(sed -n '1s/^vesk (\([^)]*\)).*/\1/p' "$src/packaging/changelog")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb="$package_dir/vesk_${deb_version}_${arch}.deb"
[ -f "$deb" ] || die "no $deb; run 'make package'"
contents=$(dpkg-deb --contents "$deb")
missing=
for file in "./usr/lib/$multiarch/libvesk.a" ./usr/include/vesk/version.h \
  ./usr/include/vesk/agent/trainer_agent.h ./usr/bin/vesk-trainer ./usr/bin/vesk-drill-report \
  ./usr/bin/vesk-drill-campaign ./usr/bin/vesk-standin-simulator \
  "./usr/lib/$multiarch/cmake/vesk/veskConfig.cmake" \
  "./usr/lib/$multiarch/pkgconfig/vesk.pc" ./usr/share/doc/vesk/copyright \
  ./usr/share/doc/vesk/changelog.Debian.gz; do
  grep -q " $file\$" <<<"$contents" || missing="$missing $file"
done
# zlib for the link, Boost only while a public header includes it, never the
# JSON library; the C++ runtime for the programs.
depends=$(dpkg-deb --field "$deb" Depends)
expected_depends="zlib1g-dev"
if grep -rq '^#include <boost/' "$prefix/include"; then
  expected_depends="zlib1g-dev, libboost-dev"
fi
if [ -z "$missing" ] && [ "$(dpkg-deb --field "$deb" Version)" = "$version-${deb_version#*-}" ] &&
  [ "${depends%%, libc6*}" = "$expected_depends" ] && grep -q 'libstdc++6' <<<"$depends"; then
  pass "$(basename "$deb") holds the installed files, version and dependencies"
else
  fail "package: missing$missing; version $(dpkg-deb --field "$deb" Version); depends $depends"
fi

# Debug information stays out of the package: the programs are stripped, the
# library keeps only the symbols users link against.
root="$work/root"
dpkg-deb -x "$deb" "$root"
unstripped=
for file in "$root"/usr/bin/* "$root/usr/lib/$multiarch/libvesk.a"; do
  if objdump -h "$file" 2>/dev/null | grep -q ' \.debug_'; then
    unstripped="$unstripped ${file#"$root"}"
  fi
done
if [ -z "$unstripped" ] && nm "$root/usr/lib/$multiarch/libvesk.a" 2>/dev/null |
  grep -q ' T .*TrainerAgent'; then
  pass "the package's programs and library carry no debug information"
else
  fail "debug information in:$unstripped (or the library lost its symbols)"
fi

if ! command -v lintian >/dev/null 2>&1; then
  fail "lintian is not installed (scripts/setup.sh installs it)"
elif lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian finds no error in $(basename "$deb")"
else
  cat "$work/lintian.log" >&2
  fail "lintian finds errors in $(basename "$deb")"
fi

if check_consumer "$root/usr/include" "$root/usr/lib/$multiarch" "$work/deb-consumer"; then
  pass "a program on all the package's headers builds and runs with -lvesk -lz alone"
else
  fail "a program on all the package's headers: see $work/deb-consumer.log"
fi
cmake_example passing_drill "$root/usr" "$work/deb-passing" ||
  die "passing drill against the extracted package"
pkgconfig_example penalty_drill "$root/usr/lib/$multiarch/pkgconfig" "$work/deb-penalty" ||
  die "penalty drill with pkg-config against the extracted package"
pass "examples build against the extracted package"
passing_games "$root/usr/bin/vesk-standin-simulator" "$work/deb-passing/passing_drill" package
campaign_checks "$root/usr/bin" package

# ---------------------------------------------------------------------------
# 3. A parent project that adds the tree with add_subdirectory.

parent="$work/parent"
mkdir -p "$parent"
cat >"$parent/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(parent CXX)
add_subdirectory("$src" vesk)
add_executable(parent_drill "$src/examples/passing_drill/passing_drill.cpp")
target_link_libraries(parent_drill PRIVATE vesk::vesk)
EOF
if cmake -S "$parent" -B "$parent/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >"$parent/configure.log" 2>&1 &&
  cmake --build "$parent/build" -j 2 --target parent_drill >"$parent/build.log" 2>&1; then
  pass "add_subdirectory: the parent builds and links its drill"
else
  fail "add_subdirectory: see $parent/build.log"
fi
targets=$(cmake --build "$parent/build" --target help 2>/dev/null)
if grep -q "parent_drill" <<<"$targets" && ! grep -qE "_tests|vesk_bench|install" <<<"$targets"; then
  pass "add_subdirectory: no tests, benchmarks or install rules of ours"
else
  fail "add_subdirectory: the parent got our tests, benchmarks or install rules"
fi
passing_games "$standin" "$parent/build/parent_drill" subproject

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
