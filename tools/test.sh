#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; then the resource loader's and the drawables' loading tests under ThreadSanitizer. Usage: tools/test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD=${ZORVANE_TEST_BUILD_DIR:-build/test}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure "$@"

# The resource loader's tests, and the drawables given a texture still loading, again under ThreadSanitizer,
# in a small build of only the areas they need.
TSAN_BUILD=${ZORVANE_TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_TSAN=ON -DZORVANE_BENCH=OFF
cmake --build "$TSAN_BUILD" -j "$JOBS" --target test_resources test_scene
ctest --test-dir "$TSAN_BUILD" -j "$JOBS" --output-on-failure \
    -R 'ResourceManager|ResourceGroup|ResourceInFlight|TextureLoad|TextureSyncLoadInFlight|TextureTest\.Asynchronous|DrawableTextureInFlight'
