#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over src, tests, tools, bench and fuzz, and exits
# non-zero on any finding (or on a file clang-tidy cannot compile).
#
#   scripts/tidy.sh [path regex...]
#
# The compile commands come from build-tidy/, a clang++ build folder that this script configures
# (with the fuzz targets, so that fuzz/ has compile commands too); nothing needs to be built. With
# path regexes, only the files whose absolute path matches one of them are checked, e.g.
# scripts/tidy.sh 'src/platform/gdi/'. The findings are also written to build-tidy/tidy.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh

build="$root/build-tidy"
# A new build folder uses Ninja; one configured before keeps its generator.
CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}" cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DZV_WERROR=ON -DZV_BUILD_FUZZ=ON >/dev/null

if [ $# -eq 0 ]; then
    escaped="$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
    set -- "^$escaped/(src|tests|tools|bench|fuzz)/"
fi

log="$build/tidy.log"
status=0
# run-clang-tidy colours its output even into a pipe, and names each clang-tidy run that printed
# anything: the log keeps the findings alone, without colours (each finding names its file).
# Each clang-tidy also counts on stderr the warnings it left out (those of system headers).
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$@" 2>"$build/tidy.stderr" |
    sed -E 's/\x1b\[[0-9;]*m//g; /^clang-tidy(-[0-9]+)? /d' >"$log" || status=$?
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$build/tidy.stderr" >&2 || true
cat "$log"
# A finding in a header shows once for each file that includes it: each is counted once.
findings="$({ grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$log" || true; } | sort -u | wc -l)"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    echo "tidy: $findings finding(s); run-clang-tidy exited with $status" >&2
    exit 1
fi
echo "tidy: no findings"
