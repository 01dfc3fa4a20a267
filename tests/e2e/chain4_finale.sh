#!/bin/bash
# The finale's two buttons: home leads to the main menu and the selection button to the selection screen,
# each through the transition. Two short runs, one per button.
set -u
OUT="$WORK/chain4_finale"
rm -rf "$OUT" && mkdir -p "$OUT"
status=0
for pair in "HomeButon MainMenu" "SelectionButton SelectionScene"; do
  set -- $pair
  cat >"$OUT/$1.script" <<SCRIPT
start "LastScene"
await active "$1" 2
expect active "Text"
tap "$1"
expect log "Leaving the finale"
await scene "LoadingMenu" 0.2
frames 1
expect value LoadingMenuScene.sceneName "$2"
await scene "$2" 4.2
SCRIPT
  rm -f "$OUT/settings"
  "$KITCHEN" --headless --script "$OUT/$1.script" --settings "$OUT/settings" --seed 1 || status=1
done
exit $status
