#!/usr/bin/env bash
# Fuzzes with libFuzzer: scripts/fuzz.sh [TARGET|all] [SECONDS]
#   TARGET: text (character-aligned search and replace), ini (INI reader and
#   writer), combination (combination input), name (name cleaning and rating),
#   registry (the company registry file: decoding, names, index and queries);
#   request (the content service's request path), version (the version file);
#   all (the default) runs each in turn. SECONDS per target, default 60.
# The core is built instrumented from a GBK copy of src/ in build-fuzz/; corpora
# grow in build-fuzz/corpus/TARGET, crashes land in build-fuzz/crashes/.
# Needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev).
# Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
seconds="${2:-60}"
if [[ "$which" =~ ^[0-9]+$ ]]; then seconds="$which"; which=all; fi  # the old form: fuzz.sh SECONDS
case "$which" in
  all) targets=(text ini combination name registry request version) ;;
  text|ini|combination|name|registry|request|version) targets=("$which") ;;
  *) echo "usage: $0 [text|ini|combination|name|registry|request|version|all] [SECONDS]" >&2; exit 2 ;;
esac

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCORVANE_GUI=OFF -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF >/dev/null
for target in "${targets[@]}"; do
  cmake --build build-fuzz --target "corvane-$target-fuzz" -j2
done
mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "== corvane-$target-fuzz for ${seconds}s"
  seeds=()
  [ -d "tests/fuzz/seeds/$target" ] && seeds=("tests/fuzz/seeds/$target")  # read, never written
  "./build-fuzz/tests/fuzz/corvane-$target-fuzz" "build-fuzz/corpus/$target" "${seeds[@]}" -max_total_time="$seconds" \
    -artifact_prefix=build-fuzz/crashes/"$target"- -print_final_stats=1
done
