#!/usr/bin/env python3
"""Tests of tools/wfdb2ecg.py: the demonstration record becomes a recording file the workstation
reads (header, frame count, samples), sample values are quantised as the recorder's 8-bit channels
are, and a record it cannot read is refused with its reason.

Usage: wfdb2ecg_test.py REPOSITORY [SHARED]. With the shared folder (its wfdb2card.py), the frames
are also compared with those of the shared converter at the record's rate."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv[1]
SHARED = sys.argv[2] if len(sys.argv) > 2 else ""
sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.join(ROOT, "tools"))
import wfdb2ecg  # noqa: E402  (found only once the tools folder is on the path)
RECORD = os.path.join(ROOT, "data", "demo", "101")


class Quantise(unittest.TestCase):
    def test_rounds_halves_away_from_zero_and_clips(self):
        # mV -> v = round(mV * 128 / 4): 1/32 mV per step.
        cases = [(0.0, 0), (1 / 64, 1), (-1 / 64, -1), (1 / 32, 1), (3 / 64, 2), (-3 / 64, -2),
                 (3.96875, 127), (4.5, 127), (-4.5, -127), (-100.0, -127)]
        for mv, expected in cases:
            self.assertEqual(wfdb2ecg.quantise(mv), expected, mv)


class DemoRecord(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.out = os.path.join(cls.folder.name, "101.ecg")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "wfdb2ecg.py"), RECORD, cls.out], check=True)
        with open(cls.out, "rb") as f:
            cls.data = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_header_and_frames(self):
        header = self.data[:4096]
        xml = header[:header.index(b"\0")].decode("iso-8859-1")
        self.assertTrue(xml.startswith('<?xml version="1.0" encoding="ISO-8859-1"?><zazudiFile'))
        for part in ("<samplingRate>360</samplingRate>", "<channels>3</channels>", 'name="MLII"', 'name="V1"',
                     'name="MLII-V1"', "<recording_length>0:30 horas</recording_length>", "<surname>101</surname>"):
            self.assertIn(part, xml)
        self.assertEqual(header[len(xml):], bytes(4096 - len(xml)))
        self.assertEqual(len(self.data), 4096 + 650000 * 3)
        self.assertFalse(os.path.exists(self.out + ".tmp"))

    def test_third_channel_is_the_difference_and_no_pacemaker_mark(self):
        frames = self.data[4096:]
        signed = lambda b: b - 256 if b > 127 else b
        for i in range(0, 3 * 20000, 3):
            a, b, c = (signed(x) for x in frames[i:i + 3])
            self.assertLessEqual(abs(c - (a - b)), 1, i // 3)
        self.assertNotIn(0x80, frames)

    def test_frames_equal_the_shared_converters(self):
        converter = os.path.join(SHARED, "tools", "wfdb2card.py")
        if not SHARED or not os.path.exists(converter):
            missing = f"the shared reference tools are missing: no {converter}"
            if os.environ.get("ZAZUDI_REQUIRE_SHARED") == "1":
                self.fail(missing)
            self.skipTest(missing)
        out = os.path.join(self.folder.name, "shared.ecg")
        subprocess.run([sys.executable, converter, RECORD, "--ecg", out,
                        "--rate", "360", "-q"], check=True)
        with open(out, "rb") as f:
            self.assertEqual(f.read()[4096:], self.data[4096:])


class ShortPieceAtAnotherRate(unittest.TestCase):
    def test_first_seconds_interpolated_onto_the_new_rate(self):
        with tempfile.TemporaryDirectory() as folder:
            whole, piece = os.path.join(folder, "whole.ecg"), os.path.join(folder, "piece.ecg")
            wfdb2ecg.convert(RECORD, whole, seconds=2)
            wfdb2ecg.convert(RECORD, piece, seconds=2, new_rate=250)
            with open(whole, "rb") as f:
                at_360 = f.read()
            with open(piece, "rb") as f:
                at_250 = f.read()
        xml = at_250[:at_250.index(b"\0")].decode("iso-8859-1")
        self.assertIn("<samplingRate>250</samplingRate>", xml)
        self.assertEqual(len(at_360), 4096 + 720 * 3)
        self.assertEqual(len(at_250), 4096 + 500 * 3)
        # Where a new instant falls on an old sample (every 25th at 250 Hz, every 36th at 360 Hz)
        # the frame is that sample's.
        for j in range(0, 500, 25):
            old = 4096 + (j * 360 // 250) * 3
            self.assertEqual(at_250[4096 + j * 3:4096 + j * 3 + 3], at_360[old:old + 3], j)


class Refusals(unittest.TestCase):
    def test_a_record_it_cannot_read_names_the_reason(self):
        cases = [("one signal", "r 1 360 10\nr.dat 212 200 11 1024 0 0 0 I\n", "two signals"),
                 ("format 16", "r 2 360 10\nr.dat 16 200 16 0 0 0 0 I\nr.dat 16 200 16 0 0 0 0 II\n", "format 16"),
                 ("two files", "r 2 360 10\na.dat 212 200 11 1024 0 0 0 I\nb.dat 212 200 11 1024 0 0 0 II\n",
                  "one signal file")]
        with tempfile.TemporaryDirectory() as folder:
            for name, header, reason in cases:
                with open(os.path.join(folder, "r.hea"), "w") as f:
                    f.write(header)
                result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "wfdb2ecg.py"),
                                         os.path.join(folder, "r"), os.path.join(folder, "r.ecg")],
                                        capture_output=True, text=True)
                self.assertNotEqual(result.returncode, 0, name)
                self.assertIn(reason, result.stderr, name)
                self.assertFalse(os.path.exists(os.path.join(folder, "r.ecg")), name)

    def test_usage(self):
        result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "wfdb2ecg.py")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage: wfdb2ecg.py", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
