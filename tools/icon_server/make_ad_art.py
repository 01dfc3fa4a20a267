#!/usr/bin/env python3
"""Draws the house advertisements (content/sprites/adBanner.svg, adInterstitial.svg) from the promoted apps'
own art (tools/icon_server/art/), so that the banner, the full-screen card and the icon server always show
the same apps. Prints where each app sits on each picture: the tap areas of content/templates/MobAdsNetwork.json
(positions in pixels from the picture's centre, y up) follow these.
"""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SPRITES = os.path.join(ROOT, "content", "sprites")
OUTLINE = 'stroke="#3a2a1a" stroke-linejoin="round" stroke-linecap="round"'


def apps():
    with open(os.path.join(HERE, "apps.json"), encoding="utf-8") as f:
        return [a for a in json.load(f) if a["active"]]


def art(name):
    with open(os.path.join(HERE, "art", name + ".svg"), encoding="utf-8") as f:
        text = f.read()
    return re.sub(r"^\s*<svg[^>]*>|</svg>\s*$", "", text.strip())


def icon(name, x, y, size):
    """The app's 256 px icon with its top-left corner at (x, y), `size` pixels wide."""
    # Drawn small, the art's own outline thins out: a full-width one goes round it again.
    edge = (f'<rect x="{x + size * 8 / 256:.1f}" y="{y + size * 8 / 256:.1f}" width="{size * 240 / 256:.1f}" '
            f'height="{size * 240 / 256:.1f}" rx="{size * 48 / 256:.1f}" fill="none" {OUTLINE} stroke-width="7"/>')
    return f'<g transform="translate({x} {y}) scale({size / 256:.4f})">{art(name)}</g>' + (edge if size < 256 else "")


def star(cx, cy, r):
    import math
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="#ffd23c" {OUTLINE} stroke-width="5"/>'


def get_pill(x, y, w, h):
    """The "get this app" button: a pink pill with an arrow going down into a tray. It must not look like the
    game's own green play button, or a child taps the advertisement thinking it starts the game."""
    cx, top, bottom = x + w / 2, y + 16, y + h - 16
    arrow = (f"{cx - 12},{top} {cx + 12},{top} {cx + 12},{top + 30} {cx + 28},{top + 30} {cx},{top + 54} "
             f"{cx - 28},{top + 30} {cx - 12},{top + 30}")
    tray = f"M{cx - 46} {bottom - 22} V{bottom} H{cx + 46} V{bottom - 22}"
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h / 2}" fill="#ff6fa5" {OUTLINE} stroke-width="8"/>'
            f'<rect x="{x + 30}" y="{y + 12}" width="{w / 2}" height="10" rx="5" fill="#ffb3cf"/>'
            f'<path d="{tray}" fill="none" {OUTLINE} stroke-width="16"/>'
            f'<path d="{tray}" fill="none" stroke="#ffffff" stroke-linejoin="round" stroke-linecap="round" stroke-width="8"/>'
            f'<polygon points="{arrow}" fill="#ffffff" {OUTLINE} stroke-width="7"/>')


def banner(listed):
    w, h = 1920, 150
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
             f'<rect x="4" y="4" width="1912" height="142" rx="30" fill="#3fa9f5" {OUTLINE} stroke-width="8"/>',
             '<rect x="20" y="18" width="1880" height="114" rx="24" fill="#9fd7ff"/>']
    spots = []
    for i, app in enumerate(listed):
        x = 58 + 150 * i
        parts.append(icon(app["picture"], x, 23, 104))
        spots.append((app["bundle_id"], x + 52 - w / 2, h / 2 - 75, 104))
    for cx, cy, r in ((1010, 48, 18), (1080, 98, 14), (1160, 44, 12), (1230, 92, 20), (1320, 54, 14)):
        parts.append(star(cx, cy, r))
    parts.append(get_pill(1540, 26, 320, 98))
    spots.append((listed[0]["bundle_id"], 1700 - w / 2, 0, 320))
    parts.append("</svg>")
    return "\n".join(parts) + "\n", spots


def interstitial(listed):
    w, h = 1500, 900
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
             '<rect x="10" y="20" width="1480" height="872" rx="60" fill="#3a2a1a" fill-opacity="0.3"/>',
             f'<rect x="8" y="8" width="1480" height="872" rx="60" fill="#9b6cf0" {OUTLINE} stroke-width="8"/>',
             '<rect x="40" y="40" width="1416" height="808" rx="40" fill="#cbb0ff"/>']
    featured, others = listed[0], listed[1:5]
    parts.append(icon(featured["picture"], 590, 80, 320))
    spots = [(featured["bundle_id"], 750 - w / 2, h / 2 - 240, 320)]
    for i, app in enumerate(others):
        cx = (200, 470, 1030, 1300)[i]
        parts.append(icon(app["picture"], cx - 80, 480, 160))
        spots.append((app["bundle_id"], cx - w / 2, h / 2 - 560, 160))
    for cx, cy, r in ((200, 160, 30), (1290, 150, 30), (420, 300, 26), (1080, 300, 26)):
        parts.append(star(cx, cy, r))
    parts.append(get_pill(580, 730, 320, 100))
    spots.append((featured["bundle_id"], 740 - w / 2, h / 2 - 780, 320))
    parts.append("</svg>")
    return "\n".join(parts) + "\n", spots


def main():
    listed = apps()
    for name, make in (("adBanner", banner), ("adInterstitial", interstitial)):
        svg, spots = make(listed)
        with open(os.path.join(SPRITES, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)
        for bundle, x, y, size in spots:
            print(f"{name}: {bundle} at ({x:g}, {y:g}), {size} px")


if __name__ == "__main__":
    main()
