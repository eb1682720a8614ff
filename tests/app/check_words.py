#!/usr/bin/env python3
"""Reads `pdftotext -bbox` pages on standard input and fails when two words'
boxes overlap on a page (labels printed over each other, over the table or
over the title block) or a word leaves its page (rows run off its foot)."""
import re
import sys

WORD = re.compile(r'<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">(.*?)</word>')
# Glyph boxes are the font's full height; neighbouring lines may share a hair.
SLACK = 0.3
PAGE = re.compile(r'width="([\d.]+)" height="([\d.]+)"')

faults = []
for number, page in enumerate(re.split(r"<page ", sys.stdin.read())[1:], start=1):
    words = [(float(a), float(b), float(c), float(d), t) for a, b, c, d, t in WORD.findall(page)]
    width, height = (float(x) for x in PAGE.match(page).groups())
    for w in words:
        if w[0] < 0 or w[1] < 0 or w[2] > width or w[3] > height:
            faults.append(f"page {number}: {w[4]!r} {w[:4]} leaves the page")
    for i, p in enumerate(words):
        for q in words[i + 1:]:
            if (min(p[2], q[2]) - max(p[0], q[0]) > SLACK
                    and min(p[3], q[3]) - max(p[1], q[1]) > SLACK):
                faults.append(f"page {number}: {p[4]!r} {p[:4]} overlaps {q[4]!r} {q[:4]}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
