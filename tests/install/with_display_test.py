#!/usr/bin/env python3
"""scripts/with-display.sh as Ctrl-C meets it: with_display_test.py SCRIPT

Runs a stand-in for the workstation on the script's virtual display, in a session of its own as a
terminal would, then sends SIGINT to the whole foreground process group, as Ctrl-C does. The
stand-in takes a moment to close, as the workstation does while it saves. It must be asked to end
once (a second request could come after the workstation stopped listening and kill it while it
saves), its display must still be there when it ends, and be gone once the script has returned
with the program's status.
"""
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STAND_IN = r"""
import os, pathlib, signal, sys, time
facts = pathlib.Path(os.environ["FACTS"])
socket = pathlib.Path("/tmp/.X11-unix/X" + os.environ["DISPLAY"].lstrip(":"))
requests = []

def on_request(number, frame):
    requests.append(number)

# Installed whatever the shell left them as, as the workstation does.
signal.signal(signal.SIGINT, on_request)
signal.signal(signal.SIGTERM, on_request)
if socket.is_socket():
    (facts / "started").touch()
while not requests:
    time.sleep(0.02)
time.sleep(1)
(facts / "at-end").write_text("alive" if socket.is_socket() else "gone")
(facts / "socket").write_text(str(socket))
(facts / "requests").write_text(str(len(requests)))
sys.exit(3)
"""

def main():
    script = sys.argv[1]
    if not shutil.which("Xvfb"):
        print("SKIPPED: Xvfb is not installed (package xvfb, which scripts/setup.sh installs)")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        facts = pathlib.Path(folder)
        environment = dict(os.environ, FACTS=folder)
        environment.pop("DISPLAY", None)
        run = subprocess.Popen([script, sys.executable, "-c", STAND_IN], env=environment, start_new_session=True)
        deadline = time.monotonic() + 30
        while not (facts / "started").exists():
            if run.poll() is not None or time.monotonic() > deadline:
                run.poll() is None and os.killpg(run.pid, signal.SIGKILL)
                print("FAIL: the stand-in did not start on the display", file=sys.stderr)
                return 1
            time.sleep(0.05)
        os.killpg(run.pid, signal.SIGINT)
        try:
            status = run.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            print("FAIL: the script did not end after Ctrl-C", file=sys.stderr)
            return 1
        failures = 0
        at_end = (facts / "at-end").read_text().strip() if (facts / "at-end").exists() else "never asked to end"
        if at_end != "alive":
            print(f"FAIL: the display when the program ended: {at_end}", file=sys.stderr)
            failures += 1
        if status != 3:
            print(f"FAIL: the script exited {status}, not the program's 3", file=sys.stderr)
            failures += 1
        requests = (facts / "requests").read_text() if (facts / "requests").exists() else "0"
        if requests != "1":
            print(f"FAIL: the program was asked to end {requests} times, not once", file=sys.stderr)
            failures += 1
        socket = (facts / "socket").read_text().strip() if (facts / "socket").exists() else ""
        if socket and pathlib.Path(socket).exists():
            print(f"FAIL: the display outlived the script ({socket})", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
