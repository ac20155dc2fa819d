#!/usr/bin/env python3
"""Writes the stage templates (content/Stages/StageN.json) from short layout
descriptions: where the door, the counter, the workstations and the rest
spots stand. The walk graphs are laid out from those positions with links in
both directions, so the templates stay readable level data.

Usage: make_stages.py [--out DIR] [--fixture]   (--fixture: the tiny test stages)
"""
import argparse
import json
import os

# Products of each stage in configuration order, with the tool each station uses.
TOOLS = {
    "HPPotion": "ToolHPPotion", "MPPotion": "ToolMPPotion", "Scroll": "ToolPen", "CurePotion": "ToolHyperPotion",
    "Glove": "ToolScissors", "IronSword": "ToolBlackSmith", "Shield": "ToolShield", "Armor": "ToolHammer",
    "MedHPPotion": "ToolHPPotion", "Paper": "ToolScrollChest", "HighHpPotion": "ToolHyperPotion",
    "HighMpPotion": "ToolMPPotion", "Blade": "ToolBlackSmith", "Book": "ToolBookStash", "Rune": "ToolMagicCircle",
}
PRODUCT_ID = {"HPPotion": 1, "MPPotion": 2, "Scroll": 3, "CurePotion": 4, "Glove": 5, "IronSword": 6, "Shield": 7,
              "Armor": 8, "MedHPPotion": 9, "Paper": 10, "HighHpPotion": 11, "HighMpPotion": 12, "Blade": 13,
              "Book": 14, "Rune": 15}
DIR = {"Left": 1, "Right": 2, "Top": 4, "Bottom": 7}
POINT = {"None": 0, "Start": 1, "End": 2, "Order": 3, "Obj": 4, "Out": 6, "In": 7}


def r(v):
    return round(v, 3)


class Graph:
    def __init__(self, name):
        self.name = name
        self.nodes = {}   # name -> (x, y, type)
        self.order = []
        self.links = {}

    def node(self, name, x, y, kind="None"):
        if name not in self.nodes:
            self.order.append(name)
            self.links[name] = []
        self.nodes[name] = (x, y, kind)
        return name

    def link(self, a, b):
        if b not in self.links[a]:
            self.links[a].append(b)
        if a not in self.links[b]:
            self.links[b].append(a)

    def chain(self, names):
        for a, b in zip(names, names[1:]):
            self.link(a, b)

    def path(self, name):
        return f"{self.name}/{name}"

    def template(self):
        children = []
        for n in self.order:
            x, y, kind = self.nodes[n]
            comps = [{"type": "PathNode", "_NeighborNode": [self.path(m) for m in self.links[n]]},
                     {"type": "PointRoadController", "_PointType": POINT[kind]}]
            children.append({"name": n, "position": [r(x), r(y)], "components": comps})
        return {"name": self.name, "components": [{"type": "PathFindingSystem", "_PreviousMapping": False}],
                "children": children}


def sprite(name, path, x, y, layer, order, scale=None):
    o = {"name": name, "position": [r(x), r(y)],
         "components": [{"type": "SpriteRenderer", "sprite": path, "sortingLayer": layer, "sortingOrder": order}]}
    if scale:
        o["scale"] = scale
    return o


def build(stage, layout, fixture):
    products = layout["products"]
    cashers = stage >= 5
    width = layout["width"]
    half = width / 2
    art = f"Sprites/Stages/Stage{stage}"
    counter_y = layout["counterY"]
    cust = Graph("CustomerGraph")
    staff = Graph("EmployeeGraph")
    cash = Graph("CasherGraph") if cashers else None

    # Customers: in through the door at the bottom, along the aisle, up to the counter.
    door_y = layout["doorY"]
    cust.node("Street", 0, door_y - 2.0, "Start")
    cust.node("Door", 0, door_y)
    aisle_y = counter_y - 2.2
    slot_xs = layout["slotXs"]
    rows = layout["rows"]
    aisle = []
    for i, x in enumerate(sorted(set(slot_xs + [0.0]))):
        aisle.append(cust.node(f"Aisle_{i}_x{x:+.1f}", x, aisle_y))
    cust.chain(aisle)
    cust.link("Street", "Door")
    cust.link("Door", next(a for a in aisle if cust.nodes[a][0] == 0.0))

    slots, groups = [], []
    staff_row_y = counter_y + 0.9
    back = staff if not cashers else cash
    back_hall_y = counter_y + 1.8
    hall = []
    xs = sorted(set(slot_xs + layout["stationXs"] + [-half + 0.9, half - 0.9]))
    for i, x in enumerate(xs):
        hall.append(staff.node(f"Hall_{i}_x{x:+.1f}", x, back_hall_y if not cashers else layout["kitchenHallY"]))
    staff.chain(hall)
    if cashers:
        chall = [cash.node(f"Counter_{i}_x{x:+.1f}", x, back_hall_y) for i, x in enumerate(sorted(set(slot_xs)))]
        cash.chain(chall)

    def customer_slot(row, x, y_off, name):
        cp = cust.node(f"{name}_Customer", x, counter_y - 1.0 - y_off, "Order")
        ax = min(aisle, key=lambda a: abs(cust.nodes[a][0] - x))
        if y_off == 0:
            cust.link(cp, ax)
        else:
            front = f"Slot_r0_x{x:+.1f}_Customer"
            cust.link(cp, front if front in cust.nodes else ax)
        g = back
        ep = g.node(f"{name}_Staff", x, staff_row_y, "Order")
        near = min((n for n in g.order if n.startswith("Hall") or n.startswith("Counter")), key=lambda n: abs(g.nodes[n][0] - x))
        g.link(ep, near)
        return {"row": row, "customerPoint": cust.path(cp), "customerDirection": DIR["Top"],
                "employeePoint": g.path(ep), "employeeDirection": DIR["Bottom"], "tipPoint": f"Counter/{name}_Tip"}

    tip_children = []
    for row in range(rows):
        for x in slot_xs:
            name = f"Slot_r{row}_x{x:+.1f}"
            slots.append(customer_slot(row, x, row * 1.1, name))
            tip_children.append((name, x))
    # Extra places that shop upgrades open: further queue rows, hidden at first.
    for gi in range(layout["groups"]):
        row = rows + gi
        group_slots = []
        for x in slot_xs:
            name = f"Slot_r{row}_x{x:+.1f}"
            group_slots.append(customer_slot(row, x, row * 1.1, name))
            tip_children.append((name, x))
        groups.append({"parent": f"Queue/Group{gi}", "slots": group_slots})

    # Workstations along the back wall, one column per product.
    station_y = layout["stationY"]
    product_slots, labels, stations = [], [], []
    per = layout["slotsPerProduct"]
    for pi, pname in enumerate(products):
        for k in range(per):
            x = layout["stationXs"][pi * per + k]
            node = staff.node(f"Station_{pname}_{k}", x, station_y - 0.6, "Obj")
            near = min((n for n in staff.order if n.startswith("Hall")), key=lambda n: abs(staff.nodes[n][0] - x))
            staff.link(node, near)
            table = f"Workstations/{pname}_{k}"
            product_slots.append({"index": k, "productType": PRODUCT_ID[pname], "table": table,
                                  "productPoint": staff.path(node), "productDirection": DIR["Top"]})
            stations.append((pname, k, x))
        labels.append({"productType": PRODUCT_ID[pname],
                       "productCanvas": f"Labels/Label_{pname}" if not fixture else f"Workstations/{pname}_0"})

    rest = []
    for i, (x, y) in enumerate(layout["rest"]):
        n = staff.node(f"Rest_{i}", x, y)
        staff.link(n, min((m for m in staff.order if m.startswith("Hall")), key=lambda m: abs(staff.nodes[m][0] - x)))
        rest.append(staff.path(n))
    rest_casher = []
    delivery = []
    if cashers:
        for i, (x, y) in enumerate(layout["restCasher"]):
            n = cash.node(f"CasherRest_{i}", x, y)
            cash.link(n, min((m for m in cash.order if m.startswith("Counter_")), key=lambda m: abs(cash.nodes[m][0] - x)))
            rest_casher.append(cash.path(n))
        for i, x in enumerate(layout["deliveryXs"]):
            y = layout["passY"]
            take = staff.node(f"Pass_{i}_Take", x, y + 0.6)
            staff.link(take, min((m for m in staff.order if m.startswith("Hall")), key=lambda m: abs(staff.nodes[m][0] - x)))
            get = cash.node(f"Pass_{i}_Get", x, y - 0.6)
            cash.link(get, min((m for m in cash.order if m.startswith("Counter_")), key=lambda m: abs(cash.nodes[m][0] - x)))
            delivery.append({"takePoint": staff.path(take), "getPoint": cash.path(get),
                             "productPoint": f"Pass/Pass_{i}/Product", "_BeEmpty": True})

    hall_nodes = [n for n in staff.order if n.startswith("Hall")]
    mid = min(hall_nodes, key=lambda n: abs(staff.nodes[n][0]))
    employee_points = [staff.path(mid)]
    chef_points = [staff.path(mid)] if cashers else []
    casher_points = [cash.path(min((m for m in cash.order if m.startswith("Counter_")), key=lambda m: abs(cash.nodes[m][0])))] if cashers else []

    # --- the room -------------------------------------------------------------
    children = []
    if not fixture:
        room = [sprite("Backdrop", f"{art}/Backdrop", 0, 0, "Background", 0),
                sprite("Floor", f"{art}/Floor", 0, layout["floorY"], "Background", 1),
                sprite("BackWall", f"{art}/BackWall", 0, layout["wallY"], "Background", 2),
                sprite("Door", f"{art}/Door", 0, door_y + 0.2, "Background", 3)]
        for i, (x, y, what) in enumerate(layout["decor"]):
            room.append(sprite(f"{what}_{i}", f"{art}/{what}", x, y, "Background", 4))
        children.append({"name": "Room", "children": room})

    counter_children = []
    if not fixture:
        counter_children.append(sprite("CounterTop", f"{art}/Counter", 0, counter_y, "Background", 10))
    for name, x in tip_children:
        tip = {"name": f"{name}_Tip", "position": [r(x), r(counter_y + 0.05)], "children": [
            {"name": "CoinFx", "active": False, "components": [{"type": "ParticleEmitter", "sprite": "Sprites/Effects/Sparkle",
             "burst": 6, "rate": 0, "duration": 0.3, "sortingLayer": "Background", "sortingOrder": 40}]}]}
        if not fixture:
            tip["components"] = [{"type": "TipPointRenderConfig", "_Surface": "Counter/CounterTop"}]
        counter_children.append(tip)
    children.append({"name": "Counter", "position": [0, 0], "children": counter_children})

    queue = {"name": "Queue", "children": [{"name": f"Group{gi}", "active": False} for gi in range(layout["groups"])]}
    children.append(queue)

    ws = []
    for pname, k, x in stations:
        t = {"name": f"{pname}_{k}", "position": [r(x), r(station_y)], "active": False}
        if not fixture:
            t["components"] = [{"type": "SpriteRenderer", "sprite": f"{art}/Workbench", "sortingLayer": "Background", "sortingOrder": 12}]
        ws.append(t)
    children.append({"name": "Workstations", "children": ws})
    if not fixture:
        # The tappable label over each product's first station, and the popups they open.
        first = {p: x for p, k, x in stations if k == 0}
        children.append({"name": "Labels", "children": [
            {"name": f"Label_{p}", "template": "UI/ProductLabel", "position": [r(first[p]), r(station_y + 1.25)]} for p in products]})
        children.append({"name": "ProductUI", "components": [{"type": "ProductUIManager"}]})

    if cashers:
        passes = []
        for i, x in enumerate(layout["deliveryXs"]):
            p = {"name": f"Pass_{i}", "position": [r(x), r(layout["passY"])], "children": [{"name": "Product"}]}
            if not fixture:
                p["components"] = [{"type": "SpriteRenderer", "sprite": f"{art}/Pass", "sortingLayer": "Background", "sortingOrder": 11}]
                p["children"][0]["components"] = [{"type": "ProductDeliveryPointRenderConfig", "_Surface": f"Pass/Pass_{i}"}]
            passes.append(p)
        children.append({"name": "Pass", "children": passes})

    children.append(cust.template())
    children.append(staff.template())
    if cash:
        children.append(cash.template())
    children.append({"name": "TopEdge", "position": [0, layout["top"]]})
    children.append({"name": "BottomEdge", "position": [0, layout["bottom"]]})

    controller = {
        "type": "StageController",
        "customerEnterPoint": [cust.path("Street")],
        "customerExitPoint": [cust.path("Street")],
        "employeePoints": employee_points,
        "chefPoints": chef_points,
        "casherPoints": casher_points,
        "_RestPoint": rest,
        "_RestPointCasher": rest_casher,
        "topEdge": "TopEdge",
        "bottomEdge": "BottomEdge",
        "customerSlots": slots,
        "additionSlots": groups,
        "productSlots": product_slots,
        "deliverySlots": delivery,
        "productLabels": labels,
        "_CustomerPath": "CustomerGraph",
        "_EmployeePath": "EmployeeGraph",
        "canSpawn": False,
    }
    if cash:
        controller["_CasherPath"] = "CasherGraph"
    return {"name": f"Stage{stage}", "components": [controller], "children": children}


def spread(n, half):
    if n == 1:
        return [0.0]
    step = (2 * half) / (n - 1)
    return [round(-half + i * step, 2) for i in range(n)]


def layout_for(products, slots_per, slot_cols, rows, groups, cashers, width):
    n = len(products) * slots_per
    half = width / 2 - 0.9
    counter_y = -1.5 if not cashers else -2.5
    lay = {
        "products": products, "slotsPerProduct": slots_per, "width": width,
        "counterY": counter_y, "doorY": -8.0, "floorY": -1.0, "wallY": 6.2,
        "slotXs": spread(slot_cols, min(half, 0.95 * slot_cols)),
        "rows": rows, "groups": groups,
        "stationXs": spread(n, half), "stationY": 4.2 if not cashers else 4.6,
        "rest": [(-half, 1.6), (half, 1.6)] if not cashers else [(-half, 2.2), (half, 2.2)],
        "top": 7.5, "bottom": -8.5,
        "decor": [],
    }
    if cashers:
        lay.update({"kitchenHallY": 2.9, "passY": 1.0, "deliveryXs": [-1.6, 1.6],
                    "restCasher": [(-half, counter_y + 1.8), (half, counter_y + 1.8)]})
    return lay


STAGES = {
    1: (["HPPotion", "MPPotion", "Scroll"], 2, 2, 1, 2, 8.4),
    2: (["HPPotion", "MPPotion", "Glove", "Scroll"], 2, 3, 1, 2, 10.0),
    3: (["CurePotion", "IronSword", "Shield", "Glove", "Scroll"], 2, 3, 1, 3, 10.4),
    4: (["Armor", "Blade", "Book", "Rune", "HighHpPotion"], 2, 3, 1, 3, 10.4),
    5: (["HighMpPotion", "Paper", "MedHPPotion", "Book"], 2, 3, 1, 3, 10.4),
}
DECOR = {
    1: [(-3.3, 6.3, "Shelf"), (3.3, 6.3, "Shelf"), (-3.4, -5.5, "Plant"), (3.4, -5.5, "Barrel")],
    2: [(-3.6, 5.4, "Shelf"), (3.6, 5.4, "Shelf"), (-4.0, -5.5, "Plant"), (4.0, -5.5, "Barrel"), (0, 6.0, "Sign")],
    3: [(-3.8, 5.4, "Shelf"), (3.8, 5.4, "Shelf"), (-4.2, -5.5, "Plant"), (4.2, -5.5, "Barrel"), (0, 6.0, "Sign")],
    4: [(-3.8, 5.4, "Shelf"), (3.8, 5.4, "Shelf"), (-4.2, -5.5, "Plant"), (4.2, -5.5, "Plant"), (0, 6.0, "Sign")],
    5: [(-3.8, 5.6, "Shelf"), (3.8, 5.6, "Shelf"), (-4.2, -5.5, "Plant"), (4.2, -5.5, "Barrel"), (0, 6.2, "Sign")],
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "Stages"))
    ap.add_argument("--fixture", action="store_true")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    stages = STAGES if not a.fixture else {1: (["HPPotion", "MPPotion"], 1, 2, 1, 1, 6.0), 5: (["HPPotion", "MPPotion"], 1, 2, 1, 1, 6.0)}
    for sid, (products, per, cols, rows, groups, width) in stages.items():
        lay = layout_for(products, per, cols, rows, groups, sid >= 5, width)
        lay["decor"] = DECOR.get(sid, []) if not a.fixture else []
        with open(os.path.join(a.out, f"Stage{sid}.json"), "w") as f:
            json.dump(build(sid, lay, a.fixture), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
