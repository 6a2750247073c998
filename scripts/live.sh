#!/usr/bin/env bash
# The live mimic: builds the libraries, the tools and the sample plant (Release, in build/release as
# scripts/run.sh does) and opens the sample plant's mimic in a window on the X display, polling the
# built-in plant simulation once a second; with --modbus it polls the sample's controllers over Modbus
# TCP from plantsim, started on a free loopback port and stopped with the window. Needs an X display
# (DISPLAY). Arguments are handed to livemimic (scripts/live.sh --help lists them and the keys); 's'
# saves the view into out/. livemimic runs in the build directory, against which the sample's picture
# directory may be relative, so relative paths among the arguments are read from there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDERODE_SANITIZE=OFF \
    -DDERODE_BUILD_TESTS=OFF -DDERODE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target livemimic plantsim

out=$PWD/out
modbus=0
for arg in "$@"; do
    [ "$arg" = "--modbus" ] && modbus=1
done
# livemimic finds the sample's settings beside its database by itself.
if [ "$modbus" -eq 0 ]; then
    cd "$build"
    exec tools/livemimic/livemimic --mimic Plant --out "$out" "$@"
fi
. scripts/plantsim.sh
trap stop_plantsim EXIT
start_plantsim "$build"
(cd "$build" && tools/livemimic/livemimic --db samples/plant/ri32-modbus.sqlite --mimic Plant --out "$out" "$@")
