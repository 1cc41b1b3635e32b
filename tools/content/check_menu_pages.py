#!/usr/bin/env python3
"""Checks the menus' single-article pages in data/content/page_gs and qtzs.

Each <stem>.txt is served as <stem>.htm: UTF-8 with LF, representable in GBK, a
title line followed by a blank line, a stem of letters, digits and '_'. No
paragraph may appear on two pages of page_Gs, page_gs and qtzs. The pages the
[&D] and [&M] menus open must all be present; qtzs is checked for whatever it holds.
Exits non-zero with one message per failure.
"""
import re
import sys
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[2] / "data" / "content"
FOLDERS = ["page_gs", "qtzs"]
PAGE_GS_ENTRIES = {
    "doc1": "企业名称预先核准申请书", "doc2": "企业名称预先核准通知书", "Gong_Si_Fa": "中华人民共和国公司法",
    "doc888": "相关文档下载", "sslj": "三十六计", "cydyzb": "常用多音字表", "rydcydyxz": "容易读错音的一些字",
    "zggddxsmzh": "中国古代的姓氏名字号", "zgzyqsgxjb": "中国主要亲属关系简表", "gdwhcshb": "古代文化常识汇编",
    "zglscdgydzjb": "中国历史朝代对照简表", "zggddjsf": "中国古代的计时法", "zgggcssh": "中国各个城市市花",
    "zgssmzfbjb": "中国少数民族分布简表", "zwzyjrjb": "中外重要节日简表", "essjqb": "二十四节气表",
    "gnctqhb": "国内长途区号表", "gjctqhb": "国际长途区号表", "wgszzqzxsjb": "省自治区直辖市简表",
    "rklxj": "绕口令选集",
}
MIN_HAN = 300
STEM = re.compile(r"[A-Za-z0-9_]+")
HAN = re.compile(r"[\u4e00-\u9fff]")


def paragraphs(body):
    return [p.strip() for p in re.split(r"\n\s*\n", body) if p.strip() and not p.strip().startswith("## ")]


def main():
    errors, seen, pages = [], {}, 0
    for path in sorted((CONTENT / "page_Gs").glob("*.txt")):
        if path.name == "index.txt":
            continue
        for p in paragraphs(path.read_text(encoding="utf-8").partition("\n")[2]):
            seen.setdefault(p, f"page_Gs/{path.name}")
    for folder in FOLDERS:
        for path in sorted((CONTENT / folder).glob("*.txt")):
            where = f"{folder}/{path.name}"
            pages += 1
            if not STEM.fullmatch(path.stem):
                errors.append(f"{where}: file names are letters, digits and '_' only")
            try:
                text = path.read_bytes().decode("utf-8")
                text.encode("gbk")
            except (UnicodeDecodeError, UnicodeEncodeError) as e:
                errors.append(f"{where}: not UTF-8 text representable in GBK ({e})")
                continue
            if "\r" in text or "\f" in text:
                errors.append(f"{where}: CR or form feed")
            title, _, body = text.partition("\n")
            if not title.strip() or not body.startswith("\n"):
                errors.append(f"{where}: a title line and a blank line must come first")
            expected = PAGE_GS_ENTRIES.get(path.stem) if folder == "page_gs" else None
            if expected and title != expected:
                errors.append(f"{where}: title {title!r}, the menu entry is {expected!r}")
            han = len(HAN.findall(body))
            if han < MIN_HAN:
                errors.append(f"{where}: only {han} Chinese characters")
            for p in paragraphs(body):
                if p in seen and seen[p] != where:
                    errors.append(f"{where}: paragraph also in {seen[p]}: {p[:30]}...")
                seen.setdefault(p, where)
    for stem in PAGE_GS_ENTRIES:
        if not (CONTENT / "page_gs" / f"{stem}.txt").exists():
            errors.append(f"page_gs/{stem}.txt: missing")
    for e in errors:
        print(e, file=sys.stderr)
    print(f"{pages} menu pages, {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
