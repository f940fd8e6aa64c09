#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test,
# then the data-file fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DZV_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/fuzz.sh 20
