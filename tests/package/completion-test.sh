#!/usr/bin/env bash
# The bash completion of tessel-import, driven as bash-completion drives it:
# options as --help lists them, the values of --soap, file names for
# LOCATION, -o and --cacert, nothing for a number.
#
#   tests/package/completion-test.sh TESSEL_IMPORT COMPLETION_FILE
#
# Exit 0: every case passes; 1: some fail; 77: bash-completion is not
# installed (the test is skipped).
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 TESSEL_IMPORT COMPLETION_FILE" >&2; exit 2; }
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
completion=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "completion-test: bash-completion not found; skipped"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
source "$completion"

dir=$(mktemp -d "${TMPDIR:-/tmp}/completion-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch service.wsdl types.xsd ca.pem
mkdir schemas

# Completes LINE (the cursor at its end) and prints the candidates, sorted.
complete_line() {
  COMP_LINE="$program $1"
  COMP_POINT=${#COMP_LINE}
  read -ra COMP_WORDS <<<"$COMP_LINE"
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tessel_import "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
  local got
  got=$(complete_line "$1")
  if [ "$got" != "$2" ]; then
    echo "FAILED: '$1' completes to '$got', expected '$2'"
    failures=$((failures + 1))
  fi
}

# Every option the program lists, and nothing else.
options=$("$program" --help | grep -oE -- '^ +-[^ ]+' | tr ',' '\n' | tr -d ' ' | grep -- '^--' | sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$options" ] || { echo "FAILED: no options in --help"; exit 1; }
expect "--" "$options"
expect "--so" "--soap"
expect "--soap " "1.1 1.2 auto"
expect "--soap=1" "1.1 1.2"
expect "-o " "ca.pem schemas service.wsdl types.xsd"
expect "--output s" "schemas service.wsdl"
expect "--cacert c" "ca.pem"
expect "--timeout " ""
expect "" "ca.pem schemas service.wsdl types.xsd"
expect "--quiet t" "types.xsd"

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "completion OK"
