#!/bin/bash
# --check-content checks every scene a component names, doors included: a door to a scene missing from
# the build, or to no scene at all, is a problem (in play it drew the curtain and left the child behind
# it); a door into the build is not.
set -u
DATA="$(cd "$(dirname "$0")/../data" && pwd)"
OUT="$WORK/check_content_scene_names"
rm -rf "$OUT" && mkdir -p "$OUT/content/scenes"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cp "$DATA/content/scenes/First.json" "$OUT/content/scenes/"
echo '{"scenes": ["First", "Doors"]}' >"$OUT/content/build.json"
cat >"$OUT/content/scenes/Doors.json" <<'JSON'
{
  "objects": [
    {"name": "DoorToNowhere", "components": [{"type": "DoorScripts", "nextSceneName": "NoSuchRoom"}]},
    {"name": "DoorToNothing", "components": [{"type": "DoorScripts"}]},
    {"name": "DoorToFirst", "components": [{"type": "DoorScripts", "nextSceneName": "First"}]},
    {"name": "BackToNothing", "components": [{"type": "BackButtonScript", "goToSceneName": ""}]}
  ]
}
JSON
timeout 120 "$KITCHEN" --check-content --content "$OUT/content" >"$OUT/check.out" 2>&1
status=$?
[ "$status" = 1 ] || fail "exit $status, wanted 1"
for want in 'scene "Doors": DoorToNowhere: DoorScripts.nextSceneName names "NoSuchRoom", which is not in the build' \
  'scene "Doors": DoorToNothing: DoorScripts.nextSceneName names no scene' \
  'scene "Doors": BackToNothing: BackButtonScript.goToSceneName names no scene'; do
  grep -qxF "$want" "$OUT/check.out" || fail "no line \"$want\""
done
grep -q "DoorToFirst: DoorScripts.nextSceneName" "$OUT/check.out" && fail "a door into the build was reported"
[ "$failures" = 0 ] || cat "$OUT/check.out"
exit $((failures > 0))
