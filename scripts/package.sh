#!/usr/bin/env bash
# Builds the Debian package: a Release build into BUILD_DIR (default
# build-package/), then CPack's DEB generator writes
# BUILD_DIR/tessel_<version>_<arch>.deb, its Depends found by dpkg-shlibdeps.
#   scripts/package.sh [BUILD_DIR] [extra cmake options...]
# Then: apt install ./BUILD_DIR/tessel_<version>_<arch>.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-package}
shift || true
for tool in cpack dpkg-shlibdeps help2man; do
  command -v "$tool" >/dev/null || {
    echo "package: $tool not found (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
done
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_TESTS=OFF \
  -DTESSEL_SANITIZE=OFF "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/tessel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/tessel_*.deb
