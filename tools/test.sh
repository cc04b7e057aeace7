#!/usr/bin/env bash
# Builds everything and runs every test: the unit and integration tests
# (headless), then short libFuzzer runs of the file, save and network readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
status=0
ctest --test-dir build --output-on-failure -j "$jobs" || status=$?

# The fuzz build: the whole game with libFuzzer, ASan and UBSan, built by Debian's
# clang-19 (the default clang lacks parts of C++20 the engine uses). Each target
# then runs FLING_FUZZ_SECONDS (20 s) from its seeds.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-19 -DFLING_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
if [ -n "$(ctest --test-dir build-fuzz -N | grep 'Test #')" ]; then
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" || status=$?
fi
exit $status
