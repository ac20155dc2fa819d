"""The shop rooms: a shared furniture kit (Sprites/Stages/Common) and, per
stage, its room shell and furniture in the stage's own palette
(Sprites/Stages/StageN).

Drawn in px, y down, 100 px per world unit. Standing furniture has its pivot
at the bottom centre so the stage can sort it by its foot line; flat floor
pieces (rugs, mats, cushions) and wall hangings are pivoted at their centre.
"""
import json
import math
import os

from svg import INK, circle, ellipse, group, path, poly, rect, shade, star_points, mix

SW = 5          # furniture outline; rooms are seen a little smaller than characters
THIN = 3


class Palette(dict):
    __getattr__ = dict.__getitem__


# Warm village wood is the kit's own look; each stage repaints the kit in its palette.
VILLAGE = Palette(
    name="Village shop",
    wood="#c4834a", wood_d="#9a6035", top="#ecbd82", wall="#f7e2b8", wall_d="#ecc996", wain="#c98d57",
    floor="#e3ad72", floor2="#d89f63", cap="#a56a3c", accent="#7fbf7a", accent2="#e4716a", glass="#bfe6f2",
    metal="#e8b94a", cloth="#e98b7c", cloth2="#f6d8a8", stone="#cbbfae", outside="#a9d58f", outside2="#96c67e",
    path="#e2d3b5", roof="#d9725a", roof_d="#b95a45", night=False, look=1)

LOOKS = {
    1: VILLAGE,
    # timber-framed hall off the town square: oak, terracotta tiles, striped awnings
    2: Palette(VILLAGE, wood="#b07443", wood_d="#86522c", top="#e2b07a", wall="#f5dfa9",
               wall_d="#e6c482", wain="#a86c3e", floor="#efc79c", floor2="#e0a779", cap="#8d5a34",
               accent="#e57b6b", accent2="#f3c35a", cloth="#e57b6b", cloth2="#fff1d6", outside="#d8cdbb",
               outside2="#cbbfab", path="#e8dcc6", roof="#c96f4f", roof_d="#a9573b"),
    # a wizard's emporium at dusk: plum wood, violet walls, gold stars
    3: Palette(VILLAGE, wood="#8e6498", wood_d="#6c4877", top="#c6a0cf", wall="#d9cdf0",
               wall_d="#c2b2e4", wain="#7d5a9a", floor="#a897cf", floor2="#9a88c3", cap="#5f4a82",
               accent="#f2c75c", accent2="#7fd1c7", glass="#ffe9a8", cloth="#7fb2e8", cloth2="#f2c75c",
               stone="#b7aed0", outside="#5c5a92", outside2="#524f86", path="#8f89bf", roof="#4a3f78",
               roof_d="#3a3163", night=True),
    # the guild hall under the castle: pale stone, walnut, royal blue banners
    4: Palette(VILLAGE, wood="#96603d", wood_d="#70442a", top="#d7a878", wall="#e6dfd2",
               wall_d="#d3c9b8", wain="#8a5a3b", floor="#cdc2b0", floor2="#bfb39f", cap="#9b8f7e",
               accent="#6f8fd6", accent2="#f0c054", cloth="#6f8fd6", cloth2="#f0c054", stone="#b9ad9b",
               outside="#9fcb86", outside2="#8fbd77", path="#d6cbb8", roof="#7d8db0", roof_d="#66749a"),
    # the harbour trade house: teal boards, ship's deck floor, brass and rope
    5: Palette(VILLAGE, wood="#a86a3e", wood_d="#7f4c2a", top="#e4b47e",
               wall="#cfeae4", wall_d="#aed8cf", wain="#4f8f98", floor="#ddb581", floor2="#cfa470", cap="#3f7580",
               accent="#4f76b0", accent2="#e8b94a", cloth="#4f76b0", cloth2="#f4ede0", outside="#86c9dc",
               outside2="#76bcd2", path="#cfa874", roof="#4f76b0", roof_d="#3f6294"),
    # a guild's great room: crimson panelling, gold trim, parquet
    6: Palette(VILLAGE, wood="#9a5a3a", wood_d="#733f26", top="#e0aa78", wall="#f3e3c8", wall_d="#e3cba6",
               wain="#a8423f", floor="#d29a66", floor2="#bf8553", cap="#7d4a32", accent="#c8504a", accent2="#f0c054",
               cloth="#c8504a", cloth2="#f6e2b0", roof="#a8423f", roof_d="#8a3331"),
    # a dockside warehouse: tan boards, navy trim, buoy orange
    7: Palette(VILLAGE, wood="#a0683f", wood_d="#77492a", top="#dcae7a", wall="#ecd8b4", wall_d="#d6ba8c",
               wain="#3f6294", floor="#cfa472", floor2="#c09463", cap="#5b4636", accent="#e9824a", accent2="#f4ede0",
               cloth="#3f6294", cloth2="#f4ede0", outside="#7cbfd6", outside2="#6cb2cb", path="#bf9866",
               roof="#5b6f8c", roof_d="#4a5c76"),
}
for _look, _p in LOOKS.items():
    _p["look"] = _look

# Which look each stage wears, after its name in the configuration.
STAGE_LOOK = {1: 1, 2: 2, 3: 5, 4: 4, 5: 6, 6: 7, 7: 3}
STAGE_PALETTES = {sid: LOOKS[look] for sid, look in STAGE_LOOK.items()}


def fill_shadow(cx, cy, rx, ry, opacity=0.16):
    return ellipse(cx, cy, rx, ry, fill=INK, stroke=None, opacity=opacity)


# ---- small props drawn on shelves and counters ------------------------------------------------

def bottle(x, base, c, s=1.0):
    """A round potion bottle standing on `base`."""
    r = 13 * s
    return group([
        rect(x - 5 * s, base - 2 * r - 12 * s, 10 * s, 12 * s, 3, fill=shade(c, 0.55), sw=THIN),
        circle(x, base - r, r, fill=c, sw=THIN),
        circle(x - r * 0.35, base - r * 1.25, r * 0.28, fill="#ffffff", stroke=None, opacity=0.7),
        rect(x - 6 * s, base - 2 * r - 17 * s, 12 * s, 7 * s, 3, fill="#b98a5a", sw=THIN)])


def book(x, base, w, h, c, tilt=0):
    b = [rect(-w / 2, -h, w, h, 3, fill=c, sw=THIN),
         path(f"M{-w / 2 + 3} {-h * 0.72} L{w / 2 - 3} {-h * 0.72}", stroke=shade(c, 0.5), sw=2.5)]
    return group(b, transform=f"translate({x} {base}) rotate({tilt})")


def jar(x, base, c):
    return group([rect(x - 13, base - 30, 26, 30, 8, fill=c, sw=THIN),
                  rect(x - 15, base - 36, 30, 9, 4, fill="#b98a5a", sw=THIN),
                  path(f"M{x - 6} {base - 22} L{x - 6} {base - 10}", stroke="#ffffff", sw=3, opacity=0.6)])


def leaf(cx, cy, rx, ry, rot, c):
    return group([ellipse(0, 0, rx, ry, fill=c, sw=THIN),
                  path(f"M{-rx * 0.7} 0 L{rx * 0.7} 0", stroke=shade(c, -0.25), sw=2.5)],
                 transform=f"translate({cx} {cy}) rotate({rot})")


def paw(cx, cy, s, c, opacity=1.0):
    return group([ellipse(cx, cy + 4 * s, 9 * s, 7 * s, fill=c, stroke=None),
                  circle(cx - 9 * s, cy - 5 * s, 3.4 * s, fill=c, stroke=None),
                  circle(cx - 3.2 * s, cy - 9.5 * s, 3.4 * s, fill=c, stroke=None),
                  circle(cx + 3.2 * s, cy - 9.5 * s, 3.4 * s, fill=c, stroke=None),
                  circle(cx + 9 * s, cy - 5 * s, 3.4 * s, fill=c, stroke=None)], opacity=opacity)


# ---- the kit ---------------------------------------------------------------------------------------
# Each maker returns (width, height, body, pivot); heights include the floor shadow.

def counter(p, length, till=False):
    """Sales counter, `length` px long. Top edge 1.14 above the foot line; the
    slab 0.7..1.14 is where coins and products sit. `till`: a brass till at the
    left end, clear of the serving places."""
    if till:
        L, h, b, pv = counter(p, length)
        t = [rect(14, 0, 60, 38, 9, fill=p.metal, sw=SW), rect(22, 7, 44, 13, 4, fill="#fff4d0", sw=THIN),
             rect(10, 34, 68, 12, 5, fill=shade(p.metal, -0.2), sw=THIN + 1)]
        t += [circle(28 + i * 16, 28, 3.5, fill="#fff4d0", sw=2) for i in range(3)]
        return L, h + 30, [group(b, transform="translate(0 30)"), group(t, transform="translate(0 0)")], pv
    L, h = length, 120
    b = [fill_shadow(L / 2, h - 5, L / 2 - 4, 6),
         rect(8, 40, L - 16, 76, 14, fill=p.wood, sw=SW)]
    n = max(1, round((L - 48) / 130))
    gap = 16
    pw = (L - 48 - (n - 1) * gap) / n
    for i in range(n):
        x = 24 + i * (pw + gap)
        b.append(rect(x, 56, pw, 44, 10, fill=shade(p.wood, -0.1), sw=THIN))
        b.append(path(f"M{x + 10} {62} L{x + pw - 10} {62}", stroke=shade(p.wood, 0.25), sw=3))
    b += [rect(8, 100, L - 16, 16, 8, fill=p.wood_d, sw=SW),
          rect(2, 6, L - 4, 42, 18, fill=p.top, sw=SW),
          path(f"M22 17 L{L - 22} 17", stroke=shade(p.top, 0.45), sw=5),
          path(f"M16 40 L{L - 16} 40", stroke=shade(p.top, -0.15), sw=3)]
    return L, h, b, (0.5, 0)


def cashier_desk(p):
    """A counter piece with a brass till and a ledger, where cashers take the money."""
    L, h, b, pv = counter(p, 240)
    h2 = h + 60
    body = [group(b, transform="translate(0 60)")]
    till = [rect(120, 14, 92, 62, 12, fill=p.metal, sw=SW),
            rect(130, 24, 72, 22, 6, fill="#fff4d0", sw=THIN),
            path("M142 35 L190 35", stroke=INK, sw=3),
            rect(114, 72, 104, 16, 6, fill=shade(p.metal, -0.2), sw=SW)]
    for i in range(4):
        till.append(circle(136 + i * 20, 58, 5, fill="#fff4d0", sw=2.5))
    ledger = [rect(26, 62, 70, 22, 5, fill=p.accent, sw=SW), rect(32, 56, 58, 10, 3, fill="#fff8e8", sw=THIN),
              path("M61 56 L61 66", stroke=INK, sw=2)]
    coins = [ellipse(100, 84, 11, 5, fill="#ffd24a", sw=THIN), ellipse(100, 79, 11, 5, fill="#ffe27a", sw=THIN)]
    return L, h2, body + ledger + coins + till, pv


def work_table(p, w=150):
    """Workstation table; its surface centre is 0.62 above the foot line."""
    h = 100
    b = [fill_shadow(w / 2, h - 4, w / 2 - 6, 5),
         rect(16, 48, 14, 48, 5, fill=p.wood_d, sw=SW), rect(w - 30, 48, 14, 48, 5, fill=p.wood_d, sw=SW),
         rect(8, 42, w - 16, 22, 7, fill=p.wood, sw=SW),
         rect(w / 2 - 18, 49, 36, 9, 4, fill=shade(p.wood, -0.15), sw=THIN),
         rect(2, 12, w - 4, 38, 14, fill=p.top, sw=SW),
         path(f"M18 22 L{w - 18} 22", stroke=shade(p.top, 0.45), sw=4)]
    return w, h, b, (0.5, 0)


def hearth(p):
    """Brick hearth that cauldrons, flasks and forges stand on; top 0.36 above the foot line."""
    w, h = 164, 58
    st = p.stone
    b = [fill_shadow(w / 2, h - 4, w / 2 - 4, 5),
         rect(6, 22, w - 12, 32, 12, fill=shade(st, -0.12), sw=SW),
         path("M44 22 L44 38 M82 38 L82 54 M120 22 L120 38 M6 38 L158 38", stroke=shade(st, -0.3), sw=3),
         rect(2, 6, w - 4, 28, 13, fill=st, sw=SW),
         ellipse(w / 2, 20, 46, 7, fill=shade(st, -0.25), stroke=None, opacity=0.55)]
    return w, h, b, (0.5, 0)


def stump(p):
    """Tree stump for the anvil; top 0.44 above the foot line."""
    w, h = 120, 70
    bark = shade(p.wood_d, -0.05)
    b = [fill_shadow(w / 2, h - 4, w / 2 - 4, 5),
         path("M12 26 L10 58 C24 66 96 66 110 58 L108 26 Z", fill=bark, sw=SW),
         path("M34 34 L32 58 M62 38 L62 62 M88 34 L90 58", stroke=shade(bark, -0.3), sw=3),
         ellipse(60, 26, 50, 17, fill=p.top, sw=SW),
         ellipse(60, 26, 32, 10, fill=None, stroke=shade(p.top, -0.2), sw=2.5),
         ellipse(60, 26, 14, 4.5, fill=None, stroke=shade(p.top, -0.2), sw=2.5)]
    return w, h, b, (0.5, 0)


def dais(p):
    """Round stone platform for the magic circle; flat, centred."""
    w, h = 224, 96
    b = [ellipse(w / 2, h / 2 + 6, 106, 40, fill=shade(p.stone, -0.2), sw=SW),
         ellipse(w / 2, h / 2, 106, 40, fill=p.stone, sw=SW),
         ellipse(w / 2, h / 2, 88, 31, fill=shade(p.stone, 0.2), stroke=shade(p.stone, -0.25), sw=3)]
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        b.append(circle(w / 2 + 97 * math.cos(a), h / 2 + 35.5 * math.sin(a), 3.5, fill=p.accent2 if p.night else p.metal,
                        stroke=None))
    return w, h, b, (0.5, 0.5)


def shelf_tall(p, seed=0):
    """Display shelf against a wall, three boards of goods."""
    w, h = 164, 236
    b = [fill_shadow(w / 2, h - 5, w / 2 - 6, 5),
         rect(8, 16, w - 16, h - 24, 12, fill=p.wood_d, sw=SW),
         rect(20, 30, w - 40, h - 50, 6, fill=shade(p.wood_d, -0.25), stroke=None)]
    boards = [92, 158, 220]
    goods = [["#e86b6b", "#6b9be8", "#f2c75c"], ["book"], ["#9be39b", "jar", "#c89bff"]]
    goods = goods[seed % 3:] + goods[:seed % 3]
    for by, row in zip(boards, goods):
        if row == ["book"]:
            xs = [34, 50, 66, 86, 104, 124]
            cs = ["#e57b6b", "#6f8fd6", "#f2c75c", "#7fbf7a", "#c89bff", "#e98b7c"]
            for i, (x, c) in enumerate(zip(xs, cs)):
                b.append(book(x + 2, by - 1, 15, 44 - (i % 3) * 6, c, tilt=-14 if i == 5 else 0))
        else:
            for x, c in zip((44, 82, 120), row):
                b.append(jar(x, by - 1, p.accent) if c == "jar" else bottle(x, by - 1, c))
        b.append(rect(14, by - 2, w - 28, 12, 5, fill=p.top, sw=THIN + 1))
    b += [rect(2, 6, w - 4, 22, 10, fill=p.wood, sw=SW),
          rect(14, h - 18, 18, 12, 4, fill=p.wood_d, sw=THIN), rect(w - 32, h - 18, 18, 12, 4, fill=p.wood_d, sw=THIN)]
    return w, h, b, (0.5, 0)


def shelf_low(p):
    """Low glass display cabinet for the shop floor."""
    w, h = 204, 128
    b = [fill_shadow(w / 2, h - 5, w / 2 - 6, 5),
         rect(8, 34, w - 16, 86, 12, fill=p.wood, sw=SW),
         rect(22, 46, w - 44, 50, 8, fill=p.glass, sw=THIN + 1)]
    for x, c in ((52, "#e86b6b"), (102, "#f2c75c"), (152, "#6b9be8")):
        b.append(bottle(x, 92, c, 0.85))
    b += [path("M30 52 L52 90 M60 52 L74 76", stroke="#ffffff", sw=4, opacity=0.6),
          rect(2, 22, w - 4, 20, 9, fill=p.top, sw=SW),
          bottle(46, 22, p.accent2, 0.8), jar(150, 22, p.accent)]
    return w, h, b, (0.5, 0)


def cushion(p, c=None):
    c = c or p.cloth
    w, h = 120, 76
    b = [fill_shadow(w / 2, h / 2 + 14, 52, 18),
         path("M14 34 C10 14 40 6 60 10 C82 6 112 14 106 36 C112 58 82 68 60 64 C38 68 8 58 14 34 Z", fill=c, sw=SW),
         path("M30 36 C40 30 80 30 90 36", stroke=shade(c, 0.35), sw=4),
         circle(60, 37, 5, fill=shade(c, -0.2), sw=THIN)]
    return w, h, b, (0.5, 0.5)


def cat_bed(p):
    """Oval basket with a blanket: where tired staff curl up."""
    w, h = 168, 108
    rim = p.wood if not p.night else p.accent
    b = [fill_shadow(w / 2, h / 2 + 18, 76, 26),
         ellipse(w / 2, h / 2 + 6, 78, 42, fill=rim, sw=SW),
         ellipse(w / 2, h / 2 + 2, 60, 28, fill=p.cloth2, sw=THIN + 1),
         path("M40 58 C60 72 110 72 128 54 C124 70 100 80 82 80 C62 80 44 72 40 58 Z", fill=p.cloth, sw=THIN),
         path(f"M{w / 2 - 70} {h / 2 + 14} C{w / 2 - 40} {h / 2 + 44} {w / 2 + 40} {h / 2 + 44} {w / 2 + 70} {h / 2 + 14}",
              stroke=shade(rim, -0.2), sw=3)]
    for i in range(7):
        x = w / 2 - 54 + i * 18
        b.append(path(f"M{x} {h / 2 + 28 + abs(3 - i) * -2} l0 10", stroke=shade(rim, -0.25), sw=3))
    return w, h, b, (0.5, 0.5)


def rug(p, w, h, c, c2, fringe=True, oval=False):
    b = []
    if oval:
        b += [ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 6, fill=c, sw=SW),
              ellipse(w / 2, h / 2, w / 2 - 22, h / 2 - 18, fill=None, stroke=c2, sw=6),
              ellipse(w / 2, h / 2, w / 2 - 46, h / 2 - 34, fill=c2, stroke=None, opacity=0.5)]
        return w, h, b, (0.5, 0.5)
    if fringe:
        for x in range(24, int(w) - 20, 14):
            b.append(path(f"M{x} 6 L{x} 16 M{x} {h - 16} L{x} {h - 6}", stroke=shade(c2, -0.1), sw=3))
    b += [rect(8, 14, w - 16, h - 28, 10, fill=c, sw=SW),
          rect(20, 24, w - 40, h - 48, 6, fill=None, stroke=c2, sw=5)]
    n = max(1, int((w - 80) // 70))
    for i in range(n):
        cx = w / 2 + (i - (n - 1) / 2) * 70
        b.append(poly([(cx, h / 2 - 14), (cx + 18, h / 2), (cx, h / 2 + 14), (cx - 18, h / 2)], fill=c2, stroke=None))
    return w, h, b, (0.5, 0.5)


def door_mat(p):
    w, h = 176, 72
    b = [rect(6, 8, w - 12, h - 16, 14, fill=p.accent2 if not p.night else p.accent, sw=SW),
         rect(18, 18, w - 36, h - 36, 8, fill=None, stroke=shade(p.accent2 if not p.night else p.accent, -0.25), sw=3),
         paw(w / 2, h / 2 + 1, 1.05, shade(p.accent2 if not p.night else p.accent, -0.3))]
    return w, h, b, (0.5, 0.5)


def door(p, open_=False):
    """Wall door (to a storeroom or the back); foot on the floor line."""
    w, h = 150, 250
    arch = "M14 244 L14 70 C14 24 136 24 136 70 L136 244 Z"
    inner = "M30 244 L30 76 C30 42 120 42 120 76 L120 244 Z"
    b = [path(arch, fill=p.wood_d, sw=SW)]
    if open_:
        b += [path(inner, fill=shade(p.wood_d, -0.55), sw=THIN + 1),
              path("M30 244 L60 232 L60 88 L30 76 Z", fill=p.wood, sw=SW),
              path("M40 90 L40 230 M50 92 L50 226", stroke=shade(p.wood, -0.2), sw=3),
              ellipse(75, 238, 42, 7, fill="#fff2c8", stroke=None, opacity=0.35)]
    else:
        b += [path(inner, fill=p.wood, sw=SW),
              path("M60 50 L60 244 M90 50 L90 244", stroke=shade(p.wood, -0.2), sw=3),
              rect(34, 96, 82, 12, 4, fill=p.metal, sw=THIN), rect(34, 196, 82, 12, 4, fill=p.metal, sw=THIN),
              circle(106, 152, 8, fill=p.metal, sw=THIN)]
    b.append(rect(6, 238, w - 12, 10, 4, fill=shade(p.wood_d, -0.2), sw=THIN))
    return w, h, b, (0.5, 0)


def gate(p, open_=False):
    """Swing gate in the counter line, where staff step out to the shop floor."""
    w, h = 128, 100
    b = [fill_shadow(w / 2, h - 5, w / 2 - 6, 5),
         rect(4, 16, 18, 80, 7, fill=p.wood_d, sw=SW), rect(w - 22, 16, 18, 80, 7, fill=p.wood_d, sw=SW),
         circle(13, 14, 10, fill=p.top, sw=SW), circle(w - 13, 14, 10, fill=p.top, sw=SW)]
    if open_:
        b += [path("M22 34 L44 26 L44 84 L22 92 Z", fill=p.wood, sw=SW)]
    else:
        b += [path("M22 32 C50 22 78 22 106 32 L106 90 L22 90 Z", fill=p.wood, sw=SW),
              path("M64 46 C58 38 48 44 52 52 L64 64 L76 52 C80 44 70 38 64 46 Z", fill=p.accent2, sw=THIN)]
    return w, h, b, (0.5, 0)


def window(p, w=144, h=156):
    """Wall window with a flower box; hangs on the wall by its centre."""
    glass = p.glass
    b = [rect(6, 8, w - 12, h - 44, 24, fill=p.wood_d, sw=SW),
         rect(18, 20, w - 36, h - 68, 16, fill=glass, sw=THIN + 1)]
    if p.night:
        b += [circle(w * 0.68, 42, 11, fill="#fff6d8", stroke=None),
              poly(star_points(w * 0.32, 50, 7, 3, 4), fill="#ffffff", stroke=None)]
    else:
        b += [path(f"M30 {h - 60} C44 {h - 76} 60 {h - 70} 70 {h - 62} C80 {h - 74} 100 {h - 74} {w - 30} {h - 60} Z",
                   fill="#ffffff", stroke=None, opacity=0.8)]
    b += [path(f"M{w / 2} 20 L{w / 2} {h - 48} M18 {(h - 28) / 2 + 2} L{w - 18} {(h - 28) / 2 + 2}", stroke=p.wood_d, sw=7),
          path(f"M28 {40} L46 {24}", stroke="#ffffff", sw=5, opacity=0.7)]
    box_y = h - 40
    for i, x in enumerate(range(24, int(w) - 20, 22)):
        c = [p.accent2, "#ffffff", p.cloth][i % 3]
        b += [leaf(x + 4, box_y - 6, 10, 6, -30 + i * 20, p.accent if not p.night else "#7fbf7a"),
              circle(x + 8, box_y - 12, 6, fill=c, sw=2.5)]
    b.append(rect(8, box_y, w - 16, 30, 9, fill=p.wood, sw=SW))
    return w, h, b, (0.5, 0.5)


def plant_pot(p):
    w, h = 96, 136
    pot = "#d98a5f"
    b = [fill_shadow(w / 2, h - 5, 34, 5)]
    for cx, cy, rx, ry, rot in ((30, 52, 24, 13, -50), (66, 48, 24, 13, 50), (48, 30, 22, 12, -90),
                                (24, 76, 22, 12, -15), (72, 74, 22, 12, 15)):
        b.append(leaf(cx, cy, rx, ry, rot, p.accent if not p.night else "#7fbf7a"))
    b += [path("M22 86 L28 128 C36 134 60 134 68 128 L74 86 Z", fill=pot, sw=SW),
          rect(16, 80, 64, 16, 6, fill=shade(pot, 0.15), sw=SW)]
    return w, h, b, (0.5, 0)


def plant_tall(p):
    w, h = 116, 214
    pot = "#c97a52" if not p.night else "#8e6498"
    green = "#7fbf7a" if p.night else p.accent
    b = [fill_shadow(w / 2, h - 5, 40, 6),
         path("M58 150 C56 110 52 80 58 30", stroke=shade(green, -0.45), sw=6)]
    for i, (cx, cy, rot) in enumerate(((36, 40, -40), (80, 30, 40), (30, 78, -20), (86, 72, 25), (38, 116, -10),
                                        (80, 112, 15), (58, 18, -85))):
        b.append(leaf(cx, cy, 30, 14, rot, shade(green, -0.08 if i % 2 else 0.05)))
    b += [path("M28 152 L36 206 C46 212 70 212 80 206 L88 152 Z", fill=pot, sw=SW),
          rect(22, 146, 72, 18, 7, fill=shade(pot, 0.15), sw=SW)]
    return w, h, b, (0.5, 0)


def wall_lamp(p):
    w, h = 68, 100
    b = [rect(28, 60, 12, 34, 4, fill=p.metal, sw=THIN + 1), path("M34 70 L52 62", stroke=INK, sw=THIN),
         circle(34, 38, 30, fill="#fff2b8", stroke=None, opacity=0.35),
         path("M16 22 L52 22 L46 56 L22 56 Z", fill="#ffe08a", sw=SW),
         rect(12, 12, 44, 12, 5, fill=p.metal, sw=THIN + 1), rect(18, 54, 32, 10, 4, fill=p.metal, sw=THIN + 1)]
    return w, h, b, (0.5, 0.5)


def hanging_lamp(p):
    """Lamp on a chain from the ceiling; pivot at the top of the chain."""
    w, h = 96, 168
    b = [path("M48 0 L48 70", stroke=INK, sw=THIN), circle(48, 120, 44, fill="#fff2b8", stroke=None, opacity=0.3)]
    for y in range(6, 70, 14):
        b.append(ellipse(48, y, 4, 6, fill=None, stroke=INK, sw=2.5))
    b += [path("M20 106 C20 80 76 80 76 106 Z", fill=p.accent if not p.night else p.accent2, sw=SW),
          ellipse(48, 110, 18, 12, fill="#fff3c0", sw=THIN), rect(40, 70, 16, 12, 4, fill=p.metal, sw=THIN)]
    return w, h, b, (0.5, 1.0)


def lantern(p):
    w, h = 70, 128
    b = [fill_shadow(w / 2, h - 5, 26, 5), circle(35, 64, 30, fill="#fff2b8", stroke=None, opacity=0.35),
         rect(14, 40, 42, 54, 10, fill="#ffe08a", sw=SW),
         path("M35 48 C28 60 30 72 35 78 C40 72 42 60 35 48 Z", fill="#ff9a3c", stroke=None),
         path("M24 40 L24 94 M46 40 L46 94", stroke=INK, sw=THIN),
         path("M10 40 L35 18 L60 40 Z", fill=p.metal, sw=SW), circle(35, 12, 7, fill=None, stroke=INK, sw=THIN),
         rect(10, 92, 50, 14, 5, fill=p.metal, sw=SW), rect(18, 104, 34, 18, 4, fill=p.wood_d, sw=THIN)]
    return w, h, b, (0.5, 0)


def crate(p, w=96, h=96, x0=0, y0=0, shadow=True):
    c = p.wood
    b = [fill_shadow(x0 + w / 2, y0 + h - 5, w / 2 - 4, 5)] if shadow else []
    b += [rect(x0 + 6, y0 + 6, w - 12, h - 14, 8, fill=c, sw=SW),
          rect(x0 + 16, y0 + 16, w - 32, h - 34, 4, fill=shade(c, -0.08), stroke=shade(c, -0.3), sw=3),
          path(f"M{x0 + 18} {y0 + 18} L{x0 + w - 18} {y0 + h - 20}", stroke=shade(c, -0.3), sw=7),
          path(f"M{x0 + 18} {y0 + 18} L{x0 + w - 18} {y0 + h - 20}", stroke=shade(c, 0.2), sw=3)]
    return w, h, b, (0.5, 0)


def crate_stack(p):
    w, h = 156, 160
    b = [fill_shadow(w / 2, h - 5, w / 2 - 6, 6)]
    b += crate(p, 78, 78, 0, 78, False)[2] + crate(p, 78, 78, 76, 78, False)[2] + crate(p, 80, 80, 36, 0, False)[2]
    return w, h, b, (0.5, 0)


def barrel(p):
    w, h = 96, 128
    c = p.wood
    b = [fill_shadow(w / 2, h - 5, 40, 6),
         path("M14 22 C6 50 6 86 14 114 C34 124 62 124 82 114 C90 86 90 50 82 22 Z", fill=c, sw=SW),
         path("M34 24 C30 56 30 86 34 118 M62 24 C66 56 66 86 62 118", stroke=shade(c, -0.25), sw=3),
         path("M9 46 C34 54 62 54 87 46 M9 92 C34 100 62 100 87 92", stroke=shade(p.metal, -0.3), sw=7),
         ellipse(48, 22, 34, 12, fill=p.top, sw=SW),
         ellipse(48, 22, 22, 6, fill=None, stroke=shade(p.top, -0.2), sw=2.5)]
    return w, h, b, (0.5, 0)


def sack(p):
    w, h = 92, 96
    c = "#e6d2a8"
    b = [fill_shadow(w / 2, h - 5, 38, 6),
         path("M24 36 C6 56 8 86 24 90 C40 94 54 94 70 90 C86 86 88 56 70 36 Z", fill=c, sw=SW),
         path("M32 22 L40 36 L54 36 L62 22 C56 28 38 28 32 22 Z", fill=c, sw=SW),
         path("M36 36 L58 36", stroke=p.cloth, sw=6), paw(47, 66, 0.9, shade(c, -0.25))]
    return w, h, b, (0.5, 0)


def delivery_hatch(p):
    """Hand-over hatch in the partition: the product waits on its sill, 0.74
    above the foot line; producers fill it from behind, cashers take from the front."""
    w, h = 196, 168
    b = [rect(10, 20, 20, 140, 6, fill=p.wood_d, sw=SW), rect(w - 30, 20, 20, 140, 6, fill=p.wood_d, sw=SW),
         rect(30, 34, w - 60, 70, 4, fill=shade(p.wall, -0.35), stroke=None),
         path(f"M4 34 L{w / 2} 2 L{w - 4} 34 Z", fill=p.accent, sw=SW),
         path(f"M24 30 L{w / 2} 12 L{w - 24} 30", stroke=shade(p.accent, 0.35), sw=4),
         rect(2, 96, w - 4, 22, 9, fill=p.top, sw=SW),
         path(f"M16 103 L{w - 16} 103", stroke=shade(p.top, 0.45), sw=4),
         rect(34, 118, w - 68, 42, 6, fill=p.wood, sw=SW),
         path(f"M{w / 2} 118 L{w / 2} 160", stroke=shade(p.wood, -0.25), sw=3),
         # the bell producers ring when something is ready
         path(f"M{w - 50} 96 C{w - 50} 80 {w - 30} 80 {w - 30} 96 Z", fill=p.metal, sw=THIN + 1),
         circle(w - 40, 78, 4, fill=p.metal, sw=2.5)]
    return w, h, b, (0.5, 0)


def wait_spot(p):
    """Where a customer stands in line: a soft paw mark on the floor."""
    w, h = 104, 52
    mark = INK
    b = [ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, fill=mark, stroke=None, opacity=0.07),
         ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 4, fill=None, stroke=mark, sw=3,
                 extra={"stroke_dasharray": "10 9", "opacity": 0.28}),
         group([paw(w / 2, h / 2 + 2, 0.85, mark)], transform=f"translate({w / 2} {h / 2}) scale(1 0.7) translate({-w / 2} {-h / 2})",
               opacity=0.22)]
    return w, h, b, (0.5, 0.5)


def queue_rope_foot(lay):
    """Where the rope sprite's bottom-left corner stands."""
    runs = lay["queue_rope"]
    return (round(min(x for run in runs for x, _ in run) - 0.2, 3), round(min(y for run in runs for _, y in run) - 0.12, 3))


def queue_rope(p, lay):
    """Brass posts with a sagging mooring rope along the turns of the waiting line,
    one sprite whose bottom-left corner is listed as its foot."""
    runs = lay["queue_rope"]
    post_h, base_r = 62, 13
    x0, y0 = queue_rope_foot(lay)
    w = px(max(x for run in runs for x, _ in run) - x0 + 0.2)
    h = px(max(y for run in runs for _, y in run) - y0) + post_h + 16

    def at(x, y):
        return px(x - x0), h - px(y - y0)

    rope, posts = [], []
    for run in runs:
        tops = [(cx, cy - post_h) for cx, cy in (at(x, y) for x, y in run)]
        for (ax, ay), (bx, by) in zip(tops, tops[1:]):
            # across: the rope droops; away from the eye: it bows a little to the side
            if abs(bx - ax) > abs(by - ay):
                cx, cy = (ax + bx) / 2, max(ay, by) + 20
            else:
                cx, cy = (ax + bx) / 2 + 10, (ay + by) / 2 + 6
            d = f"M{ax} {ay + 6} Q{cx} {cy} {bx} {by + 6}"
            rope += [path(d, fill="none", stroke=INK, sw=9), path(d, fill="none", stroke=p.cloth, sw=5)]
        for x, y in run:
            cx, cy = at(x, y)
            posts += [ellipse(cx, cy - 3, base_r, base_r * 0.45, fill=shade(p.metal, -0.2), sw=THIN),
                      rect(cx - 4, cy - post_h, 8, post_h - 3, 3, fill=p.metal, sw=THIN),
                      circle(cx, cy - post_h - 3, 7, fill=p.metal, sw=THIN)]
    # posts first, so the rope hangs in front of the posts it passes
    return w, h, posts + rope, (0, 0)


def sign(p, emblem):
    """Hanging shop sign with the stage's emblem (no words, so every language reads it)."""
    w, h = 320, 150
    b = [path("M70 0 L70 36 M250 0 L250 36", stroke=INK, sw=THIN + 1),
         rect(60, 0, 200, 10, 4, fill=p.metal, sw=THIN),
         rect(10, 30, w - 20, h - 40, 40, fill=p.wood, sw=SW),
         rect(24, 42, w - 48, h - 64, 30, fill=p.top, stroke=shade(p.wood, -0.2), sw=3)]
    cx, cy = w / 2, 30 + (h - 40) / 2
    b += emblem(p, cx, cy)
    for sx in (44, w - 44):
        b.append(poly(star_points(sx, cy, 11, 5, 5), fill=p.accent2, sw=THIN))
    return w, h, b, (0.5, 0.5)


def emblem_potion(p, cx, cy):
    return [circle(cx, cy + 8, 26, fill="#e86b6b", sw=SW), rect(cx - 9, cy - 36, 18, 22, 5, fill="#ffd1d1", sw=THIN + 1),
            rect(cx - 12, cy - 44, 24, 12, 4, fill="#b98a5a", sw=THIN + 1),
            circle(cx - 9, cy, 7, fill="#ffffff", stroke=None, opacity=0.7)]


def emblem_awning(p, cx, cy):
    out = []
    for i in range(5):
        x = cx - 60 + i * 24
        out.append(path(f"M{x} {cy - 20} L{x + 24} {cy - 20} L{x + 24} {cy + 6} C{x + 24} {cy + 20} {x} {cy + 20} {x} {cy + 6} Z",
                        fill=p.cloth if i % 2 == 0 else "#ffffff", sw=THIN + 1))
    out.append(rect(cx - 64, cy - 28, 128, 12, 5, fill=p.wood_d, sw=THIN + 1))
    return out


def emblem_star(p, cx, cy):
    return [path(f"M{cx - 40} {cy + 26} L{cx} {cy - 44} L{cx + 40} {cy + 26} Z", fill="#6c4877", sw=SW),
            poly(star_points(cx, cy + 4, 16, 7, 5), fill=p.accent, sw=THIN),
            ellipse(cx, cy + 28, 50, 9, fill="#6c4877", sw=SW)]


def emblem_shield(p, cx, cy):
    return [path(f"M{cx - 42} {cy + 36} L{cx + 42} {cy - 40}", stroke="#c9ced6", sw=9),
            path(f"M{cx + 42} {cy + 36} L{cx - 42} {cy - 40}", stroke="#c9ced6", sw=9),
            path(f"M{cx - 30} {cy - 32} L{cx + 30} {cy - 32} L{cx + 30} {cy + 2} C{cx + 30} {cy + 24} {cx} {cy + 38} {cx} {cy + 38} "
                 f"C{cx} {cy + 38} {cx - 30} {cy + 24} {cx - 30} {cy + 2} Z", fill=p.accent, sw=SW),
            poly(star_points(cx, cy - 2, 12, 5, 5), fill=p.accent2, sw=THIN)]


def emblem_anchor(p, cx, cy):
    return [circle(cx, cy - 32, 9, fill=None, stroke=INK, sw=THIN + 2),
            path(f"M{cx} {cy - 22} L{cx} {cy + 34} M{cx - 22} {cy - 12} L{cx + 22} {cy - 12}", stroke=INK, sw=9),
            path(f"M{cx - 34} {cy + 6} C{cx - 30} {cy + 32} {cx + 30} {cy + 32} {cx + 34} {cy + 6}", stroke=INK, sw=9),
            path(f"M{cx} {cy - 22} L{cx} {cy + 34} M{cx - 22} {cy - 12} L{cx + 22} {cy - 12}", stroke=p.metal, sw=4),
            path(f"M{cx - 34} {cy + 6} C{cx - 30} {cy + 32} {cx + 30} {cy + 32} {cx + 34} {cy + 6}", stroke=p.metal, sw=4)]


def emblem_crown(p, cx, cy):
    return [path(f"M{cx - 40} {cy + 22} L{cx - 46} {cy - 22} L{cx - 22} {cy} L{cx} {cy - 34} L{cx + 22} {cy} "
                 f"L{cx + 46} {cy - 22} L{cx + 40} {cy + 22} Z", fill=p.accent2, sw=SW),
            rect(cx - 42, cy + 18, 84, 16, 6, fill=shade(p.accent2, -0.15), sw=THIN + 1),
            circle(cx, cy + 4, 7, fill=p.accent, sw=THIN), circle(cx - 46, cy - 24, 6, fill=p.accent, sw=THIN),
            circle(cx + 46, cy - 24, 6, fill=p.accent, sw=THIN), circle(cx, cy - 36, 6, fill=p.accent, sw=THIN)]


def emblem_wheel(p, cx, cy):
    out = []
    for a in range(0, 360, 45):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        out.append(path(f"M{cx + 10 * ca:.1f} {cy + 10 * sa:.1f} L{cx + 44 * ca:.1f} {cy + 44 * sa:.1f}", stroke=INK, sw=10))
        out.append(path(f"M{cx + 10 * ca:.1f} {cy + 10 * sa:.1f} L{cx + 44 * ca:.1f} {cy + 44 * sa:.1f}", stroke=p.wood, sw=5))
    out += [circle(cx, cy, 30, fill=None, stroke=INK, sw=13), circle(cx, cy, 30, fill=None, stroke=p.wood, sw=7),
            circle(cx, cy, 10, fill=p.metal, sw=THIN + 1)]
    return out


EMBLEMS = {1: emblem_potion, 2: emblem_awning, 3: emblem_star, 4: emblem_shield, 5: emblem_anchor, 6: emblem_crown,
           7: emblem_wheel}


# ---- stage layouts (world units, y up) ------------------------------------------------------------
# The room shell: interior half width `half`, wall thickness `t`, the front
# wall line F (the floor's bottom edge), the back wall's foot W and height.
# Everything else is where the kit stands; docs/stage-art.md is written from this.

X4 = [-2.4, -0.8, 0.8, 2.4]          # an island of four, side aisles either side
X5 = [-3.2, -1.6, 0.0, 1.6, 3.2]     # an island of five, narrower aisles
X6 = [-4.0, -2.4, -0.8, 0.8, 2.4, 4.0]  # a row against the back wall

# Rows of stations, nearest the counter first (the first products, unlocked first,
# stand where the player looks); `dais`: spots kept for magic-circle products.
# `hall[i]` is the staff walkway in front of row i; side aisles join them.
LAYOUTS = {
    1: dict(half=4.6, t=0.35, F=-7.0, W=4.6, wall_h=3.0, bottom=-9.6, top=9.6,
            counter=(-1.6, 6.0), slot_xs=[-1.9, 1.9], rows=3, aisle=-5.8, street=-10.2, hall=[0.9],
            rest=[(-3.8, -0.1), (3.8, -0.1)], rest_bed="Cushion",
            station_rows=[(3.7, [-3.75, -2.25, -0.75, 0.75, 2.25, 3.75])],
            windows=[-3.0, 3.0], sign=(0, 6.55), wall_lamps=[-4.2, 4.2],
            decor=[("PlantPot", -3.85, -2.35), ("PlantPot", 3.85, -2.35), ("Plant", -4.0, -4.6), ("DisplayCase", -3.45, -6.3),
                   ("DisplayCase", 3.45, -6.3), ("Barrel", -4.05, 1.6), ("CrateStack", 3.75, 1.45),
                   ("RugRunner", 0, -4.9), ("DoorMat", 0, -6.45)]),
    2: dict(half=5.0, t=0.35, F=-9.0, W=7.2, wall_h=3.4, bottom=-11.4, top=12.4,
            counter=(-3.0, 7.0), slot_xs=[-2.4, 0.0, 2.4], rows=3, aisle=-7.3, street=-12.2, hall=[-0.6, 4.6],
            rest=[(-4.15, -1.25), (4.15, -1.25)],
            station_rows=[(1.6, X4), (6.3, [-3.0, -1.0, 1.0, 3.0])],
            windows=[-4.0, 4.0], sign=(0, 9.15), wall_lamps=[-2.0, 2.0],
            decor=[("PlantPot", -4.35, -3.75), ("PlantPot", 4.35, -3.75), ("DisplayCase", -3.9, -8.4),
                   ("DisplayCase", 3.9, -8.4), ("Shelf", -4.15, -6.6), ("Shelf", 4.15, -6.6),
                   ("Crate", -4.45, 6.2), ("Barrel", 4.45, 6.1), ("RugLong", 0, 4.6),
                   ("RugRunner", 0, -5.4), ("DoorMat", 0, -8.45)]),
    3: dict(half=5.0, t=0.35, F=-10.0, W=7.6, wall_h=3.6, bottom=-12.4, top=13.2,
            counter=(-3.6, 7.0), slot_xs=[-2.4, 0.0, 2.4], rows=4, aisle=-9.2, street=-13.2, hall=[-1.2, 4.8],
            rest=[(-4.15, -1.85), (4.15, -1.85)],
            station_rows=[(1.4, X4), (6.7, X6)],
            windows=[-3.0, 3.0], sign=(0, 9.7), wall_lamps=[-1.8, 1.8],
            decor=[("PlantPot", -4.35, -4.35), ("PlantPot", 4.35, -4.35), ("DisplayCase", -3.9, -9.4),
                   ("DisplayCase", 3.9, -9.4), ("CrateStack", -4.2, -7.5), ("Barrel", 4.45, -7.4),
                   ("Sack", 4.45, -6.1), ("RugLong", 0, 4.8), ("RugRound", 0, -6.6), ("DoorMat", 0, -9.45)]),
    4: dict(half=5.0, t=0.35, F=-10.0, W=11.0, wall_h=3.8, bottom=-12.4, top=16.6,
            counter=(-3.6, 7.0), slot_xs=[-2.4, 0.0, 2.4], rows=4, aisle=-9.2, street=-13.2, hall=[-1.2, 4.8, 9.0],
            rest=[(-4.15, -1.85), (4.15, -1.85)],
            station_rows=[(1.4, X4), (6.0, X4), (10.1, [-3.0, -1.0, 1.0, 3.0])], dais=[(10.1, -3.0), (10.1, 3.0)],
            windows=[-3.0, 3.0], sign=(0, 13.25), wall_lamps=[-1.0, 1.0], banners=[-4.3, 4.3],
            decor=[("PlantPot", -4.35, -4.35), ("PlantPot", 4.35, -4.35), ("DisplayCase", -3.9, -9.4),
                   ("DisplayCase", 3.9, -9.4), ("Shelf", -4.15, -7.3), ("Shelf", 4.15, -7.3),
                   ("RugLong", 0, 4.8), ("RugLong", 0, 9.0), ("RugLong", 0, -6.5), ("DoorMat", 0, -9.45)]),
    5: dict(half=5.0, t=0.35, F=-10.5, W=11.8, wall_h=3.6, bottom=-12.8, top=17.2,
            counter=(-4.2, 7.0), slot_xs=[-2.4, 0.0, 2.4], rows=4, aisle=-9.8, street=-13.6, hall=[1.4, 6.0, 9.8],
            casher_hall=-2.2, partition=-1.0, hatches=[-1.8, 1.8],
            rest=[(-4.15, 1.2), (4.15, 1.2)], rest_casher=[(-4.15, -2.45), (4.15, -2.45)], till=True,
            station_rows=[(2.6, X4), (7.2, X4), (10.9, [-3.0, -1.0, 1.0, 3.0])],
            windows=[-3.0, 3.0], sign=(0, 13.6), wall_lamps=[-1.0, 1.0], banners=[-4.3, 4.3],
            decor=[("PlantPot", -4.35, -4.95), ("PlantPot", 4.35, -4.95), ("DisplayCase", -3.9, -9.9),
                   ("DisplayCase", 3.9, -9.9), ("Shelf", -4.15, -7.9), ("Shelf", 4.15, -7.9),
                   ("RugLong", 0, 6.0), ("RugLong", 0, 9.8), ("RugLong", 0, -7.0), ("DoorMat", 0, -9.95)]),
    # cargo customers order at one window, wait single file, and are paid at the counter
    6: dict(half=5.0, t=0.35, F=-10.5, W=16.4, wall_h=3.6, bottom=-12.8, top=21.8,
            counter=(-4.2, 7.0), slot_xs=[-2.4, 0.0, 2.4], rows=1, aisle=-9.0, street=-13.6, hall=[1.4, 6.0, 10.6, 15.0],
            casher_hall=-2.2, partition=-1.0, hatches=[-1.8, 1.8],
            # the line's places as (x, queue row): it snakes back through the rows like the other shops' queues
            order_point=(-2.4, -4.5), queue_places=[(0.0, 0), (2.4, 0), (2.4, 1), (2.4, 2), (0.9, 2)],
            queue_exit=(-1.0, -5.8),
            # brass posts and a mooring rope fencing the line's turns (runs of posts as x, queue row, offset from it)
            queue_rope_posts=[[(0.7, 0, -0.85), (1.6, 0, -0.85), (1.6, 2, 0.75), (0.5, 2, 0.75)],
                              [(3.3, 0, -0.4), (3.3, 1, -0.3), (3.3, 2, -0.3)]],
            rest=[(-4.15, 1.2), (4.15, 1.2)], rest_casher=[(-4.15, -2.45), (4.15, -2.45)], till=True,
            station_rows=[(2.6, X5), (7.2, X5), (11.8, X4), (15.5, [-3.0, -1.0, 1.0, 3.0])], dais=[(15.5, -3.0), (15.5, 3.0)],
            windows=[-3.6, 0.0, 3.6], sign=(0, 18.3), wall_lamps=[-1.8, 1.8],
            decor=[("CrateStack", -4.2, -7.9), ("Barrel", -4.45, -9.6), ("Sack", 4.45, -9.6), ("Crate", 4.45, -8.6),
                   ("PlantPot", -4.35, -4.95), ("RugLong", 0, 6.0), ("RugLong", 0, 10.6), ("DoorMat", 0, -9.95)]),
    7: dict(half=5.0, t=0.35, F=-10.5, W=16.4, wall_h=4.0, bottom=-12.8, top=22.2,
            counter=(-4.2, 7.0), slot_xs=[-2.4, 0.0, 2.4], rows=4, aisle=-9.8, street=-13.6, hall=[1.4, 6.0, 10.6, 15.0],
            casher_hall=-2.2, partition=-1.0, hatches=[-1.6, 1.6],
            rest=[(-4.15, 1.2), (4.15, 1.2)], rest_casher=[], till=True,
            # the cashers brew the lucky potion themselves, at hearths either end of their walkway;
            # the first (with the label) on the right, clear of the screen's side buttons
            casher_made=["LuHpPotion"], casher_spots=[(-1.6, 3.7), (-1.6, -3.7)],
            station_rows=[(2.6, X4), (7.2, X4), (11.8, X4), (15.5, [-3.0, -1.0, 1.0, 3.0])], dais=[(15.5, -3.0), (15.5, 3.0)],
            windows=[-3.0, 3.0], sign=(0, 18.4), wall_lamps=[-4.3, 0.0, 4.3],
            decor=[("PlantPot", -4.35, -4.95), ("PlantPot", 4.35, -4.95), ("DisplayCase", -3.9, -9.9),
                   ("DisplayCase", 3.9, -9.9), ("Shelf", -4.15, -7.9), ("Shelf", 4.15, -7.9),
                   ("RugLong", 0, 6.0), ("RugLong", 0, 10.6), ("RugRound", 0, -7.0), ("DoorMat", 0, -9.95)]),
}

def _lower(lay, dy):
    """The room moved down by dy inside fixed edges."""
    out = dict(lay)
    for k in ("F", "W", "aisle", "street", "partition", "casher_hall"):
        if k in out:
            out[k] = round(out[k] - dy, 3)
    out["counter"] = (round(lay["counter"][0] - dy, 3), lay["counter"][1])
    out["hall"] = [round(h - dy, 3) for h in lay["hall"]]
    for k in ("rest", "rest_casher", "queue", "dais"):
        if k in out:
            out[k] = [(a, round(b - dy, 3)) if k != "dais" else (round(a - dy, 3), b) for a, b in out[k]]
    out["station_rows"] = [(round(y - dy, 3), xs) for y, xs in lay["station_rows"]]
    out["sign"] = (lay["sign"][0], round(lay["sign"][1] - dy, 3))
    out["decor"] = [(n, x, round(y - dy, 3)) for n, x, y in lay["decor"]]
    return out


# The top of the view sits under the coin and progress bars (about 3.5 units):
# the one-screen shop sits low enough to show its back wall, and taller ones
# scroll far enough to show theirs.
HUD_TOP = 3.4
LAYOUTS[1] = _lower(LAYOUTS[1], 1.2)
for _sid, _lay in LAYOUTS.items():
    if _sid > 1:
        _lay["top"] = round(_lay["W"] + _lay["wall_h"] + HUD_TOP, 3)


PRODUCT_NAMES = ["HPPotion", "MPPotion", "Scroll", "CurePotion", "Glove", "IronSword", "Shield", "Armor", "MedHPPotion",
                 "Paper", "HighHpPotion", "HighMpPotion", "Blade", "Book", "Rune", "StaminaPotion", "Axe", "Cape",
                 "Helmet", "HolyWater", "Ring", "LuHpPotion", "LuMpPotion", "ExpBlade", "ExpShield", "RareScroll",
                 "ExpBook", "RareRune", "WitchHat", "Wand", "Necklace"]
PRODUCT_ID = {n: i + 1 for i, n in enumerate(PRODUCT_NAMES)}

# What each product's station stands on: cauldrons, flasks and forges on a hearth,
# anvils on a stump, small tools on a workbench, magic circles on a dais, the
# shield bench on the floor.
BASE_OF = {
    "HPPotion": "Hearth", "MedHPPotion": "Hearth", "StaminaPotion": "Hearth", "MPPotion": "Hearth",
    "HighMpPotion": "Hearth", "LuMpPotion": "Hearth", "HolyWater": "Hearth", "CurePotion": "Hearth",
    "HighHpPotion": "Hearth", "LuHpPotion": "Hearth", "IronSword": "Hearth", "Blade": "Hearth", "Axe": "Hearth",
    "ExpBlade": "Hearth", "Armor": "Stump", "Helmet": "Stump", "Shield": "Floor", "ExpShield": "Floor",
    "Scroll": "Workbench", "RareScroll": "Workbench", "Glove": "Workbench", "Cape": "Workbench",
    "WitchHat": "Workbench", "Paper": "Workbench", "Book": "Workbench", "ExpBook": "Workbench",
    "Ring": "Workbench", "Necklace": "Workbench", "Wand": "Workbench", "Rune": "Dais", "RareRune": "Dais",
}
CONFIG_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "Configs", "Stages"))


def stage_name(sid):
    with open(os.path.join(CONFIG_DIR, f"{sid}.json"), encoding="utf-8") as f:
        return json.load(f)["name"]


def stage_products(sid):
    """The stage's products in configuration order."""
    with open(os.path.join(CONFIG_DIR, f"{sid}.json"), encoding="utf-8") as f:
        return [PRODUCT_NAMES[p["product"] - 1] for p in json.load(f)["products"]]


def station_plan(sid, per=2):
    """[(product, base, index, x, y)]: two stations per product, in configuration order."""
    lay = LAYOUTS[sid]
    kept = set(lay.get("dais", []))
    spots = [(y, x) for y, xs in lay["station_rows"] for x in xs]
    free = [s for s in spots if s not in kept]
    dais = [s for s in spots if s in kept]
    casher = list(lay.get("casher_spots", []))
    plan = []
    for name in stage_products(sid):
        base = BASE_OF[name]
        if made_by_cashers(sid, name):
            pool = casher
        else:
            pool = dais if base == "Dais" and dais else (free if free else dais)
        for k in range(per):
            if not pool:
                raise SystemExit(f"stage {sid}: no room for {name}'s station {k}")
            y, x = pool.pop(0)
            plan.append((name, base, k, x, y))
    return plan


def made_by_cashers(sid, name):
    """Whether the cashers make this product themselves, at stations on their side of the partition."""
    return name in LAYOUTS[sid].get("casher_made", [])


# Furniture a station stands on, and how far above its foot the tool's own foot goes.
STATION_BASE = {"Hearth": 0.3, "Workbench": 0.56, "Stump": 0.4, "Dais": 0.0, "Floor": 0.0}


def counter_geometry(lay):
    c, length = lay["counter"]
    return dict(y=c, length=length, customer=c - 0.3, staff=c + 1.0, tip=c + 0.92)


# A waiting cat is about 1.6 tall from paws to ear tips: one row behind another
# leaves only the ears of the cat behind over the paws of the cat ahead.
QUEUE_STEP = 1.45


def queue_row_y(lay, row):
    """Where the customers of queue row `row` stand (row 0 at the counter)."""
    return round(counter_geometry(lay)["customer"] - row * QUEUE_STEP, 3)


# A single-file line keeps the rows' spacing, and its rope posts move with it.
for _lay in LAYOUTS.values():
    if "queue_places" in _lay:
        _lay["queue"] = [(x, queue_row_y(_lay, row)) for x, row in _lay["queue_places"]]
        _lay["queue_rope"] = [[(x, round(queue_row_y(_lay, row) + dy, 3)) for x, row, dy in run]
                              for run in _lay["queue_rope_posts"]]


# ---- room shells ----------------------------------------------------------------------------------

def px(v):
    return round(v * 100, 1)


def floor_pattern(sid, p, x0, x1, y0, y1):
    """Floor fill of the interior rectangle (px, y down)."""
    out = [rect(x0, y0, x1 - x0, y1 - y0, 0, fill=p.floor, stroke=None)]
    seam = dict(stroke=shade(p.floor, -0.28), sw=3)
    if sid in (1, 3, 5, 7):
        ph = 50 if sid not in (5, 7) else 44
        i = 0
        y = y1
        while y > y0:
            top = max(y0, y - ph)
            if i % 2:
                out.append(rect(x0, top, x1 - x0, y - top, 0, fill=p.floor2, stroke=None))
            out.append(path(f"M{x0} {top} L{x1} {top}", **seam))
            off = [90, 230, 160][i % 3]
            x = x0 + off
            while x < x1 - 20:
                out.append(path(f"M{x} {top} L{x} {y}", **seam))
                if sid in (5, 7):
                    out += [circle(x - 9, top + 11, 2.5, fill=shade(p.floor, -0.35), stroke=None),
                            circle(x + 9, y - 11, 2.5, fill=shade(p.floor, -0.35), stroke=None)]
                x += 300
            if sid == 3 and i % 4 == 1:
                sx = x0 + 140 + (i * 170) % max(1, int(x1 - x0 - 280))
                out.append(poly(star_points(sx, (top + y) / 2, 11, 5, 5), fill=p.accent, stroke=None, opacity=0.55))
            y -= ph
            i += 1
    elif sid in (2, 6):
        size = 80 if sid == 2 else 60
        cols = int((x1 - x0) // size) + 1
        rows = int((y1 - y0) // size) + 1
        for r_ in range(rows):
            for c_ in range(cols):
                if (r_ + c_) % 2:
                    x, y = x0 + c_ * size, y1 - (r_ + 1) * size
                    out.append(rect(x, max(y0, y), min(size, x1 - x), min(size, y + size - max(y0, y)), 0,
                                    fill=p.floor2, stroke=None))
        for c_ in range(1, cols):
            out.append(path(f"M{x0 + c_ * size} {y0} L{x0 + c_ * size} {y1}", stroke=shade(p.floor, -0.2), sw=2))
        for r_ in range(1, rows):
            out.append(path(f"M{x0} {y1 - r_ * size} L{x1} {y1 - r_ * size}", stroke=shade(p.floor, -0.2), sw=2))
    else:
        # flagstones in staggered courses
        ch = 90
        i = 0
        y = y1
        while y > y0:
            top = max(y0, y - ch)
            x = x0 - (60 if i % 2 else 0)
            j = 0
            while x < x1:
                w = [140, 120, 160][(i + j) % 3]
                a, b_ = max(x0, x + 4), min(x1, x + w - 4)
                if b_ - a > 10:
                    out.append(rect(a, top + 4, b_ - a, y - top - 8, 14,
                                    fill=p.floor if (i + j) % 3 else p.floor2, stroke=shade(p.floor, -0.3), sw=3))
                x += w
                j += 1
            y -= ch
            i += 1
    return out


def room_floor(sid, p, lay):
    t, half = lay["t"], lay["half"]
    W, H = px(2 * (half + t)), px(lay["W"] - lay["F"])
    x0, x1 = px(t), px(t + 2 * half)
    b = floor_pattern(sid, p, x0, x1, 0, H)
    # soft contact shadows along the walls
    b += [rect(x0, 0, x1 - x0, 26, 0, fill=INK, stroke=None, opacity=0.14),
          rect(x0, 0, 18, H, 0, fill=INK, stroke=None, opacity=0.1),
          rect(x1 - 18, 0, 18, H, 0, fill=INK, stroke=None, opacity=0.1)]
    # the side walls, seen from above
    for x in (0, x1):
        b.append(rect(x + 2, -6, px(t) - 4, H + 12, 8, fill=p.cap, sw=SW))
        b.append(path(f"M{x + px(t) / 2} 10 L{x + px(t) / 2} {H - 10}", stroke=shade(p.cap, 0.25), sw=4))
    return W, H, b, (0.5, 0)


def wall_face(sid, p, W, H, t, x0, x1):
    """The back wall's face between the side walls."""
    b = [rect(x0, 0, x1 - x0, H, 0, fill=p.wall, stroke=None)]
    wain_h = 90
    if sid == 1:
        for x in range(int(x0) + 40, int(x1), 80):
            b.append(circle(x, 60 + (x // 80 % 2) * 50, 5, fill=p.wall_d, stroke=None))
            b.append(circle(x + 40, 160 + (x // 80 % 2) * 40, 4, fill=p.wall_d, stroke=None))
    elif sid == 2:
        beam = p.wood_d
        for x in range(int(x0) + 120, int(x1) - 60, 250):
            b.append(rect(x - 12, 36, 24, H - wain_h - 36, 0, fill=beam, sw=THIN + 1))
        b.append(rect(x0, H - wain_h - 150, x1 - x0, 22, 0, fill=beam, sw=THIN + 1))
    elif sid == 3:
        for i, x in enumerate(range(int(x0) + 50, int(x1), 110)):
            y = 80 + (i % 3) * 60
            b.append(poly(star_points(x, y, 10, 4, 5), fill=p.accent, stroke=None, opacity=0.75))
            if i % 2:
                b.append(path(f"M{x + 44} {y + 70} a12 12 0 1 0 10 -16 a9 9 0 1 1 -10 16 Z", fill=p.accent2,
                              stroke=None, opacity=0.6))
    elif sid == 4:
        course = 54
        for r_, y in enumerate(range(36, int(H - wain_h), course)):
            off = 0 if r_ % 2 else 60
            b.append(path(f"M{x0} {y} L{x1} {y}", stroke=p.wall_d, sw=3))
            for x in range(int(x0) + off, int(x1), 120):
                b.append(path(f"M{x} {y} L{x} {min(y + course, H - wain_h)}", stroke=p.wall_d, sw=3))
    elif sid == 5:
        for x in range(int(x0) + 60, int(x1), 60):
            b.append(path(f"M{x} 36 L{x} {H - wain_h}", stroke=p.wall_d, sw=3))
    elif sid == 6:
        for x in range(int(x0) + 20, int(x1) - 100, 130):
            b.append(rect(x, 56, 110, H - wain_h - 80, 10, fill=None, stroke=p.wall_d, sw=4))
        b.append(path(f"M{x0} 46 L{x1} 46", stroke=p.accent2, sw=6))
    elif sid == 7:
        for y in range(70, int(H - wain_h), 34):
            b.append(path(f"M{x0} {y} L{x1} {y}", stroke=p.wall_d, sw=3))
    # wainscot and skirting
    b += [rect(x0, H - wain_h, x1 - x0, wain_h, 0, fill=p.wain, stroke=None),
          path(f"M{x0} {H - wain_h} L{x1} {H - wain_h}", stroke=INK, sw=SW)]
    if sid in (5, 7):
        b.append(path(f"M{x0} {H - wain_h + 8} L{x1} {H - wain_h + 8}", stroke="#e8cf9a", sw=8))
        for x in range(int(x0) + 20, int(x1), 36):
            b.append(path(f"M{x} {H - wain_h + 4} l10 8", stroke=shade("#e8cf9a", -0.3), sw=2.5))
    else:
        for x in range(int(x0) + 30, int(x1), 60):
            b.append(path(f"M{x} {H - wain_h + 14} L{x} {H - 20}", stroke=shade(p.wain, -0.2), sw=3))
    b += [rect(x0, H - 18, x1 - x0, 18, 0, fill=shade(p.wain, -0.25), stroke=None),
          path(f"M{x0} {H - 18} L{x1} {H - 18}", stroke=INK, sw=THIN)]
    # the wall's top, seen from above
    b += [rect(x0 - 2, 2, x1 - x0 + 4, 34, 6, fill=p.cap, sw=SW),
          path(f"M{x0 + 10} 19 L{x1 - 10} 19", stroke=shade(p.cap, 0.25), sw=4)]
    return b


def round_window(p, cx, cy, r):
    return [circle(cx, cy, r + 12, fill=p.metal, sw=SW), circle(cx, cy, r, fill=p.glass, sw=THIN + 1),
            path(f"M{cx - r * 0.5} {cy - r * 0.2} L{cx - r * 0.1} {cy - r * 0.6}", stroke="#ffffff", sw=5, opacity=0.75)] + \
           [circle(cx + (r + 6) * math.cos(math.radians(a)), cy + (r + 6) * math.sin(math.radians(a)), 3,
                   fill=shade(p.metal, -0.35), stroke=None) for a in range(0, 360, 45)]


def banner(p, cx, top, h=150):
    w = 84
    return [rect(cx - w / 2 - 8, top - 6, w + 16, 12, 5, fill=p.wood_d, sw=THIN + 1),
            path(f"M{cx - w / 2} {top} L{cx + w / 2} {top} L{cx + w / 2} {top + h} L{cx} {top + h - 26} L{cx - w / 2} {top + h} Z",
                 fill=p.accent, sw=SW),
            path(f"M{cx - w / 2 + 10} {top + 10} L{cx - w / 2 + 10} {top + h - 20}", stroke=p.accent2, sw=4),
            path(f"M{cx + w / 2 - 10} {top + 10} L{cx + w / 2 - 10} {top + h - 20}", stroke=p.accent2, sw=4),
            poly(star_points(cx, top + 58, 20, 9, 5), fill=p.accent2, sw=THIN)]


def awning(p, cx, top, w):
    out = []
    n = int(w // 40)
    x = cx - n * 20
    for i in range(n):
        out.append(path(f"M{x} {top} L{x + 40} {top} L{x + 40} {top + 36} C{x + 40} {top + 52} {x} {top + 52} {x} {top + 36} Z",
                        fill=p.cloth if i % 2 == 0 else p.cloth2, sw=THIN + 1))
        x += 40
    out.append(rect(cx - n * 20 - 8, top - 10, n * 40 + 16, 14, 6, fill=p.wood_d, sw=THIN + 1))
    return out


def room_back_wall(sid, p, lay):
    t, half = lay["t"], lay["half"]
    W, H = px(2 * (half + t)), px(lay["wall_h"])
    x0, x1 = px(t), px(t + 2 * half)
    cx = W / 2
    b = wall_face(sid, p, W, H, t, x0, x1)
    win_cy = H * 0.5
    for wx in lay["windows"]:
        X = cx + px(wx)
        if sid in (5, 7):
            b += round_window(p, X, win_cy - 10, 50)
            continue
        ww, wh = (144, 156) if sid not in (4, 6) else (130, 190)
        _, _, wb, _ = window(p, ww, wh)
        if sid == 2:
            b.append(group(wb, transform=f"translate({X - ww / 2} {win_cy - wh / 2 + 20})"))
            b += awning(p, X, win_cy - wh / 2 + 10, 200)
        else:
            b.append(group(wb, transform=f"translate({X - ww / 2} {win_cy - wh / 2})"))
    for bx in lay.get("banners", []):
        b += banner(p, cx + px(bx), 56)
    for lx in lay["wall_lamps"]:
        _, _, lb, _ = wall_lamp(p)
        b.append(group(lb, transform=f"translate({cx + px(lx) - 34} {win_cy - 70})"))
    # the side walls' tops run up to the back wall
    for x in (0, x1):
        b.append(rect(x + 2, 2, px(t) - 4, H + 8, 8, fill=p.cap, sw=SW))
    return W, H, b, (0.5, 0)


def room_front_wall(sid, p, lay):
    """Low front wall with the doorway left open; foot 0.45 below the floor line."""
    t, half = lay["t"], lay["half"]
    W, H = px(2 * (half + t)), 80
    gap = 240
    face = p.wain if sid != 4 else p.stone
    b = []
    for a, c in ((0, W / 2 - gap / 2), (W / 2 + gap / 2, W)):
        b += [rect(a + 2, 30, c - a - 4, 46, 6, fill=face, sw=SW),
              rect(a + 2, 4, c - a - 4, 34, 8, fill=p.cap, sw=SW),
              path(f"M{a + 12} 20 L{c - 12} 20", stroke=shade(p.cap, 0.25), sw=4)]
        step = 60 if sid != 4 else 70
        for x in range(int(a) + 30, int(c) - 10, step):
            b.append(path(f"M{x} 42 L{x} 70", stroke=shade(face, -0.25), sw=3))
    return W, H, b, (0.5, 0)


def entrance(sid, p, lay):
    """The doorway in the front wall: threshold and door posts with lanterns."""
    w, h = 300, 110
    gap = 240
    l, r = w / 2 - gap / 2, w / 2 + gap / 2
    b = [rect(l + 4, 54, gap - 8, 44, 12, fill=p.stone, sw=SW),
         path(f"M{l + 20} 66 L{r - 20} 66", stroke=shade(p.stone, 0.35), sw=4),
         path(f"M{l + 60} 54 L{l + 60} 98 M{r - 60} 54 L{r - 60} 98 M{w / 2} 54 L{w / 2} 98",
              stroke=shade(p.stone, -0.25), sw=3)]
    for x in (l, r):
        b += [rect(x - 16, 20, 32, 86, 8, fill=p.wood_d, sw=SW), circle(x, 20, 15, fill=p.top, sw=SW),
              circle(x, 20, 6, fill="#ffe08a", sw=THIN)]
    return w, h, b, (0.5, 0)


def partition(p, lay):
    """The workshop's low wall with openings for the delivery hatches (foot on `partition`)."""
    t, half = lay["t"], lay["half"]
    W, H = px(2 * (half + t)), 150
    cx = W / 2
    holes = sorted(cx + px(x) for x in lay["hatches"])
    gap = 176
    segs, a = [], 0
    for hx in holes:
        segs.append((a, hx - gap / 2))
        a = hx + gap / 2
    segs.append((a, W))
    b = []
    for a, c in segs:
        b += [rect(a + 2, 30, c - a - 4, 116, 8, fill=p.wall, sw=SW),
              rect(a + 2, 96, c - a - 4, 50, 8, fill=p.wain, sw=SW)]
        for x in range(int(a) + 40, int(c) - 20, 60):
            b.append(path(f"M{x} 36 L{x} 94", stroke=p.wall_d, sw=3))
        b += [rect(a + 2, 4, c - a - 4, 34, 8, fill=p.cap, sw=SW),
              path(f"M{a + 12} 20 L{c - 12} 20", stroke=shade(p.cap, 0.25), sw=4)]
    return W, H, b, (0.5, 0)


# ---- outside the shop -----------------------------------------------------------------------------

BACKDROP_W = 12.0
# A view taller than the stage shows past its edges: on the shortest shop a
# tall phone frames the floor between the HUD's bands, so the ground goes on
# well above the top edge and, with the street, below the bottom one.
BACKDROP_ABOVE = 5.0
BACKDROP_BELOW = 5.0


def backdrop(sid, p, lay):
    """Everything around the building, from below the bottom edge to well above the top one."""
    lo, hi = lay["bottom"] - BACKDROP_BELOW, lay["top"] + BACKDROP_ABOVE
    W, H = px(BACKDROP_W), px(hi - lo)

    def X(x):
        return px(x + BACKDROP_W / 2)

    def Y(y):
        return px(hi - y)

    ow = lay["half"] + lay["t"]
    b = [rect(0, 0, W, H, 0, fill=p.outside, stroke=None)]
    # ground texture: tufts, cobbles, stars or waves
    import random
    rnd = random.Random(sid * 7919)
    for _ in range(int(W * H / 9000)):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if sid in (1, 4, 6):
            b.append(path(f"M{x - 8} {y} q4 -12 8 0 q4 -12 8 0", stroke=p.outside2, sw=3))
        elif sid == 2:
            b.append(rect(x, y, 44, 30, 10, fill=p.outside2, stroke=None, opacity=0.7))
        elif sid == 3:
            b.append(circle(x, y, rnd.uniform(1.5, 3.5), fill="#fff6c8", stroke=None, opacity=rnd.uniform(0.3, 0.8)))
        else:
            b.append(path(f"M{x - 16} {y} q8 -8 16 0 q8 8 16 0", stroke="#ffffff", sw=3, opacity=0.45))
    # the street or pier leading up to the door
    F = lay["F"]
    pw = 2.6
    if sid in (5, 7):
        b.append(rect(X(-pw / 2 - 0.3), Y(F), px(pw + 0.6), Y(lo) - Y(F) + 10, 0, fill=p.path, sw=SW))
        for yy in range(int(Y(F)) + 40, int(H), 40):
            b.append(path(f"M{X(-pw / 2 - 0.3)} {yy} L{X(pw / 2 + 0.3)} {yy}", stroke=shade(p.path, -0.3), sw=3))
        for xx in (X(-pw / 2 - 0.3), X(pw / 2 + 0.3)):
            for yy in range(int(Y(F)) + 90, int(H), 160):
                b += [circle(xx, yy, 16, fill=p.wood_d, sw=SW), circle(xx, yy, 7, fill=shade(p.wood_d, 0.3), stroke=None)]
        # the quay along the front of the building
        b.append(rect(X(-ow - 0.4), Y(F) - 10, px(2 * ow + 0.8), 90, 10, fill=p.path, sw=SW))
    else:
        road = p.path
        b.append(path(f"M{X(-pw / 2)} {Y(F)} C{X(-pw / 2 - 0.2)} {Y(F - 1.2)} {X(-pw / 2 - 0.8)} {Y(lo + 0.8)} "
                      f"{X(-pw / 2 - 1.0)} {H + 10} L{X(pw / 2 + 1.0)} {H + 10} C{X(pw / 2 + 0.8)} {Y(lo + 0.8)} "
                      f"{X(pw / 2 + 0.2)} {Y(F - 1.2)} {X(pw / 2)} {Y(F)} Z", fill=road, sw=SW))
        for i in range(18):
            yy = Y(F) + 30 + i * 36
            if yy > H:
                break
            for j in range(-2, 3):
                b.append(ellipse(X(j * 0.52 + (0.26 if i % 2 else 0)), yy, 18, 10, fill=shade(road, -0.08),
                                 stroke=shade(road, -0.25), sw=2))
        # flowers or glowing mushrooms beside the path
        for side in (-1, 1):
            for k in range(3):
                fx, fy = X(side * (pw / 2 + 1.4 + k * 0.9)), Y(F - 0.9 - (k % 2) * 0.7)
                if sid == 3:
                    b += [rect(fx - 4, fy - 4, 8, 16, 3, fill="#efe6ff", sw=THIN),
                          path(f"M{fx - 16} {fy - 2} C{fx - 16} {fy - 22} {fx + 16} {fy - 22} {fx + 16} {fy - 2} Z",
                               fill=p.accent2, sw=THIN), circle(fx, fy - 8, 24, fill=p.accent2, stroke=None, opacity=0.18)]
                else:
                    for dx, dy, c in ((-12, 0, p.accent2), (10, -6, "#ffffff"), (0, 10, p.metal)):
                        b.append(circle(fx + dx, fy + dy, 8, fill=c, sw=2.5))
    # the building's shadow on the ground
    b.append(rect(X(-ow) - 16, Y(lay["W"] + lay["wall_h"]) - 10, px(2 * ow) + 32,
                  Y(F - 0.45) - Y(lay["W"] + lay["wall_h"]) + 36, 30, fill=INK, stroke=None, opacity=0.18))
    # roof eaves above the back wall
    top = Y(lay["W"] + lay["wall_h"])
    b.append(rect(X(-ow - 0.25), top - 70, px(2 * ow + 0.5), 84, 20, fill=p.roof, sw=SW))
    for i, xx in enumerate(range(int(X(-ow - 0.25)) + 30, int(X(ow + 0.25)) - 20, 50)):
        b.append(path(f"M{xx} {top - 50} C{xx + 6} {top - 24} {xx + 34} {top - 24} {xx + 40} {top - 50}",
                      stroke=p.roof_d, sw=4))
    # placed at the middle between the edges, like the view at 9:16
    return W, H, b, (0.5, ((lay["top"] + lay["bottom"]) / 2 - lo) / (hi - lo))


# ---- writing ---------------------------------------------------------------------------------------

KIT = {
    "CounterS": lambda p: counter(p, 240), "CounterM": lambda p: counter(p, 440),
    "CounterL": lambda p: counter(p, 640), "CounterXL": lambda p: counter(p, 840),
    "CashierDesk": cashier_desk, "Workbench": work_table, "WorkbenchWide": lambda p: work_table(p, 200),
    "Hearth": hearth, "Stump": stump, "Dais": dais,
    "Shelf": shelf_tall, "DisplayCase": shelf_low,
    "Cushion": cushion, "CatBed": cat_bed,
    "RestRug": lambda p: rug(p, 172, 124, p.cloth2, p.cloth, oval=True),
    "DoorClosed": door, "DoorOpen": lambda p: door(p, True), "GateClosed": gate, "GateOpen": lambda p: gate(p, True),
    "Window": window, "WindowWide": lambda p: window(p, 250, 156),
    "RugRound": lambda p: rug(p, 300, 150, p.accent2, p.cloth2, oval=True),
    "RugLong": lambda p: rug(p, 440, 140, p.cloth, p.cloth2),
    "RugRunner": lambda p: rug(p, 140, 300, p.cloth, p.cloth2, fringe=False),
    "DoorMat": door_mat,
    "PlantPot": plant_pot, "Plant": plant_tall,
    "WallLamp": wall_lamp, "HangingLamp": hanging_lamp, "Lantern": lantern,
    "Crate": crate, "CrateStack": crate_stack, "Barrel": barrel, "Sack": sack,
    "Pass": delivery_hatch, "WaitSpot": wait_spot,
}

# What each piece is for, for the catalogue.
USES = {
    "CounterS": "sales counter for one serving place", "CounterM": "sales counter, two places",
    "CounterL": "sales counter, three places", "CounterXL": "sales counter, four places",
    "CashierDesk": "counter piece with till and ledger, where cashers take payment",
    "Workbench": "workstation table for small tools (quill and paper, scissors and cloth, chests, books); tool foot +0.56",
    "WorkbenchWide": "wider workstation table; tool foot +0.56",
    "Hearth": "brick hearth under cauldrons, flasks and the forge; tool foot +0.30",
    "Stump": "stump under the anvil; tool foot +0.40", "Dais": "stone platform under the magic circle (centred)",
    "Shelf": "display shelf against a wall", "DisplayCase": "low glass display cabinet on the shop floor",
    "Cushion": "rest spot: a cushion a cat sleeps on (centred on the rest point)",
    "CatBed": "rest spot: basket bed (centred on the rest point)", "RestRug": "rug under a rest corner",
    "DoorClosed": "wall door, shut", "DoorOpen": "wall door, open",
    "GateClosed": "swing gate in a counter line, shut", "GateOpen": "swing gate, open (staff passing an Out/In point)",
    "Window": "wall window with flower box (centred on the wall)", "WindowWide": "wide wall window",
    "RugRound": "oval rug for the shop floor", "RugLong": "long rug across the floor", "RugRunner": "runner from the door up the aisle",
    "DoorMat": "mat inside the entrance", "PlantPot": "small potted plant", "Plant": "tall plant for corners",
    "WallLamp": "wall sconce (centred on the wall)", "HangingLamp": "lamp on a chain (pivot at the chain's top)",
    "Lantern": "standing lantern", "Crate": "crate", "CrateStack": "three stacked crates", "Barrel": "barrel", "Sack": "sack of goods",
    "Plant": "tall plant for corners",
    "Pass": "delivery hatch in the workshop partition; the product sits on its sill at +0.60",
    "WaitSpot": "floor mark where a customer queues (centred on the customer point)",
}

STAGE_PIECES = {
    "Backdrop": "outside the building, centred between the edges",
    "Floor": "floor and side walls, foot on the front wall line",
    "BackWall": "back wall with windows and lamps, foot on the back wall line",
    "FrontWall": "low front wall with the doorway, foot 0.45 below the front wall line",
    "Door": "the entrance: threshold and door posts, same foot as FrontWall",
    "Counter": "the stage's sales counter",
    "Sign": "shop sign on the back wall (centred)",
    "Partition": "workshop wall with hatch openings, foot on the partition line",
    "QueueRope": "posts and rope along the turns of the waiting line; its foot is its bottom-left corner",
}

# Kit pieces every stage gets repainted in its own palette.
STAGE_KIT = ["Workbench", "Hearth", "Stump", "Dais", "Shelf", "DisplayCase", "CatBed", "Cushion", "RestRug", "PlantPot",
             "Plant", "Barrel", "Crate", "CrateStack", "Sack", "Lantern", "RugRound", "RugLong", "RugRunner",
             "DoorMat", "WaitSpot", "GateClosed", "GateOpen", "DoorClosed", "DoorOpen", "CashierDesk", "Pass",
             "WallLamp", "HangingLamp", "Window"]


def stage_pieces(sid):
    p, lay = STAGE_PALETTES[sid], LAYOUTS[sid]
    look = p.look
    out = {"Backdrop": backdrop(look, p, lay), "Floor": room_floor(look, p, lay), "BackWall": room_back_wall(look, p, lay),
           "FrontWall": room_front_wall(look, p, lay), "Door": entrance(look, p, lay),
           "Counter": counter(p, px(lay["counter"][1]), lay.get("till", False)), "Sign": sign(p, EMBLEMS[look])}
    if "partition" in lay:
        out["Partition"] = partition(p, lay)
    if "queue_rope" in lay:
        out["QueueRope"] = queue_rope(p, lay)
    for name in STAGE_KIT:
        out[name] = KIT[name](p)
    return out


def all_sprites():
    """name -> (w, h, body, pivot) for every room sprite."""
    out = {}
    for name, make in KIT.items():
        out[f"Sprites/Stages/Common/{name}"] = make(VILLAGE)
    for sid in LAYOUTS:
        for name, spr in stage_pieces(sid).items():
            out[f"Sprites/Stages/Stage{sid}/{name}"] = spr
    return out


def write(w):
    for name, (W, H, body, pivot) in all_sprites().items():
        w.sprite(name, W, H, body, pivot)


# ---- the catalogue --------------------------------------------------------------------------------

def _f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if v != int(v) else f"{int(v)}"


def _pt(x, y):
    return f"({_f(x)}, {_f(y)})"


def catalogue():
    sprites = all_sprites()
    out = ["# Shop room art", "",
           "Generated by `tools/art/make_rooms.py` together with the sprites it lists; edit the",
           "generator (`tools/art/rooms.py`), not this file. `make_rooms.py --preview DIR` renders",
           "the kit and every layout below with cats, tools and products in place.", "",
           "## Conventions", "",
           "- Sizes in world units (100 px each); pivots as in `data-pivot` (x from the left, y from the bottom).",
           "- Standing furniture has its pivot at the bottom centre (`0.5 0`): place it by its foot line.",
           "  Flat floor pieces (rugs, mats, cushions, beds, wait spots, the dais) and wall hangings",
           "  (windows, lamps, signs) are centred (`0.5 0.5`); the hanging lamp hangs from its top (`0.5 1`).",
           "- The view is 10.8 wide and the camera only scrolls vertically, so every room is at most",
           "  10.7 wide and grows upwards as the stages get grander.",
           "- Characters draw above the `Background` layer (staff in `EmployeeRender`, customers in",
           "  `CustomerRender`), so nothing in `Background` can hide a cat. Put the floor, walls and rugs",
           "  in `Background` at low orders, standing furniture above them ordered by foot line (lower",
           "  foot, higher order, e.g. `200 - trunc(y * 10)`). Draw the sales counter in `CustomerRender`",
           "  at order 0: it then covers the feet of the staff standing behind it and stays behind every",
           "  customer (customers sort at 500 and up).",
           "- Staff behind a counter stand 1.0 above its foot line; customers 0.3 below it; tips and",
           "  products lie on the counter top 0.92 above the foot line.",
           "- A station's tool stands on its base: the tool's foot goes the listed height above the",
           "  base's foot (Workbench +0.56, Hearth +0.30, Stump +0.40; the magic circle centres on the",
           "  Dais; the shield bench stands on the floor). The worker stands 0.6 below the base's foot,",
           "  facing `Top`.",
           "- Stations are laid out from the configuration: each stage's products in configuration order,",
           "  two stations each, filling the row nearest the counter first (the first products, bought",
           "  first, stand where the player looks). A product's base follows its tool: potions and forged",
           "  goods on a Hearth, armour pieces on a Stump, shields on the floor, runes on a Dais, everything",
           "  made by hand on a Workbench. `tools/stages/make_stages.py` writes stages 1 to 5 from these layouts.", ""]
    out += ["## The kit (`Sprites/Stages/Common/`)", "",
            "The warm village look. Every stage folder repaints the same pieces, same sizes and pivots,",
            "in the stage's own palette (`Sprites/Stages/StageN/<piece>`); use the stage's copy in a stage.", "",
            "| sprite | size (w × h) | pivot | use |", "|---|---|---|---|"]
    for name in KIT:
        W, H, _, pv = sprites[f"Sprites/Stages/Common/{name}"]
        out.append(f"| `Sprites/Stages/Common/{name}` | {_f(W / 100)} × {_f(H / 100)} | {_f(pv[0])} {_f(pv[1])} | {USES[name]} |")
    for sid, lay in LAYOUTS.items():
        p = STAGE_PALETTES[sid]
        out += ["", f"## Stage {sid}: {stage_name(sid)}", "", f"### Pieces (`Sprites/Stages/Stage{sid}/`)", "",
                "| sprite | size (w × h) | pivot | use |", "|---|---|---|---|"]
        for name in stage_pieces(sid):
            W, H, _, pv = sprites[f"Sprites/Stages/Stage{sid}/{name}"]
            use = STAGE_PIECES.get(name) or f"the kit's {name} in this stage's palette"
            out.append(f"| `Sprites/Stages/Stage{sid}/{name}` | {_f(W / 100)} × {_f(H / 100)} | {_f(pv[0])} {_f(pv[1])} | {use} |")
        out += ["", "### Layout", ""] + layout_text(sid, lay)
    return "\n".join(out) + "\n"


def layout_text(sid, lay):
    cg = counter_geometry(lay)
    half, F, W = lay["half"], lay["F"], lay["W"]
    art = f"Sprites/Stages/Stage{sid}"
    cash = "partition" in lay
    rows = [f"Room interior x -{_f(half)} … {_f(half)}, floor y {_f(F)} (front wall) … {_f(W)} (back wall, "
            f"{_f(lay['wall_h'])} high). Edges: `BottomEdge` y {_f(lay['bottom'])}, `TopEdge` y {_f(lay['top'])}"
            + (" (one screen, no scrolling)." if abs(lay['top'] - lay['bottom'] - 19.2) < 0.01 else
               f" (scrolls {_f(lay['top'] - lay['bottom'] - 19.2)})."), ""]
    rows += ["| what | where (world units) |", "|---|---|",
             f"| street (customers' start and end) | {_pt(0, lay['street'])}, off screen below |",
             f"| entrance | {_pt(0, F)}; doormat inside at {_pt(0, F + 0.55)} |",
             f"| aisle in front of the queue | y {_f(lay['aisle'])}, x from {_f(min(lay['slot_xs']))} to {_f(max(lay['slot_xs']))} |",
             f"| {'cashier' if cash else 'sales'} counter | foot y {_f(cg['y'])}, {_f(cg['length'])} long, centred on x 0 |"]
    if "order_point" in lay:
        ox, oy = lay["order_point"]
        rows += [f"| order point (`_CustomerOrderPoint`) | {_pt(ox, oy)} facing `Top`; casher takes the order at "
                 f"{_pt(ox, cg['staff'])} (`_CasherOrderPoint`) |",
                 "| waiting queue (`_QueuePointList`, head first) | " + ", ".join(_pt(x, y) for x, y in lay["queue"]) +
                 "; a WaitSpot under each; a `Turn` point at the door so cargo customers face front inside |",
                 f"| the served head leaves down the lane | {_pt(*lay['queue_exit'])} to the aisle, clear of the line |"]
    for r_ in range(lay["rows"]):
        ys = queue_row_y(lay, r_)
        label = "front row (first slots)" if r_ == 0 else f"queue row {r_} (an addition group)"
        if "order_point" in lay:
            rows.append("| counter slots (`customerSlots`, where cashers are paid; their customer points share the "
                        "queue's front places) | " + ", ".join(_pt(x, ys) for x in lay["slot_xs"]) + " |")
            continue
        rows.append(f"| customers, {label} | " + ", ".join(_pt(x, ys) for x in lay["slot_xs"]) + " facing `Top`; a WaitSpot under each |")
    who = "cashers" if cash else "staff"
    rows += [f"| {who} serving (employee points) | " + ", ".join(_pt(x, cg["staff"]) for x in lay["slot_xs"]) + " facing `Bottom` |",
             "| tip points (coin piles, on the counter top) | " + ", ".join(_pt(x + 0.6, cg["tip"]) for x in lay["slot_xs"]) + " |"]
    if cash:
        made = lay.get("casher_made", [])
        if made:
            rows.append(f"| cashers' own stations | {', '.join(made)}: made by the cashers at " +
                        ", ".join(_pt(x, y) for y, x in lay["casher_spots"]) + " and carried straight to the customer |")
        rows += [f"| cashers' walkway | y {_f(lay['casher_hall'])} |",
                 f"| cashers' rest | " + (", ".join(_pt(x, y) for x, y in lay["rest_casher"]) or "none: cashers never rest here") + " |",
                 f"| partition (Partition) | foot y {_f(lay['partition'])} |"]
        for i, hx in enumerate(lay["hatches"]):
            P = lay["partition"]
            rows.append(f"| delivery slot {i} (Pass) | hatch foot {_pt(hx, P)}; product {_pt(hx, P + 0.62)}; "
                        f"chef puts down at {_pt(hx, P + 1.6)}, casher takes at {_pt(hx, P - 0.45)} |")
    rows.append(f"| {'workshop ' if cash else ''}staff walkways | y " + ", ".join(_f(h) for h in lay["hall"]) +
                (", one in front of each row of stations, nearest first; side aisles at x ±" + _f(lay["half"] - 0.6) +
                 " join them" if len(lay["hall"]) > 1 else "") + " |")
    bed = lay.get("rest_bed", "CatBed")
    rows.append(f"| rest points ({bed}{' on a RestRug' if bed == 'CatBed' else ''}) | " + ", ".join(_pt(x, y) for x, y in lay["rest"]) + " |")
    rows += ["", "Workstations (in configuration order; base = the furniture under the tool):", "",
             "| product | slot | base | base foot | tool foot | worker stands |", "|---|---|---|---|---|---|"]
    for pname, base, k, x, y in station_plan(sid):
        foot = _pt(x, y + STATION_BASE[base]) if base != "Dais" else f"centred {_pt(x, y)}"
        b = f"`{art}/{base}`" if base != "Floor" else "none (stands on the floor)"
        rows.append(f"| {pname} | {k} | {b} | {_pt(x, y)} | {foot} | {_pt(x, y - 0.6)} facing `Top` |")
    rows += ["", "Room pieces and decoration:", "", "| sprite | position |", "|---|---|",
             f"| `{art}/Backdrop` | {_pt(0, (lay['top'] + lay['bottom']) / 2)} |",
             f"| `{art}/Floor` | {_pt(0, F)} |", f"| `{art}/BackWall` | {_pt(0, W)} |",
             f"| `{art}/FrontWall`, `{art}/Door` | {_pt(0, F - 0.45)} |",
             f"| `{art}/Counter` | {_pt(0, cg['y'])} |", f"| `{art}/Sign` | {_pt(*lay['sign'])} |"]
    if cash:
        rows.append(f"| `{art}/Partition` | {_pt(0, lay['partition'])} |")
    if "queue_rope" in lay:
        rows.append(f"| `{art}/QueueRope` | {_pt(*queue_rope_foot(lay))} |")
    for n, x, y in lay["decor"]:
        rows.append(f"| `{art}/{n}` | {_pt(x, y)} |")
    rows += ["", "Windows and wall lamps are part of the back wall. Keep the aisle, the queue rows and the",
             "walkways free: decoration stands along the side walls and at the counter's ends."]
    return rows
