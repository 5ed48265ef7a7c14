#!/usr/bin/env python3
"""Writes core/gvStubInit.cpp: the exported stubs tables of gvlib.

core/gvStubs.txt gives each table's slots. A slot holds the address of its function when the
toolkit's sources define that function, NULL otherwise, so the tables fill up as subsystems
are added. The file is rewritten only when its text changes.
"""
import os
import re
import sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
dirs = "core events config geometry widgets menus canvas text images platform".split()
defn = re.compile(r"^(?!static|GV_LOCAL|typedef|extern|return|#|\s)[A-Za-z_][\w \*]*?\b([A-Za-z_]\w*)\s*\([^;]*$")

defined = set()
for d in dirs:
    folder = os.path.join(top, d)
    if not os.path.isdir(folder):
        continue
    for f in sorted(os.listdir(folder)):
        if not f.endswith(".cpp") or f == "gvStubInit.cpp":
            continue
        in_comment = False
        for line in open(os.path.join(folder, f), errors="replace"):
            s = line.rstrip("\n")
            if in_comment:
                if "*/" in s:
                    in_comment = False
                continue
            if s.startswith("/*"):
                in_comment = "*/" not in s
                continue
            m = defn.match(s)
            if m:
                defined.add(m.group(1))

tables = []
for line in open(os.path.join(top, "core", "gvStubs.txt")):
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    parts = line.split()
    if parts[0] == "table":
        tables.append((parts[1], int(parts[2]), {}))
    else:
        tables[-1][2][int(parts[0])] = parts[1]

out = []
out.append("/*")
out.append(" * gvStubInit.cpp --")
out.append(" *")
out.append(" *\tThe exported stubs tables through which separately compiled extensions call the")
out.append(" *\ttoolkit. Written by scripts/genstubs.py from core/gvStubs.txt; do not edit.")
out.append(" */")
out.append("#include <tcl.h>")
out.append("")
out.append("typedef void (*GvStubProc)(void);")
out.append("")
names = sorted({n for _, _, slots in tables for n in slots.values() if n in defined})
out.append('extern "C" {')
for n in names:
    out.append(f"void {n}(void);")
out.append("")
out.append("struct GvStubHooks {")
out.append("    const void *platStubs, *intStubs, *intPlatStubs, *intXlibStubs;")
out.append("};")
for name, size, slots in tables:
    out.append("")
    out.append(f"struct {name[0].upper() + name[1:]}Table {{")
    out.append("    int magic;")
    out.append("    const struct GvStubHooks *hooks;")
    out.append(f"    GvStubProc slots[{size}];")
    out.append("};")
out.append("")
out.append("extern const struct GvStubHooks gvStubHooks;")
for name, size, slots in tables:
    out.append(f"extern const struct {name[0].upper() + name[1:]}Table {name};")
for name, size, slots in tables:
    t = name[0].upper() + name[1:] + "Table"
    out.append("")
    hooks = "&gvStubHooks" if name == "gvStubs" else "NULL"
    out.append(f"const struct {t} {name} = {{")
    out.append(f"    TCL_STUB_MAGIC, {hooks}, {{")
    for i in range(size):
        n = slots.get(i)
        val = f"(GvStubProc){n}" if n in defined else "NULL"
        comment = f" /* {i} {n} */" if n else f" /* {i} */"
        out.append(f"        {val},{comment}")
    out.append("    }")
    out.append("};")
out.append("")
out.append("const struct GvStubHooks gvStubHooks = {&gvPlatStubs, &gvIntStubs, &gvIntPlatStubs, &gvIntXlibStubs};")
out.append("}")
text = "\n".join(out) + "\n"
path = os.path.join(top, "core", "gvStubInit.cpp")
old = open(path).read() if os.path.exists(path) else None
if old != text:
    open(path, "w").write(text)
    print(f"genstubs: {len(names)} functions in the stubs tables")
