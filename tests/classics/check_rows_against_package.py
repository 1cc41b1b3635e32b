#!/usr/bin/env python3
"""Checks classics rows of `corvane generate` against the chinese-poetry package itself.

For every row of several seeded runs: the body's characters stand in its 原句 in
order (one after another when 取字 says 相连), and the 原句 is a piece of the text
of the work, piece and author that 出处 cites, as the package holds it (traditional
text made simplified with OpenCC, as the generator does). A length-2 run gives
2,000 distinct bodies. Without the package (npm ci in tools/classics) the test
is skipped (exit 77).

Usage: check_rows_against_package.py CORVANE SOURCE_DIR
"""
import json
import os
import re
import subprocess
import sys

corvane, source_dir = sys.argv[1], sys.argv[2]
tools = os.path.join(source_dir, "tools", "classics")
dist = os.path.join(tools, "node_modules", "chinese-poetry", "dist")
if not os.path.isdir(dist):
    try:
        subprocess.run(["npm", "ci", "--silent", "--no-audit", "--no-fund"], cwd=tools, check=True,
                       stdout=subprocess.DEVNULL, timeout=600)
    except (OSError, subprocess.SubprocessError):
        print("chinese-poetry is not installed and npm ci failed: skipped")
        sys.exit(77)


def load(name):
    with open(os.path.join(dist, name), encoding="utf-8") as f:
        return json.load(f)


def t2s(texts):
    if not texts:
        return []
    out = subprocess.run(["opencc", "-c", "t2s.json"], input="\n".join(t.replace("\n", " ") for t in texts),
                         capture_output=True, text=True, check=True).stdout
    lines = out.rstrip("\n").split("\n")
    assert len(lines) == len(texts)
    return lines


BOOK_WORKS = ["诗经", "楚辞", "论语", "大学", "中庸", "孟子"]
NOT_TEXT = re.compile(r"[\W_]", re.UNICODE)  # marks, quotes and blanks


def bare(text):
    return NOT_TEXT.sub("", text)


# Pieces of the books: (work, path below the work as 出处 cites it) -> list of texts.
books = {}


def add(work, path, paragraphs):
    books.setdefault((work, path), []).append(bare("".join(paragraphs)))


for p in load("shijing/shijing.json"):
    for chapter in (p["chapter"], p["section"]):
        add("诗经", chapter + "·" + p["title"], p["content"])
for p in load("chuci/chuci.json"):
    add("楚辞", p["title"], p["content"])
    add("楚辞", p["section"] + "·" + p["title"], p["content"])
for p in load("lunyu/lunyu.json"):
    add("论语", p["chapter"], p["paragraphs"])
for work, file in (("大学", "daxue"), ("中庸", "zhongyong"), ("孟子", "mengzi")):
    data = load("sishuwujing/%s.json" % file)
    for p in data if isinstance(data, list) else [data]:
        simple = t2s(p["paragraphs"])
        add(work, "", simple)
        add(work, t2s([p["chapter"]])[0], simple)


def numbered(folder, prefix):
    names = [n for n in os.listdir(os.path.join(dist, folder)) if n.startswith(prefix) and n.endswith(".json")]
    for name in names:
        yield from load(os.path.join(folder, name))


tang = list(numbered("quantangshi", "poet.tang."))
song = list(numbered("songci", "ci.song."))
# Tang poems by simplified "title|author" (blanks as one space); their text is
# made simplified only for the poems the rows cite, in one call.
tang_by_key = {}
for i, key in enumerate(t2s([(p.get("title") or "") + "|" + (p.get("author") or "") for p in tang])):
    title, _, author = key.partition("|")
    tang_by_key.setdefault(" ".join(title.split()) + "|" + " ".join(author.split()), []).append(i)
song_by_key = {}
for p in song:
    song_by_key.setdefault((p.get("rhythmic") or "") + "|" + (p.get("author") or ""), []).append(bare("".join(p["paragraphs"])))
tang_texts = {}


def convert_tang(indexes):
    wanted = sorted(set(indexes) - set(tang_texts))
    for i, text in zip(wanted, t2s(["".join(tang[i]["paragraphs"]) for i in wanted])):
        tang_texts[i] = bare(text)


def cited_texts(citation):
    """The bare texts the citation can mean."""
    m = re.fullmatch(r"(唐|宋)·(.*?)《(.*)》", citation)
    if m:
        dynasty, author, title = m.groups()
        if dynasty == "宋":
            return song_by_key.get(title + "|" + author, [])
        hits = tang_by_key.get(title + "|" + author, [])
        convert_tang(hits)
        return [tang_texts[i] for i in hits]
    m = re.fullmatch(r"(.*?)《(.*)》", citation)
    assert m, citation
    author, inner = m.groups()
    work, _, path = inner.partition("·")
    assert work in BOOK_WORKS, citation
    return books.get((work, path), [])


def in_order(body, line, adjacent):
    if adjacent:
        return body in line
    i = 0
    for c in line:
        if i < len(body) and c == body[i]:
            i += 1
    return i == len(body)


def rows(*args):
    out = subprocess.run([corvane, "generate", "--mode", "classics", "--format", "tsv", *args],
                         capture_output=True, text=True, check=True).stdout
    lines = out.rstrip("\n").split("\n")
    head = lines[0].split("\t")
    return [dict(zip(head, line.split("\t"))) for line in lines[1:]]


failures = []
checked = {}
all_rows = {}
runs = [("--length", "2", "--seed", "1"), ("--length", "2", "--seed", "2"), ("--length", "3", "--seed", "3"),
        ("--length", "2", "--seed", "4", "--works", "论语,孟子", "--fixed", "1=仁")]
for args in runs:
    all_rows[args] = rows(*args)
needed = []
for got in all_rows.values():
    for r in got:
        m = re.fullmatch(r"唐·(.*?)《(.*)》", r["出处"])
        if m:
            needed += tang_by_key.get(m.group(2) + "|" + m.group(1), [])
convert_tang(needed)
row_count = 0
for args, got in all_rows.items():
    row_count += len(got)
    bodies = [r["主体"] for r in got]
    if len(set(bodies)) != len(bodies):
        failures.append("%s: a body twice" % (args,))
    if args[:4] == ("--length", "2", "--seed", "1") and len(bodies) != 2000:
        failures.append("%s: %d bodies, not 2000" % (args, len(bodies)))
    for r in got:
        body, line, citation, taking = r["主体"], r["原句"], r["出处"], r["取字"]
        if taking not in ("相连", "隔字") or not in_order(body, line, taking == "相连"):
            failures.append("%s: %s does not stand in 「%s」 as %s says" % (args, body, line, taking))
        if "--fixed" in args and not body.startswith("仁"):
            failures.append("%s: %s lacks its fixed character" % (args, body))
        if "--works" in args and not ("论语" in citation or "孟子" in citation):
            failures.append("%s: %s is from neither chosen work" % (args, citation))
        key = (citation, line)
        if key not in checked:
            checked[key] = any(bare(line) in text for text in cited_texts(citation))
        if not checked[key]:
            failures.append("%s: 「%s」 is not a line of %s in the package" % (args, line, citation))

for failure in failures[:20]:
    print(failure)
print("%d rows of %d runs checked (%d lines), %d failures" % (row_count, len(runs), len(checked), len(failures)))
sys.exit(1 if failures else 0)
