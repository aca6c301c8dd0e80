#!/usr/bin/env bash
# Fuzzes every target of the fuzz preset for SECONDS each (default 60), JOBS at a time (default 4), from a
# working corpus that starts as a copy of the target's seeds (build/fuzz/corpus/<target>/). A crash input
# is copied to tests/fuzz/crashes/<target>/, where ./test.sh replays it from then on. Each target's last
# status line (executions per second, coverage) is printed at the end; exits 1 when any target found a fault.
#
#   cmake --preset fuzz && cmake --build --preset fuzz && tests/fuzz/run.sh 60
#   tests/fuzz/run.sh 300 png webm    # only the named targets
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
jobs=${JOBS:-4}
bin=build/fuzz/tests/fuzz
out=build/fuzz/corpus
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seeds in tests/fuzz/seeds/*/; do
        targets+=("$(basename "$seeds")")
    done
fi

fuzz_one() {
    local target=$1
    local corpus="$out/$target" artifacts="$out/$target.artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp -n tests/fuzz/seeds/"$target"/* "$corpus"/
    # Output closed: the engine's error lines would drown the fuzzer's own. A single allocation above the
    # decoders' 1 GiB cap is a fault.
    if "$bin/fuzz_$target" "$corpus" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
        -malloc_limit_mb=1024 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" > "$out/$target.log" 2>&1; then
        echo "ok"
    else
        mkdir -p tests/fuzz/crashes/"$target"
        cp "$artifacts"/* tests/fuzz/crashes/"$target"/ 2>/dev/null || true
        echo "FAULT (see $out/$target.log)"
    fi > "$out/$target.status"
}
export -f fuzz_one
export seconds bin out

mkdir -p "$out"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}'

failed=0
for target in "${targets[@]}"; do
    status=$(cat "$out/$target.status")
    last=$(grep -E '^#[0-9]+' "$out/$target.log" | tail -1 || true)
    speed=$(grep -E '^stat::average_exec_per_sec' "$out/$target.log" | awk '{print $2}' || true)
    printf '%-20s %-6s %s exec/s  %s\n' "$target" "${status%% *}" "${speed:-?}" "$last"
    [ "$status" = ok ] || failed=1
done
exit $failed
