#!/usr/bin/env bash
# Renders interface/assets-src/logo.svg to the 1024×1024 PNG logo with headless Chromium.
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
