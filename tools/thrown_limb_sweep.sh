#!/usr/bin/env bash
# Plays the four runs where a torn limb or the whole doll was seen thrown far out of the
# level ("Let's Dance", "Stairs and Holes" and "3 Holes" on the Jeep, "Pendulums vs Fans"
# on foot) over a range of seeds, at most four at once, and lists the seeds whose run
# left the level or never came to rest. Not part of CI (a few minutes of four cores).
#   tools/thrown_limb_sweep.sh [build dir] [first seed] [last seed] [jobs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${4:-4}
(( jobs > 4 )) && jobs=4
filter='EveryLevel/LevelRunTest.*/LetsDanceOnJeep:EveryLevel/LevelRunTest.*/StairsandHolesOnJeep'
filter+=':EveryLevel/LevelRunTest.*/3HolesOnJeep:EveryLevel/LevelRunTest.*/PendulumsvsFansOnFoot'
exec "$here/content/levels/settle_sweep.sh" "${1:-build}" "${2:-0}" "${3:-999}" "$jobs" "$filter"
