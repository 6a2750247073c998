#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${DERODE_TEST_BUILD_DIR:-build/sanitize}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDERODE_SANITIZE=ON -DDERODE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

# Leaks reported from inside system libraries (fontconfig's caches) are not ours; ours are never hidden.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Every fuzz target (clang, libFuzzer) on its seeds and then for three seconds, so that a regression in
# a loader or in the host calls shows here; scripts/fuzz.sh --time 600 runs them longer.
scripts/fuzz.sh --time 3

# The suite last, so that its summary closes the output.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
