#!/bin/bash
# The content author's tools (--check-content, --schema, --watch) and what the executable does with hostile
# content, scripts and settings: one clear message, no crash, nothing of the player's lost.
set -u
DATA="$(cd "$(dirname "$0")/../data" && pwd)"
mkdir -p "$WORK"
OUT="$WORK/content_tools"
rm -rf "$OUT" && mkdir -p "$OUT"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

check() {  # check NAME EXPECTED_STATUS PATTERN(stdout or stderr, may be empty) -- ARGS...
  local name=$1 want=$2 pattern=$3
  shift 4
  timeout 120 "$KITCHEN" "$@" >"$OUT/$name.out" 2>"$OUT/$name.err"
  local got=$?
  if [ "$got" != "$want" ]; then
    fail "$name: exit $got, wanted $want"; cat "$OUT/$name.err" | head -20; return
  fi
  if [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$OUT/$name.err" "$OUT/$name.out"; then
    fail "$name: no \"$pattern\" in the output"; head -20 "$OUT/$name.err" "$OUT/$name.out"
  fi
}

# A content folder of our own: the test data plus whatever each case breaks.
content() {  # content NAME: a fresh copy of tests/data/content in $OUT/NAME
  rm -rf "$OUT/$1" && cp -r "$DATA/content" "$OUT/$1" && echo "$OUT/$1"
}
printf 'frames 1\n' >"$OUT/one.script"
headless() { echo "--headless --settings $OUT/settings.json --script $OUT/one.script --content"; }

# --check-content names each broken scene with file, line and column, and fails.
check check_finds_problems 1 'BrokenRef.json:2:83: Lonely: ScriptProbe.target: no object at path "Probe"' -- \
  --check-content --content "$DATA/content"
grep -qF 'BadJson.json:1:28: not valid JSON' "$OUT/check_finds_problems.out" || fail "check: BadJson not named"
grep -qF 'scene "MainMenu" is named by the game but is not in the build' "$OUT/check_finds_problems.out" ||
  fail "check: a scene the game names was not checked"
check missing_ok_needs_check 2 "--missing-ok goes with --check-content" -- --missing-ok A

# --schema is JSON Schema with every component type.
check schema 0 "" -- --schema
python3 - "$OUT/schema.out" <<'PY' || fail "schema: not what an editor can use"
import json, sys
s = json.load(open(sys.argv[1]))
probe = s["$defs"]["ScriptProbe"]["properties"]
assert probe["value"] == {"type": "number"}, probe["value"]
targets = probe["targets"]["anyOf"]  # a list, or a named group of object paths
assert targets[0]["type"] == "array" and targets[1]["required"] == ["group"], targets
assert "groups" in s["properties"] and "groups" in s["$defs"]["object"]["properties"]
assert s["$defs"]["Image"]["properties"]["sprite"]["type"] == ["string", "null"]
assert "overrides" in s["$defs"]["object"]["properties"]
PY

# Hostile scripts and build lists.
mkdir -p "$OUT/folder.script"
check script_folder 2 "is not a file" -- --headless --content "$DATA/content" --script "$OUT/folder.script"
{ for i in $(seq 20000); do echo "repeat 1"; done; for i in $(seq 20000); do echo "end"; done; } >"$OUT/deep.script"
check deep_repeat 2 "nested deeper than 64 levels" -- --headless --content "$DATA/content" --script "$OUT/deep.script"
printf 'wait 100000000000000000000000000000000\n' >"$OUT/long.script"
check long_wait 2 "at most 86400 seconds" -- --headless --content "$DATA/content" --script "$OUT/long.script"
C=$(content empty) && echo '{"scenes": []}' >"$C/build.json"
check empty_build 2 "lists no scenes" -- $(headless) "$C"
for bad in '../../x.json' '/dev/zero' '/etc/passwd'; do
  C=$(content escape) && echo "{\"scenes\": [{\"name\": \"First\", \"file\": \"$bad\"}]}" >"$C/build.json"
  check "escape" 2 "is not a file name inside scenes/" -- $(headless) "$C"
done
C=$(content device) && ln -sf /dev/zero "$C/scenes/First.json"
check device_file 2 "First.json: not a regular file" -- $(headless) "$C"
C=$(content deep)
python3 -c "
import sys
d = 10000
sys.stdout.write('{\"objects\": [' + '{\"name\": \"N\", \"children\": [' * d + ']}' * d + ']}')" >"$C/scenes/First.json"
check deep_scene 1 "nested deeper than 256 levels of JSON" -- $(headless) "$C"

# Screenshots keep their settings in memory: the player's file is neither read nor written.
mkdir -p "$OUT/home/little-kitchen"
echo '{"Volume": 0, "Odd": "kept"}' >"$OUT/home/little-kitchen/settings.json"
cp "$OUT/home/little-kitchen/settings.json" "$OUT/settings.before"
XDG_DATA_HOME="$OUT/home" check screenshot 0 "" -- --screenshot "$OUT/shot.png" --scene First --size 64x36 \
  --content "$DATA/content"
cmp -s "$OUT/settings.before" "$OUT/home/little-kitchen/settings.json" || fail "screenshot: the player's settings changed"
[ "$(ls "$OUT/home/little-kitchen")" = "settings.json" ] || fail "screenshot: wrote beside the player's settings"

# --watch: the window reloads the scene when its file changes and keeps the old one on an error.
C=$(content watch)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$OUT/home" \
  "$KITCHEN" --scene First --watch --content "$C" --settings "$OUT/watch-settings.json" --size 64x36 \
  >"$OUT/watch.out" 2>"$OUT/watch.err" &
pid=$!
wait_for() {  # wait_for TEXT: up to 30 s for TEXT on the watcher's stderr
  for _ in $(seq 300); do grep -qF -- "$1" "$OUT/watch.err" && return 0; sleep 0.1; done
  fail "watch: no \"$1\""; cat "$OUT/watch.err" | tail -5; return 1
}
sleep 1
echo '{"version": 1, "objects": [{"name": "Changed"}]}' >"$C/scenes/First.json"
wait_for 'scene "First" reloaded'
echo '{"version": 1, "objets": []}' >"$C/scenes/First.json"
wait_for 'First.json:1:16: (top): objets: unknown key (a scene file has version, camera, templates, groups and objects) (the scene before keeps running)'
kill -0 $pid 2>/dev/null || fail "watch: the window closed"
kill $pid 2>/dev/null
wait $pid 2>/dev/null

exit $((failures > 0))
