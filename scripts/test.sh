#!/bin/sh
# Installs what is missing, builds and runs every test: first the sanitizer build
# (AddressSanitizer and UndefinedBehaviorSanitizer), then the release build, whose CTest summary
# ends the run. Exits non-zero when either stage fails.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
status=0

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DZAZUDI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 600 || status=1

echo "== release build"
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 600 || status=1
exit $status
