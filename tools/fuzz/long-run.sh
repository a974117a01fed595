#!/bin/bash
# Runs the fuzz targets for a long time, a few at a time, off CI:
#
#   tools/fuzz/long-run.sh [-j JOBS] [-n RUNS] [-t SECONDS] [-o OUT] [TARGET...]
#
# Builds the fuzz configuration in build-fuzz (clang), then runs every target (or the named ones)
# for RUNS executions (default 10 million) or SECONDS (default: no limit), JOBS at a time (default:
# half the cores). Each target keeps its log, the inputs it found and any crash in OUT/<target>
# (default build-fuzz/long-run); the last lines print the executions of each target and what failed.
# A crash ends its target's run: fix it, keep the input in fuzz/regressions/<target>, run again.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=$(( $(nproc) / 2 ))
runs=10000000
seconds=0
out="$root/build-fuzz/long-run"
while getopts j:n:t:o: option; do
    case $option in
    j) jobs=$OPTARG ;;
    n) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    o) out=$OPTARG ;;
    *) echo "usage: $0 [-j JOBS] [-n RUNS] [-t SECONDS] [-o OUT] [TARGET...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

build="$root/build-fuzz"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"
targets=${*:-$(cd "$build/targets" && ls -- *_fuzzer)}

# The targets write files on every input: a memory file system keeps them fast.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export root build out runs seconds

run_target() {
    target=$1
    work="$out/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    set -- "$root/fuzz/corpus/$target"
    [ -d "$root/fuzz/regressions/$target" ] && set -- "$@" "$root/fuzz/regressions/$target"
    if "$build/targets/$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$@" >"$work/log" 2>&1; then
        echo "$target: passed"
    else
        echo "$target: FAILED (see $work/log)"
    fi
}
export -f run_target

echo "$targets" | tr ' ' '\n' | xargs -P "$jobs" -I{} bash -c 'run_target {}'

for target in $targets; do
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target/log" | tail -n 1)
    echo "$target: ${executions:-0} executions"
done
