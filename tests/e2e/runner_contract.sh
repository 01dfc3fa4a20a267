#!/bin/bash
# The headless runner's command line and exit codes: 0 for a script that runs to its end (or quits), 1 for
# a failed expectation, 2 for a bad script or bad flags; no trace without --trace.
set -u
DATA="$(cd "$(dirname "$0")/../data" && pwd)"
mkdir -p "$WORK"
OUT="$WORK/runner_contract"
rm -rf "$OUT" && mkdir -p "$OUT"
failures=0

check() {  # check NAME EXPECTED_STATUS PATTERN(stderr, may be empty) -- ARGS...
  local name=$1 want=$2 pattern=$3
  shift 4
  "$KITCHEN" "$@" >"$OUT/$name.out" 2>"$OUT/$name.err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$OUT/$name.err"; failures=$((failures + 1)); return
  fi
  if [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$OUT/$name.err" "$OUT/$name.out"; then
    echo "FAIL $name: no \"$pattern\" in the output"; cat "$OUT/$name.err"; failures=$((failures + 1))
  fi
}

run() { echo "--headless --content $DATA/content --settings $OUT/settings.json --script $DATA/scripts/$1"; }

check help 0 "--screenshot" -- --help
check unknown_flag 2 "unknown flag \"--colour\"" -- --colour
check no_script 2 "--headless needs --script" -- --headless
check bad_seed 2 "--seed" -- --headless --script x --seed many
check no_content 2 "no content folder" -- --headless --script x --content "$OUT/none"
check missing_script 2 "cannot read the script" -- $(run absent.script)
check passes 0 "" -- $(run passes.script) --seed 3
check fails 1 "expect failed: line 3: expect value ScriptProbe.frames 5: expected ScriptProbe.frames = 5, found ScriptProbe.frames = 2" -- $(run fails.script) --trace "$OUT/fails.jsonl"
check syntax 2 "script error: line 4: unknown command \"jump\"" -- $(run syntax.script) --trace "$OUT/syntax.jsonl"
check quits 0 "" -- $(run quits.script) --trace "$OUT/quits.jsonl"

# No frame ran for a script with a syntax error; a failing one traced up to its failure.
if grep -q '"ev":"scene"' "$OUT/syntax.jsonl" 2>/dev/null; then echo "FAIL syntax: a scene was loaded"; failures=$((failures + 1)); fi
grep -q '"ev":"scene"' "$OUT/fails.jsonl" || { echo "FAIL fails: no scene in the trace"; failures=$((failures + 1)); }
grep -q '"ev":"quit"' "$OUT/quits.jsonl" || { echo "FAIL quits: no quit in the trace"; failures=$((failures + 1)); }
# Without --trace nothing is written beside the script or here.
ls "$OUT"/*.jsonl | grep -qv -e fails -e syntax -e quits && { echo "FAIL: an unexpected trace file"; failures=$((failures + 1)); }

exit $((failures > 0))
