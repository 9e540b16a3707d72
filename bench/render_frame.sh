#!/bin/sh
# The windowed frame benchmark as its figures are quoted: bench_render_frame under Xvfb (Mesa's
# software renderer), LP_NUM_THREADS rasteriser threads pinned to as many processors, one line per
# scene, quality level and benchmark with the median and 90th percentile frame time, the processor
# time of a frame (all threads), the draw calls and the render scale the last frame had.
#
#   bench/render_frame.sh [BUILD_DIR]      BUILD_DIR defaults to build/release
#   CPUS=4-7 bench/render_frame.sh         the processors to pin to (default 0-3)
#   FILTER=BM_Frame/4 bench/render_frame.sh
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
cpus=${CPUS:-0-3}
filter=${FILTER:-.}
bin="$build/bench/bench_render_frame"
[ -x "$bin" ] || { echo "render_frame.sh: no $bin (configure with MB_BUILD_BENCH=ON)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "render_frame.sh: xvfb-run is needed" >&2; exit 1; }

export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --benchmark_filter="$filter" 2>/dev/null |
    awk '/^BM_/ {
        name = $1; sub(/\/iterations:.*/, "", name)
        p50 = p90 = calls = cpu = scale = ""
        for (i = 1; i <= NF; ++i) {
            if ($i ~ /^scale=/) scale = substr($i, 7)
            if ($i ~ /^cpu_ms=/) cpu = substr($i, 8)
            if ($i ~ /^p50_ms=/) p50 = substr($i, 8)
            if ($i ~ /^p90_ms=/) p90 = substr($i, 8)
            if ($i ~ /^drawCalls=/) calls = substr($i, 11)
        }
        label = $0; sub(/.*p90_ms=[0-9.e+-]* */, "", label)
        printf "%-20s %-34s median %6.2f ms  p90 %6.2f ms  cpu %6.2f ms  draw calls %4s  view %3.0f%%\n", name, label, p50, p90, cpu, calls, scale
    }'
