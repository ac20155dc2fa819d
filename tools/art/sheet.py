#!/usr/bin/env python3
"""Preview sheet of sprites: python3 sheet.py OUT.png CELL FILE.svg... (needs rsvg-convert)."""
import base64
import os
import subprocess
import sys


def b64(f):
    with open(f, "rb") as fh:
        return base64.b64encode(fh.read()).decode()


def main():
    out, cell = sys.argv[1], int(sys.argv[2])
    files = sys.argv[3:]
    cols = 8
    rows = (len(files) + cols - 1) // cols
    W, H = cols * (cell + 20), rows * (cell + 34)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{H}">',
             f'<rect width="{W}" height="{H}" fill="#f3e9d8"/>']
    for i, f in enumerate(files):
        x, y = (i % cols) * (cell + 20) + 10, (i // cols) * (cell + 34) + 6
        parts.append(f'<image x="{x}" y="{y}" width="{cell}" height="{cell}" xlink:href="data:image/svg+xml;base64,{b64(f)}"/>')
        name = os.path.splitext(os.path.basename(f))[0]
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 18}" font-size="12" text-anchor="middle" font-family="sans-serif">{name}</text>')
    parts.append("</svg>")
    tmp = out + ".svg"
    with open(tmp, "w") as fh:
        fh.write("".join(parts))
    subprocess.run(["rsvg-convert", "--unlimited", tmp, "-o", out], check=True)


if __name__ == "__main__":
    main()
