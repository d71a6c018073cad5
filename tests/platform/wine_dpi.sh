#!/usr/bin/env bash
# Runs Windows programs under Wine at 144 DPI: wine_dpi.sh <program> [args...]
# [-- <program> [args...]]... Wine's DPI is the LogPixels value of the
# prefix's user settings, read when a program starts; it is set for these
# runs and removed afterwards, so the other tests of the prefix stay at 96.
# Each program runs with KELMO_PROBE_DPI=144 and through wine-run.sh.
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../../cmake/wine-run.sh"
wine=
for candidate in /usr/bin/wine64 /usr/bin/wine /usr/lib/wine/wine64; do
    if [ -x "$candidate" ]; then
        wine=$candidate
        break
    fi
done
[ -n "$wine" ] || { echo "wine_dpi.sh: no Wine found" >&2; exit 127; }
key='HKCU\Control Panel\Desktop'
"$wine" reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 || exit 1
trap '"$wine" reg delete "$key" /v LogPixels /f >/dev/null 2>&1' EXIT
status=0
command=()
run() {
    [ ${#command[@]} -gt 0 ] || return 0
    KELMO_PROBE_DPI=144 bash "$runner" "${command[@]}" || status=1
    command=()
}
for argument in "$@"; do
    if [ "$argument" = "--" ]; then
        run
    else
        command+=("$argument")
    fi
done
run
exit $status
