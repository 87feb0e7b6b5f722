#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the sample conversion need.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5opengl5-dev
  libvtk9-dev libvtk9-qt-dev
  libpcl-dev libeigen3-dev
  libquazip1-qt5-dev zlib1g-dev liblzma-dev liblz4-dev
  libgtest-dev libgmock-dev
  xvfb xauth libgl1-mesa-dri
  # The locale sources from which the tests make a decimal-comma locale with localedef.
  locales
  libqt5svg5
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
