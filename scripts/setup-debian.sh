#!/usr/bin/env bash
# Installs what LedSmith needs to build, test and run on Debian 12. Idempotent; needs root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libqt6svg6-dev qt6-image-formats-plugins qt6-l10n-tools
  # Qt's own texts (dialog buttons, the file chooser) in the Chinese interface.
  qt6-translations-l10n
  libgl-dev libblkid-dev libgif-dev
  libfontconfig-dev # the editor readies fontconfig while it connects to the display
  libxcb1-dev # bench/editor_startup.sh's launch timer
  libgtest-dev libgmock-dev libbenchmark-dev
  # Every face the font table (src/render/fonts.cpp) names first, so projects compile to the
  # same bytes on every machine set up here.
  fonts-wqy-zenhei fonts-arphic-uming fonts-dejavu-core fonts-liberation2
  xvfb xauth
  libtomlplusplus-dev
  # A real serial-over-network server for the network port tests.
  ser2net
  # The agent's MQTT client, and a real broker and its command-line clients for the agent's tests.
  libmosquitto-dev mosquitto mosquitto-clients
  clang-format git
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
