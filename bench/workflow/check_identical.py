#!/usr/bin/env python3
"""Do two zazudi-process builds write the same study? Byte for byte, on every shared MIT-BIH record.

Converts every record of SHARED/data/mitdb into its own 250 Hz memory card and into a 360 Hz
recording file (the road's resampling), and joins the first 48 of the records taken twice into the
day card the road benchmark measures. Runs BASE and NEW on each input into folders of their own and
compares every file the runs left (".beats", ".class", ".results", the study's other files and the
database's own) byte for byte. Two things differ from run to run whatever the build and are left
out: the date and time the study was made (the 14 digits "YYYYMMDDhhmmss" in the study records and
the recording's header) and the log folder "Traza". Prints one row per input; the exit status is 1
when any file differs, is missing on one side or a run fails, 0 when everything is identical.

BASE and NEW are build folders holding bin/zazudi-process, or the programs themselves. Options for
either program (e.g. --new-args "--threads 1") compare one build with itself under other settings.

    bench/workflow/check_identical.py BASE NEW [--new-args "--threads 4"] [--jobs 4] [--no-day]
"""

import argparse
import concurrent.futures
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

from road_benchmark import default_shared

HERE = Path(__file__).resolve().parent
DAY_RECORDS = 48
LOG_FOLDER = "Traza"
DATE_TIME = re.compile(rb"\d{14}")
ECG_HEADER_BYTES = 4096


def program_of(path):
    path = path.resolve()
    return path / "bin" / "zazudi-process" if path.is_dir() else path


def run_road(program, arguments, source, out):
    """The road's exit status and standard error."""
    done = subprocess.run([str(program), *arguments, str(source), str(out)], capture_output=True, text=True)
    return done.returncode, done.stderr.strip()


def files_in(folder):
    if not folder.is_dir():
        return {}
    return {str(p.relative_to(folder)): p for p in sorted(folder.rglob("*"))
            if p.is_file() and p.relative_to(folder).parts[0] != LOG_FOLDER}


def contents(path):
    """The file's bytes, its making time blanked where the study records and the recording hold it."""
    data = path.read_bytes()
    if path.suffix == ".study" or path.name in ("STUDIES", "PATIENTS"):
        return DATE_TIME.sub(b"#" * 14, data)
    if path.suffix == ".ecg":
        return DATE_TIME.sub(b"#" * 14, data[:ECG_HEADER_BYTES]) + data[ECG_HEADER_BYTES:]
    return data


def compare(base_out, new_out):
    """(files compared, names that differ or are missing on one side)."""
    base, new = files_in(base_out), files_in(new_out)
    differing = sorted(name for name in base.keys() ^ new.keys())
    shared = sorted(base.keys() & new.keys())
    differing += [name for name in shared if contents(base[name]) != contents(new[name])]
    return len(base.keys() | new.keys()), sorted(differing)


def check(name, source, work, base, new):
    rows = []
    results = {}
    for side, (program, arguments) in (("base", base), ("new", new)):
        results[side] = run_road(program, arguments, source, work / side / name)
    failed = [f"{side} exit {code}: {error}" for side, (code, error) in results.items() if code != 0]
    if failed:
        return name, 0, ["; ".join(failed)]
    count, differing = compare(work / "base" / name, work / "new" / name)
    return name, count, differing


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("base", type=Path, help="build folder (bin/zazudi-process) or program of the reference")
    parser.add_argument("new", type=Path, help="build folder or program compared with it")
    parser.add_argument("--base-args", default="", help="options for the reference program")
    parser.add_argument("--new-args", default="", help="options for the compared program")
    parser.add_argument("--shared", type=Path, default=default_shared())
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--no-day", action="store_true", help="leave out the day card")
    arguments = parser.parse_args()
    base = (program_of(arguments.base), shlex.split(arguments.base_args))
    new = (program_of(arguments.new), shlex.split(arguments.new_args))
    for program, _ in (base, new):
        if not program.is_file():
            sys.exit(f"check_identical: no program {program}")
    shared = arguments.shared.resolve()
    mitdb = shared / "data" / "mitdb"
    records = sorted(p.stem for p in mitdb.glob("*.hea"))
    if not records:
        sys.exit(f"check_identical: no records in {mitdb}")
    card_tool = shared / "tools" / "wfdb2card.py"
    ecg_tool = HERE.parents[1] / "tools" / "wfdb2ecg.py"

    with tempfile.TemporaryDirectory(prefix="zazudi-identical-") as temporary:
        work = Path(temporary)
        subprocess.run([sys.executable, card_tool, *[mitdb / f"{r}.hea" for r in records], "--out", work / "cards",
                        "--jobs", str(arguments.jobs), "-q"], check=True)
        inputs = [(f"{r} card", work / "cards" / r) for r in records]
        (work / "ecg").mkdir()
        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            list(pool.map(lambda r: subprocess.run([sys.executable, ecg_tool, mitdb / r, work / "ecg" / f"{r}.ecg"],
                                                   check=True, capture_output=True), records))
        inputs += [(f"{r} 360 Hz file", work / "ecg" / f"{r}.ecg") for r in records]
        if not arguments.no_day:
            day = (records * 2)[:DAY_RECORDS]
            subprocess.run([sys.executable, card_tool, *[mitdb / f"{r}.hea" for r in day], "--concat", "--out",
                            work / "day", "--jobs", str(arguments.jobs), "-q"], check=True)
            inputs.append(("day card", work / "day"))

        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            outcomes = list(pool.map(lambda item: check(item[0].replace(" ", "-"), item[1], work, base, new), inputs))

    print(f"base: {base[0]} {arguments.base_args}".rstrip())
    print(f"new:  {new[0]} {arguments.new_args}".rstrip())
    print()
    print("| input | files | differing |")
    print("|---|---:|---|")
    different = 0
    for (label, _), (_, count, differing) in zip(inputs, outcomes):
        different += bool(differing)
        print(f"| {label} | {count} | {', '.join(differing) if differing else 'none'} |")
    print()
    print(f"{len(inputs) - different} of {len(inputs)} inputs identical")
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
