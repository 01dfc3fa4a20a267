#!/bin/bash
# The main menu's promoted apps against the development icon server (tools/icon_server.py), started here
# on 127.0.0.1 on a free port and stopped at the end:
#  - records light up their slots within 1.5 s of their pictures arriving; an inactive record and one
#    whose picture is missing stay hidden; a tap asks the grown-ups' gate, a close opens nothing, the
#    right answer opens the store page with the identifier percent-encoded and counts one hit;
#  - offline, no request goes out, the slots stay hidden and the waits grow 1, 2, 3 … 10 s; back online
#    the icons come;
#  - a server that answers 404 forever is asked a few times a minute of game time, not in a loop, and
#    the failure is logged once (each request is answered before game time goes on, as in every
#    headless run, so the count is exact however loaded the machine);
#  - pictures that would take gigabytes to decode (an SVG, a PNG declaring 15000 x 15000) are refused
#    before decoding, and a list of 1000 records is refused whole, with one log line;
#  - a server that never answers holds nothing up: the menu plays on.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
OUT="$WORK/services_icons"
rm -rf "$OUT" && mkdir -p "$OUT"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

server_pid=""
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; server_pid=""; }
trap stop_server EXIT
start_server() {  # start_server MODE [APPS]: sets $base
  stop_server
  rm -f "$OUT/port"
  local apps=()
  [ -n "${2:-}" ] && apps=(--apps "$ROOT/tests/data/game/services/$2")
  python3 "$ROOT/tools/icon_server.py" --port 0 --port-file "$OUT/port" --mode "$1" "${apps[@]}" >"$OUT/server.out" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$OUT/port" ] && break; sleep 0.05; done
  [ -s "$OUT/port" ] || { fail "the icon server did not start"; cat "$OUT/server.out"; exit 1; }
  base="http://127.0.0.1:$(cat "$OUT/port")"
}

play() {  # play NAME [FLAGS...]: runs the script on stdin from a confirmed privacy notice
  local name=$1
  shift
  cat >"$OUT/$name.script"
  echo '{"Privacy": 1}' >"$OUT/$name.settings"
  "$KITCHEN" --headless --script "$OUT/$name.script" --trace "$OUT/$name.jsonl" --settings "$OUT/$name.settings" \
    --seed 1 "$@" >"$OUT/$name.out" 2>&1 || { fail "$name: the playthrough itself failed"; cat "$OUT/$name.out"; }
}

# --- Records, hidden records, the gate, the hit.
start_server ok icon_apps_mixed.json
play online --icon-server "$base/list.json" <<'SCRIPT'
start "MainMenu"
await active "IconSlot1Frame" 300
wait 3
expect inactive "IconSlot2Frame"
expect inactive "IconSlot3Frame"
tap "IconSlot1"
expect played "buttonClick"
expect active "GatePanel"
tap "GateClose"
expect inactive "GatePanel"
expect value GameManager.ForUI false
tap "IconSlot1"
expect active "GatePanel"
tap ParentalGate.rightButton
tap ParentalGate.rightButton
expect active "GatePanel"
tap ParentalGate.rightButton
expect inactive "GatePanel"
# The hit is answered before game time goes on, like every request of a headless run.
wait 1
tap "MoreGamesButton"
await active "IconSlot4Frame" 300
tap "IconPopupClose"
expect inactive "IconPopup"
SCRIPT
trace="$OUT/online.jsonl"
got="$(jq -r 'select(.ev == "url") | .url' "$trace" | tr '\n' ' ')"
want="https://play.google.com/store/apps/details?id=com.littlekitchen.bakery%26x%3D1%20y "
[ "$got" = "$want" ] || fail "online: links opened: got \"$got\", wanted \"$want\""
late="$(jq -s -r '(map(select(.ev == "icons" and .op == "picture")) | map({(.id|tostring): .t}) | add) as $at
  | map(select(.ev == "icons" and .op == "show" and .id < 4)) | map(select(.t - $at[(.id|tostring)] > 1.501))
  | length' "$trace")"
[ "$late" = "0" ] || fail "online: $late menu slots lit up later than 1.5 s after their pictures arrived"
shown="$(jq -r 'select(.ev == "icons" and .op == "show") | .id' "$trace" | sort | tr '\n' ' ')"
[ "$shown" = "1 4 " ] || fail "online: slots shown for records \"$shown\", wanted \"1 4 \""
hits="$(curl -s --noproxy 127.0.0.1 "$base/stats" | jq -c .hits)"
[ "$hits" = '{"1":1}' ] || fail "online: hits on the server: $hits, wanted {\"1\":1}"

# --- Offline: growing waits, no requests; then online again.
play offline --offline --icon-server "$base/list.json" <<'SCRIPT'
start "MainMenu"
wait 70
expect inactive "IconSlot1Frame"
network on
await active "IconSlot1Frame" 300
SCRIPT
trace="$OUT/offline.jsonl"
waits="$(jq -r 'select(.ev == "icons" and .op == "wait") | .seconds' "$trace" | head -12 | tr '\n' ' ')"
[ "$waits" = "1 2 3 4 5 6 7 8 9 10 10 10 " ] || fail "offline: waits \"$waits\", wanted 1 2 3 … 10 10 10"
gaps="$(jq -s -r 'map(select(.ev == "icons" and .op == "wait")) as $w
  | [range(1; $w | length) as $i | (($w[$i].t - $w[$i-1].t) - $w[$i-1].seconds | fabs) < 0.05] | all' "$trace")"
[ "$gaps" = "true" ] || fail "offline: the next try did not come when its wait was over"
first_request="$(jq -s -r 'map(select(.ev == "http" and (.url | endswith("/list.json")))) | first | .t' "$trace")"
awk -v t="$first_request" 'BEGIN { exit !(t >= 70) }' || fail "offline: the list was asked for at $first_request s, before the network came back"

# --- A 404 forever: a bounded number of requests per minute of game time.
start_server 404
play notfound --icon-server "$base/list.json" <<'SCRIPT'
start "MainMenu"
wait 60
expect inactive "IconSlot1Frame"
SCRIPT
asked="$(curl -s --noproxy 127.0.0.1 "$base/stats" | jq .list)"
# At 0 s, then after 1, 2, 4, 8 and 16 s more (the next, after 32, would be at 63 s).
[ "$asked" = 6 ] || fail "404: the list was asked $asked times in a minute, wanted 6"
lines="$(jq -r 'select(.ev == "log") | .text' "$OUT/notfound.jsonl" | grep -c '^icon list')"
[ "$lines" = 1 ] || fail "404: $lines log lines about the list, wanted 1"

# --- Hostile pictures and lists: refused before anything decodes them, the menu plays on.
for mode in svg-pictures huge-pictures many-records; do
  start_server "$mode"
  play "$mode" --icon-server "$base/list.json" <<'SCRIPT'
start "MainMenu"
wait 5
expect inactive "IconSlot1Frame"
tap "PlayButton"
await scene "SelectionScene" 5
SCRIPT
  case $mode in
    svg-pictures) want='icon picture not shown: record 1 (.*): not a PNG or JPEG picture' ;;
    huge-pictures) want='icon picture not shown: record 1 (.*): its size 15000x15000 is not within 1 to 1024 pixels a side' ;;
    many-records) want='icon list not read: more than 64 records' ;;
  esac
  jq -r 'select(.ev == "log") | .text' "$OUT/$mode.jsonl" | grep -q "^$want\$" || fail "$mode: no log line "$want""
  pictures="$(curl -s --noproxy 127.0.0.1 "$base/stats" | jq '[.pictures[]] | add // 0')"
  [ "$mode" != many-records ] || [ "$pictures" = 0 ] || fail "$mode: $pictures pictures asked"
done

# --- A server that never answers: the menu plays on.
start_server silent
play silent --icon-server "$base/list.json" <<'SCRIPT'
start "MainMenu"
wait 5
expect inactive "IconSlot1Frame"
tap "PlayButton"
await scene "SelectionScene" 5
SCRIPT

# --- The flags: a bad --safe-area is a usage error that says what it wants.
"$KITCHEN" --headless --script "$OUT/silent.script" --safe-area 1,2,3 >"$OUT/flags.out" 2>&1
status=$?
[ "$status" = 2 ] && grep -qF -- "--safe-area: expected LEFT,TOP,RIGHT,BOTTOM in whole pixels" "$OUT/flags.out" ||
  fail "flags: --safe-area 1,2,3 gave exit $status: $(cat "$OUT/flags.out")"

exit $((failures > 0))
