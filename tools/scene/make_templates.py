#!/usr/bin/env python3
"""Writes the factory scene's templates under assets/Prefab/ (Factory, Modles, Portal).

The forest, the tiles, the platforms and the portals are built from the engine's primitives; this
script keeps their many numbers in one place. Run it from the repository root after a change and
commit what it writes:  python3 tools/scene/make_templates.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Prefab")

# The worlds of world.txt, by name: ground tint, sky and fog, tree colours (art direction).
WORLDS = {
    "Pine Forest": {"ground": "#6B8E4E", "sky": "#9CC9E8", "fog": "#B8D8E8",
                    "trunk": "#6B4A2F", "crowns": ["#2E5E3A", "#3B6E45", "#24513A"]},
    "Birch Valley": {"ground": "#8DB060", "sky": "#A8D4F0", "fog": "#C6E2F2",
                     "trunk": "#EDEAE0", "band": "#3A3A3A", "crowns": ["#A8C85A", "#C2D86A", "#8FB94E"]},
    "Oak Hills": {"ground": "#7A9A4A", "sky": "#A0CCE6", "fog": "#BFDCEC",
                  "trunk": "#5A3E28", "crowns": ["#3F6B2A", "#4F7D32", "#365E25"]},
    "Maple Ridge": {"ground": "#9A8A50", "sky": "#C9DCEB", "fog": "#E8DCC8",
                    "trunk": "#5E3B26", "crowns": ["#D9542B", "#E8892E", "#C23B22", "#F0B23A"]},
    "Redwood Coast": {"ground": "#5E7A48", "sky": "#B5CFDF", "fog": "#C8D6DE",
                      "trunk": "#9A4A2C", "crowns": ["#2F5A3C", "#3A6B48"]},
}
CUT = "#D9B98A"  # the cut face of a stump
STEEL = "#C8CCD0"
DECK = "#A0703C"
BEAM = "#6E4B2A"
ROLLER = "#3A3A3A"
WINDOW = "#FFF1C9"


def write(relative, node):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def part(primitive, color, position=(0, 0, 0), rotation=None, **fields):
    p = {"primitive": primitive, "color": color, "position": [round(v, 4) for v in position]}
    if rotation:
        p["rotation"] = list(rotation)
    p.update(fields)
    return p


def parts(*items, face=0.0, seed=1):
    c = {"type": "MeshRenderer", "parts": list(items)}
    return c


def mesh(primitive, color=None, **fields):
    c = {"type": "MeshRenderer", "primitive": primitive}
    if color:
        c["color"] = color
    c.update(fields)
    return c


# Node layer whose colliders taps pass through (SceneInput::UNTAPPABLE_LAYER).
UNTAPPABLE_LAYER = 2


def node(name, components=None, children=None, position=None, rotation=None, scale=None, active=None, **extra):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        n["rotation"] = list(rotation)
    if scale is not None:
        n["scale"] = scale
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


# ---------------------------------------------------------------- trees

def crown_parts(world, look, kind):
    """The standing tree of one world as baked parts: trunk and crown."""
    trunk, crowns = look["trunk"], look["crowns"]
    c0, c1, c2 = crowns[kind % len(crowns)], crowns[(kind + 1) % len(crowns)], crowns[(kind + 2) % len(crowns)]
    if world == "Pine Forest":
        cones = [(2.1, 3.2, 2.9, c0), (1.7, 2.8, 4.5, c1), (1.15, 2.4, 6.0, c2)]
        if kind == 1:
            cones = [(1.9, 3.6, 3.2, c1), (1.3, 3.0, 5.2, c0)]
        return [part("cylinder", trunk, (0, 1.0, 0), radius=0.28, height=2.0, segments=6)] + [
            part("cone", c, (0, y, 0), radius=r, height=h, segments=7, faceShade=0.12, seed=int(y * 10))
            for r, h, y, c in cones]
    if world == "Birch Valley":
        tall = 1.15 if kind == 1 else 1.0
        return [part("cylinder", look["trunk"], (0, 2.0 * tall, 0), radius=0.2, height=4.0 * tall, segments=6),
                part("cylinder", look["band"], (0, 1.2 * tall, 0), radius=0.215, height=0.12, segments=6),
                part("cylinder", look["band"], (0, 2.3 * tall, 0), radius=0.215, height=0.1, segments=6),
                part("sphere", c0, (0, 5.0 * tall, 0), radius=1.4, segments=7, rings=5, faceShade=0.1, seed=3,
                     scale=[1.0, 1.7, 1.0]),
                part("sphere", c1, (0.4, 4.0 * tall, 0.2), radius=0.9, segments=6, rings=4, faceShade=0.1, seed=5)]
    if world == "Oak Hills":
        s = 1.1 if kind == 1 else 1.0
        return [part("cylinder", trunk, (0, 1.1, 0), radius=0.45, height=2.2, segments=6),
                part("sphere", c0, (0, 3.6 * s, 0), radius=1.9 * s, segments=8, rings=5, faceShade=0.12, seed=2),
                part("sphere", c1, (1.2 * s, 3.1 * s, 0.5), radius=1.35 * s, segments=7, rings=5, faceShade=0.12, seed=4),
                part("sphere", c2, (-1.0 * s, 3.2 * s, -0.7), radius=1.45 * s, segments=7, rings=5, faceShade=0.12, seed=6)]
    if world == "Maple Ridge":
        return [part("cylinder", trunk, (0, 1.2, 0), radius=0.3, height=2.4, segments=6),
                part("sphere", c0, (0, 3.8, 0), radius=1.8, segments=8, rings=5, faceShade=0.14, seed=7),
                part("sphere", c1, (0.5, 4.6, -0.3), radius=1.1, segments=7, rings=4, faceShade=0.14, seed=8),
                part("cylinder", c2, (1.3, 0.03, 0.8), radius=0.5, height=0.04, segments=6),
                part("cylinder", c1, (-1.0, 0.03, -1.1), radius=0.4, height=0.04, segments=6)]
    # Redwood Coast: twice as tall, the narrow crown high up.
    return [part("cylinder", trunk, (0, 4.0, 0), radius=0.42, height=8.0, segments=7, faceShade=0.08, seed=9),
            part("cone", c0, (0, 8.4, 0), radius=1.5, height=4.2, segments=7, faceShade=0.12, seed=10),
            part("cone", c1, (0, 10.6, 0), radius=1.05, height=3.4, segments=7, faceShade=0.12, seed=11),
            part("cone", c0, (0, 12.4, 0), radius=0.6, height=2.2, segments=6, faceShade=0.12, seed=12)]


def stump(look, world):
    trunk = look["trunk"]
    r = 0.45 if world == "Oak Hills" else 0.3
    return [part("cylinder", trunk, (0, 0.25, 0), radius=r, height=0.5, segments=6),
            part("cylinder", CUT, (0, 0.51, 0), radius=r * 0.85, height=0.02, segments=6)]


CHIPS = {"type": "ParticleEffect", "loop": True, "rate": 24, "lifetime": [0.3, 0.6], "speed": [2, 4],
         "size": 0.14, "startColor": "#D9B98A", "endColor": [0.85, 0.72, 0.54, 0], "gravity": [0, -9, 0],
         "coneAngle": 45, "maxParticles": 32}


# From this far from the camera on (the fog a third of the way in), trees draw with fewer segments.
TREE_FAR_DISTANCE = 70


def far(renderer):
    return dict(renderer, farDistance=TREE_FAR_DISTANCE)


def tree(name, kind):
    variants = [node(w, [far(parts(*crown_parts(w, look, kind)))]) for w, look in WORLDS.items()]
    stumps = [node(w, [far(parts(*stump(look, w)))]) for w, look in WORLDS.items()]
    return node(name, [{"type": "CapsuleCollider", "isTrigger": True, "center": [0, 3, 0], "radius": 0.55,
                        "height": 6}], [
        node("tree", children=variants, variants=True),
        node("trunk", active=False, children=stumps, variants=True),
        node("tree shadow", [far(mesh("cylinder", "#33402A", radius=1.7, height=0.02, segments=9))],
             position=(0, 0.02, 0)),
        node("fx_machine", [CHIPS], position=(0, 1.2, 0), active=False),
    ])


def gold_tree():
    gold, trunk = "#FFD700", "#B8860B"
    crown = [part("cylinder", trunk, (0, 1.3, 0), radius=0.4, height=2.6, segments=7),
             part("sphere", gold, (0, 4.0, 0), radius=2.0, segments=9, rings=6, faceShade=0.2, seed=21),
             part("sphere", "#FFE766", (1.2, 4.8, 0.4), radius=1.2, segments=8, rings=5, faceShade=0.2, seed=22),
             part("sphere", "#F2C200", (-1.1, 4.6, -0.6), radius=1.3, segments=8, rings=5, faceShade=0.2, seed=23),
             part("cone", gold, (0, 6.6, 0), radius=1.0, height=1.8, segments=7, faceShade=0.2, seed=24)]
    sparkle = {"type": "ParticleEffect", "loop": True, "playOnEnable": True, "rate": 10, "lifetime": [0.8, 1.6],
               "speed": [0.4, 1.2], "size": [0.18, 0.35], "startColor": [1, 0.97, 0.7, 1],
               "endColor": [1, 0.85, 0.2, 0], "gravity": [0, 0.6, 0], "radius": 2.2, "coneAngle": 90,
               "maxParticles": 40}
    return node("gold tree", [{"type": "CapsuleCollider", "isTrigger": True, "center": [0, 3, 0], "radius": 0.8,
                              "height": 6}], [
        node("tree", children=[node("Gold", [parts(*crown)])]),
        node("trunk", active=False, children=[node("Gold", [parts(
            part("cylinder", trunk, (0, 0.25, 0), radius=0.4, height=0.5, segments=7),
            part("cylinder", gold, (0, 0.51, 0), radius=0.34, height=0.02, segments=7))])]),
        node("tree shadow", [mesh("cylinder", "#5A5020", radius=2.2, height=0.02, segments=10)], position=(0, 0.02, 0)),
        node("fx_machine", [dict(CHIPS, startColor="#FFE070")], position=(0, 1.2, 0), active=False),
        node("backlight_coin", [sparkle], position=(0, 4.0, 0)),
    ])


def grass(name, kind):
    tone = ["#7FA650", "#5F8A3E", "#9BBF5E"] if kind == 1 else ["#6E9A48", "#86AE55", "#557F39"]
    blades = [part("cone", tone[i % 3], (math.cos(i * 2.1) * 0.25, 0.3, math.sin(i * 2.1) * 0.25),
                   rotation=(math.sin(i) * 14, 0, math.cos(i) * 14), radius=0.12, height=0.6 + 0.15 * (i % 3),
                   segments=4) for i in range(5)]
    return node(name, [parts(*blades)])


def stone():
    return node("stone", [parts(
        part("sphere", "#8C8C84", (0, 0.2, 0), radius=0.5, segments=6, rings=3, faceShade=0.25, seed=31,
             scale=[1.3, 0.7, 1.0]),
        part("sphere", "#A3A39A", (0.55, 0.12, 0.2), radius=0.28, segments=5, rings=3, faceShade=0.25, seed=32))])


def ground(name, kind):
    # The tile's box hears the platform arrive; taps pass through it (the untappable layer).
    return node(name, [{"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [40, 4, 40]}], [
        node("ground", [mesh("plane", size=[40, 40], divisions=8, faceShade=0.07 if kind == 1 else 0.09,
                             seed=kind * 7)]),
    ], layer=UNTAPPABLE_LAYER)


# ---------------------------------------------------------------- platform

SLOTS = {1: 4, 2: 7, 3: 10}  # machine slots of each platform step (floors 4, 7 and 10 price the next)
ROW = 3.6
COLUMN = 3.4


def layout(step):
    """Row and column of the control room and of each machine; the deck's length and ends."""
    n = SLOTS[step]
    rows = math.ceil((n + 1) / 2)
    length = rows * ROW + 5.0
    front, back = length / 2, -length / 2
    cells = []
    for i in range(n):
        if i < rows:
            cells.append((COLUMN, front - 2.3 - i * ROW, 0))
        else:
            r = i - rows + 1
            cells.append((-COLUMN, front - 2.3 - r * ROW, 180))
    control = (-COLUMN, front - 2.3)
    return cells, control, front, back, length


BLADE_SPIN = "Anim/BladeSpin.json"


BLADE_STEPS = 5  # one blade look per harvester step


def blade_radius(step):
    return 1.05 + 0.08 * (step - 1)


def blade(step):
    """A spinning saw blade of a harvester step; each set of the platform includes five of them."""
    radius = blade_radius(step)
    color = [STEEL, STEEL, "#B0B8C0", "#D8DCE0", "#E8D27A"][step - 1]
    teeth = [part("box", "#9EA3A8", (math.cos(a) * radius, 0, math.sin(a) * radius), rotation=(0, -math.degrees(a), 0),
                  size=[0.36, 0.1, 0.22]) for a in [k * math.pi / 4 for k in range(8)]]
    return node("Blade_%d" % step, [parts(part("cylinder", color, (0, 0, 0), radius=radius, height=0.12, segments=12),
                                          *teeth,
                                          part("cylinder", ROLLER, (0, 0.1, 0), radius=0.22, height=0.2, segments=6)),
                                    {"type": "Animator", "controller": BLADE_SPIN}])


def blade_sets(front):
    sets = []
    for step in range(1, BLADE_STEPS + 1):
        xs = [-4.8, -2.4, 0.0, 2.4, 4.8]
        order = [2, 1, 3, 0, 4]  # the first blade in the middle, then outwards
        children = [node("blade_%d" % j, position=(xs[i], 0.9, front + 1.3), include="Prefab/Modles/Blade_%d" % step)
                    for j, i in enumerate(order)]
        sets.append(node(str(step), [{"type": "BoxCollider", "isTrigger": True, "center": [0, 2, front + 1.3],
                                      "size": [12.6, 4, 1.6]}], children, active=step == 1))
    return sets


def control_room(x, z):
    return node("CtrlRoom", [parts(
        part("box", "#C58B4E", (0, 1.4, 0), size=[2.8, 2.2, 2.8]),
        part("box", BEAM, (0, 2.7, 0), size=[3.2, 0.35, 3.2]),
        part("box", "#8A5A30", (0, 3.05, 0), size=[2.2, 0.4, 2.2]),
        part("box", WINDOW, (0, 1.7, 1.42), size=[2.0, 0.9, 0.06]),
        part("box", WINDOW, (0, 1.7, -1.42), size=[2.0, 0.9, 0.06]),
        part("box", WINDOW, (1.42, 1.7, 0), size=[0.06, 0.9, 1.8]),
        part("box", WINDOW, (-1.42, 1.7, 0), size=[0.06, 0.9, 1.8]),
        part("box", BEAM, (0, 1.05, 1.43), size=[0.5, 1.3, 0.04]))], position=(x, 1.2, z))


def machine_slot(index, x, z, yaw):
    """A floor's slot: the working machine under "Root" (its model included from the props), the
    locked look under "Lock", and the worker's points."""
    root = node("Root", children=[
        node("Machine", include="Prefab/Modles/Machine_%d" % index),
        node("m_center", position=(0, 1.5, 0)),
        node("Worker", position=(-2.2, 0, 0)),
        node("TakePoint", position=(-2.6, 0, 1.0)),
        node("TakeOutPoint", position=(-2.2, 0, -1.0)),  # the aisle by the line: the deck edge is no walkway
    ], active=False)
    lock = node("Lock", children=[
        node("lock", [parts(part("box", "#6E4B2A", (0, 0.2, 0), size=[2.6, 0.4, 2.6]),
                           part("box", "#E8B84A", (0, 0.9, 0), size=[0.9, 0.8, 0.3]),
                           part("cylinder", "#8A8A8A", (0, 1.45, 0), rotation=(90, 0, 0), radius=0.3, height=0.15,
                                segments=8))],
             include="ui/Prefab/FloorUI"),
    ], active=False)
    pad = node("pad", [mesh("box", "#7A5530", size=[3.1, 0.08, 3.1])], position=(0, 0.04, 0))
    return node(str(index), children=[pad, root, lock], position=(x, 1.2, z), rotation=(0, yaw, 0))


def station(back):
    layers = []
    for m in range(11):
        slots = [node("slot_%d" % s, position=((s % 4 - 1.5) * 0.55, 0, (s // 4 - 1) * 0.55)) for s in range(12)]
        layers.append(node(str(m), children=slots))
    return node("packetProduct", [parts(part("box", BEAM, (0, 0.12, 0), size=[2.8, 0.24, 2.2]),
                                        part("box", DECK, (0, 0.3, 0), size=[2.6, 0.1, 2.0]))],
                layers, position=(0, 1.2, back + 2.0))


def deck(front, back, length):
    width = 11.4
    rollers = [node("roller_%d" % i, [mesh("cylinder", ROLLER, radius=0.55, height=width + 0.6, segments=10)],
                    position=(0, 0.55, front - 1.2 - i * (length - 2.4) / max(1, int(length / 4.5) - 1)),
                    rotation=(0, 0, 90)) for i in range(max(2, int(length / 4.5)))]
    planks = [part("box", DECK if i % 2 == 0 else "#AA7A44", (0, 1.0, back + 0.5 + i * 1.0 + 0.5),
                   size=[width, 0.3, 0.96]) for i in range(int(length) - 1)]
    beams = [part("box", BEAM, (width / 2, 1.05, 0), size=[0.4, 0.5, length]),
             part("box", BEAM, (-width / 2, 1.05, 0), size=[0.4, 0.5, length]),
             part("box", BEAM, (0, 1.05, front), size=[width + 0.4, 0.5, 0.4]),
             part("box", BEAM, (0, 1.05, back), size=[width + 0.4, 0.5, 0.4]),
             # the blade beam reaching forward, and the conveyor down the middle
             part("box", BEAM, (0, 0.95, front + 1.3), size=[12.4, 0.3, 0.5]),
             part("box", ROLLER, (0, 1.2, (front + back) / 2 + 0.3), size=[1.3, 0.16, length - 4.0]),
             part("box", STEEL, (0.7, 1.3, (front + back) / 2 + 0.3), size=[0.1, 0.2, length - 4.0]),
             part("box", STEEL, (-0.7, 1.3, (front + back) / 2 + 0.3), size=[0.1, 0.2, length - 4.0])]
    # The rollers turn with the platform's speed (PlatformCar sets the animator's speed).
    spin = {"parameters": [], "clips": [{"name": "roll", "length": 2.0, "loop": True, "tracks": [
        {"path": r["name"], "property": "rotation",
         "keys": [[0, [0, 0, 90]], [1.0, [180, 0, 90]], [2.0, [360, 0, 90]]]} for r in rollers]}],
            "states": [{"name": "Roll", "clip": "roll"}], "default": "Roll"}
    return node("Platform", [parts(*(planks + beams))],
                [node("wheel", [{"type": "Animator", "controller": spin}], children=rollers)])


def platform(step):
    cells, (cx, cz), front, back, length = layout(step)
    machines = [machine_slot(i + 1, x, z, yaw) for i, (x, z, yaw) in enumerate(cells)]
    line_front, line_back = front - 1.0, back + 3.2
    fx = [node(str(k + 1), [{"type": "ParticleEffect", "duration": 0.8, "bursts": [[0, 30]], "lifetime": [0.5, 1.0],
                              "speed": [3, 6], "size": 0.2, "startColor": [1, 0.9, 0.4, 1],
                              "endColor": [1, 0.7, 0.2, 0], "gravity": [0, -3, 0], "coneAngle": 70}],
                 position=(0, 1.5, front + 1.3)) for k in range(5)]
    return node("Platform_%d" % step, [{"type": "MovingBody"}], [
        deck(front, back, length),
        node("Serrated blades", children=blade_sets(front)),
        node("HarvesterFx", children=fx),
        # The body ends well behind the blades, so a tree (even a large gold one) has left the
        # blades, and is falling, before the body could reach it: the body only knocks over what
        # the blades missed. It reaches only up to the deck, so a tap on a machine or the control
        # room meets their own boxes first; the rest of the deck is the platform's tap box.
        node("CarBody_2", [{"type": "BoxCollider", "center": [0, 0.7, (back + front - 2.2) / 2],
                            "size": [11.8, 1.4, front - 2.2 - back]}]),
        node("m_center", position=(0, 1.2, 0)),
        control_room(cx, cz),
        node("machine", children=machines),
        node("Line", children=[node("0", children=[node("p0", position=(0, 1.45, line_front)),
                                                   node("p1", position=(0, 1.45, line_back))])]),
        node("lineProduct"),
        station(back),
        node("CollectPoint", position=(0, 0, back - 1.5)),
        node("coin", children=[node("0", position=(0, 2.5, back + 2.0))]),
        # Beside the station, on the free deck left of it, so the label hides none of the stack.
        node("collectUI", position=(-3.2, 1.2, back + 2.0), include="ui/Prefab/CollectUI"),
        node("FactoryUI", position=(0, 1.5, 0), include="ui/Prefab/PlatformUI"),
        node("Arrow", position=(cx, 5.0, cz), children=[node("Arrow", active=False), node("tips", active=False),
                                                         node("tips02", active=False)]),
    ])


def factory():
    layouts = []
    for step in (1, 2, 3):
        cells, _, front, back, length = layout(step)
        obstacles = [node(str(i + 1), [{"type": "NavShape", "kind": "Obstacle", "size": [3, 2, 3]}],
                          position=(x, 2.2, z)) for i, (x, z, _) in enumerate(cells)]
        layouts.append(node(str(step), [{"type": "NavShape", "kind": "Walkable", "form": "Plane",
                                        "size": [11, 0, length - 1]}],
                            [node("Machine", children=obstacles)], position=(0, 1.2, 0), active=step == 1))
    return node("Factory_1_1", children=[
        node("Ground"),
        node("Platform"),
        node("Truck"),
        node("GroundCheck", [{"type": "NavSurface"}], [node("Platform", children=layouts)]),
    ])


def portal(index):
    glow = ["#7FDBFF", "#B8F5A0", "#FFD27F", "#FF9F7F", "#C8A8FF"][index - 100]
    return node("Portal_%d" % index, children=[
        node("frame", [parts(part("box", "#6B5B4A", (-3.2, 3.0, 0), size=[0.9, 6.0, 0.9]),
                             part("box", "#6B5B4A", (3.2, 3.0, 0), size=[0.9, 6.0, 0.9]),
                             part("box", "#7D6B58", (0, 6.2, 0), size=[7.6, 0.9, 1.0]))]),
        node("gate", [mesh("box", glow + "B0", size=[5.4, 5.6, 0.2])], position=(0, 2.9, 0)),
        node("sparkle", [{"type": "ParticleEffect", "loop": True, "playOnEnable": True, "rate": 12,
                          "lifetime": [0.8, 1.5], "speed": [0.5, 1.5], "size": 0.25,
                          "startColor": glow, "endColor": [1, 1, 1, 0], "radius": 2.5, "coneAngle": 90}],
             position=(0, 3.0, 0)),
    ])


def main():
    write("Factory/Worlds.json", {w: {k: look[k] for k in ("ground", "sky", "fog")} for w, look in WORLDS.items()})
    write("Factory/Factory_1_1.json", factory())
    for kind in (1, 2):
        write("Modles/tree_%d.json" % kind, tree("tree_%d" % kind, kind))
        write("Modles/grass_%d.json" % kind, grass("grass_%d" % kind, kind))
        write("Modles/ground_%d.json" % kind, ground("ground_%d" % kind, kind))
    write("Modles/stone.json", stone())
    write("Modles/gold tree.json", gold_tree())
    for step in (1, 2, 3):
        write("Modles/Platform_%d.json" % step, platform(step))
    for step in range(1, BLADE_STEPS + 1):
        write("Modles/Blade_%d.json" % step, blade(step))
    for index in range(100, 105):
        write("Portal/Portal_%d.json" % index, portal(index))
    spin = {"parameters": [], "clips": [{"name": "spin", "length": 0.6, "loop": True, "tracks": [
        {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.3, [0, 180, 0]], [0.6, [0, 360, 0]]]}]}],
            "states": [{"name": "Spin", "clip": "spin"}], "default": "Spin"}
    path = os.path.join(ROOT, "..", BLADE_SPIN)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(spin, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
