#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, with Clang's libFuzzer, ASan and UBSan) and runs each of them
# for SECONDS (default 60) from its corpus in fuzz/corpus/ with its dictionary in fuzz/dict/.
# New inputs go to build/fuzz/corpus/, not into the repository. Fails when any target finds a
# crash, a leak, undefined behaviour or a timeout; the finding is left in build/fuzz/findings/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(check_document scenario input_map pref_values settings_file window_state controller_mappings replay_file)
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

build=build/fuzz
mkdir -p "$build"
if ! { cmake -S fuzz -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build "$build" -j"${MB_JOBS:-$(nproc)}"; } >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  echo "fuzz: the fuzz targets did not build (the whole output is in $build/build.log)" >&2
  exit 1
fi

mkdir -p "$build/findings"

# One target's run; its one-line verdict goes to $build/$t.verdict, its exit status is the run's.
fuzz_one() {
  local t=$1 corpus="$build/corpus/$1" log="$build/$1.log" status=0 runs
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  "$build/fuzz_$t" "$corpus" -dict="fuzz/dict/$t.dict" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -ne 0 ]; then
    { echo "fuzz $t: FAILED after $runs executions (exit $status); see $log and $build/findings/"
      grep -m1 -E 'ERROR|runtime error|deadly signal' "$log" || true; } >"$build/$t.verdict"
  else
    echo "fuzz $t: $runs executions in ${seconds} s, no findings" >"$build/$t.verdict"
  fi
  return "$status"
}

# As many targets at once as there are cores (MB_JOBS sets it): each still runs its full time.
jobs=${MB_JOBS:-$(nproc)}
pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$t" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$build/${targets[$i]}.verdict"
done
exit $failed
