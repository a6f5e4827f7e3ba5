#!/usr/bin/env bash
# Reads a build's output (ninja's "[N/TOTAL] ..." lines) and shows its progress without a line
# per step: a line at every twentieth of the steps, with everything else (the compiler's
# warnings and errors, ninja's own words) passed on as it comes.
#   cmake --build ... 2>&1 | tools/build-progress.sh
exec awk '
  BEGIN { shown = -1 }
  /^\[[0-9]+\/[0-9]+\] / {
    split(substr($1, 2, length($1) - 2), step, "/")
    part = step[2] > 0 ? int(20 * step[1] / step[2]) : 20
    if (part > shown) {
      shown = part
      printf "  building: step %d of %d (%d%%)\n", step[1], step[2], 5 * part
      fflush()
    }
    next
  }
  { print; fflush() }
'
