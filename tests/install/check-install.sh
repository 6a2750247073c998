#!/usr/bin/env bash
# The installed tree as a host developer meets it: `cmake --install` into a scratch prefix, the example
# host built against it with find_package(DerOde) and with pkg-config, and run; every installed program
# and the example started with an empty environment (no LD_LIBRARY_PATH: their run paths find the
# libraries); the on-screen example under an X server of its own where Xvfb is installed.
#   check-install.sh BUILD_DIR SCRATCH_DIR EXAMPLE_DIR CXX_COMPILER "EXTRA_CXX_FLAGS"
set -euo pipefail
build=$1 scratch=$2 example=$3 cxx=$4 flags=$5

prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$scratch/home"
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# No variable but the sanitizers' options and a home of the test's own.
bare() {
    env -i HOME="$scratch/home" PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
        ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
        ${DISPLAY_FOR_TEST:+DISPLAY=$DISPLAY_FOR_TEST} "$@"
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

# Run paths: relative to each file's own place, never into the build tree.
for file in "$prefix"/bin/* "$prefix"/lib/lib*.so.*.*; do
    runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    case "$runpath" in
    '$ORIGIN'*) ;;
    *) fail "$file has the run path \"$runpath\", not one relative to \$ORIGIN" ;;
    esac
    soname=$(readelf -d "$file" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    case "$file" in
    *.so.*) [[ "$soname" == *.so.[0-9]* ]] || fail "$file has no versioned soname" ;;
    esac
done
for tool in "$prefix"/bin/*; do
    bare "$tool" --help >/dev/null || fail "$(basename "$tool") --help with an empty environment"
done
bare "$prefix/bin/ri32db" tables >/dev/null || fail "ri32db tables with an empty environment"

# The example, as README shows it, with CMake's package ...
cmake -S "$example" -B "$scratch/host" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $flags" >/dev/null ||
    fail "configuring the example host against the installed package"
cmake --build "$scratch/host" >/dev/null || fail "building the example host"
(cd "$scratch" && bare "$scratch/host/host" "$scratch/host.png") >/dev/null || fail "running the example host"
[ "$(head -c 8 "$scratch/host.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the example host wrote no PNG file"

# ... and with pkg-config, as C++17.
pc_flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs DerOde) || fail "pkg-config DerOde"
# shellcheck disable=SC2086 # the flags are words
"$cxx" -std=c++17 -Wall -Wextra -Werror $flags "$example/main.cpp" -o "$scratch/host-pc" $pc_flags \
    -Wl,-rpath,"$prefix/lib" || fail "building the example host with pkg-config"
(cd "$scratch" && bare "$scratch/host-pc" "$scratch/host-pc.png") >/dev/null || fail "running it"

# The on-screen variant for two poll cycles.
if [ -x "$scratch/host/host-onscreen" ] && command -v Xvfb >/dev/null; then
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
    read -r -t 10 number <"$scratch/display" || fail "Xvfb did not start"
    DISPLAY_FOR_TEST=":$number"
    bare timeout 30 "$scratch/host/host-onscreen" 2 || fail "the on-screen example host"
fi
echo "installed tree, tools and example host: passed"
