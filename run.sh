#!/usr/bin/env bash
# Installs what is missing, builds Corvane and starts the desktop program.
# With arguments, runs the command-line tool instead: ./run.sh chars 明星
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --run >&2
# A build of its own without tests and benchmarks: only what running needs.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build build-run -j2 >&2
if [ $# -gt 0 ]; then
  exec ./build-run/src/cli/corvane "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the desktop program on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a ./build-run/src/app/corvane-gui
fi
exec ./build-run/src/app/corvane-gui
