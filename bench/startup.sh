#!/bin/sh
# Start-up of the windowed game under Xvfb (Mesa's software renderer): the median over several
# runs of the time from start to the first frame on screen and of the peak memory.
#
#   bench/startup.sh [SCENE [RUNS]]      SCENE defaults to playground, RUNS to 7
#   MORPHBOT=path/to/morphbot bench/startup.sh mainmenu
#
# Each run is `morphbot --scene SCENE --frames 2 --verbose` under /usr/bin/time -v. "first frame"
# is the game's own measure from its start to the end of its first frame (shown); "whole run" is the
# process's wall time, start to exit, of the same two-frame run. One run before the measured ones
# fills the caches (the font atlas); the runs keep their caches in a folder of their own.
set -eu

scene=${1:-playground}
runs=${2:-7}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${MORPHBOT:-$here/build/release/morphbot}
[ -x "$bin" ] || { echo "startup.sh: no game at $bin (build it, or set MORPHBOT)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"

one() {
    xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v "$bin" --scene "$scene" --frames 2 --verbose \
        --memory-prefs >"$work/out" 2>&1 || { cat "$work/out" >&2; echo "startup.sh: the run failed" >&2; exit 1; }
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

one  # warm-up
: >"$work/first"; : >"$work/wall"; : >"$work/rss"
i=0
while [ "$i" -lt "$runs" ]; do
    one
    sed -n 's/.*first frame shown \([0-9.]*\) ms after start.*/\1/p' "$work/out" >>"$work/first"
    awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (k = 1; k <= n; ++k) s = s * 60 + t[k]; print s * 1000}' \
        "$work/out" >>"$work/wall"
    awk -F': ' '/Maximum resident set size/ {print $2 / 1024}' "$work/out" >>"$work/rss"
    i=$((i + 1))
done
[ -s "$work/first" ] || { cat "$work/out" >&2; echo "startup.sh: no first-frame line in the output" >&2; exit 1; }

printf 'startup %s (%s runs): first frame %.0f ms, whole run %.0f ms, peak memory %.1f MB (medians)\n' \
    "$scene" "$runs" "$(median <"$work/first")" "$(median <"$work/wall")" "$(median <"$work/rss")"
grep '^start-up:' "$work/out" | sed 's/^/  last run: /'
