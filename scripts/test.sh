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
ctest --test-dir build --output-on-failure -j"$jobs"

# The sanitizer build leaves out the benchmarks and builds at -O1 with line tables only, which
# is enough for the sanitizers' reports and quicker to build and to run than the default.
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DZV_WERROR=ON -DZV_SANITIZE=ON \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

scripts/fuzz.sh --build build-asan 10
