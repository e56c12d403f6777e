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
# Every picture the manual shows lies beside it.
if [ -s "$prefix/share/doc/ruvanta/manual/index.html" ]; then
  for img in $(grep -o '<img src="[^"]*"' "$prefix/share/doc/ruvanta/manual/index.html" | sed 's/<img src="//; s/"$//'); do
    need "share/doc/ruvanta/manual/$img"
  done
fi
need "share/applications/$id.desktop"
need "share/metainfo/$id.metainfo.xml"
need share/man/man1/ruvanta-cli.1
need share/bash-completion/completions/ruvanta-cli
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

# `man ruvanta-cli` finds the installed page, which formats without a warning and names itself
# for whatis; its usage lines are the installed tool's.
if command -v man >/dev/null; then
  page=$(MANPATH="$prefix/share/man" man -w ruvanta-cli) || fail=1
  [ "$page" = "$prefix/share/man/man1/ruvanta-cli.1" ] || { echo "man -w ruvanta-cli: $page"; fail=1; }
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/ruvanta-cli.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man page warnings: $warnings"; fail=1; }
  text=$(MANWIDTH=200 man -l "$prefix/share/man/man1/ruvanta-cli.1" 2>/dev/null)
  usage=$("$prefix/bin/ruvanta-cli" solve --help | head -1)
  [[ $text == *"${usage#사용법: ruvanta-cli }"* ]] || { echo "man page lacks: $usage"; fail=1; }
  if command -v lexgrog >/dev/null; then
    lexgrog "$prefix/share/man/man1/ruvanta-cli.1" | grep -q 'ruvanta-cli - ' || { echo "lexgrog: no NAME"; fail=1; }
  fi
fi

# The installed completion completes commands, options not given yet, and the group names of
# the farm on the line (a name with blanks as one word).
completions=$(
  cli=$prefix/bin/ruvanta-cli
  # shellcheck source=/dev/null
  source "$prefix/share/bash-completion/completions/ruvanta-cli"
  ask() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ruvanta_cli
    printf '%s|' "${COMPREPLY[@]}"
    echo
  }
  cd "$prefix"
  ask "$cli" so
  ask "$cli" solve --json --
  ask "$cli" solve farm.mdb "거세우 비육 후"
  ask "$cli" report farm.mdb ""
  ask "$cli" requirements --kind ""
  ask "$cli" check far
)
expected="solve|solve-all|
--save|--help|
거세우 비육 후기|
거세우 비육 전기|거세우 비육 중기|거세우 비육 후기|암소 육성|임신우|포유모우|
1|2|3|4|5|6|
farm.mdb|"
if [ "$completions" != "$expected" ]; then
  printf 'completion:\n%s\nexpected:\n%s\n' "$completions" "$expected"
  fail=1
fi

if [ "$fail" -ne 0 ]; then
  echo "install layout: FAILED"
  exit 1
fi
echo "install layout: ok"
