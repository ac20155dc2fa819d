"""Builds skeleton JSON (bones, slots, skins, animations) and poses it for previews."""
import base64
import json
import math
import os
import re
import subprocess


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.slots = []
        self.skins = {"default": {}}
        self.animations = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        b.update({"x": round(x, 4), "y": round(y, 4), "rotation": rotation, "scaleX": sx, "scaleY": sy})
        self.bones.append(b)
        return name

    def slot(self, name, bone, attachment=None, color="#ffffffff"):
        self.slots.append({"name": name, "bone": bone, "attachment": attachment, "color": color})
        return name

    def attach(self, skin, slot, attachment, sprite, x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0):
        entry = {"sprite": sprite}
        if x or y:
            entry["x"], entry["y"] = round(x, 4), round(y, 4)
        if rotation:
            entry["rotation"] = rotation
        if sx != 1 or sy != 1:
            entry["scaleX"], entry["scaleY"] = sx, sy
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = entry

    def animation(self, name, duration):
        a = Animation(self, duration)
        self.animations[name] = a
        return a

    def to_json(self):
        return {
            "bones": self.bones,
            "slots": self.slots,
            "skins": self.skins,
            "animations": {n: a.to_json() for n, a in self.animations.items()},
        }

    def write(self, writer):
        text = json.dumps(self.to_json(), indent=1, separators=(",", ": ")) + "\n"
        writer.text(f"Skeletons/{self.name}.json", text)


class Animation:
    def __init__(self, skel, duration):
        self.skel = skel
        self.duration = duration
        self.bones = {}
        self.slots = {}
        self.events = []

    def _keys(self, bone, kind):
        return self.bones.setdefault(bone, {}).setdefault(kind, [])

    def rotate(self, bone, keys, curve=None):
        """keys: [(time, degrees), ...]"""
        out = self._keys(bone, "rotate")
        for t, v in keys:
            k = {"time": round(t, 4), "value": round(v, 3)}
            if curve:
                k["curve"] = curve
            out.append(k)
        return self

    def _xy(self, bone, kind, keys, curve):
        out = self._keys(bone, kind)
        for t, x, y in keys:
            k = {"time": round(t, 4), "x": round(x, 4), "y": round(y, 4)}
            if curve:
                k["curve"] = curve
            out.append(k)
        return self

    def translate(self, bone, keys, curve=None):
        """keys: [(time, x, y), ...]"""
        return self._xy(bone, "translate", keys, curve)

    def scale(self, bone, keys, curve=None):
        """keys: [(time, x, y), ...]"""
        return self._xy(bone, "scale", keys, curve)

    def attachment(self, slot, keys):
        out = self.slots.setdefault(slot, {}).setdefault("attachment", [])
        for t, name in keys:
            out.append({"time": round(t, 4), "name": name})
        return self

    def color(self, slot, keys):
        out = self.slots.setdefault(slot, {}).setdefault("color", [])
        for t, c in keys:
            out.append({"time": round(t, 4), "color": c})
        return self

    def event(self, t, name):
        self.events.append({"time": round(t, 4), "name": name})
        return self

    def to_json(self):
        j = {"duration": round(self.duration, 4), "bones": self.bones, "slots": self.slots}
        if self.events:
            j["events"] = self.events
        return j


EASE = [0.42, 0.0, 0.58, 1.0]  # ease in-out for soft, rounded motion


def cycle(period, values, start=0.0):
    """Evenly spaced keys over one period that end where they start."""
    n = len(values)
    def key(t, v):
        return (t, *v) if isinstance(v, tuple) else (t, v)
    keys = [key(start + period * i / n, v) for i, v in enumerate(values)]
    keys.append(key(start + period, values[0]))
    return keys


# ---- posing (previews and tests of the generator) -------------------------

def _bezier_y(curve, x):
    cx1, cy1, cx2, cy2 = curve
    lo, hi = 0.0, 1.0
    for _ in range(30):
        m = (lo + hi) / 2
        bx = 3 * (1 - m) ** 2 * m * cx1 + 3 * (1 - m) * m * m * cx2 + m ** 3
        if bx < x:
            lo = m
        else:
            hi = m
    m = (lo + hi) / 2
    return 3 * (1 - m) ** 2 * m * cy1 + 3 * (1 - m) * m * m * cy2 + m ** 3


def _sample(keys, t, fields):
    if not keys:
        return None
    if t <= keys[0]["time"]:
        return [keys[0][f] for f in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            c = a.get("curve", "linear")
            if c == "stepped":
                return [a[f] for f in fields]
            u = (t - a["time"]) / (b["time"] - a["time"])
            if isinstance(c, list):
                u = _bezier_y(c, u)
            return [a[f] + (b[f] - a[f]) * u for f in fields]
    return [keys[-1][f] for f in fields]


def _mul(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2,
            a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def _local(x, y, rot, sx, sy):
    r = math.radians(rot)
    cs, sn = math.cos(r), math.sin(r)
    return (cs * sx, sn * sx, -sn * sy, cs * sy, x, y)


_SPRITE_CACHE = {}


def sprite_info(content, path):
    """(width, height, pivot x, pivot y, base64 of the file) of a sprite's SVG."""
    if path not in _SPRITE_CACHE:
        with open(os.path.join(content, path + ".svg"), encoding="utf-8") as f:
            text = f.read()
        w = float(re.search(r'width="([\d.]+)"', text).group(1))
        h = float(re.search(r'height="([\d.]+)"', text).group(1))
        pv = re.search(r'data-pivot="([\d.\-]+) ([\d.\-]+)"', text)
        px, py = (float(pv.group(1)), float(pv.group(2))) if pv else (0.5, 0.5)
        _SPRITE_CACHE[path] = (w, h, px, py, base64.b64encode(text.encode()).decode())
    return _SPRITE_CACHE[path]


def pose_svg(data, content, skin, anim, t, ox, oy, scale=1.0):
    """SVG <image> elements of the skeleton posed at time t, origin at (ox, oy) px."""
    bones = {}
    a = data["animations"].get(anim) if anim else None
    for b in data["bones"]:
        x, y, rot = b.get("x", 0), b.get("y", 0), b.get("rotation", 0)
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        if a and b["name"] in a["bones"]:
            tl = a["bones"][b["name"]]
            r = _sample(tl.get("rotate", []), t, ["value"])
            if r:
                rot += r[0]
            tr = _sample(tl.get("translate", []), t, ["x", "y"])
            if tr:
                x += tr[0]
                y += tr[1]
            sc = _sample(tl.get("scale", []), t, ["x", "y"])
            if sc:
                sx *= sc[0]
                sy *= sc[1]
        m = _local(x, y, rot, sx, sy)
        if "parent" in b:
            m = _mul(bones[b["parent"]], m)
        bones[b["name"]] = m
    screen = (100 * scale, 0, 0, -100 * scale, ox, oy)
    out = []
    for s in data["slots"]:
        name = s.get("attachment")
        alpha = int(s.get("color", "#ffffffff")[7:9], 16) / 255
        if a and s["name"] in a["slots"]:
            keys = a["slots"][s["name"]].get("attachment", [])
            for k in keys:
                if k["time"] <= t + 1e-6:
                    name = k["name"]
            ck = a["slots"][s["name"]].get("color", [])
            if ck:
                alphas = [{"time": k["time"], "a": int(k["color"][7:9], 16) / 255, **({"curve": k["curve"]} if "curve" in k else {})} for k in ck]
                alpha = _sample(alphas, t, ["a"])[0]
        if not name:
            continue
        att = data["skins"].get(skin, {}).get(s["name"], {}).get(name) or data["skins"]["default"].get(s["name"], {}).get(name)
        if not att:
            continue
        w, h, px, py, b64 = sprite_info(content, att["sprite"])
        am = _local(att.get("x", 0), att.get("y", 0), att.get("rotation", 0), att.get("scaleX", 1), att.get("scaleY", 1))
        img = (0.01, 0, 0, -0.01, -px * w / 100, (1 - py) * h / 100)
        m = _mul(screen, _mul(bones[s["bone"]], _mul(am, img)))
        mt = " ".join(f"{v:.4f}" for v in m)
        out.append(f'<image width="{w}" height="{h}" opacity="{alpha:.3f}" transform="matrix({mt})" '
                   f'xlink:href="data:image/svg+xml;base64,{b64}"/>')
    return "".join(out)


def render_sheet(cells, out_png, cell_w, cell_h, cols, scale, content, bg="#f3e9d8"):
    """cells: [(label, data, skin, anim, t)] laid out left to right."""
    rows = (len(cells) + cols - 1) // cols
    W, H = cols * cell_w, rows * cell_h
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{H}">',
             f'<rect width="{W}" height="{H}" fill="{bg}"/>']
    for i, (label, data, skin, anim, t) in enumerate(cells):
        x0, y0 = (i % cols) * cell_w, (i // cols) * cell_h
        parts.append(f'<line x1="{x0 + 10}" y1="{y0 + cell_h - 30}" x2="{x0 + cell_w - 10}" y2="{y0 + cell_h - 30}" stroke="#d8c8b0" stroke-width="2"/>')
        parts.append(pose_svg(data, content, skin, anim, t, x0 + cell_w / 2, y0 + cell_h - 30, scale))
        parts.append(f'<text x="{x0 + cell_w / 2}" y="{y0 + cell_h - 10}" font-size="12" text-anchor="middle" font-family="sans-serif">{label}</text>')
    parts.append("</svg>")
    with open(out_png + ".svg", "w") as f:
        f.write("".join(parts))
    subprocess.run(["rsvg-convert", "--unlimited", out_png + ".svg", "-o", out_png], check=True)
