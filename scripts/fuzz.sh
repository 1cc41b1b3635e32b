#!/usr/bin/env bash
# Fuzzes the character-aligned search and replace with libFuzzer for SECONDS (default 60).
# Needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCORVANE_FUZZ=ON -DCORVANE_GUI=OFF -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target corvane-text-fuzz
mkdir -p build-fuzz/corpus
./build-fuzz/tests/fuzz/corvane-text-fuzz build-fuzz/corpus -max_total_time="${1:-60}"
