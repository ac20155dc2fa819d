#!/usr/bin/env python3
"""Writes content/Configs/*.json from the balance model below.

Run from the repository root after changing a number; the JSON is what the
game loads and what `whiskerdom config check` validates.
"""
import json, os, sys

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "Configs")

P = {n: i for i, n in enumerate(
    "None HPPotion MPPotion Scroll CurePotion Glove IronSword Shield Armor MedHPPotion Paper HighHpPotion "
    "HighMpPotion Blade Book Rune StaminaPotion Axe Cape Helmet HolyWater Ring LuHpPotion LuMpPotion ExpBlade "
    "ExpShield RareScroll ExpBook RareRune WitchHat Wand Necklace".split())}
NAMES = {"HPPotion": "HP Potion", "MPPotion": "MP Potion", "CurePotion": "Cure Potion", "IronSword": "Iron Sword",
         "MedHPPotion": "Medium HP Potion", "HighHpPotion": "High HP Potion", "HighMpPotion": "High MP Potion",
         "StaminaPotion": "Stamina Potion", "HolyWater": "Holy Water", "LuHpPotion": "Lucky HP Potion",
         "LuMpPotion": "Lucky MP Potion", "ExpBlade": "Expert Blade", "ExpShield": "Expert Shield",
         "RareScroll": "Rare Scroll", "ExpBook": "Expert Book", "RareRune": "Rare Rune", "WitchHat": "Witch Hat"}
U = dict(AddCustomer=0, AddEmployee=1, AddChef=2, AddCasher=3, ReduceProductTime=4, IncreaseProductCost=5,
         IncreaseEmployeeSpeed=6, IncreaseChefSpeed=7, IncreaseCasherSpeed=8, IncreaseAllProductCost=9)

# How fast a stage plays, in sales of the product concerned:
#   price   first price of the first product, in gold scales
#   level   first level-up of a product, in its own first price
#   unlock  unlocking a product (after the first), in its own first price
#   shop    first shop upgrade, in gold scales; each next one costs `growth` times more
#   crowd   customers added by each More Customers
Pace = lambda price, level, unlock, shop, growth, crowd=1: dict(
    price=price, level=level, unlock=unlock, shop=shop, growth=growth, crowd=crowd)
# Stage 1 is the quick one: cheap level-ups, unlocks and shop upgrades let a
# new player finish it in about a quarter of an hour. (Its prices are whole
# gold like every other; the shop upgrades grow 1.25x so the rounding up of
# the first level-up, 0.6 -> 1, does not lengthen the stage.)
QUICK = Pace(price=1.0, level=0.6, unlock=12, shop=5, growth=1.25)

# Each later stage takes the greedy bot about twice as long as the one
# before: 30 min, 1 h, 2 h, 4 h, 8 h, 16 h. Level-up costs grow 1.13x a level against a
# price that grows 2-4 % (both double at stars), so a stage's time sits in
# the last levels of its products, and `level` sets it: the first level-ups
# cost a fraction of a sale, the last ones several sales. Cap 50 makes that
# tail ~48x longer than cap 25, hence the small `level` of stage 3; stages 4
# and 5 add a sixth product and raise it again for their longer aims.
# (id, name, max level, products, gold scale, production time scale, pace)
STAGES = [
    (1, "Village Corner", 25, ["HPPotion", "MPPotion", "Scroll"], 1, 1.0, QUICK),
    (2, "Market Street", 25, ["CurePotion", "Glove", "IronSword", "Shield"], 30, 1.1, Pace(price=2.0, level=0.22, unlock=12, shop=3, growth=2.0)),
    (3, "Harbour Stall", 50, ["MedHPPotion", "Paper", "Armor", "Blade", "Book"], 900, 1.2, Pace(price=2.0, level=0.06, unlock=12, shop=5, growth=2.0)),
    (4, "Castle Gate", 50, ["HighHpPotion", "HighMpPotion", "Rune", "StaminaPotion", "Axe", "Cape"], 3e4, 1.3, Pace(price=2.0, level=0.12, unlock=15, shop=5, growth=2.0)),
    (5, "Guild Hall", 50, ["Helmet", "HolyWater", "Ring", "ExpBlade", "ExpShield", "RareScroll"], 1e6, 1.4, Pace(price=2.0, level=0.25, unlock=15, shop=5, growth=2.0)),
    # Cap 75: the tail is ~20x longer again than cap 50's. The cargo docks serve
    # one whole order at a time, so stage 6 needs a smaller `level` than stage 7.
    (6, "Cargo Docks", 75, ["LuMpPotion", "ExpBook", "RareRune", "WitchHat", "Wand", "Necklace", "HPPotion"], 4e7, 1.5, Pace(price=2.0, level=0.07, unlock=25, shop=5, growth=2.0)),
    (7, "Wizard Tower", 75, ["LuHpPotion", "RareScroll", "Wand", "WitchHat", "Necklace", "RareRune", "ExpBook", "Ring"], 2e9, 1.6, Pace(price=2.0, level=0.3, unlock=25, shop=5, growth=2.0)),
]


def rnd(x):
    """Two significant figures keep prices readable, and every price is whole:
    the screens show gold as whole numbers and charge what they show."""
    if x < 10:
        return max(1, int(x + 0.5))
    digits = len(str(int(x))) - 2
    return int(round(x / 10 ** digits) * 10 ** digits)


CONTENT = os.path.join(os.path.dirname(__file__), "..", "content")


def template_slots(sid):
    """Workstation indices per product type in the stage's template: a star can
    only open a workstation the shop has (`config check` refuses the others)."""
    with open(os.path.join(CONTENT, "Stages", "Stage%d.json" % sid)) as f:
        root = json.load(f)
    slots = {}
    def walk(node):
        for c in node.get("components", []):
            for s in c.get("productSlots", []):
                slots.setdefault(s["productType"], set()).add(s["index"])
        for child in node.get("children", []):
            walk(child)
    walk(root)
    return slots


def bubble_entries():
    """Kinds of product a customer's bubble shows (the cargo customers' the same)."""
    counts = []
    for pool in ("Customer", "CargoCustomer"):
        with open(os.path.join(CONTENT, "Pools", pool + ".json")) as f:
            root = json.load(f)
        counts += [len(c["orderObjs"]) for c in root.get("components", []) + [c for ch in root.get("children", []) for c in ch.get("components", [])]
                   if c.get("type") == "CustomerOrder"]
    return min(counts)


def kinds(table):
    """A type-count table cut to what a bubble can show: T kinds need T - 1
    thresholds below 100, so the draws above the last kept one give the most."""
    keep = bubble_entries() - 1
    return [t for t in table if t < 100][:keep] + [100]


def stage(sid, name, maxlvl, products, scale, tscale, pace):
    prods = []
    slots = template_slots(sid)
    for i, p in enumerate(products):
        # Each product sells for about 3.5x the one before.
        start_cost = rnd(scale * pace["price"] * 3.5 ** i)
        # A fresh stage record holds 2 gold, so the first product of every stage costs exactly that.
        unlock = 2 if i == 0 else rnd(start_cost * pace["unlock"])
        prods.append({
            "product": P[p], "productName": NAMES.get(p, p), "unlockCost": unlock, "startCost": start_cost,
            "startProductionTime": round((1.0 + 0.5 * i) * tscale, 2), "startUpgradeCost": rnd(start_cost * pace["level"]),
            # A new workstation at star 1 (level 10), 2 and 3 (levels 25 and 50) on the longer
            # stages, as far as the template has workstations: index k opens at star k.
            "starUnlockSlot": [s for s in [1, 2, 3][: 1 + (maxlvl >= 50) + (maxlvl >= 75)] if s in slots.get(P[p], ())],
        })
    staff = ["AddEmployee", "IncreaseEmployeeSpeed"] if sid < 5 else ["AddChef", "AddCasher", "IncreaseChefSpeed", "IncreaseCasherSpeed"]
    plan = [("AddCustomer", None), (staff[0], None), ("ReduceProductTime", 0), ("AddCustomer", None),
            ("IncreaseProductCost", 1 % len(products)), (staff[1], None)]
    if sid >= 5:
        plan += [("AddCasher", None), ("IncreaseCasherSpeed", None), ("AddChef", None)]
    plan += [("ReduceProductTime", 1), ("AddCustomer", None), (staff[0], None), ("IncreaseProductCost", 2),
             ("AddCustomer", None), ("IncreaseAllProductCost", None)]
    if sid >= 5:
        # The crafters' (and the main character's) walking upgrade, last: every
        # type of the staffing model is on the list.
        plan += [("IncreaseChefSpeed", None)]
    titles = {"AddCustomer": ("More Customers", "One more customer can shop at once"),
              "AddEmployee": ("Hire a Helper", "One more cat helps in the shop"),
              "AddChef": ("Hire a Crafter", "One more cat crafts goods"),
              "AddCasher": ("Hire a Cashier", "One more cat serves at the counter"),
              "ReduceProductTime": ("Quick Hands", "Makes {} 20% faster"),
              "IncreaseProductCost": ("Fine Quality", "{} sells for twice as much"),
              "IncreaseEmployeeSpeed": ("Comfy Shoes", "Helpers walk 20% faster"),
              "IncreaseChefSpeed": ("Comfy Shoes", "Crafters walk 20% faster"),
              "IncreaseCasherSpeed": ("Light Steps", "Cashiers walk 20% faster"),
              "IncreaseAllProductCost": ("Famous Shop", "Every product sells for twice as much")}
    values = {"ReduceProductTime": 0.8, "IncreaseProductCost": 2, "IncreaseEmployeeSpeed": 1.2, "IncreaseChefSpeed": 1.2,
              "IncreaseCasherSpeed": 1.2, "IncreaseAllProductCost": 2}
    ups = []
    for k, (t, target) in enumerate(plan):
        target_type = P[products[target]] if target is not None else 0
        title, desc = titles[t]
        if target is not None:
            desc = desc.format(NAMES.get(products[target], products[target]))
        cost = rnd(scale * pace["shop"] * pace["growth"] ** k)
        ups.append({"id": sid * 100 + k + 1, "name": title, "description": desc, "upgradeType": U[t],
                    "productTarget": target_type, "upgradeValue": values.get(t, pace["crowd"] if t == "AddCustomer" else 1), "upgradeCost": cost})
    return {
        "id": sid, "name": name, "products": prods, "upgrades": ups, "maxProductLevel": maxlvl,
        "completeLevel": maxlvl * len(products),
        # Kinds of product per order (never more than a bubble shows) and units of each.
        "orderCountRate": [20, 60, 100], "orderTypeCountRate1": kinds([100]), "orderTypeCountRate2": kinds([65, 100]),
        "orderTypeCountRate3": kinds([55, 90, 100]), "orderTypeCountRate4": kinds([45, 80, 95, 100]),
        "expandReward": {"type": 5, "value": 20 + 10 * sid, "data": ""},
    }


def merchandise():
    # Only goods the game acts on: diamond rewards, gold buffs, buff time and
    # gold rewards (types 1, 2, 6, 8) have no reader and are not sold.
    # Bought in this order: tips first (the first is free), then quicker
    # customers, then what the shop earns while the player is away.
    rows = [  # type, description, base, per level, cost type, first price
        # Values are fractions and factors; the screen shows them times 100 with a percent sign.
        # Tip chance: 5 % of sales, +1 % a level (24 % at level 20).
        (0, "Tip chance {0}%", 0.05, 0.01, 1, 0),
        # A tip is the unit's base price times this.
        (4, "Tips {0}% of the price", 1.2, 0.1, 1, 20),
        # Same scale as the walking speed itself (0.6 without it): 10 % faster, then +5 % a level.
        (7, "Customer speed {0}%", 0.66, 0.03, 1, 30),
        (3, "Offline gold {0}%", 1.1, 0.05, 1, 30),
        (5, "Offline time {0}%", 1.1, 0.05, 1, 50),
    ]
    return {"dataList": [{"id": i + 1, "type": t, "description": d, "baseValue": b, "upgradeValue": u, "costType": c, "costValue": v}
                         for i, (t, d, b, u, c, v) in enumerate(rows)]}


def cosmetics():
    models = {
        0: ["Straw Hat", "Wizard Cap", "Chef Toque", "Flower Crown", "Knight Helm"],
        1: ["Apron", "Merchant Vest", "Cosy Sweater", "Royal Cape", "Rain Coat"],
        2: ["Wooden Spoon", "Golden Scale", "Feather Quill", "Magic Ladle", "Lucky Abacus"],
    }
    # Abilities by slot, gained at Rare, Epic, Legendary, Mystic. Only abilities
    # the game reads, each saying whom it speeds: "your cat" is the
    # main character, helpers the staff of stages 1-4, crafters and cashiers
    # those of stages 5-7. (IncreaseRevenue, the perfect-dish and charge
    # abilities change nothing and are not shipped.)
    abilities = {
        0: [(4, "Your cat walks {0}% faster"), (0, "Your cat crafts {0}% faster"), (12, "{0}% chance your cat finishes at once"),
            (8, "Every cat crafts {0}% faster")],
        1: [(2, "Every cat walks {0}% faster"), (8, "Every cat crafts {0}% faster"), (14, "Helpers and cashiers walk {0}% faster"),
            (5, "Shop upgrades {0}% cheaper")],
        2: [(7, "Crafters walk {0}% faster"), (10, "Crafters craft {0}% faster"), (1, "Helpers and cashiers craft {0}% faster"),
            (6, "Product level-ups {0}% cheaper")],
    }
    strength = [0.05, 0.08, 0.12, 0.2]
    data, cid = [], 1
    for slot, names in models.items():
        for n, name in enumerate(names):
            abil = []
            for r, (kind, text) in enumerate(abilities[slot]):
                a = abilities[slot][(r + n) % 4] if n % 2 else (kind, text)
                abil.append({"ability": a[0], "rarity": 2 + r, "description": a[1], "value": strength[r]})
            data.append({"id": cid, "type": slot, "name": name, "rare_ability": abil[0], "epic_ability": abil[1],
                         "legendary_ability": abil[2], "mystic_ability": abil[3]})
            cid += 1
    rows = [1, 1, 1, 3, 4, 1]
    incomes = []
    for rarity, count in enumerate(rows):
        quals = []
        for q in range(count):
            base = round(0.02 * (rarity + 1) + 0.01 * q, 3)
            quals.append({"max_level": 10 + 5 * q + 5 * rarity, "base_value": base, "levelup_value": round(base / 10, 4),
                          "levelup_cost": 5 * (rarity + 1) * (q + 1), "levelup_costtype": 1})
        incomes.append({"rarity": rarity, "qualities": quals})
    return {"dataList": data, "incomes": incomes}


def store():
    chest = lambda pid, name, cost_type, cost, reward: {
        "product_id": pid, "name": name, "type": 1, "cost_type": cost_type, "cost_value": str(cost),
        "rewards": [{"type": reward, "value": 1, "data": ""}]}
    return {
        "suitcase": [chest("travel_suitcase", "Wooden Chest", 4, 0, 0),
                     chest("vintage_suitcase", "Silver Chest", 1, 60, 1),
                     chest("luxury_suitcase", "Golden Chest", 1, 200, 2)],
        "booster": [
            {"product_id": "revenue_x2_30m", "name": "Double Revenue 30 min", "type": 0, "cost_type": 1, "cost_value": "20",
             "rewards": [{"type": 9, "value": 1800, "data": ""}]},
            {"product_id": "revenue_x2_4h", "name": "Double Revenue 4 h", "type": 0, "cost_type": 1, "cost_value": "120",
             "rewards": [{"type": 9, "value": 14400, "data": ""}]},
            {"product_id": "revenue_x5_30m", "name": "Five Times Revenue 30 min", "type": 0, "cost_type": 1, "cost_value": "60",
             "rewards": [{"type": 10, "value": 1800, "data": ""}]},
            {"product_id": "revenue_x5_2h", "name": "Five Times Revenue 2 h", "type": 0, "cost_type": 1, "cost_value": "200",
             "rewards": [{"type": 10, "value": 7200, "data": ""}]},
        ],
        "rates": [{"common": 70, "uncommon": 95, "rare": 100, "epic": 100},
                  {"common": 40, "uncommon": 75, "rare": 95, "epic": 100},
                  {"common": 10, "uncommon": 45, "rare": 85, "epic": 100}],
    }


def worldmap():
    # The shops stand on the stops of the road the map's art draws, in canvas
    # units from the map's centre (1080×1920, y up).
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "art"))
    from make_ui_art import MAP_STOPS
    return {"dataList": [{"mapId": 1, "stages": [{"id": i + 1, "positionX": x, "positionY": y} for i, (x, y) in enumerate(MAP_STOPS)]}]}


# The tutorial's steps; what triggers and completes each step is game code,
# these records say what it points at. Scene objects are found by name (sizes
# in world units), UI elements under the named screen or row.
CAMERA, OBJECT, UI = 0, 1, 2
HOME = "home"  # the step closes the store and the Style screen when done
TUTORIAL = [
    # id, type, stage, target, size of a scene target[, HOME]
    (1001, CAMERA, 1, "|Label_HPPotion", None),             # the first customer orders: look at the empty stand
    (1002, OBJECT, 1, "|Label_HPPotion", (1.4, 1.5)),       # tap the stand's label
    (1003, UI, 1, "NewProductUI|UnlockBtn", None),          # unlock the first product
    (1004, OBJECT, 1, "AddSlotBox|TutorialFocus", (1.3, 1.3)),  # open the box of its workbench (the marker sits mid-box)
    (1005, OBJECT, 1, "|Label_HPPotion", (1.4, 1.5)),       # the label shows it can be levelled
    (1006, UI, 1, "LevelUpProductUI|UpgradeBtn", None),     # level it up
    (1007, UI, 1, "MainUI|UpgradeBtn", None),               # a shop upgrade is affordable
    (1008, UI, 1, "StageUpgradeUI|UnlockBtn", None),        # buy the first one on the list
    (1009, UI, 1, "StageUpgradeUI|CloseBtn", None),         # back to the shop
    (1010, UI, 1, "MainUI|NextStageBtn", None),             # every product at its best: move on
    (1011, UI, 1, "ExpandUI|ExpandBtn", None),              # to stage 2
    (1012, UI, 2, "MainUI|MerchandiseBtn", None),           # ten product levels on stage 2: the Goods open
    (1013, UI, 2, "MerchandiseUI|Button", None),            # buy the first good (the list's first row)
    (1014, UI, 4, "MainUI|StoreBtn", None),                 # the store opens on stage 4
    (1015, UI, 4, "WoodenChest|BuyBtn", None),              # the free chest
    (1016, UI, 4, "ChestInfo|OpenChestBtn", None),          # open it
    (1017, UI, 4, "CosmeticRewardUI|Card", None, HOME),     # take the prize; back to the shop for the Style button
    (1018, UI, 4, "MainUI|CosmeticBtn", None),              # the Style screen opens
    (1019, UI, 4, "CosmeticUI|Item0", None),                # the item the chest gave
    (1020, UI, 4, "CosmeticUI|EquipBtn", None),             # wear it; 1021 opens every feature
]
TUTORIAL_END = 1021


def tutorial():
    steps = []
    for i, (sid, kind, stage_id, target, size, *flags) in enumerate(TUTORIAL):
        param = target if size is None else "%s|%g|%g" % (target, size[0], size[1])
        nxt = TUTORIAL[i + 1][0] if i + 1 < len(TUTORIAL) else TUTORIAL_END
        steps.append({"id": sid, "nextId": nxt, "type": kind, "stageId": stage_id,
                      # Under the element itself: the hole is centred on its rectangle whatever its pivot.
                      "setParent": kind == UI, "param": param, "toHomeScreen": HOME in flags})
    return {"dataList": steps}


def write(name, obj):
    path = os.path.join(OUT, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")


def main(out=OUT):
    global OUT
    OUT = out
    for s in STAGES:
        write("Stages/%d" % s[0], stage(*s))
    write("merchandise_config", merchandise())
    write("cosmetic_config", cosmetics())
    write("store_config", store())
    write("worldmap_config", worldmap())
    write("tutorial_config", tutorial())


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else OUT)
