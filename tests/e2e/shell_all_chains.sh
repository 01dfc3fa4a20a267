#!/bin/bash
# The selection screen after the last chain: with SelectedLevel 5 all four chains are open and each shows
# its done badge. The progress is reached the way the game writes a scene number into it: a numbered
# scene-change button with IsSetting, here on a small start scene of this test's own, in a content folder
# that is the game's own except for its build list (build scene 5 is the selection screen).
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
CONTENT="$(cd "$HERE/../../content" && pwd)"
OUT="$WORK/shell_all_chains"
rm -rf "$OUT" && mkdir -p "$OUT/content/scenes"
ln -s "$HERE/parts" "$OUT/parts"  # the pieces the script below includes
for d in sprites sounds clips templates; do ln -s "$CONTENT/$d" "$OUT/content/$d"; done
for f in "$CONTENT"/scenes/*.json; do ln -s "$f" "$OUT/content/scenes/"; done

cat >"$OUT/content/build.json" <<'JSON'
{"scenes": ["ChainsUnlocked", "MainMenu", "SelectionScene", "LoadingMenu", "Loading",
            {"name": "AllChainsOpen", "file": "SelectionScene.json"}],
 "layers": ["InteractableObject"], "sortingLayers": ["Default", "Character_Layer", "Drag_Layer"]}
JSON
cat >"$OUT/content/scenes/ChainsUnlocked.json" <<'JSON'
{"version": 1, "objects": [
  {"template": "SoundManager"},
  {"template": "BgSound"},
  {"template": "MobAdsNetwork"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "AllChains", "components": [
      {"type": "UiRect", "size": [260, 260]}, {"type": "Image", "sprite": "playButton"}, {"type": "Button"},
      {"type": "LoadNextScene", "SceneToLoad": 5, "IsSetting": true}]}]}]}
JSON

cat >"$OUT/all_chains.script" <<'SCRIPT'
expect scene "ChainsUnlocked"
frames 1
tap "AllChains"
expect value GameManager.SelectedLevel 5
await scene "AllChainsOpen" 5.5
frames 1
expect inactive "Lock1"
include "parts/selection_all_done.script"
# The shop's chain is open and starts with its first customer.
tap "Part4"
expect played "buttonClick"
await scene "LoadingMenu" 0.5
frames 1
expect value LoadingMenuScene.sceneName "OpenMarket"
expect value GameManager.AnimalsCount 1
SCRIPT

"$KITCHEN" --headless --content "$OUT/content" --script "$OUT/all_chains.script" --trace "$OUT/all_chains.jsonl" \
  --settings "$OUT/settings.json" --seed 1
