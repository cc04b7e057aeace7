#!/usr/bin/env bash
# Plays every level (on foot and on the Jeep) over a range of random seeds and lists the
# runs that never came to rest. Not part of CI: a check to run after changing a level, a
# hazard or the doll's or vehicles' tuning.
#   tools/content/levels/settle_sweep.sh [build dir] [first seed] [last seed] [jobs] [gtest filter]
# The run seeds from the clock's milliseconds modulo 1000, so seeds 0..999 cover every run.
set -euo pipefail
build=${1:-build}
first=${2:-0}
last=${3:-999}
jobs=${4:-4}
filter=${5:-EveryLevel/LevelRunTest.*}
binary="$build/tests/gameplay_tests"
[[ -x "$binary" ]] || { echo "no $binary: build gameplay_tests first" >&2; exit 2; }
seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c '
    LEVEL_RUN_SEED={} "$0" --gtest_filter="$1" --gtest_brief=1 2>&1 |
        sed -n "s|^\[  FAILED  \] [^ ]*/\([A-Za-z0-9]*\),.*|seed {} \1|p"' "$binary" "$filter" | sort -k3 -k2n
