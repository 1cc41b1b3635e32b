#!/usr/bin/env python3
"""Checks the naming-article index and the articles it lists.

The viewer embeds the index as GBK with CR LF line ends and expects an exact
byte size, so the size is measured in that form, not as stored (UTF-8, LF).
Exits non-zero with one message per failure.
"""
import re
import sys
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[2] / "data" / "content" / "page_Gs"
LINE_COUNT = 351
GBK_SIZE = 13430
MIN_HAN = 400
FIXED = {
    0: "重要取名知识(必看)|xuzhi.htm",
    LINE_COUNT - 1: "效益受企业名称影响吗|C20107ED356.htm",
}
REQUIRED = ["公司起名六大注意|C20107QR1.htm", "超市起名应该遵循什么原则|C20107MO5.htm"]
FILE_PATTERN = re.compile(r"C20107[A-Z]{2}(\d+)\.htm")
HAN = re.compile(r"[\u4e00-\u9fff]")


def read_utf8(path, errors):
    try:
        return path.read_bytes().decode("utf-8")
    except (OSError, UnicodeDecodeError) as e:
        errors.append(f"{path.name}: cannot read as UTF-8 ({e})")
        return None


def check_index(errors):
    text = read_utf8(CONTENT / "index.txt", errors)
    if text is None:
        return []
    if "\r" in text:
        errors.append("index.txt: must use LF line ends")
    if not text.endswith("\n"):
        errors.append("index.txt: last line must end with a line break")
    lines = text.rstrip("\n").split("\n") if text else []
    if len(lines) != LINE_COUNT:
        errors.append(f"index.txt: {len(lines)} lines, expected {LINE_COUNT}")
    for at, line in FIXED.items():
        if len(lines) > at and lines[at] != line:
            errors.append(f"index.txt: line {at + 1} must be {line!r}, is {lines[at]!r}")
    for line in REQUIRED:
        if line not in lines:
            errors.append(f"index.txt: missing line {line!r}")
    try:
        size = len(("\r\n".join(lines) + "\r\n").encode("gbk"))
        if size != GBK_SIZE:
            errors.append(f"index.txt: {size} bytes as GBK with CR LF, expected {GBK_SIZE}")
    except UnicodeEncodeError as e:
        errors.append(f"index.txt: not representable in GBK ({e})")
    titles, files, numbers, entries = set(), set(), set(), []
    for n, line in enumerate(lines, 1):
        if line.count("|") != 1:
            errors.append(f"index.txt line {n}: expected exactly one '|': {line!r}")
            continue
        title, name = line.split("|")
        if not title.strip():
            errors.append(f"index.txt line {n}: empty title")
        if n != 1:
            m = FILE_PATTERN.fullmatch(name)
            if not m:
                errors.append(f"index.txt line {n}: file name {name!r} does not fit C20107XX<n>.htm")
            elif m.group(1) in numbers:
                errors.append(f"index.txt line {n}: running number {m.group(1)} used twice")
            else:
                numbers.add(m.group(1))
        if title in titles:
            errors.append(f"index.txt line {n}: title {title!r} repeated")
        if name in files:
            errors.append(f"index.txt line {n}: file {name!r} repeated")
        titles.add(title)
        files.add(name)
        entries.append((title, name))
    return entries


def paragraphs(body):
    return [p.strip() for p in re.split(r"\n\s*\n", body) if p.strip()]


def check_articles(entries, errors):
    seen = {}
    done = 0
    for title, name in entries:
        path = CONTENT / (name[: -len(".htm")] + ".txt")
        if not path.exists():
            errors.append(f"{path.name}: missing article for {title!r}")
            continue
        text = read_utf8(path, errors)
        if text is None:
            continue
        try:
            text.encode("gbk")
        except UnicodeEncodeError as e:
            errors.append(f"{path.name}: character outside GBK ({e})")
        if "\r" in text:
            errors.append(f"{path.name}: must use LF line ends")
        head, _, body = text.partition("\n")
        if head != title:
            errors.append(f"{path.name}: first line {head!r} differs from index title {title!r}")
        if not body.startswith("\n"):
            errors.append(f"{path.name}: title must be followed by a blank line")
        han = len(HAN.findall(body))
        if han < MIN_HAN:
            errors.append(f"{path.name}: {han} Chinese characters, at least {MIN_HAN} needed")
        for p in paragraphs(body):
            if p.startswith("## "):
                continue
            if p in seen and seen[p] != path.name:
                errors.append(f"{path.name}: paragraph also in {seen[p]}: {p[:30]}...")
            seen.setdefault(p, path.name)
        done += 1
    return done


def main():
    errors = []
    entries = check_index(errors)
    done = check_articles(entries, errors)
    for e in errors:
        print(e, file=sys.stderr)
    print(f"{len(entries)} index lines, {done} articles present, {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
