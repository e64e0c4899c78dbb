#!/usr/bin/env python3
"""Writes the world-anchored UI parts of the factory scene under assets/ui/Prefab/:
the building permit over the platform (PlatformUI), the build button of a floor (FloorUI) and the
label of the factory's uncollected coins over the station (CollectUI).

The platform templates include them ("FactoryUI", "Lock/lock" and "collectUI"). Sprite names live in SPRITES
only. After a change run from the repository root and commit what it writes:
    python3 tools/scene/make_world_ui.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "ui", "Prefab")

# Every sprite these parts use, from the interface's icon set. None draws the element as a plain
# coloured shape instead (a square turned 45 degrees for the diamond, a badge reading "AD").
SPRITES = {
    "panel": "UI/panel",         # cream panel with a wooden border, nine-sliced
    "button": "UI/btn_orange",   # primary button, nine-sliced
    "button_blue": "UI/btn_blue",  # secondary button
    "coin": "UI/coin",
    "diamond": "UI/diamond",
    "ad": "UI/ad",
    "bar": "UI/bar_bg",
    "bar_fill": "UI/bar_fill",
}
SLICED = ("panel", "button", "button_blue", "bar", "bar_fill")

CREAM = "#FFF6E5"
WOOD = "#8B5A2B"
BROWN = "#3B2A1A"
ORANGE = "#F5A623"
BLUE = "#4A90D9"
GREY = "#BDBDBD"
GOLD = "#FFC83D"
GREEN = "#2E8B57"
CYAN = "#3FC5F0"


def image(kind, color="#FFFFFF", tinted=False, **fields):
    c = {"type": "Image", "color": color}
    sprite = SPRITES.get(kind)
    if sprite:
        # The icon set carries its own colours: only an explicit overlay tints it.
        c["sprite"] = sprite
        if not tinted:
            c["color"] = "#FFFFFF"
        if kind in SLICED:
            c["imageType"] = "Sliced"
    elif kind == "panel":
        c["color"] = CREAM
    elif kind == "button" and color == "#FFFFFF":
        c["color"] = ORANGE
    c.update(fields)
    return c


def text(value, size, color=BROWN, align="MiddleCenter", **fields):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "wrap": False,
         "raycastTarget": False}
    c.update(fields)
    return c


def node(name, rect=None, components=None, children=None, active=None, **extra):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n.update(extra)
    if rect is not None:
        n["rect"] = rect
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def coin(position, size=40):
    return node("Coin", {"size": [size, size], "anchoredPosition": position},
                [image("coin", GOLD, raycastTarget=False)])


def diamond(position, size=34):
    turned = {} if SPRITES.get("diamond") else {"rotation": [0, 0, 45]}
    return node("Icon", {"size": [size, size], "anchoredPosition": position},
                [image("diamond", CYAN, raycastTarget=False)], **turned)


def ad_badge(position):
    if SPRITES.get("ad"):
        return node("Badge", {"size": [44, 44], "anchoredPosition": position},
                    [image("ad", raycastTarget=False)])
    return node("Badge", {"size": [52, 36], "anchoredPosition": position},
                [image("ad", "#FFFFFF", raycastTarget=False)],
                [node("Text", {"stretch": True}, [text("AD", 24, BLUE)])])


def title(value):
    return node("Title", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [290, 40], "anchoredPosition": [0, -12]},
                [text(value, 28)])


def platform_ui():
    permit = node("BuildingPermit", {"stretch": True}, children=[
        node("BG", {"stretch": True}, [image("panel")]),
        title("Building Permit"),
        node("Desc", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [290, 32], "anchoredPosition": [0, -54]},
             [text("Build the next floor", 22, WOOD)]),
        node("btnUpgrade", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [240, 80], "anchoredPosition": [0, 16]},
             [image("button", ORANGE), {"type": "Button"}],
             [coin([-86, 0]), node("Text", {"size": [170, 60], "anchoredPosition": [22, 0]},
                                   [text("0", 34, "#FFFFFF")])]),
    ])
    pending = node("BuildingPermitPending", {"stretch": True}, active=False, children=[
        node("BG", {"stretch": True}, [image("panel")]),
        title("Under Construction"),
        node("TextTime", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [280, 44], "anchoredPosition": [0, -50]},
             [text("0:00:00", 38, BROWN)]),
        node("Progress", {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [270, 20], "anchoredPosition": [0, -98]},
             [image("bar", WOOD, raycastTarget=False)],
             [node("Fill", {"stretch": [3, 3, 3, 3]},
                   [image("bar_fill", GREEN, imageType="Filled", fillMethod="Horizontal", fillOrigin="Left",
                          fillAmount=0, raycastTarget=False)])]),
        node("btnSkip", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [136, 70], "anchoredPosition": [-74, 14]},
             [image("button_blue", BLUE), {"type": "Button"}],
             [ad_badge([-38, 0]), node("Text", {"size": [80, 50], "anchoredPosition": [28, 0]},
                                       [text("Skip", 28, "#FFFFFF")])]),
        node("btnDiamond", {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [136, 70], "anchoredPosition": [74, 14]},
             [image("button", ORANGE), {"type": "Button"}],
             [diamond([-44, 0]), node("Text", {"size": [90, 50], "anchoredPosition": [20, 0]},
                                      [text("0", 30, "#FFFFFF")])]),
    ])
    # Centred a little above its point; the code points it at the machine slot of the floor it
    # serves, so it covers that floor's empty pad rather than the built machines beyond it.
    return node("PlatformUI", children=[
        node("TimeLock", {"size": [320, 210], "pivot": [0.5, 0.5]},
             [{"type": "WorldAnchor", "scaleWithDistance": True, "referenceDistance": 40,
               "scaleLimits": [0.6, 1.3]}], [permit, pending]),
    ])


def floor_ui():
    # The button's node is also its 3D point, just above the lock model: higher, it would stand on
    # screen over the machine of the floor behind it and take that machine's taps.
    return node("FloorUI", children=[
        node("Button", {"size": [210, 80]},
             [{"type": "WorldAnchor", "scaleWithDistance": True, "referenceDistance": 40,
               "scaleLimits": [0.6, 1.3], "followNodeScale": True},
              image("button", ORANGE), {"type": "Button"}],
             [coin([-70, 0], 38),
              node("Text", {"size": [140, 56], "anchoredPosition": [20, 0]}, [text("0", 32, "#FFFFFF")]),
              # Greys the button out while the cash does not cover the price; the price stays readable.
              node("un", {"stretch": True}, [image("button", "#5A5A5A99", tinted=True, raycastTarget=False)], active=False)],
             position=[0, 1.2, 0]),
    ])


def collect_ui():
    # A dark pill with the coin and the amount; the code writes "Text (TMP)".
    return node("CollectUI", children=[
        node("Label", {"size": [200, 56]},
             [{"type": "WorldAnchor", "scaleWithDistance": True, "referenceDistance": 40,
               "scaleLimits": [0.6, 1.3]},
              image("bar", "#3B2A1ACC", tinted=True, raycastTarget=False)],
             [coin([-70, 0], 40),
              node("Text (TMP)", {"size": [140, 50], "anchoredPosition": [22, 0]},
                   [text("0", 30, "#FFFFFF")])]),
    ])


def write(name, tree):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def main():
    write("PlatformUI", platform_ui())
    write("FloorUI", floor_ui())
    write("CollectUI", collect_ui())


if __name__ == "__main__":
    main()
