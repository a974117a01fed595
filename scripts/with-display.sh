#!/bin/sh
# Runs a program on a virtual display of its own (Xvfb): scripts/with-display.sh PROGRAM [ARGS...]
# Ctrl-C, or a termination request to this script, asks the program to end and waits for it; the
# display goes only after the program is gone. (xvfb-run lets the terminal's Ctrl-C reach the
# display server too, which quits at once, and the workstation then dies on a broken connection
# before it can save and log its end.) Exits with the program's status.
set -eu
work=$(mktemp -d)
display=""
xvfb=""
program=""

stop_display() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_display EXIT

# A display number no server holds; the access cookie is this run's own, so that no other local
# user sees the patient's data on it.
number=99
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
done
display=":$number"
export XAUTHORITY="$work/Xauthority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "$display" . "$(mcookie)"

# A session of its own keeps the server out of the terminal's process group: Ctrl-C does not reach it.
setsid Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -auth "$XAUTHORITY" >"$work/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until [ -e "/tmp/.X11-unix/X$number" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$tries" -ge 100 ]; then
        echo "with-display: Xvfb did not start on $display:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done

DISPLAY=$display "$@" &
program=$!
# The terminal's Ctrl-C reaches the program itself, in the same process group, and this script only
# waits for it: passing it on as well would make a second request, which could arrive after the
# program stopped listening and kill it while it saves. A request sent to this script alone is
# passed on.
trap ':' INT
trap 'kill -TERM "$program" 2>/dev/null || true' TERM HUP
status=0
while :; do
    wait "$program" && status=0 || status=$?
    kill -0 "$program" 2>/dev/null || break
done
exit "$status"
