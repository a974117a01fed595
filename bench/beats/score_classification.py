#!/usr/bin/env python3
"""Beat classification accuracy of zazudi-process on the shared MIT-BIH records.

Converts every record of ../shared/data/mitdb into a card image at 250 Hz, runs
BUILD/bin/zazudi-process on each card (detection, clustering, labelling), scores the .beats and
.class files against the reference annotations with the shared scorebeats.py (EC57: 150 ms window,
from 5:00 to the end of the record, the partial last block included) and writes the per-record and
gross QRS, VEB and SVEB figures to classification_accuracy.md beside this script. With --before it
adds, per record, the VEB and SVEB figures of an earlier such file beside the new ones.

The records are also joined into one card (about 13 hours), processed as one study and scored
record by record over their spans of it (each from 5:00 after its start), beside the figures of the
same records processed one by one: the labels of a long study must not depend on what came hours
before.

With --day it also joins the records (twice: 26 hours) into one card and runs
BUILD/bin/beats_classification_bench over it and over its generated days, adding the seconds per
24 hours to the table.

    bench/beats/score_classification.py build [--jobs 8] [--day] [--before EARLIER.md]
"""

import argparse
import concurrent.futures
import datetime
import json
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
PACED = {"102", "104", "107", "217"}
JOINED_TITLE = "## The records joined into one day"


# ../shared beside the project, also from a worktree below it; $ZAZUDI_SHARED overrides.
def default_shared() -> Path:
    if os.environ.get("ZAZUDI_SHARED"):
        return Path(os.environ["ZAZUDI_SHARED"])
    for folder in HERE.parents:
        if (folder / "shared" / "tools" / "scorebeats.py").exists():
            return folder / "shared"
    return HERE.parents[2] / "shared"


# The study's .beats and .class files, named after its study number, in the data folder OUT.
def run_record(program: Path, card: Path, out: Path) -> tuple:
    subprocess.run([str(program), str(card), str(out)], check=True, stdout=subprocess.DEVNULL)
    beats = list(out.glob("*.beats"))
    classes = list(out.glob("*.class"))
    # OUTDIR is the study database's data folder: the study's other files and the indexes lie beside.
    if len(beats) != 1 or len(classes) != 1:
        raise RuntimeError(f"{out}: expected exactly one .beats and one .class file")
    return beats[0], classes[0]


def pct(value: float) -> str:
    return "-" if math.isnan(value) else f"{value:.2f}"


def row(name: str, s: dict) -> str:
    return (f"| {name} | {s['QTP']} | {s['QFN']} | {s['QFP']} | {pct(s['SE'])} | {pct(s['PP'])} "
            f"| {s['VTP']} | {s['VFN']} | {s['VFP']} | {pct(s['VSE'])} | {pct(s['VPP'])} "
            f"| {s['STP']} | {s['SFN']} | {s['SFP']} | {pct(s['SSE'])} | {pct(s['SPP'])} |")


# Per record (and gross row) of a table this script wrote: the VEB and SVEB Se and +P texts.
def figures_of(lines: list) -> dict:
    figures = {}
    for line in lines:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) == 16 and cells[1].isdigit():
            figures[cells[0]] = (cells[9], cells[10], cells[14], cells[15])
    return figures


def comparison(before: dict, after: dict, names: list) -> list:
    lines = ["| record | VEB Se % before | after | VEB +P % before | after "
             "| SVEB Se % before | after | SVEB +P % before | after |", "|---|" + "---:|" * 8]
    for name in names:
        old, new = before.get(name, ("?",) * 4), after[name]
        lines.append(f"| {name} | " + " | ".join(f"{old[k]} | {new[k]}" for k in range(4)) + " |")
    return lines


# The speed section of an earlier run, kept when this run does not measure it again.
def earlier_speed(path: Path) -> list:
    if not path.exists():
        return []
    lines = path.read_text(encoding="utf-8").splitlines()
    for at, line in enumerate(lines):
        if line.startswith("## Classification over a day"):
            return lines[at:]
    return []


# The offset of each record on a joined card, in its order, from the reference's header lines.
def record_offsets(reference: Path) -> list:
    offsets = []
    for line in reference.read_text(encoding="latin-1").splitlines():
        if line.startswith("# record:"):
            name, *fields = line.removeprefix("# record:").split()
            offsets.append((name, float(dict(f.split("=", 1) for f in fields)["offset_s"])))
    return offsets


# Per record, the matrix of its span of one study made of all the records joined.
def joined_results(program: Path, tools: Path, headers: list, work: Path, jobs: int, scorebeats, options) -> dict:
    card = work / "joined"
    subprocess.run([sys.executable, str(tools / "wfdb2card.py"), *headers, "--concat", "--out", str(card),
                    "--jobs", str(jobs), "-q"], check=True)
    beats, classes = run_record(program, card, work / "joined-out")
    reference = scorebeats.read_reference(str(card / "reference.txt"))
    test = scorebeats.test_stream(scorebeats.read_beats(str(beats)), scorebeats.read_classes(str(classes)),
                                  False, 0.0, [])
    offsets = record_offsets(card / "reference.txt")
    ends = [start for _, start in offsets[1:]] + [reference.meta["readable_end_s"]]
    return {name: scorebeats.Comparator(reference.entries, test, options.window, start + options.start, end).run()
            for (name, start), end in zip(offsets, ends)}


# Per record and gross, from each record's matrix.
def table(matrices: dict, records: list, scorebeats) -> list:
    lines = ["| record | QRS TP | FN | FP | Se % | +P % | VEB TP | FN | FP | Se % | +P % "
             "| SVEB TP | FN | FP | Se % | +P % |",
             "|---|" + "---:|" * 15]
    for r in records:
        lines.append(row(r + (" (paced)" if r in PACED else ""), matrices[r].stats()))
    for title, chosen in (("gross, 22 unpaced", [r for r in records if r not in PACED]), ("gross, all", records)):
        gross = scorebeats.Matrix()
        for r in chosen:
            gross.merge(matrices[r])
        lines.append(row(f"**{title}**", gross.stats()))
    return lines


def day_benchmark(build: Path, shared: Path, records: list, work: Path, jobs: int) -> list:
    headers = [str(shared / "data" / "mitdb" / f"{r}.hea") for r in records]
    card = work / "day"
    subprocess.run([sys.executable, str(shared / "tools" / "wfdb2card.py"), *headers, *headers, "--concat",
                    "--out", str(card), "--jobs", str(jobs), "-q"], check=True)
    text = subprocess.run([str(build / "bin" / "beats_classification_bench"), "--benchmark_format=json"],
                          env={**os.environ, "ZAZUDI_DAY_CARD": str(card)}, check=True, capture_output=True,
                          text=True).stdout
    what = {"BM_ClassifyGeneratedDay/artefactPercent:2": "generated day, 2 % artefacts",
            "BM_ClassifyGeneratedDay/artefactPercent:20": "generated day, 20 % artefacts",
            "BM_ClassifyDetectedDay": "the 26 records joined twice, as detected"}
    lines = ["| benchmark | beats | classes | clustering | merge | classes | labelling | s per 24 h |",
             "|---|---:|---:|---:|---:|---:|---:|---:|"]
    for run in json.loads(text)["benchmarks"]:
        name = run["name"].removesuffix("/iterations:1")
        lines.append(f"| {what.get(name, name)} | {run['beats']:.0f} | {run['classes']:.0f} | {run['cluster_s']:.2f} "
                     f"| {run['merge_s']:.2f} | {run['classes_s']:.2f} | {run['label_s']:.2f} "
                     f"| {run['s_per_24h']:.2f} |")
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    return lines + ["", f"Load average when measured: {load} on {os.cpu_count()} cores."]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path, help="build folder holding bin/zazudi-process")
    parser.add_argument("--shared", type=Path, default=default_shared(),
                        help="the shared data and tools (default: ../shared beside the project)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--day", action="store_true", help="also run the day-long classification benchmark")
    parser.add_argument("--out", type=Path, default=HERE / "classification_accuracy.md")
    parser.add_argument("--before", type=Path, help="an earlier table of this script to compare with")
    args = parser.parse_args()

    program = args.build.resolve() / "bin" / "zazudi-process"
    tools = args.shared.resolve() / "tools"
    records = sorted(p.stem for p in (args.shared / "data" / "mitdb").glob("*.hea"))
    sys.path.insert(0, str(tools))
    import scorebeats  # noqa: E402  (the shared scorer, read in place)

    # end -1: up to the reference's last annotation; detection reads the partial last block too.
    options = argparse.Namespace(channels=3, start=300.0, end=-1.0, window=0.150, time="fiducial", offset=0.0,
                                 bxb_map=False, verbose=False)
    headers = [str(args.shared / "data" / "mitdb" / f"{r}.hea") for r in records]
    with tempfile.TemporaryDirectory(prefix="zazudi-classification-") as tmp:
        work = Path(tmp)
        subprocess.run([sys.executable, str(tools / "wfdb2card.py"), *headers, "--out", str(work / "cards"),
                        "--jobs", str(args.jobs), "-q"], check=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            studies = dict(zip(records, pool.map(
                lambda r: run_record(program, work / "cards" / r, work / "out" / r), records)))
        single = {}
        for r in records:
            beats, classes = studies[r]
            single[r] = scorebeats.score_study(str(beats), str(work / "cards" / r / "reference.txt"), str(classes),
                                               options).matrix
        joined = joined_results(program, tools, headers, work, args.jobs, scorebeats, options)
        speed = day_benchmark(args.build.resolve(), args.shared.resolve(), records, work, args.jobs) if args.day else []

    single_lines = table(single, records, scorebeats)
    lines = [
        "# Beat classification on the MIT-BIH records",
        "",
        f"Written by `bench/beats/score_classification.py` on {datetime.date.today().isoformat()}: each record",
        "converted to a 250 Hz card, processed by `zazudi-process` (detection, clustering, labelling with the",
        "default thresholds), scored by the shared `scorebeats.py` (EC57: 150 ms window, from 5:00 to the",
        "end of the record; VEB = V, E, r; SVEB = A, a, J, S; classes N, V, F, S, P, U scored as n, v, f, s, q, q).",
        "",
        *single_lines,
    ]
    if args.before:
        after = figures_of(single_lines)
        # The first table of the earlier file: the records one by one.
        earlier = args.before.read_text(encoding="utf-8").split(JOINED_TITLE)[0]
        before = figures_of(earlier.splitlines())
        lines += ["", "## Before and after", "", "VEB and SVEB figures of an earlier run of this script (`--before`) beside this run's.", "",
                  *comparison(before, after, list(after))]
    joined_lines = table(joined, records, scorebeats)
    lines += ["", JOINED_TITLE, "",
              "All the records on one card, in the order above, processed as one study; each record scored over its",
              "span of the study from 5:00 after its start.", "", *joined_lines, "",
              "VEB and SVEB figures of the records one by one (before) and joined (after).", "",
              *comparison(figures_of(single_lines), figures_of(joined_lines), list(figures_of(joined_lines)))]
    if speed:
        lines += ["", "## Classification over a day (one core)", "",
                  "Seconds per 24 hours of recording, by phase: feeding the beats to the four cluster groups,",
                  "merging the groups, making the classes, labelling them.", "", *speed]
    elif earlier_speed(args.out):
        lines += ["", *earlier_speed(args.out)]
    text = "\n".join(lines) + "\n"
    args.out.write_text(text, encoding="utf-8")
    print(text, end="")
    return 0


if __name__ == "__main__":
    sys.exit(main())
