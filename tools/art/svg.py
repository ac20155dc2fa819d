"""Small helpers for writing the game's SVG sprites by hand-tuned code.

Every sprite is one SVG whose root width/height are its size in px at the
reference resolution (100 px per world unit) and whose data-pivot is the
normalised pivot (x from the left, y from the bottom).
"""
import math
import os

INK = "#3b2a20"        # the outline colour of every sprite
STROKE = 4.0           # outline width for sprites seen at about 1:1


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


def style(fill=None, stroke=INK, sw=STROKE, opacity=None, join="round", cap="round", extra=None):
    d = {}
    d["fill"] = fill if fill is not None else "none"
    if stroke:
        d["stroke"] = stroke
        d["stroke_width"] = sw
        d["stroke_linejoin"] = join
        d["stroke_linecap"] = cap
    if opacity is not None:
        d["opacity"] = opacity
    if extra:
        d.update(extra)
    return d


def path(d, **st):
    return f'<path d="{d}" {attrs(**style(**st))}/>'


def circle(cx, cy, r, **st):
    return f'<circle {attrs(cx=cx, cy=cy, r=r)} {attrs(**style(**st))}/>'


def ellipse(cx, cy, rx, ry, **st):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry)} {attrs(**style(**st))}/>'


def rect(x, y, w, h, r=0, **st):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r if r else None)} {attrs(**style(**st))}/>'


def poly(points, closed=True, **st):
    d = "M" + " L".join(f"{fmt(float(x))} {fmt(float(y))}" for x, y in points)
    if closed:
        d += " Z"
    return path(d, **st)


def group(items, transform=None, opacity=None, clip=None):
    a = attrs(transform=transform, opacity=opacity)
    if clip:
        a += f' clip-path="url(#{clip})"'
    return f"<g {a}>" + "".join(items) + "</g>"


def rounded_poly(points, r):
    """Closed path through `points` with corners rounded by radius r."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1)
        l2 = math.hypot(*v2)
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(("M" if i == 0 else "L") + f"{fmt(a[0])} {fmt(a[1])}")
        d.append(f"Q{fmt(float(p1[0]))} {fmt(float(p1[1]))} {fmt(b[0])} {fmt(b[1])}")
    return " ".join(d) + " Z"


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def hex_to_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in rgb)


def mix(a, b, t):
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, t):
    """t < 0 darkens towards the ink colour, t > 0 lightens towards white."""
    return mix(c, INK, -t) if t < 0 else mix(c, "#ffffff", t)


def document(w, h, body, pivot=(0.5, 0.5), border=None, defs=""):
    pv = f' data-pivot="{fmt(float(pivot[0]))} {fmt(float(pivot[1]))}"'
    bd = ""
    if border:
        bd = ' data-border="' + " ".join(fmt(float(v)) for v in border) + '"'
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}"{pv}{bd}>{d}' + "".join(body) + "</svg>\n")


class Writer:
    """Collects sprites under a content root and writes only what changed."""

    def __init__(self, root):
        self.root = root
        self.written = []

    def sprite(self, name, w, h, body, pivot=(0.5, 0.5), border=None, defs=""):
        text = document(w, h, body, pivot, border, defs)
        self.text(name + ".svg", text)
        return name

    def text(self, rel, text):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        old = None
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        self.written.append(rel)
