#!/usr/bin/env python3
"""Writes the menu pages that are tables of facts from the data the program holds.

  二十四节气表 (essjqb)      data/content/solar-term-days.txt, for YEAR
  常用多音字表 (cydyzb)      a list of common characters with several readings, and the
                              common characters whose readings in the corpus counts of
                              Unihan's kHanyuPinlu (each at least 3%) are two or more and
                              are all held by data/knowledge/PinyinTable.txt
  省自治区直辖市简表 (wgszzqzxsjb)  data/registration/regions.txt
  中外重要节日简表 (zwzyjrjb)  data/content/festivals.txt

Output: data/content/page_gs/<stem>.txt (UTF-8, LF). With --check nothing is
written; the pages are rebuilt and compared byte for byte (exit 1 on a difference).
"""
import bz2
import re
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "content" / "page_gs"
YEAR = 2026
SPACE = "\u3000"

TERMS = "小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 小暑 大暑 立秋 处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至".split()
SEASONS = ["春", "夏", "秋", "冬"]


def data_lines(path, encoding):
    for line in path.read_bytes().decode(encoding).splitlines():
        if line.strip() and not line.startswith("#"):
            yield line


def page(title, blocks):
    return title + "\n\n" + "\n\n".join(blocks) + "\n"


def solar_terms_page():
    days = None
    for line in data_lines(ROOT / "data/content/solar-term-days.txt", "gbk"):
        fields = line.split()
        if fields[0] == str(YEAR):
            days = [int(d) for d in fields[1:]]
    if days is None or len(days) != 24:
        raise SystemExit(f"solar-term-days.txt: no row of 24 days for {YEAR}")
    rows = [f"{TERMS[i]}{SPACE}{i // 2 + 1}月{days[i]}日" for i in range(24)]
    blocks = [
        f"二十四节气是古人依据太阳在黄道上的位置划分出的二十四个时段，每个节气约相隔十五天，反映季节、气候和物候的变化，"
        f"向来是安排农事的依据。2016年，“二十四节气”被列入联合国教科文组织人类非物质文化遗产代表作名录。"
        f"节气以立春为首，按公历则每月各有两个。下表是{YEAR}年各节气交节的公历日期（北京时间），由本程序的历法数据算出。",
        f"## {YEAR}年节气日期",
        "\n".join(rows),
        "节气歌便于记忆：春雨惊春清谷天，夏满芒夏暑相连，秋处露秋寒霜降，冬雪雪冬小大寒。"
        "民间还有“上半年来六廿一，下半年是八廿三”的说法，指节气大致落在每月的这几天前后；"
        "对照上表可以看到，实际日期常常早一两天，而且年年略有不同。",
    ]
    return page("二十四节气表", blocks)


# Common characters and their readings (tones the table lacks) with the words
# that show them. Every character must be in the pinyin table, and its first
# (toneless) reading there must be one of these.
POLYPHONES = [
    ("长", [("cháng", "长短、长江"), ("zhǎng", "长大、校长")]),
    ("行", [("xíng", "行走、行动"), ("háng", "银行、行业")]),
    ("重", [("zhòng", "重量、重要"), ("chóng", "重复、重新")]),
    ("乐", [("lè", "快乐、乐观"), ("yuè", "音乐、乐器")]),
    ("还", [("hái", "还有、还是"), ("huán", "还书、归还")]),
    ("朝", [("cháo", "朝代、朝向"), ("zhāo", "朝阳、朝气")]),
    ("好", [("hǎo", "好人、美好"), ("hào", "爱好、好学")]),
    ("少", [("shǎo", "多少、少数"), ("shào", "少年、少女")]),
    ("为", [("wéi", "作为、为人"), ("wèi", "为了、因为")]),
    ("种", [("zhǒng", "种子、品种"), ("zhòng", "种树、种植")]),
    ("数", [("shù", "数字、数学"), ("shǔ", "数一数、数落")]),
    ("差", [("chā", "差别、误差"), ("chà", "差不多、很差"), ("chāi", "出差、差事")]),
    ("便", [("biàn", "方便、便利"), ("pián", "便宜")]),
    ("藏", [("cáng", "收藏、躲藏"), ("zàng", "西藏、宝藏")]),
    ("调", [("diào", "调查、声调"), ("tiáo", "调节、调和")]),
    ("觉", [("jué", "觉得、感觉"), ("jiào", "睡觉、午觉")]),
    ("传", [("chuán", "传说、传递"), ("zhuàn", "传记、自传")]),
    ("处", [("chǔ", "处理、相处"), ("chù", "处所、好处")]),
    ("降", [("jiàng", "下降、降落"), ("xiáng", "投降、降服")]),
    ("薄", [("báo", "薄纸、薄饼"), ("bó", "薄弱、单薄")]),
    ("曾", [("céng", "曾经、不曾"), ("zēng", "曾祖、姓曾")]),
    ("单", [("dān", "单独、简单"), ("shàn", "姓单、单县")]),
    ("解", [("jiě", "解决、了解"), ("xiè", "姓解")]),
    ("查", [("chá", "检查、调查"), ("zhā", "姓查")]),
    ("盛", [("shèng", "盛大、茂盛"), ("chéng", "盛饭、盛水")]),
    ("参", [("cān", "参加、参考"), ("shēn", "人参、海参"), ("cēn", "参差")]),
    ("和", [("hé", "和平、和气"), ("hè", "附和、一唱一和"), ("huó", "和面"), ("huò", "和药、和稀泥")]),
    ("看", [("kàn", "看书、看见"), ("kān", "看守、看门")]),
    ("相", [("xiāng", "相信、互相"), ("xiàng", "相貌、宰相")]),
    ("都", [("dōu", "都是、全都"), ("dū", "首都、都市")]),
    ("得", [("dé", "得到、获得"), ("de", "跑得快"), ("děi", "总得、得去")]),
    ("了", [("le", "好了、来了"), ("liǎo", "了解、了结")]),
    ("大", [("dà", "大小、大人"), ("dài", "大夫")]),
    ("发", [("fā", "发展、出发"), ("fà", "头发、理发")]),
    ("干", [("gān", "干净、干燥"), ("gàn", "干活、能干")]),
    ("间", [("jiān", "中间、时间"), ("jiàn", "间隔、间断")]),
    ("空", [("kōng", "天空、空气"), ("kòng", "空闲、空白")]),
    ("没", [("méi", "没有"), ("mò", "淹没、沉没")]),
    ("强", [("qiáng", "强大、坚强"), ("qiǎng", "勉强"), ("jiàng", "倔强")]),
    ("省", [("shěng", "省份、节省"), ("xǐng", "反省、不省人事")]),
    ("似", [("sì", "相似、似乎"), ("shì", "似的")]),
    ("应", [("yīng", "应该、应当"), ("yìng", "答应、应用")]),
    ("中", [("zhōng", "中国、中间"), ("zhòng", "中奖、看中")]),
    ("转", [("zhuǎn", "转身、转变"), ("zhuàn", "转动、打转")]),
    ("着", [("zhe", "看着"), ("zháo", "着急、睡着"), ("zhuó", "着陆、穿着")]),
    ("仇", [("chóu", "仇人、报仇"), ("qiú", "姓仇")]),
    ("区", [("qū", "地区、区别"), ("ōu", "姓区")]),
    ("华", [("huá", "中华、华丽"), ("huà", "华山、姓华")]),
    ("折", [("zhé", "折断、打折"), ("shé", "折本"), ("zhē", "折腾")]),
]

TONE_MARKS = str.maketrans("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü", "aaaaeeeeiiiioooouuuuvvvvv")


def toneless(reading):
    return reading.translate(TONE_MARKS)


def pinyin_table():
    """Character -> toneless readings; a line is the character and pairs of initial|final."""
    table = {}
    for line in data_lines(ROOT / "data/knowledge/PinyinTable.txt", "gbk"):
        fields = line.split("|")
        parts = fields[1:]
        table[fields[0]] = [parts[i] + parts[i + 1] for i in range(0, len(parts) - 1, 2)]
    return table


def is_common(char):
    # GB2312's first level, the 3755 most used characters, ends at row 0xD7.
    return char.encode("gbk")[0] < 0xD8


# Readings counted in a corpus: Unihan's kHanyuPinlu gives, per character, the
# readings the frequency dictionary of modern Chinese found and how often.
UNIHAN_READINGS = Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
MIN_SHARE, MIN_COUNT = 0.03, 5


def corpus_readings():
    """Character -> {toneless reading: occurrences} from kHanyuPinlu (tones merged)."""
    readings = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkHanyuPinlu\t" not in line:
                continue
            code, _, value = line.rstrip("\n").split("\t")
            counts = readings.setdefault(chr(int(code[2:], 16)), {})
            for m in re.finditer(r"(\S+?)\((\d+)\)", value):
                counts[toneless(m.group(1))] = counts.get(toneless(m.group(1)), 0) + int(m.group(2))
    return readings


def common_polyphones(table):
    """Common characters with two or more common readings: each reading makes at least
    MIN_SHARE of the character's occurrences in the corpus (and MIN_COUNT of them), and
    the program's pinyin table holds it too. Most frequent reading first."""
    found = {}
    for char, counts in corpus_readings().items():
        if char not in table or not is_common(char):
            continue
        total = sum(counts.values())
        kept = sorted((r for r, n in counts.items() if n >= max(MIN_COUNT, MIN_SHARE * total) and r in table[char]),
                      key=lambda r: -counts[r])
        if len(kept) > 1:
            found[char] = kept
    return found


def polyphones_page():
    table = pinyin_table()
    examples, problems = [], []
    for char, readings in POLYPHONES:
        if char not in table or table[char][0] not in {toneless(r) for r, _ in readings}:
            problems.append(f"{char}: table {table.get(char)}, list {[r for r, _ in readings]}")
            continue
        missing = [r for r, _ in readings if toneless(r) not in table[char]]
        if missing:
            problems.append(f"{char}: the table lacks {missing}")
            continue
        examples.append(char + SPACE + "；".join(f"{r}（{w}）" for r, w in readings))
    if problems:
        raise SystemExit("PinyinTable.txt disagrees with the examples:\n" + "\n".join(problems))
    by_letter = {}
    for char, readings in sorted(common_polyphones(table).items(), key=lambda item: item[0].encode("gbk")):
        by_letter.setdefault(readings[0][0].upper(), []).append(f"{char}（{'、'.join(readings)}）")
    blocks = [
        "汉语里有不少字不止一个读音，读音不同，意思和用法也往往不同，这就是多音字。"
        "给企业或孩子起名时遇到多音字要格外留心：别人可能读错，名称念出来的意思也可能和本意相去甚远。",
        "## 常见多音字举例",
        "\n".join(examples),
        "## 常用字中的多音字",
        f"下面列出常用字中另有常用读音的字（共{sum(map(len, by_letter.values()))}个）。所列的每个读音，"
        "在《现代汉语频率词典》的统计里都占这个字出现次数的百分之三以上，本程序的拼音表也都收有；"
        "按最常用读音的首字母排列，读音不标声调（v代表ü），最常用的读音在前。"
        "只差声调的多音字（如“好”的hǎo和hào）不在此列，见上面的举例。",
    ]
    blocks += [f"{letter}：" + SPACE.join(chars) for letter, chars in sorted(by_letter.items())]
    blocks.append(
        "名称里用到多音字时，请想一想别人第一眼会怎么读；"
        "像“长”“行”“乐”这样两个读音都很常用的字，最好让前后的字把读音确定下来。")
    return page("常用多音字表", blocks)


# One-character abbreviations and seats of government, which the division data
# does not hold; every name is checked against it.
PROVINCE_FACTS = {
    "北京市": ("京", None), "天津市": ("津", None), "河北省": ("冀", "石家庄市"), "山西省": ("晋", "太原市"),
    "内蒙古自治区": ("蒙", "呼和浩特市"), "辽宁省": ("辽", "沈阳市"), "吉林省": ("吉", "长春市"),
    "黑龙江省": ("黑", "哈尔滨市"), "上海市": ("沪", None), "江苏省": ("苏", "南京市"), "浙江省": ("浙", "杭州市"),
    "安徽省": ("皖", "合肥市"), "福建省": ("闽", "福州市"), "江西省": ("赣", "南昌市"), "山东省": ("鲁", "济南市"),
    "河南省": ("豫", "郑州市"), "湖北省": ("鄂", "武汉市"), "湖南省": ("湘", "长沙市"), "广东省": ("粤", "广州市"),
    "广西壮族自治区": ("桂", "南宁市"), "海南省": ("琼", "海口市"), "重庆市": ("渝", None),
    "四川省": ("川、蜀", "成都市"), "贵州省": ("黔、贵", "贵阳市"), "云南省": ("滇、云", "昆明市"),
    "西藏自治区": ("藏", "拉萨市"), "陕西省": ("陕、秦", "西安市"), "甘肃省": ("甘、陇", "兰州市"),
    "青海省": ("青", "西宁市"), "宁夏回族自治区": ("宁", "银川市"), "新疆维吾尔自治区": ("新", "乌鲁木齐市"),
    "香港特别行政区": ("港", None), "澳门特别行政区": ("澳", None), "台湾省": ("台", None),
}
KINDS = [("直辖市", lambda n: n.endswith("市")), ("省", lambda n: n.endswith("省")),
         ("自治区", lambda n: n.endswith("自治区")), ("特别行政区", lambda n: n.endswith("特别行政区"))]


def regions_page():
    provinces, prefectures = [], set()
    for line in data_lines(ROOT / "data/registration/regions.txt", "utf-8"):
        level, name, _short = line.split("\t")
        if level == "省级":
            provinces.append(name)
        elif level == "地级":
            prefectures.add(name)
    if set(provinces) != set(PROVINCE_FACTS):
        raise SystemExit(f"regions.txt: provincial names differ: {set(provinces) ^ set(PROVINCE_FACTS)}")
    blocks = [
        f"我国的省级行政区共有{len(provinces)}个：{sum(n.endswith('省') for n in provinces)}个省、"
        f"{sum(n.endswith('自治区') for n in provinces)}个自治区、{sum(n.endswith('市') for n in provinces)}个直辖市"
        f"和{sum(n.endswith('特别行政区') for n in provinces)}个特别行政区。下表按类别列出它们的全称、简称和省会（首府），"
        "名称取自本程序登记检查所用的行政区划数据。",
    ]
    for kind, test in KINDS:
        rows = []
        for name in provinces:
            if not test(name) or (kind == "直辖市" and name.endswith("特别行政区")):
                continue
            abbreviation, seat = PROVINCE_FACTS[name]
            if seat and seat not in prefectures:
                raise SystemExit(f"regions.txt: {seat} of {name} is not a prefecture-level city")
            row = f"{name}{SPACE}简称{abbreviation}"
            if seat:
                row += f"{SPACE}{'首府' if kind == '自治区' else '省会'}{seat}"
            rows.append(row)
        blocks.append(f"## {kind}")
        blocks.append("\n".join(rows))
    blocks.append(
        "企业名称中的行政区划名称，指的是企业所在地县级以上行政区划的名称，一般放在名称的最前面，"
        "也可以加括号放在字号之后、组织形式之前。")
    return page("省自治区直辖市简表", blocks)


LUNAR_MONTHS = "正 二 三 四 五 六 七 八 九 十 冬 腊".split()
LUNAR_DAYS = ["初" + c for c in "一二三四五六七八九十"] + ["十" + c for c in "一二三四五六七八九"] + ["二十"] + \
    ["廿" + c for c in "一二三四五六七八九"] + ["三十"]
ORDINALS = {1: "一", 2: "二", 3: "三", 4: "四", 0: "最后一"}
WEEKDAYS = "日一二三四五六"
# Memorial and awareness days kept on the page: only those the UN (or one of its
# agencies) or a Chinese state body (the NPC Standing Committee, the State Council
# and its ministries) has declared, with the date each was declared for. The
# festival data holds many more (folk, commercial, of private associations):
# those are left out. A kept day whose date in the data differs stops the run.
OFFICIAL_DAYS = {
    "中国人民警察节": "1-10", "国际海关日": "1-26", "国际大屠杀纪念日": "1-27", "世界湿地日": "2-2",
    "世界社会公正日": "2-20", "国际母语日": "2-21", "世界野生动植物日": "3-3", "全国爱耳日": "3-3",
    "国际幸福日": "3-20", "世界森林日": "3-21", "国际消除种族歧视日": "3-21", "世界水日": "3-22",
    "世界气象日": "3-23", "世界防治结核病日": "3-24", "世界自闭症日": "4-2", "国际地雷行动日": "4-4",
    "世界卫生日": "4-7", "世界地球日": "4-22", "世界读书日": "4-23", "中国航天日": "4-24",
    "世界知识产权日": "4-26", "全国疟疾日": "4-26", "世界安全生产与健康日": "4-28", "世界金枪鱼日": "5-2",
    "世界新闻自由日": "5-3", "全国防灾减灾日": "5-12", "国际家庭日": "5-15", "中国旅游日": "5-19",
    "国际生物多样性日": "5-22", "国际维和人员日": "5-29", "世界无烟日": "5-31", "世界自行车日": "6-3",
    "世界环境日": "6-5", "全国爱眼日": "6-6", "世界海洋日": "6-8", "世界献血日": "6-14",
    "世界防治荒漠化与干旱日": "6-17", "世界难民日": "6-20", "国际瑜伽日": "6-21", "全国土地日": "6-25",
    "国际禁毒日": "6-26", "世界人口日": "7-11", "中国航海日": "7-11", "国际友谊日": "7-30",
    "国际土著人日": "8-9", "国际青年节": "8-12", "世界人道主义日": "8-19", "中国医师节": "8-19",
    "中国抗日战争胜利纪念日": "9-3", "世界扫盲日": "9-8", "国际民主日": "9-15", "国际臭氧层保护日": "9-16",
    "全国爱牙日": "9-20", "国际和平日": "9-21", "世界旅游日": "9-27", "中国烈士纪念日": "9-30",
    "国际老年人日": "10-1", "国际非暴力日": "10-2", "国际女童日": "10-11", "国际减轻自然灾害日": "10-13",
    "世界粮食日": "10-16", "全国扶贫日": "10-17", "世界统计日": "10-20", "世界发展信息日": "10-24",
    "世界海啸日": "11-5", "全国消防日": "11-9", "国际宽容日": "11-16", "世界厕所日": "11-19",
    "国际声援巴勒斯坦人民日": "11-29", "世界艾滋病日": "12-1", "全国交通安全日": "12-2", "世界残疾人日": "12-3",
    "国家宪法日": "12-4", "国际志愿人员日": "12-5", "国际民航日": "12-7", "国际反腐败日": "12-9",
    "世界人权日": "12-10", "国际山岳日": "12-11", "国家公祭日": "12-13", "国际移徙者日": "12-18",
}
# Festivals of the data that are customs, not days any official body declares.
FOLK = {"情人节", "愚人节", "万圣节前夜", "万圣节", "平安夜", "圣诞节", "母亲节", "父亲节", "感恩节"}
# Days the festival data still lists under a former name.
RENAMED = {"全国法制宣传日": "国家宪法日"}  # since 2014


# Days set by a private international association, not by a state or the UN.
PROPOSED = {"消费者权益日": "（国际消费者组织倡议）"}


def festival_names(names):
    return "、".join(n + ("（民间习俗）" if n in FOLK else PROPOSED.get(n, "")) for n in names)


def festivals_page():
    solar, lunar, weekly, memorial, found = [], [], [], [], {}
    for line in data_lines(ROOT / "data/content/festivals.txt", "gbk"):
        kind, day, *names = line.split()
        names = [RENAMED.get(n, n) for n in names]
        if kind == "solar":
            m, d = day.split("-")
            solar.append(f"{m}月{d}日{SPACE}{festival_names(names)}")
        elif kind == "lunar":
            m, d = (int(x) for x in day.split("-"))
            lunar.append(f"{LUNAR_MONTHS[m - 1]}月{LUNAR_DAYS[d - 1]}{SPACE}{festival_names(names)}")
        elif kind == "week":
            m, n, w = (int(x) for x in day.split("-"))
            weekly.append(f"{m}月第{ORDINALS[n]}个星期{WEEKDAYS[w]}{SPACE}{festival_names(names)}" if n else
                          f"{m}月最后一个星期{WEEKDAYS[w]}{SPACE}{festival_names(names)}")
        elif kind == "memorial":
            kept = [n for n in names if n in OFFICIAL_DAYS]
            found.update((n, day) for n in kept)
            if kept:
                m, d = day.split("-")
                memorial.append(f"{m}月{d}日{SPACE}{'、'.join(kept)}")
    wrong = {n: (d, found.get(n)) for n, d in OFFICIAL_DAYS.items() if found.get(n) != d}
    if wrong:
        raise SystemExit(f"festivals.txt: official days missing or on another date (name: declared, data): {wrong}")
    blocks = [
        "这张表收集国内外常见的节日和纪念日：按公历过的节日、按农历过的传统节日、按“某月第几个星期几”过的节日，"
        "以及世界性、全国性的纪念日和宣传日。企业选择开业、发布日期或策划节日营销时可以参考。"
        "农历节日每年对应的公历日期不同，需要查当年的万年历。标有“民间习俗”的是流行的风俗，并非官方设立的节日。",
        "## 公历节日", "\n".join(solar),
        "## 农历传统节日", "\n".join(lunar),
        "农历传统节日中，春节、端午节、中秋节是法定节假日，其余是民间的传统节日。清明节按节气确定，"
        "在公历4月4日至6日之间，见二十四节气表。",
        "## 按星期计算的节日", "\n".join(weekly),
        "## 世界和全国性的纪念日、宣传日",
        "这里只收联合国及其专门机构等政府间国际组织，或者我国全国人大常委会、国务院及其部门设立的日子；"
        "网上流传的其他“某某日”，多是行业组织、商家或民间的提法，没有列入。",
        "\n".join(memorial),
        "表中的节日并非都是法定假日。我国全体公民放假的节日为元旦、春节、清明节、劳动节、端午节、中秋节和国庆节，"
        "每年的具体放假安排以国务院办公厅公布的通知为准。",
    ]
    return page("中外重要节日简表", blocks)


PAGES = {"essjqb": solar_terms_page, "cydyzb": polyphones_page, "wgszzqzxsjb": regions_page,
         "zwzyjrjb": festivals_page}


def main():
    check = "--check" in sys.argv[1:]
    different = 0
    for stem, build in PAGES.items():
        text = build()
        text.encode("gbk")  # a page must be representable in GBK
        path = OUT / f"{stem}.txt"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                print(f"{path.relative_to(ROOT)}: differs from what the data gives", file=sys.stderr)
                different += 1
        else:
            OUT.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8", newline="\n")
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
