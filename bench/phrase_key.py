"""Reads phrase lines on stdin and the classes of the words (`quorvel-cli
words --ranked --show-class`) from the file named first. Prints each line's
rarest class and the sum of its classes, or with --first N the first N
lines in the order of `phrases --best`: rarest class, sum of classes,
number of words, then the line."""
import sys

classes = {}
with open(sys.argv[1]) as f:
    for line in f:
        word, value = line.rstrip("\n").split("\t")
        classes.setdefault(word.upper(), int(value))

def key(line):
    words = line.split()
    values = [classes.get(w, 8) for w in words]
    return (max(values), sum(values), len(words), line)

lines = [l.rstrip("\n") for l in sys.stdin]
if sys.argv[2:3] == ["--first"]:
    print("\n".join(sorted(lines, key=key)[: int(sys.argv[3])]))
else:
    for line in lines:
        rarest, total, _, _ = key(line)
        print(rarest, total)
