# Sourced by run.sh and live.sh: start_plantsim BUILD starts plantsim on a free loopback port with the
# sample plant's database of the build and makes BUILD/samples/plant/ri32-modbus.sqlite, the same plant
# with its controllers on that port (the sample's MBDEVICE names port 1502). stop_plantsim stops it.
# Extra arguments of start_plantsim go to plantsim (--interval MS, --seed S).
plantsim_pid=""

start_plantsim() {
    local build=$1
    shift
    local sample="$build/samples/plant/ri32.sqlite"
    local output
    output=$(mktemp)
    "$build/tools/plantsim/plantsim" --db "$sample" --listen 127.0.0.1:0 "$@" >"$output" &
    plantsim_pid=$!
    local port=""
    for _ in $(seq 100); do
        port=$(sed -n 's/.* on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$output")
        [ -n "$port" ] && break
        kill -0 "$plantsim_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$output"
    if [ -z "$port" ]; then
        echo "plantsim did not start" >&2
        stop_plantsim
        return 1
    fi
    cp "$sample" "$build/samples/plant/ri32-modbus.sqlite"
    sqlite3 "$build/samples/plant/ri32-modbus.sqlite" \
        "UPDATE MBDEVICE SET port = '$port' WHERE transport = 'tcp' AND host = '127.0.0.1'"
}

stop_plantsim() {
    if [ -n "$plantsim_pid" ]; then
        kill "$plantsim_pid" 2>/dev/null || true
        wait "$plantsim_pid" 2>/dev/null || true
        plantsim_pid=""
    fi
}
