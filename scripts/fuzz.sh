#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 60)
# Seeds: the shipped examples, the golden fixtures and the small corpus cases.
# A crash, a hang over 5 s or memory over 1 GB stops the run with a reproducer
# in build-fuzz/findings/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$here/build-fuzz
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSEL_FUZZ=ON -DTESSEL_BUILD_GUI=OFF -DTESSEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_import fuzz_locations
seeds=$build/seeds
rm -rf "$seeds"; mkdir -p "$seeds/import" "$seeds/locations" "$build/findings"
n=0
add_seed() { # first byte: bit 0 a bare schema (else a description), bit 1 all content declared
  local kind=0; case "$1" in *.xsd|*.XSD) kind=1;; esac
  kind=$((kind + 2 * (n % 2)))
  { printf "\\x0$kind"; cat "$1"; } > "$seeds/import/seed$n"; n=$((n + 1))
}
while IFS= read -r f; do add_seed "$f"; done < <(find "$here/examples" "$here/tests/golden" \
  -type f \( -name '*.wsdl' -o -name '*.xsd' \) -size -64k 2>/dev/null)
if [ -d "$here/../shared/corpus" ]; then
  while IFS= read -r f; do add_seed "$f"; done < <(find "$here/../shared/corpus" -type f \
    \( -name '*.wsdl' -o -name '*.xsd' \) -size -16k | head -n 200)
fi
printf 'http://user:pass@host:8080/a/b/svc.asmx?wsdl\n../common/types.xsd' > "$seeds/locations/a"
printf '/ws/sub/a.xsd\nxsd\\types.xsd' > "$seeds/locations/b"
for target in fuzz_import fuzz_locations; do
  corpus=$build/corpus-$target
  mkdir -p "$corpus"
  dict=(); [ $target = fuzz_import ] && dict=(-dict="$here/fuzz/xml.dict")
  echo "== $target for $seconds s"
  (cd "$build/findings" && "$build/fuzz/$target" "${dict[@]}" -max_total_time="$seconds" \
     -timeout=5 -rss_limit_mb=1024 -max_len=65536 -print_final_stats=1 \
     "$corpus" "$seeds/${target#fuzz_}") 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|Done' || true
done
if ls "$build/findings"/crash-* "$build/findings"/timeout-* "$build/findings"/oom-* >/dev/null 2>&1; then
  echo "findings in $build/findings"; exit 1
fi
