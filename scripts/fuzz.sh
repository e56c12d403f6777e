#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset: clang, libFuzzer, address and undefined
# sanitizers) and runs each from its seed corpus for SECONDS (default 60). Any finding
# (crash, leak, timeout, out of memory) fails the run; the inputs that caused it are left
# in build/fuzz/fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "사용법: scripts/fuzz.sh [초]" >&2
  exit 2
fi
jobs=$(nproc)
cmake --preset fuzz -DRUVANTA_FUZZ_SECONDS="$seconds"
cmake --build --preset fuzz -j "$jobs"
if ! ctest --preset fuzz -j "$jobs"; then
  echo "퍼징에서 문제가 발견되었습니다. 입력 파일: build/fuzz/fuzz/artifacts/" >&2
  ls -l build/fuzz/fuzz/artifacts/ >&2 || true
  exit 1
fi
