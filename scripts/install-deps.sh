#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: packages already present are left alone. Needs root (or sudo).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl1.2-dev libsdl-mixer1.2-dev
  libpng-dev zlib1g-dev liblzo2-dev
  python3 python3-lzo python3-pil
  imagemagick pngcheck sox libsox-fmt-mp3 lame
  valgrind
  xxd
  xvfb xdotool strace
  g++-arm-linux-gnueabi qemu-user
)

# The armel libraries of the ARM cross build, unpacked into a folder of their own.
bash "$(dirname "$0")/install-armel-root.sh"

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
