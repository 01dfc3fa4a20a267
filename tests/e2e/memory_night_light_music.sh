#!/bin/bash
# The night light found on in the bedroom put back as it was left plays its music again, as it does when
# a child switches it on (the bedroom's switches playthrough, read through its trace).
set -u
OUT="$WORK/memory_night_light_music"
rm -rf "$OUT" && mkdir -p "$OUT"
"$KITCHEN" --headless --script "$(dirname "$0")/memory_bedroom_switches.script" --trace "$OUT/trace.jsonl" \
  --settings "$OUT/settings.json" --seed 1 --icon-server "" >"$OUT/out.txt" 2>&1 || { cat "$OUT/out.txt"; exit 1; }
# The music's plays, counted by the bedroom visit they fall in (1: before the trip, 2: after it).
plays=$(jq -c 'select(.ev == "scene" and .name == "BedRoom") // select(.ev == "audio" and .op == "play"
                 and .clip == "roomBedNightLight")' "$OUT/trace.jsonl" |
        awk '/"scene"/ { visit++ } /roomBedNightLight/ { print visit }' | sort | uniq -c | awk '{print $2 ":" $1}' | xargs)
if [ "$plays" != "1:1 2:1" ]; then
  echo "FAIL the night light's music plays (visit:times) $plays, expected once in each visit"
  exit 1
fi
echo "memory_night_light_music: passed"
