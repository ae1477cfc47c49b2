#!/bin/sh
# Runs every fuzz target of a build for SECONDS each and fails on any finding.
#
#   sh tests/fuzz/run-all.sh BUILD_DIR [SECONDS]
#
# Each target starts from a copy of its seed corpus (tests/fuzz/corpus/<target>/) in a temporary
# folder, so the tree stays as it is, with its dictionary (tests/fuzz/<target>.dict) if it has one. Targets run side by side, at most FUZZ_JOBS at a time
# (default: the number of cores). A crash, leak, timeout or out-of-memory input, or a target that
# exits with an error, fails the run; its inputs are kept in BUILD_DIR/fuzz-findings/<target>/
# and the end of its log is shown. The last line of each target's log, with its executions and
# coverage (cov:, ft:), is printed either way.
set -u

if [ $# -lt 1 ]; then
    echo "usage: sh $0 BUILD_DIR [SECONDS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/fuzz"
targets="font menu picture palette formats quantise editor"
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}

for t in $targets; do
    if [ ! -x "$bin/fuzz_$t" ]; then
        echo "run-all: $bin/fuzz_$t is not built" >&2
        exit 2
    fi
done

rm -rf "$build/fuzz-findings" # what an earlier run found
work=$(mktemp -d "${TMPDIR:-/tmp}/hue13-fuzz-run-XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT INT TERM

# Runs one target; its exit status is written to $work/$1/status.
run_one() {
    t=$1
    dir="$work/$t"
    mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
    cp "$here/corpus/$t/"* "$dir/corpus/"
    dict=""
    if [ -f "$here/$t.dict" ]; then
        dict="-dict=$here/$t.dict"
    fi
    # The targets make their scratch folders under TMPDIR, so they go with the run.
    TMPDIR="$dir/tmp" "$bin/fuzz_$t" $dict \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1
    echo $? >"$dir/status"
}

running=""
count=0
for t in $targets; do
    if [ "$count" -ge "$jobs" ]; then
        set -- $running
        wait "$1"
        shift
        running="$*"
        count=$((count - 1))
    fi
    run_one "$t" &
    running="$running $!"
    count=$((count + 1))
done
wait

failed=0
for t in $targets; do
    dir="$work/$t"
    status=$(cat "$dir/status" 2>/dev/null || echo 1)
    findings=$(ls "$dir/artifacts" | grep -E '^(crash|leak|timeout|oom)-' || true)
    last=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    printf '%-8s %s executions; %s\n' "$t" "${execs:-?}" "${last:-no progress line}"
    if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
        failed=1
        keep="$build/fuzz-findings/$t"
        mkdir -p "$keep"
        cp "$dir/artifacts/"* "$keep/" 2>/dev/null || true
        cp "$dir/log" "$keep/log"
        echo "run-all: $t failed (status $status); inputs and log in $keep" >&2
        tail -n 40 "$dir/log" >&2
    fi
done
exit $failed
