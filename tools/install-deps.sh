#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-dev
  libsdl2-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libogg-dev libvorbis-dev libvpx-dev libwebm-dev
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libopenjp2-7-dev libgif-dev liblzo2-dev
  libjsoncpp-dev libboost-dev libloki-dev libexpat1-dev libturbojpeg0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  libfreetype-dev fonts-dejavu-core
  libcairo2-dev libx11-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
