#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks what a Linux desktop finds there.
# Usage: check_install.sh BUILD_DIR APP_ID SIZE...
set -euo pipefail
build=$1
id=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() {
  if [ ! -s "$prefix/$1" ]; then
    echo "missing: $1"
    fail=1
  fi
}
need bin/ruvanta
need bin/ruvanta-cli
need libexec/ruvanta/ruvanta-xls-reader
need "share/ruvanta/원료성분표.std"
need share/ruvanta/prices_2024.csv
need share/ruvanta/composition_gaps.csv
need share/doc/ruvanta/manual/index.html
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
for size in "$@"; do
  png="share/icons/hicolor/${size}x${size}/apps/$id.png"
  need "$png"
  # The PNG header holds the width and height (big-endian, bytes 16-23).
  if [ -s "$prefix/$png" ]; then
    dims=$(od -An -tx1 -j16 -N8 "$prefix/$png" | tr -d ' \n')
    want=$(printf '%08x%08x' "$size" "$size")
    if [ "$dims" != "$want" ]; then
      echo "wrong size: $png ($dims)"
      fail=1
    fi
  fi
done
[ -x "$prefix/bin/ruvanta" ] || { echo "not executable: bin/ruvanta"; fail=1; }
[ -x "$prefix/libexec/ruvanta/ruvanta-xls-reader" ] || { echo "not executable: the .xls reader"; fail=1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail=1
fi

# The installed command-line tool makes the example farm from the installed library.
home=$prefix/home
mkdir -p "$home/Data"
cp "$prefix/share/ruvanta/원료성분표.std" "$home/Data/"
RUVANTA_HOME=$home "$prefix/bin/ruvanta-cli" new "$prefix/farm.mdb" --demo >/dev/null || fail=1

if [ "$fail" -ne 0 ]; then
  echo "install layout: FAILED"
  exit 1
fi
echo "install layout: ok"
