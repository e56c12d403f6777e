#!/bin/sh
# The parallel command line: 40 farm files of the example's size re-priced (grain +15 %, not
# saved) by one process (--jobs 1) and by two at a time (--jobs 2), the two taking turns
# ROUNDS times; prints each round's wall-clock times and their ratio, the median ratio, and,
# for comparison, the same ratio for a plain CPU loop run twice in a row and twice at once:
# what the machine itself gives at that moment (on a shared virtual machine it varies from
# run to run, between about 1.2 and 1.9 on two cores).
#
#   bench/reprice_parallel.sh build/rel/src/cli/ruvanta-cli [FARMS] [ROUNDS]
set -eu
cli=$(realpath "$1")
count=${2:-40}
rounds=${3:-1}
dir=$(mktemp -d "${TMPDIR:-/tmp}/ruvanta-reprice-parallel-XXXXXX")
trap 'rm -rf "$dir"' EXIT
export RUVANTA_HOME="$dir/home"
"$cli" new --demo "$dir/farm0.mdb" > /dev/null 2>&1
i=1
while [ "$i" -lt "$count" ]; do
    cp "$dir/farm0.mdb" "$dir/farm$i.mdb"
    i=$((i + 1))
done
run() {
    start=$(date +%s.%N)
    "$cli" reprice "$dir"/farm*.mdb --percent 15 --category 농후사료 --json --jobs "$1" > "$dir/out$1.json"
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
spin() {
    i=0
    while [ "$i" -lt 1500000 ]; do i=$((i + 1)); done
}
machine() {
    start=$(date +%s.%N)
    spin
    spin
    middle=$(date +%s.%N)
    spin &
    spin &
    wait
    end=$(date +%s.%N)
    echo "scale=2; ($middle - $start) / ($end - $middle)" | bc
}
ratios=""
r=0
while [ "$r" -lt "$rounds" ]; do
    serial=$(run 1)
    parallel=$(run 2)
    loop=$(machine)
    cmp -s "$dir/out1.json" "$dir/out2.json" || { echo "the two runs printed different results" >&2; exit 1; }
    ratio=$(echo "scale=2; $serial / $parallel" | bc)
    ratios="$ratios $ratio"
    echo "farms: $count  --jobs 1: $serial s  --jobs 2: $parallel s  speed-up: $ratio  a plain CPU loop, two at once: $loop"
    r=$((r + 1))
done
echo "median speed-up of $rounds: $(echo $ratios | tr ' ' '\n' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')"
