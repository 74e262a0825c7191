#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; then the resource loader's and the drawables' loading tests under
# ThreadSanitizer. A stage that fails does not stop the other: the command fails at the end,
# naming what failed in each stage. Usage: tools/test.sh [extra ctest arguments]
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh || exit 1
BUILD=${ZORVANE_TEST_BUILD_DIR:-build/test}
TSAN_BUILD=${ZORVANE_TSAN_BUILD_DIR:-build/tsan}
JOBS=${JOBS:-$(nproc)}
failures=()

# The tests that failed in the last ctest run of a build folder.
failed_tests() {
    local log="$1/Testing/Temporary/LastTestsFailed.log"
    if [ -s "$log" ]; then
        cut -d: -f2- "$log" | paste -sd ' ' -
    else
        echo "(see the output above)"
    fi
}

# The whole suite under the address and undefined-behaviour sanitizers.
if ! cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=ON; then
    failures+=("sanitizer stage: configuring $BUILD")
elif ! cmake --build "$BUILD" -j "$JOBS"; then
    failures+=("sanitizer stage: building $BUILD")
elif ! ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure "$@"; then
    failures+=("sanitizer stage: $(failed_tests "$BUILD")")
fi

# The resource loader's tests, and the drawables given a texture still loading, again under
# ThreadSanitizer, in a small build of only the areas they need.
if ! cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_TSAN=ON -DZORVANE_BENCH=OFF; then
    failures+=("thread-sanitizer stage: configuring $TSAN_BUILD")
elif ! cmake --build "$TSAN_BUILD" -j "$JOBS" --target test_resources test_scene; then
    failures+=("thread-sanitizer stage: building $TSAN_BUILD")
elif ! ctest --test-dir "$TSAN_BUILD" -j "$JOBS" --output-on-failure \
    -R 'ResourceManager|ResourceGroup|ResourceInFlight|TextureLoad|TextureSyncLoadInFlight|TextureTest\.Asynchronous|DrawableTextureInFlight'; then
    failures+=("thread-sanitizer stage: $(failed_tests "$TSAN_BUILD")")
fi

if [ ${#failures[@]} -gt 0 ]; then
    echo "tools/test.sh: FAILED"
    for failure in "${failures[@]}"; do
        echo "  $failure"
    done
    exit 1
fi
echo "tools/test.sh: both stages passed"
