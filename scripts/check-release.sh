#!/usr/bin/env bash
# The whole project, tests and benchmarks included, in Release with GCC's full optimisation (-O3) and
# warnings as errors, and its Debian package: the package is unpacked into a scratch directory and an
# installed tool started there with an empty environment.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${DERODE_RELEASE_BUILD_DIR:-build/ci-release}
CC=gcc CXX=g++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDERODE_SANITIZE=OFF \
    -DDERODE_BUILD_TESTS=ON -DDERODE_BUILD_BENCH=ON >/dev/null
cmake --build "$build"

(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/derode_*.deb)
unpacked=$build/package-check
rm -rf "$unpacked"
dpkg-deb -x "$package" "$unpacked"
env -i "$unpacked/usr/bin/mimic" --help >/dev/null
echo "Release build and Debian package: $package ($(dpkg-deb -f "$package" Depends))"
