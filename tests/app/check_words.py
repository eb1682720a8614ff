#!/usr/bin/env python3
"""Reads `pdftotext -bbox` pages on standard input and fails when two words'
boxes overlap on a page: labels printed over each other or over the table."""
import re
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')
# Glyph boxes are the font's full height; neighbouring lines may share a hair.
SLACK = 0.3

faults = []
for number, page in enumerate(re.split(r"<page ", sys.stdin.read())[1:], start=1):
    words = [(float(a), float(b), float(c), float(d), t) for a, b, c, d, t in WORD.findall(page)]
    for i, p in enumerate(words):
        for q in words[i + 1:]:
            if (min(p[2], q[2]) - max(p[0], q[0]) > SLACK
                    and min(p[3], q[3]) - max(p[1], q[1]) > SLACK):
                faults.append(f"page {number}: {p[4]!r} {p[:4]} overlaps {q[4]!r} {q[:4]}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
