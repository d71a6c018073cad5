#!/usr/bin/env bash
# The native demo under valgrind's memcheck for a short run (20 presented
# frames with the stand-in's counter stepping per frame, then its close box):
# it must end with status 0, and no loss record (definitely or indirectly
# lost) and no memory error may have a frame in the project's own sources.
# Mesa's driver keeps allocations of its own until the process ends; those
# are not the project's and are not judged.
# Usage: memcheck_demo.sh <native build folder>. The log stays in
# <build>/demo-memcheck.log.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
log="$build/demo-memcheck.log"
cd "$build/app"
KELMO_STANDIN_PRESENT_STEP=0.025 KELMO_STANDIN_CLOSE_AFTER_PRESENTS=20 \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --num-callers=40 --fullpath-after= --suppressions="$root/tests/demo/memcheck.supp" \
    --log-file="$log" ./kelmo-demo
status=$?
echo "kelmo-demo under memcheck exited with status $status; log: $log"

source "$root/tests/demo/memcheck_judge.sh"
memcheck_judge "$log" "$root" || exit 1
[ $status -eq 0 ]
