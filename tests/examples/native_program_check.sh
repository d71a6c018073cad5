#!/usr/bin/env bash
# One program on the X11 backend, on the X screen that DISPLAY names: once
# its window of that title is on the screen, an X screenshot is compared with
# the picture by example_check (the client area found by its clear colour);
# then the window gets the keyboard focus and the Escape key must end the
# program with status 0. The screenshot and the program's output stay in
# <scratch folder>.
# Usage: native_program_check.sh <program> <example_check> <picture> <r,g,b> <title> <scratch folder>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/x_screen.sh"
program=$1 check=$2 picture=$3 colour=$4 title=$5 scratch=$6
name=$(basename "$program")
mkdir -p "$scratch"
cd "$(dirname "$program")" || exit 1
"./$name" >"$scratch/$name-stdout.txt" 2>"$scratch/$name-stderr.txt" &
pid=$!
if ! wait_for_window "$title"; then
    echo "FAILED: $name: no window \"$title\" on the screen"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 1
fi
# The first frames reach the screen at the program's pace: the screen is
# compared until it shows the picture, for up to 20 seconds.
compare_screen() {
    xwd -root -silent >"$scratch/$name.xwd" &&
        result=$("$check" "$scratch/$name.xwd" "$picture" "$colour")
}
rc=0
if eventually 20 compare_screen; then
    echo "ok: $name: $result"
else
    echo "FAILED: $name: $result"
    rc=1
fi
# Without a window manager the focus goes where it is put.
xdotool search --name "^$title\$" windowfocus --sync 2>/dev/null
xdotool key Escape
wait_for_exit "$pid" 20
status=$?
if [ $status -eq 0 ]; then
    echo "ok: $name: Escape ended it with status 0"
else
    echo "FAILED: $name: Escape did not end it with status 0 (got $status)"
    rc=1
fi
exit $rc
