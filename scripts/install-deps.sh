#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config clang-format git
  qt6-base-dev libqt6svg6 qt6-image-formats-plugins qt6-translations-l10n
  libsqlite3-dev libsqlitecpp-dev sqlite3
  libzip-dev libdeflate-dev libpugixml-dev libfreexl-dev libgsf-1-dev libxlsxwriter-dev
  fonts-nanum poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev libglpk-dev
  xvfb xauth locales
  desktop-file-utils appstream
  clang libfuzzer-14-dev libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests switch to a German number format to see the refusal.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/; s/^# *ko_KR.UTF-8 UTF-8/ko_KR.UTF-8 UTF-8/' /etc/locale.gen
    $SUDO locale-gen >/dev/null || true
  fi
fi
