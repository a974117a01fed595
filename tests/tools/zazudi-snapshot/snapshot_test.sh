#!/bin/bash
# zazudi-snapshot as a developer runs it, on a study processed from the 6-minute card excerpt of
# MIT-BIH record 101: every renderer writes its pictures, whose texts are in the language asked for;
# the data folder given is left exactly as it was (only a copy is opened); a missing study, an
# unreadable DATA, an unwritable OUTDIR and a bad command line are refused in one line that names the
# user's folder, in the user's language, the usage after a bad command line in the same; a run stopped by a signal, or killed, leaves no copy of the
# data in the temporary folder.
# Usage: snapshot_test.sh ZAZUDI-PROCESS ZAZUDI-SNAPSHOT CARD-FOLDER PICTURE...
set -u
# The user's language is English unless a case sets another.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
ulimit -c 0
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

"$process" "$card" "$work/data" >/dev/null 2>"$work/err" ||
    { echo "FAIL: the study could not be processed: $(cat "$work/err")" >&2; exit 1; }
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

# The windows' texts are those of the language asked for: the main window's menus, the acquisition
# dialog's buttons.
while IFS='|' read -r language picture text; do
    grep -qxF "$picture	$text" "$work/pictures-$language/texts.txt" ||
        fail "$language: $picture does not show \"$text\": $(grep "^$picture	" "$work/pictures-$language/texts.txt")"
done <<'EOF_TEXTS'
en|main-window|&Study
es|main-window|&Estudio
en|acquire-dialog|Cancel
es|acquire-dialog|Cancelar
EOF_TEXTS
# No Spanish window text in the English pictures but what both languages write alike.
spanish_only=$(comm -23 <(cut -f2 "$work/pictures-es/texts.txt" | sort -u) <(cut -f2 "$work/pictures-en/texts.txt" | sort -u) | wc -l)
[ "$spanish_only" -gt 50 ] || fail "the Spanish pictures hold only $spanish_only texts the English ones do not"

# The printed full-disclosure page runs to the end of the recording with its samples: read in whole
# blocks only, its last 16 s (the recording's last, partial block) were a flat line. On the last
# line that crosses the page, the lowest trace's last QRS (a column of 12 inked pixels or more)
# stands within 3 s (220 of the line's 2200 pixels) of where the trace ends.
flat=$(python3 - "$work/pictures-en/report-view-full-disclosure-print.png" <<'EOF_PNG'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    pos += 12 + n
    if kind == b'IHDR':
        w, h, _, ctype = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
bpp = {2: 3, 6: 4}[ctype]
raw, stride, dark, prev, i = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp), 0
for _ in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a, b, c = (line[x - bpp] if x >= bpp else 0), prev[x], (prev[x - bpp] if x >= bpp else 0)
        p = a + b - c
        predictor = [0, a, b, (a + b) // 2,
                     a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c]
        line[x] = (line[x] + predictor[f]) & 255
    dark.append([sum(line[x * bpp:x * bpp + 3]) < 384 for x in range(w)])
    prev = line
bottom = max(y for y in range(h) if any(dark[y][w // 2:w - 2]))
counts = [sum(dark[y][x] for y in range(bottom - 30, bottom + 1)) for x in range(2, w - 2)]
print(max(x for x, n in enumerate(counts) if n > 0) - max(x for x, n in enumerate(counts) if n >= 12))
EOF_PNG
)
[ -n "$flat" ] && [ "$flat" -le 220 ] ||
    fail "the full-disclosure page ends in a flat line of $flat pixels after its last QRS"

# Each fault of the arguments: one line, naming the user's folder, in the user's language, and
# nothing made or copied.
mkdir -m 555 "$work/locked"
: >"$work/afile"
mkdir -m 000 "$work/unreadable"
# Root reads and writes whatever the rights say: the run drops that power first.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then setpriv --bounding-set=-dac_override,-dac_read_search "$@"; else "$@"; fi
}
while IFS='|' read -r variable value data number out text; do
    as_user env "$variable=$value" "$snapshot" "$data" "$number" "$out" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$text: exited $status, not 1"
    [ "$(cat "$work/err")" = "zazudi-snapshot: $text" ] || fail "$text: said instead: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "$text: wrote to standard output"
done <<EOF_CASES
LANG|en_US.UTF-8|$work/data|999|$work/none|there is no study 00000999 in $work/data
LANGUAGE|es|$work/data|999|$work/none|no hay ningún estudio 00000999 en $work/data
LC_MESSAGES|it_IT.UTF-8|$work/data|999|$work/none|non c'è nessuno studio 00000999 in $work/data
LC_ALL|pt_BR.UTF-8|$work/data|999|$work/none|não há nenhum estudo 00000999 em $work/data
LANG|en_US.UTF-8|$work/missing|$study|$work/none|DATA $work/missing does not exist
LANG|en_US.UTF-8|$work/afile|$study|$work/none|DATA $work/afile is not a folder
LANG|en_US.UTF-8|$work/unreadable|$study|$work/none|DATA $work/unreadable cannot be read: Permission denied
LANGUAGE|es|$work/data|$study|$work/locked|OUTDIR $work/locked no admite escritura: Permission denied
LANG|en_US.UTF-8|$work/data|$study|$work/afile|OUTDIR $work/afile is not a folder
EOF_CASES
[ -e "$work/none" ] && fail "OUTDIR made for a run that could not be made"
[ -z "$(ls -A "$work/locked")" ] || fail "written into a read-only OUTDIR"

"$snapshot" "$work/data" "$study" >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "two words: not exit status 2"
grep -q '^usage: zazudi-snapshot' "$work/err" || fail "two words: no usage on standard error"

# The usage in the user's language: its first two lines, the second lined up under the first.
while IFS=';' read -r language first second; do
    LANGUAGE="$language" "$snapshot" --help >"$work/out" 2>"$work/err"
    [ $? -eq 0 ] || fail "--help, $language: not exit status 0"
    [ "$(head -2 "$work/out")" = "$first
$second" ] || fail "--help, $language: $(head -2 "$work/out")"
    [ -s "$work/err" ] && fail "--help, $language: wrote to standard error"
done <<'EOF_USAGE'
en;usage: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events];       zazudi-snapshot -h | --help | --version
es;uso: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events];     zazudi-snapshot -h | --help | --version
pt;uso: zazudi-snapshot DATA STUDY OUTDIR [--lang xx] [--report-lang xx] [--printed-events];     zazudi-snapshot -h | --help | --version
EOF_USAGE

# A command line refused in the user's language, the usage after it in the same:
# LANGUAGE|WORDS|WHAT IS SAID|THE USAGE'S FIRST WORD.
while IFS='|' read -r language words text usage; do
    # The words unquoted: split as the shell splits what the user types.
    LANGUAGE="$language" "$snapshot" $words >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "$text: exited $status, not 2"
    [ "$(head -1 "$work/err")" = "zazudi-snapshot: $text" ] || fail "$text: said instead: $(head -1 "$work/err")"
    [ "$(sed -n '2s/ .*//p' "$work/err")" = "$usage" ] || fail "$text: the usage not in $language: $(sed -n 2p "$work/err")"
    [ -s "$work/out" ] && fail "$text: wrote to standard output"
done <<EOF_REFUSED
en|$work/data x1 $work/none|STUDY is not a study number: x1|usage:
es|--lang fr $work/data $study $work/none|idioma desconocido «fr» (en, es, it o pt)|uso:
es|$work/data $study $work/none more|se dieron más palabras que DATA, STUDY y OUTDIR|uso:
pt|$work/data $study|são necessários DATA, STUDY e OUTDIR|uso:
it|--size 2 $work/data $study $work/none|opzione sconosciuta --size|uso:
EOF_REFUSED

"$snapshot" "$work/missing" "$study" "$work/none" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a missing data folder: not exit status 1"
grep -qF "$work/missing" "$work/err" || fail "a missing data folder: not named: $(cat "$work/err")"

[ -z "$(ls -A "$TMPDIR")" ] || fail "scratch folders left behind: $(ls -A "$TMPDIR")"

# start OUTDIR: a run in a process group of its own, once its first picture is written; its
# process number in $pid.
start() {
    set -m
    "$snapshot" "$work/data" "$study" "$1" --lang en >"$work/out" 2>"$work/err" &
    pid=$!
    set +m
    for _ in $(seq 1 3000); do
        [ -s "$work/out" ] && break
        sleep 0.01
    done
}
# A run stopped by a signal, to the program alone or to its group: the copy of the data goes.
while read -r signal target number; do
    start "$work/stopped"
    if [ "$target" = group ]; then kill -"$signal" -- -"$pid"; else kill -"$signal" "$pid"; fi
    wait "$pid"
    status=$?
    [ "$status" -eq $((128 + number)) ] || fail "$signal to the $target: exited $status: $(cat "$work/err")"
    grep -qxF "zazudi-snapshot: stopped by signal $number (SIG$signal)" "$work/err" ||
        fail "$signal to the $target: not said: $(cat "$work/err")"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$signal to the $target: the copy left behind: $(ls -A "$TMPDIR")"
done <<'EOF_SIGNALS'
INT program 2
INT group 2
TERM program 15
HUP program 1
EOF_SIGNALS

# A run killed outright: its child goes with it, and the next run removes the copy it left.
start "$work/killed"
child=$(pgrep -P "$pid")
kill -KILL "$pid"
wait "$pid" 2>/dev/null
for _ in $(seq 1 500); do
    kill -0 "$child" 2>/dev/null || break
    sleep 0.01
done
left=$(ls -A "$TMPDIR")
[ -n "$left" ] || fail "killed: no copy left to clean"
"$snapshot" "$work/data" 999 "$work/none" >/dev/null 2>"$work/err"
grep -qxF "zazudi-snapshot: removed $TMPDIR/$left, the work folder of an interrupted run" "$work/err" ||
    fail "killed: the copy left not removed: $(cat "$work/err")"
[ -z "$(ls -A "$TMPDIR")" ] || fail "killed: scratch folders left behind: $(ls -A "$TMPDIR")"
exit $((failures > 0))
