"""The eleven workstation tools: their furniture, moving skeletons and particles.

Sprites live under Sprites/Tools/<Tool>/<part>; skeletons are
Skeletons/<Tool> (or <Tool>_<Part> where a tool has several).
"""
from svg import INK, circle, ellipse, group, path, poly, rect, shade, star_points
from skeleton import EASE, Skeleton, cycle
from cat import part

SW = 4


# ---- fire (forge, cauldrons, flask) -----------------------------------------

def flame(w, base, outer, inner):
    part(w, base + "flame_outer", (-34, -86, 34, 6),
         [path("M0 2 C-22 2 -30 -14 -26 -30 C-22 -44 -14 -50 -12 -66 C-4 -58 -2 -50 0 -44 C4 -58 10 -70 8 -82 "
               "C20 -68 28 -52 28 -32 C30 -12 20 2 0 2 Z", fill=outer, sw=SW)])
    part(w, base + "flame_inner", (-20, -52, 20, 4),
         [path("M0 0 C-12 0 -16 -10 -13 -20 C-10 -28 -4 -32 -2 -44 C6 -36 14 -26 14 -16 C14 -6 10 0 0 0 Z",
               fill=inner, stroke=None)])


def fire_skeleton(w, name, base, y=0.0, size=1.0):
    sk = Skeleton(name)
    sk.bone("root")
    sk.bone("outer", "root", 0, y, 0, size, size)
    sk.bone("inner", "outer", 0, 0.0)
    sk.slot("outer", "outer", "flame_outer")
    sk.slot("inner", "inner", "flame_inner")
    sk.attach("default", "outer", "flame_outer", base + "flame_outer")
    sk.attach("default", "inner", "flame_inner", base + "flame_inner")
    a = sk.animation("Fire", 0.6)
    a.scale("outer", cycle(0.6, [(1, 1), (0.92, 1.12), (1.06, 0.94), (0.96, 1.08)]), EASE)
    a.rotate("outer", cycle(0.6, [0, 4, -3, 2]), EASE)
    a.scale("inner", cycle(0.6, [(1, 1), (1.08, 0.9), (0.9, 1.15)]), EASE)
    a.rotate("inner", cycle(0.6, [0, -5, 5]), EASE)
    sk.write(w)


# ---- particles -----------------------------------------------------------------

def particles(w):
    part(w, "Sprites/Effects/Smoke", (-36, -30, 36, 22),
         [path("M-18 14 C-30 14 -30 -2 -20 -4 C-22 -18 -4 -24 2 -14 C8 -26 28 -20 24 -4 C34 0 30 16 18 14 Z",
               fill="#f1ece6", sw=3.5)])
    for nm, c in (("BubbleRed", "#ff8a8a"), ("BubbleBlue", "#8ab8ff"), ("BubblePurple", "#c89bff"), ("BubbleGreen", "#9be39b")):
        part(w, f"Sprites/Effects/{nm}", (-16, -16, 16, 16),
             [circle(0, 0, 12, fill=c, sw=3), circle(-4, -4, 3.5, fill="#ffffff", stroke=None, opacity=0.85)])
    part(w, "Sprites/Effects/Spark", (-16, -16, 16, 16),
         [poly(star_points(0, 0, 13, 4, 4), fill="#ffd24a", sw=2.5), circle(0, 0, 3, fill="#fff7d0", stroke=None)])
    part(w, "Sprites/Effects/Sparkle", (-16, -16, 16, 16),
         [poly(star_points(0, 0, 13, 5, 5), fill="#fff1a0", sw=2.5)])
    part(w, "Sprites/Effects/Ember", (-12, -12, 12, 12),
         [circle(0, 0, 9, fill="#ff9a3c", sw=2.5), circle(-2, -2, 3.5, fill="#ffe08a", stroke=None)])


# ---- furniture -------------------------------------------------------------------

def forge(w):
    b = [rect(-60, -110, 120, 112, 16, fill="#9a8f88", sw=SW),
         path("M-60 -78 L60 -78 M-60 -44 L60 -44 M-20 -110 L-20 -78 M24 -78 L24 -44 M-30 -44 L-30 0 M30 -44 L30 0",
              fill=None, stroke="#7b706a", sw=3),
         path("M-36 -8 L-36 -52 C-36 -74 36 -74 36 -52 L36 -8 Z", fill="#3b2a20", sw=SW),
         path("M-28 -8 L-28 -48 C-28 -64 28 -64 28 -48 L28 -8 Z", fill="#7a2d1c", stroke=None),
         rect(-66, -10, 132, 14, 6, fill="#6f645e", sw=SW),
         rect(-22, -138, 44, 30, 6, fill="#7b706a", sw=SW)]
    part(w, "Sprites/Tools/ToolBlackSmith/forge", (-72, -144, 72, 8), b)


def cauldron(w, name, brew, rim="#4a4350", body="#5a5362", feet=True, band=None):
    b = []
    if feet:
        b += [rect(-44, -22, 14, 24, 5, fill=body, sw=SW), rect(30, -22, 14, 24, 5, fill=body, sw=SW)]
    b += [path("M-56 -66 C-60 -30 -40 -12 0 -12 C40 -12 60 -30 56 -66 Z", fill=body, sw=SW),
          path("M-44 -48 C-40 -30 -26 -24 -10 -22", fill=None, stroke=shade(body, 0.25), sw=5)]
    if band:
        b.append(path("M-58 -50 C-40 -40 40 -40 58 -50", fill=None, stroke=band, sw=6))
    b += [ellipse(0, -66, 60, 14, fill=rim, sw=SW), ellipse(0, -66, 50, 9, fill=brew, sw=3),
          ellipse(-14, -68, 10, 3, fill=shade(brew, 0.4), stroke=None)]
    part(w, name, (-68, -86, 68, 6), b)


def flask_stand(w):
    b = [path("M-40 0 L-28 -50 M40 0 L28 -50 M0 0 L0 -50", fill=None, stroke=INK, sw=9),
         path("M-40 0 L-28 -50 M40 0 L28 -50 M0 0 L0 -50", fill=None, stroke="#8e9aa6", sw=4),
         rect(-40, -56, 80, 10, 4, fill="#8e9aa6", sw=SW)]
    d = "M-10 -150 L10 -150 L10 -118 C34 -110 46 -96 46 -82 C46 -62 26 -54 0 -54 C-26 -54 -46 -62 -46 -82 C-46 -96 -34 -110 -10 -118 Z"
    b += [f'<clipPath id="fl"><path d="{d}"/></clipPath>', path(d, fill="#eaf6fb", stroke=None),
          group([rect(-50, -96, 100, 50, fill="#4f8fe6", stroke=None), ellipse(0, -96, 50, 5, fill="#8ab8ff", stroke=None)], clip="fl"),
          path(d, fill=None, sw=SW), rect(-13, -158, 26, 10, 3, fill="#c98e5a", sw=3),
          ellipse(-26, -84, 5, 9, fill="#ffffff", stroke=None, opacity=0.7)]
    part(w, "Sprites/Tools/ToolMPPotion/flask", (-56, -166, 56, 6), b)


def hyper_parts(w):
    cauldron(w, "Sprites/Tools/ToolHyperPotion/cauldron", "#b56cff", rim="#c8962e", body="#6a4a8c", band="#f2c14e")
    ring = [ellipse(0, 0, 74, 22, fill="#c89bff", stroke=None, opacity=0.35),
            ellipse(0, 0, 70, 19, fill=None, stroke="#e9d6ff", sw=5),
            ellipse(0, 0, 58, 14, fill=None, stroke="#b56cff", sw=3, extra={"stroke-dasharray": "10 8"})]
    ring += [poly(star_points(x, y, 7, 2.5, 4), fill="#fff1a0", sw=2) for x, y in ((-62, -6), (60, 4), (0, 18))]
    part(w, "Sprites/Tools/ToolHyperPotion/energy_circle", (-82, -28, 82, 28), ring)
    bub = [circle(-18, -10, 14, fill="#d9b8ff", sw=3), circle(10, -18, 18, fill="#c89bff", sw=3),
           circle(24, 2, 10, fill="#e6d0ff", sw=3), circle(-2, 6, 9, fill="#d9b8ff", sw=3)]
    bub += [circle(x - 4, y - 4, r, fill="#ffffff", stroke=None, opacity=0.8) for x, y, r in ((-18, -10, 4), (10, -18, 5), (24, 2, 3))]
    part(w, "Sprites/Tools/ToolHyperPotion/bubble", (-36, -40, 38, 20), bub)


def spoon(w, name, wood="#c98e5a"):
    part(w, name, (-10, -96, 10, 10),
         [path("M0 0 L0 -88", fill=None, stroke=INK, sw=11), path("M0 0 L0 -88", fill=None, stroke=wood, sw=5),
          ellipse(0, 2, 12, 4, fill="#ffffff", stroke=None, opacity=0.6)])


def spoon_skeleton(w, name, sprite, y):
    sk = Skeleton(name)
    sk.bone("root")
    sk.bone("spoon", "root", 0, y)
    sk.slot("spoon", "spoon", "spoon")
    sk.attach("default", "spoon", "spoon", sprite)
    a = sk.animation("Anim", 1.2)
    # round the pot: the tip draws an ellipse while the handle leans with it
    pts = [(0.0, -0.3, 0.0), (0.3, 0.0, -0.06), (0.6, 0.3, 0.0), (0.9, 0.0, 0.06)]
    a.translate("spoon", [(t, x, y2) for t, x, y2 in pts] + [(1.2, -0.3, 0.0)], EASE)
    a.rotate("spoon", [(0, 14), (0.3, 0), (0.6, -14), (0.9, 0), (1.2, 14)], EASE)
    sk.write(w)


def shield_bench(w):
    b = [rect(-70, -56, 140, 14, 5, fill="#b87a45", sw=SW),
         rect(-62, -44, 12, 44, 4, fill="#9a6438", sw=SW), rect(50, -44, 12, 44, 4, fill="#9a6438", sw=SW),
         path("M-20 -56 L-34 -120 M20 -56 L34 -120", fill=None, stroke=INK, sw=9),
         path("M-20 -56 L-34 -120 M20 -56 L34 -120", fill=None, stroke="#8f5a2f", sw=4)]
    d = "M0 -150 L40 -138 C40 -100 28 -76 0 -62 C-28 -76 -40 -100 -40 -138 Z"
    b += [path(d, fill="#b9c4cf", sw=SW), path("M0 -142 L32 -132 C32 -102 22 -84 0 -72 C-22 -84 -32 -102 -32 -132 Z", fill="#e8534a", sw=3),
          path("M0 -140 L0 -74 M-30 -112 L30 -112", fill=None, stroke="#f2c14e", sw=5),
          rect(40, -70, 22, 10, 3, fill="#7f8892", sw=3), path("M48 -70 L44 -90", fill=None, stroke=INK, sw=6)]
    part(w, "Sprites/Tools/ToolShield/bench", (-78, -158, 78, 6), b)


def magic_circle(w):
    base = [ellipse(0, 0, 84, 30, fill="#8a8fa0", sw=SW), ellipse(0, -4, 74, 24, fill="#a4a9b8", sw=3),
            ellipse(0, -4, 56, 17, fill=None, stroke="#7c8192", sw=3)]
    part(w, "Sprites/Tools/ToolMagicCircle/base", (-92, -38, 92, 36), base)
    runes = []
    import math
    for i in range(8):
        a = math.radians(i * 45)
        x, y = 64 * math.cos(a), -4 + 20 * math.sin(a)
        runes.append(path(f"M{x - 4:.1f} {y - 4:.1f} L{x + 4:.1f} {y + 4:.1f} M{x + 4:.1f} {y - 4:.1f} L{x:.1f} {y:.1f}",
                          fill=None, stroke="#ffffff", sw=2.5))
    line = [ellipse(0, -4, 74, 24, fill=None, stroke="#5fe3ff", sw=7, opacity=0.55),
            ellipse(0, -4, 74, 24, fill=None, stroke="#dffbff", sw=3),
            ellipse(0, -4, 50, 15, fill=None, stroke="#7ff0ff", sw=3),
            poly(star_points(0, -4, 46, 18, 6, -90), fill="#5fe3ff", stroke="#dffbff", sw=2.5, opacity=0.6)] + runes
    # flatten the star onto the floor
    part(w, "Sprites/Tools/ToolMagicCircle/line", (-86, -34, 86, 26),
         [line[0], line[1], line[2], group([line[3]], transform="translate(0 -4) scale(1 0.33) translate(0 4)")] + runes)


# ---- skeletons with moving furniture ----------------------------------------------

def hammer(w):
    base = "Sprites/Tools/ToolHammer/"
    part(w, base + "anvil", (-70, -76, 70, 6),
         [path("M-30 0 L-20 -30 L20 -30 L30 0 Z", fill="#5a5362", sw=SW),
          path("M-58 -64 L58 -64 Q66 -64 66 -56 L40 -46 Q34 -30 20 -30 L-20 -30 Q-30 -30 -34 -46 L-62 -56 Q-66 -64 -58 -64 Z",
               fill="#6f6878", sw=SW),
          path("M-52 -60 L52 -60", fill=None, stroke="#9a93a4", sw=3),
          rect(-36, -74, 56, 10, 4, fill="#ff8a3c", sw=3)])
    part(w, base + "hammer", (-22, -20, 86, 20),
         [path("M0 0 L62 0", fill=None, stroke=INK, sw=11), path("M0 0 L62 0", fill=None, stroke="#b87a45", sw=5),
          rect(56, -16, 26, 32, 5, fill="#8e9aa6", sw=SW), path("M62 -10 L62 10", fill=None, stroke="#b9c4cf", sw=3)])
    sk = Skeleton("ToolHammer")
    sk.bone("root")
    sk.bone("anvil", "root")
    sk.bone("hammer", "root", -0.62, 0.95, -20)
    sk.slot("anvil", "anvil", "anvil")
    sk.slot("hammer", "hammer", "hammer")
    sk.attach("default", "anvil", "anvil", base + "anvil")
    sk.attach("default", "hammer", "hammer", base + "hammer")
    a = sk.animation("anim", 0.8)
    # wind up slowly, strike fast, bounce back
    a.rotate("hammer", [(0, 40, ), (0.42, 60), (0.52, -10), (0.6, 0), (0.8, 40)], EASE)
    a.translate("hammer", [(0, 0, 0), (0.52, 0, 0), (0.58, 0, 0.03), (0.8, 0, 0)])
    a.scale("anvil", [(0, 1, 1), (0.52, 1, 1), (0.56, 1.04, 0.94), (0.66, 1, 1), (0.8, 1, 1)])
    a.event(0.52, "action")
    sk.write(w)


def scissors(w):
    base = "Sprites/Tools/ToolScissors/"
    part(w, base + "cloth", (-70, -40, 70, 6),
         [path("M-62 0 L-50 -34 L58 -30 L64 0 Z", fill="#e8534a", sw=SW),
          path("M-44 -10 L50 -10", fill=None, stroke="#ffffff", sw=3, extra={"stroke-dasharray": "6 6"})])
    blade = [path("M0 0 L58 -6 Q64 -2 58 2 Z", fill="#d8e0e8", sw=3.5),
             circle(-12, 8, 9, fill=None, stroke=INK, sw=9), circle(-12, 8, 9, fill=None, stroke="#e8534a", sw=4)]
    part(w, base + "blade_a", (-28, -14, 68, 24), blade)
    blade_b = [path("M0 0 L58 6 Q64 2 58 -2 Z", fill="#c4ccd6", sw=3.5),
               circle(-12, -8, 9, fill=None, stroke=INK, sw=9), circle(-12, -8, 9, fill=None, stroke="#4f8fe6", sw=4)]
    part(w, base + "blade_b", (-28, -24, 68, 14), blade_b)
    part(w, base + "pin", (-6, -6, 6, 6), [circle(0, 0, 3.5, fill="#f2c14e", sw=2.5)])
    sk = Skeleton("ToolScissors")
    sk.bone("root")
    sk.bone("cloth", "root")
    sk.bone("scissors", "root", -0.3, 0.3, -15)
    sk.bone("blade_a", "scissors")
    sk.bone("blade_b", "scissors")
    for s in ("cloth", "blade_b", "blade_a"):
        sk.slot(s, s, s)
        sk.attach("default", s, s, base + s)
    sk.slot("pin", "scissors", "pin")
    sk.attach("default", "pin", "pin", base + "pin")
    a = sk.animation("Cut", 0.5)
    a.rotate("blade_a", [(0, 18), (0.25, -2), (0.5, 18)], EASE)
    a.rotate("blade_b", [(0, -18), (0.25, 2), (0.5, -18)], EASE)
    a.translate("scissors", [(0, 0, 0), (0.25, 0.05, -0.01), (0.5, 0, 0)], EASE)
    sk.write(w)


def pen(w):
    base = "Sprites/Tools/ToolPen/"
    part(w, base + "paper", (-60, -44, 60, 6),
         [path("M-54 0 L-44 -38 L52 -34 L56 0 Z", fill="#f4e2b8", sw=SW),
          path("M-36 -24 L-6 -24 M-38 -12 L10 -12", fill=None, stroke="#7a6a58", sw=3),
          circle(40, -10, 8, fill="#3b4d7a", sw=3)])
    part(w, base + "quill", (-10, -96, 40, 6),
         [path("M0 0 C4 -30 14 -60 32 -90 C20 -70 8 -56 4 -40", fill="#fffdf6", sw=3.5),
          path("M0 0 C4 -30 14 -60 32 -90 C36 -70 24 -40 8 -20 Z", fill="#fffdf6", sw=3.5),
          path("M2 -10 C10 -40 20 -64 30 -86", fill=None, stroke="#c9c0ad", sw=2),
          path("M-2 4 L2 -8 L6 -6 Z", fill=INK, sw=2)])
    sk = Skeleton("ToolPen")
    sk.bone("root")
    sk.bone("paper", "root")
    sk.bone("quill", "root", -0.1, 0.2, -10)
    for s in ("paper", "quill"):
        sk.slot(s, s, s)
        sk.attach("default", s, s, base + s)
    a = sk.animation("Anim", 0.9)
    # a line of quick loops across the page, then back for the next line
    a.translate("quill", [(0, -0.2, 0.02), (0.1, -0.15, 0.05), (0.2, -0.1, 0.0), (0.3, -0.05, 0.05), (0.4, 0.0, 0.0),
                          (0.5, 0.05, 0.05), (0.6, 0.1, 0.0), (0.75, 0.14, 0.06), (0.9, -0.2, 0.02)])
    a.rotate("quill", [(0, 0), (0.1, 6), (0.2, 0), (0.3, 6), (0.4, 0), (0.5, 6), (0.6, 0), (0.9, 0)])
    sk.write(w)


def chest_like(w, base, body_fill, lid_fill, band, contents):
    part(w, base + "box", (-64, -66, 64, 6),
         [rect(-56, -60, 112, 62, 10, fill=body_fill, sw=SW),
          path("M-56 -34 L56 -34", fill=None, stroke=shade(body_fill, -0.25), sw=3),
          rect(-58, -62, 12, 64, 4, fill=band, sw=3), rect(46, -62, 12, 64, 4, fill=band, sw=3),
          rect(-10, -50, 20, 18, 4, fill="#f2c14e", sw=3)])
    part(w, base + "lid", (-66, -40, 66, 8),
         [path("M-58 0 L-58 -16 C-58 -38 58 -38 58 -16 L58 0 Z", fill=lid_fill, sw=SW),
          rect(-60, -28, 12, 30, 4, fill=band, sw=3), rect(48, -28, 12, 30, 4, fill=band, sw=3)])
    part(w, base + "contents", (-52, -50, 52, 4), contents)


def scroll_chest(w):
    base = "Sprites/Tools/ToolScrollChest/"
    contents = []
    for x, rot, col in ((-26, -18, "#f4e2b8"), (0, 4, "#fbe7a0"), (24, 20, "#f4e2b8")):
        contents.append(group([rect(-8, -44, 16, 44, 4, fill=col, sw=3), rect(-9, -26, 18, 6, 2, fill="#e8534a", sw=2)],
                              transform=f"translate({x} 0) rotate({rot})"))
    chest_like(w, base, "#b87a45", "#c98e5a", "#7a4a2a", contents)
    sk = Skeleton("ToolScrollChest")
    sk.bone("root")
    sk.bone("box", "root")
    sk.bone("contents", "box", 0, 0.5)
    sk.bone("lid", "box", 0, 0.58)
    for s in ("contents", "box", "lid"):
        sk.slot(s, s, s)
        sk.attach("default", s, s, base + s)
    # the chest drops into place, squashes, settles
    d = sk.animation("Down", 0.6)
    d.translate("box", [(0, 0, 0.9), (0.28, 0, 0), (0.4, 0, 0.06), (0.5, 0, 0), (0.6, 0, 0)])
    d.scale("box", [(0, 0.9, 1.12), (0.28, 1.15, 0.85), (0.4, 0.96, 1.05), (0.5, 1.03, 0.97), (0.6, 1, 1)])
    d.translate("contents", [(0, 0, -0.3)])
    d.translate("lid", [(0, 0, 0)])
    d.rotate("lid", [(0, 0)])
    # while working: the lid pops and scrolls peek out, in a springy hop
    j = sk.animation("Jump", 0.8)
    j.translate("box", [(0, 0, 0), (0.15, 0, 0), (0.35, 0, 0.12), (0.55, 0, 0), (0.8, 0, 0)], EASE)
    j.scale("box", [(0, 1, 1), (0.15, 1.1, 0.9), (0.35, 0.95, 1.06), (0.55, 1.08, 0.92), (0.7, 1, 1), (0.8, 1, 1)], EASE)
    j.translate("lid", [(0, 0, 0), (0.3, -0.04, 0.2), (0.55, 0, 0), (0.8, 0, 0)], EASE)
    j.rotate("lid", [(0, 0), (0.3, 18), (0.55, 0), (0.8, 0)], EASE)
    j.translate("contents", [(0, 0, -0.3), (0.3, 0, 0.06), (0.55, 0, -0.3), (0.8, 0, -0.3)], EASE)
    sk.write(w)


def book_stash(w):
    base = "Sprites/Tools/ToolBookStash/"
    stack = []
    for i, (y, wd, col) in enumerate(((0, 100, "#4f8fe6"), (-22, 90, "#67c25a"), (-44, 96, "#e8534a"))):
        x = (-4, 6, -2)[i]
        stack += [rect(x - wd / 2, y - 22, wd, 22, 5, fill=col, sw=SW),
                  rect(x + wd / 2 - 16, y - 19, 12, 16, 2, fill="#fff5e0", sw=2.5)]
    part(w, base + "stack", (-58, -72, 58, 6), stack)
    part(w, base + "cover", (-50, -16, 50, 6), [path("M-46 0 L0 -4 L46 0 L46 4 L0 2 L-46 4 Z", fill="#6a45b8", sw=SW)])
    part(w, base + "page_left", (-48, -30, 4, 6), [path("M0 0 C-14 -10 -30 -10 -44 -4 L-44 0 C-30 -4 -14 -2 0 2 Z", fill="#fffaf0", sw=3.5),
                                                   path("M-10 -4 L-34 -6", fill=None, stroke="#b5a98e", sw=2)])
    part(w, base + "page_right", (-4, -30, 48, 6), [path("M0 0 C14 -10 30 -10 44 -4 L44 0 C30 -4 14 -2 0 2 Z", fill="#fffaf0", sw=3.5),
                                                    path("M10 -4 L34 -6", fill=None, stroke="#b5a98e", sw=2)])
    part(w, base + "page_turn", (-6, -50, 6, 4), [path("M0 0 C-4 -16 -4 -32 0 -46 C4 -32 4 -16 0 0 Z", fill="#ffffff", sw=3)])
    part(w, base + "glow", (-60, -40, 60, 40), [ellipse(0, 0, 56, 34, fill="#fff3a8", stroke=None, opacity=0.45),
                                               ellipse(0, 0, 36, 20, fill="#fff9d6", stroke=None, opacity=0.6)])
    sk = Skeleton("ToolBookStash")
    sk.bone("root")
    sk.bone("stack", "root")
    sk.bone("book", "stack", 0, 0.68)
    sk.bone("page", "book", 0, 0.02)
    sk.bone("glow", "book", 0, 0.14)
    sk.slot("glow", "glow", "glow", "#ffffff00")
    for s, bone in (("stack", "stack"), ("cover", "book"), ("page_left", "book"), ("page_right", "book"), ("page_turn", "page")):
        sk.slot(s, bone, s)
        sk.attach("default", s, s, base + s)
    sk.attach("default", "glow", "glow", base + "glow")
    u = sk.animation("Use", 0.6)
    # pages flick over one after another while the pile glows
    u.rotate("page", [(0, 70), (0.3, -70), (0.3001, 70), (0.6, -70)])
    u.scale("page", [(0, 1, 1), (0.15, 1, 1.15), (0.3, 1, 1), (0.45, 1, 1.15), (0.6, 1, 1)])
    u.translate("book", [(0, 0, 0), (0.15, 0, 0.04), (0.3, 0, 0), (0.45, 0, 0.04), (0.6, 0, 0)], EASE)
    u.color("glow", [(0, "#ffffffcc"), (0.3, "#ffffffff"), (0.6, "#ffffffcc")])
    u.scale("glow", cycle(0.6, [(1, 1), (1.15, 1.15)]), EASE)
    u.scale("stack", cycle(0.3, [(1, 1), (1.03, 0.97)]), EASE)
    i = sk.animation("Idle", 2.0)
    i.rotate("page", [(0, 0), (1.0, 6), (2.0, 0)], EASE)
    i.scale("page", [(0, 1, 1)])
    i.translate("book", [(0, 0, 0), (1.0, 0, 0.015), (2.0, 0, 0)], EASE)
    i.color("glow", [(0, "#ffffff00"), (1.0, "#ffffff55"), (2.0, "#ffffff00")])
    i.scale("glow", [(0, 1, 1)])
    i.scale("stack", [(0, 1, 1)])
    sk.write(w)


def write(w):
    particles(w)
    forge(w)
    flame(w, "Sprites/Tools/ToolBlackSmith/", "#ff8a3c", "#ffe08a")
    fire_skeleton(w, "ToolBlackSmith_Energy", "Sprites/Tools/ToolBlackSmith/", 0.0, 1.0)
    cauldron(w, "Sprites/Tools/ToolHPPotion/cauldron", "#e8534a")
    flame(w, "Sprites/Tools/ToolHPPotion/", "#ff9a3c", "#ffe08a")
    fire_skeleton(w, "ToolHPPotion_Energy", "Sprites/Tools/ToolHPPotion/", 0.0, 0.8)
    spoon(w, "Sprites/Tools/ToolHPPotion/spoon")
    spoon_skeleton(w, "ToolHPPotion_Spoon", "Sprites/Tools/ToolHPPotion/spoon", 0.66)
    flask_stand(w)
    flame(w, "Sprites/Tools/ToolMPPotion/", "#5f9dff", "#d6ecff")
    fire_skeleton(w, "ToolMPPotion_Energy", "Sprites/Tools/ToolMPPotion/", 0.0, 0.6)
    hyper_parts(w)
    spoon(w, "Sprites/Tools/ToolHyperPotion/spoon", "#f2c14e")
    spoon_skeleton(w, "ToolHyperPotion_Spoon", "Sprites/Tools/ToolHyperPotion/spoon", 0.66)
    hammer(w)
    scissors(w)
    pen(w)
    scroll_chest(w)
    book_stash(w)
    shield_bench(w)
    magic_circle(w)
