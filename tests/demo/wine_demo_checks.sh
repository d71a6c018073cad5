#!/usr/bin/env bash
# The MinGW demo under Wine on the X screen of a running Wine session
# (.ci/wine-session.sh: DISPLAY, WINEPREFIX and WINE set):
# - started beside its pictures, it shows the main window with its "Quit"
#   button on the screen (checked in an X screenshot; Wine does not copy the
#   views' OpenGL frames to the screen, demo_scene_tests checks those
#   in-process), and a click on "Quit" with xdotool ends it with status 0
#   and nothing printed on standard error;
# - started in a folder without its pictures, it ends with status 1 and the
#   image loader's line ending in "Unable to open file".
# Usage: wine_demo_checks.sh <MinGW build folder>. Ends with 0 when every check
# passed; the screenshot stays in <build>/demo-wine-checks/screen.xwd.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/x_screen.sh"
build=$(cd "$1" && pwd)
WINE=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
demo="$build/app/kelmo-demo.exe"
scratch="$build/demo-wine-checks"
rm -rf "$scratch"
mkdir -p "$scratch/empty/resources"
failures=0

check() { # check <description> <command...>
    local description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description"
        failures=$((failures + 1))
    fi
}

# Red, green and blue of a pixel of an XWD screenshot: a ZPixmap of 24 or 32
# bits per pixel, least significant byte first (what xwd gives for Xvfb at
# depth 24), rows of the header's bytes per line.
pixel() { # pixel <file> <x> <y>
    local header
    read -r -a header < <(od -An -tu4 --endian=big -N 80 -v "$1" | tr -s ' \n' ' ')
    local offset=$((header[0] + header[19] * 12 + $3 * header[12] + $2 * header[11] / 8))
    local bgr
    read -r -a bgr < <(od -An -tu1 -j "$offset" -N 3 -v "$1")
    echo "${bgr[2]} ${bgr[1]} ${bgr[0]}"
}

differ() { [ "$(pixel "$screen" "$1" "$2")" != "$(pixel "$screen" "$3" "$4")" ]; }

# Pixels of the "Quit" text: dark ones on the button's light face.
dark_pixels_in_button() {
    local count=0 x y r g b
    for ((y = 667; y < 698; y += 1)); do
        for ((x = 770; x < 838; x += 2)); do
            read -r r g b < <(pixel "$screen" "$x" "$y")
            [ $((r + g + b)) -lt 200 ] && count=$((count + 1))
        done
    done
    echo "$count dark pixels in the button" >&2
    [ "$count" -gt 10 ]
}


# 1. The demo beside its pictures, on the screen, ended with "Quit".
cd "$build/app"
"$WINE" "$demo" 2>"$scratch/quit-stderr.txt" &
demo_pid=$!
check "the main window \"KELMO Win32\" is on the screen" wait_for_window "KELMO Win32"
screen="$scratch/screen.xwd"
# The frame, the client area and the button, once Wine has drawn them all.
drawn() {
    xwd -root -silent >"$screen" && differ 208 692 100 100 && differ 400 210 208 692 &&
        differ 803 672 208 692 && dark_pixels_in_button 2>/dev/null
}
eventually 20 drawn
# The client area starts at +203+222; the button's centre is at 803,682.
check "the main window's client area differs from the desktop" differ 208 692 100 100
check "the caption differs from the client area" differ 400 210 208 692
check "the button's face differs from the client area" differ 803 672 208 692
check "the button shows its text" dark_pixels_in_button
xdotool mousemove 803 682 click 1
wait_for_exit $demo_pid 30
status=$?
check "a click on Quit ends the demo with status 0 (got $status)" [ $status -eq 0 ]
check "nothing on standard error: $(tr -d '\r' <"$scratch/quit-stderr.txt")" \
    [ ! -s "$scratch/quit-stderr.txt" ]

# 2. The demo without its pictures.
cd "$scratch/empty"
"$WINE" "$demo" 2>"$scratch/missing-stderr.txt" &
wait_for_exit $! 60
status=$?
check "a missing resources/image1.jpg ends the demo with status 1 (got $status)" [ $status -eq 1 ]
line=$(tr -d '\r' <"$scratch/missing-stderr.txt" | grep -v '^$' | tail -n 1)
check "the last line is the loader's: $line" \
    [ "$line" = 'Failed to load image "resources/image1.jpg". Reason: Unable to open file' ]

echo "screenshot of the demo under Wine: $screen"
[ $failures -eq 0 ]
