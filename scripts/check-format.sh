#!/usr/bin/env bash
# Checks that every C++ source and header of the repository is formatted as clang-format-14 formats it
# (the root .clang-format); lists the files that are not. Format one with: clang-format-14 -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
    clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted with clang-format-14 (clang-format-14 -i FILE formats one):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: the ${#files[@]} C++ files are formatted with clang-format-14"
