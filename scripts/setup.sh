#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Idempotent: when everything is present it only checks, which takes well under a second.
set -euo pipefail

packages=(
  build-essential cmake pkg-config          # build tools
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libfreetype-dev
  libgif-dev libfontconfig-dev fonts-liberation
  libgtest-dev libbenchmark-dev             # tests and benchmarks
  xvfb                                      # a virtual display for the whole-program tests
  clang libclang-rt-dev                     # the libFuzzer target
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
