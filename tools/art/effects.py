"""Coins, the unlock gift box, the order bubble, the cooldown bar, the price
label and the cosmetic chest."""
from svg import INK, circle, ellipse, group, path, poly, rect, shade, star_points
from skeleton import EASE, Skeleton, cycle
from cat import part

SW = 4
GOLD = "#f5c242"
GOLD_DARK = "#d99a22"


def coin_shape(cx, cy, r=14, squash=1.0):
    return [ellipse(cx, cy + 3, r, r * squash, fill=GOLD_DARK, sw=3.5),
            ellipse(cx, cy, r, r * squash, fill=GOLD, sw=3.5),
            ellipse(cx, cy, r * 0.62, r * 0.62 * squash, fill=None, stroke=GOLD_DARK, sw=2.5)]


def coins(w):
    single = [circle(0, 3, 22, fill=GOLD_DARK, sw=SW), circle(0, 0, 22, fill=GOLD, sw=SW),
              circle(0, 0, 14, fill=None, stroke=GOLD_DARK, sw=3),
              path("M-3 -8 L3 -8 L3 8 M-3 8 L6 8", fill=None, stroke=GOLD_DARK, sw=3.5),
              ellipse(-9, -9, 4, 6, fill="#ffffff", stroke=None, opacity=0.7, )]
    part(w, "Sprites/Effects/Coin", (-28, -28, 28, 30), single)
    pile = []
    for x, y in ((-18, -6), (16, -4), (0, -2)):
        pile += coin_shape(x, y, 16, 0.45)
    for x, y in ((-8, -14), (10, -12)):
        pile += coin_shape(x, y, 16, 0.45)
    pile += coin_shape(0, -22, 16, 0.45)
    pile += [ellipse(-6, -24, 4, 1.8, fill="#ffffff", stroke=None, opacity=0.8),
             poly(star_points(20, -30, 7, 2.5, 4), fill="#fff6c8", sw=2)]
    part(w, "Sprites/Effects/CoinPile", (-38, -40, 38, 14), pile)
    part(w, "Sprites/Effects/CoinShadow", (-36, -12, 36, 12),
         [ellipse(0, 0, 32, 9, fill=INK, stroke=None, opacity=0.28)])
    part(w, "Sprites/Effects/CoinBurst", (-20, -20, 20, 20),
         [poly(star_points(0, 0, 16, 6, 4), fill="#fff1a0", sw=2.5), circle(0, 0, 4, fill="#ffffff", stroke=None)])


def add_box(w):
    base = "Sprites/Effects/AddBox/"
    part(w, base + "box", (-48, -74, 48, 6),
         [rect(-42, -70, 84, 72, 10, fill="#67c2a8", sw=SW),
          rect(-9, -70, 18, 72, 2, fill="#f5c242", sw=3),
          path("M-30 -60 L-30 -10", fill=None, stroke="#8fd8c2", sw=4)])
    part(w, base + "lid", (-54, -28, 54, 6),
         [rect(-48, -24, 96, 26, 8, fill="#7ad4b8", sw=SW), rect(-10, -24, 20, 26, 2, fill="#f5c242", sw=3)])
    part(w, base + "bow", (-36, -34, 36, 6),
         [path("M0 0 C-10 -26 -34 -30 -30 -10 C-28 -2 -12 0 0 0 Z", fill="#f5c242", sw=3.5),
          path("M0 0 C10 -26 34 -30 30 -10 C28 -2 12 0 0 0 Z", fill="#f5c242", sw=3.5),
          circle(0, -2, 7, fill=GOLD_DARK, sw=3)])
    part(w, base + "shadow", (-48, -12, 48, 12), [ellipse(0, 0, 44, 9, fill=INK, stroke=None, opacity=0.25)])
    part(w, base + "question", (-14, -22, 14, 22),
         [path("M-7 -8 C-7 -18 9 -18 9 -8 C9 -2 1 0 1 6", fill=None, stroke=INK, sw=8),
          path("M-7 -8 C-7 -18 9 -18 9 -8 C9 -2 1 0 1 6", fill=None, stroke="#ffffff", sw=4),
          circle(1, 15, 3.5, fill="#ffffff", sw=2.5)])
    sk = Skeleton("AddBox")
    sk.bone("root")
    sk.bone("shadow", "root")
    sk.bone("box", "root")
    sk.bone("lid", "box", 0, 0.66)
    sk.bone("bow", "lid", 0, 0.2)
    sk.bone("mark", "box", 0, 0.36)
    for s, bone in (("shadow", "shadow"), ("box", "box"), ("lid", "lid"), ("bow", "bow"), ("question", "mark")):
        sk.slot(s, bone, s)
        sk.attach("default", s, s, base + s)
    d = sk.animation("Down", 0.7)
    d.translate("box", [(0, 0, 1.6), (0.32, 0, 0), (0.45, 0, 0.14), (0.58, 0, 0), (0.7, 0, 0)])
    d.scale("box", [(0, 0.9, 1.12), (0.32, 1.2, 0.78), (0.45, 0.95, 1.06), (0.58, 1.06, 0.95), (0.7, 1, 1)])
    d.scale("shadow", [(0, 0.3, 0.3), (0.32, 1.1, 1.1), (0.45, 0.85, 0.85), (0.58, 1, 1)])
    d.translate("lid", [(0, 0, 0)])
    d.rotate("lid", [(0, 0)])
    d.rotate("bow", [(0, 0), (0.32, 0), (0.42, 12), (0.55, -8), (0.7, 0)], EASE)
    d.color("question", [(0, "#ffffff00"), (0.5, "#ffffff00"), (0.7, "#ffffffff")])
    j = sk.animation("Jump", 1.0)
    # a hop that begs for a tap: squash, jump with the lid lifting, land
    j.translate("box", [(0, 0, 0), (0.2, 0, 0), (0.45, 0, 0.22), (0.7, 0, 0), (1.0, 0, 0)], EASE)
    j.scale("box", [(0, 1, 1), (0.2, 1.12, 0.86), (0.35, 0.94, 1.08), (0.7, 1.1, 0.9), (0.82, 1, 1), (1.0, 1, 1)], EASE)
    j.translate("lid", [(0, 0, 0), (0.3, 0, 0), (0.45, 0, 0.08), (0.65, 0, 0), (1.0, 0, 0)], EASE)
    j.rotate("lid", [(0, 0), (0.45, 6), (0.7, 0), (1.0, 0)], EASE)
    j.rotate("bow", [(0, 0), (0.45, -10), (0.7, 8), (0.85, 0), (1.0, 0)], EASE)
    j.scale("shadow", [(0, 1, 1), (0.45, 0.7, 0.7), (0.7, 1, 1), (1.0, 1, 1)], EASE)
    j.color("question", [(0, "#ffffffff")])
    j.scale("mark", [(0, 1, 1), (0.45, 1.2, 1.2), (0.7, 1, 1), (1.0, 1, 1)], EASE)
    sk.write(w)


def ui(w):
    # order bubble: a nine-slice body and a separate tail so stretching keeps the tail round
    w.sprite("Sprites/UI/OrderBubble", 96, 96,
             [rect(4, 4, 88, 88, 30, fill="#fffaf0", sw=SW), path("M16 20 Q20 12 30 10", fill=None, stroke="#ffffff", sw=4)],
             (0.5, 0.5), border=(34, 34, 34, 34))
    w.sprite("Sprites/UI/OrderBubbleTail", 40, 30,
             [path("M4 0 L36 0 L22 26 Q20 29 18 26 Z", fill="#fffaf0", stroke=None),
              path("M4 0 L18 26 Q20 29 22 26 L36 0", fill=None, sw=SW)],
             (0.5, 1.0))
    # cooldown bar above a working cat
    w.sprite("Sprites/UI/CooldownBar", 120, 28,
             [rect(3, 3, 114, 22, 11, fill="#5a4a40", sw=SW), rect(8, 8, 104, 12, 6, fill="#3b2f28", stroke=None)],
             (0.5, 0.5), border=(14, 12, 14, 12))
    w.sprite("Sprites/UI/CooldownBarFill", 104, 12,
             [rect(0, 0, 104, 12, 6, fill="#7ed957", stroke=None), rect(4, 2, 96, 3.5, 1.75, fill="#c9f5a8", stroke=None)],
             (0.0, 0.5))
    # price label shown over a carried product
    w.sprite("Sprites/UI/PriceLabel", 96, 40,
             [rect(3, 3, 90, 34, 17, fill="#fff4d6", sw=SW), path("M14 12 Q18 8 26 8", fill=None, stroke="#ffffff", sw=3)],
             (0.5, 0.5), border=(20, 18, 20, 18))
    w.sprite("Sprites/UI/CoinIcon", 40, 40,
             [group([circle(0, 2, 15, fill=GOLD_DARK, sw=3.5), circle(0, 0, 15, fill=GOLD, sw=3.5),
                     circle(0, 0, 9, fill=None, stroke=GOLD_DARK, sw=2.5), ellipse(-6, -6, 3, 4, fill="#ffffff", stroke=None, opacity=0.7)],
                    transform="translate(20 19)")], (0.5, 0.5))


CHEST_SKINS = {
    "wood": dict(body="#b87a45", lid="#c98e5a", band="#7a4a2a", lock="#f2c14e", glow="#fff1b0"),
    "silver": dict(body="#9aa6b4", lid="#b9c4cf", band="#5f6b7a", lock="#e8eef4", glow="#dff3ff"),
    "gold": dict(body="#e7a93a", lid="#f5c242", band="#b8332f", lock="#fff1b0", glow="#fff6c8"),
}


def chest_body(skin):
    """The closed chest's box, from its bottom middle (the skeleton's chest bone)."""
    c = CHEST_SKINS[skin]
    gems = []
    if skin == "gold":
        gems = [circle(-34, -30, 5, fill="#4fd0c4", sw=2.5), circle(34, -30, 5, fill="#e8534a", sw=2.5)]
    return [rect(-78, -90, 156, 92, 14, fill=c["body"], sw=SW),
            path("M-78 -50 L78 -50", fill=None, stroke=shade(c["body"], -0.2), sw=3),
            rect(-80, -92, 18, 96, 5, fill=c["band"], sw=3), rect(62, -92, 18, 96, 5, fill=c["band"], sw=3),
            rect(-16, -82, 32, 30, 6, fill=c["lock"], sw=3), circle(0, -70, 4, fill=INK, stroke=None),
            path("M0 -70 L0 -60", fill=None, sw=3)] + gems


# The lid's hinge sits this far above the box's bottom (the lid bone, 0.86 units).
CHEST_LID_Y = 86


def chest_lid(skin):
    """The closed lid, from its hinge line."""
    c = CHEST_SKINS[skin]
    return [path("M-80 0 L-80 -24 C-80 -60 80 -60 80 -24 L80 0 Z", fill=c["lid"], sw=SW),
            rect(-82, -42, 18, 46, 5, fill=c["band"], sw=3), rect(64, -42, 18, 46, 5, fill=c["band"], sw=3),
            path("M-60 -36 Q0 -52 60 -36", fill=None, stroke=shade(c["lid"], 0.35), sw=4)]


def chest(w):
    base = "Sprites/UI/Chest/"
    for skin, c in CHEST_SKINS.items():
        part(w, base + f"{skin}/body", (-86, -96, 86, 6), chest_body(skin))
        part(w, base + f"{skin}/lid", (-88, -64, 88, 8), chest_lid(skin))
        part(w, base + f"{skin}/lid_open", (-88, -34, 88, 8),
             [path("M-80 0 L-76 -26 L76 -26 L80 0 Z", fill=shade(c["lid"], -0.25), sw=SW),
              path("M-70 -4 L-68 -20 L68 -20 L70 -4 Z", fill=shade(c["body"], -0.4), stroke=None)])
        part(w, base + f"{skin}/inside", (-74, -20, 74, 6),
             [rect(-70, -16, 140, 20, 6, fill=shade(c["body"], -0.45), sw=3), ellipse(0, -8, 56, 8, fill=c["glow"], stroke=None)])
        rays = []
        import math
        for i in range(12):
            a = math.radians(i * 30)
            a2 = math.radians(i * 30 + 12)
            rays.append(poly([(0, 0), (150 * math.cos(a), 150 * math.sin(a)), (150 * math.cos(a2), 150 * math.sin(a2))],
                             fill=c["glow"], stroke=None, opacity=0.55))
        part(w, base + f"{skin}/rays", (-152, -152, 152, 152), rays + [circle(0, 0, 60, fill=c["glow"], stroke=None, opacity=0.6)])
    part(w, base + "sparkle", (-18, -18, 18, 18), [poly(star_points(0, 0, 15, 5, 4), fill="#fffbe0", sw=2.5)])

    sk = Skeleton("Chest")
    sk.bone("root")
    sk.bone("rays", "root", 0, 1.0)
    sk.bone("chest", "root")
    sk.bone("inside", "chest", 0, 0.86)
    sk.bone("lid", "chest", 0, 0.86)
    sk.bone("sparkle1", "root", -0.7, 1.3)
    sk.bone("sparkle2", "root", 0.75, 1.6)
    sk.bone("sparkle3", "root", 0.2, 2.0)
    sk.slot("rays", "rays", None, "#ffffff00")
    sk.slot("body", "chest", "body")
    sk.slot("inside", "inside", None)
    sk.slot("lid", "lid", "lid")
    for i in (1, 2, 3):
        sk.slot(f"sparkle{i}", f"sparkle{i}", None, "#ffffff00")
        sk.attach("default", f"sparkle{i}", "sparkle", base + "sparkle")
    for skin in CHEST_SKINS:
        sk.attach(skin, "rays", "rays", base + f"{skin}/rays")
        sk.attach(skin, "body", "body", base + f"{skin}/body")
        sk.attach(skin, "inside", "inside", base + f"{skin}/inside")
        sk.attach(skin, "lid", "lid", base + f"{skin}/lid")
        sk.attach(skin, "lid", "lid_open", base + f"{skin}/lid_open")
    # the default skin draws as wood, so a chest without a skin still looks whole
    for slot, att, spr in (("rays", "rays", "rays"), ("body", "body", "body"), ("inside", "inside", "inside"),
                           ("lid", "lid", "lid"), ("lid", "lid_open", "lid_open")):
        sk.attach("default", slot, att, base + f"wood/{spr}")

    o = sk.animation("open", 1.4)
    # rattle, squash, pop the lid, burst of light
    o.attachment("lid", [(0, "lid"), (0.85, "lid_open")])
    o.attachment("inside", [(0, None), (0.85, "inside")])
    o.attachment("rays", [(0, "rays")])
    o.rotate("chest", [(0, 0), (0.1, -5), (0.2, 5), (0.3, -6), (0.4, 6), (0.5, -4), (0.6, 0)])
    o.scale("chest", [(0, 1, 1), (0.6, 1, 1), (0.75, 1.12, 0.86), (0.9, 0.94, 1.08), (1.05, 1.03, 0.97), (1.2, 1, 1)], EASE)
    # the lid pops, then settles back on its hinge at the chest's back edge
    o.translate("lid", [(0, 0, 0), (0.75, 0, -0.04), (0.85, 0, 0.14), (1.0, 0, 0.08), (1.4, 0, 0.02)], EASE)
    o.rotate("lid", [(0, 0), (0.85, 0), (1.0, 8), (1.2, -3), (1.4, 0)], EASE)
    o.color("rays", [(0, "#ffffff00"), (0.85, "#ffffff00"), (1.05, "#ffffffff"), (1.4, "#ffffffdd")])
    o.scale("rays", [(0, 0.2, 0.2), (0.85, 0.2, 0.2), (1.1, 1.1, 1.1), (1.4, 1, 1)], EASE)
    o.rotate("rays", [(0, 0), (1.4, 20)])
    for i, t0 in ((1, 0.9), (2, 1.0), (3, 1.1)):
        o.attachment(f"sparkle{i}", [(0, "sparkle")])
        o.color(f"sparkle{i}", [(0, "#ffffff00"), (t0, "#ffffff00"), (t0 + 0.15, "#ffffffff"), (1.4, "#ffffff00")])
        o.scale(f"sparkle{i}", [(0, 0.3, 0.3), (t0, 0.3, 0.3), (t0 + 0.2, 1.2, 1.2), (1.4, 0.8, 0.8)])
    i_ = sk.animation("idle", 2.0)
    i_.attachment("lid", [(0, "lid_open")])
    i_.attachment("inside", [(0, "inside")])
    i_.attachment("rays", [(0, "rays")])
    i_.translate("lid", [(0, 0, 0.02), (1.0, 0, 0.03), (2.0, 0, 0.02)], EASE)
    i_.rotate("lid", [(0, 0)])
    i_.rotate("chest", [(0, 0)])
    i_.scale("chest", [(0, 1, 1), (1.0, 1.02, 0.98), (2.0, 1, 1)], EASE)
    i_.color("rays", [(0, "#ffffffdd"), (1.0, "#ffffff99"), (2.0, "#ffffffdd")], )
    i_.rotate("rays", [(0, 20), (2.0, 50)])
    i_.scale("rays", cycle(2.0, [(1, 1), (1.08, 1.08)]), EASE)
    for i, t0 in ((1, 0.0), (2, 0.7), (3, 1.3)):
        i_.attachment(f"sparkle{i}", [(0, "sparkle")])
        keys = sorted({0.0, t0, (t0 + 0.35) % 2.0, (t0 + 0.7) % 2.0, 2.0})
        def alpha(t):
            d = (t - t0) % 2.0
            return "#ffffffff" if abs(d - 0.35) < 1e-6 else "#ffffff00"
        i_.color(f"sparkle{i}", [(t, alpha(t)) for t in keys])
        i_.scale(f"sparkle{i}", [(0, 1, 1)])
    sk.write(w)


def write(w):
    coins(w)
    add_box(w)
    ui(w)
    chest(w)
