#!/bin/bash
# The whole of chain 2 as a child plays it: from the selection screen with chain 2 open (SelectedLevel 2,
# the value the end of chain 1 writes) through onion sauce and sauce mixing, back to the selection screen
# with chain 3 open. The progress is reached the way the game writes a scene number into it: a numbered
# scene-change button with IsSetting on a small start scene of this test's own, in a content folder that
# is the game's own except for its first build scene (build scene 2 is the selection screen).
set -u
CONTENT="$(cd "$(dirname "$0")/../../content" && pwd)"
OUT="$WORK/chain2_full"
rm -rf "$OUT" && mkdir -p "$OUT/content/scenes"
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

# ---- Onion sauce ----
frames 2
down "ArrowIndication"
move 0,1.2 0.4
up
await position "ButterBowl" -4.89,-2.34 3
tap "ArrowIndication"
expect played "FrySound"
await active "MeltingButerLayer" 2.1
await position "ArrowIndication" 4.92,0.27 1
down "ArrowIndication"
move 0.6,1.4 0.4
up
await active "Circleindication" 3
down "Circleindication"
repeat 80 until active "ArrowIndication"
  move 1.8,0.3 0.2
  move 0.2,-0.1 0.2
end
up
expect value OnionSauce.TimerCounter 10
tap "ArrowIndication"
await active "Playbutton" 1.2
click "Playbutton"
await scene "LoadingMenu" 1
await scene "Sauce2" 5

# ---- Sauce mixing ----
# (The advertising facade is initialised by the main menu, which this run skips: no interstitial.)
await active "HintWhite" 1
frames 1
drag "WhiteCeamBowl" 1.1,-1 0.4
await active "HintBrown" 3
# The bowl takes the finger once the bubble has grown.
wait 0.55
drag "BrownCeamBowl" 1.1,-1 0.4
await active "HintPink" 3
# The bowl takes the finger once the bubble has grown.
wait 0.55
drag "PinkBowl" 1.1,-1 0.4
await active "HintBlue" 3
# The bowl takes the finger once the bubble has grown.
wait 0.55
drag "Blue Bowl" 1.1,-1 0.4
await active "HintYellow" 3
# The bowl takes the finger once the bubble has grown.
wait 0.55
drag "YellowBowl" 1.1,-1 0.4
await active "CircleIndicaion" 3
down "CircleIndicaion"
repeat 80 until value Sauce2.TimerCounter 10
  move 2.6,1.9 0.2
  move 0.6,1.6 0.2
end
up
await position "SauceBottle" 3.72,-0.9 3
frames 2
repeat 4
  down "Spoon"
  move -2,-0.4 0.4
  move 3.7,2.7 0.4
  up
  await position "Spoon" -2.75,2.28 1.5
end
await active "PlayButton" 5
expect value GameManager.counter 3
click "PlayButton"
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
