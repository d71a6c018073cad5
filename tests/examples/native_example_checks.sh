#!/usr/bin/env bash
# The portable examples on the X11 backend, on the X screen that DISPLAY
# names (with_private_x.sh gives each run its own Xvfb). Each example is
# started in its folder; once its window is on the screen, an X screenshot is
# compared with the example's picture in docs/images by example_check (the
# client area found by its clear colour); then the window gets the keyboard
# focus and the Escape key must end it with status 0.
# Usage: native_example_checks.sh <x11 build folder>. Ends with 0 when every
# check passed; the screenshots stay in <build>/example-native-checks/.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/../support/x_screen.sh"
build=$(cd "$1" && pwd)
check="$build/tests/examples/example_check"
scratch="$build/example-native-checks"
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0

failed() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

while IFS='|' read -r example colour title; do
    case "$example" in '' | '#'* | win32) continue ;; esac
    cd "$build/examples"
    "./kelmo-example-$example" >"$scratch/$example-stdout.txt" 2>"$scratch/$example-stderr.txt" &
    pid=$!
    if ! wait_for_window "$title"; then
        failed "$example: no window \"$title\" on the screen"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        continue
    fi
    sleep 1
    screen="$scratch/$example.xwd"
    xwd -root -silent >"$screen"
    if result=$("$check" "$screen" "$root/docs/images/example-$example.png" "$colour"); then
        echo "ok: $example: $result"
    else
        failed "$example: $result"
    fi
    # Without a window manager the focus goes where it is put.
    xdotool search --name "^$title\$" windowfocus --sync 2>/dev/null
    xdotool key Escape
    wait_for_exit "$pid" 20
    status=$?
    if [ $status -eq 0 ]; then
        echo "ok: $example: Escape ended it with status 0"
    else
        failed "$example: Escape did not end it with status 0 (got $status)"
    fi
done <"$here/examples.txt"

echo "screenshots of the examples on the X11 backend: $scratch"
[ $failures -eq 0 ]
