#!/bin/bash
# Chain progress across two runs of the game with the same settings file: run 1 plays chain 1 to its end as
# a child would (the whole playthrough script); run 2 is a new process that opens the game from its first
# menu, as a player does, and finds chain 2 open. Run 3: a progress value the game never writes is reported
# and read as none, and the game plays on.
set -u
OUT="$WORK/shell_progress"
rm -rf "$OUT" && mkdir -p "$OUT"
SETTINGS="$OUT/settings.json"
E2E="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

run() {  # run NAME SCRIPT-FILE: with the shared settings file
  "$KITCHEN" --headless --script "$2" --trace "$OUT/$1.jsonl" --settings "$SETTINGS" --seed 1 \
    >"$OUT/$1.out" 2>&1 || { fail "$1"; cat "$OUT/$1.out"; }
}

run chain1 "$E2E/chain1_full.script"
jq -e '.UnlockedLevel == 2' "$SETTINGS" >/dev/null || fail "chain 1 finished but the settings hold: $(cat "$SETTINGS")"

# From the first menu to the selection screen, the way a player comes back.
cat >"$OUT/reopen.script" <<'SCRIPT'
expect scene "OpeningMenu"
expect setting "UnlockedLevel" 2
wait 1.2
tap "PlayBtn"
await scene "MainMenu" 7
frames 1
tap "OkButton"
tap "PlayButton"
await scene "SelectionScene" 4.8
frames 2
expect value GameManager.SelectedLevel 2
expect inactive "Lock2"
expect active "Done1"
expect active "Lock3"
SCRIPT
run reopen "$OUT/reopen.script"

# A hand-edited or damaged value: reported, chain 1 alone open, nothing else lost.
jq '.UnlockedLevel = 99' "$SETTINGS" >"$OUT/edited.json" && mv "$OUT/edited.json" "$SETTINGS"
cat >"$OUT/damaged.script" <<'SCRIPT'
expect scene "OpeningMenu"
frames 1
expect log "the settings hold UnlockedLevel 99, not a chain progress from 0 to 5: chain 1 alone is open"
wait 1.2
tap "PlayBtn"
await scene "MainMenu" 7
frames 1
expect inactive "PrivacyPanel"
tap "PlayButton"
await scene "SelectionScene" 4.8
frames 2
expect value GameManager.SelectedLevel 0
expect active "Lock2"
SCRIPT
run damaged "$OUT/damaged.script"

exit $((failures > 0))
