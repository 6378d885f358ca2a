#!/usr/bin/env bash
# Compiles generated units with Free Pascal in Delphi mode against the stub
# run-time units of this folder (vtSOAPClient, vtNullable, vtAttribute).
#
#   tests/pascal/compile-check.sh [-q] UNIT.pas...
#
# Free Pascal 3.2 has no custom attributes, so lines that hold only an
# attribute ("    [XmlElementAttribute('x',True)]") become empty lines ("public"
# right after a class heading) and the
# inline parameter prefixes "[XmlFormAttribute(sfQualified)] " and
# "[XmlElementAttribute('xml-name')] " are removed; a
# malformed attribute line is left alone, so the compiler rejects it. Two words
# that only Free Pascal reserves in Delphi mode, otherwise and bitpacked, are
# respelled, and so are identifiers longer than Free Pascal takes; what only
# Delphi rejects, identifiers and string literals over 255 characters, is an
# error (long-names.py). Line numbers stay those of the unit.
#
# Prints one line per unit (OK, or FAILED with the compiler's errors, -q: the
# errors only on failure). Exit 0: every unit compiles; 1: some do not;
# 2: usage error; 77: fpc is not installed (the test is skipped).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
quiet=0
if [ "${1:-}" = -q ]; then quiet=1; shift; fi
[ $# -ge 1 ] || { echo "usage: $0 [-q] UNIT.pas..." >&2; exit 2; }
if ! command -v fpc >/dev/null; then
  echo "compile-check: fpc (Debian package fp-compiler) not found; skipped" >&2
  exit 77
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/compile-check.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT
trap 'exit 2' INT TERM HUP
mkdir "$tmp/stubs" "$tmp/stubs-out"
cp "$here"/vtSOAPClient.pas "$here"/vtNullable.pas "$here"/vtAttribute.pas "$tmp/stubs/"
for s in vtNullable vtAttribute vtSOAPClient; do
  fpc -Mdelphi -Cn -O- -g- -FU"$tmp/stubs-out" "$tmp/stubs/$s.pas" >>"$tmp/stubs.log" 2>&1 || {
    cat "$tmp/stubs.log" >&2; exit 2; }
done

ident='[A-Za-z_][A-Za-z0-9_]*'
literal="(('([^']|'')*')|#[0-9]+)+"
text="$literal([[:space:]]*\\+[[:space:]]*$literal)*"
arg="($text|$ident|-?[0-9]+(\\.[0-9]+)?)"
attribute_line="^[[:space:]]*\\[[[:space:]]*$ident[[:space:]]*(\\([[:space:]]*$arg([[:space:]]*,[[:space:]]*$arg)*[[:space:]]*\\))?[[:space:]]*\\][[:space:]]*\\r?$"

failed=0
n=0
for unit in "$@"; do
  n=$((n + 1))
  if [ ! -f "$unit" ]; then
    echo "$unit: FAILED: no such file"; failed=$((failed + 1)); continue
  fi
  work="$tmp/u$n"
  mkdir "$work"
  python3 "$here/long-names.py" "$unit" "$unit" "$work/long.pas" >"$work/lint.log"
  # The file is named after its unit, as the compiler expects.
  name=$(sed -nE 's/^unit[[:space:]]+([^;[:space:]]+)[[:space:]]*;.*/\1/p' "$work/long.pas" | head -n1)
  case $name in
    ''|*[!A-Za-z0-9_]*|[0-9]*) name=checkedunit ;;
  esac
  # An attribute line right after a class heading keeps its place as
  # "public": an empty line there would let the first field's name
  # (abstract, sealed, helper) read as a class modifier, which Delphi, seeing
  # the attribute, does not.
  ATTR=$attribute_line perl -ne '
    if ($after_heading && /$ENV{ATTR}/) { s/^.*?(\r?)$/    public$1/ }
    $after_heading = /^\s*[A-Za-z_]\w*\s*=\s*class(\s*\([^)]*\))?\s*\r?$/;
    print' "$work/long.pas" >"$work/headed.pas"
  sed -E -e "s/$attribute_line//" \
    -e 's/\[XmlFormAttribute\(sf(Qualified|Unqualified)\)\] //g' \
    -e "s/\\[XmlElementAttribute\\($text\\)\\] //g" \
    -e 's/\b(otherwise|bitpacked)\b/\1_fpc/gI' "$work/headed.pas" >"$work/$name.pas"
  (cd "$work" && fpc -Mdelphi -vew -Se50 -Cn -O- -g- -Fu"$tmp/stubs-out" -FU"$work" "$name.pas") \
    >"$work/fpc.log" 2>&1
  rc=$?
  errors=$(cat "$work/lint.log" "$work/fpc.log" |
    grep -aE '^[^ ]*\([0-9]+(,[0-9]+)?\) (Error|Fatal):' |
    grep -av 'Compilation aborted' | sed "s#^$name\\.pas#$unit#")
  if [ $rc -eq 0 ] && [ -z "$errors" ]; then
    [ $quiet -eq 1 ] || echo "$unit: OK"
  else
    failed=$((failed + 1))
    echo "$unit: FAILED"
    if [ -n "$errors" ]; then
      printf '%s\n' "$errors" | head -n 20 | sed 's/^/  /'
    else
      tail -n 15 "$work/fpc.log" | sed 's/^/  /'
    fi
  fi
  rm -rf "$work"
done
echo "compile-check: $((n - failed)) of $n unit(s) compile"
[ $failed -eq 0 ]
