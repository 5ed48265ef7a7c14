# Shared by the scripts: where things are, the Wine environment, and a private X display.
# Sourced, not run.
GV_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
GV_DEPS="$GV_TOP/.deps"
GV_BUILD="${GV_BUILD:-$GV_TOP/build}"
GV_WINTCL="$GV_DEPS/wintcl"
GV_TCLSH="$GV_WINTCL/bin/tclsh86.exe"
export WINEPREFIX="$GV_DEPS/wineprefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Windows paths of the build folder and the script library (Wine maps Z: to /).
GV_WBUILD="Z:$GV_BUILD"
export TCLLIBPATH="$GV_WBUILD"
export GV_LIBRARY="Z:$GV_TOP/library"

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
    if kill -0 "$GV_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "no free X display for Xvfb" >&2
  return 1
}

# gv_cleanup: stop what gv_display started.
gv_cleanup() {
  if [ -n "${GV_XVFB_PID:-}" ]; then
    kill "$GV_XVFB_PID" 2>/dev/null || true
    wait "$GV_XVFB_PID" 2>/dev/null || true
    GV_XVFB_PID=
  fi
}

# gv_wineserver: keep one wineserver alive for a while so each program starts quickly.
gv_wineserver() {
  wineserver -p30 >/dev/null 2>&1 || true
}

# gv_stdin FILE: a Windows program cannot read a Linux pipe, so a piped stdin is spooled to FILE.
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
