#!/bin/bash
# The advertising side of the shell's playthroughs, read from their traces: the first run asks for no
# interstitial; over four hops by name the interstitial is asked for on the 2nd and 4th visit of
# "LoadingMenu", 2 s after the visit starts (the bar's halfway point), and on no other visit. Over the
# whole game the same holds for all fifteen visits, the "Loading" hop by number asks for none, and the
# shop's reloads between customers are no visits at all.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
OUT="$WORK/shell_ads_trace"
rm -rf "$OUT" && mkdir -p "$OUT"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

play() {  # play NAME: runs tests/e2e/NAME.script with a fresh settings file and a trace
  "$KITCHEN" --headless --script "$HERE/$1.script" --trace "$OUT/$1.jsonl" --settings "$OUT/$1.settings" \
    --seed 1 >"$OUT/$1.out" 2>&1 || { fail "$1: the playthrough itself failed"; cat "$OUT/$1.out"; }
}

# For each visit of "LoadingMenu": its number, and the seconds from its start to each interstitial request
# made during it ("-" when none).
visits() {
  jq -r -s '
    reduce .[] as $e ({n: 0, start: 0, out: {}};
      if $e.ev == "scene" and $e.name == "LoadingMenu" then .n += 1 | .start = $e.t | .out[(.n|tostring)] = []
      elif $e.ev == "ad" and $e.op == "ShowInterstitial" and .n > 0 then
        .out[(.n|tostring)] += [(($e.t - .start) * 10 | round) / 10]
      else . end)
    | .out | to_entries[] | "\(.key) \(if (.value|length) == 0 then "-" else (.value|map(tostring)|join(",")) end)"
  ' "$1"
}

play shell_first_run
if grep -q '"op":"ShowInterstitial"' "$OUT/shell_first_run.jsonl"; then
  fail "shell_first_run: an interstitial was asked for on the first visit"
fi
grep -q '"ev":"ad"' "$OUT/shell_first_run.jsonl" || fail "shell_first_run: no advertising call in the trace at all"
grep '"ev":"ad"' "$OUT/shell_first_run.jsonl" | grep -q '"op":"ShowBanner"' ||
  fail "shell_first_run: the banner was never shown"

play shell_interstitial
got="$(visits "$OUT/shell_interstitial.jsonl" | tr '\n' ' ')"
want="1 - 2 2 3 - 4 2 "
[ "$got" = "$want" ] || fail "shell_interstitial: visits and interstitial requests (s after the visit began): got \"$got\", wanted \"$want\""

play whole_game
got="$(visits "$OUT/whole_game.jsonl" | tr '\n' ' ')"
want="1 - 2 2 3 - 4 2 5 - 6 2 7 - 8 2 9 - 10 2 11 - 12 2 13 - 14 2 15 - "
[ "$got" = "$want" ] || fail "whole_game: visits and interstitial requests (s after the visit began): got \"$got\", wanted \"$want\""
early="$(jq -s '[.[] | select(.ev == "scene" and .name == "LoadingMenu")][0].t as $first
  | [.[] | select(.ev == "ad" and .op == "ShowInterstitial" and .t < $first)] | length' "$OUT/whole_game.jsonl")"
[ "$early" = "0" ] || fail "whole_game: $early interstitial requests before the first \"LoadingMenu\" visit"
shop="$(jq -r 'select(.ev == "scene") | .name' "$OUT/whole_game.jsonl" | sed -n '/^OpenMarket$/,/^LastScene$/p' | tr '\n' ' ')"
[ "$shop" = "OpenMarket OpenMarket OpenMarket OpenMarket OpenMarket LoadingMenu LastScene " ] ||
  fail "whole_game: the scenes from the shop to the finale: got \"$shop\""

exit $((failures > 0))
