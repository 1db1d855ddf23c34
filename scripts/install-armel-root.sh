#!/usr/bin/env bash
# Makes the armel library root of the ARM cross build: Debian's armel
# packages of the libraries the program and the tests link (SDL, SDL_mixer,
# libmpg123, libsoxr, libpng, LZO, zlib, GoogleTest) with everything they
# need at run time, unpacked into one folder. The cross build
# (cmake/arm-linux-gnueabi.cmake) takes headers and libraries from it, and
# qemu-arm takes it as the root of the ARM programs' shared libraries.
#
# The packages are unpacked rather than installed as :armel packages because
# Debian gives a library the same version on every architecture it is
# installed for at once, and this machine's own libraries follow security
# updates that are no longer built for armel: apt would have to downgrade
# the host's libraries. The folder leaves the host's packages alone.
#
# Usage: scripts/install-armel-root.sh   (root or sudo; idempotent)
# The folder is $GP2X_ARMEL_ROOT, by default /opt/gp2x-armel-root.
set -euo pipefail

root="${GP2X_ARMEL_ROOT:-/opt/gp2x-armel-root}"
# Unpacked with every library they need at run time.
RUNTIME=(libc6 libstdc++6 libgcc-s1 libatomic1 libsdl1.2debian libsdl-mixer1.2 libmpg123-0 libsoxr0 libpng16-16 liblzo2-2
         zlib1g)
# Unpacked alone: headers, link names, pkg-config and CMake files.
DEVELOPMENT=(libsdl1.2-dev libsdl-mixer1.2-dev libmpg123-dev libsoxr-dev libpng-dev liblzo2-dev zlib1g-dev libgtest-dev libgmock-dev)

wanted="${RUNTIME[*]} | ${DEVELOPMENT[*]}"
if [ -f "$root/.packages" ] && [ "$(head -n1 "$root/.packages")" = "$wanted" ]; then
  echo "install-armel-root: $root is complete"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Debian's armel package lists come with the armel architecture.
if ! dpkg --print-foreign-architectures | grep -qx armel; then
  $SUDO dpkg --add-architecture armel
fi
$SUDO apt-get update -qq

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/archives/partial" "$work/tree"
touch "$work/status"
# apt resolves the run-time closure as for an empty armel system.
armel=(-o APT::Architecture=armel -o APT::Architectures::=armel -o "Dir::State::status=$work/status"
       -o "Dir::Cache::archives=$work/archives" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${armel[@]}" install -y -qq --download-only --no-install-recommends "${RUNTIME[@]}" >/dev/null
(cd "$work/archives" && apt-get "${armel[@]}" download -qq "${DEVELOPMENT[@]/%/:armel}")
for deb in "$work"/archives/*.deb; do
  dpkg-deb -x "$deb" "$work/tree"
done

# The run-time loader finds the libraries through its default folders.
{
  echo "$wanted"
  for deb in "$work"/archives/*.deb; do dpkg-deb -f "$deb" Package Version | paste -sd' '; done
} > "$work/tree/.packages"
$SUDO rm -rf "$root.new"
$SUDO mkdir -p "$(dirname "$root")"
$SUDO cp -a "$work/tree" "$root.new"
$SUDO rm -rf "$root"
$SUDO mv "$root.new" "$root"
echo "install-armel-root: $(($(wc -l < "$root/.packages") - 1)) packages unpacked into $root"
