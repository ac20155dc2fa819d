#!/usr/bin/env python3
"""Developer preview of skeleton animations (needs rsvg-convert).

python3 preview.py OUT.png SKELETON SKIN [ANIM ...]
Each animation is shown at five points of its timeline.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skeleton import render_sheet  # noqa: E402

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))


def main():
    out, name, skin = sys.argv[1:4]
    with open(os.path.join(CONTENT, "Skeletons", name + ".json")) as f:
        data = json.load(f)
    anims = sys.argv[4:] or list(data["animations"])
    scale = float(os.environ.get("SCALE", "1.3"))
    cells = []
    for an in anims:
        d = data["animations"][an]["duration"]
        for i in range(5):
            t = d * i / 5
            cells.append((f"{an} {t:.2f}", data, skin, an, t))
    cw = int(os.environ.get("CW", "170"))
    ch = int(os.environ.get("CH", "220"))
    render_sheet(cells, out, cw, ch, 5, scale, CONTENT)


if __name__ == "__main__":
    main()
