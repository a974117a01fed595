#!/bin/sh
# Installs what is missing, builds the workstation and runs its main job.
# The workstation's window does not exist yet: until it does, this runs the test suite instead.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
echo "The workstation's window is not built yet; running the test suite in its place."
ctest --test-dir "$root/build" -j "$(nproc)" --output-on-failure
