#!/usr/bin/env bash
# Draws the application icon for the desktop's menus (ImageMagick 6 and the Noto CJK fonts): the window icon's red
# seal with "名", once per size of the hicolor theme, each drawn at four times its size and scaled down.
# Output goes to packaging/icons/<size>.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=packaging/icons
serif=Noto-Serif-CJK-SC-Bold
red='#C0272D'
finish='-depth 8 -strip -define png:exclude-chunks=date,time'
mkdir -p "$out"
for size in 16 22 24 32 48 64 128 256; do
  big=$((size * 4)) points=$((size * 7 / 10))
  convert -size ${big}x${big} xc:none -fill "$red" \
    -draw "roundrectangle 2,2 $((big - 3)),$((big - 3)) $((big / 6)),$((big / 6))" \
    -font "$serif" -pointsize $((points * 4)) -fill white -gravity center -annotate +0+0 '名' \
    -resize ${size}x${size} $finish "$out/$size.png"
done
