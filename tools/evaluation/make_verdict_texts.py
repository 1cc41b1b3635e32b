#!/usr/bin/env python3
"""Writes the two verdict texts of the 81 stroke numbers as GBK files.

    python3 tools/evaluation/make_verdict_texts.py [--check] [OUTPUT_DIR]

OUTPUT_DIR defaults to data/evaluation of this checkout, wherever the script is
run from. --check writes nothing and fails when a committed file differs from a
fresh run. The build compiles the files in as they
stand and never runs this script; run it again after editing the tables below
and commit its output with it.
"""

import pathlib
import random
import sys

# Verdict and sentence of each number: four four-character phrases.
VERDICTS = {
    1: ("吉", "最吉之数，还本归元，能得繁荣，发达成功。"),
    2: ("凶", "动摇不安，一荣一枯，一盛一衰，劳而无功。"),
    3: ("吉", "立身处世，有贵人助，天赐吉祥，四海扬名。"),
    4: ("凶", "坎坷前途，苦难折磨，非有毅力，难望成功。"),
    5: ("吉", "阴阳和合，生意兴隆，名利双收，后福重重。"),
    6: ("吉", "万宝集门，天降幸运，立志奋发，得成大功。"),
    7: ("吉", "独营生意，和气吉祥，排除万难，必获成功。"),
    8: ("吉", "努力发达，贯彻志望，不忘进退，可期成功。"),
    9: ("凶", "虽抱奇才，有才无命，独营无力，财力难望。"),
    10: ("凶", "乌云遮月，暗淡无光，空费心力，徒劳无功。"),
    11: ("吉", "草木逢春，枝叶沾露，稳健着实，必得人望。"),
    12: ("凶", "薄弱无力，孤立无援，外祥内苦，谋事难成。"),
    13: ("吉", "天赋吉运，能得人望，善用智慧，必获成功。"),
    14: ("凶", "沦落天涯，失意烦闷，是成是败，惟靠坚毅。"),
    15: ("吉", "谦恭做事，外得人和，大事成就，一门兴隆。"),
    16: ("吉", "能获众望，成就大业，名利双收，盟主四方。"),
    17: ("吉", "刚强不屈，排除万难，把握时机，可得成功。"),
    18: ("吉", "经商做事，顺利昌隆，如能慎始，百事亨通。"),
    19: ("凶", "成功虽早，慎防亏空，内外不合，障碍重重。"),
    20: ("凶", "智高志大，历尽艰难，焦心忧劳，进退两难。"),
    21: ("吉", "先历困苦，后得幸福，霜雪梅花，春来怒放。"),
    22: ("凶", "秋草逢霜，怀才不遇，忧愁怨苦，事不如意。"),
    23: ("吉", "旭日升天，名显四方，渐次进展，终成大业。"),
    24: ("吉", "锦绣前程，须靠自力，多用智谋，能奏大功。"),
    25: ("吉", "天时地利，只欠人和，讲信修睦，即可成功。"),
    26: ("半吉", "波澜起伏，千变万化，凌驾万难，必可成功。"),
    27: ("半吉", "一成一败，一盛一衰，惟靠谨慎，可守成功。"),
    28: ("凶", "鱼临旱地，难逃恶运，此数大凶，不如更名。"),
    29: ("吉", "如龙得云，青云直上，智谋奋进，才略奏功。"),
    30: ("半吉", "吉凶参半，得失相伴，沉浮不定，慎守可安。"),
    31: ("吉", "此数大吉，名利双收，渐进向上，大业成就。"),
    32: ("吉", "池中之龙，风云际会，一跃上天，成功可望。"),
    33: ("吉", "鸾凤相会，才德开展，名闻天下，隆昌至极。"),
    34: ("凶", "灾难不绝，难望成功，此数大凶，不如更名。"),
    35: ("吉", "中吉之数，进退保守，生意安稳，成就普通。"),
    36: ("凶", "波澜重叠，常陷穷困，动不如静，有才无命。"),
    37: ("吉", "逢凶化吉，吉人天相，风调雨顺，生意兴隆。"),
    38: ("半吉", "名虽可得，利则难获，艺界发展，可望成功。"),
    39: ("吉", "云开见月，虽有劳碌，光明坦途，指日可期。"),
    40: ("半吉", "一盛一衰，浮沉不定，知难而退，自获天佑。"),
    41: ("吉", "天赋吉运，德望兼备，继续努力，前途无限。"),
    42: ("半吉", "事业不专，十九不成，专心进取，可望成功。"),
    43: ("半吉", "雨夜之花，外祥内苦，忍耐自重，转凶为吉。"),
    44: ("凶", "虽用心计，事难遂愿，贪功好进，必招失败。"),
    45: ("吉", "杨柳遇春，绿叶发枝，冲破难关，一举成名。"),
    46: ("凶", "坎坷不平，艰难重重，若无耐心，难望有成。"),
    47: ("吉", "点石成金，开花结果，权威进取，可成大业。"),
    48: ("吉", "美化丰实，鹤立鸡群，名利俱全，繁荣富贵。"),
    49: ("凶", "吉临则吉，凶来则凶，变化无常，难保安宁。"),
    50: ("半吉", "吉凶互见，一成一败，凶中有吉，吉中有凶。"),
    51: ("半吉", "一盛一衰，浮沉不常，自重自处，可保平安。"),
    52: ("吉", "卓识达见，先见之明，渡过难关，即获成功。"),
    53: ("半吉", "盛衰参半，外祥内苦，先吉后凶，先凶后吉。"),
    54: ("凶", "虽倾全力，难望成功，此数大凶，最好改名。"),
    55: ("半吉", "外观隆昌，内隐祸患，克服难关，开出泰运。"),
    56: ("凶", "事与愿违，终难成功，欲速不达，有始无终。"),
    57: ("半吉", "虽有困难，时来运转，旷野枯草，春来花开。"),
    58: ("半吉", "半凶半吉，浮沉多端，始凶终吉，能保成功。"),
    59: ("凶", "寒蝉悲风，意志衰退，缺乏忍耐，难望成事。"),
    60: ("凶", "黑暗无光，心迷意乱，出尔反尔，难定方针。"),
    61: ("半吉", "云遮半月，内隐风波，应自谨慎，始保平安。"),
    62: ("凶", "烦闷懊恼，事业难展，自防灾祸，始免困境。"),
    63: ("吉", "万物化育，繁荣之象，专心一意，必能成功。"),
    64: ("凶", "见异思迁，十九不成，徒劳无功，不如更名。"),
    65: ("吉", "吉运自来，能享盛名，把握时机，必获成功。"),
    66: ("凶", "黑夜漫长，进退维谷，内外不和，信用缺乏。"),
    67: ("吉", "独营事业，事事如意，功成名就，富贵自来。"),
    68: ("吉", "思虑周详，计划力行，不失先机，可望成功。"),
    69: ("凶", "动摇不安，常陷逆境，不得时运，难得利润。"),
    70: ("凶", "惨淡经营，难免贫困，此数不吉，最好改名。"),
    71: ("半吉", "吉凶参半，惟赖勇气，贯彻力行，始可成功。"),
    72: ("凶", "利害混集，凶多吉少，得而复失，难以安顺。"),
    73: ("吉", "安乐自来，自然吉祥，力行不懈，终必成功。"),
    74: ("凶", "利不及费，坐食山空，如无智谋，难望成功。"),
    75: ("半吉", "吉中带凶，欲速不达，进不如守，可保安祥。"),
    76: ("凶", "此数大凶，破产之象，宜速改名，以避厄运。"),
    77: ("半吉", "先苦后甘，先甘后苦，如能守成，不致失败。"),
    78: ("半吉", "有得有失，华而不实，须防劫财，始保安顺。"),
    79: ("凶", "如走夜路，前途无光，希望不大，劳而无功。"),
    80: ("半吉", "得而复失，枉费心机，守成无贪，可保安稳。"),
    81: ("吉", "最吉之数，还本归元，能得繁荣，发达成功。"),
}

# A total of 0 (no character of the name is known to any stroke source) has no
# number; its block says so and rates it 凶, so such a name never ranks high.
UNKNOWN_TOTAL = ("凶", "笔画无考，数理不明，无从测算，宜换他名。")

LEADER = '<font color="#0000FF">+首领运（智慧仁勇、立上位、能领导众人）</font><br />'
WEALTH = '<font color="#800080">+富贵运（多钱财、富贵、白手可获巨财）</font><br />'
ARTIST = '<font color="ff00ff">+艺能运（富有艺术天才，对审美、艺术、演艺、体育有通达之能）</font><br />'

FORTUNES = {}
for n in (3, 21, 23, 31, 37, 39, 45, 47):
    FORTUNES[n] = [LEADER]
for n in (15, 24, 32, 52):
    FORTUNES[n] = [WEALTH]
for n in (14, 18, 26, 35, 38, 48):
    FORTUNES[n] = [ARTIST]
for n in (16, 41):
    FORTUNES[n] = [LEADER, WEALTH]
FORTUNES[13] = [LEADER, ARTIST]
FORTUNES[33] = [WEALTH, ARTIST]
FORTUNES[29] = [LEADER, WEALTH, ARTIST]

TABLE_TAG = ('<table border="1" cellpadding="5" bgcolor="#F6F6F6" cellspacing="0" width="98%" '
             'bordercolordark="#C0C0C0" bordercolorlight="#C0C0C0" style="border-collapse: collapse; '
             'border-left-width: 1px; border-right-width: 1px; border-top-width: 1px" bordercolor="#C0C0C0">')
NAME_ROW = ('<tr><td height="30" width="20%">主体名称：</td><td>'
            '<font color="0000ff" style="font-size:16px;"><b>显示公司名称</b> </font>（显示笔画数）'
            '</td></tr>')

CLASS_TEXT_SIZE = 516
BLOCK_TEXT_SIZE = 52872


def gbk_size(text):
    return len(text.encode("gbk"))


def check_tables():
    assert sorted(VERDICTS) == list(range(1, 82))
    for n, (verdict, sentence) in VERDICTS.items():
        assert verdict in ("吉", "半吉", "凶"), n
        phrases = sentence[:-1].split("，")
        assert sentence.endswith("。") and len(phrases) == 4, n
        assert all(len(phrase) == 4 for phrase in phrases), n
        sentence.encode("gbk")
    assert len(FORTUNES) == 23


def body_parts(n):
    """The tags of block n, between which runs of CR LF may stand."""
    verdict, sentence = VERDICTS[n] if n else UNKNOWN_TOTAL
    parts = [TABLE_TAG, "<tbody>", NAME_ROW,
             '<tr><td height="30">解析结果：</td><td><font color="#ff0000">' + sentence + "\u3000\u3000（" + verdict
             + "）</font></td></tr>"]
    if n in FORTUNES:
        parts.append('<tr><td height="30">寓含运势：</td><td>' + "".join(FORTUNES[n]) + "</td></tr>")
    parts += ["</tbody>", "</table>"]
    return parts


def block_text():
    blocks = [body_parts(n) for n in range(1, 82)]
    fixed = sum(gbk_size("【%d】" % n + "".join(parts) + "【结束】") for n, parts in zip(range(1, 82), blocks))
    spare = BLOCK_TEXT_SIZE - fixed
    assert spare >= 0 and spare % 2 == 0, spare
    gaps = [(b, g) for b, parts in enumerate(blocks) for g in range(len(parts) - 1)]
    # One line end between all tags, the rest spread over the gaps by a fixed draw
    # so that the runs vary from block to block but the file never changes.
    runs = {gap: 1 for gap in gaps}
    extra = spare // 2 - len(gaps)
    assert extra >= 0, extra
    draw = random.Random(81)
    for _ in range(extra):
        runs[draw.choice(gaps)] += 1
    text = ""
    for b, parts in enumerate(blocks):
        text += "【%d】" % (b + 1)
        for g, part in enumerate(parts):
            text += part
            if g < len(parts) - 1:
                text += "\r\n" * runs[(b, g)]
        text += "【结束】"
    data = text.encode("gbk")
    assert len(data) == BLOCK_TEXT_SIZE, len(data)
    return data


def class_text():
    text = "|" + "".join("%d|%s|" % (n, VERDICTS[n][0]) for n in range(1, 82))
    data = text.encode("gbk")
    assert len(data) == CLASS_TEXT_SIZE, len(data)
    return data


def unknown_block():
    return "\r\n".join(body_parts(0)).encode("gbk")


DEFAULT_OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "evaluation"


def main():
    check_tables()
    args = sys.argv[1:]
    check = "--check" in args
    args = [arg for arg in args if arg != "--check"]
    out = pathlib.Path(args[0]) if args else DEFAULT_OUT
    files = {
        "VerdictClassText.txt": class_text(),
        "VerdictBlockText.txt": block_text(),
        "VerdictUnknownBlock.txt": unknown_block(),
    }
    if check:
        stale = [name for name, data in files.items()
                 if not (out / name).exists() or (out / name).read_bytes() != data]
        if stale:
            sys.exit("stale (run tools/evaluation/make_verdict_texts.py): " + " ".join(stale))
        print("verdict texts up to date")
        return
    out.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
