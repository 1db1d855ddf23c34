#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: packages already present are left alone. Run it as yourself:
# only when packages are missing does it ask sudo to install them (as root
# it installs them itself). While another package manager holds the package
# lists or the dpkg lock, it waits for them (up to 10 minutes) and says so.
# "install-deps.sh fuzz" adds clang and libFuzzer for scripts/fuzz.sh;
# "install-deps.sh arm" adds the ARM cross compiler, qemu-arm and the armel
# library root of the ARM builds (scripts/install-armel-root.sh).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl1.2-dev libsdl-mixer1.2-dev libmpg123-dev libsoxr-dev
  libpng-dev zlib1g-dev liblzo2-dev
  python3 python3-lzo python3-pil
  imagemagick pngcheck sox libsox-fmt-mp3 lame
  valgrind
  xxd
  xvfb xdotool strace
  time
)
case "${1:-}" in
  fuzz) PACKAGES+=(clang libclang-rt-14-dev) ;;
  arm) PACKAGES+=(g++-arm-linux-gnueabi qemu-user) ;;
esac

install_missing() {
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  return 0
fi

lock_wait=600
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: sudo is not installed: install them as root, then run this again as yourself" >&2
    exit 1
  fi
  SUDO=(sudo DEBIAN_FRONTEND=noninteractive)
  echo "install-deps: asking sudo to install: ${missing[*]}"
else
  echo "install-deps: installing ${missing[*]}"
fi
export DEBIAN_FRONTEND=noninteractive

# apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), not for the
# lock of the package lists: the update is tried again while that is held.
waited=0
until output="$("${SUDO[@]}" apt-get -qq update 2>&1)"; do
  if ! grep -q "Could not get lock" <<<"$output" || [ "$waited" -ge "$lock_wait" ]; then
    echo "$output" >&2
    exit 1
  fi
  if [ "$waited" -eq 0 ]; then
    echo "install-deps: another package manager holds the package lists; waiting for it (up to $((lock_wait / 60)) minutes)"
  fi
  sleep 5
  waited=$((waited + 5))
done
echo "install-deps: while another package manager holds the dpkg lock, apt-get waits for it (up to $((lock_wait / 60)) minutes)"
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing
# The armel libraries of the ARM cross build, unpacked into a folder of their own.
if [ "${1:-}" = arm ]; then bash "$(dirname "$0")/install-armel-root.sh"; fi
