#!/usr/bin/env bash
# creatures.sh <farm_run> <script> <work folder>: plays the creatures' script with seed 7 twice, the second time
# with heap noise; both runs must write the same files. The transcript must show three predators caged, the
# mill wrecked once, the order paid once, and after the level was entered again the airplane's five goods
# landing, no second payment and then, at last, the level won.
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
    $2 == "log" && /is wrecked$/ {
        wrecked++
        if ($4 != "mill") fail("the " $4 " was wrecked, not the mill")
    }
    enters > 1 && $2 == "audio" && $4 == "product_landing" { landed++ }
    # The goals are all reached at the end: after the goods have landed, and only once.
    $2 == "window" && $3 == "OpenEndLevelDialog" {
        won++
        if (enters < 2 || landed < 5) fail("the level was won before the airplane'"'"'s goods had landed")
    }
    END {
        if (enters != 2) fail("the level was entered " enters " times")
        if (caged != 3) fail(caged + 0 " predators were caged, not 3")
        if (wrecked != 1) fail(wrecked + 0 " houses were wrecked, not 1")
        if (orders != 1) fail(orders + 0 " orders were sent, not 1")
        if (landed != 5) fail(landed + 0 " goods landed after reenter, not 5")
        if (won != 1) fail("the level was won " won + 0 " times, not once")
        exit bad
    }' "$log" || status=1
exit $status
