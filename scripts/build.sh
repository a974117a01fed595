#!/bin/sh
# Configures and builds one build folder: scripts/build.sh BUILD_DIR [cmake options...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
cmake -S "$root" -B "$build" -G Ninja -DZAZUDI_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
