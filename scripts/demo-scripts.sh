#!/usr/bin/env bash
# Writes the demo's scripts (assets/demo/levelNN.txt) from the level playthroughs
# (tests/levels/levelNN.txt): the same lines without the comments and the expectations, and three
# seconds more at the end, so that the success panel stays on the screen a moment. Run it after a
# playthrough changes; tests/app/demo_test.cpp checks that the two agree.
#
#   ./scripts/demo-scripts.sh         every level that has a playthrough
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p assets/demo
for play in tests/levels/level[0-9][0-9].txt; do
  name=$(basename "$play")
  n=$((10#${name:5:2}))
  {
    echo "# The demo's level $n: played the way its playthrough wins it, from the menu on the demo's"
    echo "# own fresh store, by the autopilot (player inputs and button presses only). The success panel"
    echo "# stays on the screen a few seconds before the next level. Written by scripts/demo-scripts.sh."
    grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*expect ' -e '^[[:space:]]*$' "$play"
    echo "seconds 3"
  } >"assets/demo/$name"
  echo "assets/demo/$name"
done
