#!/usr/bin/env python3
"""Writes every generated sprite and skeleton under content/.

Run from anywhere: python3 tools/art/make_art.py
The output is committed, so the game never needs this step.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import Writer  # noqa: E402
import products  # noqa: E402
import cat  # noqa: E402
import effects  # noqa: E402
import stations  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))


def main():
    w = Writer(ROOT)
    products.write(w)
    for mod in EXTRA:
        mod.write(w)
    print(f"{len(w.written)} files under {ROOT}")


EXTRA = [cat, stations, effects]

if __name__ == "__main__":
    main()
