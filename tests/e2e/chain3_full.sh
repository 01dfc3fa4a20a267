#!/bin/bash
# The whole of chain 3 as a child plays it: from the selection screen with chains 1 and 2 done
# (SelectedLevel 3) through market setting and tray washing, back to the selection screen with chain 4
# open. The progress is reached the way the game writes a scene number into it, with a numbered
# scene-change button with IsSetting on a small start scene of this test's own, in a content folder that
# is the game's own except for its build list (build scene 3 is the selection screen). The two scenes
# are played by their own playthroughs, one after the other.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
CONTENT="$(cd "$HERE/../../content" && pwd)"
OUT="$WORK/chain3_full"
rm -rf "$OUT" && mkdir -p "$OUT/content/scenes"
ln -s "$HERE/parts" "$OUT/parts"  # the pieces the scripts below include
for d in sprites sounds clips templates; do ln -s "$CONTENT/$d" "$OUT/content/$d"; done
for f in "$CONTENT"/scenes/*.json; do ln -s "$f" "$OUT/content/scenes/"; done

cat >"$OUT/content/build.json" <<'JSON'
{"scenes": ["ChainTwoDone", "MainMenu", "LoadingMenu", "SelectionScene", "Loading", "MarketSetting",
            "TrayWashing", "LastScene"],
 "layers": ["InteractableObject"], "sortingLayers": ["Default", "Character_Layer", "Drag_Layer"]}
JSON
cat >"$OUT/content/scenes/ChainTwoDone.json" <<'JSON'
{"version": 1, "objects": [
  {"template": "SoundManager"},
  {"template": "BgSound"},
  {"template": "MobAdsNetwork"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ChainTwoDone", "components": [
      {"type": "UiRect", "size": [260, 260]}, {"type": "Image", "sprite": "playButton"}, {"type": "Button"},
      {"type": "LoadNextScene", "SceneToLoad": 3, "IsSetting": true}]}]}]}
JSON

{
  cat <<'SCRIPT'
expect scene "ChainTwoDone"
frames 1
tap "ChainTwoDone"
expect value GameManager.SelectedLevel 3
await scene "SelectionScene" 5.5
frames 1
expect inactive "Lock3"
expect active "Lock4"
click SelectionScene.Part3
expect played "buttonClick"
await scene "LoadingMenu" 1
await scene "MarketSetting" 6
SCRIPT
  sed '/^start /d' "$HERE/market_setting.script"
  echo 'await scene "TrayWashing" 6'
  sed '/^start /d' "$HERE/tray_washing.script"
  cat <<'SCRIPT'
# Back on the selection screen: chain 3 is done and chain 4 is open.
frames 2
expect inactive "Lock4"
expect active "Done3"
click SelectionScene.Part4
expect played "buttonClick"
await scene "LoadingMenu" 1
expect value LoadingMenuScene.sceneName "OpenMarket"
SCRIPT
} >"$OUT/chain3.script"

"$KITCHEN" --headless --content "$OUT/content" --script "$OUT/chain3.script" --trace "$OUT/chain3.jsonl" \
  --settings "$OUT/settings.json" --seed 1
