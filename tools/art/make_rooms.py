#!/usr/bin/env python3
"""Writes the shop rooms (content/Sprites/Stages), the catalogue
docs/stage-art.md and, with --preview DIR, a PNG of each stage's layout.

python3 tools/art/make_rooms.py [--preview DIR]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import Writer  # noqa: E402
import rooms  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--preview", help="folder for layout previews (needs rsvg-convert)")
    a = ap.parse_args()
    w = Writer(os.path.join(ROOT, "content"))
    rooms.write(w)
    with open(os.path.join(ROOT, "docs", "stage-art.md"), "w", encoding="utf-8") as f:
        f.write(rooms.catalogue())
    print(f"{len(w.written)} sprites and docs/stage-art.md")
    if a.preview:
        import room_preview
        room_preview.render_all(os.path.join(ROOT, "content"), a.preview)


if __name__ == "__main__":
    main()
