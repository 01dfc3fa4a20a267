#!/bin/bash
# Chain 4 as a child plays it after finishing chain 3: the selection screen opens the shop, five customers
# are served one after the other (the scene reloads itself between them: no transition screen), the end
# panel's play button leads through the transition to the finale with SelectedLevel 5, the finale's
# selection button leads back, and the shop entered again starts at its first customer.
#
# "Finished chain 3" is reached the way the game writes a scene number into the progress: a numbered
# scene-change button with IsSetting, on a small start scene of this test's own, in a content folder that
# is the game's own except for its build list (build scene 4 is the selection screen).
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
CONTENT="$(cd "$HERE/../../content" && pwd)"
OUT="$WORK/chain4_five"
rm -rf "$OUT" && mkdir -p "$OUT/content/scenes"
ln -s "$HERE/parts" "$OUT/parts"  # the pieces the script below includes
for d in sprites sounds clips templates; do ln -s "$CONTENT/$d" "$OUT/content/$d"; done
for f in "$CONTENT"/scenes/*.json; do ln -s "$f" "$OUT/content/scenes/"; done

cat >"$OUT/content/build.json" <<'JSON'
{"scenes": ["ChainThreeDone", "MainMenu", "LoadingMenu", "Loading", "SelectionScene", "OpenMarket", "LastScene"],
 "layers": ["InteractableObject"], "sortingLayers": ["Default", "Character_Layer", "Drag_Layer"]}
JSON
cat >"$OUT/content/scenes/ChainThreeDone.json" <<'JSON'
{"version": 1, "objects": [
  {"template": "SoundManager"},
  {"template": "BgSound"},
  {"template": "MobAdsNetwork"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ChainThree", "components": [
      {"type": "UiRect", "size": [260, 260]}, {"type": "Image", "sprite": "playButton"}, {"type": "Button"},
      {"type": "LoadNextScene", "SceneToLoad": 4, "IsSetting": true}]}]}]}
JSON

cat >"$OUT/five.script" <<'SCRIPT'
expect scene "ChainThreeDone"
frames 1
tap "ChainThree"
expect value GameManager.SelectedLevel 4
await scene "SelectionScene" 6
frames 2
expect inactive "Lock4"
click SelectionScene.Part4
expect played "buttonClick"
await scene "LoadingMenu" 1
await scene "OpenMarket" 5
expect value GameManager.AnimalsCount 1
SCRIPT
# One block per customer: whoever comes, only its cheese and its finishing sauce lift, so the same
# presses serve every customer.
for k in 1 2 3 4 5; do
  cat >>"$OUT/five.script" <<SCRIPT
# ---- customer $k ----
await value GameManager.AnimalsCount $k 6
expect scene "OpenMarket"
expect value LoadingMenuScene.AdsCounter 1
frames 2
expect value Text.text "$k/5"
include "parts/shop_customer.script"
SCRIPT
done
cat >>"$OUT/five.script" <<'SCRIPT'
include "parts/shop_visit_end.script"
await scene "LoadingMenu" 1
expect value GameManager.SelectedLevel 5
expect value LoadingMenuScene.sceneName "LastScene"
await scene "LastScene" 5
expect value GameManager.SelectedLevel 5
await active "SelectionButton" 2
tap "SelectionButton"
await scene "LoadingMenu" 0.5
await scene "SelectionScene" 5
frames 2
expect active "Done4"
click SelectionScene.Part4
await scene "LoadingMenu" 1
await scene "OpenMarket" 5
frames 2
expect value GameManager.AnimalsCount 1
expect value Text.text "1/5"
SCRIPT
"$KITCHEN" --headless --script "$OUT/five.script" --content "$OUT/content" --settings "$OUT/settings" \
  --trace "$OUT/trace.jsonl" --seed 1
