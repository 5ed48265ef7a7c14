#!/usr/bin/env python3
"""Writes config/gvColorNames.h: the X11 colour names (rgb.txt) sorted case-insensitively
for bisection, with their 8-bit channels. Usage: gencolors.py [RGB.TXT]."""
import os
import sys

src = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/X11/rgb.txt"
top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
rows = {}
for line in open(src):
    if line.startswith("!") or not line.strip():
        continue
    f = line.split()
    name = " ".join(f[3:])
    rows.setdefault(name.lower(), (name, int(f[0]), int(f[1]), int(f[2])))
out = ["/* The X11 colour names, sorted case-insensitively. Written by platform/res/gencolors.py. */"]
for key in sorted(rows):
    n, r, g, b = rows[key]
    out.append('{"%s", %d, %d, %d},' % (n, r, g, b))
open(os.path.join(top, "config", "gvColorNames.h"), "w").write("\n".join(out) + "\n")
print(len(rows), "names")
