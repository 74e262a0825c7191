#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer for longer than the tests do:  tools/fuzz.sh TARGET SECONDS
# TARGET is a name from fuzz/CMakeLists.txt (object_json, lua_chunk, ...). Builds the clang tree in
# build/fuzz first. New inputs go to build/fuzz/fuzz/corpus/TARGET; a finding is written as crash-*,
# leak-*, timeout-* or oom-* in build/fuzz/fuzz/findings/, to be kept in fuzz/regressions/TARGET/ once fixed.
set -euo pipefail
if [ $# -ne 2 ]; then echo "usage: tools/fuzz.sh TARGET SECONDS" >&2; exit 2; fi
target=$1 seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$root/build/fuzz
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF > /dev/null
cmake --build "$tree" --target "fuzz_$target" -j "${JOBS:-4}"
mkdir -p "$tree/fuzz/findings"
inputs=("$tree/fuzz/corpus/$target")
[ -d "$root/fuzz/regressions/$target" ] && inputs+=("$root/fuzz/regressions/$target")
[ -f "$tree/fuzz/corpus/$target.dict" ] && inputs=("-dict=$tree/fuzz/corpus/$target.dict" "${inputs[@]}")
cd "$tree/fuzz"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp exec "./fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$tree/fuzz/findings/" "${inputs[@]}"
