#!/usr/bin/env bash
# The soak: plays every scene of assets/build.json headless with random player input for MINUTES
# (default 2), printing the peak memory every minute. Fails when the run crashes or when the peak
# grows by more than 10 % after the first minute.
#
#   scripts/soak.sh [MINUTES] [SEED]
#   MB_BUILD_DIR=build/release (the build to use; the soak program is built there if needed)
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-2}
seed=${2:-1}
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: scripts/soak.sh [MINUTES] [SEED]   (MINUTES a whole number of 1 or more)" >&2
  exit 2
fi
build=${MB_BUILD_DIR:-build/release}
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${MB_JOBS:-4}" --target morphbot_soak >/dev/null

log="$build/soak.log"
status=0
"$build/morphbot_soak" "$minutes" "$seed" "$PWD/assets" >"$log" 2>"$build/soak.err" || status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "soak: FAILED: the run ended with status $status (see $build/soak.err)"
  tail -5 "$build/soak.err" || true
  exit 1
fi
first=$(sed -n 's/^soak: minute 1: peak \([0-9.]*\) MB.*/\1/p' "$log")
last=$(sed -n 's/^soak: end: peak \([0-9.]*\) MB.*/\1/p' "$log")
if [ -z "$first" ] || [ -z "$last" ]; then
  echo "soak: FAILED: no memory figures in the output"
  exit 1
fi
if awk -v a="$first" -v b="$last" 'BEGIN { exit !(b > a * 1.10) }'; then
  echo "soak: FAILED: the peak memory grew from $first MB after the first minute to $last MB (more than 10 %)"
  exit 1
fi
echo "soak: passed: peak $first MB after the first minute, $last MB at the end"
