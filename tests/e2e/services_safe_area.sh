#!/bin/bash
# A phone with a cut-out of 200 pixels at its right edge (--safe-area 0,0,200,0): the main menu's right-hand
# buttons (the rate button at the bottom right here) move in by as much, so a finger where they sit on a plain screen touches nothing, and one 200
# pixels further in reaches them. The headless screen is 1920x1080 at 100 pixels per world unit. The same
# taps on a plain screen find the button where it always is.
set -u
OUT="$WORK/services_safe_area"
rm -rf "$OUT" && mkdir -p "$OUT"
failures=0

play() {  # play NAME FLAGS...: the script on stdin, from a first run
  local name=$1
  shift
  cat >"$OUT/$name.script"
  "$KITCHEN" --headless --script "$OUT/$name.script" --trace "$OUT/$name.jsonl" --settings "$OUT/$name.settings" \
    --seed 1 "$@" >"$OUT/$name.out" 2>&1 || { echo "FAIL $name"; cat "$OUT/$name.out"; failures=$((failures + 1)); }
}

play notched --safe-area 0,0,200,0 <<'SCRIPT'
start "MainMenu"
frames 2
tap "OkButton"
frames 1
# Where the rate button sits without a cut-out: 140 px from the right edge, 140 px up from the bottom.
tap 8.2,-4.0
expect value GameManager.ForUI false
tap 6.2,-4.0
expect active "GatePanel"
expect played "PopUpOpen"
tap "GateClose"
expect inactive "GatePanel"
SCRIPT

play plain <<'SCRIPT'
start "MainMenu"
frames 2
tap "OkButton"
frames 1
tap 8.2,-4.0
expect active "GatePanel"
SCRIPT

exit $((failures > 0))
