#!/usr/bin/env python3
"""QRS detection accuracy of zazudi-process on the shared MIT-BIH records.

Converts every record of ../shared/data/mitdb into a card image at 250 Hz and at the recording's own
360 Hz (the workstation resamples those to 250 Hz), runs BUILD/bin/zazudi-process on each card,
scores the .beats file against the reference annotations with ../shared/tools/scorebeats.py
(EC57: 150 ms window, scored from 5:00) and writes the per-record and gross QRS sensitivity (Se)
and positive predictivity (+P) to detection_accuracy.md beside this script. Records with paced
beats ('/' in the reference) are listed apart from the gross figures of the unpaced ones.

With --day it also joins the records (twice: 26 hours) into one card and runs BUILD/bin/beats_bench
over it, adding the seconds per 24 hours to the table.

    bench/beats/score_detection.py build [--jobs 8] [--day]
"""

import argparse
import concurrent.futures
import datetime
import os
import pathlib
import re
import subprocess
import sys
import tempfile

from score_classification import default_shared

HERE = pathlib.Path(__file__).resolve().parent
RATES = (250, 360)


def run(arguments, **kwargs):
    return subprocess.run([str(a) for a in arguments], check=True, capture_output=True, text=True, **kwargs)


def convert(shared, records, folder, rate, jobs):
    headers = [shared / "data" / "mitdb" / f"{r}.hea" for r in records]
    run([sys.executable, shared / "tools" / "wfdb2card.py", *headers, "--out", folder, "--rate", rate,
         "--jobs", jobs, "-q"])


def process_and_score(build, shared, card, output):
    run([build / "bin" / "zazudi-process", card, output])
    beats = next(output.glob("*.beats"))
    text = run([sys.executable, shared / "tools" / "scorebeats.py", "--beats", beats,
                "--ref", card / "reference.txt"]).stdout
    match = re.search(r"QRS\s+TP\s+(\d+)\s+FN\s+(\d+)\s+FP\s+(\d+)", text)
    if not match:
        raise RuntimeError(f"no QRS line in the scoring of {card}:\n{text}")
    return tuple(int(v) for v in match.groups())


def paced(card):
    with open(card / "reference.txt") as reference:
        return any(line.split()[1:2] == ["/"] for line in reference if not line.startswith("#"))


def figures(tp, fn, fp):
    se = 100.0 * tp / (tp + fn) if tp + fn else float("nan")
    pp = 100.0 * tp / (tp + fp) if tp + fp else float("nan")
    return f"{tp} | {fn} | {fp} | {se:.2f} | {pp:.2f}"


def table(records, scores, pacedRecords):
    lines = ["| record | " + " | ".join(f"TP {r} | FN {r} | FP {r} | Se {r} Hz % | +P {r} Hz %" for r in RATES) + " |",
             "|---|" + "---|" * (5 * len(RATES))]
    for record in records:
        name = record + (" (paced)" if record in pacedRecords else "")
        lines.append(f"| {name} | " + " | ".join(figures(*scores[rate][record]) for rate in RATES) + " |")
    for label, chosen in (("gross, 22 unpaced", [r for r in records if r not in pacedRecords]),
                          ("gross, all 26", records)):
        sums = {rate: [sum(scores[rate][r][i] for r in chosen) for i in range(3)] for rate in RATES}
        lines.append(f"| **{label}** | " + " | ".join(figures(*sums[rate]) for rate in RATES) + " |")
    return "\n".join(lines)


def day_benchmark(build, shared, records, work, jobs):
    headers = [shared / "data" / "mitdb" / f"{r}.hea" for r in records]
    card = work / "day"
    run([sys.executable, shared / "tools" / "wfdb2card.py", *headers, *headers, "--concat", "--out", card,
         "--jobs", jobs, "-q"])
    text = run([build / "bin" / "beats_bench", "--benchmark_counters_tabular=true"],
               env={**os.environ, "ZAZUDI_DAY_CARD": str(card)}).stdout
    what = {"BM_WaveletScalesDay": "scales 2^2 to 2^4 of every block (convolutions of 6, 14 and 30 taps)",
            "BM_BandPassDay": "the band-passed signal of every block (91-tap convolution)",
            "BM_DetectionDay": "the whole detection into a beat file (includes both above)"}
    rows = []
    for line in text.splitlines():
        match = re.match(r"(BM_\w+)/iterations:1\s.*?([\d.]+)\s*$", line)
        if match:
            rows.append(f"| {match.group(1)} | {what.get(match.group(1), '')} | {float(match.group(2)):.2f} |")
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    return "\n".join(["| benchmark | what | s per 24 h |", "|---|---|---|", *rows, "",
                      f"Load average when measured: {load} on {os.cpu_count()} cores."])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=pathlib.Path, help="build folder holding bin/zazudi-process")
    parser.add_argument("--shared", type=pathlib.Path, default=default_shared(),
                        help="the shared data and tools (default: ../shared beside the project)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--day", action="store_true", help="also run the day-long detection benchmark")
    parser.add_argument("--out", type=pathlib.Path, default=HERE / "detection_accuracy.md")
    arguments = parser.parse_args()
    build = arguments.build.resolve()
    shared = arguments.shared.resolve()
    records = sorted(p.stem for p in (shared / "data" / "mitdb").glob("*.hea"))

    with tempfile.TemporaryDirectory(prefix="zazudi-score-") as temporary:
        work = pathlib.Path(temporary)
        scores = {}
        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            for rate in RATES:
                convert(shared, records, work / f"cards{rate}", rate, arguments.jobs)
                futures = {r: pool.submit(process_and_score, build, shared, work / f"cards{rate}" / r,
                                          work / f"out{rate}" / r) for r in records}
                scores[rate] = {r: f.result() for r, f in futures.items()}
        pacedRecords = {r for r in records if paced(work / "cards250" / r)}
        speed = day_benchmark(build, shared, records, work, arguments.jobs) if arguments.day else None

    text = ["# QRS detection on the MIT-BIH records",
            "",
            f"Written by `bench/beats/score_detection.py` on {datetime.date.today().isoformat()}: "
            "`zazudi-process` on cards converted by `wfdb2card.py` at 250 Hz and at 360 Hz (resampled to "
            "250 Hz by the workstation), scored by `scorebeats.py` (EC57: 150 ms window, from 5:00 to the "
            "end of the last whole block).",
            "",
            table(records, scores, pacedRecords),
            ""]
    if speed:
        text += ["## Detection over a day (26 records joined twice, 26 h; one core)", "", speed, ""]
    arguments.out.write_text("\n".join(text))
    print(f"wrote {arguments.out}")


if __name__ == "__main__":
    main()
