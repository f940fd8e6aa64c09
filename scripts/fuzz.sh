#!/usr/bin/env bash
# Builds the data-file fuzz target with clang++ in build-fuzz/ and runs it.
#
#   scripts/fuzz.sh [seconds] [libFuzzer options...]
#
# Runs for the given number of seconds (default 20), starting from the seed files in
# fuzz/corpus/datafile/. New inputs go to build-fuzz/corpus/datafile/ (the seeds stay as they
# are), crashing inputs to build-fuzz/artifacts/. Inputs stay below 1 KiB, several times the size
# of the game's files; a later -max_len=N overrides that. Exits non-zero when the fuzzer finds a
# crash.
set -euo pipefail

seconds="${1:-20}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [seconds] [libFuzzer options...]" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF -DZV_WERROR=ON >/dev/null
cmake --build "$build" --target zv_datafile_fuzz -j "$(nproc)"

corpus="$build/corpus/datafile"
artifacts="$build/artifacts/"
mkdir -p "$corpus" "$artifacts"

"$build/fuzz/zv_datafile_fuzz" "$corpus" "$root/fuzz/corpus/datafile" \
    -max_total_time="$seconds" -max_len=1024 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$@"
