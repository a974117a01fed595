#!/bin/sh
# Installs, from Debian's packages and only when missing, what the build and the tests need.
# Runs as root on a fresh Debian 12 machine (or through sudo when not root).
set -eu

PACKAGES="cmake ninja-build g++ python3 qt6-base-dev libpugixml-dev libzip-dev zlib1g-dev gettext
libgtest-dev libgmock-dev libbenchmark-dev locales xvfb xauth clang libclang-rt-14-dev fonts-liberation
poppler-utils qt6-translations-l10n desktop-file-utils"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Another install running at the same time holds the package locks: wait for it (up to ten
# minutes) instead of failing at once.
apt_get() {
    as_root apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# The update takes the package lists' lock, which not every apt waits for even with the timeout:
# tried again while another process holds it, for the same ten minutes.
update_lists() {
    tries=0
    while :; do
        if output=$(apt_get update -q 2>&1); then
            echo "$output"
            return 0
        fi
        echo "$output"
        case "$output" in
            *"Could not get lock"*) ;;
            *) return 1 ;;
        esac
        tries=$((tries + 1))
        [ "$tries" -lt 60 ] || return 1
        echo "setup: the package lists are locked by another process, waiting"
        sleep 10
    done
}

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    update_lists || echo "setup: apt-get update failed, trying the cached package lists"
    # shellcheck disable=SC2086
    apt_get install -y -q --no-install-recommends $missing
fi

# The number-format tests run once under a decimal-comma locale.
if ! locale -a 2>/dev/null | grep -qi '^es_ES\.utf-\?8$'; then
    echo "setup: generating es_ES.UTF-8"
    if [ -f /etc/locale.gen ] && grep -q 'es_ES.UTF-8 UTF-8' /etc/locale.gen; then
        as_root sed -i 's/^# *es_ES.UTF-8 UTF-8/es_ES.UTF-8 UTF-8/' /etc/locale.gen
        as_root locale-gen
    else
        as_root localedef -i es_ES -f UTF-8 es_ES.UTF-8
    fi
fi
