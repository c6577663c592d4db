#!/usr/bin/env bash
# Installs a build into a scratch prefix and builds tests/installed against
# it: each installed header on its own, then a program that includes them all.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
cmake -S "$root/tests/installed" -B "$scratch/check" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$scratch/prefix"
cmake --build "$scratch/check" -- -k 0 -j "${JOBS:-$(nproc)}"
"$scratch/check/every_header"
echo "Every installed header compiles on its own and together."
