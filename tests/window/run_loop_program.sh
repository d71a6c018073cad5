#!/usr/bin/env bash
# Runs the loop program under Wine (or, with env for <wine>, natively) and
# closes its window from a second process; passes when the program ends by
# itself with status 0.
# Usage: run_loop_program.sh <wine> <loop program> <closer>
set -u
wine=$1
"$wine" "$2" &
program=$!
"$wine" "$3" Hello
closer=$?
for _ in $(seq 300); do
    if ! kill -0 "$program" 2>/dev/null; then
        wait "$program"
        status=$?
        echo "closer $closer, program $status"
        [ "$closer" -eq 0 ] && [ "$status" -eq 0 ]
        exit
    fi
    sleep 0.1
done
kill "$program"
echo "the program did not end after the click (closer $closer)"
exit 1
