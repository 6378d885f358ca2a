#!/usr/bin/env bash
# Rewrites the expected output of every golden case with the current
# tessel-import, so that the effect of a change is reviewed as a diff.
#   scripts/regen-golden.sh [BUILD_DIR]     (default build/)
# A case that imports writes expected.pas; one that fails with exit status 1
# writes expected.err (its standard error, the case's folder left out of the
# documents' paths). Anything else is reported and left.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" 2>/dev/null && pwd) || { echo "no build folder ${1:-$here/build}" >&2; exit 2; }
bin=$build/cli/tessel-import
[ -x "$bin" ] || { echo "no $bin; build tessel-import first" >&2; exit 2; }
status=0
for dir in "$here"/tests/golden/*/; do
  [ -f "$dir/args" ] || continue
  name=$(basename "$dir")
  read -r -a args < "$dir/args"
  (cd "$dir" && env -u SOURCE_DATE_EPOCH "$bin" --reproducible -o - "${args[@]}") \
    > "$dir/expected.pas.new" 2> "$dir/expected.err.new"
  rc=$?
  case $rc in
    0) mv "$dir/expected.pas.new" "$dir/expected.pas"; rm -f "$dir/expected.err.new" "$dir/expected.err" ;;
    1) folder=$(cd "$dir" && pwd -P)/
       sed "s|$folder||g" "$dir/expected.err.new" > "$dir/expected.err"
       rm -f "$dir/expected.err.new" "$dir/expected.pas.new" "$dir/expected.pas" ;;
    *) echo "$name: tessel-import exited with $rc" >&2; cat "$dir/expected.err.new" >&2
       rm -f "$dir/expected.pas.new" "$dir/expected.err.new"; status=1 ;;
  esac
done
exit $status
