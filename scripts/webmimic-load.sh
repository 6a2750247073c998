#!/usr/bin/env bash
# The web host's benchmarks (Release, build/bench): the PNG encoding of its updates on the sample's
# 960 x 600 frame against the encoder's defaults, then 50 synthetic viewers on the sample plant for 60
# seconds on 127.0.0.1 (latency from the end of a poll cycle to each viewer, bytes per update against
# the whole frame, CPU per cycle, resident memory). Arguments go to the load program:
#   scripts/webmimic-load.sh [--viewers N] [--seconds S] [--interval MS]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDERODE_BUILD_TESTS=OFF -DDERODE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_webmimic webmimic_load

"$build/bench/webmimic/bench_webmimic" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_filter='median|TileComparison|WholeFrame|Update|InvalidArea' 2>/dev/null | grep -E 'median|^-|Benchmark'
"$build/bench/webmimic/webmimic_load" "$@"
