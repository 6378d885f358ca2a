#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack, as
# scripts/package.sh does from its Release build, and checks it: what it
# holds, its fields, the programs run from the unpacked package, the man page
# of tessel-import against its --help, and lintian finds no error.
#
#   tests/package/check-package.sh BUILD_DIR WORK_DIR
#
# Exit 0: the package is sound; 1: it is not; 77: a Debian packaging tool is
# missing (the test is skipped).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR WORK_DIR" >&2; exit 2; }
build=$1
work=$2
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-architecture; do
  command -v "$tool" >/dev/null || { echo "check-package: $tool not found; skipped"; exit 77; }
done

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
debs=("$work"/tessel_*.deb)
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
echo "package: $(basename "$deb")"
[ "$(basename "$deb")" = "tessel_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"

# What it holds.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
  usr/bin/tessel-import usr/bin/tessel usr/bin/tessel-ide-host
  usr/share/man/man1/tessel-import.1.gz usr/share/man/man1/tessel.1.gz
  usr/share/man/man1/tessel-ide-host.1.gz
  usr/share/bash-completion/completions/tessel-import
  usr/share/applications/tessel.desktop
  usr/share/icons/hicolor/scalable/apps/tessel.svg usr/share/icons/hicolor/48x48/apps/tessel.png
  usr/share/mime/packages/tessel.xml
  usr/share/doc/tessel/copyright usr/share/doc/tessel/changelog.gz usr/share/doc/tessel/README.md
)
for ide in XE2 XE3 XE4 XE5 XE6 XE7 XE8 XE10 10_2; do
  expected+=("usr/lib/$multiarch/tessel/VTSOAPDllWizard_$ide.so")
done
for path in "${expected[@]}"; do
  grep -qxF "./$path" <<<"$contents" || fail "the package lacks /$path"
done

# Its dependencies: dpkg-shlibdeps names what is linked; libcurl, which is
# opened at run time, is named by the build.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libcurl libqt6widgets6 libc6; do
  grep -q "\b$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

# The programs, run from the unpacked package.
mkdir "$work/root"
root=$(cd "$work/root" && pwd -P)
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
for program in tessel-import tessel tessel-ide-host; do
  out=$("$bin/$program" --version 2>&1) || fail "$program --version failed: $out"
  [ "$out" = "$program $version" ] || fail "$program --version printed '$out', not '$program $version'"
done
# Without a library named, the host loads the one of its IDE version from the
# package's own folder.
out=$(QT_QPA_PLATFORM=offscreen "$bin/tessel-ide-host" --ide XE7 --list 2>/dev/null) ||
  fail "tessel-ide-host --ide XE7 --list failed: $out"
library=$root/usr/lib/$multiarch/tessel/VTSOAPDllWizard_XE7.so
grep -qF "Loaded $library into IDE XE7" <<<"$out" ||
  fail "tessel-ide-host did not load $library: $out"
(cd "$work" && "$bin/tessel-import" -q "$root/usr/share/doc/tessel/examples/weather/WeatherService.wsdl") ||
  fail "tessel-import could not import the example of the package"
[ -s "$work/WeatherService.pas" ] || fail "tessel-import wrote no WeatherService.pas"

# The man page describes every option of --help, the exit statuses, the
# environment and an example.
man=$(gzip -dc "$root/usr/share/man/man1/tessel-import.1.gz" | sed 's/\\-/-/g')
for option in $("$bin/tessel-import" --help | grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' | tr -d ' ,' | sort -u); do
  grep -qF -- "$option" <<<"$man" || fail "the man page of tessel-import lacks $option"
done
for text in '.SH "EXIT STATUS"' '.SH ENVIRONMENT' '.SH EXAMPLES' TESSEL_PASSWORD SOURCE_DATE_EPOCH; do
  grep -qF -- "$text" <<<"$man" || fail "the man page of tessel-import lacks $text"
done

desktop=$root/usr/share/applications/tessel.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects tessel.desktop"
fi
grep -qxF 'Exec=tessel %f' "$desktop" || fail "tessel.desktop does not start 'tessel %f'"

# lintian: errors fail the test; warnings are listed.
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.log" 2>&1 || true
  grep -v '^running with root privileges' "$work/lintian.log" || true
  if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi
else
  echo "check-package: lintian not found; not run"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package OK: $(basename "$deb")"
