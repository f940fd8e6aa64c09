#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format.
#
#   scripts/format.sh           rewrites every file that differs
#   scripts/format.sh --check   changes nothing; lists the files that differ and fails if any do
set -euo pipefail
cd "$(dirname "$0")/.."

sources() {
    find src tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0
}

if [[ "${1:-}" == --check ]]; then
    differ="$(sources | xargs -0 -P "$(nproc)" -n 16 sh -c \
        'for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' _)"
    if [[ -n "$differ" ]]; then
        echo "not formatted (scripts/format.sh formats them):" >&2
        sort <<<"$differ" >&2
        exit 1
    fi
else
    sources | xargs -0 -P "$(nproc)" -n 16 clang-format --style=file -i
fi
