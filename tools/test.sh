#!/usr/bin/env bash
# Builds everything and runs every test: the unit and integration tests
# (headless), each test program once more in one shuffled process, then short
# libFuzzer runs of the file, save and network readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
status=0
ctest --test-dir build --output-on-failure -j "$jobs" || status=$?

# ctest runs every test alone; run each test program once more as one process in a
# random order, so a test that leans on what another left behind (or breaks it) fails.
for program in build/tests/*_tests; do
  echo "== $(basename "$program") in one process, shuffled"
  "$program" --gtest_shuffle --gtest_brief=1 || status=$?
done

# The fuzz build: the whole game with libFuzzer, ASan and UBSan, built by Debian's
# clang-19 (the default clang lacks parts of C++20 the engine uses). Each target
# then runs FLING_FUZZ_SECONDS (20 s) from its seeds; the two frame targets run once
# more with inputs of at most 4 KiB from their small seeds.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-19 -DFLING_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
if [ -n "$(ctest --test-dir build-fuzz -N | grep 'Test #')" ]; then
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" || status=$?
fi
exit $status
