#!/usr/bin/env bash
# Builds Morphbot and starts the game in a window. Extra arguments go to the game
# (for example --scene playground). Installs the Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)" --target morphbot
exec ./build/release/morphbot "$@"
