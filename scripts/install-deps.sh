#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux procps
          clang-14 libclang-rt-14-dev)
missing=()
if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "tarnex: not a Debian system; install: ${packages[*]}" >&2
    exit 1
fi
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "tarnex: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
