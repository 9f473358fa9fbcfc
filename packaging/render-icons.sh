#!/usr/bin/env bash
# Renders the application icon's PNG sizes for the hicolor theme from its
# scalable SVG with rsvg-convert (librsvg2-bin). The PNGs are committed; rerun this
# after changing the SVG.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
id=org.example.TwinportSettings
svg="$here/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
  dir="$here/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert -w "$size" -h "$size" -o "$dir/$id.png" "$svg"
done
