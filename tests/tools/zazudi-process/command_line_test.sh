#!/bin/bash
# zazudi-process as a user runs it: the usage on standard output when asked, on standard error
# after a command line it cannot run; an input it refuses names the user's file and leaves OUTDIR
# absent; a run stopped by Ctrl-C or a termination request takes back the OUTDIR it made; no run
# leaves its work folder behind.
set -u
tool="$1"
# The user's language is English unless a case sets another.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR" "$work/card"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run EXPECTED_STATUS ARGS...: runs the tool, its output in $work/out and $work/err.
run() {
    local expected="$1"
    shift
    "$tool" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "$* exited $status, not $expected: $(cat "$work/err")"
}

for help in --help -h; do
    run 0 "$help"
    grep -q '^usage: zazudi-process' "$work/out" || fail "$help: no usage on standard output"
    [ -s "$work/err" ] && fail "$help: wrote to standard error"
done

run 0 --version
grep -qE '^zazudi-process \(Quenalt Zazudi\) [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$' "$work/out" ||
    fail "--version: no version line: $(cat "$work/out")"
[ -s "$work/err" ] && fail "--version: wrote to standard error"

run 2 --bogus "$work/card" "$work/out1"
grep -q 'unknown option --bogus' "$work/err" || fail "--bogus: the option is not named"
grep -q '^usage: zazudi-process' "$work/err" || fail "--bogus: no usage on standard error"
[ -s "$work/out" ] && fail "--bogus: wrote to standard output"
[ -e "$work/out1" ] && fail "--bogus: OUTDIR made"

run 2

: >"$work/empty.ecg"
run 1 "$work/empty.ecg" "$work/a/b/out"
grep -qF "$work/empty.ecg: 0 bytes" "$work/err" || fail "empty recording: reason not given: $(cat "$work/err")"
[ -e "$work/a" ] && fail "empty recording: OUTDIR made"

: >"$work/card/ZAZUDI.ECG"
run 1 "$work/card" "$work/out2"
grep -qF "$work/card/ZAZUDI.ECG: incomplete recording file" "$work/err" ||
    fail "empty card file: reason not given in English: $(cat "$work/err")"
# The user's language, from the environment as for any other program.
LANGUAGE=es run 1 "$work/card" "$work/out2"
grep -qF "$work/card/ZAZUDI.ECG: archivo de grabación incompleto" "$work/err" ||
    fail "empty card file: reason not given in Spanish: $(cat "$work/err")"
[ -e "$work/out2" ] && fail "empty card file: OUTDIR made"

mkdir "$work/out3"
run 1 "$work/missing.ecg" "$work/out3"
grep -qF "$work/missing.ecg" "$work/err" || fail "missing input: not named: $(cat "$work/err")"
[ -z "$(ls -A "$work/out3")" ] || fail "missing input: OUTDIR not left empty"

# stop SIGNAL OUTDIR: starts a run on the long card in a process group of its own, sends the
# signal to the whole group (as the terminal does with Ctrl-C) once the run has made OUTDIR's
# database, and checks that the run took back OUTDIR.
stop() {
    local signal="$1" out="$2"
    # With job control the run gets its own process group and keeps Ctrl-C's default action.
    set -m
    "$tool" "$work/long" "$out" >"$work/out" 2>"$work/err" &
    local pid=$!
    set +m
    for _ in $(seq 1 1000); do
        [ -e "$out/STUDIES" ] && break
        sleep 0.01
    done
    kill -"$signal" -- -"$pid" 2>/dev/null
    wait "$pid"
    local status=$?
    [ "$status" -gt 128 ] || fail "$signal: exited $status, not by the signal: $(cat "$work/err")"
    [ -e "$out" ] && fail "$signal: OUTDIR left behind"
}
# A card of six hours of flat signal: long enough to be stopped while it runs.
mkdir -p "$work/long"
{
    printf '3   250   3   8   8   0   2   '
    head -c $((512 - 32)) /dev/zero
    head -c 5120 /dev/zero | tr '\0' '\377'
    head -c $((6 * 3600 * 250 * 3)) /dev/zero
} >"$work/long/ZAZUDI.ECG"
stop INT "$work/out4"
stop TERM "$work/out5"

[ -z "$(ls -A "$TMPDIR")" ] || fail "work folders left: $(ls -A "$TMPDIR")"
exit $((failures > 0))
