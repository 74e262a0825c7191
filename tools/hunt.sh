#!/usr/bin/env bash
# Hunts lifetime faults inside the engine's call-outs for longer than the tests do:
#     tools/hunt.sh SECONDS [FIRST_SEED]
# Plays the demo level with the call-out hunt (tests/tavik/CallOutHuntTest.cpp) in the sanitizer tree
# (build/test, or ZORVANE_TEST_BUILD_DIR) over fresh seeds, JOBS runs side by side (4 by default),
# BATCH seeds a run (4), until SECONDS have passed. Seeds start at FIRST_SEED, by default one taken from
# the clock. Each finding prints its seed; its log (the actions taken and the sanitizer's report) goes
# to BUILD/hunt/findings/. Replay one with
#     ZORVANE_HUNT_SEEDS=SEED ctest --test-dir build/test -R CallOutHunt.SeedsFromTheEnvironment --output-on-failure
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then echo "usage: tools/hunt.sh SECONDS [FIRST_SEED]" >&2; exit 2; fi
seconds=$1
first=${2:-$(( $(date +%s) % 100000 * 1000 ))}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVANE_TEST_BUILD_DIR:-$root/build/test}
jobs=${JOBS:-4}
batch=${BATCH:-4}
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=ON \
  "${launcher[@]}" > /dev/null
cmake --build "$build" --target test_tavik zorvane_content -j "${BUILD_JOBS:-6}"
out=$build/hunt
mkdir -p "$out/findings"
deadline=$((SECONDS + seconds))

# Worker w runs the batches w, w + jobs, w + 2 jobs, ... of seeds from `first` on; after a finding
# the batch goes on from the seed after it.
worker() {
  local w=$1 k=0 from to log seed
  while [ $SECONDS -lt $deadline ]; do
    from=$((first + (k * jobs + w) * batch))
    to=$((from + batch - 1))
    log=$out/run-$w.log
    while [ "$from" -le "$to" ]; do
      if ZORVANE_HUNT_SEEDS=$from-$to ctest --test-dir "$build" -R '^CallOutHunt\.SeedsFromTheEnvironment$' \
           --output-on-failure > "$log" 2>&1; then
        echo "seeds $from-$to: clean"
        break
      fi
      seed=$(grep -o '^hunting seed [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
      [ -n "$seed" ] || seed=$to
      cp "$log" "$out/findings/$seed.log"
      echo "FINDING: seed $seed, log in $out/findings/$seed.log"
      from=$((seed + 1))
    done
    k=$((k + 1))
  done
}

echo "hunting from seed $first for $seconds s, $jobs runs side by side"
for w in $(seq 0 $((jobs - 1))); do worker "$w" & done
wait
echo "done; the findings of this and earlier runs are in $out/findings:"
ls "$out/findings"
