#!/usr/bin/env python3
"""Writes the meta windows' SVG sprites into assets/Atlas/UI/: the eight CEO portraits
(ceo_01 to ceo_08), the guide icons (guide_<kind>), the boost badges (boost_x<n>) and the prize
wheel (spin_wheel, spin_rim, spin_hub, spin_pointer). Run it after changing a shape; the SVGs it
writes are committed. None is nine-sliced."""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Atlas", "UI")

CREAM = "#FFF6E5"
WOOD = "#8B5A2B"
WOOD_DARK = "#5E3B1C"
ORANGE = "#F5A623"
BLUE = "#4A90D9"
BROWN = "#3B2A1A"
GOLD = "#FFC83D"
GOLD_DARK = "#C98A00"
GREEN = "#2E8B57"
RED = "#D0021B"

sprites = {}


def svg(name, w, h, body):
    sprites[name] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                     f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


# --- CEO portraits: a bust on a coloured disc; skin, hair, eyes and extras differ per CEO ---
def portrait(name, bg, skin, hair, hair_style, suit, extra="", eyes="dot", mouth="smile"):
    parts = [f'<circle cx="64" cy="64" r="62" fill="{bg}"/>',
             f'<path d="M18 128 Q20 92 64 90 Q108 92 110 128 Z" fill="{suit}"/>',
             f'<path d="M52 92 L64 108 L76 92 Z" fill="{CREAM}"/>',
             f'<rect x="56" y="78" width="16" height="16" fill="{skin}"/>']
    back = {
        "long": f'<path d="M30 60 Q28 104 44 104 L84 104 Q100 104 98 60 Z" fill="{hair}"/>',
        "bun": f'<circle cx="64" cy="22" r="14" fill="{hair}"/>',
    }
    if hair_style in back:
        parts.append(back[hair_style])
    parts.append(f'<ellipse cx="64" cy="58" rx="28" ry="31" fill="{skin}"/>')
    parts.append(f'<ellipse cx="36" cy="60" rx="5" ry="8" fill="{skin}"/><ellipse cx="92" cy="60" rx="5" ry="8" fill="{skin}"/>')
    front = {
        "short": f'<path d="M36 52 Q36 24 64 24 Q92 24 92 52 Q80 38 64 40 Q48 38 36 52 Z" fill="{hair}"/>',
        "long": f'<path d="M34 58 Q32 24 64 24 Q96 24 94 58 Q86 36 64 36 Q42 36 34 58 Z" fill="{hair}"/>',
        "bun": f'<path d="M36 50 Q38 28 64 28 Q90 28 92 50 Q78 40 64 40 Q50 40 36 50 Z" fill="{hair}"/>',
        "curly": "".join(f'<circle cx="{x}" cy="{y}" r="10" fill="{hair}"/>' for x, y in
                         [(40, 42), (50, 31), (64, 27), (78, 31), (88, 42), (57, 36), (71, 36)]),
        "bald": f'<path d="M36 56 Q34 46 40 44 L40 58 Z M92 56 Q94 46 88 44 L88 58 Z" fill="{hair}"/>',
        "side": f'<path d="M36 54 Q34 24 66 24 Q94 26 92 50 Q70 44 54 32 Q46 44 36 54 Z" fill="{hair}"/>',
    }
    parts.append(front[hair_style])
    if eyes == "dot":
        parts.append(f'<circle cx="53" cy="60" r="3.5" fill="{BROWN}"/><circle cx="75" cy="60" r="3.5" fill="{BROWN}"/>')
    else:  # closed, happy
        parts.append(f'<path d="M48 61 Q53 56 58 61 M70 61 Q75 56 80 61" stroke="{BROWN}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    if mouth == "smile":
        parts.append(f'<path d="M54 72 Q64 81 74 72" stroke="{BROWN}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    else:  # open laugh
        parts.append(f'<path d="M54 71 Q64 84 74 71 Z" fill="#7A2E1F"/>')
    parts.append(f'<circle cx="46" cy="70" r="4" fill="#F08080" opacity="0.45"/><circle cx="82" cy="70" r="4" fill="#F08080" opacity="0.45"/>')
    parts.append(extra)
    svg(name, 128, 128, "".join(parts))


GLASSES = (f'<circle cx="53" cy="60" r="9" fill="none" stroke="{BROWN}" stroke-width="3"/>'
           f'<circle cx="75" cy="60" r="9" fill="none" stroke="{BROWN}" stroke-width="3"/>'
           f'<path d="M62 60 L66 60" stroke="{BROWN}" stroke-width="3"/>')
TOP_HAT = (f'<rect x="40" y="22" width="48" height="8" rx="3" fill="{BROWN}"/>'
           f'<rect x="48" y="0" width="32" height="26" rx="3" fill="{BROWN}"/>'
           f'<rect x="48" y="18" width="32" height="5" fill="{RED}"/>')
HARD_HAT = (f'<path d="M34 40 Q36 14 64 14 Q92 14 94 40 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="3"/>'
            f'<rect x="30" y="38" width="68" height="7" rx="3" fill="{GOLD_DARK}"/>')
BERET = f'<ellipse cx="60" cy="28" rx="30" ry="11" fill="{RED}"/><circle cx="60" cy="17" r="4" fill="{RED}"/>'
CAP = (f'<path d="M36 38 Q38 18 64 18 Q90 18 92 38 Z" fill="{BLUE}"/>'
       f'<path d="M86 36 L108 40 L92 42 Z" fill="#2E6AAE"/>')
MOUSTACHE = f'<path d="M50 71 Q57 66 64 70 Q71 66 78 71 Q71 75 64 72 Q57 75 50 71 Z" fill="#6E6E6E"/>'
BEARD = f'<path d="M38 62 Q40 96 64 96 Q88 96 90 62 Q84 82 64 80 Q44 82 38 62 Z" fill="#7B4A24"/>'
TIE = f'<path d="M61 96 L67 96 L70 120 L64 126 L58 120 Z" fill="{RED}"/>'
CROWN = (f'<polygon points="42,30 46,12 56,24 64,8 72,24 82,12 86,30" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="2"/>'
         f'<circle cx="64" cy="20" r="3" fill="{RED}"/>')
EARRINGS = f'<circle cx="36" cy="70" r="3.5" fill="{GOLD}"/><circle cx="92" cy="70" r="3.5" fill="{GOLD}"/>'

portrait("ceo_01", "#9CCB86", "#F2C9A0", "#6B3E1E", "short", "#3E6B48", HARD_HAT + TIE)
portrait("ceo_02", "#F4C2C2", "#8D5A3B", "#1E1410", "curly", "#7B3F8C", EARRINGS, eyes="happy")
portrait("ceo_03", "#A7D3F0", "#F5D6C0", "#D9A441", "long", "#2E6AAE", GLASSES)
portrait("ceo_04", "#F7D79A", "#C68A5E", "#2B1B12", "bald", "#5E3B1C", MOUSTACHE + GLASSES, mouth="laugh")
portrait("ceo_05", "#C9B6E4", "#E8B48A", "#B0432B", "bun", "#2E8B57", BERET)
portrait("ceo_06", "#FFE08A", "#5C3A24", "#0F0A08", "side", "#1F3A5F", TOP_HAT + TIE, eyes="happy")
portrait("ceo_07", "#B5E3D8", "#F0C8A8", "#8A8A8A", "short", "#8B5A2B", BEARD + CAP)
portrait("ceo_08", "#F2A07B", "#A66A45", "#E6E6E6", "long", "#4B2C6B", CROWN + EARRINGS, mouth="laugh")


# --- guide icons: the feature's symbol on a cream disc ---
def guide(name, body):
    svg(name, 96, 96, f'<circle cx="48" cy="48" r="46" fill="{CREAM}" stroke="{WOOD}" stroke-width="4"/>' + body)


ARROW_UP = f'<path d="M48 18 L74 48 L58 48 L58 78 L38 78 L38 48 L22 48 Z" fill="{GREEN}" stroke="#1F5F3B" stroke-width="3" stroke-linejoin="round"/>'
guide("guide_upgrade", ARROW_UP)
guide("guide_research", f'<path d="M38 18 L58 18 L58 24 L54 24 L54 44 L72 76 Q74 82 68 82 L28 82 Q22 82 24 76 L42 44 L42 24 L38 24 Z" fill="#DCEFD0" stroke="{GREEN}" stroke-width="4" stroke-linejoin="round"/><path d="M32 66 L64 66 L70 78 L26 78 Z" fill="{GREEN}"/>')
guide("guide_achievement", f'<path d="M30 20 L66 20 L66 40 Q66 58 48 60 Q30 58 30 40 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/><rect x="42" y="60" width="12" height="12" fill="{GOLD_DARK}"/><rect x="32" y="72" width="32" height="8" rx="3" fill="{WOOD}"/>')
guide("guide_mission", f'<rect x="24" y="16" width="48" height="64" rx="6" fill="#FFFFFF" stroke="{WOOD}" stroke-width="4"/><path d="M32 36 L38 42 L48 30 M32 56 L38 62 L48 50" stroke="{GREEN}" stroke-width="4" fill="none" stroke-linecap="round"/><rect x="52" y="34" width="12" height="4" fill="{WOOD}"/><rect x="52" y="54" width="12" height="4" fill="{WOOD}"/>')
guide("guide_farm", f'<path d="M16 70 Q48 40 80 70 Z" fill="{GREEN}"/><rect x="44" y="30" width="8" height="30" fill="{WOOD}"/><circle cx="48" cy="28" r="14" fill="#6FBF5A"/>')
guide("guide_shop", f'<path d="M20 36 L76 36 L70 78 L26 78 Z" fill="{ORANGE}" stroke="#B36B00" stroke-width="4" stroke-linejoin="round"/><path d="M36 36 Q36 18 48 18 Q60 18 60 36" stroke="#B36B00" stroke-width="4" fill="none"/>')
guide("guide_gold", f'<path d="M48 14 L66 52 L56 52 L72 80 L24 80 L40 52 L30 52 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4" stroke-linejoin="round"/>')
guide("guide_spin", "".join(
    f'<path d="M48 48 L{48 + 34 * math.cos(math.radians(a)):.1f} {48 + 34 * math.sin(math.radians(a)):.1f} '
    f'A34 34 0 0 1 {48 + 34 * math.cos(math.radians(a + 60)):.1f} {48 + 34 * math.sin(math.radians(a + 60)):.1f} Z" '
    f'fill="{[ORANGE, BLUE, GREEN][k % 3]}"/>' for k, a in enumerate(range(-90, 270, 60)))
    + f'<circle cx="48" cy="48" r="8" fill="{CREAM}" stroke="{WOOD}" stroke-width="3"/>')

# --- boost badges: a lightning bolt on a disc whose colour rises with the multiple (the multiple
# itself is a text beside the badge: the SVG loader draws no text) ---
for n, colour in [(2, "#5CB85C"), (4, "#4A90D9"), (5, "#3FC5F0"), (10, "#F5A623"), (20, "#E67E22"),
                  (50, "#D0021B"), (100, "#8E44AD"), (500, "#C0392B"), (1000, "#2B1B12")]:
    svg(f"boost_x{n}", 96, 96,
        f'<circle cx="48" cy="48" r="46" fill="{colour}" stroke="#FFFFFF" stroke-width="4"/>'
        f'<polygon points="56,10 26,52 44,52 38,86 70,40 52,40 62,10" fill="{GOLD}" stroke="{GOLD_DARK}" '
        f'stroke-width="3" stroke-linejoin="round"/>')

# --- the prize wheel: eight segments centred on multiples of 45 degrees from the top ---
SEGMENTS = ["#F5A623", "#FFF1C9", "#4A90D9", "#FFF1C9", "#5CB85C", "#FFF1C9", "#D0021B", "#FFF1C9"]
wheel = []
for k, colour in enumerate(SEGMENTS):
    a0 = math.radians(-90 - 22.5 + 45 * k)
    a1 = math.radians(-90 + 22.5 + 45 * k)
    r = 236
    wheel.append(f'<path d="M240 240 L{240 + r * math.cos(a0):.1f} {240 + r * math.sin(a0):.1f} '
                 f'A{r} {r} 0 0 1 {240 + r * math.cos(a1):.1f} {240 + r * math.sin(a1):.1f} Z" fill="{colour}" '
                 f'stroke="{WOOD}" stroke-width="3"/>')
wheel.append(f'<circle cx="240" cy="240" r="236" fill="none" stroke="{WOOD}" stroke-width="6"/>')
svg("spin_wheel", 480, 480, "".join(wheel))
svg("spin_rim", 500, 500,
    f'<circle cx="250" cy="250" r="244" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="8"/>'
    + "".join(f'<circle cx="{250 + 228 * math.cos(math.radians(a)):.1f}" cy="{250 + 228 * math.sin(math.radians(a)):.1f}" '
              f'r="7" fill="{GOLD}"/>' for a in range(0, 360, 30)))
svg("spin_hub", 96, 96, f'<circle cx="48" cy="48" r="44" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="6"/>'
    f'<circle cx="48" cy="48" r="16" fill="{CREAM}"/>')
svg("spin_pointer", 80, 100, f'<path d="M8 8 L72 8 L40 94 Z" fill="{RED}" stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>'
    f'<circle cx="40" cy="28" r="9" fill="#FFFFFF"/>')

os.makedirs(OUT, exist_ok=True)
for name, text in sprites.items():
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)
print(f"{len(sprites)} sprites", file=sys.stderr)
