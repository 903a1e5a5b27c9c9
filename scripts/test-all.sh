#!/bin/sh
# Builds vesk and runs every test twice: in the ordinary build, and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on), in
# which any report fails the test that made it. Between the two, the ordinary
# build's Debian package is installed into this machine and started there.
# Run from anywhere; the build folders are build/ and build-sanitize/ at the
# top of the checkout.
set -eu
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j2

# The package as a user installs it: made by cpack, installed into this
# machine with dpkg, and its programs started from where it put them.
(cd build && rm -f vesk_*.deb && cpack -G DEB)
as_root=""
if [ "$(id -u)" -ne 0 ]; then as_root="sudo"; fi
$as_root dpkg -i build/vesk_*.deb
VESK_INSTALLED_BINDIR=/usr/bin ./build/tests/package/package_installed_tests

# Benchmarks are left out: they measure the ordinary build, not this one.
cmake -S . -B build-sanitize -G Ninja -DVESK_SANITIZE=ON -DVESK_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j2
