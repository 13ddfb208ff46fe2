# Sourced by the scripts that need a window: starts a private Xvfb on the first free display in a range
# and exports what WebKitGTK needs there. Sets xvfb_pid; the caller stops it.
#
# Runs started at the same time may pick the same display: Xvfb takes a display through its lock file, so
# the one that loses exits and the next display is tried. A display counts as ours only once our Xvfb has
# written its number (-displayfd), which it does when it accepts connections.
start_xvfb() {
  local first=$1 last=$2 n ready
  ready=$(mktemp)
  for n in $(seq "$first" "$last"); do
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
    : > "$ready"
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp -displayfd 3 3> "$ready" > /dev/null 2>&1 &
    xvfb_pid=$!
    # Up to 30 s: a loaded machine starts it slowly.
    for _ in $(seq 300); do
      if [ -s "$ready" ]; then
        rm -f "$ready"
        export DISPLAY=":$n" WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
  done
  rm -f "$ready"
  echo "$(basename "$0"): no free X display in $first-$last" >&2
  return 1
}
