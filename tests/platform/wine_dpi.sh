#!/usr/bin/env bash
# Runs Windows programs under Wine at 144 DPI: wine_dpi.sh <program> [args...]
# [-- <program> [args...]]... Wine's DPI is the LogPixels value of the
# prefix's user settings, read when a program starts; it is set for these
# runs and removed afterwards, so the other tests of the prefix stay at 96.
# Each program runs with KELMO_PROBE_DPI=144, through wine-run.sh as ctest
# runs the others.
runner="$(cd "$(dirname "$0")" && pwd)/../../cmake/wine-run.sh"
key='HKCU\Control Panel\Desktop'
bash "$runner" reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null || exit 1
trap 'bash "$runner" reg delete "$key" /v LogPixels /f >/dev/null' EXIT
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
