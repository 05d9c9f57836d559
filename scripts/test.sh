#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with GCC and
# with clang, warnings as errors on both, and clang-tidy over the product;
# then runs the suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and gives each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZLV_BUILD_TESTS=ON \
  -DCMAKE_CXX_COMPILER=g++ -DZLV_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/tidy.sh

cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZLV_BUILD_TESTS=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DZLV_WERROR=ON
cmake --build build-clang
ctest --test-dir build-clang --output-on-failure -j "$(nproc)"

# Any sanitizer report fails the test it came from. Leaks in the system
# libraries that Qt loads are listed in tests/lsan.supp.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The sanitizers' runtimes come with the executables, so the libraries are not
# linked on their own here.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZLV_BUILD_TESTS=ON -DZLV_CHECK_LINKS=OFF \
  -DCMAKE_CXX_FLAGS="-O1 $sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

scripts/fuzz.sh 30
