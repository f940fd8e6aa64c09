#!/usr/bin/env bash
# Builds the monkey test with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and
# runs it for a long stretch of virtual time: random clicks, drags, keys and typed text across
# every screen of the whole program, on a copy of the program folder.
#
#   scripts/monkey.sh [virtual minutes] [seed]
#
# Defaults: 30 virtual minutes (or ZV_MONKEY_MINUTES) and a new random seed (or ZV_MONKEY_SEED).
# The seed is printed first; the same seed plays the same run again. ZV_MONKEY_BUILD names
# another build folder. Exits non-zero when the monkey finds a crash, a sanitizer report, a hang
# or saved files that do not read back.
set -euo pipefail

minutes="${1:-${ZV_MONKEY_MINUTES:-30}}"
seed="${2:-${ZV_MONKEY_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}}"
if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ && "$seed" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [virtual minutes] [seed]" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZV_MONKEY_BUILD:-$root/build-asan}"

cmake -S "$root" -B "$build" -DZV_SANITIZE=ON -DZV_WERROR=ON -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zv_monkey_tests -j "$(nproc)"

echo "monkey: seed $seed, $minutes virtual minutes (replay: $0 $minutes $seed)"
# fontconfig and SDL keep some memory until the process ends: no leak report. A hang's SIGABRT
# prints the stack of the thread that hangs.
export ASAN_OPTIONS="detect_leaks=0:handle_abort=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# As in the test suite: every composition of the changed parts of the screen is checked against
# the whole screen's.
export ZV_CHECK_COMPOSITION="${ZV_CHECK_COMPOSITION:-1}"
start=$SECONDS
status=0
ZV_MONKEY_MINUTES="$minutes" ZV_MONKEY_SEED="$seed" \
    "$build/tests/monkey/zv_monkey_tests" --gtest_filter='Monkey.RandomInputAcrossEveryScreen' ||
    status=$?
echo "monkey: seed $seed, finished in $((SECONDS - start)) s real with status $status"
exit "$status"
