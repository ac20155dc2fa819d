#!/usr/bin/env python3
"""Draws the game's desktop icon (packaging/whiskerdom.svg): the main cat's
head in front of the first shop, on a rounded tile. Built from the same
pieces as the interface art, so the icon looks like the game."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import cat_head, rr, shop_icon  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "whiskerdom.svg")


def inner(svg_text):
    """The drawing of an art file without its <svg> wrapper."""
    return re.sub(r"^\s*<svg[^>]*>\s*|\s*</svg>\s*$", "", svg_text)


def main():
    shop = inner(shop_icon(1, "#e76f51", "#f3c98b"))
    body = (rr(8, 8, 240, 240, 52, "#9ad3cb", 8)
            + '<path d="M12 196 H244 V200 Q244 244 200 244 H56 Q12 244 12 200 Z" fill="#7cc46b"/>'
            + rr(8, 8, 240, 240, 52, "none", 8)
            + f'<g transform="translate(76 34) scale(0.7)">{shop}</g>'
            + f'<g transform="translate(2 92) scale(1.9)">{cat_head("#f7b267")}</g>')
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            + body + "\n</svg>\n")
    with open(OUT, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
