#!/bin/bash
# The whole of chain 2 as a child plays it: from the selection screen with chain 2 open (SelectedLevel 2,
# the value the end of chain 1 writes) through onion sauce and sauce mixing, back to the selection screen
# with chain 3 open. The progress is reached the way the game writes a scene number into it: a numbered
# scene-change button with IsSetting on a small start scene of this test's own, in a content folder that
# is the game's own except for its first build scene (build scene 2 is the selection screen).
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
CONTENT="$(cd "$HERE/../../content" && pwd)"
OUT="$WORK/chain2_full"
rm -rf "$OUT" && mkdir -p "$OUT/content/scenes"
ln -s "$HERE/parts" "$OUT/parts"  # the pieces the script below includes
for d in sprites sounds clips templates; do ln -s "$CONTENT/$d" "$OUT/content/$d"; done
for f in "$CONTENT"/scenes/*.json; do ln -s "$f" "$OUT/content/scenes/"; done
jq '.scenes[0] = "ChainOneDone"' "$CONTENT/build.json" >"$OUT/content/build.json" || exit 1
cat >"$OUT/content/scenes/ChainOneDone.json" <<'JSON'
{"version": 1, "objects": [
  {"template": "SoundManager"},
  {"template": "BgSound"},
  {"template": "MobAdsNetwork"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ToSelection", "components": [
      {"type": "UiRect", "size": [260, 260]}, {"type": "Image", "sprite": "playButton"}, {"type": "Button"},
      {"type": "LoadNextScene", "SceneToLoad": 2, "IsSetting": true}]}]}]}
JSON

cat >"$OUT/chain2.script" <<'SCRIPT'
expect scene "ChainOneDone"
frames 1
tap "ToSelection"
expect value GameManager.SelectedLevel 2
await scene "SelectionScene" 6
frames 2
expect inactive "Lock2"
expect active "Lock3"
tap "Part2"
expect played "buttonClick"
await scene "LoadingMenu" 1
await scene "OnionSauce" 5

include "parts/onion_sauce.script"
await scene "LoadingMenu" 1
await scene "Sauce2" 5

# ---- Sauce mixing ----
# (The advertising facade is initialised by the main menu, which this run skips: no interstitial.)
include "parts/sauce_mixing_bowls.script"
include "parts/sauce_mixing_finish.script"
expect played "buttonClick"
await scene "LoadingMenu" 1
expect value GameManager.SelectedLevel 3
await scene "SelectionScene" 5

# Back on the selection screen: chain 2 is done and chain 3 is open.
frames 2
expect value GameManager.SelectedLevel 3
expect inactive "Lock2"
expect inactive "Lock3"
expect active "Done2"
click SelectionScene.Part3
expect played "buttonClick"
SCRIPT

"$KITCHEN" --headless --script "$OUT/chain2.script" --trace "$OUT/chain2.jsonl" --settings "$OUT/settings.json" \
  --seed 1 --content "$OUT/content"
