#!/usr/bin/env bash
# Draws the main window's toolbar pictures (ImageMagick 6 and the Noto CJK
# fonts): 32 x 32, one character on a rounded square of the button's colour.
# Output goes to data/pictures/toolbar-*.png. Drawn at four times the size and scaled down.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=data/pictures
font=Noto-Sans-CJK-SC-Bold
finish='-depth 8 -strip -define png:exclude-chunks=date,time'

# $1 file, $2 colour, $3 character.
picture() {
  local s=4
  convert -size $((32 * s))x$((32 * s)) xc:none \
    -fill "$2" -draw "roundrectangle $((1 * s)),$((1 * s)) $((30 * s)),$((30 * s)) $((6 * s)),$((6 * s))" \
    -font "$font" -pointsize $((21 * s)) -fill white -gravity center -annotate +0+$((-1 * s)) "$3" \
    -resize 32x32 $finish "PNG32:$out/$1"
}

picture toolbar-help.png '#2E7D32' '名'
picture toolbar-evaluate.png '#1565C0' '测'
picture toolbar-duplicates.png '#6A1B9A' '查'
picture toolbar-dictionary.png '#C0272D' '字'
picture toolbar-opening-days.png '#E65100' '吉'
picture toolbar-documents.png '#00838F' '文'
picture toolbar-quit.png '#616161' '退'
