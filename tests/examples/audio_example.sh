#!/usr/bin/env bash
# One sound example on the stand-in with no display and its audio output
# recorded (KELMO_AUDIO_DEVICE=record:<file>, paced like the null device; or,
# with KELMO_EXAMPLE_OUTPUT=alsa, played through the system's output, ALSA,
# whose default device a private configuration makes ALSA's file plugin
# writing a 16-bit WAV file): it
# is closed 3 seconds after it started (its frames at the wall clock's pace),
# must end with 0 with nothing on standard error, and sox's statistics of
# what it played (its left channel) must show sound (RMS amplitude at least
# <min rms>) and, when given, a rough frequency between <low> and <high> Hz.
# Usage: audio_example.sh <example program> <min rms> [<low> <high>]
set -uo pipefail
program=$1 min_rms=$2 low=${3:-} high=${4:-}
name=$(basename "$program")
out="$(dirname "$program")/captures/$name${KELMO_EXAMPLE_OUTPUT:+-$KELMO_EXAMPLE_OUTPUT}.wav"
mkdir -p "$(dirname "$out")"
rm -f "$out"
errors="${out%.wav}-stderr.txt"
if [ "${KELMO_EXAMPLE_OUTPUT:-}" = alsa ]; then
    config="$(dirname "$out")/$name-asound.conf"
    cat >"$config" <<CONFIG
pcm.default {
    type file
    slave.pcm { type lfloat slave { pcm { type null } format FLOAT_LE } }
    file "$out"
    format wav
}
CONFIG
    (unset KELMO_AUDIO_DEVICE
     ALSA_CONFIG_PATH="$config" KELMO_STANDIN_CLOSE_AFTER=3 timeout 60 "$program" 2>"$errors")
else
    KELMO_AUDIO_DEVICE="record:$out" KELMO_STANDIN_CLOSE_AFTER=3 timeout 60 "$program" 2>"$errors"
fi
status=$?
if [ $status -ne 0 ]; then
    cat "$errors"
    echo "FAILED: $name ended with status $status"
    exit 1
fi
if [ -s "$errors" ]; then
    cat "$errors"
    echo "FAILED: $name printed the lines above on standard error"
    exit 1
fi
stats=$(sox "$out" -n remix 1 stat 2>&1) || { echo "FAILED: sox cannot read $out: $stats"; exit 1; }
rms=$(sed -n 's/^RMS *amplitude: *//p' <<<"$stats")
frequency=$(sed -n 's/^Rough *frequency: *//p' <<<"$stats")
length=$(sed -n 's/^Length (seconds): *//p' <<<"$stats")
echo "$name played $length s, RMS amplitude $rms, rough frequency $frequency Hz"
if ! awk -v r="$rms" -v m="$min_rms" 'BEGIN { exit !(r >= m) }'; then
    echo "FAILED: $name played no sound (RMS amplitude $rms below $min_rms)"
    exit 1
fi
if [ -n "$low" ] && ! awk -v f="$frequency" -v l="$low" -v h="$high" 'BEGIN { exit !(f >= l && f <= h) }'; then
    echo "FAILED: $name played at $frequency Hz, not between $low and $high"
    exit 1
fi
echo "$name: passed"
