#!/usr/bin/env bash
# The portable examples on the X11 backend, on the X screen that DISPLAY
# names (with_private_x.sh gives each run its own Xvfb), each checked by
# native_program_check.sh against its picture in docs/images.
# Usage: native_example_checks.sh <x11 build folder>. Ends with 0 when every
# check passed; the screenshots stay in <build>/example-native-checks/.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
scratch="$build/example-native-checks"
rm -rf "$scratch"
failures=0
while IFS='|' read -r example colour title; do
    case "$example" in '' | '#'* | win32) continue ;; esac
    bash "$here/native_program_check.sh" "$build/examples/kelmo-example-$example" \
        "$build/tests/examples/example_check" "$root/docs/images/example-$example.png" \
        "$colour" "$title" "$scratch" || failures=$((failures + 1))
done <"$here/examples.txt"
echo "screenshots of the examples on the X11 backend: $scratch"
[ $failures -eq 0 ]
