"""Developer previews of the shop rooms (needs rsvg-convert): a sheet of the
kit and, per stage, the suggested layout with cats, tools and products in
place, as the player would see it."""
import json
import os
import subprocess

import rooms
from skeleton import pose_svg, sprite_info as info

S = 60  # preview px per world unit

TOOL_ART = {
    "HPPotion": ["ToolHPPotion/cauldron"], "MedHPPotion": ["ToolHPPotion/cauldron"],
    "MPPotion": ["ToolMPPotion/flask"], "HighMpPotion": ["ToolMPPotion/flask"],
    "CurePotion": ["ToolHyperPotion/cauldron"], "HighHpPotion": ["ToolHyperPotion/cauldron"],
    "Scroll": ["ToolPen/paper", "ToolPen/quill"], "Glove": ["ToolScissors/cloth"],
    "IronSword": ["ToolBlackSmith/forge"], "Blade": ["ToolBlackSmith/forge"], "Shield": ["ToolShield/bench"],
    "Armor": ["ToolHammer/anvil"], "Paper": ["ToolScrollChest/box", "ToolScrollChest/lid"],
    "Book": ["ToolBookStash/stack"], "Rune": ["ToolMagicCircle/base"],
    "StaminaPotion": ["ToolHPPotion/cauldron"], "LuMpPotion": ["ToolMPPotion/flask"], "HolyWater": ["ToolMPPotion/flask"],
    "LuHpPotion": ["ToolHyperPotion/cauldron"], "Axe": ["ToolBlackSmith/forge"], "ExpBlade": ["ToolBlackSmith/forge"],
    "Helmet": ["ToolHammer/anvil"], "ExpShield": ["ToolShield/bench"], "RareScroll": ["ToolPen/paper", "ToolPen/quill"],
    "Cape": ["ToolScissors/cloth"], "WitchHat": ["ToolScissors/cloth"], "ExpBook": ["ToolBookStash/stack"],
    "RareRune": ["ToolMagicCircle/base"], "Ring": ["ToolScrollChest/box"], "Necklace": ["ToolScrollChest/box"],
    "Wand": ["ToolPen/paper", "ToolPen/quill"],
}
class Canvas:
    def __init__(self, content, top, left, s=S):
        self.content, self.top, self.left, self.s, self.parts = content, top, left, s, []

    def X(self, x):
        return (x - self.left) * self.s

    def Y(self, y):
        return (self.top - y) * self.s

    def put(self, name, x, y, flip=False):
        w, h, pvx, pvy, b64 = info(self.content, name)
        k = self.s / 100
        left, top = x - pvx * w / 100, y + (1 - pvy) * h / 100
        tr = f"translate({self.X(left):.1f} {self.Y(top):.1f}) scale({k:.4f})"
        if flip:
            tr = f"translate({self.X(left) + w * k:.1f} {self.Y(top):.1f}) scale({-k:.4f} {k:.4f})"
        self.parts.append(f'<image width="{w}" height="{h}" transform="{tr}" xlink:href="data:image/svg+xml;base64,{b64}"/>')

    def cat(self, skel, skin, anim, t, x, y):
        self.parts.append(pose_svg(skel, self.content, skin, anim, t, self.X(x), self.Y(y), self.s / 100))

    def save(self, out, w, h, bg="#3b2a20"):
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{w:.0f}" '
               f'height="{h:.0f}"><rect width="100%" height="100%" fill="{bg}"/>' + "".join(self.parts) + "</svg>")
        with open(out + ".svg", "w") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "--unlimited", out + ".svg", "-o", out], check=True)




def layout(content, sid, out):
    lay = rooms.LAYOUTS[sid]
    art = f"Sprites/Stages/Stage{sid}"
    cv = Canvas(content, lay["top"], -rooms.BACKDROP_W / 2 + 0.6)
    with open(os.path.join(content, "Skeletons", "Cat.json")) as f:
        skel = json.load(f)
    cv.put(f"{art}/Backdrop", 0, (lay["top"] + lay["bottom"]) / 2)
    cv.put(f"{art}/Floor", 0, lay["F"])
    cv.put(f"{art}/BackWall", 0, lay["W"])
    cv.put(f"{art}/Sign", *lay["sign"])
    cg = rooms.counter_geometry(lay)
    flat = [(n, x, y) for n, x, y in lay["decor"] if n.startswith("Rug") or n == "DoorMat"]
    for n, x, y in flat:
        cv.put(f"{art}/{n}", x, y)
    bed = lay.get("rest_bed", "CatBed")
    if bed == "CatBed":
        for (x, y) in lay["rest"] + lay.get("rest_casher", []):
            cv.put(f"{art}/RestRug", x, y)
    spots = [(x, rooms.queue_row_y(lay, row)) for row in range(lay["rows"]) for x in lay["slot_xs"]]
    if "order_point" in lay:
        spots = [lay["order_point"]] + lay["queue"]
    for x, y in spots:
        cv.put(f"{art}/WaitSpot", x, y)
    standing = [(n, x, y) for n, x, y in lay["decor"] if (n, x, y) not in flat]
    for (x, y) in lay["rest"] + lay.get("rest_casher", []):
        standing.append((bed, x, y))
    stations = rooms.station_plan(sid)
    for pname, base, k, x, y in stations:
        if base != "Floor":
            standing.append((base, x, y))
    if "partition" in lay:
        standing.append(("Partition", 0, lay["partition"]))
        for hx in lay["hatches"]:
            standing.append(("Pass", hx, lay["partition"]))
    for n, x, y in sorted(standing, key=lambda e: -e[2]):
        cv.put(f"{art}/{n}", x, y)
    # tools on their stations, staff at some of them
    skins = ["Main_cat", "Maker_cat", "Partime_cat", "Seller_cat"]
    for i, (pname, base, k, x, y) in enumerate(stations):
        foot = y + rooms.STATION_BASE[base]
        for part in TOOL_ART[pname]:
            cv.put(f"Sprites/Tools/{part}", x, foot if base != "Dais" else y)
    staff = [(stations[i][3], stations[i][4] - 0.6, "Cook_Back", 0.2) for i in (0, 3) if i < len(stations)]
    customers = []
    if "partition" in lay:
        staff.append((lay["hatches"][1], lay["partition"] - 0.45, "Idle", 0.0))
    for j, x in enumerate(lay["slot_xs"][:2]):
        staff.append((x, cg["staff"], "Idle", 0.3 * j))
    customers = spots[:3] + [(0.6, lay["aisle"])]
    for i, (x, y, anim, t) in enumerate(sorted(staff, key=lambda e: -e[1])):
        cv.cat(skel, skins[i % len(skins)], anim, t, x, y)
    x, y = lay["rest"][0]
    cargo = "order_point" in lay
    cv.cat(skel, "Partime_cat", "Sleep", 0.3, x, y - 0.1)
    cv.put(f"{art}/Counter", 0, cg["y"])
    cv.put("Sprites/Effects/CoinPile", lay["slot_xs"][0] + 0.6, cg["tip"])
    cv.put("Sprites/Products/" + ("HPPotion" if sid < 4 else "Book"), lay["slot_xs"][-1] - 0.55, cg["tip"] + 0.1)
    if cargo:
        with open(os.path.join(content, "Skeletons", "CargoCustomer.json")) as f:
            cargo_skel = json.load(f)
    for i, (x, y) in enumerate(sorted(customers, key=lambda e: -e[1])):
        skin = ["Customer_1", "Customer_2", "Customer_3"][i % 3]
        if cargo:
            cv.cat(cargo_skel, skin, "Front_Idle", 0.2 * i, x, y)
        else:
            cv.cat(skel, skin, "Idle", 0.2 * i, x, y)
    cv.put(f"{art}/FrontWall", 0, lay["F"] - 0.45)
    cv.put(f"{art}/Door", 0, lay["F"] - 0.45)
    cv.save(out, (rooms.BACKDROP_W - 1.2) * S, (lay["top"] - lay["bottom"]) * S)


def kit_sheet(content, folder, out, cols=8, cell=(190, 190)):
    names = sorted(n for n in rooms.all_sprites() if n.startswith(folder + "/"))
    rows = (len(names) + cols - 1) // cols
    cv = Canvas(content, 0, 0, 100)
    cv.parts = []
    for i, n in enumerate(names):
        w, h, pvx, pvy, _ = info(content, n)
        k = min(1.0, (cell[0] - 20) / w, (cell[1] - 40) / h)
        cx, base = (i % cols) * cell[0] + cell[0] / 2, (i // cols) * cell[1] + cell[1] - 30
        _, _, _, _, b64 = info(content, n)
        cv.parts.append(f'<rect x="{cx - cell[0] / 2 + 4}" y="{base - cell[1] + 34}" width="{cell[0] - 8}" height="{cell[1] - 8}" '
                        f'rx="8" fill="#f3e9d8"/>')
        cv.parts.append(f'<image width="{w}" height="{h}" transform="translate({cx - w * k / 2} {base - h * k}) scale({k})" '
                        f'xlink:href="data:image/svg+xml;base64,{b64}"/>')
        cv.parts.append(f'<text x="{cx}" y="{base + 18}" font-size="13" text-anchor="middle" font-family="sans-serif">'
                        f'{n.split("/")[-1]}</text>')
    cv.save(out, cols * cell[0], rows * cell[1], bg="#ffffff")


def render_all(content, folder):
    os.makedirs(folder, exist_ok=True)
    kit_sheet(content, "Sprites/Stages/Common", os.path.join(folder, "kit.png"))
    for sid in rooms.LAYOUTS:
        layout(content, sid, os.path.join(folder, f"stage{sid}.png"))
