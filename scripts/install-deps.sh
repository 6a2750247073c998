#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing. Idempotent.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev libisal-dev libsqlite3-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
    libx11-dev
    libmodbus-dev
    python3-pymodbus python3-serial-asyncio mbpoll socat
    xvfb
    xdotool
    clang-14
    libclang-rt-14-dev
    clang-format-14
    dpkg-dev
    libboost-dev libssl-dev libsodium-dev nlohmann-json3-dev openssl
    chromium chromium-driver python3-selenium
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
