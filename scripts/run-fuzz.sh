#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time, each with its
# seed corpus from fuzz/corpus/<target> copied to a scratch folder. Every
# target runs even when an earlier one finds something; the script fails when
# any of them finds a crash, a leak, a sanitizer report, an input slower than
# the per-input limit or one that needs more memory than the limit, and when
# no target was built at all. Findings are kept in <build>/fuzz-work/<target>/
# (crash-*, leak-*, timeout-*, oom-*), ready to reproduce with
#   <build>/fuzz/<target> <file>
set -u
build=${1:-build-fuzz}
seconds=${2:-600}
# One input taking longer than this is a hang, and a finding.
per_input=${FUZZ_TIMEOUT:-25}
found=0
failed=()
for f in "$build"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  found=1
  name=$(basename "$f")
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus"
  [ -d "fuzz/corpus/$name" ] && cp -rn "fuzz/corpus/$name/." "$work/corpus/" 2>/dev/null
  echo "== $name for ${seconds}s"
  if ! "$f" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb=2048 \
      -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus"; then
    failed+=("$name")
  fi
done
if [ "$found" = 0 ]; then
  echo "No fuzz targets built (the fuzz build needs clang with libFuzzer)." >&2
  exit 1
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}" >&2
  for n in "${failed[@]}"; do
    ls "$build/fuzz-work/$n/" 2>/dev/null | grep -E '^(crash|leak|timeout|oom)-' |
      sed "s|^|  $build/fuzz-work/$n/|" >&2
  done
  exit 1
fi
echo "Fuzzing found nothing."
