#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (idempotent),
# the real hosts the host tests load the module into and the peer reverb of
# the benchmarks included: no test installs anything. Another apt-get or
# dpkg holding the package lock is waited for (up to LOCK_WAIT seconds,
# default 600) rather than failed on.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  juce-modules-source juce-tools
  libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libpng-dev libjpeg-dev
  libsndfile1-dev libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  xvfb xauth python3
  openbox            # tests/vst: a window manager that frames and focuses the host's window
  clang-14 libclang-rt-14-dev
  fonts-dejavu-extra # embedded into the module at build time
  ardour             # tests/hosts: Ardour 7 headless (luasession)
  muse               # tests/hosts: MusE's plug-in scanner
  dragonfly-reverb-vst # bench/run_bench.sh: the peer reverb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
wait_seconds="${LOCK_WAIT:-600}"

# dpkg's lock waits by itself with this option; the package lists' lock
# (apt-get update) does not in every apt, so a failure that names a lock is
# tried again until the same deadline.
apt_get() {
  local deadline=$((SECONDS + wait_seconds)) output status
  while :; do
    status=0
    output="$($sudo apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@" 2>&1)" || status=$?
    if [ $status -eq 0 ]; then
      return 0
    fi
    if ! grep -q "Could not get lock\|Unable to lock\|Unable to acquire" <<<"$output" || [ $SECONDS -ge $deadline ]; then
      printf '%s\n' "$output" >&2
      echo "deps.sh: apt-get $* failed (status $status)" >&2
      return $status
    fi
    echo "deps.sh: the package lock is held by another process; waiting" >&2
    sleep 5
  done
}

echo "deps.sh: installing ${missing[*]}" >&2
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
