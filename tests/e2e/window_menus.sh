#!/bin/bash
# The real window under a virtual X server, played with real mouse clicks: the opening menu, its play
# button, the main menu (its first-run privacy notice, then play), the selection screen and chain 1's first
# mini-game. Each screen is recognised from what the window shows (colours at a few places of the picture),
# never from the game's own state: the test polls the picture until the screen it waits for is there.
set -u
OUT="$WORK/window_menus"
rm -rf "$OUT" && mkdir -p "$OUT"
W=640 H=360  # small: the sanitizer build draws in software
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "FAIL $tool is not installed (tools/packages.txt)"; exit 1; }
done

# A display of our own: the first of :45..:47 with no server on it.
DISPLAY_NUM=""
for n in 45 46 47; do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 "${W}x${H}x24" -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
  XVFB=$!
  for _ in $(seq 100); do
    DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && { DISPLAY_NUM=$n; break; }
    kill -0 "$XVFB" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$DISPLAY_NUM" ] && break
  kill "$XVFB" 2>/dev/null
done
[ -n "$DISPLAY_NUM" ] || { echo "FAIL no virtual X server could start on :45 to :47"; cat "$OUT/xvfb.log"; exit 1; }
export DISPLAY=":$DISPLAY_NUM"
GAME=""
cleanup() {
  [ -n "$GAME" ] && kill "$GAME" 2>/dev/null
  kill "$XVFB" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

SDL_AUDIODRIVER=dummy "$KITCHEN" --size "${W}x${H}" --settings "$OUT/settings.json" >"$OUT/game.log" 2>&1 &
GAME=$!
WIN=$(xdotool search --sync --onlyvisible --name "Little Kitchen" 2>/dev/null | head -1)
[ -n "$WIN" ] || { echo "FAIL the game opened no window"; cat "$OUT/game.log"; exit 1; }

# The colour at (x, y) of the window as a hex triple, read from an xwd dump (32-bit TrueColor, Xvfb's).
probe() {  # probe X Y...: prints one RRGGBB per point
  xwd -silent -id "$WIN" >"$OUT/shot.xwd" 2>/dev/null || return 1
  python3 - "$OUT/shot.xwd" "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, width, bpl, ncolors = h[0], h[4], h[12], h[19]
red, green, blue = h[14], h[15], h[16]
order = h[7]  # byte order of the pixels: 0 LSB first
pixels = header_size + ncolors * 12
def shift(mask): return (mask & -mask).bit_length() - 1
pts = list(map(int, sys.argv[2:]))
out = []
for i in range(0, len(pts), 2):
    x, y = pts[i], pts[i + 1]
    raw = data[pixels + y * bpl + x * 4: pixels + y * bpl + x * 4 + 4]
    v = struct.unpack('<I' if order == 0 else '>I', raw)[0]
    out.append('%02x%02x%02x' % ((v & red) >> shift(red), (v & green) >> shift(green), (v & blue) >> shift(blue)))
print(' '.join(out))
PY
}

near() {  # near RRGGBB RRGGBB: within a little of each other on every channel
  python3 -c "import sys; a,b=sys.argv[1],sys.argv[2]; sys.exit(0 if all(abs(int(a[i:i+2],16)-int(b[i:i+2],16))<=24 for i in (0,2,4)) else 1)" "$1" "$2"
}

# await NAME SECONDS X Y RRGGBB [X Y RRGGBB...]: polls the picture until every point shows its colour.
await_screen() {
  local name=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds)) got
  while [ $SECONDS -le $deadline ]; do
    kill -0 "$GAME" 2>/dev/null || { fail "$name: the game ended"; cat "$OUT/game.log"; return 1; }
    local pts=() want=() i
    local args=("$@")
    for ((i = 0; i < ${#args[@]}; i += 3)); do pts+=("${args[i]}" "${args[i + 1]}"); want+=("${args[i + 2]}"); done
    if got=$(probe "${pts[@]}"); then
      read -ra seen <<<"$got"
      local all=1
      for ((i = 0; i < ${#want[@]}; i++)); do near "${seen[i]}" "${want[i]}" || all=0; done
      [ $all = 1 ] && { echo "saw $name"; return 0; }
    fi
    sleep 0.2
  done
  fail "$name did not show within $seconds s (wanted ${want[*]}, saw ${got:-nothing})"
  cp "$OUT/shot.xwd" "$OUT/$name.xwd" 2>/dev/null
  return 1
}

click() {  # click X Y: a real press and release of the left button over the window
  xdotool mousemove --window "$WIN" "$1" "$2" click 1
}

# Reference pixels of the 1920x1080 design at a third: x = 320 + rx/3, y = 180 - ry/3 (y down on screen).
# The opening menu: orange rays at the top, the green play button below the title.
await_screen OpeningMenu 30 320 20 ffb347 300 260 5fd35f || exit 1
click 300 260
# The main menu on a first run: the cream privacy card with its green OK button over the menu.
await_screen MainMenu 30 160 250 fbe7c0 460 250 fbe7c0 320 262 5fd35f || exit 1
click 320 262
# The notice goes: the rays show where the card was, and the play button is there.
await_screen "MainMenu without the notice" 10 160 250 ffc96b 300 257 5fd35f || exit 1
click 300 257
# The selection screen: sky between the clouds, the first chain's burger card at the left, the dark hill below.
await_screen SelectionScene 20 320 80 8fd3ff 95 193 f4a93c 20 340 2f9e3f || exit 1
click 95 193
# Burger cutting: the kitchen wall and its counter once the transition (and its advertisement) are gone.
await_screen BugerCutting 30 320 40 ffe2a6 320 300 c98a4b || exit 1

# Quitting (SDL turns the signal into the same quit event as closing the window) ends the game at once,
# and what it keeps is on disk: the confirmed notice.
kill -TERM "$GAME"
wait "$GAME"
status=$?
GAME=""
[ "$status" -eq 0 ] || fail "the game ended with status $status when its window was closed"
grep -q '"Privacy": *1' "$OUT/settings.json" || fail "the settings do not hold the confirmed notice: $(cat "$OUT/settings.json")"

exit $((failures > 0))
