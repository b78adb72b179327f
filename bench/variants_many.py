#!/usr/bin/python3
"""The yardstick for `quorvel-cli variants -`: the same answers from a set.

    bench/variants_many.py WORD_LIST < BASE_WORDS

Loads the words of WORD_LIST (its lines of lowercase a-z alone, the words a
default Full.Dic holds) into a set once, then for each base word of standard
input (one a line, blank lines skipped) tries the 25 other letters at every
position. Prints what quorvel-cli prints: the base word in capitals, a tab
and one variant in capitals, variants in dictionary order.
"""
import re
import sys

LETTERS = "abcdefghijklmnopqrstuvwxyz"
CAPITALS = str.maketrans(LETTERS, LETTERS.upper())


def main():
    with open(sys.argv[1], encoding="latin-1") as f:
        words = {line for line in f.read().split("\n") if re.fullmatch("[a-z]+", line)}
    out = []
    for line in sys.stdin.read().split("\n"):
        base = line.removesuffix("\r")
        if not base.strip(" \t"):
            continue
        lower = base.translate(str.maketrans(LETTERS.upper(), LETTERS))
        found = []
        for i, own in enumerate(lower):
            for c in LETTERS:
                if c != own and (word := lower[:i] + c + lower[i + 1:]) in words:
                    found.append(word)
        prefix = base.translate(CAPITALS) + "\t"
        out.extend(prefix + word.translate(CAPITALS) for word in sorted(found))
    sys.stdout.write("".join(line + "\n" for line in out))


main()
