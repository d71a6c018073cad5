#!/usr/bin/env bash
# The hostile font tests under valgrind's memcheck: they must pass, and no
# memory error or loss record may have a frame in the project's own sources
# (the rasteriser itself is Debian's library there, which the sanitizer
# build does not instrument: memcheck sees its reads).
# Usage: memcheck_fonts.sh <native build folder>. The log stays in
# <build>/fonts-memcheck.log.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
log="$build/fonts-memcheck.log"
cd "$build/tests/draw"
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --num-callers=40 --fullpath-after= --suppressions="$root/tests/demo/memcheck.supp" \
    --log-file="$log" ./draw_tests --gtest_filter='HostileFonts.*' --gtest_brief=1
status=$?
echo "the hostile font tests under memcheck exited with status $status; log: $log"
source "$root/tests/demo/memcheck_judge.sh"
memcheck_judge "$log" "$root" || exit 1
[ $status -eq 0 ]
