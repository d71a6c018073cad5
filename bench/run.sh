#!/bin/bash
# Runs the benchmark and prints one table: for each workload the library's
# and the reference's CPU instructions (callgrind, llvmpipe single-threaded,
# each the difference between two counts of units so that set-up cancels)
# and wall time (median of interleaved runs, pinned to two processors; the
# wall ratio is the median of the ratios of the runs made one after the
# other), with the ratios and the goal each ratio is held to. The benchmark checks every
# run's output; when a check fails this script stops with its message.
# Usage: bench/run.sh <build folder configured with -DKELMO_BUILD_BENCH=ON>
# KELMO_BENCH_CPUS picks the two processors (default: the last two);
# KELMO_BENCH_DISPLAY_BASE the first X display number tried for the
# presenter's row (default 90; the first free one from there is taken).
set -euo pipefail
build=${1:?build folder}
bench=$build/bench/kelmo_bench
[ -x "$bench" ] || { echo "no $bench: configure with -DKELMO_BUILD_BENCH=ON and build kelmo_bench" >&2; exit 1; }

last=$(($(nproc) - 1))
cpus=${KELMO_BENCH_CPUS:-$((last > 0 ? last - 1 : 0)),$last}
wallRuns=${KELMO_BENCH_RUNS:-31}
declare -A wallLibrary wallReference wallRatio wallName
echo "== wall time: median of $wallRuns interleaved runs, pinned to processors $cpus" >&2
while read -r tag key library reference _ paired name; do
    [ "$tag" = wall ] || continue
    wallName[$key]=$name
    wallLibrary[$key]=$library
    wallReference[$key]=$reference
    wallRatio[$key]=$paired
done < <(LP_NUM_THREADS=2 taskset -c "$cpus" "$bench" wall "$wallRuns" 40)
# The benchmark exits with 1 on a failed check; the table needs every row.
[ -n "${wallLibrary[startup]:-}" ] || { echo "the wall-time runs failed" >&2; exit 1; }

export LP_NUM_THREADS=0
# Mesa's on-disk shader cache would let a later run skip the compiles an
# earlier one did, which does not cancel in the difference.
export MESA_SHADER_CACHE_DISABLE=true
export bench
counts=$(mktemp -d)
trap 'rm -rf "$counts"' EXIT
# Each count is a process of its own under callgrind: they run side by side
# (KELMO_BENCH_JOBS at a time, 4 unless told), each into a file named by
# its arguments.
countJob() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" "$@" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' >"$counts/$(echo "$*" | tr ' ' _)"
}
export -f countJob
export counts
runs=()
# queue <low> <high> <arguments before the unit count>
queue() {
    local low=$1 high=$2
    shift 2
    runs+=("count $* $low" "count $* $high")
}
collected() { cat "$counts/$(echo "$*" | tr ' ' _)"; }
# Instructions per unit: (count at <high> units - count at <low>) / (high - low).
per() {
    local low=$1 high=$2
    shift 2
    local a b
    a=$(collected count "$@" "$low")
    b=$(collected count "$@" "$high")
    echo $(((b - a) / (high - low)))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# "ok" when the ratio is at most the goal, "over" otherwise, "-" without one.
verdict() { [ "$2" = - ] && echo - || awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g ? "ok" : "over") }'; }

spriteRange() { if [ "$1" -ge 1000 ]; then echo "1 3"; else echo "2 8"; fi; }
imageRange() { if [ "$1" = 0 ]; then echo "1 5"; else echo "1 2"; fi; }
queue 4 16 library
queue 4 16 reference
queue 4 16 library-grouped
for n in 1 100 1000 10000; do
    queue $(spriteRange $n) sprites-library $n
    queue $(spriteRange $n) sprites-reference $n
done
for n in 1000 10000; do
    queue $(spriteRange $n) batch-library $n
    queue $(spriteRange $n) batch-reference $n
done
# The other drawing paths (bench/DrawingRows.hpp), by their keys.
drawingRows="circles circles-outlined arrays render-texture shader shader-each-draw"
for key in $drawingRows; do
    queue 2 6 rows-library "$key"
    queue 2 6 rows-reference "$key"
done
# One fragment per item on the 1x1 target: the per-item CPU work.
for item in sprites circles; do
    queue 4 24 tiny-$item-library 1000
    queue 4 24 tiny-$item-reference 1000
done
for text in static changing; do
    queue 4 14 text-$text-library
    queue 4 14 text-$text-reference
done
for index in 0 1 2; do
    queue $(imageRange $index) images-library $index
    queue $(imageRange $index) images-reference $index
done
queue 1000 11000 cached-draws recording
queue 1000 11000 cached-draws quiet
runs+=("startup none" "startup library" "startup reference")
echo "== instructions: ${#runs[@]} runs under callgrind" >&2
printf '%s\n' "${runs[@]}" | xargs -P "${KELMO_BENCH_JOBS:-4}" -I{} bash -c 'countJob {}'

declare -A countLibrary countReference
countLibrary[demo]=$(per 4 16 library)
countReference[demo]=$(per 4 16 reference)
countLibrary[grouped]=$(per 4 16 library-grouped)
countReference[grouped]=${countReference[demo]}
for n in 1 100 1000 10000; do
    countLibrary[sprites-$n]=$(per $(spriteRange $n) sprites-library $n)
    countReference[sprites-$n]=$(per $(spriteRange $n) sprites-reference $n)
done
for n in 1000 10000; do
    countLibrary[batch-$n]=$(per $(spriteRange $n) batch-library $n)
    countReference[batch-$n]=$(per $(spriteRange $n) batch-reference $n)
done
for key in $drawingRows; do
    countLibrary[$key]=$(per 2 6 rows-library "$key")
    countReference[$key]=$(per 2 6 rows-reference "$key")
done
for item in sprites circles; do
    countLibrary[tiny-$item-1000]=$(per 4 24 tiny-$item-library 1000)
    countReference[tiny-$item-1000]=$(per 4 24 tiny-$item-reference 1000)
done
for text in static changing; do
    countLibrary[text-$text]=$(per 4 14 text-$text-library)
    countReference[text-$text]=$(per 4 14 text-$text-reference)
done
index=0
for key in images-demo images-png images-jpeg; do
    countLibrary[$key]=$(per $(imageRange $index) images-library $index)
    countReference[$key]=$(per $(imageRange $index) images-reference $index)
    index=$((index + 1))
done
empty=$(collected startup none)
countLibrary[startup]=$(($(collected startup library) - empty))
countReference[startup]=$(($(collected startup reference) - empty))

# The demo frame with the stand-in's presenter to an X display on
# (KELMO_STANDIN_X11), on a private Xvfb display when Xvfb is installed,
# against the same reference (which presents into memory only). Wall time
# only: the presenter works on a thread of its own at its own pace, so the
# difference of two frame counts under callgrind does not isolate a frame.
if command -v Xvfb >/dev/null; then
    display=${KELMO_BENCH_DISPLAY_BASE:-90}
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display}" ] && break
        sleep 0.1
    done
    echo "== the demo frame with the X11 presenter on display :$display" >&2
    read -r _ _ library reference _ paired _ < <(DISPLAY=":$display" KELMO_STANDIN_X11=1 \
        LP_NUM_THREADS=2 taskset -c "$cpus" "$bench" wall-demo "$wallRuns" 40 | grep '^wall demo ')
    wallLibrary[demo-x11]=$library
    wallReference[demo-x11]=$reference
    wallRatio[demo-x11]=$paired
    kill "$xvfb"
fi

row() { # row <key> <label> <instruction goal> <wall goal>
    local key=$1 label=$2 goalCount=$3 goalWall=$4
    local ci cr wl wr
    ci=${countLibrary[$key]} cr=${countReference[$key]}
    wl=${wallLibrary[$key]} wr=${wallReference[$key]}
    local rc rw
    rc=$(ratio "$ci" "$cr") rw=${wallRatio[$key]}
    printf "| %s | %s | %s | %s %s | %.0f | %.0f | %s %s |\n" "$label" "$ci" "$cr" "$rc" \
        "$(verdict "$rc" "$goalCount")" "$wl" "$wr" "$rw" "$(verdict "$rw" "$goalWall")"
}

echo
echo "| work (per frame, per load, per start-up) | instructions, library | reference | ratio | wall µs, library | reference | ratio (paired runs) |"
echo "|---|---|---|---|---|---|---|"
row demo "demo frame (2 views)" 1.03 1.05
wl=${wallLibrary[demo-grouped]} wr=${wallReference[demo-grouped]}
printf "| %s | %s | %s | %s | %.0f | %.0f | %s |\n" "  the same, each view cleared and drawn before the next" \
    "${countLibrary[grouped]}" "${countReference[grouped]}" \
    "$(ratio "${countLibrary[grouped]}" "${countReference[grouped]}")" "$wl" "$wr" "${wallRatio[demo-grouped]}"
for n in 1 100 1000 10000; do
    row sprites-$n "$n sprites (1 view)" 1.05 1.05
done
for n in 1000 10000; do
    row batch-$n "$n sprites in a batch (1 view)" 1.05 1.05
done
for key in $drawingRows; do
    row "$key" "${wallName[$key]}" 1.03 1.05
done
row tiny-sprites-1000 "1000 sprites on a 1x1 target" 1.05 1.05
row tiny-circles-1000 "1000 circle shapes on a 1x1 target" 1.05 1.05
row text-static "2000 glyphs of 16 px, unchanged (atlas program)" 1.02 1.05
row text-changing "2000 glyphs of 16 px, changed every frame (atlas program)" 1.02 1.05
defaultsRow() { # the wall time of the same loads under the allocator's defaults
    local key=$1-defaults
    printf "| %s | - | - | - | %.0f | %.0f | %s |\n" "  the same under the allocator's defaults" \
        "${wallLibrary[$key]}" "${wallReference[$key]}" "${wallRatio[$key]}"
}
row images-demo "image file -> texture: demo pictures (both)" 1.10 1.10
defaultsRow images-demo
row images-png "image file -> texture: 2048x2048 PNG" 1.10 1.10
defaultsRow images-png
row images-jpeg "image file -> texture: 2048x2048 JPEG" 1.10 1.10
defaultsRow images-jpeg
row startup "start-up to the first frame" - -
if [ -n "${wallLibrary[demo-x11]:-}" ]; then
    wl=${wallLibrary[demo-x11]} wr=${wallReference[demo-x11]}
    printf "| %s | - | - | - | %.0f | %.0f | %s |\n" "demo frame with the X11 presenter on (Xvfb)" \
        "$wl" "$wr" "${wallRatio[demo-x11]}"
else
    echo "| demo frame with the X11 presenter on | not measured: no Xvfb | | | | | |"
fi
echo
echo "Goals: instructions <= 1.03 and wall <= 1.05 for the demo frame and the shape, vertex-array,"
echo "render-texture and shader rows; <= 1.05 both for sprites;"
echo "<= 1.10 both for image files; none for start-up (the library's temporary contexts are required)."
echo "Instructions per cached sprite draw (OpenGL commands not executed):"
printf "  recording the calls %s, not recording %s\n" \
    "$(per 1000 11000 cached-draws recording)" "$(per 1000 11000 cached-draws quiet)"
