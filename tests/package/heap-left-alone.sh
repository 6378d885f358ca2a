#!/usr/bin/env bash
# Only tessel-import, which owns its whole process, may tune the heap: the
# engine library, the desktop program and the IDE plug-ins (loaded into a host
# that owns its heap) must not call the allocator's or the kernel's heap
# controls.
#   heap-left-alone.sh FILE...   (libraries, programs or static archives)
set -u
status=0
for f in "$@"; do
  found=$(nm --undefined-only "$f" 2>/dev/null; nm -D --undefined-only "$f" 2>/dev/null)
  calls=$(printf '%s\n' "$found" | grep -owE '(mallopt|sbrk|madvise|mincore|malloc_trim)(@.*)?' | sort -u)
  if [ -n "$calls" ]; then
    echo "$(basename "$f") calls: $(echo $calls)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "$# files leave the heap alone"
exit $status
