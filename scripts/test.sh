#!/usr/bin/env bash
# Installs what is missing; checks the sources' formatting; builds everything with g++ and runs
# every test; builds again with clang++ under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there; then each fuzz target for a short while, from the same clang build. Both
# builds treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check
jobs="$(nproc)"
# New build folders use Ninja; a folder configured before keeps its generator.
export CMAKE_GENERATOR=Ninja

CXX=g++ cmake -S . -B build -DZV_WERROR=ON >/dev/null
cmake --build build -j"$jobs"

# What a player saved in the program folder survives a build and the whole suite. While the
# folder holds the starting files, a played game's files (tests/played) stand in for the run
# and the starting ones are put back at the end; files a developer saved are left as they are,
# and only checked.
program=build/Zarvellion
generated=build/generated
saved=(Zarvellion.cfg Zarvellion.hs)
saved_files() {  # each saved file's checksum
    for file in "${saved[@]}"; do
        sha256sum "$program/$file" 2>/dev/null || echo "no $program/$file"
    done
}
holds_starting_files() {
    for file in "${saved[@]}"; do
        cmp -s "$generated/$file" "$program/$file" || return 1
    done
}
expect_saved_files_unchanged() {
    if [[ "$(saved_files)" != "$before" ]]; then
        echo "$1 changed the saved files in $program/" >&2
        exit 1
    fi
}
if holds_starting_files; then
    trap 'for file in "${saved[@]}"; do cp "$generated/$file" "$program/"; done' EXIT
    for file in "${saved[@]}"; do cp "tests/played/$file" "$program/"; done
    echo "== a played game's files in $program/ for this run"
fi
before="$(saved_files)"
# The generator runs again, as after a change to it, over the played folder.
rm "$generated/.assetgen-stamp"
cmake --build build -j"$jobs"
expect_saved_files_unchanged "the build"
ctest --test-dir build --output-on-failure -j"$jobs"
expect_saved_files_unchanged "the tests"

# The sanitizer build leaves out the benchmarks and builds at -O1 with line tables only, which
# is enough for the sanitizers' reports and quicker to build and to run than the default.
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DZV_WERROR=ON -DZV_SANITIZE=ON \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

scripts/fuzz.sh --build build-asan 10
