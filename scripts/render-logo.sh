#!/usr/bin/env bash
# Renders interface/assets-src/logo.svg to the 1024×1024 PNG logo and the small mark the page shows, with headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp interface/assets-src/logo.svg "$work/logo.svg"
printf '<html><body style="margin:0"><img src="logo.svg" width="1024" height="1024" style="display:block"></body></html>' > "$work/logo.html"
chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
  --no-first-run --disable-sync --disable-quic --user-data-dir="$work/profile" --default-background-color=00000000 \
  --hide-scrollbars --window-size=1024,1024 --screenshot="$work/logo.png" "file://$work/logo.html" 2>/dev/null
cp "$work/logo.png" interface/assets/logo-notext.png

# The page shows the logo at 56 px at most: a 168 px mark (3x) keeps it sharp without holding a
# decoded 1024x1024 bitmap in the web process.
printf '<html><body style="margin:0"><img src="logo.svg" width="168" height="168" style="display:block"></body></html>' > "$work/mark.html"
chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
  --no-first-run --disable-sync --disable-quic --user-data-dir="$work/profile" --default-background-color=00000000 \
  --hide-scrollbars --window-size=168,168 --screenshot="$work/mark.png" "file://$work/mark.html" 2>/dev/null
cp "$work/mark.png" interface/assets/logo-mark.png
