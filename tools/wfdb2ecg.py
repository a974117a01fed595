#!/usr/bin/env python3
"""wfdb2ecg RECORD OUT.ecg: one WFDB record (NAME.hea and its format-212 signal file, as PhysioNet
publishes the MIT-BIH Arrhythmia Database) into a recording file the workstation imports.

The recording keeps the record's own sampling rate: bringing it to the analysis rate of 250 Hz is
the workstation's processing, as for any recorder that samples faster. (convert() can also cut the
first seconds and interpolate them onto another rate, for the short demonstration files that are
stored as a study's own files.) Three channels as the
recorder has them: signal 0, signal 1, and signal 0 minus signal 1 (in millivolts, before
quantisation). A sample of v stands for v x G / 128 mV with the range -G..+G mV (G = 4), so
v = round(mV x 128 / G), halves away from zero, clipped to -127..127 (-128 is the pacemaker mark of
later recorders, never written). An invalid sample (-2048 in format 212) holds the previous value.

The file: a 4096-byte header area holding the XML document "zazudiFile" in ISO-8859-1, ended by a
zero byte and zero-filled, then the interleaved signed 8-bit frames. Written under a temporary name
and renamed, so that an interrupted run leaves no half file behind.

Standard library only; standing in for the shared reference tools where a clone has none of them.
"""

import math
import os
import sys
from xml.sax.saxutils import escape

HEADER_SIZE = 4096
GAIN_MV = 4.0
CHANNELS = 3


def read_header(record):
    with open(record + ".hea", encoding="ascii") as f:
        lines = [line.split() for line in f if line.strip() and not line.startswith("#")]
    name, signal_count, rate, length = lines[0][0], int(lines[0][1]), float(lines[0][2]), int(lines[0][3])
    if signal_count < 2:
        raise SystemExit(f"wfdb2ecg: {record}: two signals are needed, the header has {signal_count}")
    signals = []
    for fields in lines[1:3]:
        if fields[1] != "212":
            raise SystemExit(f"wfdb2ecg: {record}: format {fields[1]} is not read, only 212")
        gain_text = fields[2].split("/")[0]
        baseline = None
        if "(" in gain_text:
            gain_text, baseline_text = gain_text.rstrip(")").split("(")
            baseline = int(baseline_text)
        gain = float(gain_text) or 200.0
        zero = int(fields[4]) if len(fields) > 4 else 0
        signals.append({"file": fields[0], "gain": gain, "baseline": zero if baseline is None else baseline,
                        "name": fields[8] if len(fields) > 8 else f"signal {len(signals)}"})
    if signals[0]["file"] != signals[1]["file"]:
        raise SystemExit(f"wfdb2ecg: {record}: both signals must share one signal file")
    return name, int(rate), length, signals


def read_212(path, length):
    """The samples of two signals stored as format 212: 12-bit two's complement, two per three bytes."""
    with open(path, "rb") as f:
        data = f.read()
    count = min(length, len(data) // 3)
    first, second = [], []
    for i in range(0, count * 3, 3):
        b0, b1, b2 = data[i], data[i + 1], data[i + 2]
        a = b0 | ((b1 & 0x0F) << 8)
        b = b2 | ((b1 & 0xF0) << 4)
        first.append(a - 4096 if a & 0x800 else a)
        second.append(b - 4096 if b & 0x800 else b)
    return first, second


def quantise(mv):
    scaled = mv * 128.0 / GAIN_MV
    v = math.floor(abs(scaled) + 0.5)
    v = min(v, 127)
    return -v if scaled < 0 else v


def header_xml(name, rate, frames, signals):
    minutes = frames // rate // 60
    channel_names = [signals[0]["name"], signals[1]["name"], signals[0]["name"] + "-" + signals[1]["name"]]
    channels = "".join(f'<channel id="{i}" name="{escape(n)}" gain="{GAIN_MV:.2f}"/>'
                       for i, n in enumerate(channel_names))
    patient = "".join(f"<{key}></{key}>" for key in (
        "gender", "age", "weight", "height", "birthDate", "personID", "hospitalID", "socialSecurity",
        "address", "city", "state", "phoneNumber", "paceMakerModel"))
    return (
        '<?xml version="1.0" encoding="ISO-8859-1"?>'
        f'<zazudiFile version="1" offsetToData="{HEADER_SIZE}">'
        "<studyID>0</studyID><patientID>0</patientID><institution></institution><doctorName></doctorName>"
        "<referringDoctorName></referringDoctorName>"
        "<studyDateTime>20000101000000</studyDateTime><recordingDateTime>20000101000000</recordingDateTime>"
        f"<patient><name>MIT-BIH</name><surname>{escape(name)}</surname>{patient}</patient>"
        f"<ecg><sampleFormat>signed char</sampleFormat><channels>{CHANNELS}</channels>"
        f"<samplingRate>{rate}</samplingRate><resolution>8</resolution>"
        f'<gain min="{-GAIN_MV:.2f}" max="{GAIN_MV:.2f}"/><channelList count="{CHANNELS}">{channels}</channelList></ecg>'
        '<application name="Quenalt Zazudi"><device><device_type>memory card</device_type><version>3</version>'
        f"<sampling_rate>{rate}</sampling_rate><channel_count>{CHANNELS}</channel_count>"
        "<bits_per_sample>8</bits_per_sample><resolution>8</resolution><rf></rf>"
        f"<gain>{GAIN_MV:.1f}</gain><serial_number>WFDB</serial_number><model>WFDB</model>"
        "<battery_factor></battery_factor><battery_load></battery_load>"
        f"<recording_length>{minutes // 60}:{minutes % 60:02d} horas</recording_length></device>"
        "</application></zazudiFile>"
    ).encode("iso-8859-1")


def resample(values, rate, new_rate):
    """Linear interpolation between neighbouring samples onto the new rate's instants."""
    count = int(len(values) * new_rate / rate)
    result = []
    for j in range(count):
        at = j * rate / new_rate
        i = min(int(at), len(values) - 2)
        fraction = at - i
        result.append(values[i] + (values[i + 1] - values[i]) * fraction)
    return result


def convert(record, out, seconds=None, new_rate=None):
    """seconds: only the record's first seconds; new_rate: the samples interpolated onto that rate
    (a short demonstration in a study's own rate). By default the whole record at its own rate."""
    name, rate, length, signals = read_header(record)
    if seconds is not None:
        length = min(length, int(seconds * rate))
    folder = os.path.dirname(record)
    first, second = read_212(os.path.join(folder, signals[0]["file"]), length)
    channels = [[], []]
    held = [0, 0]
    for raw in zip(first, second):
        for k in range(2):
            if raw[k] != -2048:
                held[k] = raw[k]
            channels[k].append((held[k] - signals[k]["baseline"]) / signals[k]["gain"])
    if new_rate is not None and new_rate != rate:
        channels = [resample(values, rate, new_rate) for values in channels]
        rate = new_rate
    frames = bytearray()
    for a, b in zip(*channels):
        frames += bytes(v & 0xFF for v in (quantise(a), quantise(b), quantise(a - b)))
    header = header_xml(name, rate, len(channels[0]), signals) + b"\0"
    if len(header) > HEADER_SIZE:
        raise SystemExit("wfdb2ecg: the header does not fit its area")
    temporary = out + ".tmp"
    with open(temporary, "wb") as f:
        f.write(header.ljust(HEADER_SIZE, b"\0"))
        f.write(frames)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, out)


def main(argv):
    if len(argv) != 3 or argv[1].startswith("-"):
        sys.stderr.write("usage: wfdb2ecg.py RECORD OUT.ecg   (RECORD without extension, e.g. data/demo/101)\n")
        return 2
    convert(argv[1], argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
