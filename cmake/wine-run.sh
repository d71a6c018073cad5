#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest: wine-run.sh <program> [args...].
# The program's output goes through a file and is printed when it ends: the
# desktop process that Wine starts for a session's first window inherits the
# program's standard handles and stays a while after the program, and ctest
# would wait for it to let go of an output pipe.
wine=
for candidate in /usr/bin/wine64 /usr/bin/wine /usr/lib/wine/wine64; do
    if [ -x "$candidate" ]; then
        wine=$candidate
        break
    fi
done
[ -n "$wine" ] || { echo "wine-run.sh: no Wine found" >&2; exit 127; }
output=$(mktemp) || exit 1
"$wine" "$@" >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit $status
