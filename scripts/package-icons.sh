#!/usr/bin/env bash
# Makes the hicolor theme's icons of the application from its logo: package-icons.sh LOGO OUT NAME.
set -euo pipefail
logo=$1 out=$2 name=$3
for size in 16 22 24 32 48 64 128 256 512; do
  dir=$out/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  # -strip leaves out the time stamps, so the same logo always gives the same files.
  convert "$logo" -resize "${size}x${size}" -strip "png32:$dir/$name.png"
done
