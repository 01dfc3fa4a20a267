# Sourced by playthroughs that leave the bedroom and come back: runs SCRIPT headless with a trace and checks
# that CLIP starts exactly once in each bedroom visit (1: before the trip, 2: after it), which `played` in
# a script cannot tell from twice.
#   once_per_visit NAME SCRIPT CLIP "what the clip is, for the failure line"
once_per_visit() {
  local name=$1 script=$2 clip=$3 what=$4
  local out="$WORK/$name"
  rm -rf "$out" && mkdir -p "$out"
  "$KITCHEN" --headless --script "$script" --trace "$out/trace.jsonl" \
    --settings "$out/settings.json" --seed 1 --icon-server "" >"$out/out.txt" 2>&1 || { cat "$out/out.txt"; return 1; }
  local plays
  plays=$(jq -c --arg clip "$clip" 'select(.ev == "scene" and .name == "BedRoom") // select(.ev == "audio"
                 and .op == "play" and .clip == $clip)' "$out/trace.jsonl" |
          awk -v clip="$clip" '/"scene"/ { visit++ } index($0, "\"" clip "\"") { print visit }' |
          sort | uniq -c | awk '{print $2 ":" $1}' | xargs)
  if [ "$plays" != "1:1 2:1" ]; then
    echo "FAIL $what starts (visit:times) $plays, expected once in each visit"
    return 1
  fi
  echo "$name: passed"
}
