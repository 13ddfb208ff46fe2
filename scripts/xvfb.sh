# Sourced by the scripts that need a window: starts a private Xvfb on the first free display in a range
# and exports what WebKitGTK needs there. Sets xvfb_pid; the caller stops it.
start_xvfb() {
  local first=$1 last=$2 n
  DISPLAY=""
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY=":$n"; break; fi
  done
  [ -n "$DISPLAY" ] || { echo "$(basename "$0"): no free X display" >&2; return 1; }
  Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
  export DISPLAY WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1
}
