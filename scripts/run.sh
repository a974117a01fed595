#!/bin/sh
# Installs what is missing, builds, and starts the workstation (build/bin/quenalt-zazudi).
# While the user's study database holds no study, it first brings in the demonstration recording
# (MIT-BIH record 101, data/demo) through the workstation's own road, into the real study database
# (not a temporary one), so that "Abrir estudio" has a processed study to open. A second run finds
# the study there and imports nothing. Without a display the window opens under Xvfb
# (scripts/with-display.sh: Ctrl-C ends the workstation first, then the display).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The workstation, its tools and catalogues only: the tests and benchmarks build in scripts/test.sh.
"$root/scripts/build.sh" "$root/build" -DZAZUDI_TESTS=OFF -DZAZUDI_BENCHMARKS=OFF

# The study database, where the workstation looks for it: $XDG_DATA_HOME (when absolute), else
# ~/.local/share, then Tobris/QuenaltZazudi.
case "${XDG_DATA_HOME:-}" in
    /*) data_home=$XDG_DATA_HOME ;;
    *) data_home=$HOME/.local/share ;;
esac
data="$data_home/Tobris/QuenaltZazudi"

has_study() {
    for study in "$data"/[0-9]*.study; do
        [ -f "$study" ] && return 0
    done
    return 1
}

if ! has_study; then
    echo "run: no study yet in $data: bringing in MIT-BIH record 101 as the first study"
    # The build made the recording file (data/demo); an installed workstation has it in
    # share/quenalt-zazudi/demo.
    "$root/build/bin/zazudi-process" "$root/build/bin/demo/101.ecg" "$data"
fi

program="$root/build/bin/quenalt-zazudi"
if [ ! -x "$program" ]; then
    echo "run: $program was not built" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display: starting the workstation under Xvfb"
    exec "$root/scripts/with-display.sh" "$program"
fi
exec "$program"
