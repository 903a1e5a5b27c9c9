#!/bin/sh
# Builds vesk and runs every test twice: in the ordinary build, and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on), in
# which any report fails the test that made it. Run from anywhere; the build
# folders are build/ and build-sanitize/ at the top of the checkout.
set -eu
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j2

# Benchmarks are left out: they measure the ordinary build, not this one.
cmake -S . -B build-sanitize -G Ninja -DVESK_SANITIZE=ON -DVESK_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j2
