# Shell helpers for the checks that run programs on an X screen (sourced).

# wait_for_exit <pid> <seconds>: the program's exit status once it ends; 124
# when it is still running after that many seconds (it is then killed).
wait_for_exit() {
    local pid=$1 deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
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

# eventually <seconds> <command...>: 0 as soon as the command succeeds (tried
# every 0.2 s), 1 when it has not within that many seconds; for what Wine
# shows on the X screen at its own pace.
eventually() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

# wait_for_window <title>: 0 once a window of exactly that title is on the
# screen, 1 when none came within 30 seconds.
wait_for_window() {
    eventually 30 xdotool search --name "^$1\$" >/dev/null 2>&1
}

# focused_on <title>: whether the X window with the keyboard focus has that
# title.
focused_on() {
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]
}

# client_area <example_check output>: "<x> <y> <width> <height>" of the
# client area that example_check found, nothing when it found none.
client_area() {
    echo "$1" | sed -n 's/^client area at \([0-9]*\) \([0-9]*\) size \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4/p'
}
