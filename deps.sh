#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (idempotent).
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  juce-modules-source juce-tools
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libpng-dev libjpeg-dev
  libsndfile1-dev libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  xvfb xauth python3
  clang-14 libclang-rt-14-dev
  fonts-dejavu-extra # embedded into the module at build time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
