#!/usr/bin/env bash
# production.sh <farm_run> <script> <work folder>: the determinism check on a production script, then what its
# transcript (seed 7) must show: every house's order waits (n - 1) * L + 120 * n + 380 ms before production
# begins (n raw materials, L units ordered), counted from the press and seen within a frame of 16 ms,
# orders at a house of one and one of two raw materials, the depot full exactly once, the shipments goal met,
# and the truck's income paid exactly once after the level was entered again.
set -u
here=$(dirname "$0")
work=$3
status=0
bash "$here/determinism.sh" "$@" || status=1

awk '
    function fail(text) { print "FarmProduction: " text > "/dev/stderr"; bad = 1 }
    # Each line is "<level clock> <source> <text>"; frames of the script are "step ms" lines or 16 ms inputs.
    $2 == "harness" && $3 == "enter" { enters++ }
    $2 == "note" && $3 == "press" { pressed = $1 }
    $2 == "note" && $3 == "watch" && $4 == "house" {
        house = $5
        state = ""
        for (i = 6; i < NF; i++) if ($i == "state") state = $(i + 1)
        if (state == "4") {
            for (i = 6; i < NF; i++) if ($i == "order") { units = $(i + 1); raws = $(i + 3) }
            ordered[house] = pressed; want[house] = (raws - 1) * units + 120 * raws + 380; kinds[raws] = 1
        } else if (state == "5" && house in ordered) {
            waited = $1 - ordered[house]
            if (waited < want[house] || waited > want[house] + 16)
                fail("house " house " waited " waited " ms from its order at " ordered[house] " for " want[house])
            orders++
            delete ordered[house]
        }
    }
    $2 == "hub" && $3 == "DepotOverloaded" { overloaded++ }
    $2 == "note" && $3 == "watch" && $4 == "goal" && $5 == "31" { split($6, g, "/"); if (g[1] >= g[2]) shipped = 1 }
    $2 == "note" && $3 == "sell" && $6 == "sent" { income = $8 }
    $2 == "hub" && $3 == "BalanceChanged" {
        if (enters > 1 && income > 0 && $4 - coins == income) paid++
        coins = $4
    }
    END {
        if (orders < 2) fail("fewer than two orders went into production: " orders + 0)
        if (!(1 in kinds) || !(2 in kinds)) fail("no order at a house of one and at one of two raw materials")
        if (overloaded != 1) fail("the depot was full " overloaded + 0 " times")
        if (!shipped) fail("the shipments goal was not met")
        if (!income) fail("nothing was sold")
        if (paid != 1) fail("the income of " income " was paid " paid + 0 " times after reenter")
        exit bad
    }' "$work/seed7/events.log" || status=1
exit $status
