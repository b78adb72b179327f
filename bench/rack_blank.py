#!/usr/bin/python3
"""The yardstick for `quorvel-cli rack` with a blank: the same answers from
collections.Counter, as neither `an` nor `wordplay` takes a blank.

    bench/rack_blank.py WORD_LIST [--min N] LETTERS

Reads the words of WORD_LIST (its lines of lowercase a-z alone, the words a
default Full.Dic holds) and prints, in capitals, those that can be made from
some of LETTERS, each used at most as often as given and each '?' standing
for any one letter: longest first, words of one length in dictionary order.
"""
import re
import sys
from collections import Counter


def main():
    args = sys.argv[2:]
    shortest = 2
    if args[0] == "--min":
        shortest = int(args[1])
        args = args[2:]
    letters = Counter(args[0].lower())
    blanks = letters.pop("?", 0)
    size = sum(letters.values()) + blanks
    with open(sys.argv[1], encoding="latin-1") as f:
        words = [w for w in f.read().split("\n") if re.fullmatch("[a-z]+", w)]
    found = []
    for word in words:
        if shortest <= len(word) <= size:
            lacking = Counter(word) - letters
            if sum(lacking.values()) <= blanks:
                found.append(word)
    found.sort()
    found.sort(key=len, reverse=True)
    sys.stdout.write("".join(w.upper() + "\n" for w in found))


main()
