#!/bin/sh
# Installs what is missing, builds and runs every test, in three stages:
#  1. the release build of what scripts/run.sh builds (the workstation, its tools and catalogues)
#     and of the benchmarks, warnings as errors, then the demonstration record through the
#     optimised road (zazudi-process), as the first run takes it;
#  2. the fuzz targets (clang, libFuzzer), each over its kept inputs and then for 45 seconds;
#  3. the test build, with AddressSanitizer and UndefinedBehaviorSanitizer, and every test in it;
#     its CTest summary ends the run.
# Exits non-zero when any stage fails. The tests are built once, sanitized: a second, release build
# of them ran the same cases again and doubled the run's time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
status=0

echo "== release build"
if "$root/scripts/build.sh" "$root/build" -DZAZUDI_TESTS=OFF -DZAZUDI_BENCHMARKS=ON; then
    work=$(mktemp -d)
    if ! "$root/build/bin/zazudi-process" "$root/build/bin/demo/101.ecg" "$work/data"; then
        echo "== the demonstration record did not go through the optimised road"
        status=1
    fi
    rm -rf "$work"
else
    status=1
fi

echo "== fuzz build"
# clang and libFuzzer, a configuration of its own: every fuzz target over its kept inputs, then
# each for 45 seconds (fuzz/CMakeLists.txt); tools/fuzz/long-run.sh runs them for hours.
if cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null &&
    cmake --build "$root/build-fuzz" -j "$jobs"; then
    ctest --test-dir "$root/build-fuzz" -j "$jobs" --output-on-failure --timeout 300 || status=1
else
    status=1
fi

echo "== test build (AddressSanitizer, UndefinedBehaviorSanitizer)"
# The product's code optimised a little (-O1), since the cases spend their time in it; the
# assertions stay on. Line tables are all a sanitizer's report needs of the debug information.
if "$root/scripts/build.sh" "$root/build-asan" -DZAZUDI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 300 || status=1
else
    status=1
fi
exit $status
