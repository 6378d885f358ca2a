#!/usr/bin/env bash
# Builds everything and runs every test: once as released, once with
# AddressSanitizer and UndefinedBehaviorSanitizer.
#   BUILD_DIR (default build/), SANITIZE=0 to skip the sanitizer run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
export QT_QPA_PLATFORM=offscreen

"$here/scripts/build.sh" "$build"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)

if [ "${SANITIZE:-1}" != 0 ]; then
  "$here/scripts/build.sh" "$build-sanitize" -DTESSEL_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
  export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The corpus run is the released build's job; under the sanitizers it only repeats it slower.
  (cd "$build-sanitize" && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E corpus_imports_without_crash)
fi
