#!/usr/bin/env python3
"""Writes the hostile inputs of fuzz/corpus/{config,save,script}.

Each file is a small form of an input that once crashed, hung or flooded the
game; the fuzz replay runs them all and tests/app/HostileInputs_scenario_test
starts the game on them. Run from the repository root.
"""
import json, os, struct

ROOT = os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus")


def lps(s):
    b = s.encode() if isinstance(s, str) else s
    n, out = len(b), b""
    while True:
        byte = n & 0x7F
        n >>= 7
        out += bytes([byte | (0x80 if n else 0)])
        if not n:
            return out + b


def i32(v):
    return struct.pack("<i", v)


class Nrbf:
    """Just enough of the binary format to lay out a record by hand."""

    def __init__(self):
        self.out = bytes([0]) + i32(1) + i32(-1) + i32(1) + i32(0)
        self.out += bytes([12]) + i32(2) + lps("Assembly-CSharp")

    def cls(self, oid, name, members):
        # Every member typed Object: ints follow as typed primitives.
        self.out += bytes([5]) + i32(oid) + lps(name) + i32(len(members))
        for m in members:
            self.out += lps(m)
        self.out += bytes([2]) * len(members) + i32(2)

    def int32(self, v):
        self.out += bytes([8, 8]) + i32(v)

    def string(self, oid, s):
        self.out += bytes([6]) + i32(oid) + lps(s)

    def ref(self, oid):
        self.out += bytes([9]) + i32(oid)

    def null(self):
        self.out += bytes([10])

    def end(self):
        return self.out + bytes([11])


STAGE = "Quill.Whiskerdom.Config.StageConfigData"
STAGE_MEMBERS = ["id", "name", "products", "upgrades", "maxProductLevel", "completeLevel", "orderCountRate",
                 "orderTypeCountRate1", "orderTypeCountRate2", "orderTypeCountRate3", "orderTypeCountRate4", "expandReward"]


def stage_with_products(name, items, size):
    """A stage record whose product list holds `items` nulls of which `size` count."""
    w = Nrbf()
    w.cls(1, STAGE, STAGE_MEMBERS)
    w.int32(1)
    w.string(3, name)
    w.ref(4)
    w.null()  # upgrades: none
    w.int32(10)  # maxProductLevel
    w.int32(10)  # completeLevel
    for _ in range(5):
        w.null()  # the rate lists
    w.null()  # expandReward
    w.cls(4, "System.Collections.Generic.List`1[[" + STAGE + "]]", ["_items", "_size", "_version"])
    w.ref(5)
    w.int32(size)
    w.int32(0)
    w.out += bytes([16]) + i32(5) + i32(items)  # ArraySingleObject
    if items:
        w.out += bytes([14]) + i32(items)  # ObjectNullMultiple
    return w.end()


def member_names(count):
    w = Nrbf()
    w.out += bytes([5]) + i32(1) + lps(STAGE) + i32(count)
    for k in range(count):
        w.out += lps("m")
    return w.end()


def write(kind, name, data):
    os.makedirs(os.path.join(ROOT, kind), exist_ok=True)
    with open(os.path.join(ROOT, kind, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def save(**fields):
    return json.dumps(fields, separators=(",", ":"))


def product(t, level=1, cost=10.0, name="HP Potion"):
    return {"ProductType": t, "ProductName": name, "ProductLevel": level, "ProductCost": cost, "ProductUpgradeCost": 20.0,
            "ProductTime": 1.5, "upgradeCost": 20.0}


def main():
    # Binary configuration: one run of a million nulls in 0.5 kB, member names
    # ahead of any budget, text that is not UTF-8.
    write("config", "hostile_null_run.bytes", stage_with_products("Bomb", 1000000, 1000000))
    write("config", "hostile_member_names.bytes", member_names(30000))
    write("config", "hostile_not_utf8.bytes", stage_with_products(b"Caf\xe9 \xff", 0, 0))

    # Saves.
    now = 1767225600
    write("save", "hostile_product_twice.json", save(StageId=1, LastTime=now, TutorialStep=5000,
                                                     CurrentStage={"Gold": 50, "CurrentProducts": [product(1), product(1)]}))
    write("save", "hostile_product_not_sold.json", save(StageId=1, LastTime=now, TutorialStep=5000,
                                                        CurrentStage={"Gold": 50, "CurrentProducts": [product(1), product(30)]}))
    write("save", "hostile_upgrade_twice.json", save(StageId=1, LastTime=now, TutorialStep=5000,
                                                     CurrentStage={"Gold": 50, "CurrentProducts": [product(1)],
                                                                   "CurrentUpgradeIds": [101, 101]}))
    write("save", "hostile_negative.json", save(StageId=1, LastTime=now, Diamond=-50, IronKey=-1, DiamondKey=-2,
                                                Merchandises=[{"Level": -5, "Type": 0}],
                                                CosmeticIndex=2,
                                                CosmeticData={"Cosmetics": [{"Id": 1, "CosmeticId": 1, "Rarity": 0,
                                                                             "QualityLevel": -3, "Level": -5,
                                                                             "TotalUpgradeCost": -100}]},
                                                CurrentStage={"Gold": -1e9, "CurrentProducts": [product(1, level=-5, cost=-10)]}))
    imax, imin, lmax, lmin = 2**31 - 1, -2**31, 2**63 - 1, -2**63
    write("save", "hostile_type_edges.json", save(StageId=1, LastTime=lmin, NextTimeOpenWoodenChest=lmax, Diamond=imax,
                                                  CosmeticIndex=imax, WoodenChestOpenCount=imax, DiamondCosmeticBoxOpen=imin,
                                                  CosmeticData={"Cosmetics": [{"Id": imax, "CosmeticId": 1, "Rarity": 0, "Level": imax,
                                                                               "TotalUpgradeCost": imax}]},
                                                  BuffRevenue=[{"BuffType": 9, "EndTime": lmax}, {"BuffType": 9, "EndTime": 1}],
                                                  CurrentStage={"CustomerCount": imax, "OrderCount": imax,
                                                                "CurrentProducts": [product(1, level=imax)]}))
    write("save", "hostile_not_utf8.json", b'{"StageId":1,"LastTime":1767225600,"CurrentStage":{"CurrentProducts":'
                                           b'[{"ProductType":1,"ProductName":"Caf\xe9 \xff","ProductLevel":2}]}}')
    write("save", "hostile_deep.json", "[" * 20000 + "]" * 20000)

    # Play scripts.
    write("script", "hostile_deep_repeat.txt", "repeat 2\n" * 5000 + "wait 1\n" + "end\n" * 5000)
    write("script", "hostile_unclosed.txt", "if shown MainUI\nrepeat until Label_HPPotion 5\n  tap Label_HPPotion\n")
    write("script", "hostile_numbers.txt", "repeat 1e30\nend\nwait -1\nwait nan\ndrag 1e39 0 0 0 1\nhold X inf\n")
    write("script", "plain.txt", "wait 1\ntap Label_HPPotion\nrepeat 3\n  hold Label_HPPotion 0.5\nend\n"
                                 "while shown MainUI 2\n  wait 1\nend\nrepeat until shown MainUI 3\n  wait 0.5\nend\n")


if __name__ == "__main__":
    main()
