#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests, the benchmarks, the screenshots and the
# Debian package need (librsvg2-bin renders the icon sizes; dpkg-dev finds the package's dependencies;
# gnuplot-nox draws the balance plot).
# Idempotent: packages already present are left alone and apt is not touched at all.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libgl1-mesa-dri libegl-dev libgles-dev libglm-dev
  librecast-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcli11-dev
  libstb-dev libtweeny-dev fonts-roboto-unhinted fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang libclang-rt-14-dev
  xvfb xauth locales
  librsvg2-bin desktop-file-utils dpkg-dev
  gnuplot-nox
)
# A comma-decimal locale proves that number text never follows the process locale.
TEST_LOCALE="de_DE.UTF-8"

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

need_locale=0
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  need_locale=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

can_install=1
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  can_install=0
fi

if [ ${#missing[@]} -gt 0 ]; then
  if [ $can_install -eq 0 ]; then
    echo "setup: cannot install the missing packages (needs root and apt-get). Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ $can_install -eq 0 ]; then
    echo "setup: the test locale $TEST_LOCALE is missing. Run:" >&2
    echo "  sudo sed -i 's/^# *\\($TEST_LOCALE UTF-8\\)/\\1/' /etc/locale.gen && sudo locale-gen" >&2
    exit 1
  fi
  grep -q "^$TEST_LOCALE UTF-8" /etc/locale.gen 2>/dev/null || echo "$TEST_LOCALE UTF-8" >> /etc/locale.gen
  locale-gen >/dev/null
fi
echo "setup: done"
