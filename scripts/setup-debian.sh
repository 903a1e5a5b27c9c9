#!/bin/sh
# Installs every Debian package that building, running, testing and packaging
# vesk needs (cpack's Debian package wants dpkg-shlibdeps and file; the
# software centres' description is checked with appstreamcli; the English
# translation is made with Qt's lupdate and lrelease, and Qt's own Japanese
# texts come from its translations package).
# Quick when everything is present: apt-get runs only for what is missing.
# Pass --fuzz to add the clang toolchain for the libFuzzer targets.
set -eu

packages="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libicu-dev libarchive-dev libopenal-dev libsndfile1-dev libssl-dev rapidjson-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk gcab jlha-utils
  dpkg-dev file appstream"
if [ "${1:-}" = "--fuzz" ]; then
  packages="$packages clang libclang-rt-14-dev"
fi

missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0

as_root=""
if [ "$(id -u)" -ne 0 ]; then as_root="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -q
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $missing
