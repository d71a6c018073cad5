#!/usr/bin/env bash
# One example on the stand-in with no display: the counter steps 25 ms per
# presented frame, the 8th frame is captured and the 10th gets a click on the
# close box. The example must end with 0, print nothing on standard error and
# its capture match the expected picture (see ExampleCheck.cpp). With KELMO_EXAMPLES_UPDATE=1 the capture
# becomes the expected picture instead.
# Usage: standin_example.sh <example program> <example_check> <expected.png> <r,g,b>
set -uo pipefail
program=$1 check=$2 expected=$3 colour=$4
name=$(basename "$program")
out="$(dirname "$program")/captures"
mkdir -p "$out"
errors="$out/$name-stderr.txt"
rm -f "$out/$name-"*.png "$errors"
KELMO_STANDIN_PRESENT_STEP=0.025 KELMO_STANDIN_CAPTURE_PRESENTS=8 \
    KELMO_STANDIN_CAPTURE_PREFIX="$out/$name-" KELMO_STANDIN_CLOSE_AFTER_PRESENTS=10 \
    timeout 60 "$program" 2>"$errors"
status=$?
if [ $status -ne 0 ]; then
    cat "$errors"
    echo "FAILED: $name ended with status $status"
    exit 1
fi
if [ -s "$errors" ]; then
    cat "$errors"
    echo "FAILED: $name printed the lines above on standard error"
    exit 1
fi
if [ "${KELMO_EXAMPLES_UPDATE:-0}" = 1 ]; then
    "$check" "$out/$name-8.png" "$expected" "$colour" --write
else
    "$check" "$out/$name-8.png" "$expected" "$colour"
fi
