#!/usr/bin/env bash
# Builds the fuzz drivers of fuzz/ (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each in turn from its seed inputs in fuzz/corpus/<name>/.
#
#   scripts/fuzz.sh              each driver for a fixed number of inputs with a fixed seed (as CI
#                                does: about two minutes in all)
#   scripts/fuzz.sh SECONDS      each driver for SECONDS seconds, from the inputs it found before
#
# An input that crashes a driver, trips a sanitizer or breaks one of its checks is kept as
# build-fuzz/crashes/<name>-crash-<hash> and the script fails; run the driver on that file to see
# the report again (build-fuzz/fuzz/fuzz_<name> FILE). The inputs a run finds are kept in
# build-fuzz/corpus/<name>/; the committed seeds are never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
# Inputs per driver in a fixed run: the INI driver writes (and syncs) its file several times per
# input and the table driver opens a database, so they get fewer.
declare -A fixed_runs=([picture]=20000 [ini_file]=2000 [csv_import]=20000 [table_open]=10000)

scripts/install-deps.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f build-fuzz/CMakeCache.txt ] ||
  CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFUZZ=ON -DSANITIZE=address,undefined
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

mkdir -p build-fuzz/crashes
failed=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  found=build-fuzz/corpus/$name
  if [ -z "$seconds" ]; then
    rm -rf "$found"  # a fixed run starts from the seeds alone, so it is the same every time
    limit=(-runs="${fixed_runs[$name]:-10000}" -seed=1)
  else
    limit=(-max_total_time="$seconds")
  fi
  mkdir -p "$found"
  echo "== fuzz_$name: ${limit[*]}"
  if ! build-fuzz/fuzz/fuzz_"$name" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/"$name"- "$found" "$seeds" \
      > build-fuzz/"$name".log 2>&1; then
    tail -n 60 build-fuzz/"$name".log
    failed+=("$name")
  else
    grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)" build-fuzz/"$name".log ||
      true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/crashes/)" >&2
  exit 1
fi
echo "fuzzing found nothing"
