#!/usr/bin/env python3
"""Plays scripted runs over levels x vehicles x dolls x powers x seeds and prints what
each combination broke, read from the player's record each run saved.

    python3 tools/sweep/sweep.py [--build build] [--levels A,B] [--vehicles None,Jeep]
        [--dolls Simple] [--powers 1,0.1] [--seeds 1,2,3] [--jobs 4] [--runs runs.csv]
    python3 tools/sweep/sweep.py --table runs.csv

Every name list defaults to every item of the game (levels and vehicles from the
template folders; the doll defaults to the run's own default). Each run is one
build/tools/sweep_run process with a data folder of its own. The table has one row per
vehicle, doll and power: the runs, the share of runs with 3 bones or more, the median
bones, the share of runs that broke a bone (to set against the next), the share of runs
that tore a limb, the mean tears, the share of runs where
anything broke or tore, the mean broken vehicle parts, the median score, the median top speed (as the record
keeps it: twice the rules' speed), the longest
time to rest in game seconds, and the runs that did not come to rest. --runs also
writes every run as a CSV line; --table prints the table of such a file again without
playing (say, after the table gained a column). Not part of CI: run it by hand after tuning the dolls,
the vehicles or the levels.
"""

import argparse
import concurrent.futures
import csv
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def template_names(folder):
    suffix = ".template.json"
    path = os.path.join(ROOT, "assets", folder)
    return sorted(f[: -len(suffix)] for f in os.listdir(path) if f.endswith(suffix))


def names(text):
    return [n.strip() for n in text.split(",") if n.strip()]


def play(runner, level, vehicle, doll, power, seed):
    with tempfile.TemporaryDirectory(prefix="sweep-") as data:
        args = [runner, "--data-dir", data, "--level", level, "--vehicle", vehicle, "--launch", str(power),
                "--seed", str(seed), "--assets", os.path.join(ROOT, "assets")]
        if doll != "default":
            args += ["--doll", doll]
        done = subprocess.run(args, capture_output=True, text=True, timeout=600)
    row = {"level": level, "vehicle": vehicle, "doll": doll, "power": power, "seed": seed}
    line = done.stdout.strip().splitlines()[-1:] if done.returncode == 0 else []
    if not line:
        tail = (done.stderr.strip().splitlines() or ["no output"])[-1]
        raise RuntimeError(f"{level} / {vehicle} / {doll} / {power} / seed {seed}: exit {done.returncode}: {tail}")
    for pair in line[0].split():
        key, value = pair.split("=")
        row[key] = float(value) if key == "rest" else int(value)
    return row


# The columns a run needs for the table; "top" came later and may be missing.
RUN_FIELDS = {"level", "vehicle", "doll", "power", "seed", "bones", "tears", "parts", "score", "rest", "completed"}


def read_runs(path):
    """The runs a --runs file holds, with the types play() gives them."""
    rows = []
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        missing = RUN_FIELDS - set(reader.fieldnames or [])
        if missing:
            raise ValueError("no column " + ", ".join(sorted(missing)))
        for line in reader:
            row = {}
            for key, value in line.items():
                if key in ("level", "vehicle", "doll"):
                    row[key] = value
                elif key in ("power", "rest"):
                    row[key] = float(value)
                else:
                    row[key] = int(value)
            rows.append(row)
    return rows


def share(rows, test):
    return f"{100 * sum(1 for r in rows if test(r)) / len(rows):.0f}%"


def table(rows):
    out = ["| vehicle | doll | power | runs | 3+ bones | median bones | broke | tore | mean tears | hurt | mean parts |"
           " median score | median top speed | longest rest s | not at rest |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    keys = []
    for r in rows:
        key = (r["vehicle"], r["doll"], r["power"])
        if key not in keys:
            keys.append(key)
    for key in keys:
        group = [r for r in rows if (r["vehicle"], r["doll"], r["power"]) == key]
        rests = [r["rest"] for r in group if r["completed"]]
        out.append("| " + " | ".join([
            key[0], key[1], f"{key[2]:g}", str(len(group)),
            share(group, lambda r: r["bones"] >= 3),
            f"{statistics.median(r['bones'] for r in group):g}",
            share(group, lambda r: r["bones"] > 0),
            share(group, lambda r: r["tears"] > 0),
            f"{statistics.mean(r['tears'] for r in group):.1f}",
            share(group, lambda r: r["bones"] > 0 or r["tears"] > 0),
            f"{statistics.mean(r['parts'] for r in group):.1f}",
            f"{statistics.median(r['score'] for r in group):g}",
            f"{statistics.median(r.get('top', 0) for r in group):g}",
            f"{max(rests):.1f}" if rests else "-",
            str(sum(1 for r in group if not r["completed"])),
        ]) + " |")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--levels", type=names, default=None)
    parser.add_argument("--vehicles", type=names, default=None)
    parser.add_argument("--dolls", type=names, default=["default"])
    parser.add_argument("--powers", type=lambda t: [float(p) for p in names(t)], default=[1.0])
    parser.add_argument("--seeds", type=lambda t: [int(s) for s in names(t)], default=[1])
    parser.add_argument("--jobs", type=int, default=4, help="runs at once (the machine is shared: at most 4)")
    parser.add_argument("--runs", help="also write every run to this CSV file")
    parser.add_argument("--table", help="print the table of the runs in this CSV file (from --runs) and play none")
    args = parser.parse_args()
    if args.table:
        try:
            rows = read_runs(args.table)
        except (OSError, ValueError, TypeError) as error:
            sys.exit(f"{args.table}: not a file of runs written by --runs: {error}")
        if not rows:
            sys.exit(f"{args.table}: no runs")
        print(table(rows))
        return 0
    runner = os.path.join(args.build, "tools", "sweep_run")
    if not os.access(runner, os.X_OK):
        sys.exit(f"no {runner}: build the sweep_run target first")
    levels = args.levels or template_names("Levels")
    vehicles = args.vehicles or template_names("Vehicles")
    jobs = [(level, vehicle, doll, power, seed) for vehicle in vehicles for doll in args.dolls
            for power in args.powers for level in levels for seed in args.seeds]
    rows, failures = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.jobs, 4))) as pool:
        futures = [pool.submit(play, runner, *job) for job in jobs]
        for i, future in enumerate(futures, 1):
            try:
                rows.append(future.result())
            except (RuntimeError, subprocess.TimeoutExpired) as error:
                failures.append(str(error))
            if i % 25 == 0 or i == len(futures):
                print(f"{i}/{len(futures)} runs", file=sys.stderr, flush=True)
    if args.runs:
        with open(args.runs, "w", newline="") as f:
            writer = csv.DictWriter(f, fieldnames=list(rows[0].keys()) if rows else ["level"])
            writer.writeheader()
            writer.writerows(rows)
    if rows:
        print(table(rows))
    for failure in failures:
        print("failed:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
