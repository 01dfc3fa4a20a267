#!/usr/bin/env python3
"""Draws the bitten pictures of the rooms' food: content/sprites/characterBite<Food><1|2>.svg.

Each food's outline is sampled into a polygon; a bite is a circle taken out of it (the outline runs round
the inside of the circle instead), the food's flesh shows as a light band along the bite, and any detail
drawn inside a bite is left out. Standard library only; the files come out the same on every machine.

    python3 tools/gen_character_bites.py
"""
import math
import os

OUTLINE = '#3a2a1a'


def cubic(p0, p1, p2, p3, steps=40):
    pts = []
    for i in range(steps):
        t = i / steps
        u = 1 - t
        pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def quad(p0, p1, p2, steps=40):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]) for t in (i / steps for i in range(steps))]


def ellipse(cx, cy, rx, ry, steps=160):
    return [(cx + rx * math.cos(math.tau * i / steps), cy + ry * math.sin(math.tau * i / steps)) for i in range(steps)]


def circle(cx, cy, r, steps=160):
    return [(cx + r * math.cos(math.tau * i / steps), cy + r * math.sin(math.tau * i / steps)) for i in range(steps)]


def inside(poly, p):
    x, y = p
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def bite(poly, cx, cy, r):
    """The outline with a circle taken out: the run of points inside the circle becomes the circle's arc."""
    n = len(poly)
    ins = [math.dist(p, (cx, cy)) < r for p in poly]
    if not any(ins) or all(ins):
        return poly
    start = next(i for i in range(n) if ins[i] and not ins[i - 1])
    end = start
    while ins[(end + 1) % n]:
        end += 1
    a0 = math.atan2(poly[start - 1][1] - cy, poly[start - 1][0] - cx)
    a1 = math.atan2(poly[(end + 1) % n][1] - cy, poly[(end + 1) % n][0] - cx)
    # The arc that runs through the food, not through the air beside it.
    arcs = []
    for sweep in ((a1 - a0) % math.tau, (a1 - a0) % math.tau - math.tau):
        arcs.append([(cx + r * math.cos(a0 + sweep * k / 24), cy + r * math.sin(a0 + sweep * k / 24)) for k in range(25)])
    arc = max(arcs, key=lambda a: sum(inside(poly, p) for p in a))
    out = []
    for i in range(n):
        j = (start + end - start + 1 + i) % n
        if not ins[j]:
            out.append(poly[j])
    # `out` starts after the bite and ends before it: close it with the arc.
    return out + arc


def path(poly):
    return 'M ' + ' L '.join(f'{x:.1f} {y:.1f}' for x, y in poly) + ' Z'


def flesh_band(poly, bites, colour):
    parts = []
    for cx, cy, r in bites:
        pts = [(cx + (r + 8) * math.cos(math.tau * k / 90), cy + (r + 8) * math.sin(math.tau * k / 90)) for k in range(91)]
        run = []
        for p in pts:
            if inside(poly, p) and all(math.dist(p, (bx, by)) > br + 4 for bx, by, br in bites):
                run.append(p)
            elif run:
                parts.append(run)
                run = []
        if run:
            parts.append(run)
    return ''.join(f'<path d="M {" L ".join(f"{x:.1f} {y:.1f}" for x, y in r)}" fill="none" stroke="{colour}" '
                   f'stroke-width="9" stroke-linecap="round"/>\n' for r in parts if len(r) > 1)


FOODS = {
    # name: (width, height, pivot, outline polygon, fill, flesh, details [(svg, the point that decides whether
    # a bite takes it)], bites in order; a later bite takes in the one before, so that what is left of a thin
    # food stays one shape)
    'Apple': (120, 130, '0.5 0.03',
              cubic((60, 30), (20, 10), (4, 60), (14, 90)) + cubic((14, 90), (24, 122), (50, 128), (60, 118)) +
              cubic((60, 118), (70, 128), (96, 122), (106, 90)) + cubic((106, 90), (116, 60), (100, 10), (60, 30)),
              '#ec4a34', '#fff4d6',
              [('<ellipse cx="38" cy="60" rx="10" ry="18" fill="#ff8c70" stroke="none"/>', (38, 60)),
               ('<path d="M 60 30 Q 58 14 66 4" fill="none" stroke="#3a2a1a" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>', (60, 20)),
               ('<path d="M 64 18 Q 88 4 100 20 Q 82 30 64 18 Z" fill="#5cc83c" stroke="#3a2a1a" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>', (82, 17))],
              [(112, 64, 20), (104, 96, 20)]),
    'Cookie': (100, 100, '0.5 0.08', circle(50, 50, 42), '#e4ad6e', '#ffd98a',
               [(f'<circle cx="{x}" cy="{y}" r="6" fill="#8d4a24" stroke="none"/>', (x, y))
                for x, y in ((36, 36), (62, 40), (48, 62), (68, 64))],
               [(92, 34, 20), (90, 68, 20)]),
    'Orange': (120, 120, '0.5 0.04', circle(60, 62, 52), '#ff9d2e', '#ffe6a8',
               [('<ellipse cx="42" cy="46" rx="12" ry="16" fill="#ffc879" stroke="none"/>', (42, 46)),
                ('<path d="M 60 12 Q 74 0 90 8 Q 76 20 60 12 Z" fill="#5cc83c" stroke="#3a2a1a" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>', (75, 9))],
               [(114, 50, 22), (108, 88, 22)]),
    'Bread': (160, 124, '0.5 0.05',
              [(14, 110), (14, 56)] + cubic((14, 56), (14, 28), (36, 14), (80, 14)) +
              cubic((80, 14), (124, 14), (146, 28), (146, 56)) + [(146, 110)],
              '#f4a93c', '#fff4d6',
              [('<path d="M 30 56 Q 30 32 80 30 Q 130 32 130 56 L 130 96 L 30 96 Z" fill="#ffd98a" stroke="none"/>', (80, 60))],
              [(150, 40, 24), (150, 84, 24)]),
    'Banana': (160, 116, '0.5 0.05',
               quad((14, 30), (30, 110), (130, 100)) + quad((130, 100), (150, 96), (150, 84)) +
               quad((150, 84), (70, 90), (40, 22)) + [(40, 22)],
               '#ffd23c', '#fff4d6',
               [('<path d="M 40 22 L 34 8 L 22 12 L 14 30 Z" fill="#8d4a24" stroke="#3a2a1a" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>', (28, 18)),
                ('<path d="M 44 40 Q 70 80 120 86" fill="none" stroke="#3a2a1a" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>', (120, 86))],
               [(150, 92, 20), (140, 96, 32)]),
    'Carrot': (110, 170, '0.5 0.05',
               quad((30, 30), (70, 20), (80, 34)) + [(80, 34), (50, 150)] + quad((50, 150), (44, 162), (38, 150)) +
               [(38, 150)],
               '#ff9d2e', '#ffe6a8',
               [('<path d="M 40 30 Q 30 0 50 10 Q 56 -2 64 12 Q 84 4 72 30 Z" fill="#5cc83c" stroke="#3a2a1a" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>', (55, 15)),
                ('<line x1="48" y1="60" x2="62" y2="62" stroke="#3a2a1a" stroke-width="5" stroke-linecap="round"/>', (55, 61)),
                ('<line x1="46" y1="95" x2="58" y2="97" stroke="#3a2a1a" stroke-width="5" stroke-linecap="round"/>', (52, 96))],
               [(44, 156, 20), (46, 150, 36)]),
    'Melon': (120, 100, '0.5 0.04', ellipse(60, 54, 52, 42), '#5fd35f', '#ff8c70',
              [('<path d="M 30 22 Q 22 54 32 88" fill="none" stroke="#2f9e3f" stroke-width="7" stroke-linecap="round"/>', (28, 54)),
               ('<path d="M 60 12 L 60 96" fill="none" stroke="#2f9e3f" stroke-width="7" stroke-linecap="round"/>', (60, 54)),
               ('<path d="M 90 22 Q 98 54 88 88" fill="none" stroke="#2f9e3f" stroke-width="7" stroke-linecap="round"/>', (93, 54)),
               ('<ellipse cx="40" cy="36" rx="12" ry="8" fill="#a8f0a0" stroke="none"/>', (40, 36))],
              [(114, 40, 22), (112, 74, 22)]),
}


def svg(name, stage):
    w, h, pivot, poly, fill, flesh, details, bites = FOODS[name]
    taken = bites[:stage]
    shape = poly
    for cx, cy, r in taken:
        shape = bite(shape, cx, cy, r)
    kept = [d for d, c in details if all(math.dist(c, (bx, by)) > br + 6 for bx, by, br in taken)]
    body = (f'<path d="{path(shape)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>\n')
    # Details first, then the flesh along the bite over them, then the outline again so it stays crisp.
    inner = ''.join(d + '\n' for d in kept) + flesh_band(shape, taken, flesh)
    line = (f'<path d="{path(shape)}" fill="none" stroke="{OUTLINE}" stroke-width="7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>\n')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
            f'data-pivot="{pivot}">\n{body}{inner}{line}</svg>\n')


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'sprites')
    for name in FOODS:
        for stage in (1, 2):
            with open(os.path.join(out, f'characterBite{name}{stage}.svg'), 'w') as f:
                f.write(svg(name, stage))
            print(f'characterBite{name}{stage}')


if __name__ == '__main__':
    main()
