#!/usr/bin/env bash
# The MinGW sound examples under Wine on the X screen of a running Wine
# session (.ci/wine-session.sh: DISPLAY, WINEPREFIX and WINE set), playing
# through WASAPI into Wine's ALSA driver, whose default device is ALSA's file
# plugin writing a 16-bit WAV file (a private ALSA configuration). Each
# example plays until a second of sound has reached the file, is ended with
# Escape, must end with status 0 and nothing on standard error, and sox's
# statistics of what it played must show sound and, for the tone (the
# pointer left of its window: an octave below 440 Hz), its pitch.
# Usage: wine_audio_checks.sh <MinGW build folder>.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/x_screen.sh"
build=$(cd "$1" && pwd)
WINE=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
scratch="$build/audio-wine-checks"
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0

failed() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

# A second of 16-bit stereo at 44.1 kHz, and the WAV header.
enough_bytes=$((44100 * 4 + 44))
has_played() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$enough_bytes" ]; }

titled() { xdotool search --name "^$1" >/dev/null 2>&1; }

# check_example <name> <title prefix> <min rms> [<low> <high>]
check_example() {
    local name=$1 title=$2 min_rms=$3 low=${4:-} high=${5:-}
    local out="$scratch/$name.wav" config="$scratch/$name-asound.conf"
    cat >"$config" <<CONFIG
pcm.default {
    type file
    slave.pcm { type lfloat slave { pcm { type null } format FLOAT_LE } }
    file "$out"
    format wav
}
CONFIG
    cd "$build/examples" || return
    xdotool mousemove 0 0
    ALSA_CONFIG_PATH="$config" "$WINE" "./kelmo-example-$name.exe" >"$scratch/$name-stdout.txt" \
        2>"$scratch/$name-stderr.txt" &
    local pid=$!
    if ! eventually 30 titled "$title"; then
        failed "$name: no window \"$title...\" on the screen"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return
    fi
    eventually 30 has_played "$out" || failed "$name: less than a second of sound reached ALSA"
    local window
    window=$(xdotool search --name "^$title" | head -n 1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    eventually 5 sh -c "[ \"\$(xdotool getwindowfocus)\" = $window ]"
    xdotool key Escape
    wait_for_exit "$pid" 20
    local status=$?
    [ $status -eq 0 ] && echo "ok: $name: Escape ended it with status 0" ||
        failed "$name: Escape did not end it with status 0 (got $status)"
    if [ -s "$scratch/$name-stderr.txt" ]; then
        failed "$name: it printed on standard error: $(tr -d '\r' <"$scratch/$name-stderr.txt")"
    fi
    local stats rms frequency
    stats=$(sox "$out" -n remix 1 stat 2>&1) || { failed "$name: sox cannot read $out: $stats"; return; }
    rms=$(sed -n 's/^RMS *amplitude: *//p' <<<"$stats")
    frequency=$(sed -n 's/^Rough *frequency: *//p' <<<"$stats")
    echo "$name under Wine played RMS amplitude $rms, rough frequency $frequency Hz"
    awk -v r="$rms" -v m="$min_rms" 'BEGIN { exit !(r >= m) }' ||
        failed "$name: no sound (RMS amplitude $rms below $min_rms)"
    if [ -n "$low" ] && ! awk -v f="$frequency" -v l="$low" -v h="$high" 'BEGIN { exit !(f >= l && f <= h) }'; then
        failed "$name: played at $frequency Hz, not between $low and $high"
    fi
}

check_example sound "KELMO sound" 0.05
check_example tone "KELMO tone" 0.1 200 245
echo "what the sound examples played under Wine: $scratch"
[ $failures -eq 0 ]
