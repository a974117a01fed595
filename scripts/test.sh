#!/bin/sh
# Installs what is missing, builds and runs every test: first the sanitizer build
# (AddressSanitizer and UndefinedBehaviorSanitizer), then the fuzz targets (clang, libFuzzer) for a
# short while each, then the release build, whose CTest summary ends the run. Exits non-zero when
# any stage fails.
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

echo "== fuzz build"
# clang and libFuzzer, a configuration of its own: every fuzz target over its kept inputs, then
# each for a short while (fuzz/CMakeLists.txt); tools/fuzz/long-run.sh runs them for hours.
if cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null &&
    cmake --build "$root/build-fuzz" -j "$jobs"; then
    ctest --test-dir "$root/build-fuzz" -j "$jobs" --output-on-failure --timeout 300 || status=1
else
    status=1
fi

echo "== release build"
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --timeout 600 || status=1
exit $status
