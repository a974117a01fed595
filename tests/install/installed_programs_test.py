#!/usr/bin/env python3
"""The workstation as a newcomer installs it: installed_programs_test.py CMAKE BUILD_DIR VERSION

Installs the build into a temporary prefix ("cmake --install BUILD_DIR --prefix PREFIX") and checks
what lands where: the workstation and its tools alone in bin/ (no test helper), the catalogues and
the recordings in share/quenalt-zazudi/, the menu entry (checked by desktop-file-validate where it
is installed) and its icons. Then it moves the prefix elsewhere, so that nothing can be found where
it was installed or built, and runs the programs from there: each answers --version, and --help
with its usage in the terminal's language, without a display; zazudi-process
takes the installed demonstration recording through the road and labels the beat classes from the
catalogues; the workstation starts offscreen, finds its catalogues, and on a termination request
closes with its end line in the log.
"""
import os
import pathlib
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

PROGRAMS = ("quenalt-zazudi", "zazudi-process", "zazudi-snapshot")
LANGUAGES = ("en", "es", "it", "pt")
DOMAINS = ("default", "TypeLabels", "ZazudiReport", "IsoToLanguageNames")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
RESOURCES = pathlib.Path("share/quenalt-zazudi")
ENTRY = pathlib.Path("share/applications/quenalt-zazudi.desktop")

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def png_size(path):
    """(width, height) of a PNG file; None when it is no PNG."""
    head = path.read_bytes()[:24]
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_layout(prefix):
    bin_names = sorted(p.name for p in (prefix / "bin").iterdir())
    if bin_names != sorted(PROGRAMS):
        fail(f"bin/ holds {bin_names}, not just {sorted(PROGRAMS)}")
    for language in LANGUAGES:
        for domain in DOMAINS:
            catalogue = prefix / RESOURCES / "locale" / language / "LC_MESSAGES" / f"{domain}.mo"
            if not catalogue.is_file():
                fail(f"no catalogue {catalogue.relative_to(prefix)}")
        manual = prefix / RESOURCES / "locale" / language / "manual" / "index.html"
        if not manual.is_file():
            fail(f"no manual {manual.relative_to(prefix)}")
    for name in ("locale/manual.css", "demo/101.ecg", "demo/README.md", "DemoColores/demoColores.ecg", "DemoColores/demoColores.beats",
                 "DemoColores/demoColores.class", "DemoColores/README.md"):
        if not (prefix / RESOURCES / name).is_file():
            fail(f"no {RESOURCES / name}")
    for size in ICON_SIZES:
        icon = prefix / f"share/icons/hicolor/{size}x{size}/apps/quenalt-zazudi.png"
        if not icon.is_file():
            fail(f"no icon {icon.relative_to(prefix)}")
        elif png_size(icon) != (size, size):
            fail(f"{icon.relative_to(prefix)} is {png_size(icon)}, not {size}x{size}")


def check_entry(prefix):
    entry = prefix / ENTRY
    if not entry.is_file():
        fail(f"no menu entry {ENTRY}")
        return
    keys = dict(line.split("=", 1) for line in entry.read_text(encoding="utf-8").splitlines() if "=" in line)
    program = prefix / "bin" / "quenalt-zazudi"
    if keys.get("Exec") != f'"{program}"' or keys.get("TryExec") != str(program):
        fail(f"the entry does not start {program}: Exec={keys.get('Exec')} TryExec={keys.get('TryExec')}")
    if keys.get("Icon") != "quenalt-zazudi":
        fail(f"the entry's icon is {keys.get('Icon')}")
    for language in LANGUAGES:
        if not keys.get(f"Comment[{language}]"):
            fail(f"the entry has no Comment[{language}]")
    validate = shutil.which("desktop-file-validate")
    if not validate:
        print("SKIPPED: desktop-file-validate is not installed (package desktop-file-utils, which "
              "scripts/setup.sh installs): the menu entry was not validated")
        return
    result = subprocess.run([validate, str(entry)], capture_output=True, text=True)
    if result.returncode != 0 or result.stdout.strip():
        fail(f"desktop-file-validate: {result.stdout}{result.stderr}")


def check_versions(prefix, version, environment):
    for program in PROGRAMS:
        result = subprocess.run([str(prefix / "bin" / program), "--version"], capture_output=True, text=True,
                                env=environment, timeout=60)
        expected = f"{program} (Quenalt Zazudi) {version}\n"
        if result.returncode != 0 or result.stdout != expected:
            fail(f"{program} --version: status {result.returncode}, {result.stdout!r}{result.stderr!r}")


# What --help prints first, by program and the terminal's language (LANGUAGE): the workstation's
# usage comes from the installed catalogues, and none of them opens a window, even without a display.
HELP_ROWS = (
    ("quenalt-zazudi", "", "usage: quenalt-zazudi [-h | --help] [--version] [Qt options"),
    ("quenalt-zazudi", "es", "uso: quenalt-zazudi [-h | --help] [--version] [opciones de Qt"),
    ("quenalt-zazudi", "it", "uso: quenalt-zazudi [-h | --help] [--version] [opzioni di Qt"),
    ("quenalt-zazudi", "pt", "uso: quenalt-zazudi [-h | --help] [--version] [opções do Qt"),
    ("zazudi-process", "", "usage: zazudi-process"),
    ("zazudi-snapshot", "", "usage: zazudi-snapshot"),
)


def check_help(prefix, environment):
    terminal = {name: value for name, value in environment.items() if name not in ("QT_QPA_PLATFORM", "DISPLAY",
                                                                                   "WAYLAND_DISPLAY")}
    for program, language, first in HELP_ROWS:
        for word in ("--help", "-h"):
            run = dict(terminal, LANGUAGE=language) if language else terminal
            try:
                result = subprocess.run([str(prefix / "bin" / program), word], capture_output=True, text=True,
                                        env=run, timeout=60)
            except subprocess.TimeoutExpired:
                fail(f"{program} {word} (LANGUAGE={language}) did not end: it waits as a window would")
                continue
            if result.returncode != 0 or not result.stdout.startswith(first) or result.stderr:
                fail(f"{program} {word} (LANGUAGE={language}): status {result.returncode}, "
                     f"{result.stdout!r}{result.stderr!r}, not a usage starting {first!r}")


def check_process(prefix, work, environment):
    recording = prefix / RESOURCES / "demo" / "101.ecg"
    result = subprocess.run([str(prefix / "bin" / "zazudi-process"), str(recording), str(work / "processed")],
                            capture_output=True, text=True, env=environment, timeout=300)
    if result.returncode != 0:
        fail(f"zazudi-process on the installed demonstration recording: {result.stderr}")
        return
    # Without the catalogues the classes go by the beat types' keys ("%N").
    classes = next((line for line in result.stdout.splitlines() if line.startswith("classes:")), "")
    if not re.search(r"classes: N \d", classes) or "%" in classes:
        fail(f"zazudi-process did not label the classes from the catalogues: {classes!r}")


def caught_signals(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("SigCgt:"):
                return int(line.split()[1], 16)
    return 0


def log_lines(home):
    lines = []
    for day in sorted((home / "share" / "Tobris" / "QuenaltZazudi" / "Traza").glob("TrazaAplicacion_*.txt")):
        lines += day.read_text(encoding="cp1252").splitlines()
    return lines


def check_workstation(prefix, work, environment):
    program = subprocess.Popen([str(prefix / "bin" / "quenalt-zazudi")], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        # The termination request is honoured once the loop runs; before, it would simply kill.
        deadline = time.monotonic() + 60
        while not caught_signals(program.pid) & (1 << (signal.SIGTERM - 1)):
            if program.poll() is not None or time.monotonic() > deadline:
                fail(f"the workstation did not reach its loop: {program.stderr.read() if program.poll() is not None else 'still starting after 60 s'}")
                return
            time.sleep(0.05)
        program.send_signal(signal.SIGTERM)
        status = program.wait(timeout=60)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    lines = log_lines(work / "home")
    if status != 0:
        fail(f"the workstation exited {status}: {program.stderr.read()}")
    if not any("Iniciando la aplicacion" in line for line in lines) or not any(
            "Finalizando la aplicacion" in line for line in lines):
        fail("the workstation's log lacks its start or end line:\n" + "\n".join(lines))
    missing = [line for line in lines if "Sin catalogos" in line]
    if missing:
        fail("the workstation did not find its catalogues: " + missing[0])


def main():
    cmake, build, version = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        installed = work / "installed prefix"
        started = time.monotonic()
        result = subprocess.run([cmake, "--install", build, "--prefix", str(installed)], capture_output=True,
                                text=True)
        if result.returncode != 0:
            print(f"FAIL: cmake --install: {result.stdout}{result.stderr}", file=sys.stderr)
            return 1
        print(f"installed in {time.monotonic() - started:.1f} s")
        check_layout(installed)
        check_entry(installed)

        # Elsewhere, with every folder of the user below the work folder.
        prefix = work / "moved prefix"
        installed.rename(prefix)
        home = work / "home"
        runtime = home / "run"
        runtime.mkdir(parents=True, mode=0o700)
        environment = dict(os.environ, XDG_DATA_HOME=str(home / "share"), XDG_CONFIG_HOME=str(home / "config"),
                           XDG_RUNTIME_DIR=str(runtime), QT_QPA_PLATFORM="offscreen", LANG="en_US.UTF-8",
                           TMPDIR=str(work))
        environment.pop("LC_ALL", None)
        environment.pop("LANGUAGE", None)
        check_versions(prefix, version, environment)
        check_help(prefix, environment)
        check_process(prefix, work, environment)
        check_workstation(prefix, work, environment)
        print(f"done in {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
