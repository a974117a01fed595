#!/usr/bin/env python3
"""Do the hourly views of a day follow its beats? The product's hourly PVC counts and HRV figures
against the same figures computed from the reference beats.

Joins the first 48 of the shared MIT-BIH records taken twice into one day card (24.07 h, as the road
benchmark does), takes it through zazudi-process, and reads the hourly figures the study window and
the report show with analysis_day_views (bench/analysis): the PVC analysis's count per hour and the
HRV analysis's NN count, SDNN and RMSSD per hour. The card's reference beats (reference.txt, written
by the shared wfdb2card.py) give the same figures:

- PVC: reference beats of the AAMI class V, by the hour they fall in.
- NN: the interval from the beat before to a beat of the AAMI class N whose beat before is of that
  class too, by the hour of its second beat; differences of consecutive NN intervals for RMSSD. The
  NN filter is the HRV analysis's own, so that the filter makes no difference between the columns:
  an interval below 0.3 s or above 2.0 s, or more than 20 % away from the median of the up to five
  intervals tested before it (forgotten after 10 s without one), is left out and breaks the chain
  of differences. SDNN is the population deviation, RMSSD the root of the mean squared difference.

Writes a markdown table (default bench/beats/day_views.md) and prints it. Never fails on the
figures: the product's labels may be far from the reference while its classifier is improved.

    bench/beats/check_day_views.py BUILD [--card CARD] [--out FILE] [--shared SHARED]

BUILD holds bin/zazudi-process and bin/analysis_day_views (a build with the benchmarks).
"""

import argparse
import datetime
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
DAY_RECORDS = 48
HOUR_S = 3600.0
SHORTEST_NN_S = 0.3
LONGEST_NN_S = 2.0
LARGEST_CHANGE = 0.2
REFERENCE_COUNT = 5
REFERENCE_LIFE_S = 10.0


def default_shared():
    return Path(os.environ.get("ZAZUDI_SHARED_DIR", "/work/shared"))


def card_hours(path):
    """The card's duration in hours, from the reference's header lines; None when it is not given."""
    values = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if not line.startswith("#"):
                break
            fields = line[1:].split(":", 1)
            if len(fields) == 2:
                values[fields[0].strip()] = fields[1].strip()
    try:
        return int(values["card_samples"]) / int(values["card_rate"]) / HOUR_S
    except (KeyError, ValueError, ZeroDivisionError):
        return None


def record_spans(path):
    """(name, start s) of every record joined on the card, from the reference's header lines."""
    spans = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("# record:"):
                fields = line.split()
                offset = next((f.split("=", 1)[1] for f in fields if f.startswith("offset_s=")), None)
                if offset is not None:
                    spans.append((fields[2], float(offset)))
    return spans


def records_of_hour(spans, hour):
    """The names of the records that have samples in the hour."""
    start, end = hour * HOUR_S, (hour + 1) * HOUR_S
    names = []
    for i, (name, offset) in enumerate(spans):
        following = spans[i + 1][1] if i + 1 < len(spans) else math.inf
        if offset < end and following > start:
            names.append(name)
    return names


def reference_beats(path):
    """(time s, AAMI class) of every reference beat, in time order."""
    beats = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) >= 3 and fields[2] != "-":
                beats.append((float(fields[0]), fields[2]))
    return beats


class NnFilter:
    """The HRV analysis's artefact test, interval by interval."""

    def __init__(self):
        self.ring = [0.0] * REFERENCE_COUNT
        self.count = 0
        self.last_time = -math.inf

    def is_artefact(self, rr, t):
        if rr < SHORTEST_NN_S or rr > LONGEST_NN_S:
            return True
        if t - self.last_time > REFERENCE_LIFE_S:
            self.count = 0
        self.last_time = t
        known = min(self.count, REFERENCE_COUNT)
        recent = sorted(self.ring[:known])
        self.ring[self.count % REFERENCE_COUNT] = rr
        self.count += 1
        if known == 0:
            return False
        middle = recent[known // 2]
        return abs(rr - middle) > LARGEST_CHANGE * middle


def reference_hours(beats, hours):
    """Per hour: PVC count, NN count, SDNN ms, RMSSD ms (None where the hour has no interval)."""
    pvc = [0] * hours
    nn = [[] for _ in range(hours)]
    diffs = [[] for _ in range(hours)]
    nn_filter = NnFilter()
    previous_time = None
    previous_normal = False
    previous_nn = 0.0
    for t, kind in beats:
        hour = int(t // HOUR_S)
        rr = t - previous_time if previous_time is not None else 0.0
        previous_time = t
        if hour >= hours:
            continue
        if kind == "V":
            pvc[hour] += 1
        if kind != "N" or rr <= 0.0:
            previous_normal = False
            previous_nn = 0.0
            continue
        if previous_normal and nn_filter.is_artefact(rr, t):
            previous_nn = 0.0
            continue
        if previous_normal:
            nn[hour].append(rr)
            if previous_nn > 0.0:
                diffs[hour].append(rr - previous_nn)
        previous_nn = rr if previous_normal else 0.0
        previous_normal = True
    rows = []
    for h in range(hours):
        sdnn = rmssd = None
        if nn[h]:
            mean = sum(nn[h]) / len(nn[h])
            sdnn = math.sqrt(max(sum(x * x for x in nn[h]) / len(nn[h]) - mean * mean, 0.0)) * 1000.0
        if diffs[h]:
            rmssd = math.sqrt(sum(d * d for d in diffs[h]) / len(diffs[h])) * 1000.0
        rows.append((pvc[h], len(nn[h]), sdnn, rmssd))
    return rows


def product_hours(program, data_folder):
    """Per hour from analysis_day_views: PVC count, NN count, SDNN ms, RMSSD ms (None for "-")."""
    done = subprocess.run([str(program), str(data_folder)], capture_output=True, text=True, check=True)
    rows = []
    for line in done.stdout.splitlines()[1:]:
        fields = line.split("\t")
        values = [None if f == "-" else float(f) for f in fields[2:6]]
        rows.append(tuple(values))
    return rows


def number(value, digits=0):
    return "-" if value is None else f"{value:.{digits}f}"


def ratio(product, reference):
    if product is None or reference is None or reference == 0:
        return "-"
    return f"{product / reference:.2f}"


def table(product, reference, spans):
    lines = [
        "| hour | records | PVC product | PVC reference | NN product | NN reference | SDNN product ms | SDNN reference ms"
        " | SDNN ratio | RMSSD product ms | RMSSD reference ms | RMSSD ratio |",
        "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for h, (p, r) in enumerate(zip(product, reference)):
        lines.append(f"| {h} | {' '.join(records_of_hour(spans, h))} | {number(p[0])} | {r[0]} | {number(p[1])} | {r[1]} | {number(p[2], 1)} | "
                     f"{number(r[2], 1)} | {ratio(p[2], r[2])} | {number(p[3], 1)} | {number(r[3], 1)} | "
                     f"{ratio(p[3], r[3])} |")
    return lines


def summary(product, reference):
    pvc_p = sum(p[0] or 0 for p in product)
    pvc_r = sum(r[0] for r in reference)
    worst = max(((abs((p[0] or 0) - r[0]), h) for h, (p, r) in enumerate(zip(product, reference))), default=(0, 0))
    pairs = [(p[3], r[3]) for p, r in zip(product, reference) if p[3] is not None and r[3]]
    rmssd_ratios = sorted(p / r for p, r in pairs)
    sd_pairs = [(p[2], r[2]) for p, r in zip(product, reference) if p[2] is not None and r[2]]
    sdnn_ratios = sorted(p / r for p, r in sd_pairs)
    within = sum(1 for p, r in zip(product, reference) if abs((p[0] or 0) - r[0]) <= max(5, 0.1 * r[0]))

    def median(values):
        return values[len(values) // 2] if values else float("nan")

    return [
        f"- PVC over the day: product {pvc_p:.0f}, reference {pvc_r}; hours within 10 % (or 5 beats) of the"
        f" reference: {within} of {len(reference)}; largest difference {worst[0]:.0f} beats in hour {worst[1]}.",
        f"- SDNN per hour, product / reference: median {median(sdnn_ratios):.2f}, range"
        f" {min(sdnn_ratios, default=float('nan')):.2f} to {max(sdnn_ratios, default=float('nan')):.2f}.",
        f"- RMSSD per hour, product / reference: median {median(rmssd_ratios):.2f}, range"
        f" {min(rmssd_ratios, default=float('nan')):.2f} to {max(rmssd_ratios, default=float('nan')):.2f}.",
    ]


def make_day_card(shared, out):
    mitdb = shared / "data" / "mitdb"
    records = sorted(p.stem for p in mitdb.glob("*.hea"))
    if not records:
        sys.exit(f"check_day_views: no records in {mitdb}")
    day = (records * 2)[:DAY_RECORDS]
    subprocess.run([sys.executable, shared / "tools" / "wfdb2card.py", *[mitdb / f"{r}.hea" for r in day],
                    "--concat", "--out", out, "--jobs", "4", "-q"], check=True)
    return day


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path, help="build folder holding bin/zazudi-process and bin/analysis_day_views")
    parser.add_argument("--card", type=Path, help="a day card already made (with its reference.txt)")
    parser.add_argument("--out", type=Path, default=HERE / "day_views.md")
    parser.add_argument("--shared", type=Path, default=default_shared())
    arguments = parser.parse_args()
    process = arguments.build / "bin" / "zazudi-process"
    views = arguments.build / "bin" / "analysis_day_views"
    for program in (process, views):
        if not program.is_file():
            sys.exit(f"check_day_views: no program {program}")

    with tempfile.TemporaryDirectory(prefix="zazudi-day-views-") as temporary:
        work = Path(temporary)
        card = arguments.card
        made = None
        if card is None:
            card = work / "day"
            made = make_day_card(arguments.shared.resolve(), card)
        road = subprocess.run([str(process), str(card), str(work / "study")], capture_output=True, text=True)
        if road.returncode != 0:
            sys.exit(f"check_day_views: zazudi-process failed ({road.returncode}): {road.stderr.strip()}")
        product = product_hours(views, work / "study")
        reference = reference_hours(reference_beats(card / "reference.txt"), len(product))
        spans = record_spans(card / "reference.txt")
        hours = card_hours(card / "reference.txt")

    title = f"day card of {len(spans)} joined MIT-BIH records"
    if hours is not None:
        title += f" ({hours:.2f} h)"
    if made:
        title += ", the first 48 of the shared records taken twice"
    text = [
        "# Hourly PVC counts and HRV of a day: the product's views against the reference beats",
        "",
        f"Written by `bench/beats/check_day_views.py` on {datetime.date.today().isoformat()}: the {title},"
        " taken through `zazudi-process`; the product's figures are those the study window's tables and the"
        " report show (PVC count per hour, HRV SDNN and RMSSD per hour), read by `analysis_day_views`.",
        "",
        "Reference: the card's reference beats; PVC = AAMI class V; NN = intervals between consecutive AAMI"
        " class N beats, with the HRV analysis's own NN filter (0.3-2.0 s, within 20 % of the median of the"
        " five intervals before); SDNN = population deviation, RMSSD = root mean squared successive difference,"
        " each hour by the time of the interval's second beat. The paced records (102, 104, 107, 217) have no"
        " AAMI class N beats where they are paced: their hours hold fewer reference NN intervals.",
        "",
        *summary(product, reference),
        "",
        *table(product, reference, spans),
        "",
    ]
    arguments.out.write_text("\n".join(text), encoding="utf-8")
    print("\n".join(text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
