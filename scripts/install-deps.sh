#!/usr/bin/env bash
# Installs the Debian packages of the named groups that are missing (default: build).
# Usage: scripts/install-deps.sh [build] [test] [bench] [fuzz]
set -euo pipefail

# What building and running the program need (ERFA, Eigen, JSON and CLI11 for `fit`).
build_packages=(g++ cmake ninja-build libncurses-dev
                liberfa-dev libeigen3-dev nlohmann-json3-dev libcli11-dev)
# What `make test` adds: the unit and screen tests, the end-to-end runs in tmux, the locale
# sources a test builds a locale from, python-sgp4 that loads every element line `fit` writes, and
# ERFA for Python, with which the judge of element lines (tests/tools) converts the observations.
test_packages=(libgtest-dev libgmock-dev tmux procps locales python3-sgp4 python3-erfa)
# What `make bench` adds: the whole-process figures are taken by a Python script; the SGP4
# benchmark runs satellite.js under node (npm installs it below, from bench/package-lock.json).
bench_packages=(libbenchmark-dev python3 nodejs)
# A node that brings its own npm (not Debian's) must not get Debian's npm package beside it.
command -v npm >/dev/null 2>&1 || bench_packages+=(npm)
# What `make fuzz` adds: the libFuzzer targets are built with clang.
fuzz_packages=(clang-14 libclang-rt-14-dev)

packages=()
for group in "${@:-build}"; do
    case $group in
    build) packages+=("${build_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    *)
        echo "tarnex: unknown package group '$group' (build, test, bench, fuzz)" >&2
        exit 2
        ;;
    esac
done
missing=()
if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "tarnex: not a Debian system; install: ${packages[*]}" >&2
    exit 1
fi
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "tarnex: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# satellite.js for the SGP4 benchmark, into bench/node_modules (ignored by git).
for group in "${@:-build}"; do
    if [ "$group" = bench ]; then
        bench_dir="$(dirname "$0")/../bench"
        if [ ! -f "$bench_dir/node_modules/satellite.js/package.json" ]; then
            echo "tarnex: installing satellite.js for the SGP4 benchmark"
            npm ci --prefix "$bench_dir" --no-audit --no-fund --loglevel=error
        fi
    fi
done
