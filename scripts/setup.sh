#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Idempotent: when everything is present it only checks, which takes well under a second.
set -euo pipefail

packages=(
  build-essential cmake pkg-config          # build tools
  ninja-build                               # the generator of scripts/test.sh's builds
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libfreetype-dev
  libgif-dev libfontconfig-dev fonts-liberation
  libgtest-dev libbenchmark-dev             # tests and benchmarks
  xvfb                                      # a virtual display for the whole-program tests
  locales                                   # locale sources: a test compiles de_DE.UTF-8
  clang libclang-rt-dev                     # the clang build: sanitizers and libFuzzer
  llvm                                      # llvm-symbolizer, for the sanitizers' reports
  clang-format clang-tidy                   # scripts/format.sh and scripts/tidy.sh
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
