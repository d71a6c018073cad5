#!/bin/bash
# What the X11 presenter costs the demo per frame: the demo run headless (the
# reference) and with KELMO_STANDIN_X11 on a private Xvfb display, runs
# interleaved, each figure the difference between two frame counts so that
# start-up cancels. Wall time per frame and CPU time of the whole process
# (all threads, the presenter's included) per frame, medians.
# Usage: bench/presenter.sh <native build folder with kelmo-demo> [runs]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-7}
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$build/app/kelmo-demo
[ -x "$demo" ] || { echo "no $demo: build the kelmo-demo target" >&2; exit 1; }
short=60 long=460 # presents; the demo presents its two views once per frame

# Prints "<wall µs> <cpu µs>" for one run of the demo for $2 presents, with
# the presenter when $1 is 1.
one_run() {
    local start end cpu
    start=$(date +%s%N)
    cpu=$(cd "$build/app" && KELMO_STANDIN_X11=$1 KELMO_STANDIN_PRESENT_STEP=0.025 \
        KELMO_STANDIN_CLOSE_AFTER_PRESENTS="$2" \
        bash -c '"$0" >/dev/null 2>&1; times' "$demo" | tail -n 1)
    end=$(date +%s%N)
    # `times` prints the children's user and system time as 0m1.234s each.
    echo "$(((end - start) / 1000)) $(echo "$cpu" | awk '{
        split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1e6 }')"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
    local -a wall=() cpu=()
    for _ in $(seq "$runs"); do
        for presenter in 0 1; do
            read -r ws cs < <(one_run "$presenter" "$short")
            read -r wl cl < <(one_run "$presenter" "$long")
            frames=$(((long - short) / 2))
            echo "$presenter $(((wl - ws) / frames)) $(((cl - cs) / frames))"
        done
    done
}

results=$(measure)
for presenter in 0 1; do
    wall=$(echo "$results" | awk -v p="$presenter" '$1 == p { print $2 }' | median)
    cpu=$(echo "$results" | awk -v p="$presenter" '$1 == p { print $3 }' | median)
    eval "wall$presenter=$wall cpu$presenter=$cpu"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "µs per demo frame (median of $runs interleaved runs)"
printf '%-22s %10s %10s\n' "" "wall" "cpu"
printf '%-22s %10s %10s\n' "headless (reference)" "$wall0" "$cpu0"
printf '%-22s %10s %10s\n' "X11 presenter" "$wall1" "$cpu1"
printf '%-22s %10s %10s\n' "ratio" "$(ratio "$wall1" "$wall0")" "$(ratio "$cpu1" "$cpu0")"
printf '%-22s %10s %10s\n' "presenter's cost" "$((wall1 - wall0))" "$((cpu1 - cpu0))"
