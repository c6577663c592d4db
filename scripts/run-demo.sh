#!/usr/bin/env bash
# Starts Tabulon from the folder that holds its data files.
set -eu
build=${1:-build}
exe="$build/bin/Tabulon"
if [ ! -x "$exe" ]; then
  echo "Tabulon is not built yet (no $exe)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (or run 'xvfb-run make demo') to start Tabulon." >&2
  exit 1
fi
exe=$(realpath "$exe")
data="$build/demo-data"
mkdir -p "$data"
cd "$data"
exec "$exe"
