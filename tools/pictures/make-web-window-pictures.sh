#!/usr/bin/env bash
# Draws the pictures of the evaluation and documents windows (ImageMagick 6 and
# the Noto CJK fonts):
#   hint-prefix.png, hint-body.png, hint-suffix.png  210 x 100: which part of a
#       company name the box under the focus takes, on an example name with that
#       part marked
#   documents-banner.png  the banner across the top of "公司常用文档下载"
# Output goes to data/pictures/. Drawn at four times the size and scaled down.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=data/pictures
sans=Noto-Sans-CJK-SC
sansBold=Noto-Sans-CJK-SC-Bold
serifBold=Noto-Serif-CJK-SC-Bold
red='#C0272D'
finish='-depth 8 -strip -define png:exclude-chunks=date,time'

# The example name, cut into its three parts.
parts=('上海' '明星' '科技有限公司')

# $1 marked part (0 prefix, 1 body, 2 suffix), $2 sentence, $3 note, $4 file.
hint() {
  local marked=$1 sentence=$2 note=$3 file=$4
  local s=4 w=210 h=100 glyph=17 left=14 top=52
  local draw=() x=$left index=0
  for part in "${parts[@]}"; do
    local count=${#part} width
    width=$((count * glyph))
    if [ "$index" -eq "$marked" ]; then
      draw+=(-fill '#FBE3E4' -stroke "$red" -strokewidth $s
             -draw "roundrectangle $(((x - 2) * s)),$(((top - 3) * s)) $(((x + width + 1) * s)),$(((top + glyph + 4) * s)) 12,12"
             -stroke none -font "$sansBold" -fill "$red")
    else
      draw+=(-font "$sans" -fill '#505050')
    fi
    draw+=(-pointsize $((glyph * s)) -annotate +$((x * s))+$(((top - 4) * s)) "$part")
    x=$((x + width + 2))
    index=$((index + 1))
  done
  convert -size $((w * s))x$((h * s)) xc:'#FFFDE8' \
    -fill none -stroke '#B8A060' -strokewidth $s -draw "rectangle 2,2 $((w * s - 3)),$((h * s - 3))" \
    -stroke none -gravity northwest \
    -font "$sansBold" -fill '#303030' -pointsize $((14 * s)) -annotate +$((10 * s))+$((6 * s)) "$sentence" \
    -font "$sans" -fill '#808080' -pointsize $((11 * s)) -annotate +$((10 * s))+$((30 * s)) '例如：' \
    "${draw[@]}" \
    -font "$sans" -fill '#707070' -pointsize $((11 * s)) -annotate +$((10 * s))+$((78 * s)) "$note" \
    -resize ${w}x${h} $finish "$file"
}

hint 0 '这里填写名称的地区前缀' '省、市或区县的名称，如 北京、上海' "$out/hint-prefix.png"
hint 1 '这里填写名称的公司主体' '公司的字号，名称里由您自己取的部分' "$out/hint-body.png"
hint 2 '这里填写名称的行业后缀' '行业加组织形式，如 科技有限公司' "$out/hint-suffix.png"

# Banner of the documents window: a red seal, the caption and what the list holds.
w=760 h=72 s=4
convert -size $((w * s))x$((h * s)) gradient:'#FFFBF2-#F2E3C4' -rotate 90 -resize $((w * s))x$((h * s))\! \
  -fill "$red" -draw "roundrectangle $((12 * s)),$((10 * s)) $((64 * s)),$((62 * s)) 28,28" \
  -font "$serifBold" -fill white -pointsize $((19 * s)) -gravity northwest \
  -annotate +$((19 * s))+$((12 * s)) '文档' -annotate +$((19 * s))+$((35 * s)) '下载' \
  -font "$serifBold" -fill '#5A3A0A' -pointsize $((24 * s)) -annotate +$((78 * s))+$((8 * s)) '公司常用文档下载' \
  -font "$sans" -fill '#7A5C1E' -pointsize $((12 * s)) \
  -annotate +$((80 * s))+$((44 * s)) '名称申报 · 设立登记 · 公司章程 · 变更登记：每份文件的用途、内容和现行表格的发布处' \
  -fill '#B8860B' -draw "rectangle 0,$((h * s - 6)) $((w * s)),$((h * s))" \
  -resize ${w}x${h} $finish "$out/documents-banner.png"
