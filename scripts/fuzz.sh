#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with AddressSanitizer and UBSan) in build/fuzz (or
# $DERODE_FUZZ_BUILD_DIR) and runs each on its seeds and then for a bounded time or number of
# executions; prints per target the executions, the coverage the target's whole corpus reaches
# (cov: edges, ft: features, from a last pass over the corpus) and the findings, which are kept in
# <build>/findings/<target>/.
#
#   scripts/fuzz.sh [--time SECONDS | --runs N] [--workers N] [--only TARGET]...
#     --time     seconds of fuzzing per target (default 3)
#     --runs     executions per target instead, across all workers
#     --workers  parallel fuzzing processes per target (default 1)
#     --only     run only the named target (dib_load, profile, operations, ...); may be repeated
#
# The corpus each target grows stays in <build>/corpus/<target>/ for the next run. Exits with 1
# when any target had a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

time_limit=3
runs=""
workers=1
only=()
while [ $# -gt 0 ]; do
    case "$1" in
    --time) time_limit=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --only) only+=("$2"); shift 2 ;;
    *) echo "usage: $0 [--time SECONDS | --runs N] [--workers N] [--only TARGET]..." >&2; exit 2 ;;
    esac
done

testdata=$root/tests/data
# target | longest input | dictionary | seed directories besides fuzz/corpus/<target>
targets=(
    "dib_load|12000|bmp|fuzz/corpus/loadimage_bitmap $testdata/bmpsuite"
    "loadimage_bitmap|33000|bmp|fuzz/corpus/dib_load $testdata/bmpsuite"
    "dib_archive|4096|archive|"
    "loadimage_icon|16000|ico|fuzz/corpus/symbol_icon $testdata/icons"
    "symbol_icon|16000|ico|fuzz/corpus/loadimage_icon $testdata/icons"
    "profile|4096|ini|"
    "csv_import|4096|csv|samples/plant"
    "dbget|4096||"
    "operations|4096||"
    "fieldbus|2048||"
    "webmimic_requests|4096|webmimic|"
)

build=${DERODE_FUZZ_BUILD_DIR:-build/fuzz}
CC=${CC:-clang-14} CXX=${CXX:-clang++-14} cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDERODE_FUZZ=ON -DDERODE_BUILD_TESTS=OFF -DDERODE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers

# Leaks reported from inside system libraries (fontconfig's caches) are not ours.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Files the targets write for every input live in memory where there is a /dev/shm.
scratch=$(mktemp -d "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/derode-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export DERODE_FUZZ_SCRATCH=$scratch

findings_total=0
printf '%-18s %12s %8s %8s %s\n' target executions cov ft findings
for entry in "${targets[@]}"; do
    IFS='|' read -r name max_len dict seeds <<<"$entry"
    if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $name "* ]]; then
        continue
    fi
    program="$root/$build/fuzz/fuzz_$name"
    if [ ! -x "$program" ]; then
        printf '%-18s not built (its libraries are missing)\n' "$name"
        continue
    fi
    corpus="$root/$build/corpus/$name"
    findings="$root/$build/findings/$name"
    logs="$root/$build/logs/$name"
    mkdir -p "$corpus" "$findings" "$logs"
    rm -f "$logs"/*.log
    seed_dirs=()
    for s in "fuzz/corpus/$name" $seeds; do
        [[ $s == /* ]] || s="$root/$s"
        if [ -d "$s" ]; then seed_dirs+=("$s"); fi
    done
    options=(-max_len="$max_len" -timeout=25 -rss_limit_mb=3072 -print_final_stats=1
        -artifact_prefix="$findings/")
    [ -n "$dict" ] && options+=(-dict="$root/fuzz/dict/$dict.dict")
    if [ -n "$runs" ]; then
        options+=(-runs=$(((runs + workers - 1) / workers)))
    else
        options+=(-max_total_time="$time_limit")
    fi
    before=$(find "$findings" -type f | wc -l)
    # Every worker is one job; the jobs share the corpus directory and pick up each other's finds.
    (cd "$logs" && "$program" "${options[@]}" -jobs="$workers" -workers="$workers" \
        "$corpus" ${seed_dirs[@]+"${seed_dirs[@]}"} >/dev/null 2>&1) || true
    # Each worker's runs: its final count, or the last count it printed when it stopped at a finding.
    executions=0
    for log in "$logs"/fuzz-*.log; do
        [ -f "$log" ] || continue
        n=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
        [ -n "$n" ] || n=$(sed -n 's/^#\([0-9]*\)[^0-9].*/\1/p' "$log" | tail -1)
        executions=$((executions + ${n:-0}))
    done
    # The coverage of the whole corpus the workers left behind.
    coverage=$(cd "$logs" && "$program" -runs=0 -max_len="$max_len" "$corpus" 2>&1 | grep -m1 'INITED' || true)
    cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$coverage")
    ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$coverage")
    found=$(($(find "$findings" -type f | wc -l) - before))
    findings_total=$((findings_total + found))
    printf '%-18s %12s %8s %8s %s\n' "$name" "$executions" "${cov:-?}" "${ft:-?}" \
        "$([ "$found" -eq 0 ] && echo none || echo "$found in $findings (logs: $logs)")"
done
[ "$findings_total" -eq 0 ]
