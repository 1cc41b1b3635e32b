#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Corvane needs
# (with --run: only what building and running the program needs); does
# nothing when they are all present.
set -euo pipefail

# What building and running the program needs (./run.sh).
run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev qt6-translations-l10n
  libcurl4-openssl-dev libcpp-httplib-dev
  # The content service: Boost.Beast (headers) and zlib for gzip; libpq for a registry in PostgreSQL.
  libboost1.74-dev zlib1g-dev libpq-dev
  fonts-noto-cjk xvfb xauth
)
# What the tests, the benchmarks and the generators' checks need besides (./test.sh).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # The window-manager test runs openbox on its own Xvfb and reads window states with xprop.
  openbox x11-utils
  # The installation test: the package (dpkg-shlibdeps, file), its checkers.
  dpkg-dev file lintian desktop-file-utils appstream
  # Sources of the data generators that scripts/check-generators.sh runs (the
  # npm-based ones also need npm, which the machine's Node.js brings or not).
  python3 unicode-data opencc libopencc-data rime-essay nodejs python3-jieba
  # The registry tests start a PostgreSQL server of their own (initdb, pg_ctl).
  postgresql
)

packages=("${run_packages[@]}")
if [ "${1:-}" != "--run" ]; then
  packages+=("${test_packages[@]}")
  # The npm-based generators and the classics test need npm; a Node.js that brings
  # its own (NodeSource's) conflicts with Debian's package, so it is asked for only when missing.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
