#!/usr/bin/env bash
# Makes a corpus of real image files of every common variant for long runs
# of the image fuzzer, with ImageMagick's convert (Debian: imagemagick, not
# needed by CI): PNG, JPEG, BMP, GIF, TGA, PSD, HDR and PNM from pictures it
# draws itself, small enough for the fuzzer to mutate quickly.
#   tests/fuzz/make-real-corpus.sh <folder>
set -euo pipefail
out=${1:?usage: make-real-corpus.sh <folder>}
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Source pictures: a gradient with a translucent shape, a photo-like plasma,
# a flat two-colour drawing; each in a few sizes.
for size in 7x5 16x16 33x17 64x48; do
    "$convert" -size "$size" gradient:red-blue -fill 'rgba(0,255,0,0.5)' -draw 'circle 3,3 3,6' \
        "$work/gradient-$size.png"
    "$convert" -size "$size" -seed 7 plasma:fractal "$work/plasma-$size.png"
    "$convert" -size "$size" xc:white -fill black -draw 'rectangle 1,1 4,3' "$work/flat-$size.png"
done

n=0
emit() { # emit <source> <[FORMAT:]extension> <options...>
    local source=$1 extension=${2#*:} format=
    [ "$2" != "$extension" ] && format=${2%%:*}:
    shift 2
    n=$((n + 1))
    "$convert" "$source" "$@" "$format$out/$(basename "$source" .png)-$n.$extension" 2>/dev/null || true
}

for source in "$work"/*.png; do
    emit "$source" png
    emit "$source" png -interlace PNG
    emit "$source" png -depth 16
    emit "$source" PNG8:png -colors 16
    emit "$source" png -colorspace Gray
    emit "$source" png -colorspace Gray -depth 1
    emit "$source" png -colorspace Gray -alpha on
    emit "$source" png -alpha off -type TrueColor
    emit "$source" jpg -quality 90
    emit "$source" jpg -quality 40 -sampling-factor 2x2
    emit "$source" jpg -quality 75 -sampling-factor 2x1
    emit "$source" jpg -interlace JPEG
    emit "$source" jpg -colorspace Gray
    emit "$source" jpg -define jpeg:restart-interval=1
    emit "$source" bmp
    emit "$source" bmp -type Palette
    emit "$source" bmp -colors 2 -type Palette
    emit "$source" bmp -colors 16 -type Palette
    emit "$source" bmp -define bmp:format=bmp3
    emit "$source" bmp -define bmp:format=bmp2
    emit "$source" bmp -alpha on -define bmp:format=bmp4
    emit "$source" gif
    emit "$source" gif -colors 4
    emit "$source" gif -interlace GIF
    emit "$source" tga
    emit "$source" tga -compress RLE
    emit "$source" tga -type Palette
    emit "$source" tga -colorspace Gray
    emit "$source" tga -alpha off
    emit "$source" psd
    emit "$source" psd -compress None
    emit "$source" psd -alpha off
    emit "$source" psd -depth 16
    emit "$source" hdr
    emit "$source" ppm -depth 8
    emit "$source" pgm -depth 8
    emit "$source" pnm -compress None
done
# An animated GIF of two frames.
"$convert" -delay 10 "$work/flat-16x16.png" "$work/plasma-16x16.png" "$out/animated.gif"
echo "$(ls "$out" | wc -l) files in $out"
