#!/usr/bin/env bash
# Compares the symbols a shared library exports with the committed list of its interface, so that a
# change of the interface is always a visible change. With --update the list is written afresh.
#   check-exports.sh NM LIBRARY LIST [--update]
set -euo pipefail
nm=$1 library=$2 list=$3 mode=${4:-}

# Names only (demangled): the symbol's kind differs between builds, its name is the interface. The
# sanitizers' and the fuzzer's instrumentation adds symbols of its own, which are no interface.
exported() {
    "$nm" -D --defined-only -C "$library" | cut -d' ' -f3- |
        grep -Ev '^(__odr_asan|__asan|__ubsan|__sancov|__start_|__stop_)' | LC_ALL=C sort -u
}

if [ "$mode" = "--update" ]; then
    exported >"$list"
    echo "wrote $(wc -l <"$list") symbols to $list"
    exit 0
fi

actual=$(exported)
if diff_text=$(diff <(LC_ALL=C sort -u "$list") <(printf '%s\n' "$actual")); then
    echo "$library exports the $(wc -l <"$list") symbols of $list"
    exit 0
fi
echo "$library does not export what $list lists (< listed only, > exported only):"
printf '%s\n' "$diff_text" | grep '^[<>]'
echo "When the interface changed on purpose: $0 $nm $library $list --update"
exit 1
