#!/usr/bin/env bash
# The MinGW examples under Wine on the X screen of a running Wine session
# (.ci/wine-session.sh: DISPLAY, WINEPREFIX and WINE set). Each example is
# started in its folder; once its window is on the screen, an X screenshot is
# compared with the example's picture in docs/images by example_check.exe
# (the client area found by its clear colour, see ExampleCheck.cpp); the
# sprite example is then steered by a click and an arrow key; last, a click
# in the window and the Escape key must end each with status 0 and nothing
# printed on standard error.
# Usage: wine_example_checks.sh <MinGW build folder>. Ends with 0 when every
# check passed; the screenshots stay in <build>/example-wine-checks/.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/../support/x_screen.sh"
build=$(cd "$1" && pwd)
WINE=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
check="$build/tests/examples/example_check.exe"
scratch="$build/example-wine-checks"
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0

failed() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

pixel_is() { # pixel_is <description> <screenshot> <x> <y> <r,g,b>
    local result
    result=$("$WINE" "$check" "$2" --pixel "$3" "$4" "$5" | tr -d '\r')
    if [ "${PIPESTATUS[0]}" -eq 0 ]; then
        echo "ok: $1 ($result)"
    else
        failed "$1 ($result, expected $5)"
    fi
}

# shows <screenshot> <x> <y> <r,g,b>: takes a screenshot; whether that pixel
# of it has the colour.
shows() {
    xwd -root -silent >"$1" && "$WINE" "$check" "$1" --pixel "$2" "$3" "$4" >/dev/null 2>&1
}

# The sprite example's input: a click of the left button puts the ball under
# the cursor, and the right arrow held down (as a hand holds it) moves it
# away from there. Each screenshot is taken once the frame shows the change,
# or after 10 seconds.
sprite_input_checks() {
    local cx=$((x + 80)) cy=$((y + 60)) shot="$scratch/sprite-input.xwd"
    xdotool mousemove $cx $cy click 1
    eventually 10 shows "$shot" $cx $cy 250,130,30
    pixel_is "sprite: a click puts the ball's orange middle under the cursor" "$shot" $cx $cy 250,130,30
    pixel_is "sprite: the middle of the window is empty then" "$shot" $((x + w / 2)) $((y + h / 2)) 40,110,60
    xdotool keydown Right
    sleep 0.6
    xdotool keyup Right
    eventually 10 shows "$shot" $cx $cy 40,110,60
    pixel_is "sprite: the right arrow held down moves the ball from there" "$shot" $cx $cy 40,110,60
}

# compare_screen <example> <colour>: a screenshot compared with the example's
# picture; the comparison's line in $result.
compare_screen() {
    xwd -root -silent >"$screen"
    result=$("$WINE" "$check" "$screen" "$root/docs/images/example-$1.png" "$2" | tr -d '\r')
    return "${PIPESTATUS[0]}"
}


while IFS='|' read -r example colour title; do
    case "$example" in '' | '#'*) continue ;; esac
    cd "$build/examples"
    # The pointer away from where the window opens, so that no example sees
    # it move over its client area before the screenshot.
    xdotool mousemove 0 0
    "$WINE" "./kelmo-example-$example.exe" >"$scratch/$example-stdout.txt" \
        2>"$scratch/$example-stderr.txt" &
    pid=$!
    if ! wait_for_window "$title"; then
        failed "$example: no window \"$title\" on the screen"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        continue
    fi
    # The first frames reach the X screen at Wine's pace.
    screen="$scratch/$example.xwd"
    if eventually 20 compare_screen "$example" "$colour"; then
        echo "ok: $example: $result"
    else
        failed "$example: $result"
    fi
    # The middle of the client area, from "client area at <x> <y> size <w> <h>".
    read -r x y w h < <(client_area "$result")
    if [ "$example" = sprite ] && [ -n "${x:-}" ]; then
        sprite_input_checks
    fi
    if [ -n "${x:-}" ]; then
        xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
        eventually 5 focused_on "$title"
        xdotool key Escape
    fi
    wait_for_exit "$pid" 20
    status=$?
    if [ $status -eq 0 ]; then
        echo "ok: $example: Escape ended it with status 0"
    else
        failed "$example: Escape did not end it with status 0 (got $status)"
    fi
    if [ -s "$scratch/$example-stderr.txt" ]; then
        failed "$example: it printed on standard error: $(tr -d '\r' <"$scratch/$example-stderr.txt")"
    else
        echo "ok: $example: nothing on standard error"
    fi
done <"$here/examples.txt"

echo "screenshots of the examples under Wine: $scratch"
[ $failures -eq 0 ]
