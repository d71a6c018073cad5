#!/bin/bash
# OpenGL calls per frame, the library (X11 backend, GLX) against SDL2's
# renderer (its OpenGL back end, batching on), counted the same way for
# both: each program runs under apitrace on a private Xvfb display (Mesa
# llvmpipe) and draws three frames of one workload; the calls of the second
# frame are counted from the trace (after the second glXSwapBuffers, up to
# and with the third). apitrace does not record client-array pointer calls
# where they are made (it writes them again, marked "fake", before each draw
# that reads the arrays), so those are left out on both sides.
# Usage: bench/glcalls/count.sh <X11 build folder configured with -DKELMO_BUILD_BENCH=ON>
# Installs Debian's apitrace, libsdl2-dev and libsdl2-ttf-dev when missing.
set -euo pipefail
build=${1:?X11 build folder}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
font=${KELMO_BENCH_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
packages=()
command -v apitrace >/dev/null || packages+=(apitrace apitrace-tracers)
pkg-config --exists sdl2 SDL2_ttf || packages+=(libsdl2-dev libsdl2-ttf-dev)
if [ ${#packages[@]} -gt 0 ]; then
    sudo=$([ "$(id -u)" = 0 ] || echo sudo)
    $sudo apt-get install -y --no-install-recommends "${packages[@]}" >/dev/null
fi
cmake --build "$build" --target kelmo_gl_calls >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++17 -o "$work/sdl2_gl_calls" "$here/Sdl2Calls.cpp" \
    $(pkg-config --cflags --libs sdl2 SDL2_ttf)

# calls <name> <program> <workload>: "<calls> <draw calls>" of the second frame.
calls() {
    local trace=$work/$1.trace
    "$root/tests/x11/with_private_x.sh" apitrace trace -o "$trace" "$2" "$3" "$font" \
        >/dev/null 2>&1
    apitrace dump --arg-names=no "$trace" | awk '
        /^[0-9]+ / && !/\/\/ fake$/ {
            if (swaps == 2) { all++; if ($2 ~ /^glDraw/) draws++ }
            if ($2 ~ /^glXSwapBuffers\(/) swaps++
        }
        END { printf "%d %d\n", all, draws }'
}

echo "| work (one frame: clear, draws, present) | library: OpenGL calls | draw calls | SDL2 renderer: OpenGL calls | draw calls |"
echo "|---|---|---|---|---|"
row() { # row <label> <library workload> <SDL2 workload>
    read -r la ld < <(calls "library-$2" "$build/bench/kelmo_gl_calls" "$2")
    read -r sa sd < <(calls "sdl2-$3" "$work/sdl2_gl_calls" "$3")
    echo "| $1 | $la | $ld | $sa | $sd |"
}
row "10 000 sprites, one by one (SDL2: SDL_RenderCopyF)" sprites sprites
row "10 000 sprites in a batch (SDL2: SDL_RenderCopyF)" batch sprites
row "1000 circle shapes (SDL2: SDL_RenderGeometry each)" circles circles
row "2000 glyphs of 16 px (SDL2: a glyph atlas, one SDL_RenderGeometry)" text text
