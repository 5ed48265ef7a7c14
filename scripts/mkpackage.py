#!/usr/bin/env python3
"""mkpackage.py BUILD SOURCE ZIP VERSION: writes the binary distribution as a zip.

The zip is laid out like a Windows Tcl installation, so that unpacking it into the folder that
holds Tcl's bin/ and lib/ (or anywhere, with that lib/ on auto_path) makes the packages
loadable:

    bin/gvlib.dll ddeext.dll regext.dll pipehelper.exe gvsh.exe
    lib/gvVERSION/pkgIndex.tcl    Gv, dde and registry, loaded from ../../bin
    lib/tcl8/8.6/Gv-VERSION.tm    Gv also as a Tcl module, which "package require" finds
                                  through Tcl's module path before it scans auto_path for
                                  package indexes (dde and registry have none: a Tcl that
                                  carries its own keeps giving those to a plain require)
    lib/gvVERSION/*.tcl           the script library (found by tcl_findLibrary through auto_path)
    lib/gvVERSION/doc/            the reference pages
    lib/gvVERSION/README.md
    include/gvDecls.h ...         the headers an extension compiles against (gvDecls.h and
                                  what it includes, the Xlib subset in include/X11)
    lib/libgvstub.a               the stub library an extension links

Entries carry a fixed time stamp, so the same inputs give the same zip. The zip is written to
a temporary name and renamed, so that a failed run leaves no half-written file.
"""
import os
import re
import sys
import zipfile

BINARIES = ["gvlib.dll", "ddeext.dll", "regext.dll", "pipehelper.exe", "gvsh.exe"]
STAMP = (2026, 1, 1, 0, 0, 0)

PKGINDEX = """\
# Gv {patch} for Tcl 8.6: the packages of this folder. Their DLLs are in the bin folder two
# levels up (beside tclsh86.exe when the distribution is unpacked into a Tcl installation).
if {{![package vsatisfies [package provide Tcl] 8.6]}} {{return}}
package ifneeded Gv {version} [list load [file join [file dirname [file dirname $dir]] bin gvlib.dll] Gv]
package ifneeded dde 1.1 [list load [file join [file dirname [file dirname $dir]] bin ddeext.dll] Dde]
package ifneeded registry 1.0 [list load [file join [file dirname [file dirname $dir]] bin regext.dll] Registry]
"""

# The module lib/tcl8/8.6/Gv-VERSION.tm: loads the DLL from the bin folder four levels up.
MODULE = """\
# Gv {patch} as a Tcl module. Its DLL is in the bin folder four levels up (beside
# tclsh86.exe when the distribution is unpacked into a Tcl installation).
load [file join [file dirname [file dirname [file dirname [file dirname [info script]]]]] bin gvlib.dll] Gv
"""


def add(zf, name, data):
    info = zipfile.ZipInfo(name, STAMP)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    zf.writestr(info, data)


def headers(build, source):
    """The zip entries of gvDecls.h, the project headers it includes (followed through their
    own quoted includes) and the Xlib-subset headers."""
    dirs = [os.path.join(build, "include"), os.path.join(source, "include")]
    found, todo = {}, ["gvDecls.h"]
    while todo:
        name = todo.pop()
        if name in found:
            continue
        path = next((os.path.join(d, name) for d in dirs if os.path.isfile(os.path.join(d, name))), None)
        if path is None:
            continue  # a header of another tree (tcl.h, a system header)
        found[name] = path
        with open(path, encoding="utf-8") as f:
            todo.extend(re.findall(r'^#include "([^"]+)"', f.read(), re.M))
    x11 = os.path.join(source, "include", "X11")
    for f in sorted(os.listdir(x11)):
        found["X11/" + f] = os.path.join(x11, f)
    return [("include/" + n, found[n]) for n in sorted(found)]


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: mkpackage.py BUILD SOURCE ZIP PATCHLEVEL")
    build, source, out, patch = sys.argv[1:]
    version = ".".join(patch.split(".")[:2])
    lib = "lib/gv%s/" % version
    entries = []
    for b in BINARIES:
        entries.append(("bin/" + b, os.path.join(build, b)))
    for folder, prefix in (("library", lib), ("doc", lib + "doc/")):
        top = os.path.join(source, folder)
        if not os.path.isdir(top):
            continue
        for root, dirs, files in os.walk(top):
            dirs.sort()
            for f in sorted(files):
                path = os.path.join(root, f)
                rel = os.path.relpath(path, top).replace(os.sep, "/")
                entries.append((prefix + rel, path))
    entries.append((lib + "README.md", os.path.join(source, "README.md")))
    entries.extend(headers(build, source))
    entries.append(("lib/libgvstub.a", os.path.join(build, "lib", "libgvstub.a")))
    missing = [p for _, p in entries if not os.path.isfile(p)]
    if missing:
        sys.exit("mkpackage.py: missing " + ", ".join(missing))
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as zf:
        for name, path in entries:
            with open(path, "rb") as f:
                add(zf, name, f.read())
        add(zf, lib + "pkgIndex.tcl", PKGINDEX.format(patch=patch, version=version).encode())
        add(zf, "lib/tcl8/8.6/Gv-%s.tm" % version, MODULE.format(patch=patch).encode())
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
