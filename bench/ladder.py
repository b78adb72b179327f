#!/usr/bin/python3
"""The yardstick for `quorvel-cli ladder`: a breadth-first search in Python.

    bench/ladder.py WORD_LIST FROM TO

Loads the words of FROM's length from WORD_LIST (its lines of lowercase a-z
alone, the words a default Full.Dic holds) into a set, searches breadth-first
from TO a layer at a time until a layer holds a word next to FROM, then walks
from FROM taking the smallest word one step nearer each time. Prints the
ladder as quorvel-cli does, one word a line in capitals; exit code 1 when
there is none.
"""
import re
import sys

LETTERS = "abcdefghijklmnopqrstuvwxyz"


def neighbours(word, words):
    for i, own in enumerate(word):
        for c in LETTERS:
            if c != own and (other := word[:i] + c + word[i + 1:]) in words:
                yield other


def main():
    path, start, goal = sys.argv[1], sys.argv[2].lower(), sys.argv[3].lower()
    with open(path, encoding="latin-1") as f:
        words = {line for line in f.read().split("\n")
                 if len(line) == len(start) and re.fullmatch("[a-z]+", line)}
    if start == goal:
        print(start.upper())
        return 0
    if sum(a != b for a, b in zip(start, goal)) == 1:
        print(start.upper(), goal.upper(), sep="\n")
        return 0
    next_to_start = set(neighbours(start, words))
    distance = {word: 1 for word in neighbours(goal, words)}
    layer = list(distance)
    while not next_to_start.intersection(layer):
        if not layer:
            print(f"ladder.py: no ladder from {sys.argv[2]} to {sys.argv[3]}", file=sys.stderr)
            return 1
        following = []
        for word in layer:
            for other in neighbours(word, words):
                if other not in distance:
                    distance[other] = distance[word] + 1
                    following.append(other)
        layer = following
    at = min(next_to_start.intersection(layer))
    ladder = [start, at]
    while distance[at] > 1:
        at = min(w for w in neighbours(at, words) if distance.get(w) == distance[at] - 1)
        ladder.append(at)
    ladder.append(goal)
    print("\n".join(word.upper() for word in ladder))
    return 0


sys.exit(main())
