#!/usr/bin/env python3
"""Generates the stubs tables of gvlib from core/gvStubs.txt (run by CMake at build time).

Usage: genstubs.py STUBS.TXT INCLUDE-DIR SOURCE-DIR
       genstubs.py --check STUBS.TXT OBJDUMP DLL   (after linking: no reserved slot may name
                                                    a function the library exports)
       genstubs.py --internal STUBS.TXT SOURCE-DIR TOP NM OBJECT...
                                                   (after compiling: the export list and the
                                                    test extension's table, see below)

core/gvStubs.txt lists the tables and their slots:

    table NAME SIZE DECLS-HEADER   a table of SIZE slots, declared in DECLS-HEADER
    include HEADER                 a project header that declares functions of the table
    SLOT PROTOTYPE;                a filled slot: the function's prototype as its header has it
    SLOT NAME                      a reserved slot, NULL until the function is written

Written here:
    INCLUDE-DIR/<DECLS-HEADER>     for each group of tables: typed table records (one
                                   function pointer per slot), the table pointers an
                                   extension's stub library fills, and with USE_GV_STUBS a
                                   macro per function that calls through the table
    SOURCE-DIR/gvStubInit.cpp      the tables themselves (part of gvlib): it includes the
                                   project headers, so every name and type is checked by
                                   the compiler against the function's real declaration
    SOURCE-DIR/gvStubLib.cpp       the static stub library: the table pointers and
                                   Gv_InitStubs

A file is rewritten only when its text changes.
"""
import os
import re
import sys


def fail(path, lineno, message):
    sys.stderr.write(f"{path}:{lineno}: {message}\n")
    sys.exit(1)


def read_tables(path):
    """The tables of the slot file as a list of dicts (name, size, decls, includes, slots)."""
    tables = []
    proto = re.compile(r"^(?P<ret>.*?[\w\*\s])\b(?P<name>[A-Za-z_]\w*)\s*\((?P<args>.*)\)\s*;$")
    for lineno, raw in enumerate(open(path), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "table":
            if len(words) != 4 or not words[2].isdigit():
                fail(path, lineno, "expected 'table NAME SIZE DECLS-HEADER'")
            tables.append({"name": words[1], "size": int(words[2]), "decls": words[3],
                           "includes": [], "slots": {}})
            continue
        if not tables:
            fail(path, lineno, "a slot before the first table")
        table = tables[-1]
        if words[0] == "include":
            table["includes"].append(words[1])
            continue
        if not words[0].isdigit():
            fail(path, lineno, "expected 'SLOT PROTOTYPE;' or 'SLOT NAME'")
        slot = int(words[0])
        if slot >= table["size"] or slot in table["slots"]:
            fail(path, lineno, f"slot {slot} is outside the table or given twice")
        rest = line[len(words[0]):].strip()
        if rest.endswith(";"):
            m = proto.match(rest)
            if not m:
                fail(path, lineno, "cannot read the prototype")
            table["slots"][slot] = (m.group("name"), m.group("ret").strip(), m.group("args"))
        elif re.fullmatch(r"[A-Za-z_]\w*", rest):
            table["slots"][slot] = (rest, None, None)
        else:
            fail(path, lineno, "a prototype must end with ';'")
    names = {}
    for t in tables:
        for slot, (name, ret, _) in t["slots"].items():
            if ret is not None and name in names:
                sys.stderr.write(f"{path}: {name} is in two slots\n")
                sys.exit(1)
            names[name] = t["name"]
    return tables


def type_name(table):
    return table["name"][0].upper() + table["name"][1:] + "Table"


def decls_header(group, all_tables):
    """The text of one typed declarations header for the tables of a group."""
    guard = "GV_" + re.sub(r"\W", "_", group[0]["decls"].upper())
    out = ["/*", f" * {group[0]['decls']} --", " *",
           " *\tThe stubs tables " + ", ".join(t["name"] for t in group) + ": one typed function",
           " *\tpointer per slot. Generated from core/gvStubs.txt by scripts/genstubs.py at build",
           " *\ttime; do not edit. An extension built with USE_GV_STUBS calls the functions",
           " *\tthrough the tables once Gv_InitStubs has filled the table pointers.", " */",
           f"#ifndef {guard}", f"#define {guard}", ""]
    seen = set()
    for t in group:
        for h in t["includes"]:
            if h not in seen:
                seen.add(h)
                out.append(f'#include "{h}"')
    if group[0]["name"] != "gvStubs":
        # the public table's macros come after every declaration they would rename
        out.append('#include "gvDecls.h"')
    out += ["", '#ifdef __cplusplus', 'extern "C" {', '#endif', ""]
    if group[0]["name"] == "gvStubs":
        out.append("/* Forward declarations of every table record, and the hooks record. */")
        for t in all_tables:
            out.append(f"struct {type_name(t)};")
        out += ["struct GvStubHooks {",
                "    const struct GvPlatStubsTable *platStubs;",
                "    const struct GvIntStubsTable *intStubs;",
                "    const struct GvIntPlatStubsTable *intPlatStubs;",
                "    const struct GvIntXlibStubsTable *intXlibStubs;", "};", ""]
        out += ["/*", " * Gv_InitStubs --",
                " *\tIn an extension linked with the stub library: requires package Gv (version as",
                " *\tfor package require, exact when exact is non-zero) and fills the table",
                " *\tpointers. Returns the version found, or NULL with a message in interp.", " */",
                "const char *Gv_InitStubs(Tcl_Interp *interp, const char *version, int exact);",
                ""]
    for t in group:
        out.append(f"struct {type_name(t)} {{")
        out.append("    int magic;")
        out.append("    const struct GvStubHooks *hooks;")
        for i in range(t["size"]):
            name, ret, args = t["slots"].get(i, (None, None, None))
            if ret is None:
                label = f" /* {name}, not written yet */" if name else ""
                out.append(f"    void (*reserved{i})(void); /* {i} */{label}")
            else:
                out.append(f"    {ret} (*{name})({args}); /* {i} */")
        out.append("};")
        out.append(f"extern const struct {type_name(t)} *{t['name']}Ptr;")
        out.append("")
    out += ["#ifdef __cplusplus", "}", "#endif", ""]
    out.append("#if defined(USE_GV_STUBS) && !defined(BUILD_gvlib)")
    for t in group:
        for i in sorted(t["slots"]):
            name, ret, _ = t["slots"][i]
            if ret is not None:
                out.append(f"#define {name} ({t['name']}Ptr->{name})")
    out += ["#endif", "", f"#endif /* {guard} */", ""]
    return "\n".join(out)


def init_file(tables, headers):
    out = ["/*", " * gvStubInit.cpp --", " *",
           " *\tThe stubs tables of gvlib. Generated from core/gvStubs.txt by scripts/genstubs.py",
           " *\tat build time; do not edit. Each slot is initialised with its function, so the",
           " *\tcompiler checks the name and the type against the project's declarations.", " */"]
    for h in headers:
        out.append(f'#include "{h}"')
    out += ["", 'extern "C" {', "extern const struct GvStubHooks gvStubHooks;"]
    for t in tables:
        out.append(f"extern const struct {type_name(t)} {t['name']};")
    for t in tables:
        hooks = "&gvStubHooks" if t["name"] == "gvStubs" else "NULL"
        out += ["", f"const struct {type_name(t)} {t['name']} = {{", f"    TCL_STUB_MAGIC,",
                f"    {hooks},"]
        for i in range(t["size"]):
            name, ret, _ = t["slots"].get(i, (None, None, None))
            if ret is None:
                out.append(f"    NULL, /* {i}{' ' + name if name else ''} */")
            else:
                out.append(f"    {name}, /* {i} */")
        out.append("};")
    out += ["", "const struct GvStubHooks gvStubHooks = {&gvPlatStubs, &gvIntStubs, &gvIntPlatStubs,",
            "                                        &gvIntXlibStubs};", "}", ""]
    return "\n".join(out)


def stub_library(tables, headers):
    out = ["/*", " * gvStubLib.cpp --", " *",
           " *\tThe stub library (libgvstub.a) that an extension links instead of gvlib: the",
           " *\ttable pointers and Gv_InitStubs. Generated by scripts/genstubs.py; do not edit.",
           " */"]
    for h in headers:
        out.append(f'#include "{h}"')
    out += ["#include <string.h>", "", 'extern "C" {']
    for t in tables:
        out.append(f"const struct {type_name(t)} *{t['name']}Ptr = NULL;")
    out += ["", "const char *Gv_InitStubs(Tcl_Interp *interp, const char *version, int exact)", "{",
            "    ClientData data = NULL;",
            '    const char *actual = Tcl_PkgRequireEx(interp, "Gv", version, 0, &data);',
            "    if (actual == NULL) {", "        return NULL;", "    }",
            "    if (exact && Tcl_PkgRequireEx(interp, \"Gv\", version, 1, NULL) == NULL) {",
            "        return NULL;", "    }",
            "    const struct GvStubsTable *tablePtr = (const struct GvStubsTable *)data;",
            "    if (tablePtr == NULL || tablePtr->magic != (int)TCL_STUB_MAGIC ||",
            "        tablePtr->hooks == NULL) {",
            "        Tcl_SetResult(interp, (char *)\"this Gv offers no stubs table\", TCL_STATIC);",
            "        return NULL;", "    }",
            "    gvStubsPtr = tablePtr;",
            "    gvPlatStubsPtr = tablePtr->hooks->platStubs;",
            "    gvIntStubsPtr = tablePtr->hooks->intStubs;",
            "    gvIntPlatStubsPtr = tablePtr->hooks->intPlatStubs;",
            "    gvIntXlibStubsPtr = tablePtr->hooks->intXlibStubs;",
            "    return actual;", "}", "}", ""]
    return "\n".join(out)


def write(path, text):
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w").write(text)


def check(stubs, objdump, dll):
    """Fails when the library exports a function whose slot is still reserved."""
    import subprocess
    text = subprocess.run([objdump, "-p", dll], capture_output=True, text=True,
                          check=True).stdout
    exports = set()
    inside = False
    for line in text.split("\n"):
        if "[Ordinal/Name Pointer] Table" in line:
            inside = True
            continue
        m = re.match(r"^\s*\[\s*\d+\]\s+(\S+)", line) if inside else None
        if m:
            exports.add(m.group(1).split("@")[0])
        elif inside and line.strip() == "":
            inside = False
    bad = []
    for t in read_tables(stubs):
        for slot, (name, ret, _) in sorted(t["slots"].items()):
            if ret is None and name in exports:
                bad.append(f"{stubs}: {t['name']} slot {slot}: {name} exists now; write its "
                           f"prototype in the slot (\"{slot} PROTOTYPE;\")")
    for line in bad:
        sys.stderr.write(line + "\n")
    sys.exit(1 if bad else 0)


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--check":
        check(*sys.argv[2:])
    if len(sys.argv) != 4:
        sys.stderr.write("usage: genstubs.py STUBS.TXT INCLUDE-DIR SOURCE-DIR\n")
        sys.exit(2)
    stubs, incdir, srcdir = sys.argv[1:]
    tables = read_tables(stubs)
    wanted = ["gvStubs", "gvPlatStubs", "gvIntStubs", "gvIntPlatStubs", "gvIntXlibStubs"]
    if [t["name"] for t in tables] != wanted:
        sys.stderr.write(f"{stubs}: the tables must be {' '.join(wanted)} in this order\n")
        sys.exit(1)
    groups = []
    for t in tables:
        if groups and groups[-1][0]["decls"] == t["decls"]:
            groups[-1].append(t)
        else:
            groups.append([t])
    for g in groups:
        write(os.path.join(incdir, g[0]["decls"]), decls_header(g, tables))
    headers = [g[0]["decls"] for g in groups]
    write(os.path.join(srcdir, "gvStubInit.cpp"), init_file(tables, headers))
    write(os.path.join(srcdir, "gvStubLib.cpp"), stub_library(tables, headers))



# ---------------------------------------------------------------------------------------------
# The export list and the test extension's table (genstubs.py --internal ...).
#
# gvlib exports what the stubs tables name, its two entry points, the Xlib subset (GV_XAPI)
# and one more record: gvTestStubs, an array with the address of every other function and
# data object the sources declare with GV_INTERN or GV_EXTERN. The test extension links a
# generated thunk library (libgvtestthunks.a) that defines those names, and their import
# pointers, on top of that array, so it calls the internals as before without their being
# exported one by one.

SOURCE_DIRS = ["include", "core", "events", "config", "geometry", "widgets", "menus", "canvas",
               "text", "images", "platform"]
DECL = re.compile(r"\b(?:GV_INTERN|GV_EXTERN)\b([^;{}()]*?)\b([A-Za-z_]\w*)\s*([(;\[=])")


def declared_names(top):
    """The names the sources declare or define with GV_INTERN or GV_EXTERN."""
    names = set()
    for d in SOURCE_DIRS:
        folder = os.path.join(top, d)
        if not os.path.isdir(folder):
            continue
        for f in sorted(os.listdir(folder)):
            if not f.endswith((".h", ".cpp")):
                continue
            text = open(os.path.join(folder, f), errors="replace").read()
            text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
            text = re.sub(r"//[^\n]*", " ", text)
            text = re.sub(r"^\s*#.*$", " ", text, flags=re.M)
            for m in DECL.finditer(text):
                names.add(m.group(2))
    return names


def defined_symbols(nm, objects):
    """{name: (symbol, is_function)} of the global symbols the objects define."""
    import subprocess
    out = subprocess.run([nm, "--defined-only", "-g"] + objects, capture_output=True, text=True,
                         check=True).stdout
    symbols = {}
    under = "x86_64" not in os.path.basename(nm)  # 32-bit C names carry a leading underscore
    for line in out.split("\n"):
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TDBR":
            sym = parts[2]
            name = (sym[1:] if under and sym.startswith("_") else sym).split("@")[0]
            symbols[name] = (sym, parts[1] == "T")
    return symbols


def internal(stubs, srcdir, top, nm, objects):
    tables = read_tables(stubs)
    exported = {name for t in tables for (name, ret, _) in t["slots"].values() if ret}
    exported |= {"Gv_Init", "Gv_SafeInit"}
    symbols = defined_symbols(nm, objects)
    entries = [(n, symbols[n][0], symbols[n][1]) for n in sorted(declared_names(top))
               if n in symbols and n not in exported and not re.match(r"X[A-Z]", n)]

    c = ["/*", " * gvTestTable.cpp --", " *",
         " *\tThe addresses of gvlib's internals for the test extension (see libgvtestthunks.a).",
         " *\tGenerated by scripts/genstubs.py; do not edit.", " */"]
    for i, (n, sym, _) in enumerate(entries):
        c.append(f'extern char gvTestSym{i} __asm__("{sym}");')
    c += ['extern "C" __declspec(dllexport) const void *const gvTestStubs[] = {']
    for i, (n, _, _) in enumerate(entries):
        c.append(f"    &gvTestSym{i}, /* {n} */")
    c += ["    0};", ""]
    write(os.path.join(srcdir, "gvTestTable.cpp"), "\n".join(c))

    a = ["# gvtestthunks.S: the test extension's definitions of gvlib's internals, each a jump",
         "# through gvlib's gvTestStubs array (data objects: an import pointer filled from it at",
         "# load time). Generated by scripts/genstubs.py; do not edit.", "    .text"]
    if "x86_64" in os.path.basename(nm):
        # 64-bit: no leading underscore, eight-byte slots, addresses relative to %rip
        for i, (n, sym, func) in enumerate(entries):
            if func:
                a += [f"    .globl {sym}", f"{sym}:", "    movq __imp_gvTestStubs(%rip), %rax",
                      f"    jmp *{8 * i}(%rax)"]
        a.append("    .data")
        for i, (n, sym, func) in enumerate(entries):
            a += ["    .p2align 3", f"    .globl __imp_{sym}", f"__imp_{sym}:",
                  f"    .quad {sym if func else 0}"]
        a += ["    .text", "gvTestFillData:", "    movq __imp_gvTestStubs(%rip), %rax"]
        for i, (n, sym, func) in enumerate(entries):
            if not func:
                a += [f"    movq {8 * i}(%rax), %rcx", f"    movq %rcx, __imp_{sym}(%rip)"]
        a += ["    ret", '    .section .ctors,"w"', "    .p2align 3", "    .quad gvTestFillData", ""]
    else:
        for i, (n, sym, func) in enumerate(entries):
            if func:
                a += [f"    .globl {sym}", f"{sym}:", "    movl __imp__gvTestStubs, %eax",
                      f"    jmp *{4 * i}(%eax)"]
        a.append("    .data")
        for i, (n, sym, func) in enumerate(entries):
            a += [f"    .globl __imp_{sym}", f"__imp_{sym}:", f"    .long {sym if func else 0}"]
        a += ["    .text", "gvTestFillData:", "    movl __imp__gvTestStubs, %eax"]
        for i, (n, sym, func) in enumerate(entries):
            if not func:
                a += [f"    movl {4 * i}(%eax), %ecx", f"    movl %ecx, __imp_{sym}"]
        a += ["    ret", '    .section .ctors,"w"', "    .long gvTestFillData", ""]
    write(os.path.join(srcdir, "gvtestthunks.S"), "\n".join(a))

    d = ["; The exports of gvlib.dll: what the stubs tables name, the entry points and the test",
         "; extension's table. Generated by scripts/genstubs.py; do not edit.", "EXPORTS"]
    for name in sorted(exported):
        d.append(f"    {name}")
    d.append("    gvTestStubs DATA")
    write(os.path.join(srcdir, "gvlib.def"), "\n".join(d) + "\n")


if __name__ == "__main__":
    if len(sys.argv) > 6 and sys.argv[1] == "--internal":
        # --internal STUBS.TXT SOURCE-DIR TOP NM OBJECT...
        internal(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6:])
    else:
        main()
