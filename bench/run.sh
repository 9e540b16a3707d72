#!/bin/sh
# Runs every benchmark and prints its figures: the Google Benchmark programs of the build (medians
# of repeated runs), then the start-up of the windowed game (bench/startup.sh) for the playground
# and, when the game has it, the menu scene.
#
#   bench/run.sh [BUILD_DIR]        BUILD_DIR defaults to build/release
#   REPS=10 bench/run.sh            repetitions of each benchmark (default 5)
#   CPU=3 bench/run.sh              pin the runs to one processor (taskset), for steadier figures
#   FILTER=Frame bench/run.sh       only the benchmarks whose name matches
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
reps=${REPS:-5}
filter=${FILTER:-.}
pin=""
[ -n "${CPU:-}" ] && pin="taskset -c $CPU"

found=0
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    found=1
    echo "== $(basename "$b")"
    $pin "$b" --benchmark_filter="$filter" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
        2>/dev/null | grep '_median' | sed 's/_median//'
done
[ "$found" = 1 ] || { echo "run.sh: no benchmarks in $build/bench (configure with MB_BUILD_BENCH=ON)" >&2; exit 1; }

if [ -x "$build/morphbot" ] && command -v xvfb-run >/dev/null; then
    echo "== start-up"
    for scene in playground mainmenu; do
        [ -f "$here/assets/scenes/$scene.json" ] || { echo "startup $scene: no such scene"; continue; }
        MORPHBOT="$build/morphbot" "$here/bench/startup.sh" "$scene" 7 | head -1
    done
else
    echo "== start-up: skipped (no game in $build, or no xvfb-run)"
fi
