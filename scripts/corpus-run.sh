#!/usr/bin/env bash
# Imports every service description of the shared corpus and sorts the outcomes:
# a unit, one of the importer's own messages, or a crash. Exits 1 on any crash or hang.
#   scripts/corpus-run.sh [BUILD_DIR] [OUT_DIR]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
out=${2:-$(mktemp -d)}
corpus=${TESSEL_CORPUS:-$here/../shared/corpus}
bin=$build/cli/tessel-import
[ -x "$bin" ] || { echo "no $bin; build first" >&2; exit 2; }
[ -f "$corpus/MANIFEST.tsv" ] || { echo "no corpus at $corpus" >&2; exit 0; }
mkdir -p "$out"
generated=0; failed=0; crashed=0
declare -A messages
while IFS=$'\t' read -r case entry _; do
  [ "$case" = case ] && continue
  dir="$corpus/$case"
  [ -f "$dir/$entry" ] || continue
  # Relative location from the case folder, so the unit's header is stable.
  (cd "$dir" && timeout 60 env SOURCE_DATE_EPOCH=0 "$bin" --timeout 5 -o "$out/$case.pas" "$entry") \
    >/dev/null 2>"$out/$case.err"
  rc=$?
  if [ $rc -eq 0 ]; then
    generated=$((generated + 1)); status=unit
  elif [ $rc -eq 1 ]; then
    failed=$((failed + 1))
    msg=$(sed -e 's/^tessel-import: error: //' "$out/$case.err" | head -n1)
    key=$(printf '%s' "$msg" | sed -E 's#^(/|http)[^ ]*: #<document>: #; s/: [A-Za-z0-9_.]+$/: <name>/')
    messages[$key]=$(( ${messages[$key]:-0} + 1 ))
    status="error: $msg"
  else
    crashed=$((crashed + 1)); status="CRASH (exit $rc)"
  fi
  printf '%-45s %s\n' "$case" "$status"
done < "$corpus/MANIFEST.tsv"
echo
echo "generated: $generated, failed with a message: $failed, crashed or hung: $crashed"
for k in "${!messages[@]}"; do printf '  %3d  %s\n' "${messages[$k]}" "$k"; done | sort -rn
[ $crashed -eq 0 ]
