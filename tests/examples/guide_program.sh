#!/usr/bin/env bash
# The first project of the guide (docs/getting-started.md: guide/CMakeLists.txt
# here) around examples/sprite.cpp, built as a reader would against the
# packages installed in <build>/native-install, <build>/x11-install and
# <build>/mingw-install (the consumer stage of .ci/test makes them): over the
# stand-in, run headless with its 8th frame compared to the example's
# picture; on the X11 backend, run on a private Xvfb with a screenshot
# compared the same way and ended with Escape; with MinGW, the same under
# Wine.
# Usage: guide_program.sh <build folder>. Ends with 0 when both ran right.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/../support/x_screen.sh"
build=$(cd "$1" && pwd)
picture="$root/docs/images/example-sprite.png"
colour=40,110,60

project() { # project <name> <cmake args...>: the guide's project, built
    local name=$1
    shift
    local source="$build/guide-$name-src" dir="$build/guide-$name"
    rm -rf "$source" "$dir"
    mkdir -p "$source"
    cp "$here/guide/CMakeLists.txt" "$source/"
    cp "$root/examples/sprite.cpp" "$source/main.cpp"
    cmake -S "$source" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" >"$dir.build.log" 2>&1 || { cat "$dir.build.log"; return 1; }
}

project native -DCMAKE_PREFIX_PATH="$build/native-install" || exit 1
project x11 -DCMAKE_PREFIX_PATH="$build/x11-install" || exit 1
project mingw -DCMAKE_PREFIX_PATH="$build/mingw-install" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" || exit 1

bash "$here/standin_example.sh" "$build/guide-native/hello" \
    "$build/native/tests/examples/example_check" "$picture" "$colour" || exit 1
echo "ok: the guide's program natively over the stand-in"

"$root/tests/x11/with_private_x.sh" bash "$here/native_program_check.sh" "$build/guide-x11/hello" \
    "$build/x11/tests/examples/example_check" "$picture" "$colour" "KELMO sprite" \
    "$build/guide-x11/checks" || exit 1
echo "ok: the guide's program natively on the X11 backend"

source "$root/.ci/wine-session.sh"
wine_session_start "$build/mingw"
cd "$build/guide-mingw"
"$WINE" ./hello.exe &
pid=$!
rc=1
if wait_for_window "KELMO sprite"; then
    sleep 1.5
    xwd -root -silent >screen.xwd
    result=$("$WINE" "$build/mingw/tests/examples/example_check.exe" screen.xwd "$picture" "$colour" |
        tr -d '\r')
    rc=${PIPESTATUS[0]}
    echo "$result"
    read -r x y w h < <(client_area "$result")
    [ -n "${x:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1 && sleep 0.3 &&
        xdotool key Escape
fi
wait_for_exit "$pid" 20
status=$?
wine_session_stop
[ $rc -eq 0 ] && [ $status -eq 0 ] && echo "ok: the guide's program under Wine" && exit 0
echo "FAILED: the guide's program under Wine (picture check $rc, exit status $status)"
exit 1
