#!/usr/bin/env python3
"""Writes the tables of the sound-and-meaning check as GBK files in data/naming/.

    python3 tools/naming/make_naming_tables.py [--check]

--check writes nothing and fails when a committed table differs from a fresh run.
Sources:
  - data/knowledge/PinyinTable.txt: the toneless readings of every GB2312 hanzi
    (our pinyin table); the tones come from Unihan (kMandarin, kXHC1983,
    kHanyuPinyin, package unicode-data), kept only for those readings;
  - data/naming/ominous-words.txt, negative-characters.txt, misread-characters.txt:
    lists written by us (UTF-8);
  - jieba's dictionary (package python3-jieba): the common vocabulary, most used first.
The build compiles the tables in as they stand and never runs this script.
"""

import importlib.util
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "data", "naming")
PINYIN_TABLE = os.path.join(ROOT, "data", "knowledge", "PinyinTable.txt")
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"

# The common vocabulary: words of 2 to 4 hanzi (a body has at most four), all
# GBK, seen at least this often in jieba's corpus (about 55,000 words, 370 kB);
# rarer entries are mostly names and technical terms a body would not be read as.
JIEBA_FLOOR = 20
# jieba's tags of proper nouns: person, place, organisation and other names.
PROPER_TAGS = re.compile(r"^(nr|ns|nt|nz|nrt|nrfg|nrf)")
# The tags are noisy: many everyday words stand as names (明星 nr, 阳光 nr, 美丽
# ns, 精华 nz). A two-character word tagged person, place or other name that is
# this frequent is taken as the everyday word; organisations, full person names
# (nrfg) and transliterations (nrt) never are.
PROPER_BUT_COMMON_FLOOR = 1000
PROPER_BUT_COMMON_TAGS = {"nr", "ns", "nz"}

TONE_MARKS = {"\u0304": "1", "\u0301": "2", "\u030c": "3", "\u0300": "4"}


def load_knowledge_generator():
    found = importlib.util.spec_from_file_location("knowledge", os.path.join(ROOT, "tools", "knowledge", "generate.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def numbered(reading):
    """A Unihan reading with a tone mark ("dǎo") as toneless syllable and tone digit ("dao", "3")."""
    decomposed = unicodedata.normalize("NFD", reading).replace("u\u0308", "v")
    tone = "5"
    plain = []
    for ch in decomposed:
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif not unicodedata.combining(ch):
            plain.append(ch)
    return "".join(plain).lower(), tone


def read_pinyin_table():
    readings = {}
    for line in open(PINYIN_TABLE, "rb").read().decode("gbk").split("\r\n"):
        if not line:
            continue
        fields = line.split("|")
        character = fields[0]
        pairs = fields[1:]
        readings.setdefault(character, [pairs[i] + pairs[i + 1] for i in range(0, len(pairs) - 1, 2)])
    return readings


def toned_readings(unihan, character, plain_readings):
    """Every reading of the character with its tones: for each toneless reading of
    our table in its order, the tones Unihan gives it, the customary one first."""
    values = []
    fields = unihan.get(character, {})
    values += fields.get("kMandarin", "").split()
    values += [entry.split(":", 1)[1] for entry in fields.get("kXHC1983", "").split()]
    # The large dictionary's old readings only where the modern one has none, as
    # our pinyin table takes them (道 is not read dǎo today).
    if "kXHC1983" not in fields:
        for entry in fields.get("kHanyuPinyin", "").split():
            values += entry.split(":", 1)[1].split(",")
    tones = {}
    for value in values:
        plain, tone = numbered(value)
        tones.setdefault(plain, [])
        if tone not in tones[plain]:
            tones[plain].append(tone)
    result = []
    for plain in plain_readings:
        # A reading our table has and Unihan gives no tone: neutral.
        for tone in tones.get(plain, ["5"]):
            result.append(plain + tone)
    return result


def read_list(name, fields_per_line):
    """Groups and entries of one of our lists: [(group, fields, line number)]."""
    entries = []
    group = ""
    seen = set()
    problems = []
    for number, line in enumerate(open(os.path.join(DATA, name), encoding="utf-8").read().split("\n"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            group = line[1:-1]
            continue
        fields = line.split()
        if fields[0] in seen:
            problems.append("%s:%d: %s twice" % (name, number, fields[0]))
        seen.add(fields[0])
        if not group:
            problems.append("%s:%d: no group" % (name, number))
        entries.append((group, fields, number))
    return entries, problems


def ominous_table(words, table, toned):
    lines, problems = [], []
    for group, fields, number in words:
        word = fields[0]
        where = "ominous-words.txt:%d: %s" % (number, word)
        if not 2 <= len(word) <= 4 or any(c not in table for c in word):
            problems.append(where + ": 2 to 4 characters of our pinyin table")
            continue
        if len(fields) > 1:
            reading = fields[1:]
            if len(reading) != len(word):
                problems.append(where + ": one reading per character")
                continue
            for c, r in zip(word, reading):
                if r not in toned[c]:
                    problems.append(where + ": %s is no reading of %s (%s)" % (r, c, " ".join(toned[c])))
        else:
            reading = [toned[c][0] for c in word]
        lines.append("%s|%s|%s" % (word, group, " ".join(reading)))
    return lines, problems


def misread_table(entries, table):
    lines, problems = [], []
    for group, fields, number in entries:
        c = fields[0]
        if len(c) != 1 or c not in table or len(fields) != 2:
            problems.append("misread-characters.txt:%d: a character of our pinyin table and one reading" % number)
        elif fields[1] in table[c]:
            problems.append("misread-characters.txt:%d: %s is a reading of %s" % (number, fields[1], c))
        else:
            lines.append("%s|%s" % (c, fields[1]))
    return lines, problems


def common_words():
    words = {}
    for line in open(JIEBA_DICT, encoding="utf-8"):
        word, frequency, tag = line.split()
        if not 2 <= len(word) <= 4 or int(frequency) < JIEBA_FLOOR:
            continue
        if PROPER_TAGS.match(tag) and not (tag in PROPER_BUT_COMMON_TAGS and len(word) == 2 and
                                           int(frequency) >= PROPER_BUT_COMMON_FLOOR):
            continue
        if not all("\u4e00" <= c <= "\u9fa5" for c in word):
            continue
        try:
            word.encode("gbk")
        except UnicodeEncodeError:
            continue
        words[word] = max(words.get(word, 0), int(frequency))
    # Most used first (the dictionary pages list a character's words in this order), then GBK order.
    return sorted(words, key=lambda w: (-words[w], w.encode("gbk")))


def gbk_lines(lines):
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def main():
    check = "--check" in sys.argv[1:]
    if not os.path.exists(JIEBA_DICT):
        sys.exit("jieba's dictionary not found at %s (apt-get install python3-jieba)" % JIEBA_DICT)
    knowledge = load_knowledge_generator()
    unihan = knowledge.read_unihan()
    table = read_pinyin_table()
    toned = {c: toned_readings(unihan, c, plain) for c, plain in table.items()}

    problems = []
    words, found = read_list("ominous-words.txt", 2)
    problems += found
    ominous, found = ominous_table(words, table, toned)
    problems += found
    negative, found = read_list("negative-characters.txt", 1)
    problems += found
    negative_lines = ["%s|%s" % (fields[0], group) for group, fields, _ in negative]
    misread, found = read_list("misread-characters.txt", 2)
    problems += found
    misread_lines, found = misread_table(misread, table)
    problems += found
    if problems:
        sys.exit("\n".join(problems))

    files = {
        "ReadingTones.txt": gbk_lines("%s|%s" % (c, "|".join(toned[c])) for c in table),
        "OminousWordTable.txt": gbk_lines(ominous),
        "NegativeCharacterTable.txt": gbk_lines(negative_lines),
        "MisreadCharacterTable.txt": gbk_lines(misread_lines),
        "CommonWordTable.txt": gbk_lines(common_words()),
    }
    stale = []
    for name, content in files.items():
        path = os.path.join(DATA, name)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != content:
                stale.append(name)
        else:
            with open(path, "wb") as handle:
                handle.write(content)
    print("ominous words %d, negative characters %d, misread characters %d, common words %d" % (
        len(ominous), len(negative_lines), len(misread_lines), files["CommonWordTable.txt"].count(b"\r\n")))
    if stale:
        sys.exit("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
