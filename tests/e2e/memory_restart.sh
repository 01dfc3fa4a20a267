#!/bin/bash
# The kitchen across new starts of the game with the same settings file: what a child left in it is there
# again after the game was closed and started anew; a memory that does not fit the room any more (cut
# short, of another version, naming things the room does not have) gives one log line and the kitchen as
# it starts, and the game plays on.
set -u
OUT="$WORK/memory_restart"
rm -rf "$OUT" && mkdir -p "$OUT"
SETTINGS="$OUT/settings.json"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Each start of the game has a seed of its own, as a child's starts have: the room is known by its shape,
# whatever its random parts do.
seed=0
run() {  # run NAME: the script on stdin, with the shared settings file
  cat >"$OUT/$1.script"
  seed=$((seed + 1))
  "$KITCHEN" --headless --script "$OUT/$1.script" --trace "$OUT/$1.jsonl" --settings "$SETTINGS" --seed "$seed" \
    --icon-server "" >"$OUT/$1.out" 2>&1 || { fail "$1"; cat "$OUT/$1.out"; }
}

run play <<'SCRIPT'
start "KitchenRoom"
wait 1
down -8,4.8
move "Main Camera" 0.4
up
drag "Apple" "TablePlate" 0.6
await under "Apple" "TablePlate" 0.3
await position "Apple" -3.6,-1.03 0.5
await value ItemMover.stop false 1
drag "Bread" -8.5,3.2 0.6
await position "Bread" -8.5,-1.7 0.02 1
await value ItemMover.stop false 1
# The game is closed a little later, as a child puts the tablet down.
wait 2
SCRIPT
jq -e '."RoomMemory.KitchenRoom" | type == "string"' "$SETTINGS" >/dev/null ||
  fail "the kitchen is not in the settings file"

run again <<'SCRIPT'
start "KitchenRoom"
frames 1
expect log "room memory: \"KitchenRoom\" as it was left (2 things put back)"
expect under "Apple" "TablePlate"
expect position "Apple" -3.6,-1.03 0.02
expect value "Apple".Interactable.ChildOfPAO true
expect position "Bread" -8.5,-1.7 0.02
# What was put back plays on: the apple is lifted off the plate and dropped on the floor.
wait 1
down -8,4.8
move "Main Camera" 0.4
up
drag "Apple" -6.5,3.2 0.6
await position "Apple" -6.5,-1.7 0.05 1
expect value "Apple".Interactable.ChildOfPAO false
wait 2
SCRIPT
run moved <<'SCRIPT'
start "KitchenRoom"
frames 1
expect value "Apple".Interactable.ChildOfPAO false
expect position "Apple" -6.5,-1.7 0.05
SCRIPT

# Memories that do not fit: each gives its line and the kitchen as it starts (the apple on the counter).
check_bad() {  # NAME TEXT LINE
  jq --arg text "$2" '."RoomMemory.KitchenRoom" = $text' "$SETTINGS" >"$OUT/bad.json" && cp "$OUT/bad.json" "$SETTINGS"
  run "bad_$1" <<SCRIPT
start "KitchenRoom"
frames 1
expect log "room memory: \"KitchenRoom\" starts fresh: $3"
expect value "Apple".Interactable.ChildOfPAO false
expect position "Apple" -11.4,0.3 0.05
wait 2
SCRIPT
}
good=$(jq -r '."RoomMemory.KitchenRoom"' "$SETTINGS")
check_bad truncated "${good:0:40}" "it is not readable (cut short or damaged)"
check_bad version "$(jq -c '.version = 2' <<<"$good")" "it was written in version 2, this game reads version 1"
check_bad unknown "$(jq -c '.objects = {"Room/Teapot": {"active": false}}' <<<"$good")" \
  "\\\"Room/Teapot\\\": no such thing in the room"
check_bad shape "$(jq -c '.shape = "0000000000000000"' <<<"$good")" "the room has changed since it was left"
# A memory that starts fresh is forgotten, not read again at every start.
jq -e 'has("RoomMemory.KitchenRoom") | not' "$SETTINGS" >/dev/null || fail "a bad memory was kept"

[ "$failures" -eq 0 ] && echo "memory_restart: all runs passed"
exit "$failures"
