#!/usr/bin/env bash
# The main job: builds the library, the platform stand-in, the tools and the samples (Release, no tests
# or benchmarks), renders the showcase picture and the sample plant's mimics (their values read over
# Modbus from the simulator plantsim) into out/ and summarises the sample plant's database.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDERODE_SANITIZE=OFF \
    -DDERODE_BUILD_TESTS=OFF -DDERODE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

"$build/tools/showcase/showcase" --out out >/dev/null
echo "Showcase picture: $PWD/out/showcase.png"

# The sample plant's mimics, drawn by the renderer through the library during eight poll cycles, the
# values read over Modbus TCP from plantsim (the plant simulation served as Modbus devices) on a free
# loopback port; plantsim is started afresh for each mimic, so that both see the plant's first cycles.
# The sample's settings (VIZU.INI) are found through WINDIR; the renderer runs in the build directory,
# against which their picture directory may be relative. The sample's script of a drag and a click
# gives one more Plant, on the built-in simulation.
. scripts/plantsim.sh
trap stop_plantsim EXIT
frames="$PWD/out/mimic"
script="$PWD/samples/plant/Plant.script"
render() {
    (cd "$build" && WINDIR="$PWD/samples/plant" tools/mimic/mimic "$@") >/dev/null
}
for mimic in Plant Pack; do
    start_plantsim "$build" --interval 500
    render --db samples/plant/ri32-modbus.sqlite --modbus --cycles 8 --interval 500 --mimic "$mimic" \
        --frames all --out "$frames"
    stop_plantsim
done
render --db samples/plant/ri32.sqlite --simulate 8 --mimic Plant --script "$script" --out "$frames/moved"
echo "Mimic frames through Modbus (before the first poll, then one per cycle): $frames/Plant-0000.png .." \
    "Plant-0008.png and Pack-0000.png .. Pack-0008.png; after the script's drag and click: $frames/moved/Plant.png"

# The sample plant's tables, as ri32db exports them: row count, description and the first rows.
database="$build/samples/plant/ri32.sqlite"
echo
echo "Sample plant database: $PWD/$database"
"$build/tools/ri32db/ri32db" tables | while IFS= read -r line; do
    case "$line" in
    " "*) continue ;; # the column line under each table
    esac
    table=${line%%:*}
    rows=$("$build/tools/ri32db/ri32db" export "$database" "$table" | tr -d '\r')
    count=$(($(printf '%s\n' "$rows" | wc -l) - 1))
    unit=rows
    [ "$count" -eq 1 ] && unit=row
    echo "  $table, $count $unit (${line#*: })"
    printf '%s\n' "$rows" | sed -n '2,4s/^/      /p'
    if [ "$count" -gt 3 ]; then echo "      ..."; fi
done
