#!/bin/bash
# zazudi-process as a user runs it: the usage on standard output when asked, on standard error
# after a command line it cannot run; an input it refuses names the user's file and leaves OUTDIR
# absent; a read-only OUTDIR is refused, a folder of other files told; each stage is named as it
# starts; a run stopped by any signal, to the program or to its child, or by a failed write takes
# back the OUTDIR it made or what it added to a database, and says so in the user's language; no run
# leaves its work folder behind, and one that a killed run left is removed by the next.
# Usage: command_line_test.sh ZAZUDI-PROCESS CARD-FOLDER
set -u
tool="$1"
card="$2"
# A stopped child dumps no core.
ulimit -c 0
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

# The usage in the user's language: its first two lines.
while IFS=';' read -r language first second; do
    LANGUAGE="$language" run 0 --help
    [ "$(head -2 "$work/out")" = "$first
$second" ] || fail "--help, $language: $(head -2 "$work/out")"
done <<'EOF_CASES'
en;usage: zazudi-process [-h | --help] [--version] [--threads N] [--] INPUT OUTDIR;  INPUT        a memory-card folder (holding ZAZUDI.ECG) or a recording file (.ecg)
es;uso: zazudi-process [-h | --help] [--version] [--threads N] [--] INPUT OUTDIR;  INPUT        la carpeta de una tarjeta de memoria (con ZAZUDI.ECG) o un archivo de grabación (.ecg)
it;uso: zazudi-process [-h | --help] [--version] [--threads N] [--] INPUT OUTDIR;  INPUT        la cartella di una scheda di memoria (con ZAZUDI.ECG) o un file di registrazione (.ecg)
EOF_CASES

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

# A command line refused names the word at fault in the user's language: LANGUAGE|TEXT.
mkdir -p "$work/cardfile"
while IFS='|' read -r language text; do
    LANGUAGE="$language" run 2 "$work/cardfile/ZAZUDI.ECG" "$work/out1"
    [ "$(head -1 "$work/err")" = "zazudi-process: $text" ] ||
        fail "card file, $language: said instead: $(head -1 "$work/err")"
done <<EOF_CASES
en|INPUT $work/cardfile/ZAZUDI.ECG is a memory card's file: give the card's folder ($work/cardfile), not ZAZUDI.ECG
es|INPUT $work/cardfile/ZAZUDI.ECG es el archivo de una tarjeta de memoria: indique la carpeta de la tarjeta ($work/cardfile), no ZAZUDI.ECG
it|INPUT $work/cardfile/ZAZUDI.ECG è il file di una scheda di memoria: indichi la cartella della scheda ($work/cardfile), non ZAZUDI.ECG
pt|INPUT $work/cardfile/ZAZUDI.ECG é o arquivo de um cartão de memória: indique a pasta do cartão ($work/cardfile), não ZAZUDI.ECG
EOF_CASES
LANGUAGE=it run 2 --bogus "$work/card" "$work/out1"
grep -qxF "zazudi-process: opzione sconosciuta --bogus" "$work/err" || fail "--bogus, it: $(head -1 "$work/err")"
[ -e "$work/out1" ] && fail "a refused command line made OUTDIR"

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
# The file layer's failure is told whole in the user's language, the reason and the remedy too, with
# no English word of the file layer or the system: LANGUAGE|WHAT FAILED|WHAT TO DO.
while IFS='|' read -r language failed remedy; do
    LANGUAGE="$language" run 1 "$work/missing.ecg" "$work/out3"
    [ "$(cat "$work/err")" = "zazudi-process: $failed
zazudi-process: $remedy" ] || fail "missing input, $language: said instead: $(cat "$work/err")"
done <<EOF_CASES
en|The file $work/missing.ecg could not be opened: it does not exist.|Check the path and that its drive is connected.
es|No se pudo abrir el archivo $work/missing.ecg: no existe.|Compruebe la ruta y que su disco está conectado.
it|Impossibile aprire il file $work/missing.ecg: non esiste.|Controlli il percorso e che il disco sia collegato.
EOF_CASES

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
# A card of twelve hours of flat signal: long enough to be stopped while it runs (on one thread, some
# seconds past its acquisition).
mkdir -p "$work/long"
{
    printf '3   250   3   8   8   0   2   '
    head -c $((512 - 32)) /dev/zero
    head -c 5120 /dev/zero | tr '\0' '\377'
    head -c $((12 * 3600 * 250 * 3)) /dev/zero
} >"$work/long/ZAZUDI.ECG"
stop INT "$work/out4"
stop TERM "$work/out5"

[ -z "$(ls -A "$TMPDIR")" ] || fail "work folders left: $(ls -A "$TMPDIR")"

# A read-only folder is refused as it is, in the user's language whichever variable gives it.
mkdir -m 555 "$work/readonly"
while IFS='|' read -r variable value text; do
    env "$variable=$value" "$tool" "$card" "$work/readonly" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "read-only, $variable=$value: exited $status"
    grep -qxF "zazudi-process: $text ($work/readonly: 0555)" "$work/err" ||
        fail "read-only, $variable=$value: not said: $(cat "$work/err")"
done <<'EOF_CASES'
LANG|en_GB.UTF-8|the output folder is read-only
LANGUAGE|es|la carpeta de salida es de solo lectura
LC_MESSAGES|it_IT.UTF-8|la cartella di destinazione è di sola lettura
LC_ALL|pt_BR.UTF-8|a pasta de saída é somente leitura
EOF_CASES
[ "$(stat -c %a "$work/readonly")" = 555 ] || fail "read-only: rights changed to $(stat -c %a "$work/readonly")"
[ -z "$(ls -A "$work/readonly")" ] || fail "read-only: written into"

# A folder of the user's own files: the new database beside them is told, and the files stay.
mkdir -m 755 "$work/mine"
echo "mine" >"$work/mine/notes.txt"
run 0 "$card" "$work/mine"
grep -qF "zazudi-process: $work/mine holds other files: a new study database is started in it" "$work/err" ||
    fail "other files: not told: $(cat "$work/err")"
grep -qF "$work/mine: the folder's permissions change from 0755 to 0700" "$work/err" ||
    fail "other files: rights change not told: $(cat "$work/err")"
[ "$(cat "$work/mine/notes.txt")" = mine ] || fail "other files: the user's file changed"

# A database that was there: the first study, every stage named as it started.
db="$work/db"
run 0 "$card" "$db"
for stage in "Study creation" "ECG acquisition" "ECG pre-processing" "Beat detection" "Study analyses" \
    "Saving the study"; do
    grep -qxF "zazudi-process: $stage..." "$work/err" || fail "stage \"$stage\" not named: $(cat "$work/err")"
done
# What the database holds: its indexes and study files, not its log.
holds() { (cd "$db" && find . -path ./Traza -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(holds)

# One row per way a run into the database ends badly, stopped once its study stands acquired (its
# pre-processing named), in the language of the row: CASE|LANGUAGE|STAGE|STOPPED|TAKEN BACK.
while IFS='|' read -r how language stage stopped taken; do
    set -m
    if [ "$how" = write-fails ]; then
        # A file may not grow past 4 MB and a write beyond fails, as on a full disk.
        (trap '' XFSZ; ulimit -f 4096; exec env LANGUAGE="$language" "$tool" --threads 1 "$work/long" "$db") \
            >"$work/out" 2>"$work/err" &
    else
        LANGUAGE="$language" "$tool" --threads 1 "$work/long" "$db" >"$work/out" 2>"$work/err" &
    fi
    pid=$!
    set +m
    for _ in $(seq 1 3000); do
        grep -qF "$stage" "$work/err" && break
        sleep 0.01
    done
    case "$how" in
    int-program) kill -INT "$pid" ;;
    int-group) kill -INT -- -"$pid" ;;
    quit) kill -QUIT "$pid" ;;
    term) kill -TERM "$pid" ;;
    hup) kill -HUP "$pid" ;;
    kill-child) kill -KILL "$(pgrep -P "$pid")" ;;
    esac
    wait "$pid"
    status=$?
    if [ "$how" = write-fails ]; then
        [ "$status" -eq 1 ] || fail "$how: exited $status, not 1: $(cat "$work/err")"
    else
        [ "$status" -gt 128 ] || fail "$how: exited $status, not by the signal: $(cat "$work/err")"
        grep -qF "zazudi-process: $stopped" "$work/err" || fail "$how: the signal not told: $(cat "$work/err")"
        grep -qF "zazudi-process: $taken" "$work/err" || fail "$how: the take-back not told: $(cat "$work/err")"
    fi
    [ "$before" = "$(holds)" ] || fail "$how: the database changed: $(diff <(echo "$before") <(holds))"
done <<EOF_CASES
int-program|en|ECG pre-processing...|stopped by signal 2 (SIGINT)|taken back from $db: study 00000002
int-group|es|Pre-procesamiento de ECG...|detenido por la señal 2 (SIGINT)|se retiró de $db el estudio 00000002
quit|it|Pre-elaborazione dell'ECG...|fermato dal segnale 3 (SIGQUIT)|ritirato da $db lo studio 00000002
term|pt|Pré-processamento do ECG...|interrompido pelo sinal 15 (SIGTERM)|retirado de $db o estudo 00000002
hup|en|ECG pre-processing...|stopped by signal 1 (SIGHUP)|taken back from $db: study 00000002
kill-child|en|ECG pre-processing...|stopped by signal 9 (SIGKILL)|taken back from $db: study 00000002
write-fails|en|ECG acquisition...||
EOF_CASES
[ -z "$(ls -A "$TMPDIR")" ] || fail "work folders left: $(ls -A "$TMPDIR")"

# A run killed outright: nothing of it can clean up, its child goes with it, and the next run removes
# the work folder it left.
set -m
"$tool" "$work/long" "$work/killed" >"$work/out" 2>"$work/err" &
pid=$!
set +m
for _ in $(seq 1 3000); do
    grep -qF "ECG acquisition..." "$work/err" && break
    sleep 0.01
done
child=$(pgrep -P "$pid")
kill -KILL "$pid"
wait "$pid" 2>/dev/null
for _ in $(seq 1 500); do
    kill -0 "$child" 2>/dev/null || break
    sleep 0.01
done
kill -0 "$child" 2>/dev/null && fail "killed: its child runs on"
left=$(ls -A "$TMPDIR")
[ -n "$left" ] || fail "killed: no work folder left to clean"
run 1 "$work/missing.ecg" "$work/out6"
grep -qxF "zazudi-process: removed $TMPDIR/$left, the work folder of an interrupted run" "$work/err" ||
    fail "killed: the left work folder not removed: $(cat "$work/err")"
[ -z "$(ls -A "$TMPDIR")" ] || fail "killed: work folders left: $(ls -A "$TMPDIR")"
exit $((failures > 0))
