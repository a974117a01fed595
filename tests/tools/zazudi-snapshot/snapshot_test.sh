#!/bin/bash
# zazudi-snapshot as a developer runs it, on a study processed from the 6-minute card excerpt of
# MIT-BIH record 101: every renderer writes its pictures, the data folder given is left exactly as
# it was (only a copy is opened), a missing or unprocessed study and a bad command line are refused.
# Usage: snapshot_test.sh ZAZUDI-PROCESS ZAZUDI-SNAPSHOT CARD-FOLDER PICTURE...
set -u
process="$1"
snapshot="$2"
card="$3"
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp" XDG_DATA_HOME="$work/home/share" XDG_CONFIG_HOME="$work/home/config"
# Qt makes a runtime folder of its own where none is set.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$TMPDIR"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$process" "$card" "$work/data" >/dev/null || { echo "FAIL: the study could not be processed" >&2; exit 1; }
study=$(cd "$work/data" && ls [0-9]*.study | head -1)
study=${study%.study}
fingerprint() { (cd "$work/data" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(fingerprint)

for language in en es; do
    out="$work/pictures-$language"
    "$snapshot" "$work/data" "$study" "$out" --lang "$language" >"$work/out" 2>"$work/err" ||
        fail "$language: exited $?: $(cat "$work/err")"
    for picture in "$@"; do
        [ -s "$out/$picture.png" ] || fail "$language: no $picture.png"
        grep -qF "$out/$picture.png" "$work/out" || fail "$language: $picture.png not named on standard output"
    done
done
[ "$before" = "$(fingerprint)" ] || fail "the data folder changed"
[ -e "$work/home" ] && fail "the user's folders were touched"

"$snapshot" "$work/data" 999 "$work/none" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a missing study: not exit status 1"
grep -qF "00000999" "$work/err" || fail "a missing study: not named: $(cat "$work/err")"

"$snapshot" "$work/data" "$study" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "two words: not exit status 2"
grep -q '^usage: zazudi-snapshot' "$work/err" || fail "two words: no usage on standard error"

"$snapshot" "$work/missing" "$study" "$work/none" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a missing data folder: not exit status 1"
grep -qF "$work/missing" "$work/err" || fail "a missing data folder: not named: $(cat "$work/err")"

[ -z "$(ls -A "$TMPDIR")" ] || fail "scratch folders left behind: $(ls -A "$TMPDIR")"
exit $((failures > 0))
