#!/usr/bin/env bash
# Reads a build's output (ninja's "[N/TOTAL] ..." lines) and shows its progress without a line
# per step: a line at every twentieth of the steps, with everything else (the compiler's
# warnings and errors, ninja's own words) passed on as it comes. A new total (the build files
# checked, then the build itself) starts the count again.
#   cmake --build ... 2>&1 | tools/build-progress.sh
exec awk '
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), step, "/")
    if (step[2] != total) { total = step[2]; shown = -1 }
    part = int(20 * step[1] / total)
    # A step that starts before any has finished says nothing of the progress yet.
    if (step[1] > 0 && part > shown) {
      shown = part
      printf "  building: step %d of %d (%d%%)\n", step[1], total, 5 * part
      fflush()
    }
    next
  }
  { print; fflush() }
'
