#!/usr/bin/env bash
# creatures.sh <farm_run> <script> <work folder>: plays the creatures' script with seed 7 twice, the second time
# with heap noise; both runs must write the same files. The transcript must show three predators caged, the
# order paid once, and after the level was entered again the airplane's five goods landing and no second
# payment; the saves must show the mill standing before the second bear and wrecked by the end.
set -u
run=$1
script=$2
work=$3
status=0
fail() {
    echo "FarmCreatures: $*" >&2
    status=1
}

rm -rf "$work"
mkdir -p "$work"
"$run" --seed 7 --script "$script" --out "$work/seed7" || fail "the run with seed 7 failed"
"$run" --seed 7 --script "$script" --out "$work/seed7-noise" --heap-noise || fail "the run with heap noise failed"
diff -r "$work/seed7" "$work/seed7-noise" >"$work/noise.diff" || fail "heap noise changed the run (see $work/noise.diff)"

log="$work/seed7/events.log"
# Each line is "<level clock> <source> <text>"; the clock starts again when the level is entered again.
awk '
    function fail(text) { print "FarmCreatures: " text > "/dev/stderr"; bad = 1 }
    $2 == "harness" && $3 == "enter" { enters++ }
    $2 == "hub" && $3 == "EnemyCaged" { caged++ }
    # The order pays as it is sent, just before its line; nothing is paid again after reenter.
    $2 == "hub" && $3 == "BalanceChanged" {
        if (enters > 1 && $4 < last) fail("coins went from " last " to " $4 " after reenter")
        previous = last; last = $4
    }
    $2 == "note" && $3 == "order" && $NF == "sent" {
        orders++
        if (previous - last != 90) fail("the order cost " previous - last " coins, not 90")
    }
    enters > 1 && $2 == "audio" && $4 == "product_landing" { landed++ }
    END {
        if (enters != 2) fail("the level was entered " enters " times")
        if (caged != 3) fail(caged + 0 " predators were caged, not 3")
        if (orders != 1) fail(orders + 0 " orders were sent, not 1")
        if (landed != 5) fail(landed + 0 " goods landed after reenter, not 5")
        exit bad
    }' "$log" || status=1

# The mill: level 2 in the first autosave, level 0 (wrecked) in the last save.
saves=$(ls "$work/seed7/saves" | sort -n)
first=$(echo "$saves" | head -n 1)
last=$(echo "$saves" | tail -n 1)
grep -q '"house_level" : 2' "$work/seed7/saves/$first" || fail "the mill is not at level 2 in $first"
grep -q '"house_level" : 0' "$work/seed7/saves/$last" || fail "the mill is not wrecked in $last"
exit $status
