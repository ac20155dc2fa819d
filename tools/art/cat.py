"""The cats: one skeleton with front, side and back views, seven skins, and
the cargo customer (the same cat under a tall pack of crates).

Parts are drawn around their joint (the bone's origin) in px, y down; the
sprite's box and pivot are worked out from a bounding box around that joint.
Side views face left; the cooking pose faces right (the stage turns the whole
skeleton for stations on the other side).
"""
from svg import INK, circle, ellipse, group, path, poly, rect, shade, star_points
from skeleton import EASE, Skeleton, cycle

SW = 4


def part(w, name, bbox, body, defs=""):
    x0, y0, x1, y1 = bbox
    W, H = x1 - x0, y1 - y0
    pivot = (-x0 / W, y1 / H)
    w.sprite(name, W, H, [group(body, transform=f"translate({-x0} {-y0})")], pivot, defs=defs)
    return name


# ---- skins ----------------------------------------------------------------

SKINS = {
    # the player's cat: ginger tabby, red scarf with a bell, green feathered cap
    "Main_cat": dict(fur="#f29a48", stripe="#cf6f2a", light="#fff3e2", muzzle=True, tip=None,
                     outfit="scarf", hat="feather_cap"),
    "Maker_cat": dict(fur="#a3a8b0", stripe="#70767f", light="#f6f4f0", muzzle=True, tip=None,
                      outfit="apron", hat="goggles"),
    "Partime_cat": dict(fur="#f3dcb0", stripe="#ddb47a", light="#fffaf0", muzzle=False, tip=None,
                        outfit="tshirt", hat="cap"),
    "Seller_cat": dict(fur="#5a5362", stripe="#443e4c", light="#f7f2ea", muzzle=True, tip="#f7f2ea",
                       outfit="vest", hat="bowler"),
    "Customer_1": dict(fur="#fbf4ea", stripe="#f0a050", light="#ffffff", muzzle=False, tip=None,
                       outfit="dress", hat="bow", calico="#5a4a44"),
    "Customer_2": dict(fur="#efe1c8", stripe="#7a5644", light="#fbf3e4", muzzle=False, tip="#6b4a3a",
                       outfit="cloak", hat="beret", points="#6b4a3a"),
    "Customer_3": dict(fur="#8fa4bf", stripe="#6f84a0", light="#e9eef5", muzzle=True, tip=None,
                       outfit="tunic", hat="straw"),
}

PINK = "#f4a0a8"
BLUSH = "#f48c8c"


# ---- heads -----------------------------------------------------------------

HEAD_FRONT = "M-40 -30 C-42 -52 -26 -68 0 -68 C26 -68 42 -52 40 -30 C38 -10 24 -2 0 -2 C-24 -2 -38 -10 -40 -30 Z"
HEAD_SIDE = ("M-26 -62 C-10 -70 24 -68 34 -50 C42 -34 36 -10 18 -4 C6 0 -14 0 -26 -6 C-36 -10 -44 -16 -44 -24 "
             "C-44 -30 -40 -34 -38 -38 C-38 -48 -34 -58 -26 -62 Z")
EAR_L = [(-38, -46), (-34, -84), (-10, -64)]
EAR_R = [(38, -46), (34, -84), (10, -64)]


def ear(pts, fill, inner, tip):
    (ax, ay), (bx, by), (cx, cy) = pts
    d = f"M{ax} {ay} Q{bx - 2 * (1 if bx < 0 else -1)} {by + 6} {bx} {by} Q{bx + 1} {by + 2} {cx} {cy} Z"
    out = [path(d, fill=fill, sw=SW)]
    if inner:
        ix, iy = (ax + bx + cx) / 3, (ay + by + cy) / 3
        sp = [((ax + ix) / 2 + 1 * (1 if ax < 0 else -1), (ay + iy) / 2), (bx * 0.9 + ix * 0.1, by * 0.85 + iy * 0.15), ((cx + ix) / 2, (cy + iy) / 2)]
        out.append(poly(sp, fill=inner, stroke=None))
    if tip:
        out.append(path(f"M{bx} {by} L{bx * 0.8 + ax * 0.2} {by * 0.7 + ay * 0.3} L{bx * 0.7 + cx * 0.3} {by * 0.7 + cy * 0.3} Z",
                        fill=tip, stroke=None))
    return out


def head_front(w, skin, s, back=False):
    cid = f"hf{skin}{int(back)}"
    defs = f'<clipPath id="{cid}"><path d="{HEAD_FRONT}"/></clipPath>'
    earfill = s.get("points", s["fur"])
    inner = None if back else PINK
    b = ear(EAR_L, earfill, inner, s["tip"] if s.get("points") is None and s["tip"] else None)
    b += ear(EAR_R, s.get("calico", earfill) if s.get("calico") else earfill, inner, None)
    b.append(path(HEAD_FRONT, fill=s["fur"], stroke=None))
    marks = []
    if s.get("calico"):
        marks += [path("M8 -70 C30 -72 46 -52 42 -34 C30 -40 18 -48 8 -70 Z", fill=s["stripe"], stroke=None),
                  path("M-44 -40 C-40 -60 -26 -70 -14 -68 C-18 -56 -30 -44 -44 -40 Z", fill=s["calico"], stroke=None)]
    elif s.get("points") and not back:
        marks.append(ellipse(0, -22, 20, 16, fill=s["points"], stroke=None, opacity=0.85))
    elif not s.get("points"):
        st = s["stripe"]
        if back:
            marks.append(path("M-14 -66 L-10 -52 M0 -68 L0 -50 M14 -66 L10 -52 M-30 -56 L-22 -48 M30 -56 L22 -48",
                              fill=None, stroke=st, sw=5))
        else:
            marks.append(path("M-12 -66 L-9 -56 M0 -68 L0 -56 M12 -66 L9 -56", fill=None, stroke=st, sw=5))
            marks.append(path("M-42 -34 L-32 -33 M-42 -26 L-33 -27 M42 -34 L32 -33 M42 -26 L33 -27", fill=None, stroke=st, sw=4))
    if s["muzzle"] and not back:
        marks += [ellipse(-9, -20, 13, 10, fill=s["light"], stroke=None), ellipse(9, -20, 13, 10, fill=s["light"], stroke=None)]
    if back and s.get("points"):
        marks.append(path("M-40 -24 C-30 -6 30 -6 40 -24 L40 0 L-40 0 Z", fill=s["points"], stroke=None, opacity=0.5))
    b.append(group(marks, clip=cid))
    b.append(path(HEAD_FRONT, fill=None, sw=SW))
    if not back:
        b += [ellipse(-27, -20, 7, 4.5, fill=BLUSH, stroke=None, opacity=0.55),
              ellipse(27, -20, 7, 4.5, fill=BLUSH, stroke=None, opacity=0.55),
              path("M-5 -28 Q0 -31 5 -28 Q0 -22 -5 -28 Z", fill="#e8707a", sw=2.5),
              path("M-8 -18 Q-4 -14 0 -19 Q4 -14 8 -18", fill=None, sw=2.5),
              path("M-30 -26 L-48 -29 M-30 -21 L-47 -19 M30 -26 L48 -29 M30 -21 L47 -19", fill=None, sw=2)]
    name = "head_back" if back else "head_front"
    return part(w, f"Sprites/Characters/{skin}/{name}", (-50, -92, 50, 4), b, defs)


def head_side(w, skin, s):
    cid = f"hs{skin}"
    defs = f'<clipPath id="{cid}"><path d="{HEAD_SIDE}"/></clipPath>'
    earfill = s.get("points", s["fur"])
    far = [(4, -62), (20, -88), (30, -56)]
    near = [(-30, -54), (-22, -88), (-2, -66)]
    b = ear(far, shade(earfill, -0.12), None, None)
    b += ear(near, s.get("calico", earfill) if s.get("calico") else earfill, PINK, None)
    b.append(path(HEAD_SIDE, fill=s["fur"], stroke=None))
    marks = []
    if s.get("calico"):
        marks.append(path("M0 -72 C26 -74 44 -50 38 -30 C26 -36 10 -50 0 -72 Z", fill=s["stripe"], stroke=None))
    elif s.get("points"):
        marks.append(ellipse(-34, -22, 16, 14, fill=s["points"], stroke=None, opacity=0.85))
    else:
        marks.append(path("M2 -68 L4 -56 M14 -66 L14 -54 M26 -60 L22 -50 M36 -40 L26 -38 M36 -30 L27 -30",
                          fill=None, stroke=s["stripe"], sw=5))
    if s["muzzle"]:
        marks.append(ellipse(-34, -20, 14, 10, fill=s["light"], stroke=None))
    b.append(group(marks, clip=cid))
    b.append(path(HEAD_SIDE, fill=None, sw=SW))
    b += [ellipse(-18, -20, 7, 4.5, fill=BLUSH, stroke=None, opacity=0.55),
          path("M-46 -28 Q-42 -31 -40 -26 Q-44 -23 -46 -28 Z", fill="#e8707a", sw=2.5),
          path("M-40 -16 Q-36 -13 -32 -17", fill=None, sw=2.5),
          path("M-30 -24 L-50 -27 M-30 -19 L-48 -16", fill=None, sw=2)]
    return part(w, f"Sprites/Characters/{skin}/head_side", (-56, -96, 44, 4), b, defs)


# ---- eyes (shared by every skin) -------------------------------------------

def eyes(w):
    def pupil(x, y):
        return [ellipse(x, y, 6.5, 8.5, fill=INK, stroke=None), circle(x + 2.2, y - 3.2, 2.6, fill="#ffffff", stroke=None),
                circle(x - 2, y + 3, 1.2, fill="#ffffff", stroke=None)]
    part(w, "Sprites/Characters/eyes_front", (-30, -52, 30, -26), pupil(-17, -39) + pupil(17, -39))
    closed = "M-24 -39 Q-17 -33 -10 -39 M10 -39 Q17 -33 24 -39"
    part(w, "Sprites/Characters/eyes_front_closed", (-30, -52, 30, -26), [path(closed, fill=None, sw=3.5)])
    happy = "M-24 -36 Q-17 -45 -10 -36 M10 -36 Q17 -45 24 -36"
    part(w, "Sprites/Characters/eyes_front_happy", (-30, -52, 30, -26), [path(happy, fill=None, sw=3.5)])
    part(w, "Sprites/Characters/eyes_side", (-30, -52, -6, -26), pupil(-20, -39))
    part(w, "Sprites/Characters/eyes_side_closed", (-30, -52, -6, -26), [path("M-27 -39 Q-20 -33 -13 -39", fill=None, sw=3.5)])
    part(w, "Sprites/Characters/eyes_side_happy", (-30, -52, -6, -26), [path("M-27 -36 Q-20 -45 -13 -36", fill=None, sw=3.5)])
    z = [(-10, -12), (10, -12), (-4, 8), (10, 8), (10, 13), (-11, 13), (-11, 8), (4, -7), (-10, -7)]
    part(w, "Sprites/Characters/zzz", (-16, -18, 16, 18), [poly(z, fill="#cfe3ff", sw=3)])


# ---- torsos and outfits ------------------------------------------------------

BODY_FRONT = "M-17 -34 C-28 -30 -28 -10 -27 4 C-26 14 -14 18 0 18 C14 18 26 14 27 4 C28 -10 28 -30 17 -34 Z"
BODY_SIDE = "M-15 -34 C-24 -30 -25 -10 -23 4 C-21 14 -10 18 2 18 C14 18 22 12 22 2 C22 -12 20 -30 12 -34 Z"


def outfit(kind, view, s):
    """Clothes over the torso, drawn inside the torso's clip."""
    f, back, side = [], view == "back", view == "side"
    if kind == "scarf":
        f.append(path("M-28 -36 Q0 -18 28 -36 L28 -24 Q0 -8 -28 -24 Z", fill="#e04848", stroke=None))
        f.append(path("M-28 -24 Q0 -8 28 -24", fill=None, stroke="#b83636", sw=3))
    elif kind == "apron":
        if not back:
            x = -4 if side else 0
            f.append(path(f"M{x - 17} -22 L{x + 17} -22 L{x + 20} 20 L{x - 20} 20 Z", fill="#9a6438", stroke=None))
            f.append(rect(x - 9, -2, 18, 10, 2, fill="#b47a48", sw=2.5))
            f.append(path(f"M{x - 17} -22 L{x - 12} -36 M{x + 17} -22 L{x + 12} -36", fill=None, stroke="#6e4424", sw=3))
        f.append(path("M-30 2 L30 2", fill=None, stroke="#6e4424", sw=4))
    elif kind == "tshirt":
        f.append(rect(-30, -40, 60, 46, fill="#5bb7d9", stroke=None))
        f += [path(f"M-30 {y} L30 {y}", fill=None, stroke="#ffffff", sw=4) for y in (-24, -12)]
        if not back and not side:
            f.append(circle(0, -6, 5, fill="#ffd56a", sw=2))
    elif kind == "vest":
        f.append(rect(-30, -40, 60, 60, fill="#f7f2ea", stroke=None))
        if back:
            f.append(rect(-30, -40, 60, 60, fill="#7a4fa8", stroke=None))
        else:
            x = -6 if side else 0
            f.append(path(f"M-30 -40 L{x - 4} -40 L{x} -8 L{x} 20 L-30 20 Z", fill="#7a4fa8", stroke=None))
            if not side:
                f.append(path("M30 -40 L4 -40 L0 -8 L0 20 L30 20 Z", fill="#7a4fa8", stroke=None))
                f += [circle(-6, y, 2.5, fill="#f2c14e", sw=1.5) for y in (-2, 8)]
    elif kind == "dress":
        f.append(path("M-30 -14 Q0 -4 30 -14 L34 22 L-34 22 Z", fill="#f08fb2", stroke=None))
        f.append(path("M-30 -14 Q0 -4 30 -14", fill=None, stroke="#c9668b", sw=3))
        f += [circle(x, 8, 2.5, fill="#ffffff", stroke=None) for x in (-14, 0, 14)]
    elif kind == "cloak":
        f.append(path("M-30 -40 L30 -40 L30 22 L-30 22 Z", fill="#5f9e6e", stroke=None))
        if not back:
            f.append(path("M-6 -30 L-4 22 M6 -30 L4 22", fill=None, stroke="#3f7a4f", sw=3) if not side else
                     path("M-10 -30 L-12 22", fill=None, stroke="#3f7a4f", sw=3))
            f.append(circle(-8 if side else 0, -28, 4, fill="#e9c25a", sw=2))
    elif kind == "tunic":
        f.append(path("M-30 -40 L30 -40 L30 22 L-30 22 Z", fill="#e39b4a", stroke=None))
        f.append(rect(-30, -2, 60, 7, fill="#6e4424", stroke=None))
        if not back:
            f.append(rect(-5 if not side else -12, -4, 10, 10, 2, fill="#ffd56a", sw=2))
    return f


def neckwear(kind, view):
    """Bits that stick out of the torso (scarf tails, bow tie)."""
    if kind == "scarf":
        if view == "back":
            return [path("M-2 -26 L-10 0 L2 -4 Z", fill="#e04848", sw=3)]
        if view == "side":
            return [path("M8 -28 L22 -6 L12 -8 Z", fill="#e04848", sw=3), circle(-10, -18, 5, fill="#f5c842", sw=2.5)]
        return [path("M6 -24 L16 -2 L6 -4 Z", fill="#e04848", sw=3), circle(-2, -18, 5.5, fill="#f5c842", sw=2.5),
                path("M-4 -16 L0 -16", fill=None, sw=1.5)]
    if kind == "vest" and view != "back":
        x = -12 if view == "side" else 0
        return [path(f"M{x} -30 L{x - 9} -36 L{x - 9} -24 Z M{x} -30 L{x + 9} -36 L{x + 9} -24 Z", fill="#e04848", sw=2.5),
                circle(x, -30, 3, fill="#c83a3a", sw=2)]
    return []


def body(w, skin, s, view):
    shape = BODY_SIDE if view == "side" else BODY_FRONT
    cid = f"b{skin}{view}"
    defs = f'<clipPath id="{cid}"><path d="{shape}"/></clipPath>'
    inner = []
    if view != "back":
        bx = -8 if view == "side" else 0
        inner.append(ellipse(bx, 0, 13 if view == "side" else 15, 15, fill=s["light"], stroke=None))
    if s.get("calico") and view != "side":
        inner.append(ellipse(16, -20, 14, 10, fill=s["calico"], stroke=None))
    if s.get("points") is None and s.get("calico") is None and view == "back":
        inner.append(path("M-20 -24 L20 -24 M-22 -12 L22 -12", fill=None, stroke=s["stripe"], sw=4))
    inner += outfit(s["outfit"], view, s)
    b = [path(shape, fill=s["fur"], stroke=None), group(inner, clip=cid), path(shape, fill=None, sw=SW)]
    b += neckwear(s["outfit"], view)
    return part(w, f"Sprites/Characters/{skin}/body_{view}", (-34, -42, 34, 24), b, defs)


def limbs(w, skin, s):
    sock = s.get("points") or s["fur"]
    paw = s["light"] if s["muzzle"] or s.get("points") is None else s["fur"]
    if s.get("points"):
        paw = s["points"]
    sleeve = {"scarf": None, "apron": None, "tshirt": "#5bb7d9", "vest": "#f7f2ea", "dress": None,
              "cloak": "#5f9e6e", "tunic": "#e39b4a"}[s["outfit"]]
    arm = [rect(-7.5, -6, 15, 32, 7.5, fill=s["fur"], sw=SW)]
    if sleeve:
        arm = [rect(-7.5, -6, 15, 32, 7.5, fill=s["fur"], sw=SW), rect(-7.5, -6, 15, 14, 6, fill=sleeve, sw=SW)]
    arm.append(path("M-5.5 18 Q0 24 5.5 18 L5.5 22 Q0 28 -5.5 22 Z", fill=paw, stroke=None))
    arm.append(rect(-7.5, -6, 15, 32, 7.5, fill=None, sw=SW))
    part(w, f"Sprites/Characters/{skin}/arm", (-12, -10, 12, 30), arm)
    part(w, f"Sprites/Characters/{skin}/foot_front", (-15, -11, 15, 11),
         [ellipse(0, 0, 11, 7.5, fill=sock, sw=SW), path("M-3 -3 L-3 2 M3 -3 L3 2", fill=None, sw=2)])
    part(w, f"Sprites/Characters/{skin}/foot_side", (-19, -11, 15, 11),
         [path("M-14 3 C-14 -6 2 -8 10 -4 C14 -2 12 7 6 7 L-10 7 C-13 7 -14 5 -14 3 Z", fill=sock, sw=SW)])
    tail_d = "M0 0 C16 -2 26 -14 24 -32 C23 -42 28 -50 36 -48"
    t = [path(tail_d, fill=None, stroke=INK, sw=17), path(tail_d, fill=None, stroke=s["fur"], sw=9)]
    if s.get("points") is None and s.get("calico") is None:
        t.append(path(tail_d, fill=None, stroke=s["stripe"], sw=9, cap="butt", extra={"stroke-dasharray": "5 9"}))
    if s.get("calico"):
        t.append(path("M24 -32 C23 -42 28 -50 36 -48", fill=None, stroke=s["calico"], sw=9))
    if s["tip"]:
        t.append(path("M27 -45 C30 -49 33 -49 36 -48", fill=None, stroke=s["tip"], sw=9))
    part(w, f"Sprites/Characters/{skin}/tail", (-6, -60, 48, 10), t)


# ---- headwear ---------------------------------------------------------------

def hats(w, skin, s):
    kind = s["hat"]
    views = {}
    if kind == "feather_cap":
        def cap(view):
            if view == "side":
                return [path("M28 -72 C36 -96 54 -104 60 -100 C52 -94 44 -84 34 -72 Z", fill="#f7f0dc", sw=3),
                        path("M-30 -62 C-28 -84 20 -92 34 -66 L40 -60 Z", fill="#4a9a52", sw=SW),
                        path("M-30 -62 L40 -60", fill=None, stroke="#e04848", sw=5)]
            b = [path("M-34 -60 C-30 -86 30 -86 34 -60 Z", fill="#4a9a52", sw=SW),
                 path("M-34 -60 Q0 -66 34 -60", fill=None, stroke="#e04848", sw=5)]
            fe = path("M18 -74 C26 -98 44 -106 52 -102 C44 -96 36 -86 26 -72 Z", fill="#f7f0dc", sw=3)
            return ([fe] + b) if view == "front" else (b + [fe])
        views = {v: cap(v) for v in ("front", "side", "back")}
    elif kind == "goggles":
        def gog(view):
            if view == "back":
                return [path("M-40 -50 Q0 -40 40 -50", fill=None, stroke="#6e4424", sw=7)]
            if view == "side":
                return [path("M-38 -52 Q0 -46 34 -54", fill=None, stroke="#6e4424", sw=7),
                        circle(-26, -56, 9, fill="#9fd6e8", sw=SW), circle(-26, -56, 4, fill="#ffffff", stroke=None, opacity=0.7)]
            return [path("M-40 -52 Q0 -46 40 -52", fill=None, stroke="#6e4424", sw=7),
                    circle(-13, -58, 10, fill="#9fd6e8", sw=SW), circle(13, -58, 10, fill="#9fd6e8", sw=SW),
                    circle(-16, -61, 3.5, fill="#ffffff", stroke=None, opacity=0.8), circle(10, -61, 3.5, fill="#ffffff", stroke=None, opacity=0.8)]
        views = {v: gog(v) for v in ("front", "side", "back")}
    elif kind == "cap":
        views = {"front": [path("M-28 -62 C-26 -84 26 -84 28 -62 Z", fill="#e85a4f", sw=SW),
                           path("M-30 -62 Q0 -56 30 -62 Q0 -52 -30 -62 Z", fill="#c84038", sw=3), circle(0, -82, 4, fill="#c84038", sw=2.5)],
                 "side": [path("M-22 -64 C-20 -86 24 -86 28 -62 Z", fill="#e85a4f", sw=SW),
                          path("M-22 -64 L-44 -60 Q-34 -56 -20 -58 Z", fill="#c84038", sw=3)],
                 "back": [path("M-28 -62 C-26 -84 26 -84 28 -62 Z", fill="#e85a4f", sw=SW),
                          rect(-8, -66, 16, 6, 2, fill="#c84038", sw=2.5)]}
    elif kind == "bowler":
        def bowler(view):
            x = -4 if view == "side" else 0
            return [ellipse(x, -64, 30, 6, fill="#3f3550", sw=SW),
                    path(f"M{x - 20} -64 C{x - 20} -92 {x + 20} -92 {x + 20} -64 Z", fill="#3f3550", sw=SW),
                    path(f"M{x - 20} -70 Q{x} -66 {x + 20} -70", fill=None, stroke="#c8a24a", sw=4)]
        views = {v: bowler(v) for v in ("front", "side", "back")}
    elif kind == "bow":
        def bow(x, y):
            return [path(f"M{x} {y} L{x - 14} {y - 9} L{x - 14} {y + 9} Z M{x} {y} L{x + 14} {y - 9} L{x + 14} {y + 9} Z",
                         fill="#f06a9a", sw=3), circle(x, y, 4.5, fill="#d84a7e", sw=2.5)]
        views = {"front": bow(22, -66), "side": bow(-10, -72), "back": bow(-22, -66)}
    elif kind == "beret":
        def beret(view):
            x = 6 if view == "side" else 0
            return [path(f"M{x - 34} -64 C{x - 36} -84 {x + 24} -90 {x + 36} -70 C{x + 30} -62 {x - 20} -60 {x - 34} -64 Z",
                         fill="#8a4f3a", sw=SW), circle(x + 4, -84, 4, fill="#8a4f3a", sw=2.5)]
        views = {v: beret(v) for v in ("front", "side", "back")}
    elif kind == "straw":
        def straw(view):
            x = -2 if view == "side" else 0
            rx = 44 if view != "side" else 40
            return [ellipse(x, -64, rx, 9, fill="#f2d27a", sw=SW),
                    path(f"M{x - 22} -64 C{x - 22} -88 {x + 22} -88 {x + 22} -64 Z", fill="#f2d27a", sw=SW),
                    path(f"M{x - 22} -68 Q{x} -63 {x + 22} -68", fill=None, stroke="#d9534f", sw=5)]
        views = {v: straw(v) for v in ("front", "side", "back")}
    for v, b in views.items():
        part(w, f"Sprites/Characters/{skin}/hat_{v}", (-64, -112, 64, -36), b)


def cargo_pack(w):
    """The tall pack of crates a cargo customer hauls; same for every skin."""
    crate = "#c98c52"

    def box(x, y, bw, bh, fill, band="#8f5a2f"):
        return [rect(x, y, bw, bh, 5, fill=fill, sw=SW), path(f"M{x + 4} {y + 4} L{x + bw - 4} {y + bh - 4} M{x + bw - 4} {y + 4} L{x + 4} {y + bh - 4}",
                                                               fill=None, stroke=band, sw=3)]
    front = [rect(-36, -34, 72, 60, 8, fill="#8f6a4a", sw=SW)]
    front += box(-32, -92, 64, 40, crate) + box(-24, -128, 48, 34, "#d9a066")
    front += [rect(-34, -54, 68, 22, 6, fill="#6aa0c8", sw=SW), path("M-26 -44 L26 -44", fill=None, stroke="#ffffff", sw=2.5, opacity=0.6)]
    part(w, "Sprites/Characters/Cargo/pack_front", (-44, -136, 44, 32), front)
    side = [rect(-6, -40, 40, 64, 8, fill="#8f6a4a", sw=SW)]
    side += box(-4, -96, 50, 44, crate) + box(0, -132, 40, 34, "#d9a066")
    side += [rect(-8, -58, 56, 20, 6, fill="#6aa0c8", sw=SW)]
    part(w, "Sprites/Characters/Cargo/pack_side", (-14, -140, 56, 30), side)
    part(w, "Sprites/Characters/Cargo/strap", (-26, -10, 26, 10),
         [path("M-20 0 Q0 6 20 0", fill=None, stroke=INK, sw=8), path("M-20 0 Q0 6 20 0", fill=None, stroke="#6e4424", sw=4)])


# ---- the skeleton ------------------------------------------------------------

VIEW_SLOTS = ("tail_back", "arm_far", "footL", "footR", "body", "tail_front", "armL", "armR", "head", "eyes", "hat")

# Joint positions per view (world units), keyed at time 0 of every animation so
# switching animations never leaves a bone where another view put it.
SETUP = {
    "body": (0, 0.22), "head": (0, 0.30), "armL": (-0.245, 0.26), "armR": (0.245, 0.26),
    "tail": (0.16, 0.02), "footL": (-0.11, 0.05), "footR": (0.11, 0.05),
}
VIEW_POS = {
    "front": {},
    "side": {"armL": (-0.02, 0.25), "armR": (0.04, 0.25), "tail": (0.16, 0.02), "footL": (-0.09, 0.05), "footR": (0.09, 0.05)},
    "back": {"tail": (0.0, 0.02)},
}


def attachments_for(view, eyes_state="open"):
    side = view == "side"
    e = {"open": "", "closed": "_closed", "happy": "_happy"}[eyes_state]
    return {
        "tail_back": None if view == "back" else "tail",
        "arm_far": "arm" if side else None,
        "footL": "foot_side" if side else "foot_front",
        "footR": "foot_side" if side else "foot_front",
        "body": f"body_{view}",
        "tail_front": "tail" if view == "back" else None,
        "armL": "arm",
        "armR": None if side else "arm",
        "head": "head_back" if view == "back" else f"head_{view}",
        "eyes": None if view == "back" else f"eyes_{view}{e}",
        "hat": f"hat_{view}",
    }


def build_cat_skeleton(name, skins, extra_slots=None):
    sk = Skeleton(name)
    sk.bone("root")
    sk.bone("view", "root")
    sk.bone("body", "view", *SETUP["body"])
    sk.bone("head", "body", *SETUP["head"])
    sk.bone("armL", "body", *SETUP["armL"])
    sk.bone("armR", "body", *SETUP["armR"])
    sk.bone("tail", "body", *SETUP["tail"])
    sk.bone("footL", "view", *SETUP["footL"])
    sk.bone("footR", "view", *SETUP["footR"])
    sk.bone("zzz", "view", 0.26, 1.0)
    setup = attachments_for("front")
    for slot in VIEW_SLOTS:
        bone = {"tail_back": "tail", "tail_front": "tail", "arm_far": "armR", "eyes": "head", "hat": "head"}.get(slot, slot)
        if slot == "body" and extra_slots:
            for es, eb, ea in extra_slots:
                sk.slot(es, eb, ea)
        sk.slot(slot, bone, setup[slot])
    sk.slot("zzz", "zzz", None, "#ffffff00")
    for e in ("eyes_front", "eyes_front_closed", "eyes_front_happy", "eyes_side", "eyes_side_closed", "eyes_side_happy"):
        sk.attach("default", "eyes", e, f"Sprites/Characters/{e}")
    sk.attach("default", "zzz", "zzz", "Sprites/Characters/zzz")
    for skin in skins:
        base = f"Sprites/Characters/{skin}/"
        for slot in ("tail_back", "tail_front"):
            sk.attach(skin, slot, "tail", base + "tail")
        for slot in ("arm_far", "armL", "armR"):
            sk.attach(skin, slot, "arm", base + "arm")
        for slot in ("footL", "footR"):
            sk.attach(skin, slot, "foot_front", base + "foot_front")
            sk.attach(skin, slot, "foot_side", base + "foot_side")
        for v in ("front", "side", "back"):
            sk.attach(skin, "body", f"body_{v}", base + f"body_{v}")
            sk.attach(skin, "hat", f"hat_{v}", base + f"hat_{v}")
        for v in ("front", "side", "back"):
            sk.attach(skin, "head", "head_back" if v == "back" else f"head_{v}", base + ("head_back" if v == "back" else f"head_{v}"))
    return sk


ANIM_BONES = ("view", "body", "head", "armL", "armR", "tail", "footL", "footR", "zzz")


def start_view(a, view, eyes_state="open", flip=False, extra=None):
    """Key every bone and view slot at time 0 so the pose is fully defined."""
    for b in ANIM_BONES:
        a._keys(b, "rotate")
        a._keys(b, "translate")
        a._keys(b, "scale")
    for slot, att in attachments_for(view, eyes_state).items():
        a.attachment(slot, [(0, att)])
    if extra:
        for slot, att in extra.items():
            a.attachment(slot, [(0, att)])
    a.attachment("zzz", [(0, None)])
    a.scale("view", [(0, -1 if flip else 1, 1)], "stepped")
    return a


def offset(view, bone):
    if bone in VIEW_POS[view]:
        sx, sy = SETUP[bone]
        vx, vy = VIEW_POS[view][bone]
        return vx - sx, vy - sy
    return 0.0, 0.0


def fill_defaults(a, view):
    """Bones an animation leaves alone hold their view pose."""
    for b in ANIM_BONES:
        tl = a.bones[b]
        if not tl["rotate"]:
            a.rotate(b, [(0, 0)])
        if not tl["translate"]:
            dx, dy = offset(view, b) if b in SETUP else (0, 0)
            a.translate(b, [(0, dx, dy)])
        if not tl["scale"]:
            a.scale(b, [(0, 1, 1)])


def tr(view, bone, keys):
    """Translate keys given relative to the view's joint position."""
    dx, dy = offset(view, bone)
    return [(t, dx + x, dy + y) for t, x, y in keys]


def anim_idle(sk, name="Idle", view="front", extra=None):
    a = start_view(sk.animation(name, 2.4), view, extra=extra)
    a.scale("body", cycle(2.4, [(1, 1), (1.02, 1.04), (1, 1), (1.02, 1.04)]), EASE)
    a.rotate("head", cycle(2.4, [0, 3, 0, -2]), EASE)
    a.rotate("tail", cycle(2.4, [0, 14, -6, 10]), EASE)
    a.rotate("armL", cycle(2.4, [0, -4, 0, -4]), EASE)
    a.rotate("armR", cycle(2.4, [0, 4, 0, 4]), EASE)
    if view != "back":
        open_, closed = f"eyes_{view}", f"eyes_{view}_closed"
        a.attachment("eyes", [(1.9, closed), (2.04, open_)])
    fill_defaults(a, view)
    return a


def walk(sk, name, view, carry=False, period=0.6, extra=None):
    a = start_view(sk.animation(name, period), view, extra=extra)
    h = period / 2
    q = period / 4
    lift = 0.07
    if view == "side":
        stride = 0.1
        fl = [(0, -stride, 0), (q, 0, lift), (h, stride, 0), (h + q, 0, 0), (period, -stride, 0)]
        fr = [(0, stride, 0), (q, 0, 0), (h, -stride, 0), (h + q, 0, lift), (period, stride, 0)]
        a.translate("footL", tr(view, "footL", fl))
        a.translate("footR", tr(view, "footR", fr))
        a.rotate("body", [(0, 4)])
        a.rotate("tail", cycle(period, [-8, 10]), EASE)
    else:
        fl = [(0, 0, 0), (q, 0, lift), (h, 0, 0), (period, 0, 0)]
        fr = [(0, 0, 0), (h, 0, 0), (h + q, 0, lift), (period, 0, 0)]
        a.translate("footL", tr(view, "footL", fl), EASE)
        a.translate("footR", tr(view, "footR", fr), EASE)
        a.rotate("body", cycle(period, [-4, 4]), EASE)
        a.rotate("tail", cycle(period, [-12, 12]), EASE)
    a.translate("body", tr(view, "body", [(0, 0, 0), (q, 0, 0.04), (h, 0, 0), (h + q, 0, 0.04), (period, 0, 0)]), EASE)
    a.rotate("head", cycle(period, [-2, 2]), EASE)
    if carry:
        if view == "front":
            a.rotate("armL", [(0, 70), (q, 74), (h, 70), (h + q, 74), (period, 70)])
            a.rotate("armR", [(0, -70), (q, -74), (h, -70), (h + q, -74), (period, -70)])
        elif view == "side":
            a.rotate("armL", [(0, -80), (h, -84), (period, -80)])
            a.rotate("armR", [(0, -70), (h, -74), (period, -70)])
        else:
            a.rotate("armL", [(0, 150), (h, 146), (period, 150)])
            a.rotate("armR", [(0, -150), (h, -146), (period, -150)])
    else:
        swing = 28 if view == "side" else 14
        a.rotate("armL", cycle(period, [swing, -swing]), EASE)
        a.rotate("armR", cycle(period, [-swing, swing]), EASE)
    fill_defaults(a, view)
    return a


def cook(sk, name, view, flip=False):
    p = 0.5
    h = p / 2
    a = start_view(sk.animation(name, p), view, "happy" if view != "back" else "open", flip=flip)
    if view == "side":
        a.rotate("body", cycle(p, [6, 9]), EASE)
        a.translate("body", tr(view, "body", [(0, 0, 0), (h, 0, -0.025), (p, 0, 0)]), EASE)
        a.rotate("armL", [(0, -60), (h, -110), (p, -60)], EASE)
        a.rotate("armR", [(0, -110), (h, -60), (p, -110)], EASE)
        a.rotate("head", cycle(p, [4, -2]), EASE)
        a.rotate("tail", cycle(p * 2, [-6, 14]), EASE)
    else:
        up = 1 if view == "front" else -1
        a.translate("body", tr(view, "body", [(0, 0, 0), (h / 2, 0, -0.03), (h, 0, 0), (h * 1.5, 0, -0.03), (p, 0, 0)]), EASE)
        a.rotate("body", cycle(p, [-3, 3]), EASE)
        a.rotate("armL", [(0, 40 * up + 20), (h, 80 * up + 20), (p, 40 * up + 20)], EASE)
        a.rotate("armR", [(0, -80 * up - 20), (h, -40 * up - 20), (p, -80 * up - 20)], EASE)
        a.translate("armL", tr(view, "armL", [(0, 0, 0), (h, 0.02, 0.02), (p, 0, 0)]), EASE)
        a.translate("armR", tr(view, "armR", [(0, -0.02, 0.02), (h, 0, 0), (p, -0.02, 0.02)]), EASE)
        a.rotate("head", cycle(p, [-4, 4]), EASE)
        a.translate("head", [(0, 0, -0.01), (h, 0, 0.01), (p, 0, -0.01)], EASE)
        a.rotate("tail", cycle(p * 2, [-14, 14]), EASE)
    fill_defaults(a, view)
    return a


def sleep(sk):
    p = 3.0
    a = start_view(sk.animation("Sleep", p), "front", "closed")
    a.scale("body", [(0, 1, 1), (p / 2, 1.03, 1.06), (p, 1, 1)], EASE)
    a.translate("body", [(0, 0, -0.03), (p, 0, -0.03)])
    a.rotate("head", [(0, 10), (p / 2, 6), (p, 10)], EASE)
    a.translate("head", [(0, 0.02, -0.05), (p / 2, 0.02, -0.03), (p, 0.02, -0.05)], EASE)
    a.rotate("armL", [(0, -6)])
    a.rotate("armR", [(0, 6)])
    a.rotate("tail", [(0, 30), (p / 2, 34), (p, 30)], EASE)
    a.attachment("zzz", [(0, "zzz")])
    a.translate("zzz", [(0, 0, -0.05), (p, 0.1, 0.3)])
    a.scale("zzz", [(0, 0.5, 0.5), (p, 1.2, 1.2)])
    a.rotate("zzz", [(0, -10), (p / 2, 10), (p, -10)], EASE)
    a.color("zzz", [(0, "#ffffff00"), (0.5, "#ffffffff"), (2.2, "#ffffffff"), (p, "#ffffff00")])
    fill_defaults(a, "front")
    return a


CAT_ANIMS = ("Idle", "Walk2_Side", "Walk2_Front", "Walk2_Back", "Walk2_Carry_Side", "Walk2_Carry_Front",
             "Walk2_Carry_Back", "Cook", "Cook_Front", "Cook_Back", "Sleep")


def cat_skeleton():
    sk = build_cat_skeleton("Cat", list(SKINS))
    anim_idle(sk)
    walk(sk, "Walk2_Side", "side")
    walk(sk, "Walk2_Front", "front")
    walk(sk, "Walk2_Back", "back")
    walk(sk, "Walk2_Carry_Side", "side", carry=True)
    walk(sk, "Walk2_Carry_Front", "front", carry=True)
    walk(sk, "Walk2_Carry_Back", "back", carry=True)
    cook(sk, "Cook", "side", flip=True)
    cook(sk, "Cook_Front", "front")
    cook(sk, "Cook_Back", "back")
    sleep(sk)
    return sk


CARGO_SKINS = ("Customer_1", "Customer_2", "Customer_3")


def cargo_skeleton():
    sk = build_cat_skeleton("CargoCustomer", CARGO_SKINS,
                            extra_slots=[("pack", "body", "pack_front")])
    sk.slot("strap", "body", "strap")
    # keep the strap just over the torso, under the arms and head
    strap = sk.slots.pop()
    sk.slots.insert([s["name"] for s in sk.slots].index("tail_front"), strap)
    sk.attach("default", "pack", "pack_front", "Sprites/Characters/Cargo/pack_front", 0, 0.02)
    sk.attach("default", "pack", "pack_side", "Sprites/Characters/Cargo/pack_side", 0.04, 0.02)
    sk.attach("default", "strap", "strap", "Sprites/Characters/Cargo/strap", 0, 0.12)
    front = {"pack": "pack_front", "strap": "strap"}
    side = {"pack": "pack_side", "strap": None}
    anim_idle(sk, "Front_Idle", "front", extra=front)
    anim_idle(sk, "Side_Idle", "side", extra=side)
    walk(sk, "Front_Move", "front", period=0.7, extra=front)
    walk(sk, "Side_Move", "side", period=0.7, extra=side)
    return sk


CARGO_ANIMS = ("Front_Idle", "Side_Idle", "Front_Move", "Side_Move")


def write(w):
    eyes(w)
    cargo_pack(w)
    for skin, s in SKINS.items():
        head_front(w, skin, s)
        head_front(w, skin, s, back=True)
        head_side(w, skin, s)
        for v in ("front", "side", "back"):
            body(w, skin, s, v)
        limbs(w, skin, s)
        hats(w, skin, s)
    cat_skeleton().write(w)
    cargo_skeleton().write(w)
