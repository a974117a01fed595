#!/usr/bin/env python3
"""The whole road of zazudi-process over a day, and its beat accuracy on the MIT-BIH records.

Stage table: joins the shared MIT-BIH records into one day-long memory card (the 26 records taken
twice, the first 48: 24 h 04 min, 3 channels at 250 Hz, as wfdb2card.py --concat documents), runs
BUILD/bin/zazudi-process on it (acquisition, pre-processing, detection, classification, analyses,
saving) with one thread and with its default threads (one per core), and records the seconds, the
processor seconds and peak resident memory of every stage. With --repeat N it keeps, of each, the
run of least wall-clock time.

Accuracy table: converts every record into its own 250 Hz card, runs the same road on each and
scores the .beats and .class files with the shared scorebeats.py (EC57: 150 ms window, from 5:00 to
the readable end): QRS, VEB and SVEB per record, gross over the 22 unpaced records and over all.

With --base BUILD the stage table is measured for that build too (with its default threads, and with
--threads 1 when it has them), in the same run, the runs taking turns, so that "before" and "after"
meet the same machine and the same load; a 48-hour card (the records taken four times, the first
96) shows how the road scales with the length; and check_identical.py compares every file the two
builds write on every record, and this build's files with one thread and with its default threads.

Writes road_benchmark.md beside this script.

With --instructions, each road is also run once under valgrind's cachegrind, which counts the
instructions it carries out: a measure of the work that the machine's load does not move.

    bench/workflow/road_benchmark.py build [--base BUILD] [--jobs 8] [--repeat 3] [--no-accuracy] [--instructions]
"""

import argparse
import concurrent.futures
import datetime
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
PACED = {"102", "104", "107", "217"}
DAY_RECORDS = 48
TWO_DAY_RECORDS = 96
# "24 hs." examines 23 h 36 min of a recording of more than 24 started hours.
DAY_CAP_S = 84960
BEFORE_AFTER_NOTE = ("Before is the road of the build given as --base with its default threads, and with "
                     "`--threads 1` when it has threads of its own (\"one thread before\"); after, this build's with "
                     "`--threads 1` and with its default threads (one per core; the detection uses a thread per "
                     "channel beside the calling one); the heading gives the threads each used. The runs took turns "
                     "on the same card in this run.")
ONE_THREAD = ("--threads", "1")
PEER_NOTE = ("The open detector and classifier the road is measured against (about 2.7 s for the same 48 records "
             "of 2 channels at 360 Hz, as measured where it was filed) is not run here: this machine has no network "
             "to fetch it, so that figure stands as given and is not of this run.")
STAGE_ROW = re.compile(r"^(\S+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$")
THREADS_ROW = re.compile(r"^threads: (\d+)$")
INSTRUCTIONS_ROW = re.compile(r"^==\d+== I\s+refs:\s+([\d,]+)$", re.M)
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


def process(program, card, out, *options):
    """Runs the road; returns its stage rows (name, seconds, CPU seconds, MB), its summary lines and
    the threads it used (1 for a build that does not say)."""
    text = run([program, *options, card, out])
    stages, summary, threads = [], [], 1
    for line in text.splitlines()[1:]:
        match = STAGE_ROW.match(line)
        threads_match = THREADS_ROW.match(line)
        if match:
            stages.append((match.group(1), *(float(match.group(i)) for i in (2, 3, 4))))
        elif threads_match:
            threads = int(threads_match.group(1))
        elif not line.startswith("stage "):
            summary.append(line)
    return stages, summary, threads


def instructions(program, card, out, *options):
    """The instructions the road carried out, its processes and threads together, as valgrind's
    cachegrind counts them."""
    try:
        done = subprocess.run(["valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null",
                               program, *options, card, out], check=True, capture_output=True, text=True)
    except FileNotFoundError:
        raise RuntimeError("--instructions needs valgrind (Debian's package valgrind)") from None
    counts = INSTRUCTIONS_ROW.findall(done.stderr)
    if not counts:
        raise RuntimeError(f"no instruction count from valgrind:\n{done.stderr}")
    return sum(int(count.replace(",", "")) for count in counts)


def instructions_lines(counts):
    """counts: (title, instructions, what the ratio is against, its title) for each road measured."""
    lines = ["The instructions each road carried out over the day, counted by valgrind's cachegrind (one run of "
             "each; the threads' work summed). Unlike the processor time they do not move with the load and the "
             "neighbours of a shared machine, so they show the work itself; they are not time, as an instruction "
             "of four lanes costs more than one of one:", "",
             "| road | instructions (G) | against | ratio |", "|---|---:|---|---:|"]
    for title, count, against, against_title in counts:
        ratio = f"{count / against:.3f}" if against else "-"
        lines.append(f"| {title} | {count / 1e9:.3f} | {against_title or '-'} | {ratio} |")
    return lines


def measure_instructions(base_program, base_has_threads, program, card, work):
    """The instructions of the build before (on one thread when it has threads), of this build on one
    thread and with its default threads, run side by side: their counts do not depend on the load."""
    jobs = {"one thread": (program, work / "countsingle", *ONE_THREAD), "threads": (program, work / "countthreads")}
    if base_program:
        jobs["before"] = (base_program, work / "countbase", *(ONE_THREAD if base_has_threads else ()))
    with concurrent.futures.ThreadPoolExecutor(len(jobs)) as pool:
        futures = {title: pool.submit(instructions, job[0], card, *job[1:]) for title, job in jobs.items()}
        counts = {title: future.result() for title, future in futures.items()}
    before_title = "one thread before" if base_has_threads else "before"
    rows = [(before_title, counts["before"], None, None)] if base_program else []
    rows.append(("one thread", counts["one thread"], counts.get("before"), before_title if base_program else None))
    rows.append(("threads", counts["threads"], counts["one thread"], "one thread"))
    return rows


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
    process(program, card, out, *ONE_THREAD)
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


def side_by_side_table(columns):
    """Several runs' stages side by side, each (title, run): seconds, CPU seconds and peak RSS; the
    threads each used in the heading."""
    heading, rule = "| stage |", "|---|"
    for title, (_, _, threads) in columns:
        heading += f" {title} s | CPU s | RSS (MB) |"
        rule += "---:|" * 3
    heading += " wall change |"
    rule += "---:|"
    lines = ["Threads: " + ", ".join(f"{title} {threads}" for title, (_, _, threads) in columns) + ".", "",
             heading, rule]
    for rows in zip(*(run[0] for _, run in columns)):
        first, last = rows[0][1], rows[-1][1]
        change = f"{100.0 * (last - first) / first:+.0f} %" if first > 0 else "-"
        lines.append(f"| {rows[0][0]} |" + "".join(f" {s:.3f} | {c:.3f} | {m:.1f} |" for _, s, c, m in rows) +
                     f" {change} |")
    return lines


def total_of(stages, column):
    return next(row[column] for row in stages if row[0] == "total")


def least_wall(runs):
    return min(runs, key=lambda r: total_of(r[0], 1))


def cpu_ratio_lines(heading, first, second):
    """The CPU seconds of the whole road of two configurations, each (title, runs), over their runs
    taken alike: the least, the median and the most of each. The stage table's run of least wall
    time is no fair pick for a CPU ratio with threads: one thread's least wall is nearly its least
    CPU, the threads' least wall is the run whose calling thread was least delayed, whatever the
    others cost."""
    (first_title, first_runs), (second_title, second_runs) = first, second
    a = sorted(total_of(r[0], 2) for r in first_runs)
    b = sorted(total_of(r[0], 2) for r in second_runs)
    rows = [("least", a[0], b[0]), ("median", statistics.median(a), statistics.median(b)), ("most", a[-1], b[-1])]
    return ([heading, "", f"| of the runs | {first_title} CPU s | {second_title} CPU s | ratio |", "|---|---:|---:|---:|"] +
            [f"| {name} | {x:.3f} | {y:.3f} | {y / x:.2f} |" for name, x, y in rows])


def identical(shared, jobs, base, new, *options):
    """check_identical.py's exit status and table."""
    done = subprocess.run([sys.executable, HERE / "check_identical.py", base, new, "--jobs", str(jobs),
                           "--shared", shared, *options], capture_output=True, text=True)
    return done.returncode, done.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path, help="build folder holding bin/zazudi-process")
    parser.add_argument("--shared", type=Path, default=default_shared())
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--repeat", type=int, default=1,
                        help="runs over the day; the table keeps the run of least wall-clock time")
    parser.add_argument("--no-accuracy", action="store_true", help="the stage table only")
    parser.add_argument("--instructions", action="store_true",
                        help="also count the instructions of each road under valgrind (needs valgrind; some minutes)")
    parser.add_argument("--base", type=Path, help="build folder of the road before the change, measured alongside")
    parser.add_argument("--identity-base", type=Path,
                        help="build folder whose files this build must give byte for byte, when not --base (a base "
                             "further back, whose outputs later changes were meant to change)")
    parser.add_argument("--identity", type=Path,
                        help="the output of check_identical.py over the same two builds, instead of running it")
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
        base_program = arguments.base.resolve() / "bin" / "zazudi-process" if arguments.base else None
        runs, single_runs, base_runs, base_single_runs = [], [], [], []
        for i in range(arguments.repeat):
            if base_program:
                base_runs.append(process(base_program, work / "day", work / f"baseout{i}"))
                # A build that says how many threads it took has --threads: its one thread is the
                # measure to halve.
                if base_runs[0][2] > 1:
                    base_single_runs.append(process(base_program, work / "day", work / f"basesingle{i}", *ONE_THREAD))
            single_runs.append(process(program, work / "day", work / f"singleout{i}", *ONE_THREAD))
            runs.append(process(program, work / "day", work / f"dayout{i}"))
        # Read as the stage runs end, before the checks and counts that follow load the machine.
        load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
        best = least_wall(runs)
        stages, summary, _ = best
        columns = [("before", least_wall(base_runs))] if base_runs else []
        columns += [("one thread before", least_wall(base_single_runs))] if base_single_runs else []
        columns += [("one thread", least_wall(single_runs)), ("threads", best)]
        scaling = identity = None
        if base_program:
            run([sys.executable, shared / "tools" / "wfdb2card.py",
                 *[shared / "data" / "mitdb" / f"{r}.hea" for r in (records * 4)[:TWO_DAY_RECORDS]], "--concat",
                 "--out", work / "twodays", "--jobs", arguments.jobs, "-q"])
            two_days = least_wall([process(program, work / "twodays", work / f"twodaysout{i}")
                                   for i in range(arguments.repeat)])[0]
            scaling = (stages, two_days)
            if arguments.identity:
                table = arguments.identity.read_text().strip()
                identity = [(0 if re.search(r"^(\d+) of \1 inputs identical$", table, re.M) else 1, table)]
            else:
                identity = [identical(shared, arguments.jobs, arguments.identity_base or arguments.base,
                                      arguments.build)]
            identity.append(identical(shared, arguments.jobs, arguments.build, arguments.build,
                                      "--base-args", " ".join(ONE_THREAD)))
        counts = (measure_instructions(base_program, bool(base_single_runs), program, work / "day", work)
                  if arguments.instructions else None)
        day_scores = {"day card": score_output(shared, work / "day", work / "dayout0", "--end", DAY_CAP_S)}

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
            f"250 Hz, {card_bytes / 1e6:.1f} MB)", "",
            *side_by_side_table(columns), "",
            *([BEFORE_AFTER_NOTE, ""] if base_runs else []),
            f"The run of least wall-clock time of {arguments.repeat}. Load average when measured: {load} on "
            f"{os.cpu_count()} cores. The wall change compares the last column with the first. "
            "Seconds are wall-clock, CPU seconds the processor time of the process (user and system), the closer "
            "measure of the work on a busy machine. Peak RSS is the process's high-water mark during the stage "
            "(reset as each stage starts); the total row gives the highest.", "",
            *([*cpu_ratio_lines(f"The CPU seconds of the whole road on one thread against the build before on one thread, "
                                f"over the {len(single_runs)} runs of each (the goal: at most half):",
                                ("one thread before", base_single_runs), ("one thread", single_runs)), ""]
              if base_single_runs else []),
            *cpu_ratio_lines(f"The CPU seconds of the whole road with the default threads against one thread, over the "
                             f"{len(runs)} runs of each (the goal: at most 1.2 times):",
                             ("one thread", single_runs), ("threads", runs)), "",
            *([*instructions_lines(counts), ""] if counts else []),
            PEER_NOTE, "",
            "What `zazudi-process` printed about the study:", "", "```", *summary, "```", "",
            f"The day card scored as one record up to {DAY_CAP_S} s, the end of what \"24 hs.\" examines (its "
            "classes span 48 patients, whose beats are all measured against one predominant class):", "",
            *accuracy_table(["day card"], day_scores, gross=False), ""]
    if scaling:
        day, two = scaling
        text += ["## A 48-hour card", "",
                 f"The first {TWO_DAY_RECORDS} records of the 26 taken four times, joined: the road examines two "
                 "days. Its stages against the day card's, both with the default threads:", "",
                 "| stage | day s | two days s | day CPU s | two days CPU s | CPU ratio | day RSS (MB) | "
                 "two days RSS (MB) |",
                 "|---|---:|---:|---:|---:|---:|---:|---:|",
                 *[f"| {a[0]} | {a[1]:.3f} | {b[1]:.3f} | {a[2]:.3f} | {b[2]:.3f} | "
                   f"{b[2] / a[2] if a[2] > 0 else float('nan'):.2f} | {a[3]:.1f} | {b[3]:.1f} |"
                   for a, b in zip(day, two)], ""]
    if identity:
        (status, table), (threads_status, threads_table) = identity
        reference = ("the build named on its first line (not the one measured before)" if arguments.identity_base
                     else "the build before")
        text += ["## The same files as before", "",
                 f"`bench/workflow/check_identical.py` with {reference} as the reference (exit status "
                 f"{status}): every record as a 250 Hz card and as a 360 Hz recording file, and the day card; "
                 "every file of the study and of the database compared byte for byte. This build with its "
                 "default threads:", "", table, "",
                 f"This build with `--threads 1` as the reference, against its default threads (exit status "
                 f"{threads_status}):", "", threads_table, ""]
    if scores:
        text += ["## Accuracy: every record through the same road (250 Hz cards, `--threads 1`)", "",
                 "Scored by the shared `scorebeats.py` (EC57: 150 ms window, from 5:00 to the end of the last "
                 "whole block; VEB = V, E, r; SVEB = A, a, J, S; the classes' basic types N, V, F, S, P, U "
                 "scored as n, v, f, s, q, q).", "", *accuracy_table(records, scores), ""]
    arguments.out.write_text("\n".join(text))
    print(f"wrote {arguments.out}")


if __name__ == "__main__":
    main()
