#!/usr/bin/env bash
# Builds Morphbot and runs every test, with warnings as errors. Installs the Debian packages first.
#
#   ./scripts/test.sh                      the release build (RelWithDebInfo, GCC) in build/release
#   ./scripts/test.sh --sanitize           AddressSanitizer + UndefinedBehaviorSanitizer, in build/sanitize
#   ./scripts/test.sh --build-type TYPE    Debug, RelWithDebInfo, Release or MinSizeRel, in build/TYPE
#   ./scripts/test.sh --compiler clang     Clang instead of GCC (the build folder gets a -clang suffix)
#
# The options combine. MB_JOBS sets how many compile and test jobs run at once (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; }

sanitize=0
build_type=""
compiler=gcc
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --build-type) build_type="${2:?--build-type needs Debug, RelWithDebInfo, Release or MinSizeRel}"; shift ;;
    --compiler) compiler="${2:?--compiler needs gcc or clang}"; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "test.sh: unknown option \"$1\"" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

case "$build_type" in
  ""|Debug|RelWithDebInfo|Release|MinSizeRel) ;;
  *) echo "test.sh: unknown build type \"$build_type\" (Debug, RelWithDebInfo, Release, MinSizeRel)" >&2; exit 2 ;;
esac
case "$compiler" in
  gcc) cc=gcc; cxx=g++; suffix="" ;;
  clang) cc=clang; cxx=clang++; suffix="-clang" ;;
  *) echo "test.sh: unknown compiler \"$compiler\" (gcc, clang)" >&2; exit 2 ;;
esac

./scripts/install-deps.sh

# The compiler is chosen when a build folder is first configured (CMake keeps it after that).
export CC="$cc" CXX="$cxx"
config=(-DMB_WERROR=ON)
if [ "$sanitize" = 1 ]; then
  build=build/sanitize
  config+=(-DCMAKE_BUILD_TYPE="${build_type:-Debug}" -DMB_SANITIZE=ON -DMB_BUILD_BENCH=OFF -DMB_DESKTOP_FILES=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  if [ -n "$build_type" ]; then build="build/sanitize-$build_type"; fi
elif [ -n "$build_type" ]; then
  build="build/$build_type"
  config+=(-DCMAKE_BUILD_TYPE="$build_type")
else
  build=build/release
  config+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
build="$build$suffix"

jobs="${MB_JOBS:-$(nproc)}"
cmake -S . -B "$build" -G Ninja "${config[@]}"
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
