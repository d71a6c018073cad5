# Shell helpers for the checks that run programs on an X screen (sourced).

# wait_for_exit <pid> <seconds>: the program's exit status once it ends; 124
# when it is still running after that many seconds (it is then killed).
wait_for_exit() {
    local pid=$1
    for ((i = 0; i < $2 * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            return $?
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 124
}

# wait_for_window <title>: 0 once a window of exactly that title is on the
# screen, 1 when none came within 30 seconds.
wait_for_window() {
    for _ in $(seq 150); do
        xdotool search --name "^$1\$" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

# client_area <example_check output>: "<x> <y> <width> <height>" of the
# client area that example_check found, nothing when it found none.
client_area() {
    echo "$1" | sed -n 's/^client area at \([0-9]*\) \([0-9]*\) size \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4/p'
}
