#!/bin/sh
# Installs what is missing, builds the workstation and runs its main job.
# The workstation's window does not exist yet: until it does, the main job is the headless road of
# a new study (zazudi-process) over a shared MIT-BIH record converted into a memory card, both in a
# temporary folder that is removed at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

# The shared reference data lie beside the project (one folder further up from a git worktree).
shared=${ZAZUDI_SHARED:-}
if [ -z "$shared" ]; then
    for candidate in "$root/../shared" "$root/../../shared"; do
        if [ -f "$candidate/tools/wfdb2card.py" ]; then shared=$candidate; break; fi
    done
fi
if [ -z "$shared" ] || [ ! -f "$shared/data/mitdb/101.hea" ]; then
    echo "run: the shared MIT-BIH records were not found (set ZAZUDI_SHARED)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "The workstation's window is not built yet; processing MIT-BIH record 101 as a new study in its place."
python3 "$shared/tools/wfdb2card.py" "$shared/data/mitdb/101" --out "$work/card" -q
"$root/build/bin/zazudi-process" "$work/card" "$work/data"
