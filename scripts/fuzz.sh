#!/usr/bin/env bash
# Builds the fuzz targets with clang++ in build-fuzz/ (the <build> below) and runs them, one
# after the other.
#
#   scripts/fuzz.sh [--build DIR] [--target NAME]... [seconds] [libFuzzer options...]
#
# --build DIR uses a clang build folder configured with -DZV_BUILD_FUZZ=ON by the caller (as
# scripts/test.sh does with its sanitizer build) instead of build-fuzz/.
#
# Targets: datafile (the data-file reader and writer), picture (the picture loader), property_bag
# (the button's stored property bags) and help (the help text's parser and its layout). Without
# --target every target runs, each for the given number of seconds (default 20).
#
# Each target starts from its seed files: those checked in under fuzz/corpus/<target>/ and those
# taken from the build at run time into <build>/seeds/<target>/ (the program folder's pictures
# and help file, the stored designs of the screens' buttons). New inputs go to
# <build>/corpus/<target>/ (the seeds stay as they are), crashing inputs to
# <build>/artifacts/<target>-*. Inputs stay below a size of each target's own (1 KiB for the
# data files, 64 KiB for pictures: larger seeds are read cut to it); a later -max_len=N overrides
# that. Exits non-zero when the fuzzer finds a crash in any target.
set -euo pipefail

usage() {
    echo "usage: $0 [--build DIR] [--target datafile|picture|property_bag|help]... [seconds]" \
        "[libFuzzer options...]" >&2
    exit 2
}

declare -A max_len=([datafile]=1024 [picture]=65536 [property_bag]=4096 [help]=8192)
all_targets=(datafile picture property_bag help)

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
configure=1
if [[ "${1:-}" == --build ]]; then
    [[ -n "${2:-}" ]] || usage
    build="$(cd "$2" && pwd)"
    configure=0
    shift 2
fi

targets=()
while [[ "${1:-}" == --target ]]; do
    [[ -n "${2:-}" && -n "${max_len[${2}]:-}" ]] || usage
    targets+=("$2")
    shift 2
done
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")

seconds="${1:-20}"
shift || true
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

# What to build: the targets, and what their seeds are taken from.
build_targets=()
for target in "${targets[@]}"; do
    build_targets+=("zv_${target}_fuzz")
    case "$target" in
        picture | help) build_targets+=(zv_program_folder) ;;  # writes $build/generated
        property_bag) build_targets+=(zv_property_bag_seeds) ;;
    esac
done

if [[ $configure == 1 ]]; then
    cmake -S "$root" -B "$build" \
        -DCMAKE_CXX_COMPILER=clang++ \
        -DZV_BUILD_FUZZ=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF -DZV_WERROR=ON >/dev/null
fi
cmake --build "$build" --target "${build_targets[@]}" -j "$(nproc)"

# Writes the seeds of a target that come from the build into build-fuzz/seeds/<target>/.
take_seeds() {
    local seeds="$build/seeds/$1"
    local folder="$build/generated"
    rm -rf "$seeds"
    mkdir -p "$seeds"
    case "$1" in
        picture)
            find "$folder/Pictures" "$folder/Graphics" -type f \
                \( -name '*.bmp' -o -name '*.gif' -o -name '*.jpg' -o -name '*.png' \) \
                -exec cp {} "$seeds/" \;
            cp "$root"/tests/platform/fixtures/* "$seeds/"
            ;;
        help) cp "$folder/Zarvellion.hlp" "$seeds/" ;;
        property_bag) "$build/fuzz/zv_property_bag_seeds" "$seeds" ;;
    esac
}

# fontconfig keeps its configuration until the process ends; LeakSanitizer is told to skip it.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=()
for target in "${targets[@]}"; do
    take_seeds "$target"
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target-"
    mkdir -p "$corpus" "$build/artifacts"
    seed_dirs=("$build/seeds/$target")
    [[ -d "$root/fuzz/corpus/$target" ]] && seed_dirs+=("$root/fuzz/corpus/$target")
    echo "== $target: $seconds s"
    if ! "$build/fuzz/zv_${target}_fuzz" "$corpus" "${seed_dirs[@]}" \
        -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$@"; then
        failed+=("$target")
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing found a crash in: ${failed[*]} (inputs in $build/artifacts/)" >&2
    exit 1
fi
