#!/bin/bash
# Runs the fuzz targets for a long time, off CI:
#
#   tools/fuzz/long-run.sh [-j JOBS] [-w WORKERS] [-n RUNS] [-t SECONDS] [-o OUT] [-b BUILD] [TARGET...]
#
# Builds the fuzz configuration in BUILD (default build-fuzz, clang), then runs every target (or the
# named ones) for RUNS executions in all (default 10 million) or SECONDS (default: no limit). A
# target runs as WORKERS processes (default 1) over one shared corpus, each doing its share of the
# executions; JOBS processes run at a time (default: half the cores). Each target keeps its logs
# (log.<worker>), the inputs it found and any crash in OUT/<target> (default BUILD/long-run); the
# last lines give each target's executions summed over its workers, and what failed. A crash ends
# that worker: fix it, keep the input in fuzz/regressions/<target>, run the target again.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=$(( $(nproc) / 2 ))
workers=1
runs=10000000
seconds=0
out=
build="$root/build-fuzz"
usage="usage: $0 [-j JOBS] [-w WORKERS] [-n RUNS] [-t SECONDS] [-o OUT] [-b BUILD] [TARGET...]"
while getopts j:w:n:t:o:b: option; do
    case $option in
    j) jobs=$OPTARG ;;
    w) workers=$OPTARG ;;
    n) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    o) out=$OPTARG ;;
    b) build=$OPTARG ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
out=${out:-$build/long-run}

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"
targets=${*:-$(cd "$build/targets" && ls -- *_fuzzer)}

# The targets write files on every input: a memory file system keeps them fast.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
share=$(( (runs + workers - 1) / workers ))
export root build out share seconds

run_worker() {
    target=$1 worker=$2
    work="$out/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    set -- "$root/fuzz/corpus/$target"
    [ -d "$root/fuzz/regressions/$target" ] && set -- "$@" "$root/fuzz/regressions/$target"
    start=$(date +%s)
    if "$build/targets/$target" -runs="$share" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$@" >"$work/log.$worker" 2>&1; then
        result=passed
    else
        result="FAILED (see $work/log.$worker)"
    fi
    echo "seconds: $(( $(date +%s) - start ))" >>"$work/log.$worker"
    # Counts add up only over runs of one version of the code.
    echo "commit: $(git -C "$root" rev-parse HEAD 2>/dev/null || echo unknown)" >>"$work/log.$worker"
    echo "$target worker $worker: $result"
}
export -f run_worker

for target in $targets; do
    for worker in $(seq 1 "$workers"); do echo "$target $worker"; done
done | xargs -P "$jobs" -L 1 bash -c 'run_worker "$0" "$1"'

# target, executions summed over the workers, workers, longest worker's seconds, executions a second
for target in $targets; do
    cat "$out/$target"/log.* | awk -v target="$target" '
        /^stat::number_of_executed_units:/ { executions += $2; workers++ }
        /^seconds:/ { if ($2 > seconds) seconds = $2 }
        END { printf "%s: %d executions, %d workers, %d s, %d exec/s\n", target, executions, workers, seconds,
                     seconds ? executions / seconds : 0 }'
done
