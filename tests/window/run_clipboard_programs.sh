#!/usr/bin/env bash
# The clipboard between processes: one program sets a text and keeps running,
# another reads it; a third replaces it and a fourth reads the new one while
# both setters still run. Under Wine (or, with env for <wine>, natively).
# Usage: run_clipboard_programs.sh <wine> <clipboard program>
set -u
wine=$1
program=$2
work=$(mktemp -d)
cd "$work" || exit 1
setters=()
finish() {
    touch done
    for pid in "${setters[@]}"; do
        wait "$pid"
    done
    cd / && rm -rf "$work"
}
# Starts a setter of text $1 and waits until it says it is ready.
start_setter() {
    "$wine" "$program" set "$1" &
    setters+=($!)
    local deadline=$((SECONDS + 60))
    until [ -s "ready$1" ]; do
        if [ $SECONDS -ge $deadline ]; then
            echo "the program setting text $1 did not get ready"
            return 1
        fi
        sleep 0.05
    done
}
status=1
if start_setter 0 && "$wine" "$program" check 0 && start_setter 1 && "$wine" "$program" check 1; then
    status=0
fi
finish
[ $status -eq 0 ] && echo "both texts read by other processes"
exit $status
