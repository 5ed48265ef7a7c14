# Shared by the scripts: where things are, the Wine environment, and a private X display.
# Sourced, not run.
GV_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
GV_DEPS="$GV_TOP/.deps"
# GV_ARCH=64 (what the scripts' --64 option sets) selects the 64-bit build: build-64/, the
# 64-bit Windows Tcl in .deps/wintcl64 and the 64-bit Wine prefix in .deps/wineprefix64.
if [ "${GV_ARCH:-32}" = 64 ]; then
  GV_BUILD="${GV_BUILD:-$GV_TOP/build-64}"
  GV_WINTCL="$GV_DEPS/wintcl64"
  GV_TOOLCHAIN="$GV_TOP/cmake/mingw-x86_64.cmake"
  export WINEPREFIX="$GV_DEPS/wineprefix64" WINEARCH=win64 WINEDEBUG=-all
else
  GV_BUILD="${GV_BUILD:-$GV_TOP/build}"
  GV_WINTCL="$GV_DEPS/wintcl"
  GV_TOOLCHAIN="$GV_TOP/cmake/mingw-i686.cmake"
  export WINEPREFIX="$GV_DEPS/wineprefix" WINEARCH=win32 WINEDEBUG=-all
fi
GV_TCLSH="$GV_WINTCL/bin/tclsh86.exe"
export WINEDLLOVERRIDES="mscoree,mshtml="
# Windows paths of the build folder and the script library (Wine maps Z: to /).
GV_WBUILD="Z:$GV_BUILD"
export TCLLIBPATH="$GV_WBUILD"
# The packages of the build are also Tcl modules there (Gv-8.3.tm ...): "package require" finds
# them without globbing every folder of auto_path for package indexes.
export TCL8_6_TM_PATH="$GV_WBUILD"
export GV_LIBRARY="Z:$GV_TOP/library"
# Programs of the build (gvsh.exe) find the Windows Tcl DLL and, beside it, its library.
export WINEPATH="Z:$GV_WINTCL/bin"

# gv_display: use $DISPLAY when set, else start a private Xvfb that ends with the caller.
gv_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    GV_XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    # Ours only if the server holding the display's lock is the one started here: two runs
    # that chose the same free number at once would otherwise share one server, and the
    # first to finish would take it away from the other.
    if kill -0 "$GV_XVFB_PID" 2>/dev/null &&
      [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$GV_XVFB_PID" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$GV_XVFB_PID" 2>/dev/null || true
    wait "$GV_XVFB_PID" 2>/dev/null || true
    GV_XVFB_PID=
  done
  echo "no free X display for Xvfb" >&2
  return 1
}

# gv_display_users: the pids of this prefix's Wine processes that use the private display
# (the session's desktop process, programs left running), but not the wineserver or the
# session services, which other runs of the same prefix may share.
gv_display_users() {
  python3 - "$WINEPREFIX" "$DISPLAY" <<'PY'
import os, sys
want = {b"WINEPREFIX=" + sys.argv[1].encode(), b"DISPLAY=" + sys.argv[2].encode()}
shared = (b"wineserver", b"services.exe", b"winedevice.exe", b"plugplay.exe", b"svchost.exe",
          b"rpcss.exe")
for pid in os.listdir("/proc"):
    if not pid.isdigit():
        continue
    try:
        env = set(open("/proc/%s/environ" % pid, "rb").read().split(b"\0"))
        cmd = open("/proc/%s/cmdline" % pid, "rb").read()
    except OSError:
        continue
    if want <= env and b".exe" in cmd.lower() and not any(s in cmd for s in shared):
        print(pid)
PY
}

# gv_cleanup: stop what gv_display started. What still uses the display ends first, so that
# no Wine process reports a broken X connection when Xvfb goes.
gv_cleanup() {
  if [ -n "${GV_XVFB_PID:-}" ]; then
    local pids i
    pids=$(gv_display_users)
    if [ -n "$pids" ]; then
      kill $pids 2>/dev/null || true
      # (a Wine process that ended may stay a zombie here: that counts as gone)
      for i in $(seq 1 20); do
        ps -o stat= -p "$(echo $pids | tr ' ' ,)" 2>/dev/null | grep -qv '^Z' || break
        sleep 0.1
      done
    fi
    kill "$GV_XVFB_PID" 2>/dev/null || true
    wait "$GV_XVFB_PID" 2>/dev/null || true
    GV_XVFB_PID=
  fi
}

# gv_wineserver: keep one wineserver alive for a while so each program starts quickly.
gv_wineserver() {
  wineserver -p30 >/dev/null 2>&1 || true
}

# gv_stdin_redirect: prints what a Windows program should read as standard input. It cannot
# read a Linux pipe, so a piped stdin is spooled to a temporary file whose name is printed
# (the caller removes it); a terminal or a file stays /dev/stdin.
gv_stdin_redirect() {
  if [ -t 0 ]; then echo "/dev/stdin"; return; fi
  if [ -p /dev/stdin ]; then
    local f; f=$(mktemp /tmp/gvstdin.XXXXXX)
    cat >"$f"
    echo "$f"
  else
    echo "/dev/stdin"
  fi
}
