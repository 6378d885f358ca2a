#!/usr/bin/env bash
# Imports every case of the shared corpus with two builds of tessel-import and
# compares the outcomes byte for byte: the unit, or the exit status and message,
# and the debug snapshots (tessel_c*, tessel_d*) each build writes with --debug.
# The snapshots' names carry the local time they were written at, which
# --reproducible does not fix: they are compared by kind and order, not name.
#   scripts/corpus-compare.sh BASE NEW_BUILD_DIR
# BASE is a build folder holding cli/tessel-import, or a git commit, which is
# then built (tessel-import only, Release) in a temporary worktree.
# Exits 1 when any case differs.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
corpus=${TESSEL_CORPUS:-$here/../shared/corpus}
[ $# -eq 2 ] || { echo "usage: $0 BASE_BUILD_DIR|COMMIT NEW_BUILD_DIR" >&2; exit 2; }
base=$1
new=$(cd "$2" && pwd)/cli/tessel-import
[ -x "$new" ] || { echo "no $new; build first" >&2; exit 2; }
[ -f "$corpus/MANIFEST.tsv" ] || { echo "no corpus at $corpus" >&2; exit 2; }

work=$(mktemp -d)
cleanup() {
  if [ -d "$work/src" ]; then git -C "$here" worktree remove --force "$work/src" >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ -x "$base/cli/tessel-import" ]; then
  old=$(cd "$base" && pwd)/cli/tessel-import
else
  commit=$(git -C "$here" rev-parse --verify "$base^{commit}") || exit 2
  git -C "$here" worktree add --detach "$work/src" "$commit" >/dev/null 2>&1 || exit 2
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSEL_BUILD_GUI=OFF -DTESSEL_BUILD_TESTS=OFF >/dev/null || exit 2
  ninja -C "$work/build" -j2 tessel-import >/dev/null || exit 2
  old=$work/build/cli/tessel-import
fi

# run BIN CASE ENTRY OUTFILE: the unit, or the exit status and the message, in
# OUTFILE and OUTFILE.err; the debug snapshots in OUTFILE.snap. Each run works in
# a fresh folder that mirrors the case's files as links, so the snapshots land
# there and the entry is named as before.
run() {
  local dir=$work/run
  rm -rf "$dir" && mkdir "$dir" && cp -rs "$corpus/$2/." "$dir/" || exit 2
  (cd "$dir" && timeout 120 env SOURCE_DATE_EPOCH=0 "$1" --reproducible --debug --timeout 5 \
     -o - "$3" >"$4" 2>"$4.err"; echo "exit $?" >>"$4.err")
  : >"$4.snap"
  local kind f
  for kind in tessel_c tessel_d; do
    while IFS= read -r f; do
      [ -n "$f" ] || continue
      echo "== $kind" >>"$4.snap"
      cat "$dir/$f" >>"$4.snap"
    done < <(cd "$dir" && find . -maxdepth 1 -type f -name "$kind*.xml" -printf '%f\n' | sort)
  done
}

same=0; differ=0
while IFS=$'\t' read -r case entry _; do
  [ "$case" = case ] && continue
  [ -f "$corpus/$case/$entry" ] || continue
  run "$old" "$case" "$entry" "$work/old"
  run "$new" "$case" "$entry" "$work/new"
  if cmp -s "$work/old" "$work/new" && cmp -s "$work/old.err" "$work/new.err" &&
     cmp -s "$work/old.snap" "$work/new.snap"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "DIFFERS: $case"
    diff <(cat "$work/old.err") <(cat "$work/new.err") | head -n 5
    diff "$work/old" "$work/new" | head -n 10
    cmp -s "$work/old.snap" "$work/new.snap" || { echo "debug snapshots differ:"
      diff "$work/old.snap" "$work/new.snap" | head -n 10; }
  fi
done < "$corpus/MANIFEST.tsv"
echo "same: $same, different: $differ"
[ $differ -eq 0 ]
