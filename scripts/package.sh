#!/usr/bin/env bash
# Makes the Debian package from the release build (build/release, as ./scripts/test.sh leaves it;
# it is built here first when it is not up to date) and prints the package's path.
#
#   ./scripts/package.sh            -> build/release/packages/morphbot_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >/dev/null

build=build/release
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"${MB_JOBS:-$(nproc)}" --target morphbot desktop_files >&2
rm -rf "$build/packages"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >&2
ls "$build"/packages/morphbot_*.deb
