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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import rooms  # noqa: E402  the room art and where everything stands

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
# Which tool makes which product: brews on the fire, steel at the forge or the
# anvil, cloth under the scissors, writing with the quill, magic in the circle.
TOOL_OF = {
    "HPPotion": "ToolHPPotion", "MedHPPotion": "ToolHPPotion", "StaminaPotion": "ToolHPPotion",
    "MPPotion": "ToolMPPotion", "HighMpPotion": "ToolMPPotion", "HolyWater": "ToolMPPotion", "LuMpPotion": "ToolMPPotion",
    "CurePotion": "ToolHyperPotion", "HighHpPotion": "ToolHyperPotion", "LuHpPotion": "ToolHyperPotion",
    "IronSword": "ToolBlackSmith", "Blade": "ToolBlackSmith", "Axe": "ToolBlackSmith", "ExpBlade": "ToolBlackSmith",
    "Armor": "ToolHammer", "Helmet": "ToolHammer", "Ring": "ToolHammer", "Necklace": "ToolHammer",
    "Shield": "ToolShield", "ExpShield": "ToolShield",
    "Glove": "ToolScissors", "Cape": "ToolScissors", "WitchHat": "ToolScissors",
    "Scroll": "ToolPen", "Wand": "ToolPen",
    "Paper": "ToolScrollChest", "RareScroll": "ToolScrollChest",
    "Book": "ToolBookStash", "ExpBook": "ToolBookStash",
    "Rune": "ToolMagicCircle", "RareRune": "ToolMagicCircle",
}
TOOLS = "Sprites/Tools"
DIR = {"Left": 1, "Right": 2, "Top": 4, "Bottom": 7}
POINT = {"None": 0, "Start": 1, "End": 2, "Order": 3, "Obj": 4, "Turn": 5, "Out": 6, "In": 7}
# Stages whose rules differ run their own controller.
CONTROLLER = {6: "Stage6Controller", 7: "Stage7Controller"}


def r(v):
    return round(v, 3)


class Graph:
    def __init__(self, name, mapping=None):
        self.name = name
        self.mapping = mapping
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

    def template(self, tools=None):
        children = []
        for n in self.order:
            x, y, kind = self.nodes[n]
            road = {"type": "PointRoadController", "_PointType": POINT[kind]}
            if tools and n in tools:
                road["_MainTool"] = tools[n]
            comps = [{"type": "PathNode", "_NeighborNode": [self.path(m) for m in self.links[n]]}, road]
            children.append({"name": n, "position": [r(x), r(y)], "components": comps})
        system = {"type": "PathFindingSystem", "_PreviousMapping": self.mapping is not None}
        if self.mapping:
            system["_MappingData"] = self.mapping
        return {"name": self.name, "components": [system], "children": children}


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
            g, prefix = (cash, "Counter") if pname in layout.get("casherMade", []) else (staff, "Hall")
            node = g.node(f"Station_{pname}_{k}", x, station_y - 0.6, "Obj")
            g.link(node, min((n for n in g.order if n.startswith(prefix)), key=lambda n: abs(g.nodes[n][0] - x)))
            table = f"Workstations/{pname}_{k}"
            product_slots.append({"index": k, "productType": rooms.PRODUCT_ID[pname], "table": table,
                                  "productPoint": g.path(node), "productDirection": DIR["Top"]})
            stations.append((pname, k, x))
        labels.append({"productType": rooms.PRODUCT_ID[pname],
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
        "type": CONTROLLER.get(stage, "StageController"),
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


def skeleton(name, data, x, y, order, anim=None, scale=None):
    c = {"type": "SkeletonAnimation", "skeleton": f"Skeletons/{data}", "sortingLayer": "Background", "sortingOrder": order}
    if anim:
        c["animation"] = anim
        c["loop"] = True
    o = {"name": name, "position": [r(x), r(y)], "components": [c]}
    if scale:
        o["scale"] = [scale, scale]
    return o


def particles(name, sprite_name, x, y, order, **kw):
    c = {"type": "ParticleEmitter", "sprite": f"Sprites/Effects/{sprite_name}", "sortingLayer": "Background",
         "sortingOrder": order, "loop": False, "duration": 0.6, "rate": 6, "burst": 3, "lifetimeMin": 0.7,
         "lifetimeMax": 1.2, "speedMin": 0.3, "speedMax": 0.7, "direction": 90, "spread": 50, "sizeStart": 0.22,
         "sizeEnd": 0.08}
    c.update(kw)
    return {"name": name, "position": [r(x), r(y)], "components": [c]}


# Each tool, built at the station's floor line (y = 0). `bench` puts it on a
# workbench; `parts` are its children, `refs` its component's references.
def tool_parts(tool, base):
    t = f"{TOOLS}/{tool}"
    if tool == "ToolHPPotion":
        parts = [skeleton("Energy", "ToolHPPotion_Energy", 0, 0.02, 13),
                 sprite("Cauldron", f"{t}/cauldron", 0, 0, "Background", 14),
                 skeleton("Spoon", "ToolHPPotion_Spoon", 0, 0, 15),
                 particles("Bubble", "BubbleRed", 0, 0.7, 16)]
        return False, parts, {"_Energy": "Energy", "_Spoon": "Spoon", "_Bubble": "Bubble"}
    if tool == "ToolMPPotion":
        parts = [skeleton("Energy", "ToolMPPotion_Energy", 0, 0.04, 13),
                 sprite("Flask", f"{t}/flask", 0, 0, "Background", 14),
                 particles("Bubble", "BubbleBlue", 0, 1.25, 16)]
        return False, parts, {"_Energy": "Energy", "_Bubble": "Bubble"}
    if tool == "ToolHyperPotion":
        parts = [sprite("EnergyCircle", f"{t}/energy_circle", 0, 0.05, "Background", 13),
                 sprite("Cauldron", f"{t}/cauldron", 0, 0, "Background", 14),
                 skeleton("Spoon", "ToolHyperPotion_Spoon", 0, 0, 15),
                 sprite("Bubble", f"{t}/bubble", 0.1, 0.95, "Background", 16)]
        return False, parts, {"_Spoon": "Spoon", "_EnergyCircle": "EnergyCircle", "_Bubble": "Bubble"}
    if tool == "ToolBlackSmith":
        parts = [sprite("Forge", f"{TOOLS}/ToolBlackSmith/forge", 0, 0, "Background", 14),
                 skeleton("Energy", "ToolBlackSmith_Energy", 0, 0.1, 15, scale=0.5),
                 particles("Smoke", "Smoke", 0, 1.45, 16, sizeStart=0.3, sizeEnd=0.5, speedMin=0.4, speedMax=0.8)]
        return False, parts, {"_Energy": "Energy", "_Smoke": "Smoke"}
    if tool == "ToolHammer":
        parts = [skeleton("Anvil", "ToolHammer", 0, 0, 14),
                 particles("Sparkle", "Spark", 0.05, 0.74, 16, rate=0, burst=5, duration=0.1, speedMin=0.8,
                           speedMax=1.6, spread=140, gravity=2.5, lifetimeMin=0.3, lifetimeMax=0.5)]
        return False, parts, {"_Obj": "Anvil", "_Sparkle": "Sparkle"}
    if tool == "ToolShield":
        parts = [sprite("Bench", f"{t}/bench", 0, 0, "Background", 14),
                 particles("Smoke", "Smoke", 0.45, 0.9, 16, sizeStart=0.25, sizeEnd=0.45, loop=True, rate=2, burst=1),
                 particles("Stoke", "Spark", 0.5, 0.75, 17, loop=True, rate=5, burst=2, gravity=2, spread=120,
                           lifetimeMin=0.3, lifetimeMax=0.5)]
        return False, parts, {"_Smoke": "Smoke", "_Stoke": "Stoke"}
    if tool in ("ToolScissors", "ToolPen"):
        return True, [skeleton("Obj", tool, 0, 0, 14)], {"_Obj": "Obj"}
    if tool == "ToolScrollChest":
        parts = [skeleton("Obj", "ToolScrollChest", 0, 0, 14),
                 particles("Smoke", "Smoke", 0, 0.9, 16, sizeStart=0.25, sizeEnd=0.45)]
        return False, parts, {"_Obj": "Obj", "_Smoke": "Smoke", "_TimeScale": 1}
    if tool == "ToolBookStash":
        parts = [skeleton("Obj", "ToolBookStash", 0, 0, 14, anim="Idle"),
                 particles("Smoke", "Sparkle", 0, 1.0, 16, sizeStart=0.2, sizeEnd=0.05)]
        return False, parts, {"_Obj": "Obj", "_Smoke": "Smoke", "_TimeScale": 1}
    if tool == "ToolMagicCircle":
        parts = [sprite("Base", f"{t}/base", 0, 0.38, "Background", 13),
                 sprite("Line", f"{t}/line", 0, 0.4, "Background", 14)]
        return False, parts, {"_Line": "Line"}
    raise KeyError(tool)



def order_by_foot(y):
    """Background order of standing furniture: lower on screen, drawn later."""
    return 100 - int(round(y * 4))


def build_room(stage):
    """A shipped stage laid out from the room art's own layout (tools/art/rooms.py,
    listed in docs/stage-art.md), so furniture, points and paths agree."""
    lay = rooms.LAYOUTS[stage]
    cg = rooms.counter_geometry(lay)
    cashers = stage >= 5
    art = f"Sprites/Stages/Stage{stage}"
    half, F = lay["half"], lay["F"]
    side = half - 0.6           # the side aisles staff walk to the rows further back
    maps = lambda g: f"Stages/Paths/Stage{stage}_{g}"
    cust = Graph("CustomerPath", maps("Customer"))
    staff = Graph("EmployeePath", maps("Employee"))
    cash = Graph("CasherPath", maps("Casher")) if cashers else None
    stations = rooms.station_plan(stage)
    by_cashers = lambda pname: rooms.made_by_cashers(stage, pname)
    workshop = [s for s in stations if not by_cashers(s[0])]
    row_ys = [y for y, _ in lay["station_rows"]]

    def hall_of(y):
        """Walkway prefix of the row a station at foot y stands in."""
        i = row_ys.index(y)
        return "Hall_" if i == 0 else f"Hall{i}_"

    def nearest(g, prefix, x):
        return min((n for n in g.order if n.startswith(prefix)), key=lambda n: abs(g.nodes[n][0] - x))

    # Customers: in from the street, along the aisle, up the queue columns to the counter.
    cargo = "order_point" in lay
    cust.node("Street", 0, lay["street"], "Start")
    slot_xs = lay["slot_xs"]
    if cargo:
        # Cargo customers turn to face the shop on the threshold; the turn point
        # is skipped over, so its neighbours stand close either side of it.
        cust.chain([cust.node("DoorOut", 0, F - 0.15), cust.node("DoorTurn", 0, F, "Turn"), cust.node("DoorIn", 0, F + 0.15)])
        cust.link("Street", "DoorOut")
        door_in = "DoorIn"
        lane_x = lay["queue_exit"][0]
        aisle_xs = slot_xs + [0.0, lane_x] + [x for x, _ in lay["queue"]]
    else:
        cust.node("Door", 0, F)
        cust.link("Street", "Door")
        door_in = "Door"
        aisle_xs = slot_xs + [0.0]
    aisle = [cust.node(f"Aisle_{i}_x{x:+.1f}", x, lay["aisle"]) for i, x in enumerate(sorted(set(aisle_xs)))]
    cust.chain(aisle)
    cust.link(door_in, nearest(cust, "Aisle", 0.0))
    queue_nodes = []
    if cargo:
        # Up the left column to the order window; from there into the line, whose
        # head stands beside the window; the served head leaves down the lane.
        ox, oy = lay["order_point"]
        cust.link(cust.node("OrderWindow", ox, oy, "Order"), nearest(cust, "Aisle", ox))
        queue_nodes = [cust.node(f"Queue_{i}", x, y, "Order") for i, (x, y) in enumerate(lay["queue"])]
        cust.chain(queue_nodes)
        cust.link("OrderWindow", queue_nodes[0])
        cust.link(queue_nodes[-1], nearest(cust, "Aisle", lay["queue"][-1][0]))
        cust.link(queue_nodes[0], cust.node("QueueExit", *lay["queue_exit"]))
        cust.link("QueueExit", nearest(cust, "Aisle", lane_x))
    # where a customer stands at each counter place
    standing = {(x, y): n for n, (x, y, _) in cust.nodes.items() if n == "OrderWindow" or n.startswith("Queue_")}

    # Staff walkways: one in front of each row of stations (the first behind the counter,
    # or in the workshop), joined by the side aisles.
    for i, hy in enumerate(lay["hall"]):
        xs = [x for _, _, _, x, y in workshop if row_ys.index(y) == i] + [-side, side]
        if i == 0:
            xs += ([] if cashers else slot_xs) + [x for x, _ in lay["rest"]] + (lay["hatches"] if cashers else [])
        prefix = "Hall_" if i == 0 else f"Hall{i}_"
        staff.chain([staff.node(f"{prefix}{j}_x{x:+.1f}", x, hy) for j, x in enumerate(sorted(set(xs)))])
        if i > 0:
            before = "Hall_" if i == 1 else f"Hall{i - 1}_"
            for x in (-side, side):
                staff.link(nearest(staff, before, x), nearest(staff, prefix, x))
    server = cash if cashers else staff
    if cashers:
        cxs = sorted(set(slot_xs + lay["hatches"] + [x for x, _ in lay["rest_casher"]]))
        cash.chain([cash.node(f"Counter_{i}_x{x:+.1f}", x, lay["casher_hall"]) for i, x in enumerate(cxs)])
    serve_prefix = "Counter_" if cashers else "Hall_"

    slots, groups, tips = [], [], []
    rows_of = []
    for row in range(lay["rows"]):
        made = []
        for x in slot_xs:
            name = f"Slot_r{row}_x{x:+.1f}"
            y = rooms.queue_row_y(lay, row)
            cp = standing.get((x, y)) or cust.node(f"{name}_Customer", x, y, "Order")
            ahead = f"Slot_r{row - 1}_x{x:+.1f}_Customer"
            if row > 0:
                cust.link(cp, ahead)
            ep = server.node(f"{name}_Staff", x, cg["staff"], "Order")
            server.link(ep, nearest(server, serve_prefix, x))
            made.append({"row": row, "customerPoint": cust.path(cp), "customerDirection": DIR["Top"],
                         "employeePoint": server.path(ep), "employeeDirection": DIR["Bottom"],
                         "tipPoint": f"Counter/{name}_Tip"})
            tips.append((name, x))
        rows_of.append(made)
    # the back-most row opens onto the aisle
    for x in slot_xs if not cargo else []:
        cust.link(f"Slot_r{lay['rows'] - 1}_x{x:+.1f}_Customer", nearest(cust, "Aisle", x))
    slots = rows_of[0]
    for gi, made in enumerate(rows_of[1:]):
        groups.append({"parent": f"Queue/Group{gi}", "slots": made})

    product_slots, labels = [], []
    for pname, base, k, x, y in stations:
        # The cashers' own stations stand on their walkway, on their graph.
        g = cash if by_cashers(pname) else staff
        node = g.node(f"Station_{pname}_{k}", x, y - 0.6, "Obj")
        g.link(node, nearest(cash, "Counter_", x) if g is cash else nearest(staff, hall_of(y), x))
        product_slots.append({"index": k, "productType": rooms.PRODUCT_ID[pname], "table": f"Workstations/{pname}_{k}",
                              "productPoint": g.path(node), "productDirection": DIR["Top"]})
        if k == 0:
            labels.append({"productType": rooms.PRODUCT_ID[pname], "productCanvas": f"Labels/Label_{pname}"})

    rest = []
    for i, (x, y) in enumerate(lay["rest"]):
        n = staff.node(f"Rest_{i}", x, y)
        staff.link(n, nearest(staff, "Hall_", x))
        rest.append(staff.path(n))
    rest_casher, delivery = [], []
    if cashers:
        for i, (x, y) in enumerate(lay["rest_casher"]):
            n = cash.node(f"CasherRest_{i}", x, y)
            cash.link(n, nearest(cash, "Counter_", x))
            rest_casher.append(cash.path(n))
        P = lay["partition"]
        for i, x in enumerate(lay["hatches"]):
            take = staff.node(f"Pass_{i}_Take", x, P + 1.6)
            staff.link(take, nearest(staff, "Hall_", x))
            get = cash.node(f"Pass_{i}_Get", x, P - 0.45)
            cash.link(get, nearest(cash, "Counter_", x))
            delivery.append({"takePoint": staff.path(take), "getPoint": cash.path(get),
                             "productPoint": f"Pass/Pass_{i}/Product", "_BeEmpty": True})

    mid = staff.path(nearest(staff, "Hall_", 0.0))
    # --- the room ---------------------------------------------------------------
    flat_names = ("Rug", "DoorMat")
    room = [sprite("Backdrop", f"{art}/Backdrop", 0, (lay["top"] + lay["bottom"]) / 2, "Background", 0),
            sprite("Floor", f"{art}/Floor", 0, F, "Background", 1),
            sprite("BackWall", f"{art}/BackWall", 0, lay["W"], "Background", 2),
            sprite("Sign", f"{art}/Sign", lay["sign"][0], lay["sign"][1], "Background", 3),
            sprite("FrontWall", f"{art}/FrontWall", 0, F - 0.45, "Background", 4),
            sprite("Door", f"{art}/Door", 0, F - 0.45, "Background", 5)]
    bed = lay.get("rest_bed", "CatBed")
    for i, (x, y) in enumerate(lay["rest"] + lay.get("rest_casher", [])):
        if bed == "CatBed":
            room.append(sprite(f"RestRug_{i}", f"{art}/RestRug", x, y, "Background", 6))
        room.append(sprite(f"{bed}_{i}", f"{art}/{bed}", x, y, "Background", 7))
    for i, (what, x, y) in enumerate(lay["decor"]):
        flat = what.startswith(flat_names)
        room.append(sprite(f"{what}_{i}", f"{art}/{what}", x, y, "Background", 6 if flat else order_by_foot(y)))
    if cargo:
        fx, fy = rooms.queue_rope_foot(lay)
        room.append(sprite("QueueRope", f"{art}/QueueRope", fx, fy, "Background", order_by_foot(fy)))
        room.append(sprite("WaitSpot_OrderWindow", f"{art}/WaitSpot", *lay["order_point"], "Background", 7))
        for i, (x, y) in enumerate(lay["queue"]):
            room.append(sprite(f"WaitSpot_Queue_{i}", f"{art}/WaitSpot", x, y, "Background", 7))
    else:
        for x in slot_xs:
            room.append(sprite(f"WaitSpot_r0_x{x:+.1f}", f"{art}/WaitSpot", x, cg["customer"], "Background", 7))
    if cashers:
        room.append(sprite("Partition", f"{art}/Partition", 0, lay["partition"], "Background",
                           order_by_foot(lay["partition"]) - 1))
    children = [{"name": "Room", "children": room}]

    # The counter draws with the customers, under all of them: it hides the feet of the
    # staff behind it, and coins on it show above the staff.
    counter_children = [sprite("CounterTop", f"{art}/Counter", 0, cg["y"], "CustomerRender", 0)]
    for name, x in tips:
        counter_children.append({"name": f"{name}_Tip", "position": [r(x + 0.6), r(cg["tip"])],
                                 "components": [{"type": "TipPointRenderConfig", "_Surface": "Counter/CounterTop"}],
                                 "children": [{"name": "CoinFx", "active": False, "components": [
                                     {"type": "ParticleEmitter", "sprite": "Sprites/Effects/Sparkle", "burst": 6, "rate": 0,
                                      "duration": 0.3, "sortingLayer": "Effects", "sortingOrder": 40}]}]})
    children.append({"name": "Counter", "position": [0, 0], "children": counter_children})

    # Queue rows that upgrades open, with their floor marks.
    queue = []
    for gi, made in enumerate(rows_of[1:]):
        y = rooms.queue_row_y(lay, gi + 1)
        queue.append({"name": f"Group{gi}", "active": False,
                      "children": [sprite(f"WaitSpot_x{x:+.1f}", f"{art}/WaitSpot", x, y, "Background", 7) for x in slot_xs]})
    children.append({"name": "Queue", "children": queue})

    ws, tool_refs = [], {}
    for pname, base, k, x, y in stations:
        name = f"{pname}_{k}"
        t = {"name": name, "position": [r(x), r(y)], "active": False}
        order = order_by_foot(y)
        if base != "Floor":
            t["components"] = [{"type": "SpriteRenderer", "sprite": f"{art}/{base}", "sortingLayer": "Background",
                                "sortingOrder": order}]
        # The tool stands on its base and draws just above it, its parts in their own order.
        tool = TOOL_OF[pname]
        _, parts, refs = tool_parts(tool, name)
        for part in parts:
            for c in part.get("components", []):
                c["sortingOrder"] = order + c["sortingOrder"] - 11
        tool_path = f"Workstations/{name}/Tool"
        comp = {"type": tool}
        for key, v in refs.items():
            comp[key] = f"{tool_path}/{v}" if isinstance(v, str) else v
        # The magic circle lies centred on the dais; everything else stands on its base.
        foot = -0.38 if tool == "ToolMagicCircle" else rooms.STATION_BASE.get(base, 0.0)
        t["children"] = [{"name": "Tool", "position": [0, r(foot)], "components": [comp], "children": parts}]
        tool_refs[f"Station_{name}"] = tool_path
        ws.append(t)
    children.append({"name": "Workstations", "children": ws})
    # The tappable label over each product's first station, and the popups they open.
    children.append({"name": "Labels", "children": [
        # High enough that the box of a new workbench shows below it.
        {"name": f"Label_{pname}", "template": "UI/ProductLabel", "position": [r(x), r(y + 1.7)]}
        for pname, base, k, x, y in stations if k == 0]})
    children.append({"name": "ProductUI", "components": [{"type": "ProductUIManager"}]})

    if cashers:
        passes = []
        for i, x in enumerate(lay["hatches"]):
            P = lay["partition"]
            passes.append({"name": f"Pass_{i}", "position": [r(x), r(P)],
                           "components": [{"type": "SpriteRenderer", "sprite": f"{art}/Pass", "sortingLayer": "Background",
                                           "sortingOrder": order_by_foot(P)}],
                           "children": [{"name": "Product", "position": [0, 0.62], "components": [
                               {"type": "ProductDeliveryPointRenderConfig", "_Surface": f"Pass/Pass_{i}"}]}]})
        children.append({"name": "Pass", "children": passes})

    children.append(cust.template())
    children.append(staff.template(tool_refs))
    if cash:
        children.append(cash.template(tool_refs))
    children.append({"name": "TopEdge", "position": [0, lay["top"]]})
    children.append({"name": "BottomEdge", "position": [0, lay["bottom"]]})

    controller = {
        "type": CONTROLLER.get(stage, "StageController"),
        "customerEnterPoint": [cust.path("Street")],
        "customerExitPoint": [cust.path("Street")],
        "employeePoints": [mid],
        "chefPoints": [mid] if cashers else [],
        "casherPoints": [cash.path(nearest(cash, "Counter_", 0.0))] if cashers else [],
        "_RestPoint": rest,
        "_RestPointCasher": rest_casher,
        "topEdge": "TopEdge",
        "bottomEdge": "BottomEdge",
        "customerSlots": slots,
        "additionSlots": groups,
        "productSlots": product_slots,
        "deliverySlots": delivery,
        "productLabels": labels,
        "_CustomerPath": cust.name,
        "_EmployeePath": staff.name,
        "canSpawn": False,
    }
    if cash:
        controller["_CasherPath"] = cash.name
    if cargo:
        ox = lay["order_point"][0]
        controller.update({
            "_CustomerOrderPoint": cust.path("OrderWindow"),
            # the casher takes the order across the counter from the window
            "_CasherOrderPoint": cash.path(f"Slot_r0_x{ox:+.1f}_Staff"),
            "_QueuePointList": [cust.path(n) for n in queue_nodes],
            "_AllowSpawnCustomer": True,
        })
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
    6: None,  # laid out only from the room art
    7: (rooms.stage_products(7), 2, 3, 1, 3, 10.4),
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "content", "Stages"))
    ap.add_argument("--fixture", action="store_true")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    stages = STAGES if not a.fixture else {1: (["HPPotion", "MPPotion"], 1, 2, 1, 1, 6.0), 5: (["HPPotion", "MPPotion"], 1, 2, 1, 1, 6.0),
                                           7: (["LuHpPotion", "HPPotion"], 1, 2, 1, 1, 6.0)}
    for sid, plan in stages.items():
        if a.fixture:
            products, per, cols, rows, groups, width = plan
            lay = layout_for(products, per, cols, rows, groups, sid >= 5, width)
            lay["decor"] = []
            if sid == 7:
                lay["casherMade"] = ["LuHpPotion"]
            stage = build(sid, lay, True)
        else:
            stage = build_room(sid)
        with open(os.path.join(a.out, f"Stage{sid}.json"), "w") as f:
            json.dump(stage, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
