#!/usr/bin/env bash
# Draws the main window's pictures (ImageMagick 6 and the Noto CJK fonts):
#   top-right.png     the picture at the top right of the main window
#   five-elements.png the five-element opener at the end of the owner row
#   row-icon.png      the result list's row icon; window-icon.png the window icon
# Output goes to data/pictures/. Each picture is drawn at four times its size
# and scaled down, which smooths the small characters.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=data/pictures
serif=Noto-Serif-CJK-SC-Bold
red='#C0272D'
# 8-bit, no time stamps: the same script draws the same bytes.
finish='-depth 8 -strip -define png:exclude-chunks=date,time'

# A red seal with rounded corners and white characters; $1 size, $2 text, $3 point size, $4 file.
seal() {
  local size=$1 text=$2 points=$3 file=$4 big=$(($1 * 4))
  convert -size ${big}x${big} xc:none -fill "$red" \
    -draw "roundrectangle 2,2 $((big - 3)),$((big - 3)) $((big / 6)),$((big / 6))" \
    -font "$serif" -pointsize $((points * 4)) -fill white -gravity center -interline-spacing -$((points / 2 * 4)) \
    -annotate +0+0 "$text" -resize ${size}x${size} $finish "$file"
}

seal 16 '名' 12 "$out/row-icon.png"
seal 48 '名' 34 "$out/window-icon.png"

# Top right: a paper card with the seal "公司取名" and the word "Corvane".
w=104 h=96
convert -size $((w * 4))x$((h * 4)) gradient:'#FFFBF2-#F2E3C4' \
  -fill none -stroke '#B8860B' -strokewidth 4 -draw "roundrectangle 6,6 $((w * 4 - 7)),$((h * 4 - 7)) 24,24" \
  -stroke none -fill "$red" -draw "roundrectangle 80,28 336,284 28,28" \
  -font "$serif" -fill white -pointsize 104 -gravity northwest \
  -annotate +102+34 '公司' -annotate +102+154 '取名' \
  -font Noto-Sans-CJK-SC -fill '#7A5C1E' -pointsize 44 -gravity south -annotate +0+12 'Corvane' \
  -resize ${w}x${h} $finish "$out/top-right.png"

# Five discs, one per element, each in its customary colour.
d=16 gap=1
discs=()
for pair in '金:#C9A227' '木:#2E8B57' '水:#1E5AA8' '火:#D62828' '土:#8B5A2B'; do
  character=${pair%%:*} colour=${pair#*:}
  disc=$(mktemp --suffix=.png)
  convert -size $((d * 4))x$((d * 4)) xc:none -fill "$colour" -draw "circle $((d * 2)),$((d * 2)) $((d * 2)),1" \
    -font "$serif" -pointsize 44 -fill white -gravity center -annotate +0+0 "$character" "$disc"
  discs+=("$disc")
done
convert "${discs[@]}" -background none -splice $((gap * 4))x0 +append -chop $((gap * 4))x0 \
  -resize x$d $finish "$out/five-elements.png"
rm -f "${discs[@]}"
