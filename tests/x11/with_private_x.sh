#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own (the server picks a free
# display number), then stops that server. Usage: with_private_x.sh <command...>
set -uo pipefail
number_file=$(mktemp)
# -noreset: by default the server resets when its last client leaves and
# refuses connections meanwhile, so a program started just after another
# ended could find no display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
}
trap 'stop_xvfb; exit 143' TERM INT
deadline=$((SECONDS + 30))
while [ ! -s "$number_file" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.05
done
if [ ! -s "$number_file" ]; then
    echo "with_private_x.sh: Xvfb did not start" >&2
    kill "$xvfb_pid" 2>/dev/null
    rm -f "$number_file"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$number_file")"
rm -f "$number_file"
"$@" &
command_pid=$!
trap 'kill "$command_pid" 2>/dev/null; stop_xvfb; exit 143' TERM INT
wait "$command_pid"
status=$?
stop_xvfb
exit $status
