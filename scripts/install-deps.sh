#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the screenshots and the
# Debian package (scripts/package.sh) need (fonts included: a machine without
# them draws no text).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config
  libpugixml-dev libcurl4-openssl-dev libcli11-dev nettle-dev libutf8proc-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev
  python3 openssl ca-certificates
  fp-compiler
  clang libclang-rt-dev
  xvfb xauth
  fonts-dejavu-core
  dpkg-dev file help2man lintian desktop-file-utils bash-completion
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
