#!/usr/bin/env bash
# determinism.sh <farm_run> <script> <work folder>: plays the script with seed 7 twice, the second time with
# heap noise, and once with seed 8. The first two runs must write the same files; seed 8 must change the
# intro's timing; the transcript must show play beginning at the depot's landing, the first save one frame
# later and then one every 30000 ms, a restored level without its start dialog, one end-level dialog with no
# save after it, and no level file left.
set -u
run=$1
script=$2
work=$3
status=0
fail() {
    echo "FarmDeterminism: $*" >&2
    status=1
}

rm -rf "$work"
mkdir -p "$work"
"$run" --seed 7 --script "$script" --out "$work/seed7" || fail "the run with seed 7 failed"
"$run" --seed 7 --script "$script" --out "$work/seed7-noise" --heap-noise || fail "the run with heap noise failed"
"$run" --seed 8 --script "$script" --out "$work/seed8" || fail "the run with seed 8 failed"

diff -r "$work/seed7" "$work/seed7-noise" >"$work/noise.diff" || fail "heap noise changed the run (see $work/noise.diff)"
if cmp -s "$work/seed7/events.log" "$work/seed8/events.log"; then
    fail "seed 8 played exactly as seed 7"
fi
# Seed 8 changes when the intro's objects land, so the landing lines differ.
if diff <(grep "audio PlaySound" "$work/seed7/events.log" | head -n 8) \
        <(grep "audio PlaySound" "$work/seed8/events.log" | head -n 8) >/dev/null; then
    fail "seed 8 left the intro's landings where seed 7 put them"
fi

log="$work/seed7/events.log"
# Each line is "<level clock> <source> <text>".
awk '
    function fail(text) { print "FarmDeterminism: " text > "/dev/stderr"; bad = 1 }
    $2 == "harness" && $3 == "enter" { enters++; started = ""; saves = 0 }
    $2 == "harness" && $3 == "leave" { leaving = 1 }
    $2 == "hub" && $3 == "LevelStarted" { started = $1; starts++ }
    $2 == "window" && $3 == "OpenStartLevelDialog" && enters > 1 { fail("the start dialog opened after reenter") }
    $2 == "window" && $3 == "StartSavedLevel" && enters > 1 { restored = 1 }
    $2 == "window" && $3 == "OpenEndLevelDialog" { ends++; won = 1 }
    $2 == "save" && $3 == "written" {
        if (won) fail("a save after the end-level dialog at " $1)
        else if (started == "") fail("a save before play began at " $1)
        # The autosave falls due every 30000 ms from the start of play and is made by the first frame
        # (100 ms) past that.
        else if (!leaving && ($1 - started - 1) % 30000 >= 100) fail("a save at " $1 " off the autosave times from " started)
        else if (!leaving && int(($1 - started - 1) / 30000) != saves) fail("the autosave at " $1 " is not the next one due")
        saves++; allSaves++; leaving = 0
    }
    END {
        if (!starts) fail("play never began")
        if (allSaves < 3) fail("fewer than three saves: " allSaves)
        if (enters != 2) fail("the level was entered " enters " times")
        if (!restored) fail("the level was not restored after reenter")
        if (ends != 1) fail("the end-level dialog opened " ends " times")
        exit bad
    }' "$log" || status=1
grep -q "note end, the level file is gone" "$log" || fail "the level file is left after the win"
ls "$work"/seed7/saves/*.json >/dev/null 2>&1 || fail "no save was copied"
exit $status
