#!/usr/bin/env bash
# Installs what is missing, builds Corvane and starts the desktop program.
# With arguments, runs the command-line tool instead: ./run.sh chars 明星
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 >&2
if [ $# -gt 0 ]; then
  exec ./build/src/cli/corvane "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the desktop program on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a ./build/src/app/corvane-gui
fi
exec ./build/src/app/corvane-gui
