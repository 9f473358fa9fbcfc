#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
# Runs apt-get update only when something has to be installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
  libjpeg62-turbo-dev libbenchmark-dev
  xvfb xauth xdotool wmctrl openbox x11-utils x11-xserver-utils dbus dbus-x11 imagemagick
  fontconfig fonts-dejavu-core fonts-liberation
  desktop-file-utils appstream dpkg-dev file python3-pyatspi at-spi2-core
  python3-xlib python3-pytest
  poppler-utils help2man man-db lintian
  clang libclang-rt-14-dev
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
