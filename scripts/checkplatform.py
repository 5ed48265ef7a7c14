#!/usr/bin/env python3
"""Fails (exit 1, one line per offence) when a portable folder includes a Windows header.

Usage: checkplatform.py SOURCE-DIR

Only platform/ and the Windows-only deliverables (ddeext/, regext/, pipehelper/) may reach
<windows.h> and its family, directly or through the toolkit's Windows-only headers (gvWin.h
and the headers in platform/); include/gvWin.h is the one portable-looking header allowed to.
Run by the build before gvlib is compiled.
"""
import os
import re
import sys

PORTABLE = ["core", "events", "config", "geometry", "widgets", "menus", "canvas", "text",
            "images", "include"]
ALLOWED_FILES = {os.path.join("include", "gvWin.h")}
WINDOWS_HEADERS = {
    "windows.h", "windowsx.h", "windef.h", "winbase.h", "winnt.h", "winuser.h", "wingdi.h",
    "winreg.h", "winnls.h", "wincon.h", "winver.h", "winerror.h", "winsock.h", "winsock2.h",
    "ws2tcpip.h", "commctrl.h", "commdlg.h", "cderr.h", "dlgs.h", "shellapi.h", "shlobj.h",
    "shlwapi.h", "imm.h", "mmsystem.h", "ole2.h", "oleauto.h", "objbase.h", "ddeml.h", "dde.h",
    "tchar.h", "richedit.h", "uxtheme.h", "dwmapi.h", "winspool.h", "psapi.h", "tlhelp32.h",
    "gvwin.h", "gvwinwm.h",
}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def main(top):
    bad = []
    for folder in PORTABLE:
        root = os.path.join(top, folder)
        for dirpath, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".c", ".hpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, top)
                if rel in ALLOWED_FILES:
                    continue
                for lineno, line in enumerate(open(path, errors="replace"), 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1).replace("\\", "/")
                    base = target.rsplit("/", 1)[-1].lower()
                    if base in WINDOWS_HEADERS or "platform/" in target:
                        bad.append(f"{rel}:{lineno}: portable code includes {target}; "
                                   "move the Windows part to platform/")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
