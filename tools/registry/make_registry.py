#!/usr/bin/env python3
"""Writes a registry file of made-up company names for benchmarks, one a line (UTF-8).

Every name is drawn at random: a region (the division table), a name body of two
or three characters (the generator's character pool) or a two-character word (its
word pool), an industry word and an organisational form. No name is taken from
any list of registered companies.

    python3 tools/registry/make_registry.py --names 10000000 --seed 1 > names.txt
"""
import argparse
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def lines(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#") and not l.startswith("[")]


def gbk_characters(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read().decode("gbk")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--names", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    regions = [row.split("\t")[2] for row in lines("data/registration/regions.txt") if len(row.split("\t")) > 2]
    industries = lines("data/registration/industry-words.txt")
    forms = lines("data/registration/organisational-forms.txt")
    characters = gbk_characters("data/generation/longNamePool.txt")
    word_text = gbk_characters("data/generation/wordPool.txt")
    words = [word_text[i:i + 2] for i in range(0, len(word_text) - 1, 2)]

    rng = random.Random(args.seed)
    out = sys.stdout
    batch = []
    for _ in range(args.names):
        kind = rng.random()
        if kind < 0.4:
            body = rng.choice(words)
        elif kind < 0.75:
            body = rng.choice(characters) + rng.choice(characters)
        else:
            body = rng.choice(characters) + rng.choice(characters) + rng.choice(characters)
        batch.append(rng.choice(regions) + body + rng.choice(industries) + rng.choice(forms))
        if len(batch) == 100000:
            out.write("\n".join(batch) + "\n")
            batch = []
    if batch:
        out.write("\n".join(batch) + "\n")


if __name__ == "__main__":
    main()
