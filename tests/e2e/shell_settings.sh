#!/bin/bash
# The settings panel across two runs of the game with the same settings file. Run 1 switches the sound
# effects off and leaves through the panel's home and selection buttons (each hop's bar only fills if the
# time scale came back). Run 2 starts a new process: the switch is remembered, every effect in a scene with
# the panel plays at volume 0 while the music stays on, and an open panel holds a delayed call until it
# closes.
set -u
OUT="$WORK/shell_settings"
rm -rf "$OUT" && mkdir -p "$OUT"
SETTINGS="$OUT/settings.json"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

run() {  # run NAME: the script on stdin, with the shared settings file
  cat >"$OUT/$1.script"
  "$KITCHEN" --headless --script "$OUT/$1.script" --trace "$OUT/$1.jsonl" --settings "$SETTINGS" --seed 1 \
    >"$OUT/$1.out" 2>&1 || { fail "$1"; cat "$OUT/$1.out"; }
}

run first <<'SCRIPT'
expect scene "OpeningMenu"
wait 1.2
tap "PlayBtn"
await scene "MainMenu" 7
frames 1
tap "OkButton"
tap "SettingOpenButton"
expect active "SettingPanelPopup"
expect played "PopUpOpen"
expect value GameManager.ForUI true
tap "VolumeButton"
expect setting "Volume" 0
expect setting "Music" 1
# Home leaves from the open panel; the bar of the hop fills only in running time.
tap "HomeButton"
await scene "LoadingMenu" 0.5
await scene "MainMenu" 4.3
frames 1
expect value GameManager.ForUI false
tap "PlayButton"
await scene "SelectionScene" 4.8
frames 1
# The second hop showed an interstitial: closed first, as a child would.
await active "HouseInterstitialClose" 1
tap "HouseInterstitialClose"
tap "SettingOpenButton"
expect value GameManager.ForUI true
tap "SelectionButton"
await scene "LoadingMenu" 0.2
await scene "SelectionScene" 4.3
frames 1
expect value GameManager.ForUI false
expect setting "Volume" 0
SCRIPT

run second <<'SCRIPT'
expect scene "OpeningMenu"
expect setting "Volume" 0
expect setting "Music" 1
wait 1.2
tap "PlayBtn"
await scene "MainMenu" 7
frames 1
# The notice was confirmed in the first run.
expect inactive "PrivacyPanel"
# The music source is the first audio source: the persistent background music.
expect value AudioSource.volume 1
tap "RateUsButton"
expect played "buttonClick"
# The store page waits behind the grown-ups' gate; closing it goes back to the menu.
expect active "GatePanel"
tap "GateClose"
tap "PlayButton"
await scene "SelectionScene" 4.8
frames 1
expect value AudioSource.volume 1
# An open panel holds the chain button's delayed hop until it closes.
tap "Part1"
expect played "buttonClick"
tap "SettingOpenButton"
wait 2
expect scene "SelectionScene"
expect active "SettingPanelPopup"
tap "SettingCloseButton"
expect value GameManager.ForUI false
await scene "LoadingMenu" 0.4
SCRIPT

# Run 2: every one-shot in the scenes with the panel at volume 0, the music at 1.
volumes() {  # volumes TRACE: "scene object volume" for every sound started, one line each, in order
  jq -r -s 'reduce .[] as $e ({s: "", out: []};
      if $e.ev == "scene" then .s = $e.name
      elif $e.ev == "audio" and ($e.op == "oneShot" or $e.op == "play") then .out += ["\(.s) \($e.object) \($e.volume)"]
      else . end) | .out[]' "$1"
}
volumes "$OUT/second.jsonl" >"$OUT/second.volumes"
grep -q '^MainMenu effectSource' "$OUT/second.volumes" || fail "run 2: no effect played in the main menu"
grep -q '^SelectionScene effectSource' "$OUT/second.volumes" || fail "run 2: no effect played on the selection screen"
if grep -E '^(MainMenu|SelectionScene) [^ ]+ ' "$OUT/second.volumes" | grep -v '^[^ ]* BgSound ' | grep -qv ' 0$'; then
  fail "run 2: a sound played above volume 0 with the effects switched off:"
  grep -E '^(MainMenu|SelectionScene) ' "$OUT/second.volumes" | grep -v ' 0$'
fi
grep -q '^OpeningMenu BgSound 1' "$OUT/second.volumes" || fail "run 2: the music did not start at volume 1"
# Run 1, before the switch: the panel's own sounds were audible.
volumes "$OUT/first.jsonl" | grep -q '^MainMenu effectSource 1' || fail "run 1: no audible effect before the switch"

exit $((failures > 0))
