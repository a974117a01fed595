#!/usr/bin/env python3
"""The whole road of zazudi-process over a day, and its beat accuracy on the MIT-BIH records.

Stage table: joins the shared MIT-BIH records into one day-long memory card (the 26 records taken
twice, the first 48: 24 h 04 min, 3 channels at 250 Hz, as wfdb2card.py --concat documents), runs
BUILD/bin/zazudi-process on it (acquisition, pre-processing, detection, classification, analyses,
saving; one thread) and records the seconds and peak resident memory of every stage. With
--repeat N it keeps the run of least processor time.

Accuracy table: converts every record into its own 250 Hz card, runs the same road on each and
scores the .beats and .class files with the shared scorebeats.py (EC57: 150 ms window, from 5:00 to
the readable end): QRS, VEB and SVEB per record, gross over the 22 unpaced records and over all.

Writes road_benchmark.md beside this script.

    bench/workflow/road_benchmark.py build [--jobs 8] [--repeat 3] [--no-accuracy]
"""

import argparse
import concurrent.futures
import datetime
import math
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
PACED = {"102", "104", "107", "217"}
DAY_RECORDS = 48
# "24 hs." examines 23 h 36 min of a recording of more than 24 started hours.
DAY_CAP_S = 84960
STAGE_ROW = re.compile(r"^(\S+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$")
SCORE_ROW = re.compile(r"^\s*(QRS|VEB|SVEB)\s+TP\s+(\d+)\s+FN\s+(\d+)\s+FP\s+(\d+)")


# ../shared beside the project, also from a worktree below it; $ZAZUDI_SHARED overrides.
def default_shared():
    if os.environ.get("ZAZUDI_SHARED"):
        return Path(os.environ["ZAZUDI_SHARED"])
    for folder in HERE.parents:
        if (folder / "shared" / "tools" / "scorebeats.py").exists():
            return folder / "shared"
    return HERE.parents[2] / "shared"


def run(arguments):
    return subprocess.run([str(a) for a in arguments], check=True, capture_output=True, text=True).stdout


def process(program, card, out):
    """Runs the road; returns its stage rows (name, seconds, CPU seconds, MB) and its summary lines."""
    text = run([program, card, out])
    stages, summary = [], []
    for line in text.splitlines()[1:]:
        match = STAGE_ROW.match(line)
        if match:
            stages.append((match.group(1), *(float(match.group(i)) for i in (2, 3, 4))))
        elif not line.startswith("stage "):
            summary.append(line)
    return stages, summary


def only(folder, pattern):
    found = list(folder.glob(pattern))
    if len(found) != 1:
        raise RuntimeError(f"{folder}: {len(found)} files {pattern}, one expected")
    return found[0]


def score_output(shared, card, out, *options):
    text = run([sys.executable, shared / "tools" / "scorebeats.py", "--beats", only(out, "*.beats"),
                "--class", only(out, "*.class"), "--ref", card / "reference.txt", *options])
    counts = {}
    for line in text.splitlines():
        match = SCORE_ROW.match(line)
        if match:
            counts[match.group(1)] = tuple(int(v) for v in match.groups()[1:])
    if set(counts) != {"QRS", "VEB", "SVEB"}:
        raise RuntimeError(f"incomplete scoring of {card}:\n{text}")
    return counts


def score(shared, program, card, out):
    process(program, card, out)
    return score_output(shared, card, out)


def figures(tp, fn, fp):
    se = 100.0 * tp / (tp + fn) if tp + fn else math.nan
    pp = 100.0 * tp / (tp + fp) if tp + fp else math.nan
    show = lambda v: "-" if math.isnan(v) else f"{v:.2f}"
    return f"{tp} | {fn} | {fp} | {show(se)} | {show(pp)}"


def accuracy_table(records, scores, gross=True):
    kinds = ("QRS", "VEB", "SVEB")
    lines = ["| record | " + " | ".join(f"{k} TP | FN | FP | Se % | +P %" for k in kinds) + " |",
             "|---|" + "---:|" * (5 * len(kinds))]
    for record in records:
        name = record + (" (paced)" if record in PACED else "")
        lines.append(f"| {name} | " + " | ".join(figures(*scores[record][k]) for k in kinds) + " |")
    groups = (("gross, 22 unpaced", [r for r in records if r not in PACED]), ("gross, all", records)) if gross else ()
    for label, chosen in groups:
        sums = {k: [sum(scores[r][k][i] for r in chosen) for i in range(3)] for k in kinds}
        lines.append(f"| **{label}** | " + " | ".join(figures(*sums[k]) for k in kinds) + " |")
    return lines


def stage_table(stages):
    lines = ["| stage | seconds | CPU seconds | peak RSS (MB) |", "|---|---:|---:|---:|"]
    lines += [f"| {name} | {seconds:.3f} | {cpu:.3f} | {peak:.1f} |" for name, seconds, cpu, peak in stages]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path, help="build folder holding bin/zazudi-process")
    parser.add_argument("--shared", type=Path, default=default_shared())
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--repeat", type=int, default=1, help="runs over the day; the least processor time is kept")
    parser.add_argument("--no-accuracy", action="store_true", help="the stage table only")
    parser.add_argument("--out", type=Path, default=HERE / "road_benchmark.md")
    arguments = parser.parse_args()
    program = arguments.build.resolve() / "bin" / "zazudi-process"
    shared = arguments.shared.resolve()
    records = sorted(p.stem for p in (shared / "data" / "mitdb").glob("*.hea"))
    day = (records * 2)[:DAY_RECORDS]

    with tempfile.TemporaryDirectory(prefix="zazudi-road-") as temporary:
        work = Path(temporary)
        run([sys.executable, shared / "tools" / "wfdb2card.py",
             *[shared / "data" / "mitdb" / f"{r}.hea" for r in day], "--concat", "--out", work / "day",
             "--jobs", arguments.jobs, "-q"])
        card_bytes = (work / "day" / "ZAZUDI.ECG").stat().st_size
        runs = [process(program, work / "day", work / f"dayout{i}") for i in range(arguments.repeat)]
        stages, summary = min(runs, key=lambda r: next(row[2] for row in r[0] if row[0] == "total"))
        day_scores = {"day card": score_output(shared, work / "day", work / "dayout0", "--end", DAY_CAP_S)}
        load = ", ".join(f"{value:.1f}" for value in os.getloadavg())

        scores = None
        if not arguments.no_accuracy:
            run([sys.executable, shared / "tools" / "wfdb2card.py",
                 *[shared / "data" / "mitdb" / f"{r}.hea" for r in records], "--out", work / "cards",
                 "--jobs", arguments.jobs, "-q"])
            with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
                futures = {r: pool.submit(score, shared, program, work / "cards" / r, work / "out" / r)
                           for r in records}
                scores = {r: f.result() for r, f in futures.items()}

    hours = (card_bytes - 5632) / 3 / 250 / 3600
    text = ["# The road of a new study over a day, and its beat accuracy", "",
            f"Written by `bench/workflow/road_benchmark.py` on {datetime.date.today().isoformat()}.", "",
            f"## Stage table: one card of {DAY_RECORDS} MIT-BIH records joined ({hours:.2f} h, 3 channels, "
            f"250 Hz, {card_bytes / 1e6:.1f} MB), one thread", "",
            *stage_table(stages), "",
            f"The run of least processor time of {arguments.repeat}. Load average when measured: {load} on {os.cpu_count()} cores. "
            "Seconds are wall-clock, CPU seconds the processor time of the process (user and system), the closer "
            "measure of the work on a busy machine. Peak RSS is the process's high-water mark during the stage "
            "(reset as each stage starts); the total row gives the highest.", "",
            "What `zazudi-process` printed about the study:", "", "```", *summary, "```", "",
            f"The day card scored as one record up to {DAY_CAP_S} s, the end of what \"24 hs.\" examines (its "
            "classes span 48 patients, whose beats are all measured against one predominant class):", "",
            *accuracy_table(["day card"], day_scores, gross=False), ""]
    if scores:
        text += ["## Accuracy: every record through the same road (250 Hz cards)", "",
                 "Scored by the shared `scorebeats.py` (EC57: 150 ms window, from 5:00 to the end of the last "
                 "whole block; VEB = V, E, r; SVEB = A, a, J, S; the classes' basic types N, V, F, S, P, U "
                 "scored as n, v, f, s, q, q).", "", *accuracy_table(records, scores), ""]
    arguments.out.write_text("\n".join(text))
    print(f"wrote {arguments.out}")


if __name__ == "__main__":
    main()
