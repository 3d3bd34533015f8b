#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined sanitizers) and runs
# each one for SECONDS (default 20) with a fixed seed, starting from the seeds the program makes
# and from the corpus earlier runs left in the build folder.
# Usage: fuzz.sh [SECONDS] [TARGET...]
# An input that fails is left in build-fuzz/artifacts/; keep it as a regression case by copying
# it into fuzz/regressions/<target>/, and the ordinary test run replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTOR_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs"

read -r -a targets <<<"$(tr ';' ' ' <"$build/fuzz_targets.txt")"
[ $# -gt 0 ] && targets=("$@")
mkdir -p "$build/artifacts"
"$build/fuzz/vestor_write_fuzz_seeds" "$build/seeds" "${targets[@]}"

failed=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  echo "== $t: ${seconds} s"
  if ! "$build/fuzz/$t" -seed=1 -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t-" "$build/corpus/$t" "$build/seeds/$t" \
      2>"$build/$t.log"; then
    tail -n 40 "$build/$t.log"
    failed+=("$t")
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/$t.log" | sed "s/^/$t /" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failing inputs for ${failed[*]} are in $build/artifacts/" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets held"
