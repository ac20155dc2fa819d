"""Icons of the shop's 31 products (72 x 72 px, centred pivot).

Potions are told apart by their bottle shape first and colour second, so a
player can pick them out in a crowded order bubble.
"""
from svg import INK, circle, ellipse, group, path, poly, rect, rounded_poly, shade, star_points

SIZE = 72
SW = 4

RED = "#e8534a"
BLUE = "#4f8fe6"
GREEN = "#67c25a"
YELLOW = "#f5c842"
GOLD = "#f2b234"
STEEL = "#b9c4cf"
WOOD = "#b87a45"
LEATHER = "#a8643a"
PURPLE = "#9b6ad6"
PARCH = "#f4e2b8"
GLASS = "#eaf6fb"


def shine(x, y, w, h, rot=0):
    t = f"rotate({rot} {x} {y})" if rot else None
    return group([ellipse(x, y, w, h, fill="#ffffff", stroke=None, opacity=0.75)], transform=t)


def sparkle(x, y, r, fill="#fff6c8"):
    pts = star_points(x, y, r, r * 0.35, 4, -90)
    return poly(pts, fill=fill, sw=2)


def cork(x, y, w, h, fill="#c98e5a"):
    return rect(x - w / 2, y, w, h, 3, fill=fill, sw=SW)


def liquid_clip(shape_d, cid, level_y, liquid, extra=""):
    """Bottle glass with liquid filling it from level_y down (clip by the shape)."""
    defs = f'<clipPath id="{cid}"><path d="{shape_d}"/></clipPath>'
    body = [
        f"<defs>{defs}</defs>",
        path(shape_d, fill=GLASS, stroke=None),
        group([rect(0, level_y, SIZE, SIZE, fill=liquid, stroke=None),
               path(f"M0 {level_y} Q18 {level_y - 4} 36 {level_y} T72 {level_y}", fill=shade(liquid, 0.35), stroke=None, opacity=0.9),
               rect(0, level_y + 2, SIZE, SIZE, fill=liquid, stroke=None),
               extra], clip=cid),
        path(shape_d, fill=None, sw=SW),
    ]
    return body


# ---- potions -------------------------------------------------------------

def hp_potion():
    # round-bottomed flask with a short neck
    d = "M30 14 L42 14 L42 26 C56 30 62 40 60 50 C58 62 48 66 36 66 C24 66 14 62 12 50 C10 40 16 30 30 26 Z"
    b = liquid_clip(d, "hp", 36, RED)
    b += [cork(36, 6, 16, 10), shine(24, 44, 5, 9, 20)]
    return b


def mp_potion():
    # cone (Erlenmeyer) flask
    d = "M30 12 L42 12 L42 28 L60 60 Q62 66 56 66 L16 66 Q10 66 12 60 L30 28 Z"
    b = liquid_clip(d, "mp", 40, BLUE)
    b += [cork(36, 5, 15, 9), shine(27, 48, 4, 9, 28)]
    return b


def cure_potion():
    # square apothecary bottle with a leaf label
    d = rounded_poly([(16, 24), (56, 24), (56, 66), (16, 66)], 7) + " M28 24 L28 16 L44 16 L44 24"
    body = "M16 31 Q16 24 23 24 L28 24 L28 15 L44 15 L44 24 L49 24 Q56 24 56 31 L56 59 Q56 66 49 66 L23 66 Q16 66 16 59 Z"
    b = liquid_clip(body, "cure", 34, GREEN)
    b += [cork(36, 7, 18, 9, "#8f6a4a"),
          rect(23, 40, 26, 18, 4, fill=PARCH, sw=3),
          path("M30 54 Q30 44 42 43 Q42 54 30 54 Z", fill="#3f9c45", sw=2.5),
          path("M31 53 L38 47", fill=None, sw=2)]
    return b


def med_hp_potion():
    # heart-shaped bottle
    d = "M36 66 C22 56 10 48 10 36 C10 27 17 22 24 22 C29 22 33 25 32 28 L32 18 L40 18 L40 28 C39 25 43 22 48 22 C55 22 62 27 62 36 C62 48 50 56 36 66 Z"
    b = liquid_clip(d, "mhp", 34, RED)
    b += [cork(36, 8, 14, 11), shine(21, 36, 4, 7, 30)]
    return b


def high_hp_potion():
    # tall teardrop with a gold collar
    d = "M31 22 L41 22 L41 28 C54 38 58 48 56 56 C54 64 46 68 36 68 C26 68 18 64 16 56 C14 48 18 38 31 28 Z"
    b = liquid_clip(d, "hhp", 40, "#d63c4b")
    b += [rect(28, 17, 16, 7, 2, fill=GOLD, sw=3), cork(36, 5, 13, 13, "#c94050"),
          circle(36, 5, 4, fill=GOLD, sw=2.5), shine(25, 50, 4, 8, 20), sparkle(52, 30, 6)]
    return b


def high_mp_potion():
    # faceted gem (hexagon) bottle
    d = "M31 12 L41 12 L41 20 L58 32 L58 54 L36 68 L14 54 L14 32 L31 20 Z"
    b = liquid_clip(d, "hmp", 36, "#3f6fd8",
                    extra=path("M36 20 L36 68 M14 32 L36 44 L58 32", fill=None, stroke="#ffffff", sw=2, opacity=0.5))
    b += [cork(36, 4, 14, 10, "#5a7fd0"), shine(22, 40, 3, 7, 0), sparkle(56, 16, 6)]
    return b


def stamina_potion():
    # slim test tube leaning in a little wooden stand, with a bolt
    tube = "M26 8 L46 8 L46 56 C46 64 41 68 36 68 C31 68 26 64 26 56 Z"
    b = liquid_clip(tube, "sta", 30, "#f59a2c")
    b += [rect(23, 4, 26, 7, 3, fill=shade(STEEL, 0.2), sw=3),
          poly([(38, 34), (31, 47), (37, 47), (33, 59), (42, 43), (36, 43), (40, 34)], fill=YELLOW, sw=2.5),
          shine(31, 24, 2.5, 6)]
    return b


def holy_water():
    # bell bottle with wings and a gold cross
    wingL = "M18 38 C6 34 4 24 8 20 C12 26 16 26 20 28 C14 30 14 34 18 38 Z"
    wingR = "M54 38 C66 34 68 24 64 20 C60 26 56 26 52 28 C58 30 58 34 54 38 Z"
    d = "M31 16 L41 16 L41 26 C50 30 56 42 58 58 Q58 66 50 66 L22 66 Q14 66 14 58 C16 42 22 30 31 26 Z"
    b = [path(wingL, fill="#ffffff", sw=3), path(wingR, fill="#ffffff", sw=3)]
    b += liquid_clip(d, "holy", 38, "#9fe3f0")
    b += [cork(36, 8, 14, 10, "#ffffff"),
          rect(33, 42, 6, 18, 1.5, fill=GOLD, sw=2.5), rect(28, 46, 16, 6, 1.5, fill=GOLD, sw=2.5),
          ellipse(36, 6, 10, 3.5, fill=None, stroke=GOLD, sw=3)]
    return b


def lu_hp_potion():
    # luxurious orb in a gold cage with a crown stopper
    d = "M36 22 C52 22 62 34 62 46 C62 58 50 68 36 68 C22 68 10 58 10 46 C10 34 20 22 36 22 Z"
    b = liquid_clip(d, "luhp", 40, "#e0335e")
    b += [path("M36 22 L36 68 M12 40 Q36 50 60 40", fill=None, stroke=GOLD, sw=3.5),
          path(d, fill=None, stroke=None),
          rect(30, 16, 12, 8, 2, fill=GOLD, sw=3),
          poly([(26, 17), (26, 6), (31, 11), (36, 3), (41, 11), (46, 6), (46, 17)], fill=GOLD, sw=3),
          circle(36, 40, 4, fill="#ffd6e0", sw=2.5), shine(22, 50, 3.5, 6, 20)]
    return b


def lu_mp_potion():
    # crescent-moon flask in deep violet-blue with a star stopper
    d = "M46 16 C30 18 16 30 16 46 C16 58 26 68 40 68 C52 68 60 62 64 54 C56 58 44 58 38 50 C30 40 34 24 46 16 Z"
    b = liquid_clip(d, "lump", 36, "#4b4fc8")
    b += [poly(star_points(48, 12, 10, 4.5, 5), fill=GOLD, sw=3),
          sparkle(24, 40, 5, "#dfe6ff"), sparkle(38, 58, 4, "#dfe6ff"), shine(24, 54, 3, 5, 30)]
    return b


# ---- paper goods ---------------------------------------------------------

def scroll():
    return [rect(14, 18, 44, 36, 2, fill=PARCH, sw=SW),
            ellipse(14, 36, 7, 20, fill=shade(PARCH, -0.15), sw=SW),
            ellipse(58, 36, 7, 20, fill=shade(PARCH, -0.15), sw=SW),
            path("M24 28 L48 28 M24 36 L46 36 M24 44 L40 44", fill=None, stroke="#b59a6e", sw=3),
            rect(31, 14, 9, 44, 2, fill=RED, sw=3),
            path("M35 58 L30 68 L35 65 L40 68 Z", fill=RED, sw=3)]


def rare_scroll():
    return [path("M12 36 L60 36", fill=None, stroke="#fff0a8", sw=22, opacity=0.5),
            rect(14, 18, 44, 36, 2, fill="#fbe7a0", sw=SW),
            ellipse(14, 36, 7, 20, fill=GOLD, sw=SW), ellipse(58, 36, 7, 20, fill=GOLD, sw=SW),
            path("M24 28 L48 28 M24 44 L48 44", fill=None, stroke="#c7a24d", sw=3),
            circle(36, 38, 9, fill=PURPLE, sw=3),
            poly(star_points(36, 38, 6, 2.6, 5), fill="#fff3c4", stroke=None),
            sparkle(8, 12, 6), sparkle(62, 62, 6), sparkle(64, 12, 4)]


def paper():
    return [path(rounded_poly([(24, 12), (60, 16), (56, 60), (20, 56)], 3), fill="#efe6d2", sw=SW),
            path("M14 16 L46 16 L56 26 L56 64 L14 64 Z", fill="#ffffff", sw=SW),
            path("M46 16 L46 26 L56 26 Z", fill="#e3ddd0", sw=3),
            path("M22 30 L40 30 M22 38 L48 38 M22 46 L48 46 M22 54 L38 54", fill=None, stroke="#a9b8c9", sw=3)]


def book():
    return [path("M14 14 L54 14 Q58 14 58 18 L58 60 Q58 64 54 64 L14 64 Z", fill="#c9483f", sw=SW),
            rect(14, 56, 44, 8, 2, fill="#fff5e0", sw=3),
            rect(14, 14, 8, 50, 2, fill="#9e3430", sw=3),
            rect(28, 24, 22, 12, 3, fill=GOLD, sw=3),
            path("M46 64 L46 72 L50 68 L54 72 L54 64", fill="#4f8fe6", sw=2.5)]


def exp_book():
    return [path("M12 36 L62 36", fill=None, stroke="#d9c2ff", sw=26, opacity=0.45),
            path("M14 12 L54 12 Q60 12 60 18 L60 60 Q60 66 54 66 L14 66 Z", fill="#6a45b8", sw=SW),
            rect(14, 58, 46, 8, 2, fill="#fff5e0", sw=3),
            rect(14, 12, 9, 54, 2, fill="#4a2f86", sw=3),
            rect(46, 32, 16, 12, 3, fill=GOLD, sw=3),
            ellipse(38, 34, 10, 7, fill="#fff7d6", sw=3), circle(38, 34, 4, fill="#3dc4c4", sw=2),
            sparkle(58, 8, 6), sparkle(8, 62, 5)]


def rune():
    d = "M20 14 L52 12 Q60 12 60 20 L58 56 Q58 64 50 64 L20 62 Q12 62 12 54 L14 22 Q14 14 20 14 Z"
    return [path(d, fill="#9aa3ad", sw=SW),
            path("M18 56 L54 58", fill=None, stroke="#7f8892", sw=3),
            path("M30 22 L30 52 M30 30 L44 22 M30 38 L44 46 L44 54", fill=None, stroke="#5fd3ff", sw=5),
            path("M30 22 L30 52 M30 30 L44 22 M30 38 L44 46 L44 54", fill=None, stroke="#dff8ff", sw=2)]


def rare_rune():
    pts = [(36, 6), (62, 22), (62, 50), (36, 66), (10, 50), (10, 22)]
    return [circle(36, 36, 32, fill="#ffb199", stroke=None, opacity=0.35),
            path(rounded_poly(pts, 4), fill="#e86a8e", sw=SW),
            path(rounded_poly([(36, 14), (54, 26), (54, 46), (36, 58), (18, 46), (18, 26)], 3), fill="#f59bb4", sw=2.5),
            path("M36 20 L36 52 M26 28 L46 44 M46 28 L26 44", fill=None, stroke="#fff3c4", sw=5),
            path("M36 20 L36 52 M26 28 L46 44 M46 28 L26 44", fill=None, stroke="#ff8a3d", sw=2)]


# ---- weapons and armour --------------------------------------------------

def iron_sword():
    return [path("M50 8 L62 10 L60 20 L30 48 L24 42 Z", fill=STEEL, sw=SW),
            path("M56 12 L28 44", fill=None, stroke="#ffffff", sw=2.5, opacity=0.8),
            path("M16 38 L34 56", fill=None, stroke=INK, sw=10),
            path("M16 38 L34 56", fill=None, stroke=GOLD, sw=5),
            path("M26 50 L14 62", fill=None, stroke=INK, sw=10),
            path("M26 50 L14 62", fill=None, stroke="#7a4a2a", sw=5),
            circle(11, 65, 5, fill=GOLD, sw=3)]


def blade():
    # curved sabre
    return [path("M58 6 C60 22 48 40 30 48 L24 42 C40 34 50 22 58 6 Z", fill="#d8e0e8", sw=SW),
            path("M54 16 C50 26 42 34 32 40", fill=None, stroke="#ffffff", sw=2.5, opacity=0.9),
            path("M18 36 C24 42 30 48 34 56", fill=None, stroke=INK, sw=10),
            path("M18 36 C24 42 30 48 34 56", fill=None, stroke="#4fa0a8", sw=5),
            path("M26 50 L14 62", fill=None, stroke=INK, sw=10),
            path("M26 50 L14 62", fill=None, stroke="#3b4d7a", sw=5),
            circle(11, 65, 5, fill="#4fa0a8", sw=3)]


def exp_blade():
    # enchanted crystal blade, glowing
    return [path("M58 8 L28 46", fill=None, stroke="#c9a8ff", sw=22, opacity=0.4),
            path("M54 4 L66 8 L62 20 L32 50 L24 42 Z", fill="#b889ff", sw=SW),
            path("M58 10 L30 44", fill=None, stroke="#f1e6ff", sw=3),
            path("M14 36 C22 38 30 50 34 58", fill=None, stroke=INK, sw=10),
            path("M14 36 C22 38 30 50 34 58", fill=None, stroke=GOLD, sw=5),
            path("M26 50 L14 62", fill=None, stroke=INK, sw=10),
            path("M26 50 L14 62", fill=None, stroke="#5a2f9e", sw=5),
            circle(11, 65, 5, fill="#ff6fae", sw=3), sparkle(42, 12, 6), sparkle(62, 34, 5)]


def axe():
    return [path("M18 64 L48 14", fill=None, stroke=INK, sw=11),
            path("M18 64 L48 14", fill=None, stroke=WOOD, sw=6),
            path("M40 16 C46 6 62 6 66 14 C62 22 62 32 64 40 C54 40 44 34 40 26 Z", fill=STEEL, sw=SW),
            path("M60 12 C57 22 57 30 60 38", fill=None, stroke="#ffffff", sw=2.5, opacity=0.8),
            rect(39, 17, 10, 12, 2, fill="#7f8892", sw=3, extra={"transform": "rotate(30 44 23)"})]


def shield():
    return [circle(36, 36, 28, fill=WOOD, sw=SW),
            path("M36 9 L36 63 M9 36 L63 36", fill=None, stroke="#8f5a2f", sw=3),
            circle(36, 36, 28, fill=None, stroke=STEEL, sw=6),
            circle(36, 36, 28, fill=None, sw=SW),
            circle(36, 36, 22, fill=None, sw=2.5),
            circle(36, 36, 9, fill=STEEL, sw=3.5), shine(32, 32, 3, 2)]


def exp_shield():
    d = "M36 6 L62 14 C62 40 54 56 36 66 C18 56 10 40 10 14 Z"
    return [path(d, fill="#3c6fc4", sw=SW),
            path("M36 12 L56 18 C56 38 50 50 36 58 C22 50 16 38 16 18 Z", fill=None, stroke=GOLD, sw=3.5),
            path("M36 12 L36 58", fill=None, stroke="#ffffff", sw=2, opacity=0.35),
            poly(star_points(36, 34, 12, 5, 5), fill=GOLD, sw=3)]


def armor():
    d = "M18 14 L28 10 Q36 18 44 10 L54 14 L62 24 L54 30 L54 60 Q36 68 18 60 L18 30 L10 24 Z"
    return [path(d, fill=STEEL, sw=SW),
            path("M36 20 L36 62", fill=None, stroke="#8e9aa6", sw=3),
            path("M24 38 Q36 44 48 38 M24 50 Q36 56 48 50", fill=None, stroke="#8e9aa6", sw=3),
            path("M28 10 Q36 18 44 10", fill=None, stroke=GOLD, sw=3),
            shine(26, 26, 3, 6, 20)]


def helmet():
    d = "M12 48 C12 24 22 12 36 12 C50 12 60 24 60 48 L60 60 Q60 64 56 64 L16 64 Q12 64 12 60 Z"
    return [path("M36 12 C40 4 50 2 54 6 C48 6 44 10 42 14", fill="#e8534a", sw=3),
            path(d, fill=STEEL, sw=SW),
            rect(20, 36, 32, 8, 3, fill="#4b5560", sw=3),
            path("M36 44 L36 60", fill=None, stroke="#8e9aa6", sw=3),
            path("M14 50 L58 50", fill=None, stroke="#8e9aa6", sw=2.5),
            shine(24, 24, 3, 6, 30)]


def glove():
    d = ("M20 64 L20 40 C14 36 10 30 12 26 C14 22 20 24 24 30 L24 16 C24 10 31 10 31 16 L31 28 L31 12 "
         "C31 6 38 6 38 12 L38 28 L38 14 C38 8 45 8 45 14 L45 30 L45 20 C45 14 52 14 52 20 L52 46 C52 56 48 60 46 64 Z")
    return [path(d, fill=LEATHER, sw=SW),
            rect(17, 56, 32, 12, 3, fill="#e2c08e", sw=3.5),
            path("M31 28 L31 36 M38 28 L38 36 M45 30 L45 36", fill=None, stroke="#7a4528", sw=2.5)]


def cape():
    d = "M22 12 L50 12 C54 30 60 48 64 62 Q50 58 44 64 Q36 58 28 64 Q22 58 8 62 C12 48 18 30 22 12 Z"
    return [path(d, fill="#d8434f", sw=SW),
            path("M30 16 C28 32 24 48 22 58 M42 16 C44 32 48 48 50 58", fill=None, stroke="#a82f3b", sw=3),
            rect(18, 8, 36, 8, 4, fill="#ffd56a", sw=3.5), circle(36, 12, 5, fill=GOLD, sw=3)]


def witch_hat():
    return [ellipse(36, 56, 32, 9, fill="#5b3a99", sw=SW),
            path("M20 56 C24 40 28 24 30 14 C34 4 46 6 52 14 C46 12 42 14 42 22 C44 34 48 46 52 56 Z", fill="#7a50c4", sw=SW),
            path("M21 50 Q36 56 51 50 L52 56 Q36 62 20 56 Z", fill=GOLD, sw=3),
            rect(31, 48, 10, 10, 2, fill="#fff1b0", sw=2.5), sparkle(58, 28, 6)]


def wand():
    return [path("M14 62 L42 30", fill=None, stroke=INK, sw=10),
            path("M14 62 L42 30", fill=None, stroke="#7a4a2a", sw=5),
            path("M34 39 L40 44", fill=None, stroke=GOLD, sw=4),
            path("M44 28 L36 36", fill=None, stroke="#fff3b0", sw=14, opacity=0.5),
            poly(star_points(48, 22, 16, 7, 5, -80), fill=YELLOW, sw=SW),
            sparkle(18, 16, 5), sparkle(64, 46, 5)]


def ring():
    return [ellipse(36, 46, 20, 16, fill=None, stroke=INK, sw=12),
            ellipse(36, 46, 20, 16, fill=None, stroke=GOLD, sw=6),
            path("M20 42 Q28 34 36 34", fill=None, stroke="#fff3c4", sw=2),
            path("M28 30 L26 22 L36 12 L46 22 L44 30 Z", fill="#ffd56a", sw=3),
            poly([(36, 8), (48, 20), (36, 32), (24, 20)], fill="#4fd0c4", sw=SW),
            path("M36 8 L36 32 M24 20 L48 20", fill=None, stroke="#ffffff", sw=1.5, opacity=0.7)]


def necklace():
    return [path("M12 10 C12 34 26 44 36 46 C46 44 60 34 60 10", fill=None, stroke=INK, sw=8),
            path("M12 10 C12 34 26 44 36 46 C46 44 60 34 60 10", fill=None, stroke=GOLD, sw=3.5,
                 extra={"stroke-dasharray": "1 5"}),
            path("M30 44 L42 44 L36 50 Z", fill=GOLD, sw=3),
            path("M36 48 C48 50 50 64 36 68 C22 64 24 50 36 48 Z", fill="#e8534a", sw=SW),
            shine(32, 56, 2.5, 4, 20)]


PRODUCTS = {
    "HPPotion": hp_potion, "MPPotion": mp_potion, "Scroll": scroll, "CurePotion": cure_potion,
    "Glove": glove, "IronSword": iron_sword, "Shield": shield, "Armor": armor,
    "MedHPPotion": med_hp_potion, "Paper": paper, "HighHpPotion": high_hp_potion,
    "HighMpPotion": high_mp_potion, "Blade": blade, "Book": book, "Rune": rune,
    "StaminaPotion": stamina_potion, "Axe": axe, "Cape": cape, "Helmet": helmet,
    "HolyWater": holy_water, "Ring": ring, "LuHpPotion": lu_hp_potion, "LuMpPotion": lu_mp_potion,
    "ExpBlade": exp_blade, "ExpShield": exp_shield, "RareScroll": rare_scroll, "ExpBook": exp_book,
    "RareRune": rare_rune, "WitchHat": witch_hat, "Wand": wand, "Necklace": necklace,
}


def write(w):
    for name, fn in PRODUCTS.items():
        w.sprite(f"Sprites/Products/{name}", SIZE, SIZE, fn(), (0.5, 0.5))
