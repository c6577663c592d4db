#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time, each with its
# seed corpus from fuzz/corpus/<target> copied to a scratch folder.
set -eu
build=${1:-build-fuzz}
seconds=${2:-600}
found=0
for f in "$build"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  found=1
  name=$(basename "$f")
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -rn "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "== $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -rss_limit_mb=2048 "$work"
done
[ "$found" = 1 ] || echo "No fuzz targets built."
