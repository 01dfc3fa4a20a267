#!/bin/bash
# Lily found asleep on the bed in the bedroom entered anew has her lullaby again, as when she was laid
# there (the bedtime memory playthrough, read through its trace): it starts once in each visit.
set -u
OUT="$WORK/memory_bedtime_lullaby"
rm -rf "$OUT" && mkdir -p "$OUT"
"$KITCHEN" --headless --script "$(dirname "$0")/memory_bedtime.script" --trace "$OUT/trace.jsonl" \
  --settings "$OUT/settings.json" --seed 1 --icon-server "" >"$OUT/out.txt" 2>&1 || { cat "$OUT/out.txt"; exit 1; }
# The lullaby's starts, counted by the bedroom visit they fall in (1: before the trip, 2: after it).
plays=$(jq -c 'select(.ev == "scene" and .name == "BedRoom") // select(.ev == "audio" and .op == "play"
                 and .clip == "characterLullaby")' "$OUT/trace.jsonl" |
        awk '/"scene"/ { visit++ } /characterLullaby/ { print visit }' | sort | uniq -c | awk '{print $2 ":" $1}' | xargs)
if [ "$plays" != "1:1 2:1" ]; then
  echo "FAIL the lullaby starts (visit:times) $plays, expected once in each visit"
  exit 1
fi
echo "memory_bedtime_lullaby: passed"
