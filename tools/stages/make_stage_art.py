#!/usr/bin/env python3
"""Draws the shop rooms: backdrop, floor, back wall, door, counter, workbench,
pass-through counter and a few pieces of furniture, per stage in its own
palette (content/Sprites/Stages/StageN/*.svg). Warm, flat, rounded, with
thick dark outlines."""
import os

INK = "#3b2a20"
PALETTES = {
    1: dict(wall="#f3c98b", wall2="#e8b06c", floor="#d79a62", floor2="#c98a52", wood="#b9773f", wood2="#9a5f2e", top="#e7b47a", accent="#7fb77e"),
    2: dict(wall="#f2d6a2", wall2="#e3bd7c", floor="#c9a27a", floor2="#b98f66", wood="#a8703f", wood2="#8c5a30", top="#dcae7a", accent="#86a8d8"),
    3: dict(wall="#e9d3b8", wall2="#d8bb98", floor="#b59a86", floor2="#a38672", wood="#8f6a4c", wood2="#75543a", top="#c9a27e", accent="#c98fb8"),
    4: dict(wall="#dfe1c6", wall2="#c9cca6", floor="#a9a08c", floor2="#968c78", wood="#7f6a54", wood2="#685542", top="#bda88a", accent="#e0a65a"),
    5: dict(wall="#f0c7b0", wall2="#e2a98c", floor="#c98f7a", floor2="#b87c67", wood="#96583f", wood2="#7b452f", top="#dba07f", accent="#6fb3a8"),
}


def svg(w, h, body, pivot="0.5 0.5"):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" data-pivot="{pivot}">\n'
            + body + "\n</svg>\n")


def rrect(x, y, w, h, r, fill, sw=6, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" stroke="{INK}" stroke-width="{sw}" {extra}/>'


def art(p):
    a = {}
    a["Backdrop"] = svg(1200, 2000, f'<rect width="1200" height="2000" fill="{p["wall2"]}"/>'
                        + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{p["wall"]}"/>' for x in range(60, 1200, 120) for y in range(60, 2000, 140)))
    planks = "".join(f'<rect x="8" y="{y}" width="1104" height="96" rx="10" fill="{p["floor"] if i % 2 else p["floor2"]}"/>'
                     for i, y in enumerate(range(10, 1290, 100)))
    seams = "".join(f'<line x1="{x}" y1="{y}" x2="{x}" y2="{y + 96}" stroke="{INK}" stroke-opacity="0.25" stroke-width="4"/>'
                    for i, y in enumerate(range(10, 1290, 100)) for x in ((260 + 180 * (i % 3)), (700 + 140 * (i % 2))))
    a["Floor"] = svg(1120, 1300, rrect(4, 4, 1112, 1292, 40, p["floor"], 8) + planks + seams)
    a["BackWall"] = svg(1120, 320, rrect(4, 4, 1112, 312, 36, p["wall"], 8)
                        + f'<rect x="4" y="250" width="1112" height="40" fill="{p["wood"]}" stroke="{INK}" stroke-width="6"/>'
                        + "".join(f'<rect x="{x}" y="60" width="120" height="140" rx="20" fill="#bfe3f0" stroke="{INK}" stroke-width="6"/>'
                                  f'<line x1="{x + 60}" y1="60" x2="{x + 60}" y2="200" stroke="{INK}" stroke-width="5"/>' for x in (140, 860)))
    a["Door"] = svg(260, 120, rrect(6, 6, 248, 108, 24, p["wood2"], 6)
                    + f'<rect x="30" y="22" width="200" height="76" rx="14" fill="{p["top"]}" stroke="{INK}" stroke-width="5"/>'
                    + f'<path d="M70 60 h120" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    a["Counter"] = svg(760, 130, rrect(6, 40, 748, 84, 22, p["wood"], 7)
                       + rrect(6, 8, 748, 44, 20, p["top"], 7)
                       + "".join(f'<rect x="{x}" y="62" width="110" height="46" rx="12" fill="{p["wood2"]}" stroke="{INK}" stroke-width="4"/>' for x in (40, 240, 410, 610)),
                       pivot="0.5 0.6")
    a["Workbench"] = svg(170, 120, rrect(8, 30, 154, 82, 18, p["wood"], 6) + rrect(4, 10, 162, 32, 14, p["top"], 6)
                         + f'<rect x="30" y="58" width="110" height="36" rx="10" fill="{p["wood2"]}" stroke="{INK}" stroke-width="4"/>', pivot="0.5 0.7")
    a["Pass"] = svg(220, 110, rrect(8, 34, 204, 70, 18, p["wood"], 6) + rrect(4, 8, 212, 36, 16, p["accent"], 6), pivot="0.5 0.6")
    shelf_items = "".join(f'<rect x="{x}" y="{y}" width="34" height="46" rx="8" fill="{c}" stroke="{INK}" stroke-width="4"/>'
                          for (x, y, c) in ((40, 36, "#e86b6b"), (90, 36, "#6b9be8"), (140, 36, "#e8c86b"), (60, 126, "#9be36b"), (120, 126, "#c89bff")))
    a["Shelf"] = svg(220, 240, rrect(6, 6, 208, 228, 20, p["wood2"], 6)
                     + f'<rect x="18" y="86" width="184" height="14" rx="6" fill="{p["top"]}" stroke="{INK}" stroke-width="4"/>'
                     + f'<rect x="18" y="176" width="184" height="14" rx="6" fill="{p["top"]}" stroke="{INK}" stroke-width="4"/>' + shelf_items)
    a["Plant"] = svg(140, 180, f'<path d="M70 110 C20 100 10 40 40 20 C60 50 66 70 70 100 C74 60 90 20 112 14 C130 50 110 100 70 110 Z" fill="{p["accent"]}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                     + rrect(34, 104, 72, 70, 16, "#d77a55", 6), pivot="0.5 0.1")
    a["Barrel"] = svg(130, 160, f'<rect x="10" y="10" width="110" height="140" rx="40" fill="{p["wood"]}" stroke="{INK}" stroke-width="6"/>'
                      + "".join(f'<line x1="14" y1="{y}" x2="116" y2="{y}" stroke="{INK}" stroke-width="6"/>' for y in (48, 112)), pivot="0.5 0.1")
    a["Sign"] = svg(300, 110, rrect(6, 6, 288, 98, 30, p["accent"], 6)
                    + f'<circle cx="60" cy="55" r="22" fill="#fff3d6" stroke="{INK}" stroke-width="5"/>'
                    + f'<path d="M46 44 l6 -14 l8 12 M74 44 l-6 -14 l-8 12" fill="#fff3d6" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                    + f'<rect x="100" y="40" width="160" height="30" rx="12" fill="#fff3d6" stroke="{INK}" stroke-width="4"/>')
    return a


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Sprites", "Stages")
    for sid, p in PALETTES.items():
        d = os.path.join(root, f"Stage{sid}")
        os.makedirs(d, exist_ok=True)
        for name, text in art(p).items():
            with open(os.path.join(d, name + ".svg"), "w") as f:
                f.write(text)


if __name__ == "__main__":
    main()
