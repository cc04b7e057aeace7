#!/usr/bin/env python3
"""Runs the content generators, which write the committed scenes, templates, poses and
drawn images of assets/:

    python3 tools/content/regenerate.py [ASSETS]   write into ASSETS (default: assets/)
    python3 tools/content/regenerate.py --check    write into a temporary folder and list
                                                   every file that differs from assets/

After changing a generator, run it (or this) and commit what it writes; the tests run
--check, so a generator and its committed output never drift apart. Not run here: the
level and prop icons and the contact sheets, which the built game renders
(levels/level_art.py), and the stand-in icons (icons/make_icons.py).
"""

import concurrent.futures
import fnmatch
import os
import subprocess
import sys
import tempfile

from kit import args

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# (generator, runs (extra arguments of each process), what it owns in assets/). A
# committed file an owned pattern matches must come out of some generator: a level
# dropped from the generator must not live on in assets/.
GENERATORS = [
    ("levels/make_levels.py", [[]], ["Levels/*.template.json", "Props/*.template.json"]),
    ("scenes/make_game_scene.py", [[]], ["scenes/Game.scene.json", "Vignette/*.png"]),
    ("scenes/make_replay_scene.py", [[]], ["scenes/Replay.scene.json"]),
    ("scenes/make_menu_scenes.py", [[]], ["scenes/Logo.scene.json", "scenes/Menu.scene.json",
                                          "Loading.template.json", "UI/FreeCoinsWindow.template.json",
                                          "UI/QRCodeWindow.template.json"]),
    ("dolls/make_dolls.py", [[]], ["Dolls/*.template.json", "Dolls/Effects/*.template.json",
                                   "Poses/NoVehicle/*.pose.json"]),
    ("vehicles/make_vehicles.py", [[]], ["Vehicles/*.template.json", "Poses/*/*.pose.json"]),
    # The three decorations draw in parallel: the city alone takes most of a minute.
    ("editor/make_level_editor_items.py", [[]], ["LevelEditorItems/*.template.json"]),
    ("editor/make_level_editor_scene.py", [[]], ["scenes/LevelEditor.scene.json", "UI/CustomLevelsScreen.template.json",
                                                 "scenes/CustomLevels.scene.json"]),
    ("parallax/make_parallax.py", [["0"], ["1"], ["2"]], ["ParallaxElements/[0-9].png"]),
]


def files_below(folder):
    """Paths of every file below `folder`, relative to it, with "/" separators."""
    out = []
    for root, _, names in os.walk(folder):
        for name in names:
            out.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return sorted(out)


def run_all(assets, generators=GENERATORS):
    """Runs every generator into `assets`; returns a problem line per generator that failed."""
    runs = [(script, extra) for script, each, _ in generators for extra in each]

    def run(job):
        script, extra = job
        done = subprocess.run([sys.executable, os.path.join(HERE, script), assets] + extra,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            return "%s %s failed (exit %d):\n%s" % (script, " ".join(extra), done.returncode, done.stdout)
        return None

    workers = max(1, min(4, os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return [p for p in pool.map(run, runs) if p]


def compare(generated, committed, owned):
    """Problem lines for `generated` against `committed` (two assets folders): files that
    differ or are not committed, and committed files under the `owned` patterns that no
    generator wrote."""
    problems = []
    made = files_below(generated)
    for rel in made:
        theirs = os.path.join(committed, rel)
        if not os.path.exists(theirs):
            problems.append("%s: written by a generator but not committed" % rel)
            continue
        with open(os.path.join(generated, rel), "rb") as a, open(theirs, "rb") as b:
            if a.read() != b.read():
                problems.append("%s: differs from what its generator writes" % rel)
    made_set = set(made)
    for rel in files_below(committed):
        if rel not in made_set and any(fnmatch.fnmatchcase(rel, pattern) for pattern in owned):
            problems.append("%s: committed but no generator writes it any more" % rel)
    return problems


def check(committed=ASSETS, generators=GENERATORS):
    """Regenerates into a temporary folder; returns the problem lines (none: all reproduced)."""
    owned = [pattern for _, _, patterns in generators for pattern in patterns]
    with tempfile.TemporaryDirectory(prefix="content-") as scratch:
        failed = run_all(scratch, generators)
        return failed + compare(scratch, committed, owned)


def main():
    if sys.argv[1:] == ["--check"]:
        problems = check()
        for line in problems:
            print(line)
        if problems:
            print("\n%d file(s) out of step with their generators: run python3 tools/content/regenerate.py "
                  "and commit what it writes, or mend the generator." % len(problems))
            sys.exit(1)
        print("every generated asset matches its generator")
        return
    assets = args.assets_folder(ASSETS)
    failed = run_all(assets)
    for line in failed:
        print(line)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
