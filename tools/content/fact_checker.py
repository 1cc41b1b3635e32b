#!/usr/bin/env python3
"""Compares the facts the content pages state with what the program itself says.

Every page under data/content (page_Gs, page_gs, qtzs) is read paragraph by
paragraph for statements about a character or a number:
  forms     “华”（華）, “发”按“發”计 (the traditional form the program shows)
  strokes   “海”计十一画, “华”简体六画, 北五画、京八画, 天、中、文各计四画,
            “有限公司”康熙笔画为二十九画 (the sum of the word)
  element   “金”属金, “林”字的五行为木
  pinyin    “行”（xíng、háng）, 重（zhòng）, “栀”读zhī
  verdicts  十三，吉。解释为“…”, 四被归为凶数, 吉数有十一、十三…,
            吉数三十四个, 吉数包括：一、三…
A statement is compared with the built command-line tool's answer
(`corvane chars`: simplified and Kangxi strokes, element), the pinyin table
(data/knowledge/PinyinTable.txt, every reading it holds) and the 81-number
verdicts (data/evaluation/Verdict*.txt), the tables the program compiles in.
Counts the program does not know (0 or -1) are not compared. The radical table
(data/content/kangxi-radicals.txt) is checked against the Kangxi order and the
program's counts.

    python3 tools/content/fact_checker.py --corvane build/src/cli/corvane [PAGE...]
    python3 tools/content/fact_checker.py --corvane ... --self-test

Without PAGE every page is read. --self-test runs the checker over the pages in
tests/content_facts/: every bad_*.txt must be refused with the contradiction its
first line names, good.txt must pass. --list prints every statement found.
Exits 1 on a contradiction.
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "data" / "content"
FIXTURES = ROOT / "tests" / "content_facts"
HAN = "\u4e00-\u9fff"
H = f"[{HAN}]"
DIGITS = {"零": 0, "〇": 0, "一": 1, "二": 2, "两": 2, "三": 3, "四": 4, "五": 5, "六": 6, "七": 7, "八": 8, "九": 9}
NUM = "[零〇一二两三四五六七八九十百0-9]+"
ELEMENTS = "金木水火土"
VERDICTS = ("半吉", "吉", "凶")
TONES = str.maketrans("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüńňǹḿ", "aaaaeeeeiiiioooouuuuvvvvvnnnm")
SYLLABLE = "[a-zA-Zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüńňǹḿ]+"


def number(text):
    """The value of a Chinese or Arabic numeral such as 二十九, 一百零八, 46; None for 二三十, 十几."""
    if text.isdigit():
        return int(text)
    if text == "两":
        return 2
    value, rest = 0, text
    if "百" in rest:
        head, _, rest = rest.partition("百")
        if head not in DIGITS:
            return None
        value += DIGITS[head] * 100
        rest = rest.lstrip("零〇")
    if "十" in rest:
        head, _, tail = rest.partition("十")
        if head and head not in DIGITS or len(tail) > 1 or tail and tail not in DIGITS:
            return None
        return value + (DIGITS[head] if head else 1) * 10 + (DIGITS[tail] if tail else 0)
    if len(rest) == 1 and rest in DIGITS and rest != "两":
        return value + DIGITS[rest]
    return value if rest == "" and value else None


# ---------------------------------------------------------------- what the program says

class Program:
    def __init__(self, corvane):
        self.corvane = corvane
        self.chars = {}
        self.readings = self._pinyin_table()
        self.verdict_class, self.verdict_text, self.fortunes = self._verdicts()

    def learn(self, chars):
        """Asks corvane chars for the characters not asked yet."""
        wanted = sorted(set(chars) - set(self.chars))
        for i in range(0, len(wanted), 400):
            text = "".join(wanted[i:i + 400])
            out = subprocess.run([self.corvane, "chars", "--format", "tsv", text], capture_output=True,
                                 check=True).stdout.decode("utf-8")
            for line in out.splitlines()[1:]:
                c, simplified, kangxi, element, _pinyin, traditional, *_ = line.split("\t")
                self.chars[c] = (int(simplified), int(kangxi), element, traditional)

    def simplified(self, c):
        return self.chars.get(c, (-1, 0, "", c))[0]

    def kangxi(self, c):
        return self.chars.get(c, (-1, 0, "", c))[1]

    def element(self, c):
        return self.chars.get(c, (-1, 0, "", c))[2]

    def traditional(self, c):
        return self.chars.get(c, (-1, 0, "", c))[3]

    @staticmethod
    def _pinyin_table():
        table = {}
        for line in (ROOT / "data/knowledge/PinyinTable.txt").read_bytes().decode("gbk").splitlines():
            fields = line.split("|")
            if len(fields) >= 3:
                parts = fields[1:]
                table[fields[0]] = {parts[i] + parts[i + 1] for i in range(0, len(parts) - 1, 2)}
        return table

    @staticmethod
    def _verdicts():
        fields = (ROOT / "data/evaluation/VerdictClassText.txt").read_bytes().decode("gbk").strip().strip("|").split("|")
        classes = {int(n): v for n, v in zip(fields[0::2], fields[1::2])}
        blocks = (ROOT / "data/evaluation/VerdictBlockText.txt").read_bytes().decode("gbk")
        texts, fortunes = {}, {}
        for m in re.finditer(r"【(\d+)】(.*?)【结束】", blocks, re.S):
            text = re.search(r"解析结果：</td><td><font[^>]*>([^<]*?)[\u3000\s]*（", m.group(2))
            if text:
                texts[int(m.group(1))] = text.group(1)
            fortunes[int(m.group(1))] = set(re.findall(r"\+(\w{2}运)（", m.group(2)))
        return classes, texts, fortunes


# ---------------------------------------------------------------- statements on a paragraph

# What may stand between a character and its count, and what the count then is.
SIMPLIFIED_WORDS = r"字?(?:简体|实际)"
KANGXI_WORDS = (r"字?(?:，)?(?:按康熙笔画计算为|康熙笔画为?|按[^，。；、“”]{0,8}?计|来计算，计|[，、]?计|为|是|"
                r"各计|在康熙字典中都?是|)")
# A character followed by 计 that is a word of its own, not a subject.
NOT_SUBJECTS = {"合计", "共计", "总计", "统计", "设计", "会计", "估计", "累计", "小计"}
# Words of the sentence that never stand bare as the character counted.
NOT_BARE = set("计按为是约共各都每合总也还就才只的")
SUBJECT = rf"(?:“({H})”|(?<=[：，、；。（“”\s])({H})|^({H}))(?:（({H})）)?"


def stroke_statements(text):
    """(character, 'simplified'|'kangxi', count, excerpt) for every count stated of one character."""
    found = []
    single = re.compile(SUBJECT + rf"(?:({SIMPLIFIED_WORDS})|({KANGXI_WORDS}))({NUM})画")
    for m in single.finditer(text):
        c = m.group(1) or m.group(2) or m.group(3)
        bare = m.start(2) if m.group(2) else m.start(3) if m.group(3) else None
        if bare is not None and (text[bare:bare + 2] in NOT_SUBJECTS or text[bare] in NOT_BARE):
            continue
        if bare is not None and not m.group(5) and not m.group(6) and re.fullmatch(NUM, text[bare]):
            continue  # 十七画: the numeral is the count's own first character
        n = number(m.group(7))
        if n is None:
            continue
        kind = "simplified" if m.group(5) else "kangxi"
        found.append((c, kind, n, m.group(0)))
        if m.group(4) and kind == "kangxi":
            found.append((m.group(4), kind, n, m.group(0)))
        # A second count of the same character right after: “海”实际十画，康熙笔画十一画
        rest = re.match(rf"[，；]?({KANGXI_WORDS})({NUM})画", text[m.end():])
        if rest and kind == "simplified" and not re.match(r"[，；]?(?:繁体|“)", text[m.end():]):
            n2 = number(rest.group(2))
            if n2 is not None:
                found.append((c, "kangxi", n2, m.group(0) + rest.group(0)))
    # 天、中、文、方、元各计四画
    for m in re.finditer(rf"((?:{H}、)+{H})各计({NUM})画", text):
        n = number(m.group(2))
        if n is not None:
            found += [(c, "kangxi", n, m.group(0)) for c in m.group(1).split("、")]
    # “日”“月”在康熙字典中都是四画
    for m in re.finditer(rf"((?:“{H}”){{2,}})[^，。；]{{0,8}}?都是({NUM})画", text):
        n = number(m.group(2))
        if n is not None:
            found += [(c, "kangxi", n, m.group(0)) for c in re.findall(H, m.group(1))]
    return found


def word_statements(text):
    """(word, total, excerpt): a quoted word of several characters and the Kangxi total stated for it."""
    found = []
    for m in re.finditer(rf"“({H}{{2,}})”([^“”。；]{{0,40}}?)(?:合计|康熙笔画为?|为)({NUM})画", text):
        if "合计" not in m.group(0) and m.group(2) not in ("", "的", "康熙笔画", "的康熙笔画") and "字" not in m.group(2):
            continue
        n = number(m.group(3))
        if n is not None:
            found.append((m.group(1), n, m.group(0)))
    return found


def form_statements(text):
    """(character, traditional form, excerpt): “华”（華）, 兴（興）, “发”按“發”, “万”要按繁体“萬”."""
    found = [(m.group(1) or m.group(2), m.group(3), m.group(0))
             for m in re.finditer(rf"(?:“({H})”|(?<=[：，、；。])({H}))（({H})）", text)]
    found += [(m.group(1), m.group(2), m.group(0))
              for m in re.finditer(rf"“({H})”(?:字)?(?:要)?按(?:繁体)?(?:字)?“({H})”", text)]
    return found


def element_statements(text):
    return [(m.group(1), m.group(2), m.group(0))
            for m in re.finditer(rf"“({H})”字?(?:的五行|五行)?(?:属|为|是)(?:五行)?([{ELEMENTS}])(?![{HAN}]*[星丘])", text)
            if "属" in m.group(0) or "五行" in m.group(0)]


def pinyin_statements(text):
    found = []
    # “栀”读zhī, “榫语”读sǔn yǔ (one syllable per character)
    for m in re.finditer(rf"“({H}{{1,4}})”(?:字)?(?:读作|读音是|读|念)[“]?({SYLLABLE}(?: {SYLLABLE})*)", text):
        word, readings = m.group(1), m.group(2).split(" ")
        if len(readings) == len(word):
            found += [(c, r, m.group(0)) for c, r in zip(word, readings)]
    for m in re.finditer(rf"(?:“({H})”|(?<![{HAN}])({H}))（({SYLLABLE}(?:[、，/ ]{SYLLABLE})*)(?:等)?）", text):
        c = m.group(1) or m.group(2)
        for reading in re.split(r"[、，/ ]", m.group(3)):
            found.append((c, reading, m.group(0)))
    return found


def fortune_statements(text):
    """(number, {fortunes}, excerpt): 十三，吉。解释为“…”，并带有首领运和艺能运的说法."""
    found = []
    for m in re.finditer(rf"(?:^|(?<=[。；：\s]))({NUM})，(?:半吉|吉|凶)。解释为“[^”]*”([^。]*)", text):
        n = number(m.group(1))
        said = re.search(r"带有((?:(?:首领|富贵|艺能)运[和、]?)+)(?:[两三]种)?的?说法", m.group(2))
        if n is not None and said:
            found.append((n, set(re.findall(r"..运", said.group(1))), m.group(0)))
    return found


def table_reading_statements(text):
    """A table row “word　reading(s)”: one reading per character of the word, or one reading for
    one of its characters (莘莘学子　shēn). Yields (characters, reading, excerpt)."""
    found = []
    for m in re.finditer(rf"(?:^|(?<=\n))({H}{{1,6}})\u3000({SYLLABLE}(?: {SYLLABLE})*)(?=\n|$)", text):
        word, readings = m.group(1), m.group(2).split(" ")
        if len(readings) == len(word):
            found += [(c, r, m.group(0)) for c, r in zip(word, readings)]
        elif len(readings) == 1:
            found.append((word, readings[0], m.group(0)))
    return found


def verdict_statements(text):
    """(number, class, quoted text or None, excerpt) and ('count', class, n, excerpt)."""
    found = []
    for m in re.finditer(rf"(?:^|(?<=[。；：\s]))({NUM})，(半吉|吉|凶)。(?:解释为“([^”]*)”)?", text):
        n = number(m.group(1))
        if n is not None:
            found.append((n, m.group(2), m.group(3), m.group(0)))
    for m in re.finditer(rf"(?<![{HAN}])({NUM})(?:被归为|被列为|属于|为)(半吉|吉|凶)数", text):
        n = number(m.group(1))
        if n is not None:
            found.append((n, m.group(2), None, m.group(0)))
    for m in re.finditer(rf"(?<!半)(半吉|吉|凶)数(?:有|包括：?)((?:{NUM}、)*{NUM})", text):
        for item in m.group(2).split("、"):
            n = number(item)
            if n is not None:
                found.append((n, m.group(1), None, m.group(0)))
    return found


def verdict_counts(text):
    return [(m.group(1), number(m.group(2)), m.group(0))
            for m in re.finditer(rf"(?<!半)(半吉|吉|凶)数({NUM})个", text) if number(m.group(2)) is not None]


# ---------------------------------------------------------------- checking

def paragraphs(path):
    """The paragraphs of a page; a paragraph's lines are joined, but rows of a table keep theirs."""
    text = path.read_text(encoding="utf-8")
    return [p if "\u3000" in p else p.replace("\n", "") for p in re.split(r"\n\s*\n", text) if p.strip()]


def check(pages, program, listing=False):
    problems, statements = [], 0
    texts = {page: paragraphs(page) for page in pages}
    program.learn({c for ps in texts.values() for p in ps for c in re.findall(H, p)})
    for page, paras in texts.items():
        where = page.relative_to(ROOT) if page.is_relative_to(ROOT) else page
        said = []
        for p in paras:
            for c, kind, n, excerpt in stroke_statements(p):
                table = program.simplified(c) if kind == "simplified" else program.kangxi(c)
                said.append((excerpt, table > 0 and n != table,
                             f"{c}: {'simplified' if kind == 'simplified' else 'Kangxi'} strokes {n}, the program says {table}"))
            for word, n, excerpt in word_statements(p):
                counts = [program.kangxi(c) for c in word]
                total = sum(counts)
                said.append((excerpt, min(counts) > 0 and n != total,
                             f"{word}: Kangxi total {n}, the program says {total}"))
            for c, form, excerpt in form_statements(p):
                table = program.traditional(c)
                said.append((excerpt, program.kangxi(c) > 0 and form != c and table != form,
                             f"{c}: counted by the form {form}, the program shows {table}"))
            for c, e, excerpt in element_statements(p):
                table = program.element(c)
                said.append((excerpt, table in ELEMENTS and table != e, f"{c}: element {e}, the program says {table}"))
            for chars, reading, excerpt in table_reading_statements(p):
                held = [program.readings[c] for c in chars if c in program.readings]
                said.append((excerpt, len(held) == len(chars) and not any(reading.lower().translate(TONES) in h for h in held),
                             f"{chars}: reading {reading}, the pinyin table holds it for none of these characters"))
            for c, reading, excerpt in pinyin_statements(p):
                table = program.readings.get(c)
                said.append((excerpt, table is not None and reading.lower().translate(TONES) not in table,
                             f"{c}: reading {reading}, the pinyin table holds {sorted(table or [])}"))
            for n, v, quoted, excerpt in verdict_statements(p):
                table = program.verdict_class.get(n)
                said.append((excerpt, table is not None and table != v, f"{n}: {v}, the verdicts say {table}"))
                if quoted and table is not None:
                    full = program.verdict_text.get(n, "")
                    said.append((excerpt, quoted.rstrip("。") not in full,
                                 f"{n}: quoted “{quoted}”, the verdict text is “{full}”"))
            for n, said_fortunes, excerpt in fortune_statements(p):
                table = program.fortunes.get(n)
                said.append((excerpt, table is not None and said_fortunes != table,
                             f"{n}: fortunes {sorted(said_fortunes)}, the verdicts hold {sorted(table or [])}"))
            for v, n, excerpt in verdict_counts(p):
                table = sum(1 for x in program.verdict_class.values() if x == v)
                said.append((excerpt, n != table, f"{v}数 {n}, the verdicts hold {table}"))
        for excerpt, wrong, message in said:
            statements += 1
            if listing:
                print(f"{where}\t{'WRONG' if wrong else 'ok'}\t{excerpt}\t{message}")
            if wrong:
                problems.append(f"{where}: {message} ({excerpt})")
    return problems, statements


# The Kangxi order: the first radical of each stroke count (1 to 17 strokes).
RADICAL_GROUP_STARTS = [1, 7, 30, 61, 95, 118, 147, 167, 176, 187, 195, 201, 205, 209, 211, 212, 214]


def radical_table_problems(path, program):
    """The radical table (number|radical|strokes) against the Kangxi order its numbers follow, and
    against the program's count of each radical that is written as itself (not by another form,
    not a numeral counted by its value)."""
    rows = [line.split("|") for line in path.read_bytes().decode("gbk").splitlines()
            if line and not line.startswith("#")]
    program.learn(r[1] for r in rows)
    problems = []
    if [int(r[0]) for r in rows] != list(range(1, 215)):
        problems.append(f"{path.name}: not the 214 radicals in order")
    for number, radical, strokes in rows:
        order = sum(1 for start in RADICAL_GROUP_STARTS if start <= int(number))
        table = program.kangxi(radical)
        if int(strokes) != order:
            problems.append(f"{path.name}: radical {number} {radical} has {strokes} strokes, its place in the order says {order}")
        elif table > 0 and program.traditional(radical) == radical and radical not in "一二三四五六七八九十" \
                and table != int(strokes):
            problems.append(f"{path.name}: radical {number} {radical} has {strokes} strokes, the program counts {table}")
    return problems


def self_test(program):
    failures = []
    for page in sorted(FIXTURES.glob("*.txt")):
        problems, _ = check([page], program)
        if page.name.startswith("bad_"):
            expected = page.read_text(encoding="utf-8").partition("\n")[0]
            if not any(expected in p for p in problems):
                failures.append(f"{page.name}: expected a problem containing {expected!r}, got {problems}")
        elif problems:
            failures.append(f"{page.name}: refused: {problems}")
    radicals = radical_table_problems(FIXTURES / "radicals" / "bad-count.txt", program)
    if not any("radical 85 水 has 3 strokes" in p for p in radicals):
        failures.append(f"radicals/bad-count.txt: expected radical 85 水 to be refused, got {radicals}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.partition("\n")[0])
    parser.add_argument("--corvane", required=True, help="the built command-line tool")
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--list", action="store_true", help="print every statement found")
    parser.add_argument("pages", nargs="*", type=Path)
    args = parser.parse_args()
    program = Program(args.corvane)
    if args.self_test:
        failures = self_test(program)
        for f in failures:
            print(f, file=sys.stderr)
        print(f"fact checker self-test: {len(failures)} failures")
        return 1 if failures else 0
    pages = [p.resolve() for p in args.pages] or sorted(
        p for folder in ("page_Gs", "page_gs", "qtzs") for p in (CONTENT / folder).glob("*.txt") if p.name != "index.txt")
    problems, statements = check(pages, program, args.list)
    if not args.pages:
        problems += radical_table_problems(CONTENT / "kangxi-radicals.txt", program)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"{len(pages)} pages, {statements} statements of fact, {len(problems)} contradictions")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
