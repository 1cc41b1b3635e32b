#!/usr/bin/env python3
"""Builds the character tables in data/knowledge from public data.

Sources: Unihan (Debian package unicode-data, /usr/share/unicode) and OpenCC's
simplified-to-traditional character table (Debian packages opencc and
libopencc-data), plus the decisions in overrides.txt. Python standard library
only. Run from anywhere:

    python3 tools/knowledge/generate.py [--check]

--check regenerates into memory and fails when a committed file differs.
The rules are described in README.md beside this file.
"""

import bz2
import collections
import hashlib
import os
import subprocess
import sys
import tempfile
import unicodedata
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "data", "knowledge")
# The rule's count of each character's shown form, for the data lint.
FORM_COUNTS = os.path.join(ROOT, "tests", "knowledge_data", "KangxiFormCounts.txt")
UNIHAN_DIR = "/usr/share/unicode"
OPENCC_DIR = "/usr/share/opencc"

ELEMENTS = "金木水火土"
ELEMENT_ORDER = "金木水火土"  # section order inside a stroke group

# Target shapes of the tables.
NAMECHAR_SIZE = 1812
NAMECHAR_TWO_DIGIT = 984          # 13,668 bytes
TRADLIST_SIZE = 915
TRADLIST_TWO_DIGIT = 858          # 10,008 bytes
TRADLIST_BAR_FORMS = 8            # traditional forms whose second byte is "|"
KANGXI_LEVEL1 = 2828
KANGXI_LEVEL2 = 711
ELEMENT_TABLE_BYTES = 15998
ELEMENT_DISTINCT = 7159          # GB2312 members plus those outside GB2312
ELEMENT_SEPARATOR_BYTES = 10     # members whose second byte is { | or }
ELEMENT_DUPLICATES = 30
DICTIONARY_LINES = 21082
DICTIONARY_FOUR_DIGIT = 8396    # every page below 10,000
PAGE_MIN, PAGE_MAX = 1604, 25725


# ---------------------------------------------------------------- sources

def read_unihan():
    data = collections.defaultdict(dict)
    names = sorted(os.listdir(UNIHAN_DIR))
    blobs = []
    for name in names:
        path = os.path.join(UNIHAN_DIR, name)
        if name.startswith("Unihan") and name.endswith(".txt.bz2"):
            blobs.append(bz2.open(path, "rt", encoding="utf-8").read())
        elif name.startswith("Unihan") and name.endswith(".txt"):
            blobs.append(open(path, encoding="utf-8").read())
        elif name == "Unihan.zip":
            with zipfile.ZipFile(path) as archive:
                for member in archive.namelist():
                    blobs.append(archive.read(member).decode("utf-8"))
    if not blobs:
        sys.exit("Unihan not found under %s (apt-get install unicode-data)" % UNIHAN_DIR)
    for blob in blobs:
        for line in blob.splitlines():
            if not line or line.startswith("#"):
                continue
            code, field, value = line.split("\t", 2)
            data[chr(int(code[2:], 16))][field] = value
    return data


def read_opencc():
    source = os.path.join(OPENCC_DIR, "STCharacters.ocd2")
    with tempfile.TemporaryDirectory() as work:
        text = os.path.join(work, "st.txt")
        subprocess.run(["opencc_dict", "-i", source, "-o", text, "-f", "ocd2", "-t", "text"], check=True)
        table = {}
        for line in open(text, encoding="utf-8"):
            key, values = line.rstrip("\n").split("\t")
            table[key] = values.split(" ")
    return table


# The Kangxi dictionary orders its 214 radicals by stroke count; a radical's
# full form counts the strokes of its place in that order. This differs from
# the modern glyph Unihan counts for 廴 3, 瓦 5, 骨 10, 鬼 10, 鼎 13, 龜 16.
KANGXI_RADICAL_GROUPS = [(1, 1), (7, 2), (30, 3), (61, 4), (95, 5), (118, 6), (147, 7), (167, 8),
                         (176, 9), (187, 10), (195, 11), (201, 12), (205, 13), (209, 14), (211, 15),
                         (212, 16), (214, 17)]


def kangxi_radical_strokes(number):
    return max(strokes for first, strokes in KANGXI_RADICAL_GROUPS if first <= number)


def read_radicals(unihan):
    strokes = {}
    characters = {}
    for line in open(os.path.join(UNIHAN_DIR, "CJKRadicals.txt"), encoding="utf-8"):
        if line.startswith("#") or not line.strip():
            continue
        number, _, ideograph = [part.strip() for part in line.split(";")]
        if number.endswith("'"):
            continue
        strokes[int(number)] = kangxi_radical_strokes(int(number))
        characters[int(number)] = chr(int(ideograph, 16))
    return strokes, characters


def read_overrides():
    directives = collections.defaultdict(list)
    for line in open(os.path.join(HERE, "overrides.txt"), encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            keyword, *arguments = line.split()
            directives[keyword].append(arguments)
    return directives


def first_int(value):
    return int(value.split()[0])


def gbk(text):
    return text.encode("gbk")


def encodable(character, codec="gbk"):
    try:
        return len(character.encode(codec)) == 2
    except UnicodeEncodeError:
        return False


def gb2312_hanzi():
    level1, level2 = [], []
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                character = bytes([lead, trail]).decode("gb2312")
            except UnicodeDecodeError:
                continue
            (level1 if lead < 0xD8 else level2).append(character)
    return level1, level2


# ---------------------------------------------------------------- readings

INITIALS = ["zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
            "j", "q", "x", "r", "z", "c", "s", "y", "w"]


def toneless(reading):
    reading = unicodedata.normalize("NFD", reading).replace("u\u0308", "v")
    return "".join(ch for ch in reading if not unicodedata.combining(ch)).lower()


def has_tone(reading):
    return toneless(reading) != unicodedata.normalize("NFD", reading).replace("u\u0308", "v")


def split_reading(plain):
    for initial in INITIALS:
        if plain.startswith(initial) and len(plain) > len(initial):
            return initial, plain[len(initial):]
    return "", plain


def readings_of(unihan, character):
    """Up to three toneless readings, the customary one first."""
    values = unihan[character].get("kMandarin", "").split()
    ordered = []
    if values:
        # A toneless first value (地 "de dì") gives way to the toned one.
        first = values[0]
        if not has_tone(first):
            toned = [value for value in values if has_tone(value)]
            if toned:
                first = toned[0]
        ordered.append(first)
    for entry in unihan[character].get("kXHC1983", "").split():
        ordered.append(entry.split(":", 1)[1])
    if "kXHC1983" not in unihan[character]:
        for entry in unihan[character].get("kHanyuPinyin", "").split():
            ordered.extend(entry.split(":", 1)[1].split(","))
    result = []
    for reading in ordered:
        plain = toneless(reading)
        if plain and plain.isascii() and plain.isalpha() and plain not in result:
            result.append(plain)
    return result[:3]


# ---------------------------------------------------------------- the model

class Knowledge:
    def __init__(self):
        self.unihan = read_unihan()
        self.opencc = read_opencc()
        self.radical_strokes, self.radical_characters = read_radicals(self.unihan)
        self.overrides = read_overrides()
        self.level1, self.level2 = gb2312_hanzi()
        self.hanzi = self.level1 + self.level2
        self.gb2312 = set(self.hanzi)
        self.traditional = {c: self.traditional_form(c) for c in self.hanzi}
        for simplified, traditional in self.overrides["traditional"]:
            self.traditional[simplified] = traditional

    # --- traditional forms

    def traditional_form(self, character):
        """The common traditional form: OpenCC's first candidate written in
        its standard (Big5) shape, GBK-encodable. A standard character that
        Unihan does not mark as simplified keeps its form where OpenCC only
        offers an old variant of it (峰 not 峯, 群 not 羣)."""
        candidates = [c for c in self.opencc.get(character, [character]) if len(c) == 1 and encodable(c)]
        if not candidates:
            return character
        variants = self.unihan[character].get("kTraditionalVariant", "").split()
        if len(candidates) == 1 and not variants and encodable(character, "big5"):
            return character
        standard = [c for c in candidates if encodable(c, "big5")]
        if standard:
            return standard[0]
        # OpenCC's first choice is an old variant (爲, 衆): take the standard
        # traditional variant Unihan records.
        for code in variants:
            variant = chr(int(code[2:], 16))
            if variant != character and encodable(variant) and encodable(variant, "big5"):
                return variant
        return candidates[0]

    # --- stroke counts

    NUMERALS = dict(zip("一二三四五六七八九十", range(1, 11)))

    def radical_residual(self, character):
        value = self.unihan[character].get("kRSKangXi") or self.unihan[character].get("kRSUnicode")
        if not value:
            return None
        radical, residual = value.split()[0].split(".")
        return int(radical.rstrip("'")), int(residual)

    def kangxi_of_form(self, form):
        """Name-numerology count of one written form: the Kangxi radical in
        its full form plus the residual strokes; 一..十 by value; a character
        that is its radical itself counts its own strokes."""
        if form in self.NUMERALS:
            return self.NUMERALS[form]
        parts = self.radical_residual(form)
        if parts is None:
            return None
        radical, residual = parts
        written = first_int(self.unihan[form]["kTotalStrokes"])
        if residual <= 0:
            # A radical itself: its own strokes (王 4, 才 3); the radical
            # characters by the dictionary's count (廴 3, 鬼 10).
            return self.radical_strokes[radical] if form == self.radical_characters[radical] else written
        # Full forms only add strokes: where Unihan's residual counts an inner
        # component short (此 in 紫, 攵 in 整, 氺 in 泰, 臼 in 興), the form's
        # own count is the floor.
        return max(self.radical_strokes[radical] + residual, written)

    def kangxi(self, character):
        """Count of a GB2312 character by its traditional form."""
        return self.kangxi_of_form(self.traditional.get(character, character))

    # --- commonness

    def rank_key(self, character):
        entry = self.unihan[character]
        pinlu = sum(int(part.split("(")[1].rstrip(")")) for part in entry.get("kHanyuPinlu", "").split())
        frequency = int(entry.get("kFrequency", "9"))
        return (-pinlu, frequency, gbk(character))

    def ranked(self, characters):
        return sorted(characters, key=self.rank_key)

    # --- readings and elements

    def first_reading(self, character):
        readings = readings_of(self.unihan, character)
        return readings[0] if readings else ""

    def cantonese_initial(self, character):
        value = self.unihan[character].get("kCantonese", "").split()
        if not value:
            return None
        for initial in ["gw", "kw", "ng", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "z", "c", "s", "j", "w"]:
            if value[0].startswith(initial):
                return initial
        return ""


# Radicals whose meaning belongs to an element (Kangxi radical numbers).
ELEMENT_RADICALS = {
    "金": [167],                                  # 金 钅
    "木": [75, 140, 118, 115, 119, 145, 97, 90, 127],
    # 木 艹 竹 禾 米: plants and grain; 衣 衤 瓜 爿 耒: cloth, gourds, wooden things
    "水": [85, 15, 173, 195, 74, 39, 128, 188, 152, 203, 208],
    # 水 氵 冫 雨 鱼; 月 the moon (yin); 子 亥(豕) 鼠 the water branches; 耳 骨 黑 of the kidney
    "火": [86, 72, 61, 135, 155, 187, 142],
    # 火 灬 日; 心 舌 赤 of the heart; 马 午 and 虫 巳 the fire branches
    "土": [32, 46],                               # 土 山
}
RADICAL_ELEMENT = {radical: element for element, radicals in ELEMENT_RADICALS.items() for radical in radicals}

SOUND_CLASSES = {}
for _initial in "b p m f h".split():
    SOUND_CLASSES[_initial] = "水"
for _initial in "d t n l".split():
    SOUND_CLASSES[_initial] = "火"
for _initial in "z c s zh ch sh r j q x".split():
    SOUND_CLASSES[_initial] = "金"
for _initial in "g k".split():
    SOUND_CLASSES[_initial] = "木"
for _initial in ["", "y", "w"]:
    SOUND_CLASSES[_initial] = "土"


def element_of(model, character, overrides):
    if character in overrides:
        return overrides[character]
    if character in ELEMENTS:
        return character
    parts = model.radical_residual(character)
    if parts and parts[0] in RADICAL_ELEMENT:
        return RADICAL_ELEMENT[parts[0]]
    initial, _ = split_reading(model.first_reading(character))
    if initial in ("j", "q", "x") and model.cantonese_initial(character) not in ("z", "c", "s"):
        # j q x of velar origin (still g k h in Cantonese) are molar sounds: wood.
        return "木"
    return SOUND_CLASSES[initial]


# ---------------------------------------------------------------- selection helper

def balance(selected, pool, protected, is_wanted, target):
    """Swaps the lowest-ranked members for the best outsiders until exactly
    `target` members satisfy `is_wanted`. `selected` and `pool` are in rank order."""
    selected = list(selected)
    chosen = set(selected)
    outsiders = [c for c in pool if c not in chosen]
    while True:
        count = sum(1 for c in selected if is_wanted(c))
        if count == target:
            return selected
        need = count < target
        drop = next((c for c in reversed(selected) if c not in protected and is_wanted(c) != need), None)
        take = next((c for c in outsiders if is_wanted(c) == need), None)
        if drop is None or take is None:
            return selected
        selected.remove(drop)
        outsiders.remove(take)
        outsiders.append(drop)
        selected.append(take)
        selected.sort(key=pool.index)


# ---------------------------------------------------------------- tables

def simplified_stroke_array(model):
    values = []
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            try:
                character = bytes([lead, trail]).decode("gb2312")
                values.append(first_int(model.unihan[character]["kTotalStrokes"]))
            except UnicodeDecodeError:
                values.append(0)
    lines = []
    for row in range(0, len(values), 94):
        lines.append(", ".join(str(v) for v in values[row:row + 94]) + ",")
    return ("\n".join(lines) + "\n").encode("ascii"), values


def name_char_list(model):
    o = model.overrides
    head = o["namechar-head"][0]
    tail = o["namechar-tail"][0]
    added = [c for entry in o["namechar-add"] for c in entry]
    keep = set("一上天公王司地有明技星科海限系") | set(head) | set(tail) | set(added)
    omitted = {c for key in ("namechar-omit", "kangxi-omit", "component") for entry in o[key] for c in entry}
    forced = {entry[0] for entry in o["tradlist-form"]}
    # Characters whose shown traditional form is the character itself; a
    # character counted by another form (松 by 鬆) stays out.
    pool = [c for c in model.ranked(model.hanzi)
            if (model.traditional[c] == c and c not in forced or c in added) and c not in omitted
            and 1 <= model.kangxi(c) <= 24]
    fixed = set(head) | set(tail)
    body_pool = [c for c in pool if c not in fixed]
    size = NAMECHAR_SIZE - len(head) - len(tail)
    body = [c for c in body_pool if c in keep]
    body += [c for c in body_pool if c not in keep][:size - len(body)]
    body.sort(key=body_pool.index)
    counts = {c: model.kangxi(c) for c in pool}
    two_digit_fixed = sum(1 for c in head + tail if counts[c] >= 10)
    body = balance(body, body_pool, keep, lambda c: counts[c] >= 10, NAMECHAR_TWO_DIGIT - two_digit_fixed)
    members = head + body + tail
    text = "".join("√%s|%d|" % (c, counts[c]) for c in members)
    return gbk(text), members, counts


def trad_list(model, names):
    o = model.overrides
    head = o["tradlist-head"][0]
    tail = o["tradlist-tail"][0]
    forced = dict(o["tradlist-form"])
    names = set(names)
    omitted = {c for key in ("namechar-omit", "kangxi-omit", "component") for entry in o[key] for c in entry}

    def form(c):
        # The form the lookup shows; another form only where the overrides
        # say so (松 by 鬆, 钟 alone by 鍾).
        return forced.get(c, model.traditional[c])

    pool = []
    counts = {}
    for c in model.ranked(model.hanzi):
        f = form(c)
        if f == c or c in names or c in omitted:
            continue
        count = model.kangxi_of_form(f)
        if count is None or not 4 <= count <= 28:
            continue
        pool.append(c)
        counts[c] = count
    keep = set(head) | set(tail) | set(forced) | {"东"}
    fixed = set(head) | set(tail)
    body_pool = [c for c in pool if c not in fixed]
    size = TRADLIST_SIZE - len(head) - len(tail)
    body = [c for c in body_pool if c in keep]
    body += [c for c in body_pool if c not in keep][:size - len(body)]
    body.sort(key=body_pool.index)

    def bar(c):
        return gbk(form(c))[1] == 0x7C

    fixed_bar = sum(1 for c in head + tail if bar(c))
    fixed_two = sum(1 for c in head + tail if counts[c] >= 10)
    # Forms with "|" as second byte: balance them within the two-digit class.
    body = balance(body, body_pool, keep | {c for c in body if counts[c] < 10},
                   bar, TRADLIST_BAR_FORMS - fixed_bar)
    body = balance(body, [c for c in body_pool if c in body or not bar(c)], keep | {c for c in body if bar(c)},
                   lambda c: counts[c] >= 10, TRADLIST_TWO_DIGIT - fixed_two)
    members = head + body + tail
    text = b"".join(gbk("√%s|" % c) + gbk(form(c)) + gbk("|%d|" % counts[c]) for c in members)
    return text, members, counts, form


def kangxi_list(model):
    o = model.overrides
    fixed = {}
    for entry in o["kangxi-list"]:
        fixed[entry[0]] = [int(v) for v in entry[1:]]
    twice = [c for entry in o["kangxi-twice"] for c in entry]
    omitted = {c for key in ("kangxi-omit", "component") for entry in o[key] for c in entry}
    late_records = [c for entry in o["kangxi-late"] for c in entry]

    def records(c):
        if c in fixed:
            return fixed[c]
        first = model.kangxi(c)
        if c in twice:
            others = [model.kangxi_of_form(f) for f in model.opencc.get(c, []) if f != model.traditional[c]]
            others.append(model.kangxi_of_form(c))
            second = next((v for v in others if v is not None and v != first), first)
            return [first, second]
        return [first]

    keep = set(fixed) | set(twice) | set(model.level1[:8]) | {"松"} | \
        {c for entry in o["kangxi-keep"] for c in entry}
    chosen = []
    for level, size in ((model.level1, KANGXI_LEVEL1), (model.level2, KANGXI_LEVEL2)):
        pool = [c for c in model.ranked(level)
                if c not in omitted and all(1 <= v <= 27 for v in records(c))]
        picked = [c for c in pool if c in keep]
        picked += [c for c in pool if c not in keep][:size - len(picked)]
        late = [c for c in picked if c in late_records]
        chosen.extend(sorted((c for c in picked if c not in late_records), key=gbk) + late)
    entries = []
    for c in chosen:
        for value in records(c):
            entries.append((c, value, c in fixed))
    # The level-1 block ends with a line break after its last record with a
    # one-digit count (the digit then stands alone before CR LF).
    level1 = set(model.level1)
    last_level1 = max(i for i, (c, v, _) in enumerate(entries) if c in level1 and v < 10)
    out = bytearray()
    for i, (c, value, from_override) in enumerate(entries):
        out += gbk(c)
        if i == last_level1:
            out += b"%d\r\n" % value
            continue
        if value >= 10:
            out += b"%d" % value
        elif from_override:
            out += b" %d" % value
        else:
            out += b"%d " % value
        if i != len(entries) - 1:
            out += b" "
    return bytes(out), entries


def element_table(model, names, counted_earlier):
    o = model.overrides
    element_overrides = {c: e for c, e in o["element"]}
    group_overrides = {c: int(n) for c, n in o["group"]}
    extra_groups = {entry[0]: [int(v) for v in entry[1:]] for entry in o["group-extra"]}
    components = {c for entry in o["component"] for c in entry}

    groups = collections.defaultdict(list)     # group -> [(character)]
    members = []
    # Every GB2312 hanzi but the bare components (亻 氵 扌 艹 ...).
    for c in model.hanzi:
        if c in components:
            continue
        group = group_overrides.get(c, model.kangxi(c))
        # A form beyond the groups (籲 32) needs a group override.
        assert group is not None and 1 <= group <= 30, (c, group)
        members.append((c, group))
    classes = {c: element_of(model, c, element_overrides) for c, _ in members}
    # A simplified character that is a traditional character in its own right
    # also stands in the group of its own count (干 3 besides 幹 13).
    # Its first occurrence is then in the group of its own form, so only a
    # character that an earlier table counts by its traditional form qualifies.
    doubles = [c for c in model.ranked(model.hanzi)
               if c in model.opencc.get(c, []) and model.traditional[c] != c
               and model.kangxi_of_form(c) != model.kangxi(c) and c not in group_overrides
               and 3 <= model.kangxi_of_form(c) <= 28 and c not in components and c in counted_earlier]
    doubles = doubles[:ELEMENT_DUPLICATES - len(extra_groups)]
    for c in doubles:
        members.append((c, model.kangxi_of_form(c)))
    for c, extra in extra_groups.items():
        for g in extra:
            members.append((c, g))
    # Common characters outside GB2312 (mostly traditional forms), by frequency.
    outside = []
    for code in range(0x4E00, 0x9FA6):
        c = chr(code)
        if c in model.gb2312 or not encodable(c) or "kFrequency" not in model.unihan[c]:
            continue
        group = model.kangxi_of_form(c)
        if group is None or not 1 <= group <= 30 or group == 29:
            continue
        outside.append(c)
    added = [c for entry in o["member-outside"] for c in entry]
    ranked_outside = [c for c in model.ranked(outside) if c not in added]

    def separator_byte(c):
        return gbk(c)[1] in b"{|}"

    gb2312_members = len({c for c, _ in members if c in model.gb2312})
    picked = ranked_outside[:ELEMENT_DISTINCT - gb2312_members - len(added)]
    picked = balance(picked, ranked_outside, set(), separator_byte,
                     ELEMENT_SEPARATOR_BYTES - sum(1 for c in added if separator_byte(c)))
    outside = picked + added
    for c in outside:
        members.append((c, model.kangxi_of_form(c)))
    for c, group in members:
        groups[group].append(c)
    for c, _ in members:
        classes[c] = element_of(model, c, element_overrides)

    # Members are written in pinyin order; a level-1 character is filed under
    # the reading by which GB2312 files it (了 under liao).
    filing = {}
    previous = ""
    for c in model.level1:
        readings = readings_of(model.unihan, c)
        later = sorted(r for r in readings if r >= previous)
        filing[c] = later[0] if later else readings[0]
        previous = filing[c]

    def sort_key(c):
        # Characters placed by a group override open their section.
        return (c not in group_overrides, filing.get(c) or model.first_reading(c), gbk(c))

    layout = []  # per group: list of (element, [members])
    for n in range(1, 31):
        sections = []
        for e in ELEMENT_ORDER:
            chars = sorted({c for c in groups[n] if classes[c] == e}, key=sort_key)
            if chars:
                sections.append((e, chars))
        layout.append((n, sections))
    return layout, classes, members, outside, doubles


def render_element_tables(layout, size=ELEMENT_TABLE_BYTES):
    def lines_of(n, sections):
        if n < 26:
            return [[s] for s in sections]
        if len(sections) <= 3:
            return [sections]
        split = (len(sections) + 1) // 2
        return [sections[:split], sections[split:]]

    def render(labelled, padding):
        out = bytearray()
        pad_left = padding
        for n, sections in layout:
            out += b"{%d}\r\n" % n
            for line in lines_of(n, sections):
                parts = []
                for e, chars in line:
                    label = ("“%s”：" % e) if labelled else "："
                    parts.append(gbk(label + "".join(chars)))
                out += gbk("　　").join(parts)
                if n >= 26 and pad_left > 0:
                    out += b" " * pad_left
                    pad_left = 0
                out += b"\r\n"
        out += b"\r\n"
        return bytes(out)

    base = render(True, 0)
    padding = max(0, size - len(base))
    return render(True, padding), render(False, padding)


def dictionary_index(model):
    pins = {}
    for key, page in model.overrides["page"]:
        pins[key] = int(page)
    keys = []
    for trail in range(0xA1, 0xFF):          # general symbols
        keys.append(bytes([0xA1, trail]).decode("gbk"))
    for trail in range(0xA1, 0xEA):          # pinyin letters and bopomofo
        try:
            keys.append(bytes([0xA8, trail]).decode("gbk"))
        except UnicodeDecodeError:
            pass
    keys += ["ˊ", "ˋ", "˙"]                   # bopomofo tone marks
    keys += [chr(code) for code in range(0x4E00, 0x9FA6) if encodable(chr(code))]
    keys += list("0123456789+-*=") + ["//", ""]
    keys = list(dict.fromkeys(keys))
    # Page numbers: every page from the lowest to 9,999, then an evenly thinned
    # run of five-digit pages up to the pinned first lines; pinned pages stay.
    assert len(keys) == DICTIONARY_LINES, len(keys)
    pinned = set(pins.values())
    top = sorted(pinned, reverse=True)[:4]
    four = list(range(PAGE_MIN, 10000))
    assert len(four) == DICTIONARY_FOUR_DIGIT
    five_pinned = {p for p in pinned if p >= 10000}
    five_free = [p for p in range(10000, min(top)) if p not in pinned]
    need_free = len(keys) - len(four) - len(five_pinned)
    step = len(five_free) / need_free
    five = {five_free[int(i * step)] for i in range(need_free)} | five_pinned
    pages = sorted(set(four) | five, reverse=True)
    free_pages = [p for p in pages if p not in pinned]
    # The other keys take the free pages in an order fixed by a hash of their bytes.
    free_keys = sorted((k for k in keys if k not in pins), key=lambda k: hashlib.sha1(gbk(k)).hexdigest())
    assert len(free_keys) == len(free_pages)
    assignment = dict(pins)
    for key, page in zip(free_keys, free_pages):
        assignment[key] = page
    rows = sorted(assignment.items(), key=lambda item: -item[1])
    text = b"".join(gbk(key) + b"|" + str(page).encode() + b"\r\n" for key, page in rows)
    return text, rows


def pinyin_table(model):
    lines = []
    for c in model.hanzi:
        readings = readings_of(model.unihan, c)
        if not readings:
            continue
        fields = [c]
        for reading in readings:
            fields.extend(split_reading(reading))
        lines.append("|".join(fields))
    return gbk("".join(line + "\r\n" for line in lines))


def traditional_table(model):
    lines = []
    for c in model.hanzi:
        t = model.traditional[c]
        if t != c:
            assert encodable(t), (c, t)
            lines.append(gbk(c) + gbk(t) + b"\r\n")
    return b"".join(lines)


# ---------------------------------------------------------------- consistency

def first_group(layout):
    groups = {}
    for n, sections in layout:
        for _, chars in sections:
            for c in chars:
                groups.setdefault(c, n)
    return groups


def shown_form(model, character):
    """The traditional form the lookup shows for the single character."""
    single = dict(model.overrides["single-form"])
    return single.get(character, model.traditional[character])


def check_counts(model, earlier, groups):
    """The count the lookups give (first table that knows the character) must
    be the Kangxi count of the shown traditional form, apart from the listed
    exceptions; every character but the bare components must have one."""
    exceptions = {entry[0]: int(entry[1]) for entry in model.overrides["exception"]}
    components = {c for entry in model.overrides["component"] for c in entry}
    problems = []
    for c in model.hanzi:
        effective = earlier.get(c, groups.get(c, 0))
        expected = exceptions.get(c, model.kangxi_of_form(shown_form(model, c)))
        if c in components:
            if effective:
                problems.append("%s is a bare component but counts %d" % (c, effective))
            continue
        if effective != expected:
            problems.append("%s counts %d, its form %s %d" % (c, effective, shown_form(model, c), expected))
        if c not in groups:
            problems.append("%s has no element" % c)
    for c, count in exceptions.items():
        if model.kangxi_of_form(shown_form(model, c)) == count:
            problems.append("exception %s %d is the rule's count anyway" % (c, count))
    if problems:
        sys.exit("counts that disagree:\n  " + "\n  ".join(problems))


def form_count_text(model):
    """UTF-8 lines "character form count" for every GB2312 hanzi that is not a
    bare component: the shown traditional form and its count by the rule."""
    components = {c for entry in model.overrides["component"] for c in entry}
    lines = ["# Generated by tools/knowledge/generate.py: each GB2312 hanzi (bare components",
             "# left out), the traditional form the lookup shows, that form's Kangxi count."]
    for c in model.hanzi:
        if c not in components:
            form = shown_form(model, c)
            lines.append("%s %s %d" % (c, form, model.kangxi_of_form(form)))
    return ("\n".join(lines) + "\n").encode("utf-8")


# ---------------------------------------------------------------- main

def main():
    check = "--check" in sys.argv
    model = Knowledge()
    files = {}
    files["SimplifiedStrokeArray.inc"], _ = simplified_stroke_array(model)
    files["NameCharStrokeList.txt"], names, name_counts = name_char_list(model)
    files["TraditionalStrokeList.txt"], trads, trad_counts, _ = trad_list(model, names)
    files["KangxiStrokeList.txt"], kangxi_entries = kangxi_list(model)
    earlier = {}
    for c in names:
        earlier.setdefault(c, name_counts[c])
    for c in trads:
        earlier.setdefault(c, trad_counts[c])
    for c, value, _ in kangxi_entries:
        earlier.setdefault(c, value)
    counted_earlier = {c for c, value in earlier.items() if value == model.kangxi(c)}
    layout, classes, members, outside, doubles = element_table(model, names, counted_earlier)
    files["ElementStrokeTable.txt"], files["StrokeGroupTable.txt"] = render_element_tables(layout)
    files["DictionaryIndex.txt"], rows = dictionary_index(model)
    files["TraditionalCharacterTable.txt"] = traditional_table(model)
    files["PinyinTable.txt"] = pinyin_table(model)

    # Summary of the shapes that matter.
    first = {}
    for n, sections in layout:
        for e, chars in sections:
            for c in chars:
                first.setdefault(c, e)
    totals = collections.Counter(first.values())
    print("name characters %d, %d bytes" % (len(names), len(files["NameCharStrokeList.txt"])))
    print("traditional list %d, %d bytes" % (len(trads), len(files["TraditionalStrokeList.txt"])))
    print("kangxi records %d, %d bytes" % (len(kangxi_entries), len(files["KangxiStrokeList.txt"])))
    print("element table %d entries, %d distinct, %d bytes / %d bytes, sections %d" % (
        sum(len(ch) for _, s in layout for _, ch in s), len(first), len(files["ElementStrokeTable.txt"]),
        len(files["StrokeGroupTable.txt"]), sum(len(s) for _, s in layout)))
    print("classes", " ".join("%s %d" % (e, totals[e]) for e in "木水金火土"))
    print("dictionary %d lines, %d bytes" % (len(rows), len(files["DictionaryIndex.txt"])))

    check_counts(model, earlier, first_group(layout))
    form_counts = form_count_text(model)

    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, content in files.items():
        path = os.path.join(OUT, name)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != content:
                stale.append(name)
        else:
            with open(path, "wb") as handle:
                handle.write(content)
    if check:
        if not os.path.exists(FORM_COUNTS) or open(FORM_COUNTS, "rb").read() != form_counts:
            stale.append(os.path.relpath(FORM_COUNTS, ROOT))
    else:
        with open(FORM_COUNTS, "wb") as handle:
            handle.write(form_counts)
    if stale:
        sys.exit("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
