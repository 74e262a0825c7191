#!/usr/bin/env bash
# Installs what is missing, builds the engine and runs it on the demo content.
# With a display it opens a window; without one it renders headless and writes a screenshot.
# Usage: tools/run.sh [zorvane options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD=${ZORVANE_RUN_BUILD_DIR:-build/run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target zorvane
ARGS=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ ${#ARGS[@]} -eq 0 ]; then
  ARGS=(--headless --frames 60 --screenshot "$BUILD/screenshot.png")
fi
exec "$BUILD/platform/linux/zorvane" "${ARGS[@]}"
