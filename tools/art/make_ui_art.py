#!/usr/bin/env python3
"""Draws the interface art (content/Sprites/UI): panels, buttons, counters,
currency and feature icons, stars, hint arrows, the tutorial hand and the
stage and shop-upgrade icons. Warm, flat, rounded, thick dark outlines."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from effects import CHEST_LID_Y, chest_body, chest_lid  # noqa: E402
from svg import group  # noqa: E402

INK = "#3b2a20"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Sprites", "UI")


def svg(w, h, body, pivot="0.5 0.5", border=None):
    b = f' data-border="{border}"' if border else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" data-pivot="{pivot}"{b}>\n'
            + body + "\n</svg>\n")


def S(sw=6):
    return f'stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'


def rr(x, y, w, h, r, fill, sw=6, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" {S(sw)} {extra}/>'


def shine(x, y, w, h, r):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="#ffffff" opacity="0.35"/>'


def button(fill, dark):
    # 9-sliced: a lip below, a glossy band above.
    return svg(160, 120, rr(6, 14, 148, 100, 36, dark) + rr(6, 6, 148, 94, 36, fill) + shine(22, 16, 116, 22, 11),
               border="48 48 48 48")


def coin(r=30, cx=40, cy=40):
    return (f'<circle cx="{cx}" cy="{cy + 4}" r="{r}" fill="#d99a22" {S(6)}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#f5c242" {S(6)}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.6:.1f}" fill="none" stroke="#d99a22" stroke-width="5"/>'
            f'<ellipse cx="{cx - r * 0.4:.1f}" cy="{cy - r * 0.4:.1f}" rx="{r * 0.18:.1f}" ry="{r * 0.26:.1f}" fill="#fff" opacity="0.7"/>')


def diamond(cx=40, cy=40, s=1.0):
    def p(x, y):
        return f"{cx + x * s:.1f},{cy + y * s:.1f}"
    return (f'<polygon points="{p(-30,-10)} {p(-16,-28)} {p(16,-28)} {p(30,-10)} {p(0,30)}" fill="#5fc8f0" {S(6)}/>'
            f'<polygon points="{p(-30,-10)} {p(30,-10)} {p(0,30)}" fill="#3aa6d8" stroke="none"/>'
            f'<polyline points="{p(-30,-10)} {p(30,-10)}" fill="none" {S(5)}/>'
            f'<polygon points="{p(-14,-24)} {p(-4,-24)} {p(-14,-12)}" fill="#fff" opacity="0.8"/>')


def key(fill, dark):
    return svg(80, 80, f'<circle cx="26" cy="40" r="18" fill="{fill}" {S(6)}/><circle cx="26" cy="40" r="7" fill="{dark}" {S(4)}/>'
               f'<path d="M44 40 H72 M62 40 V52 M70 40 V50" fill="none" {S(12)}/>'
               f'<path d="M44 40 H72 M62 40 V52 M70 40 V50" fill="none" stroke="{fill}" stroke-width="5" stroke-linecap="round"/>')


def star(fill, inner):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 34 if i % 2 == 0 else 15
        pts.append(f"{40 + r * math.cos(a):.1f},{42 + r * math.sin(a):.1f}")
    return svg(80, 80, f'<polygon points="{" ".join(pts)}" fill="{fill}" {S(6)}/>' +
               (f'<ellipse cx="31" cy="32" rx="5" ry="8" fill="{inner}" opacity="0.8" transform="rotate(30 31 32)"/>' if inner else ""))


def arrow_up(fill, dark):
    return svg(80, 96, f'<path d="M40 8 L74 46 H54 V86 H26 V46 H6 Z" fill="{fill}" {S(7)}/>'
               f'<path d="M40 20 L60 42" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.55"/>', pivot="0.5 0")


def gear():
    import math
    teeth = "".join(
        f'<rect x="32" y="2" width="16" height="20" rx="4" fill="#c8c2b8" {S(5)} transform="rotate({i * 45} 40 40)"/>' for i in range(8))
    return svg(80, 80, teeth + f'<circle cx="40" cy="40" r="24" fill="#c8c2b8" {S(6)}/><circle cx="40" cy="40" r="9" fill="#8d857a" {S(5)}/>')


def shop_icon(sid, roof, wall, off=False):
    """The stage's shop as its world map node and information picture: one
    house, dressed after the stage's name. Off: the same in greys."""
    def c(colour, grey):
        return grey if off else colour

    roof, wall = c(roof, "#b8b2aa"), c(wall, "#d6d1ca")
    door, glass, cream = c("#b9773f", "#9b948c"), c("#bfe3f0", "#c9c4bd"), c("#fff4e0", "#f4efe8")
    gold, wood, wood_d = c("#f5c242", "#e4e0da"), c("#c98a52", "#b3ada5"), c("#9a5f2e", "#9b948c")

    def window(x, y, w=40, h=36):
        return rr(x, y, w, h, 8, glass, 5)

    def house(scallops=None):
        b = (rr(30, 92, 180, 120, 14, wall, 7) + f'<path d="M16 96 L40 40 H200 L224 96 Z" fill="{roof}" {S(7)}/>')
        for i, x in enumerate(range(16, 224, 30)):
            fill = scallops[i % len(scallops)] if scallops else cream
            b += f'<path d="M{x} 96 q15 22 30 0" fill="{fill}" {S(5)}/>'
        return b + rr(96, 140, 48, 72, 10, door, 6) + window(44, 130) + window(156, 130)

    def sign(inner=""):
        return f'<circle cx="120" cy="66" r="14" fill="{gold}" {S(5)}/>' + inner

    if sid == 1:  # Village Corner: a cottage with flower boxes
        body = house() + sign()
        for x in (40, 152):
            body += rr(x, 164, 48, 12, 4, wood, 4)
            body += "".join(f'<circle cx="{x + dx}" cy="161" r="5" fill="{c(col, "#c9c4bd")}" {S(3)}/>'
                            for dx, col in ((10, "#e63946"), (24, "#f5c242"), (38, "#e76f51")))
    elif sid == 2:  # Market Street: a striped market awning for a roof
        body = house([roof, cream])
        for i in range(8):
            if i % 2:
                continue
            t0, t1, b0, b1 = 40 + i * 20, 40 + (i + 1) * 20, 16 + i * 26, 16 + (i + 1) * 26
            body += f'<path d="M{t0} 40 H{t1} L{b1} 96 H{b0} Z" fill="{cream}"/>'
        body += f'<path d="M16 96 L40 40 H200 L224 96 Z" fill="none" {S(7)}/>' + sign()
    elif sid == 3:  # Harbour Stall: on the water, an anchor on its sign
        body = house() + sign(f'<path d="M120 58 V74 M113 69 q7 8 14 0 M115 60 H125" fill="none" {S(3)}/>')
        waves = "M2 214 " + " ".join("q15 -12 30 0" for _ in range(8))
        body += f'<path d="{waves} V224 H2 Z" fill="{c("#6fb1e8", "#c9c4bd")}" {S(5)}/>'
    elif sid == 4:  # Castle Gate: battlements and an arched gate
        body = rr(30, 92, 180, 120, 10, wall, 7)
        body += f'<path d="M22 98 V44 H50 V60 H76 V44 H104 V60 H136 V44 H164 V60 H190 V44 H218 V98 Z" fill="{roof}" {S(7)}/>'
        body += f'<path d="M90 212 V160 Q90 132 120 132 Q150 132 150 160 V212 Z" fill="{door}" {S(6)}/>'
        body += f'<path d="M106 140 V212 M120 134 V212 M134 140 V212 M92 170 H148 M92 192 H148" fill="none" {S(3)}/>'
        body += window(46, 124, 30, 40) + window(164, 124, 30, 40) + sign()
    elif sid == 5:  # Guild Hall: banners on the roof
        body = house() + sign()
        for x, d in ((44, 1), (196, -1)):
            body += f'<path d="M{x} 42 V6" fill="none" {S(5)}/>'
            body += f'<path d="M{x} 8 L{x + 28 * d} 15 L{x} 24 Z" fill="{c("#9c6ad0", "#c9c4bd")}" {S(4)}/>'
    elif sid == 6:  # Cargo Docks: crates stacked at the door
        body = house() + sign()
        for x, y, w, h in ((2, 172, 44, 40), (8, 136, 34, 36), (194, 172, 44, 40)):
            body += rr(x, y, w, h, 4, wood, 5)
            body += f'<path d="M{x + 5} {y + 5} L{x + w - 5} {y + h - 5}" fill="none" stroke="{wood_d}" stroke-width="4"/>'
    else:  # Wizard Tower: a tall tower under a starry hat
        body = rr(66, 88, 108, 124, 12, wall, 7)
        body += f'<path d="M44 96 L120 4 L196 96 Z" fill="{roof}" {S(7)}/>'
        body += f'<path d="M44 96 q19 14 38 0 q19 14 38 0 q19 14 38 0 q19 14 38 0" fill="{cream}" {S(5)}/>'
        for x, y, r in ((120, 46, 8), (98, 74, 6), (146, 70, 6)):
            body += (f'<path d="M{x} {y - r} L{x + r * 0.3:.1f} {y - r * 0.3:.1f} L{x + r} {y} L{x + r * 0.3:.1f} {y + r * 0.3:.1f} '
                     f'L{x} {y + r} L{x - r * 0.3:.1f} {y + r * 0.3:.1f} L{x - r} {y} L{x - r * 0.3:.1f} {y - r * 0.3:.1f} Z" fill="{gold}" {S(3)}/>')
        body += f'<circle cx="120" cy="128" r="18" fill="{glass}" {S(5)}/>'
        body += f'<path d="M100 212 V172 Q100 154 120 154 Q140 154 140 172 V212 Z" fill="{door}" {S(6)}/>'
    return svg(240, 224, body)


def cat_head(fill="#f7b267"):
    return (f'<path d="M16 36 L20 8 L36 22 Z M64 36 L60 8 L44 22 Z" fill="{fill}" {S(5)}/>'
            f'<ellipse cx="40" cy="44" rx="28" ry="24" fill="{fill}" {S(6)}/>'
            f'<circle cx="30" cy="42" r="4" fill="{INK}"/><circle cx="50" cy="42" r="4" fill="{INK}"/>'
            f'<path d="M36 52 q4 4 8 0" fill="none" {S(4)}/>')


def plus(cx, cy):
    return (f'<circle cx="{cx}" cy="{cy}" r="15" fill="#7cc46b" {S(5)}/>'
            f'<path d="M{cx - 7} {cy} H{cx + 7} M{cx} {cy - 7} V{cy + 7}" stroke="#fff" stroke-width="5" stroke-linecap="round"/>')


def clock():
    return (f'<circle cx="40" cy="42" r="30" fill="#fff4e0" {S(6)}/>'
            f'<path d="M40 24 V42 L54 50" fill="none" {S(6)}/><rect x="32" y="2" width="16" height="10" rx="4" fill="#e76f51" {S(5)}/>')


def boot():
    return (f'<path d="M26 12 H48 V44 L70 52 Q74 66 64 68 H22 Z" fill="#e76f51" {S(6)}/>'
            f'<path d="M4 30 H18 M2 44 H16 M8 58 H18" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')


def up_coin():
    return coin(24, 34, 46) + f'<path d="M62 36 L74 20 L86 36 H78 V56 H70 V36 Z" fill="#7cc46b" {S(5)}/>'


def settings_art(a):
    # The settings switches: a light track the switch tints green or grey, a knob that slides over it.
    a["SwitchTrack"] = svg(220, 110, rr(6, 10, 208, 94, 47, "#c8c2b8", 7) + rr(6, 6, 208, 94, 47, "#ffffff", 7)
                           + '<rect x="30" y="18" width="160" height="14" rx="7" fill="#ffffff" opacity="0.6"/>', border="54 54 54 54")
    a["SwitchKnob"] = svg(100, 104, f'<circle cx="50" cy="54" r="42" fill="#d9c9b0" {S(7)}/><circle cx="50" cy="50" r="42" fill="#fff4e0" {S(7)}/>'
                          '<ellipse cx="36" cy="32" rx="13" ry="8" fill="#fff" opacity="0.8"/>')
    a["IconSound"] = svg(96, 96, f'<path d="M12 38 H30 L52 18 V78 L30 58 H12 Z" fill="#f5c242" {S(7)}/>'
                         f'<path d="M64 36 Q72 48 64 60 M74 26 Q90 48 74 70" fill="none" {S(7)}/>')
    a["IconMusic"] = svg(96, 96, f'<path d="M36 70 V20 L80 10 V60" fill="none" {S(8)}/>'
                         f'<ellipse cx="26" cy="72" rx="14" ry="11" fill="#9c6ad0" {S(6)}/><ellipse cx="70" cy="62" rx="14" ry="11" fill="#9c6ad0" {S(6)}/>'
                         f'<path d="M36 28 L80 18" {S(8)}/>')
    a["IconVibration"] = svg(96, 96, rr(30, 12, 36, 72, 10, "#6fb1e8", 7) + rr(38, 22, 20, 44, 4, "#bfe3f0", 4)
                             + f'<path d="M18 32 L10 40 L18 48 L10 56 M78 32 L86 40 L78 48 L86 56" fill="none" {S(6)}/>')
    # The developer panel's button: a wrench.
    a["IconDev"] = svg(96, 96, f'<path d="M62 12 A22 22 0 0 0 48 44 L14 78 Q14 86 22 86 L56 52 A22 22 0 0 0 86 34 L72 44 L60 36 L56 24 Z" fill="#c8c2b8" {S(7)}/>'
                       f'<circle cx="24" cy="76" r="4" fill="{INK}"/>')
    # A text box: sunk into the panel, light enough for dark digits.
    a["InputBox"] = svg(200, 100, rr(5, 5, 190, 90, 24, "#fffaf0", 6) + '<rect x="14" y="12" width="172" height="10" rx="5" fill="#e9dcc4"/>',
                        border="34 34 34 34")


# The world map: the art is 1440×2400 so it covers the tallest phone and the
# squarest tablet; the stops sit in its middle 1080×1920, in canvas units from
# the centre (y up). WorldMapUI places its road records on the same stops.
MAP_W, MAP_H = 1440, 2400
MAP_STOPS = [(-250, -760), (250, -540), (-250, -320), (250, -100), (-250, 120), (250, 340), (-250, 560)]
GRASS = "#a9d46f"


def map_xy(x, y):
    return MAP_W / 2 + x, MAP_H / 2 - y


def road_path():
    """The road from the bottom edge through every stop, then on into the
    hills. It always climbs, so a fill from the bottom lights exactly the road
    below a stop; it leaves and meets each stop straight up, so the cut there
    is square across it."""
    pts = [(MAP_STOPS[0][0], -MAP_H / 2 - 40)] + MAP_STOPS + [(MAP_STOPS[-1][0], MAP_H / 2 + 40)]
    x, y = map_xy(*pts[0])
    d = f"M{x:.0f} {y:.0f}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        h = (y1 - y0) / 2
        c1, c2, e = map_xy(x0, y0 + h), map_xy(x1, y1 - h), map_xy(x1, y1)
        d += f" C{c1[0]:.0f} {c1[1]:.0f} {c2[0]:.0f} {c2[1]:.0f} {e[0]:.0f} {e[1]:.0f}"
    return d, pts


def road_samples(pts, n=40):
    out = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        h = (y1 - y0) / 2
        for i in range(n):
            t = i / n
            a, b, c, e = (x0, y0), (x0, y0 + h), (x1, y1 - h), (x1, y1)
            mt = 1 - t
            out.append(tuple(mt ** 3 * a[k] + 3 * mt * mt * t * b[k] + 3 * mt * t * t * c[k] + t ** 3 * e[k] for k in range(2)))
    return out


def tree(cx, cy, s, kind):
    if kind == 0:  # a round leafy tree
        return (rr(cx - 7 * s, cy - 4 * s, 14 * s, 34 * s, 4 * s, "#9a5f2e", 5)
                + f'<circle cx="{cx:.0f}" cy="{cy - 22 * s:.0f}" r="{34 * s:.0f}" fill="#6fb35a" {S(6)}/>'
                + f'<circle cx="{cx - 12 * s:.0f}" cy="{cy - 34 * s:.0f}" r="{10 * s:.0f}" fill="#8fcb6e"/>')
    return (rr(cx - 6 * s, cy, 12 * s, 26 * s, 4 * s, "#9a5f2e", 5)  # a pine
            + f'<path d="M{cx:.0f} {cy - 70 * s:.0f} L{cx + 32 * s:.0f} {cy + 4 * s:.0f} H{cx - 32 * s:.0f} Z" fill="#4f9a45" {S(6)}/>'
            + f'<path d="M{cx:.0f} {cy - 70 * s:.0f} L{cx - 12 * s:.0f} {cy - 40 * s:.0f}" stroke="#7cc46b" stroke-width="{6 * s:.0f}" stroke-linecap="round"/>')


def world_map_art(a):
    import random
    rnd = random.Random(7)
    d, pts = road_path()
    samples = road_samples(pts)
    body = f'<rect x="0" y="0" width="{MAP_W}" height="{MAP_H}" fill="{GRASS}"/>'
    # Meadows in two greens, under everything.
    for _ in range(26):
        x, y = rnd.uniform(0, MAP_W), rnd.uniform(860, MAP_H)
        body += f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rnd.uniform(90, 200):.0f}" ry="{rnd.uniform(40, 90):.0f}" fill="#b9de80"/>'
    # Hills and a snowy range behind the last stop. Each layer hides the base
    # of the one behind; the front hill's base has no outline, the meadow
    # runs on under it.
    body += (f'<path d="M-20 560 L-20 420 L190 150 L330 330 L520 60 L720 360 L900 110 L1080 340 L1250 170 L1460 420 L1460 560 Z" fill="#b7a6cf" {S(7)}/>'
             f'<path d="M150 200 L190 150 L232 205 L212 196 L190 214 L170 196 Z M470 130 L520 60 L572 132 L546 122 L520 144 L494 122 Z '
             f'M852 176 L900 110 L948 174 L922 166 L900 186 L878 166 Z M1210 222 L1250 170 L1292 224 L1270 214 L1250 230 L1230 214 Z" fill="#fff4e0" {S(5)}/>'
             f'<path d="M-20 520 Q180 380 360 470 Q560 330 760 450 Q980 340 1180 440 Q1320 380 1460 430 V640 H-20 Z" fill="#8cc466" {S(6)}/>')
    front = "M-20 560 Q240 470 480 540 Q720 470 960 540 Q1200 470 1460 540"
    body += f'<path d="{front} V760 H-20 Z" fill="{GRASS}"/><path d="{front}" fill="none" {S(6)}/>'
    # Far enough in to be seen on the narrowest screen, clear of the harbour's shop.
    sea = "M-10 1250 H110 Q250 1250 280 1340 Q320 1440 260 1540 Q220 1640 300 1720 Q340 1790 260 1860 Q170 1910 110 1900 H-10 Z"
    body += f'<path d="{sea}" fill="#f3dca4" {S(6)} transform="translate(34 0)"/>'
    body += f'<path d="{sea}" fill="#6fb1e8" {S(6)}/>'
    for y in (1380, 1500, 1640, 1770):
        body += f'<path d="M140 {y} q16 -10 32 0 q16 10 32 0" fill="none" stroke="#fff4e0" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
    # A pond on the other side, with a duck-free reed or two.
    body += f'<ellipse cx="1250" cy="1880" rx="120" ry="62" fill="#6fb1e8" {S(6)}/><ellipse cx="1220" cy="1866" rx="50" ry="14" fill="#bfe3f0"/>'
    # The road, dull; the lit overlay draws over it.
    body += (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="84" stroke-linecap="round"/>'
             f'<path d="{d}" fill="none" stroke="#e6cf9f" stroke-width="68" stroke-linecap="round"/>'
             f'<path d="{d}" fill="none" stroke="#cdb07a" stroke-width="7" stroke-dasharray="20 26" stroke-linecap="round"/>')

    def clear(x, y, r):
        # Keep scenery off the road, the shops, their name plates and the sea.
        if any((x - sx) ** 2 + (y - sy) ** 2 < (r + 62) ** 2 for sx, sy in samples):
            return False
        for sx, sy in MAP_STOPS:
            if abs(x - sx) < 150 + r and sy - 190 - r < y < sy + 230 + r:
                return False
        sx, sy = map_xy(x, y)
        return not (sx < 400 and 1230 < sy < 1930) and not (1100 < sx and 1800 < sy < 1960) and sy > 640
    placed = []
    for _ in range(900):
        if len(placed) >= 58:
            break
        x, y = rnd.uniform(-700, 700), rnd.uniform(-1180, 720)
        s = rnd.uniform(0.8, 1.25)
        if clear(x, y, 40 * s) and all((x - px) ** 2 + (y - py) ** 2 > 80 ** 2 for px, py, _, _ in placed):
            placed.append((x, y, s, rnd.randrange(2)))
    flowers = []
    for _ in range(600):
        if len(flowers) >= 70:
            break
        x, y = rnd.uniform(-700, 700), rnd.uniform(-1180, 700)
        if clear(x, y, 6) and all((x - px) ** 2 + (y - py) ** 2 > 55 ** 2 for px, py, _, _ in placed):
            flowers.append((x, y))
    for x, y in flowers:
        sx, sy = map_xy(x, y)
        col = rnd.choice(["#fff4e0", "#f5c242", "#e76f51", "#f7a8c4"])
        body += f'<circle cx="{sx:.0f}" cy="{sy:.0f}" r="7" fill="{col}" stroke="{INK}" stroke-width="3"/>'
    for x, y, s, kind in sorted(placed, key=lambda t: -t[1]):  # back to front
        sx, sy = map_xy(x, y)
        body += tree(sx, sy, s, kind)
    # Clouds drifting over the hills. The small one is for tall phones only:
    # it ends above the top edge of a 16:9 screen instead of peeking in as a sliver.
    for cx, cy, s in ((250, 470, 1.0), (1160, 560, 1.2), (1170, 225, 0.8)):
        body += (f'<path d="M{cx - 90 * s:.0f} {cy:.0f} Q{cx - 100 * s:.0f} {cy - 50 * s:.0f} {cx - 40 * s:.0f} {cy - 50 * s:.0f} '
                 f'Q{cx - 20 * s:.0f} {cy - 95 * s:.0f} {cx + 30 * s:.0f} {cy - 70 * s:.0f} Q{cx + 95 * s:.0f} {cy - 80 * s:.0f} {cx + 90 * s:.0f} {cy:.0f} Z" '
                 f'fill="#ffffff" {S(6)}/>')
    a["WorldMap"] = svg(MAP_W, MAP_H, body)
    # The travelled road: the same path lit up, paw prints along it. Only the
    # road is drawn, so a vertical fill cuts nothing else.
    lit = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="84" stroke-linecap="round"/>'
           f'<path d="{d}" fill="none" stroke="#f7b948" stroke-width="68" stroke-linecap="round"/>'
           f'<path d="{d}" fill="none" stroke="#ffd978" stroke-width="26" stroke-linecap="round" opacity="0.8"/>'
           f'<path d="{d}" fill="none" stroke="#c9743f" stroke-width="12" stroke-dasharray="2 44" stroke-linecap="round"/>')
    a["WorldMapRoad"] = svg(MAP_W, MAP_H, lit)
    # Where the player is: a pin with a cat's head, standing on its point.
    a["MapMarker"] = svg(110, 136, f'<ellipse cx="55" cy="128" rx="26" ry="7" fill="{INK}" opacity="0.3"/>'
                         f'<path d="M20 38 L22 6 L42 22 Z M90 38 L88 6 L68 22 Z" fill="#e63946" {S(6)}/>'
                         f'<path d="M55 128 Q16 82 12 56 Q10 18 55 16 Q100 18 98 56 Q94 82 55 128 Z" fill="#e63946" {S(7)}/>'
                         f'<circle cx="55" cy="56" r="26" fill="#fff4e0" {S(5)}/>'
                         f'<circle cx="46" cy="52" r="4" fill="{INK}"/><circle cx="64" cy="52" r="4" fill="{INK}"/>'
                         f'<path d="M50 62 Q55 68 60 62" fill="none" {S(4)}/>'
                         '<ellipse cx="34" cy="34" rx="9" ry="6" fill="#fff" opacity="0.5"/>', pivot="0.5 0")
    # On a shop the cats already run: a little bubble with a paw.
    a["MapBubble"] = svg(96, 92, f'<path d="M22 86 L30 66 H44 Z" fill="#fff4e0" {S(6)}/>' + rr(6, 6, 84, 66, 26, "#fff4e0", 6)
                         + '<rect x="24" y="60" width="22" height="10" fill="#fff4e0"/>'
                         + f'<ellipse cx="48" cy="46" rx="14" ry="11" fill="#e76f51" {S(3)}/>'
                         + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#e76f51" {S(3)}/>' for x, y in ((30, 30), (42, 22), (55, 22), (67, 30))))
    a["IconBack"] = svg(96, 100, f'<circle cx="48" cy="54" r="42" fill="#c9743f" {S(7)}/><circle cx="48" cy="48" r="42" fill="#f4a259" {S(7)}/>'
                        f'<path d="M58 28 L36 48 L58 68" fill="none" stroke="#fff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>')


def greyed(svg_text):
    """The same picture in soft greys, keeping the outlines: merchandise not owned yet."""
    def grey(m):
        h = m.group(1)
        if h.lower() == INK[1:]:
            return m.group(0)
        r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
        y = 0.3 * r + 0.59 * g + 0.11 * b
        v = round(50 + y * 0.75)  # a little lifted: greyed, yet every part still reads
        return f"#{v:02x}{v:02x}{max(v - 8, 0):02x}"
    return re.sub(r"#([0-9a-fA-F]{6})\b", grey, svg_text)


def merchandise_icons(a):
    """One badge per merchandise buff: index 0 owned, index 1 still to buy (greys)."""
    def badge(ring, body):
        return svg(120, 120, f'<circle cx="60" cy="64" r="52" fill="{ring}" {S(7)}/><circle cx="60" cy="58" r="52" fill="#fff4e0" {S(7)}/>'
                   f'<ellipse cx="40" cy="30" rx="15" ry="8" fill="#fff" opacity="0.7"/>' + body)

    def moon(cx, cy, r):
        return f'<path d="M{cx} {cy - r} A{r} {r} 0 1 0 {cx + r} {cy + r * 0.4:.1f} A{r * 0.8:.1f} {r * 0.8:.1f} 0 0 1 {cx} {cy - r} Z" fill="#f5e27a" {S(5)}/>'

    icons = {
        # Tip chance: a tip jar with coins in it.
        "TipRate": badge("#d99a22", rr(34, 34, 52, 58, 14, "#bfe3f0", 6) + rr(30, 26, 60, 12, 5, "#c98a52", 5)
                         + coin(11, 50, 74) + coin(11, 70, 70) + coin(11, 60, 54)),
        # Diamond rewards: a diamond, and more of them.
        "DiamondRewardRate": badge("#3aa6d8", diamond(54, 60, 1.2) + plus(88, 84)),
        # Gold buffs: a coin struck by a spark.
        "GoldBuffRate": badge("#d99a22", coin(26, 52, 62)
                              + f'<path d="M84 26 L70 54 H82 L72 84 L98 48 H86 L94 26 Z" fill="#f4a259" {S(5)}/>'),
        # Offline gold: a coin under the moon.
        "GoldOffline": badge("#9c6ad0", coin(24, 54, 70) + moon(78, 34, 16)),
        # Tips: a stack of coins.
        "Tip": badge("#d99a22", "".join(rr(32, y, 56, 16, 8, "#f5c242", 5) for y in (82, 68, 54)) + coin(16, 60, 38)),
        # Offline time: a clock asleep.
        "OfflineTime": badge("#6f7fd0", '<g transform="translate(14 16)">' + clock() + '</g>' + moon(84, 30, 14)),
        # Buff time: an hourglass.
        "BuffTime": badge("#e76f51", f'<path d="M38 26 H82 M38 94 H82" {S(8)}/>'
                          f'<path d="M42 28 Q42 52 60 60 Q42 68 42 92 H78 Q78 68 60 60 Q78 52 78 28 Z" fill="#bfe3f0" {S(6)}/>'
                          f'<path d="M50 88 Q60 72 70 88 Z M52 40 H68 Q64 52 60 56 Q56 52 52 40 Z" fill="#f5c242"/>'),
        # Customer speed: a quick boot.
        "CustomerSpeed": badge("#4f9a45", '<g transform="translate(22 22)">' + boot() + '</g>'),
        # Gold rewards: a gift with a coin on its ribbon.
        "GoldReward": badge("#e63946", rr(30, 52, 60, 42, 8, "#e76f51", 6) + rr(26, 40, 68, 16, 6, "#f4a259", 6)
                            + f'<path d="M60 40 V94" stroke="#f5c242" stroke-width="10"/><path d="M60 40 V94" fill="none" {S(3)}/>'
                            + coin(12, 60, 32)),
    }
    for name, text in icons.items():
        a[f"Merch_{name}"] = text
        a[f"Merch_{name}_Off"] = greyed(text)



def store_art(a):
    """The store's chests, closed, drawn from the same parts as the opening chest's skeleton."""
    for name, skin in (("StoreChestWood", "wood"), ("StoreChestSilver", "silver"), ("StoreChestGold", "gold")):
        body = group(chest_body(skin) + [group(chest_lid(skin), transform=f"translate(0 {-CHEST_LID_Y})")],
                     transform="translate(90 156)")
        a[name] = svg(180, 164, body)
    # Behind a chest in its row: a soft burst of light.
    a["StoreChestGlow"] = svg(200, 200, '<circle cx="100" cy="100" r="92" fill="#fff4a8" opacity="0.35"/>'
                              '<circle cx="100" cy="100" r="64" fill="#fff4a8" opacity="0.45"/>')


# The rarities' colours, as SpriteDataAssets lists them: Common to Mystic.
RARITY_COLOURS = ["#b9b0a6", "#7cc36b", "#5aa6e0", "#b57ae0", "#f2b43c", "#ef6f8e"]


# Behind words in a rarity's colour: dark enough for all of them to read.
INK_ROW = "#2a1d16"


def shade_hex(c, t):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    f = (lambda v: v + (255 - v) * t) if t > 0 else (lambda v: v * (1 + t))
    return "#" + "".join(f"{max(0, min(255, round(f(v)))):02x}" for v in (r, g, b))


def rarity_art(a):
    """Per rarity: 0 a gem badge, 1 a row band, 2 the box a cosmetic stands in."""
    for i, c in enumerate(RARITY_COLOURS):
        dark, light = shade_hex(c, -0.3), shade_hex(c, 0.45)
        gem = (f'<polygon points="28,6 50,20 50,40 28,54 6,40 6,20" fill="{c}" {S(5)}/>'
               f'<polygon points="28,14 42,23 28,30 14,23" fill="{light}"/>'
               + "".join(f'<circle cx="{28 - 3 * (min(i, 5) - 1) + 6 * k}" cy="42" r="2.6" fill="#fff4e0"/>' for k in range(min(i, 5)) if i > 0))
        a[f"Rarity{i}"] = svg(56, 60, gem)
        a[f"RarityRow{i}"] = svg(200, 80, rr(5, 9, 190, 66, 22, dark, 5) + rr(5, 5, 190, 66, 22, c, 5)
                                 + f'<rect x="18" y="12" width="164" height="12" rx="6" fill="#fff" opacity="0.35"/>', border="34 30 34 30")
        # A dark tag rimmed in the rarity's colour: words written in that colour read on it.
        a[f"RarityTag{i}"] = svg(200, 80, rr(5, 9, 190, 66, 22, INK, 5) + rr(5, 5, 190, 66, 22, c, 5)
                                 + rr(13, 13, 174, 50, 16, INK_ROW, 0), border="34 30 34 30")
        a[f"RarityBox{i}"] = svg(200, 200, rr(6, 12, 188, 182, 36, dark, 7) + rr(6, 6, 188, 182, 36, c, 7)
                                 + rr(20, 20, 160, 150, 26, light, 0, 'opacity="0.55"')
                                 + f'<ellipse cx="62" cy="36" rx="26" ry="9" fill="#fff" opacity="0.6"/>', border="56 56 56 56")


def cosmetic_type_art(a):
    """What kind of cosmetic a cell holds: a hat, clothes or a tool, on a small round badge."""
    def badge(body):
        return svg(64, 64, f'<circle cx="32" cy="32" r="27" fill="#fff4e0" {S(5)}/>' + body)
    a["CosmeticTypeHat"] = badge(f'<path d="M14 42 Q32 34 50 42 Q42 48 32 48 Q22 48 14 42 Z" fill="#9c6ad0" {S(4)}/>'
                                 f'<path d="M22 40 Q22 18 32 16 Q42 18 42 40 Z" fill="#b58ae6" {S(4)}/>')
    a["CosmeticTypeCloth"] = badge(f'<path d="M20 18 L28 14 Q32 20 36 14 L44 18 L52 28 L44 32 V50 H20 V32 L12 28 Z" fill="#6fb1e8" {S(4)}/>')
    a["CosmeticTypeUtensil"] = badge(f'<path d="M22 46 L40 24" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
                                     f'<path d="M22 46 L40 24" stroke="#c98a52" stroke-width="4" stroke-linecap="round"/>'
                                     f'<ellipse cx="43" cy="20" rx="9" ry="7" fill="#c8c2b8" {S(4)} transform="rotate(-40 43 20)"/>')


def cosmetic_icons(a):
    """The pictures of every cosmetic the chests can give (120×120, by kind id)."""
    w = lambda body: svg(120, 120, body)  # noqa: E731
    hi = lambda x, y, rx, ry: f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#fff" opacity="0.55"/>'  # noqa: E731
    icons = {
        # hats
        "StrawHat": w(f'<ellipse cx="60" cy="78" rx="52" ry="20" fill="#f0c96a" {S(6)}/>'
                      f'<path d="M32 76 Q30 34 60 32 Q90 34 88 76 Z" fill="#f5d77e" {S(6)}/>'
                      f'<path d="M31 66 Q60 74 89 66 L89 76 Q60 84 31 76 Z" fill="#e76f51" {S(5)}/>'
                      f'<path d="M44 46 L52 58 M60 40 L60 54 M76 46 L68 58" stroke="#d9a441" stroke-width="4" stroke-linecap="round"/>'),
        "WizardCap": w(f'<ellipse cx="60" cy="92" rx="50" ry="14" fill="#5b4bb0" {S(6)}/>'
                       f'<path d="M28 90 Q44 60 50 40 Q56 16 86 10 Q70 30 72 50 Q78 72 92 90 Z" fill="#6f5fd0" {S(6)}/>'
                       f'<path d="M56 56 l4 8 9 1 -7 6 2 9 -8 -5 -8 5 2 -9 -7 -6 9 -1 z" fill="#f5c242" {S(3)}/>'
                       f'<circle cx="86" cy="10" r="7" fill="#f5c242" {S(4)}/>'),
        "ChefToque": w(f'<path d="M34 66 Q14 60 20 40 Q26 24 42 30 Q46 12 62 14 Q78 12 82 30 Q98 24 102 42 Q106 60 86 66 Z" fill="#ffffff" {S(6)}/>'
                       + rr(34, 64, 52, 34, 8, "#f3ece0", 6) + f'<path d="M48 72 V92 M60 72 V92 M72 72 V92" stroke="#d8cdb8" stroke-width="4"/>'),
        "FlowerCrown": w(f'<path d="M14 70 Q60 96 106 70" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                         f'<path d="M14 70 Q60 96 106 70" fill="none" stroke="#7cc46b" stroke-width="7" stroke-linecap="round"/>'
                         + "".join(f'<g transform="translate({x} {y})">' + "".join(
                             f'<circle cx="{dx}" cy="{dy}" r="8" fill="{col}" {S(4)}/>' for dx, dy in ((0, -9), (9, -2), (5, 8), (-5, 8), (-9, -2)))
                             + f'<circle cx="0" cy="0" r="5" fill="#f5c242" {S(3)}/></g>'
                             for x, y, col in ((26, 70, "#ef6f8e"), (60, 80, "#fff4e0"), (94, 70, "#9c6ad0")))
                         + f'<path d="M40 80 q4 -10 12 -6 M72 80 q8 -6 12 2" fill="#7cc46b" {S(3)}/>'),
        "KnightHelm": w(f'<path d="M24 96 V54 Q24 16 60 16 Q96 16 96 54 V96 Z" fill="#b9c4cf" {S(6)}/>'
                        + rr(30, 50, 60, 14, 6, INK, 0)
                        + f'<path d="M60 16 V46 M44 76 H76 M48 86 H72" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
                        f'<path d="M60 18 Q66 0 84 6 Q72 10 66 22 Z" fill="#e63946" {S(4)}/>' + hi(42, 32, 8, 12)),
        # clothes
        "Apron": w(f'<path d="M40 14 Q60 30 80 14" fill="none" {S(6)}/>'
                   f'<path d="M38 20 H82 V50 Q96 52 98 64 Q88 66 84 60 V104 Q60 112 36 104 V60 Q32 66 22 64 Q24 52 38 50 Z" fill="#f4a259" {S(6)}/>'
                   + rr(46, 66, 28, 20, 5, "#e76f51", 5) + f'<path d="M46 70 H74" stroke="#fff4e0" stroke-width="3"/>'),
        "MerchantVest": w(f'<path d="M30 18 L50 14 L60 46 L70 14 L90 18 L100 52 L92 104 H28 L20 52 Z" fill="#4f9a45" {S(6)}/>'
                          f'<path d="M50 14 L60 46 L70 14 L66 104 H54 Z" fill="#fff4e0" {S(5)}/>'
                          + "".join(f'<circle cx="60" cy="{y}" r="3.5" fill="{INK}"/>' for y in (60, 76, 92))
                          + coin(7, 40, 80)),
        "CosySweater": w(f'<path d="M36 16 L50 12 Q60 22 70 12 L84 16 L106 44 L94 56 L86 48 V104 H34 V48 L26 56 L14 44 Z" fill="#e76f51" {S(6)}/>'
                         f'<path d="M34 64 H86 M34 74 H86" stroke="#fff4e0" stroke-width="5"/>'
                         + "".join(f'<path d="M{x} 66 l4 6 4 -6" fill="none" stroke="#f5c242" stroke-width="3"/>' for x in (38, 50, 62, 74))
                         + f'<path d="M34 98 H86" stroke="#c2553a" stroke-width="6"/>'),
        "RoyalCape": w(f'<path d="M34 22 Q60 34 86 22 L104 102 Q60 114 16 102 Z" fill="#c0392b" {S(6)}/>'
                       f'<path d="M30 18 Q60 36 90 18 L92 30 Q60 48 28 30 Z" fill="#fff4e0" {S(5)}/>'
                       + "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="{INK}"/>' for x, y in ((40, 30), (52, 35), (68, 35), (80, 30)))
                       + f'<circle cx="60" cy="40" r="7" fill="#f5c242" {S(4)}/>'),
        "RainCoat": w(f'<path d="M40 14 Q60 4 80 14 L88 30 L104 60 L92 66 L88 58 V106 H32 V58 L28 66 L16 60 L32 30 Z" fill="#f5d23c" {S(6)}/>'
                      f'<path d="M40 14 Q60 30 80 14 Q70 36 60 36 Q50 36 40 14 Z" fill="#e0b820" {S(5)}/>'
                      f'<path d="M60 36 V106" {S(4)}/>' + "".join(f'<circle cx="66" cy="{y}" r="3.5" fill="{INK}"/>' for y in (54, 72, 90))
                      + f'<path d="M100 24 q-5 8 0 10 q5 -2 0 -10 Z" fill="#6fb1e8" {S(3)}/>'),
        # utensils
        "WoodenSpoon": w(f'<path d="M34 98 L72 52" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
                         f'<path d="M34 98 L72 52" stroke="#c98a52" stroke-width="8" stroke-linecap="round"/>'
                         f'<ellipse cx="80" cy="38" rx="18" ry="24" fill="#d9a066" {S(6)} transform="rotate(40 80 38)"/>'
                         f'<ellipse cx="80" cy="38" rx="9" ry="14" fill="#b9773f" transform="rotate(40 80 38)"/>'),
        "GoldenScale": w(f'<path d="M60 18 V92 M36 102 H84 M60 92 L46 102 M60 92 L74 102" fill="none" {S(7)}/>'
                         f'<path d="M22 34 H98" fill="none" {S(7)}/>'
                         f'<path d="M22 34 L10 64 H34 Z M98 34 L86 64 H110 Z" fill="none" stroke="{INK}" stroke-width="3"/>'
                         f'<path d="M8 64 Q22 78 36 64 Z M84 64 Q98 78 112 64 Z" fill="#f5c242" {S(5)}/>'
                         f'<circle cx="60" cy="18" r="8" fill="#f5c242" {S(5)}/>'),
        "FeatherQuill": w(f'<path d="M28 100 Q40 50 96 14 Q96 50 58 78 Q46 88 28 100 Z" fill="#fff4e0" {S(6)}/>'
                          f'<path d="M28 100 Q56 56 90 22" fill="none" stroke="#6fb1e8" stroke-width="4"/>'
                          f'<path d="M52 66 L66 68 M62 52 L78 54 M72 40 L86 40" stroke="#c8c2b8" stroke-width="3" stroke-linecap="round"/>'
                          f'<path d="M20 110 L30 96" {S(6)}/>'),
        "MagicLadle": w(f'<path d="M84 20 L56 66" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                        f'<path d="M84 20 L56 66" stroke="#9c6ad0" stroke-width="6" stroke-linecap="round"/>'
                        f'<path d="M26 70 Q26 104 52 104 Q78 104 78 70 Z" fill="#c8c2b8" {S(6)}/>'
                        f'<ellipse cx="52" cy="72" rx="24" ry="6" fill="#7cd6c0" {S(4)}/>'
                        f'<path d="M30 40 l3 6 6 1 -5 4 1 6 -5 -3 -5 3 1 -6 -5 -4 6 -1 z M98 54 l2 4 4 1 -3 3 1 4 -4 -2 -4 2 1 -4 -3 -3 4 -1 z" fill="#f5c242" {S(3)}/>'),
        "LuckyAbacus": w(rr(16, 20, 88, 80, 10, "#b9773f", 6) + rr(26, 30, 68, 60, 4, "#fff4e0", 4)
                         + "".join(f'<path d="M26 {y} H94" stroke="{INK}" stroke-width="3"/>' for y in (44, 60, 76))
                         + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{col}" {S(3)}/>'
                                   for y, xs, col in ((44, (36, 48, 80), "#e63946"), (60, (40, 70, 82), "#7cc46b"), (76, (34, 46, 58), "#f5c242"))
                                   for x in xs)
                         + f'<path d="M96 12 q-8 0 -8 8 q0 -8 -8 -8 q8 0 8 -8 q0 8 8 8 Z" fill="#7cc46b" {S(3)}/>'),
    }
    for name, text in icons.items():
        a[f"Cosmetic_{name}"] = text


def main():
    os.makedirs(OUT, exist_ok=True)
    a = {}
    a["Panel"] = svg(200, 200, rr(6, 6, 188, 188, 44, "#fff4e0", 8) + '<rect x="22" y="22" width="156" height="156" rx="30" fill="none" stroke="#f0d9b5" stroke-width="4"/>',
                     border="60 60 60 60")
    a["PanelHeader"] = svg(200, 120, rr(6, 14, 188, 100, 40, "#c9743f", 7) + rr(6, 6, 188, 94, 40, "#e8914f", 7) + shine(26, 16, 148, 18, 9),
                           border="56 50 56 50")
    a["Bubble"] = svg(200, 200, rr(6, 6, 188, 188, 40, "#fff4e0", 8), border="56 56 56 56")
    a["BubbleTail"] = svg(60, 60, f'<path d="M6 8 L54 30 L6 52" fill="#fff4e0" {S(7)}/><rect x="0" y="14" width="9" height="32" fill="#fff4e0"/>', pivot="0 0.5")
    a["ButtonGreen"] = button("#7cc46b", "#4f9a45")
    a["ButtonOrange"] = button("#f4a259", "#d17a35")
    a["ButtonBlue"] = button("#6fb1e8", "#3f82c0")
    a["ButtonGrey"] = button("#c8c2b8", "#9a948a")
    a["ButtonRound"] = svg(120, 124, f'<circle cx="60" cy="66" r="54" fill="#d17a35" {S(7)}/><circle cx="60" cy="60" r="54" fill="#fff4e0" {S(7)}/>'
                           f'<ellipse cx="40" cy="34" rx="16" ry="9" fill="#fff" opacity="0.7"/>')
    a["BarSlot"] = svg(200, 200, rr(8, 14, 184, 180, 40, "#9a5f2e", 7) + rr(8, 6, 184, 176, 40, "#f6dcb2", 7), border="56 56 56 56")
    # A dark row for words in light or rarity colours: a cosmetic's abilities, a good's value.
    a["InkRow"] = svg(120, 80, rr(5, 5, 110, 70, 30, INK_ROW, 4), border="36 36 36 36")
    a["CounterBg"] = svg(120, 80, rr(5, 5, 110, 70, 35, "#3b2a20", 4, 'fill-opacity="0.55"'), border="38 38 38 38")
    a["ProgressBg"] = svg(120, 60, rr(5, 5, 110, 50, 25, "#6b4a33", 6), border="30 28 30 28")
    a["ProgressFill"] = svg(120, 60, rr(5, 5, 110, 50, 25, "#9ad76b", 0) + f'<rect x="16" y="12" width="88" height="12" rx="6" fill="#fff" opacity="0.45"/>',
                            border="30 28 30 28")
    a["IconGold"] = svg(80, 84, coin())
    a["IconDiamond"] = svg(80, 80, diamond())
    a["IconIronKey"] = key("#c8c2b8", "#8d857a")
    a["IconDiamondKey"] = key("#5fc8f0", "#3aa6d8")
    a["Star"] = star("#f5c242", "#fff")
    a["StarEmpty"] = star("#8d6f55", None)
    a["ArrowUp"] = arrow_up("#7cc46b", "#4f9a45")
    # The up arrow turned to point at the next-stage button, drawn turned so the HUD needs no rotation.
    a["ArrowRight"] = svg(96, 80, '<g transform="translate(96 0) rotate(90)">'
                          f'<path d="M40 8 L74 46 H54 V86 H26 V46 H6 Z" fill="#7cc46b" {S(7)}/>'
                          '<path d="M40 20 L60 42" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.55"/></g>', pivot="1 0.5")
    a["ArrowNext"] = svg(96, 80, f'<path d="M8 26 H48 V6 L90 40 L48 74 V54 H8 Z" fill="#f5c242" {S(7)}/>', pivot="0 0.5")
    a["NotiDot"] = svg(48, 48, f'<circle cx="24" cy="24" r="18" fill="#e63946" {S(5)}/><ellipse cx="18" cy="17" rx="5" ry="4" fill="#fff" opacity="0.7"/>')
    a["IconClose"] = svg(96, 100, f'<circle cx="48" cy="54" r="42" fill="#b02f3a" {S(7)}/><circle cx="48" cy="48" r="42" fill="#e63946" {S(7)}/>'
                         f'<path d="M32 32 L64 64 M64 32 L32 64" stroke="#fff" stroke-width="11" stroke-linecap="round"/>')
    a["IconSettings"] = gear()
    a["IconStore"] = svg(80, 80, rr(10, 30, 60, 42, 8, "#b9773f", 6) + f'<path d="M10 34 Q40 2 70 34 Z" fill="#e8914f" {S(6)}/>'
                         + rr(34, 40, 12, 16, 4, "#f5c242", 4))
    a["IconUpgrade"] = svg(96, 96, f'<path d="M10 50 L24 22 H72 L86 50 Z" fill="#e76f51" {S(6)}/>' + rr(16, 50, 64, 36, 6, "#fff4e0", 6)
                           + f'<path d="M48 92 L48 62 M36 72 L48 58 L60 72" fill="none" stroke="#4f9a45" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    a["IconMerchandise"] = svg(96, 96, f'<path d="M34 30 Q34 10 48 10 Q62 10 62 30" fill="none" {S(7)}/>' + rr(16, 28, 64, 60, 14, "#86a8d8", 7)
                               + f'<path d="M48 44 l5 10 11 2 -8 8 2 11 -10 -5 -10 5 2 -11 -8 -8 11 -2 z" fill="#f5c242" {S(4)}/>')
    a["IconCosmetic"] = svg(96, 96, f'<ellipse cx="48" cy="70" rx="42" ry="14" fill="#9c6ad0" {S(6)}/>'
                            f'<path d="M28 70 Q26 22 48 12 Q70 22 68 70 Z" fill="#b58ae6" {S(6)}/>' + rr(28, 54, 40, 12, 5, "#f5c242", 4))
    a["IconMap"] = svg(96, 96, f'<path d="M8 20 L34 10 L62 20 L88 10 V76 L62 86 L34 76 L8 86 Z" fill="#bfe3a0" {S(6)}/>'
                       f'<path d="M34 10 V76 M62 20 V86" {S(4)}/><circle cx="48" cy="44" r="8" fill="#e63946" {S(4)}/>')
    a["IconClock"] = svg(80, 80, clock())
    # On a feature slot the shop has not opened yet.
    a["IconLock"] = svg(80, 88, f'<path d="M24 40 V28 Q24 10 40 10 Q56 10 56 28 V40" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
                        f'<path d="M24 40 V28 Q24 10 40 10 Q56 10 56 28 V40" fill="none" stroke="#b7a08a" stroke-width="7" stroke-linecap="round"/>'
                        + rr(10, 38, 60, 44, 12, "#c9a77c", 6) + rr(36, 52, 8, 16, 4, INK, 0))
    a["Hand"] = svg(110, 130, f'<path d="M40 10 Q52 4 56 16 V56 Q66 50 74 58 Q84 52 90 62 Q100 60 102 72 V100 Q100 124 74 124 H52 Q34 124 24 106 L8 76 Q6 64 18 66 L30 80 V18 Q32 10 40 10 Z" fill="#fff4e0" {S(7)}/>'
                    f'<path d="M56 60 V80 M74 62 V82 M90 66 V84" {S(4)}/>', pivot="0.38 0.95")
    a["FocusFrame"] = svg(200, 200, f'<rect x="8" y="8" width="184" height="184" rx="40" fill="none" stroke="#fff4e0" stroke-width="12"/>'
                          f'<rect x="8" y="8" width="184" height="184" rx="40" fill="none" stroke="#f5c242" stroke-width="6"/>', border="60 60 60 60")
    a["LabelBox"] = svg(140, 150, rr(8, 18, 124, 124, 30, "#c98a52", 7) + rr(8, 8, 124, 122, 30, "#fff4e0", 7)
                        + f'<path d="M70 148 L58 130 H82 Z" fill="#fff4e0" {S(6)}/>', pivot="0.5 0.5")
    a["LabelEmpty"] = svg(140, 150, rr(8, 18, 124, 124, 30, "#9a5f2e", 7) + rr(8, 8, 124, 122, 30, "#f0c37a", 7)
                          + f'<path d="M44 54 H96 V100 H44 Z" fill="#b9773f" {S(6)}/><path d="M38 54 H102 V66 H38 Z" fill="#d79a62" {S(5)}/>'
                          + f'<path d="M70 54 V100" stroke="#f5c242" stroke-width="8"/>'
                          )
    a["Glow"] = svg(300, 300, "".join(f'<path d="M150 150 L{150 + 150 * __import__("math").cos(i * 0.5236):.1f} {150 + 150 * __import__("math").sin(i * 0.5236):.1f} '
                                      f'L{150 + 150 * __import__("math").cos(i * 0.5236 + 0.26):.1f} {150 + 150 * __import__("math").sin(i * 0.5236 + 0.26):.1f} Z" fill="#fff4a8" opacity="0.55"/>' for i in range(12)))
    a["Upgrade_Customer"] = svg(80, 80, cat_head("#f7b267") + plus(62, 62))
    a["Upgrade_Staff"] = svg(80, 80, cat_head("#b08968") + rr(26, 58, 28, 16, 5, "#7fb77e", 4) + plus(62, 62))
    a["Upgrade_Time"] = svg(80, 80, clock())
    a["Upgrade_Price"] = svg(96, 80, up_coin())
    a["Upgrade_Speed"] = svg(80, 80, boot())
    a["Upgrade_AllPrice"] = svg(96, 80, coin(18, 24, 52) + coin(18, 46, 40) + f'<path d="M68 36 L80 20 L92 36 H84 V56 H76 V36 Z" fill="#7cc46b" {S(5)}/>')
    roofs = {1: ("#e76f51", "#f3c98b"), 2: ("#6fb1e8", "#f2d6a2"), 3: ("#9c6ad0", "#e9d3b8"), 4: ("#7cc46b", "#dfe1c6"),
             5: ("#f4a259", "#f0c7b0"), 6: ("#3aa6d8", "#e6e0f0"), 7: ("#e63946", "#f6e7c1")}
    for sid, (roof, wall) in roofs.items():
        a[f"Stage{sid}"] = shop_icon(sid, roof, wall)
        a[f"Stage{sid}_Off"] = shop_icon(sid, roof, wall, True)
    a["Loading"] = svg(200, 200, rr(6, 6, 188, 188, 60, "#f6c886", 0), border="70 70 70 70")
    # The advert's "video": a little stage, sky over a wooden floor, sliced so it fits any card.
    a["AdScreen"] = svg(200, 200, '<defs><clipPath id="in"><rect x="6" y="6" width="188" height="188" rx="36"/></clipPath></defs>'
                        '<g clip-path="url(#in)"><rect x="0" y="0" width="200" height="200" fill="#9ad3cb"/>'
                        '<rect x="0" y="150" width="200" height="50" fill="#d99a5b"/><rect x="0" y="150" width="200" height="8" fill="#b9773f"/></g>'
                        + rr(6, 6, 188, 188, 36, "none", 8), border="56 60 56 56")
    # Marks a button that is paid for by watching an advert: a little screen with a play sign.
    a["IconAd"] = svg(96, 84, rr(6, 10, 84, 62, 14, "#6fb1e8", 6) + rr(14, 18, 68, 46, 8, "#9ad3cb", 0)
                      + f'<path d="M40 28 L62 41 L40 54 Z" fill="#fff4e0" {S(5)}/>'
                      + f'<path d="M34 80 H62" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    settings_art(a)
    world_map_art(a)
    merchandise_icons(a)
    store_art(a)
    rarity_art(a)
    cosmetic_type_art(a)
    cosmetic_icons(a)
    for name, text in a.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
