#!/usr/bin/env python3
"""make-demo-colours.py [--record RECORD] [--seconds N] [--process ZAZUDI_PROCESS] OUTDIR

Makes the short recording the beat colour dialog previews its colours on: OUTDIR/demoColores.ecg,
.beats and .class, the files of a processed study (3 channels of 8-bit samples at 250 Hz).

The first N seconds (30) of an MIT-BIH record with normal and ventricular beats (119 of the shared
data by default: 24 N and 8 V in its first 30 s) go through tools/wfdb2ecg.py into a recording file
at 250 Hz (the study's .ecg keeps the recording's rate, and the dialog reads it as 250 Hz), then
through the workstation's own road (zazudi-process: acquisition, pre-processing, detection and
classification) into a study database in a scratch folder; the study's
three files are copied out under the names the dialog opens. The result must hold both kinds of
beat, or nothing is written.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent
ROOT = TOOLS.parent
sys.path.insert(0, str(TOOLS))
import wfdb2ecg  # noqa: E402

SHARED_RECORD = pathlib.Path(os.environ.get("ZAZUDI_SHARED_DIR", "/work/shared")) / "data" / "mitdb" / "119"
EXTENSIONS = (".ecg", ".beats", ".class")
HEADER_SIZE = 4096


def study_files(data_folder):
    """The processed study's three files: the only study of the scratch database."""
    found = {}
    for extension in EXTENSIONS:
        files = sorted(p for p in data_folder.rglob("*" + extension) if p.is_file())
        if len(files) != 1:
            raise SystemExit(f"make-demo-colours: {len(files)} '{extension}' files in {data_folder}, one expected")
        found[extension] = files[0]
    return found


def check_beat_kinds(summary):
    """The run's summary line "classes: N 2 (24 beats) V 1 (8 beats) ..." must show both kinds."""
    for kind in ("N", "V"):
        beats = sum(int(n) for n in re.findall(r"(?:^|\s)" + kind + r" \d+ \((\d+) beats\)", summary))
        if beats == 0:
            raise SystemExit(f"make-demo-colours: no '{kind}' beats in the processed recording")


def check_header(ecg):
    header = ecg.read_bytes()[:HEADER_SIZE].split(b"\0", 1)[0].decode("iso-8859-1")
    for part in ("<channels>3</channels>", "<samplingRate>250</samplingRate>", "<resolution>8</resolution>"):
        if part not in header:
            raise SystemExit(f"make-demo-colours: {ecg} lacks {part}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("outdir", type=pathlib.Path)
    parser.add_argument("--record", default=str(SHARED_RECORD), help="WFDB record without extension")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--process", type=pathlib.Path, default=ROOT / "build" / "bin" / "zazudi-process")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="demo-colours-") as scratch:
        scratch = pathlib.Path(scratch)
        recording = scratch / "demo.ecg"
        wfdb2ecg.convert(args.record, str(recording), seconds=args.seconds, new_rate=250)
        # The tool keeps its settings and log in the scratch folder, never the user's.
        environment = dict(os.environ, HOME=str(scratch), XDG_CONFIG_HOME=str(scratch / "config"),
                           XDG_DATA_HOME=str(scratch / "share"), XDG_RUNTIME_DIR=str(scratch / "run"))
        (scratch / "run").mkdir(mode=0o700)
        data = scratch / "data"
        run = subprocess.run([str(args.process), str(recording), str(data)], check=True, env=environment,
                             capture_output=True, text=True)
        sys.stdout.write(run.stdout)
        check_beat_kinds(run.stdout)
        files = study_files(data)
        check_header(files[".ecg"])
        args.outdir.mkdir(parents=True, exist_ok=True)
        for extension, source in files.items():
            target = args.outdir / ("demoColores" + extension)
            temporary = target.with_name(target.name + ".tmp")
            shutil.copyfile(source, temporary)
            os.replace(temporary, target)
            print(f"{target}: {target.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
