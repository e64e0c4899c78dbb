#!/usr/bin/env python3
"""Writes the interface's SVG sprites (panels, buttons, bars and the icon set) into
assets/Atlas/UI/ and their nine-slice borders into borders.json. Run it after changing a shape;
the SVGs it writes are committed."""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Atlas", "UI")

CREAM = "#FFF6E5"
WOOD = "#8B5A2B"
WOOD_DARK = "#5E3B1C"
ORANGE = "#F5A623"
ORANGE_DARK = "#B36B00"
BLUE = "#4A90D9"
BLUE_DARK = "#2E6AAE"
GREY = "#BDBDBD"
GREY_DARK = "#8E8E8E"
BROWN = "#3B2A1A"
GOLD = "#FFC83D"
GOLD_DARK = "#C98A00"
GREEN = "#2E8B57"
CYAN = "#3FC5F0"
RED = "#D0021B"

MACHINE_COLOURS = ["#C0392B", "#E67E22", "#F1C40F", "#8E5A3C", "#27AE60",
                   "#16A085", "#2980B9", "#8E44AD", "#ECF0F1", "#7F8C8D"]

sprites = {}
borders = {}


def svg(name, w, h, body, border=None):
    sprites[name] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                     f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
    if border is not None:
        borders[name] = [border] * 4 if isinstance(border, int) else border


def icon(name, body, size=96):
    svg(name, size, size, body)


# --- panels, buttons, bars (nine-sliced) ---
svg("panel", 64, 64, f'<rect x="2" y="2" width="60" height="60" rx="12" fill="{CREAM}" stroke="{WOOD}" stroke-width="4"/>', 18)
svg("panel_wood", 64, 64,
    f'<rect x="1" y="1" width="62" height="62" rx="12" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>'
    f'<rect x="6" y="6" width="52" height="4" rx="2" fill="#A0703C" opacity="0.6"/>', 18)
svg("panel_inner", 64, 64, f'<rect x="1" y="1" width="62" height="62" rx="10" fill="#F3E3C3" stroke="#D9BE8F" stroke-width="2"/>', 14)
svg("hud_bar", 64, 64, f'<rect x="1" y="1" width="62" height="62" rx="14" fill="{BROWN}" fill-opacity="0.72"/>', 18)


def button(name, fill, edge):
    svg(name, 64, 64,
        f'<rect x="1" y="5" width="62" height="58" rx="14" fill="{edge}"/>'
        f'<rect x="1" y="1" width="62" height="56" rx="14" fill="{fill}"/>'
        f'<rect x="8" y="6" width="48" height="10" rx="5" fill="#FFFFFF" opacity="0.28"/>', [18, 20, 18, 18])


button("btn_orange", ORANGE, ORANGE_DARK)
button("btn_blue", BLUE, BLUE_DARK)
button("btn_grey", GREY, GREY_DARK)
button("btn_green", "#5CB85C", "#3D8B3D")
svg("btn_round", 96, 96,
    f'<circle cx="48" cy="50" r="44" fill="{WOOD_DARK}"/><circle cx="48" cy="46" r="44" fill="{CREAM}" stroke="{WOOD}" stroke-width="5"/>')
svg("bar_bg", 48, 24, f'<rect x="1" y="1" width="46" height="22" rx="11" fill="{BROWN}" fill-opacity="0.55"/>', [12, 11, 12, 11])
svg("bar_fill", 48, 24, f'<rect x="0" y="0" width="48" height="24" rx="12" fill="#6CC24A"/>'
    f'<rect x="4" y="3" width="40" height="6" rx="3" fill="#FFFFFF" opacity="0.35"/>', [12, 11, 12, 11])
svg("badge", 48, 48, f'<circle cx="24" cy="24" r="22" fill="{RED}" stroke="#FFFFFF" stroke-width="4"/>')
svg("selected", 64, 64, f'<rect x="3" y="3" width="58" height="58" rx="14" fill="none" stroke="#FFFFFF" stroke-width="6"/>', 18)
svg("switch_on", 120, 64, f'<rect x="2" y="2" width="116" height="60" rx="30" fill="#5CB85C" stroke="#3D8B3D" stroke-width="4"/>'
    f'<circle cx="88" cy="32" r="24" fill="#FFFFFF"/>')
svg("switch_off", 120, 64, f'<rect x="2" y="2" width="116" height="60" rx="30" fill="{GREY}" stroke="{GREY_DARK}" stroke-width="4"/>'
    f'<circle cx="32" cy="32" r="24" fill="#FFFFFF"/>')
svg("tag", 64, 40, f'<rect x="1" y="1" width="62" height="38" rx="19" fill="{BROWN}" fill-opacity="0.8"/>', [19, 19, 19, 19])

# --- currency and HUD icons ---
# The coin's dollar mark is a path: the SVG loader draws no text.
COIN = (f'<circle cx="48" cy="50" r="40" fill="{GOLD_DARK}"/><circle cx="48" cy="46" r="40" fill="{GOLD}"/>'
        f'<circle cx="48" cy="46" r="29" fill="none" stroke="{GOLD_DARK}" stroke-width="4"/>'
        f'<path d="M56 34 C52 30 40 30 40 38 C40 46 56 44 56 53 C56 61 42 61 38 57 M48 26 L48 66" '
        f'fill="none" stroke="{GOLD_DARK}" stroke-width="6" stroke-linecap="round"/>'
        f'<ellipse cx="34" cy="28" rx="10" ry="5" fill="#FFFFFF" opacity="0.5"/>')
icon("coin", COIN)
icon("coin_02a", COIN)
DIAMOND = (f'<polygon points="48,86 8,36 24,14 72,14 88,36" fill="{CYAN}" stroke="#1E8FB8" stroke-width="4" stroke-linejoin="round"/>'
           f'<polygon points="8,36 88,36 48,86" fill="#2BA9D6"/><polygon points="24,14 36,36 48,14" fill="#8FE3FA"/>'
           f'<polygon points="48,14 60,36 72,14" fill="#8FE3FA"/><polygon points="36,36 48,86 60,36" fill="#5FD3F5"/>')
icon("diamond", DIAMOND)
icon("diamond_26", DIAMOND)
icon("research", f'<path d="M36 10 L60 10 M40 10 L40 38 L16 80 Q12 88 22 88 L74 88 Q84 88 80 80 L56 38 L56 10" '
     f'fill="{CREAM}" stroke="{BROWN}" stroke-width="6" stroke-linejoin="round"/>'
     f'<path d="M26 66 L70 66 L78 82 L18 82 Z" fill="#6CC24A"/><circle cx="44" cy="56" r="5" fill="#6CC24A"/>'
     f'<circle cx="54" cy="46" r="3" fill="#6CC24A"/>')
icon("ceo", f'<circle cx="48" cy="34" r="20" fill="#F2C9A0" stroke="{BROWN}" stroke-width="4"/>'
     f'<path d="M14 90 Q14 60 48 60 Q82 60 82 90 Z" fill="#34495E" stroke="{BROWN}" stroke-width="4"/>'
     f'<polygon points="48,62 42,74 48,88 54,74" fill="{RED}"/>'
     f'<path d="M28 26 Q30 8 48 10 Q66 8 68 26 L62 22 Q48 16 34 22 Z" fill="{BROWN}"/>')
icon("boost", f'<polygon points="56,6 18,54 44,54 36,90 78,38 52,38 62,6" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5" stroke-linejoin="round"/>')
icon("ad", f'<rect x="6" y="16" width="84" height="64" rx="16" fill="{RED}"/><polygon points="38,32 38,64 66,48" fill="#FFFFFF"/>')
gear = []
for i in range(8):
    a = math.radians(i * 45)
    x, y = 48 + 36 * math.cos(a), 48 + 36 * math.sin(a)
    gear.append(f'<rect x="{x-8:.1f}" y="{y-8:.1f}" width="16" height="16" rx="3" fill="{WOOD}" '
                f'transform="rotate({i*45} {x:.1f} {y:.1f})"/>')
icon("settings", "".join(gear) + f'<circle cx="48" cy="48" r="30" fill="{WOOD}"/><circle cx="48" cy="48" r="12" fill="{CREAM}"/>')
icon("close", f'<circle cx="48" cy="50" r="42" fill="#9E1B1B"/><circle cx="48" cy="46" r="42" fill="#E74C3C" stroke="#FFFFFF" stroke-width="5"/>'
     f'<path d="M32 30 L64 62 M64 30 L32 62" stroke="#FFFFFF" stroke-width="11" stroke-linecap="round"/>')
icon("music", f'<path d="M36 70 L36 20 L76 12 L76 62" fill="none" stroke="{BROWN}" stroke-width="8" stroke-linejoin="round"/>'
     f'<ellipse cx="26" cy="72" rx="14" ry="11" fill="{BROWN}"/><ellipse cx="66" cy="64" rx="14" ry="11" fill="{BROWN}"/>')
icon("sound", f'<polygon points="12,36 30,36 54,14 54,82 30,60 12,60" fill="{BROWN}" stroke-linejoin="round"/>'
     f'<path d="M64 34 Q74 48 64 62 M72 24 Q88 48 72 72" fill="none" stroke="{BROWN}" stroke-width="7" stroke-linecap="round"/>')
icon("vibrate", f'<rect x="30" y="12" width="36" height="72" rx="8" fill="{BROWN}"/><rect x="36" y="20" width="24" height="50" rx="3" fill="{CREAM}"/>'
     f'<path d="M18 30 L10 40 L18 50 L10 60 M78 30 L86 40 L78 50 L86 60" fill="none" stroke="{BROWN}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
icon("language", f'<circle cx="48" cy="48" r="38" fill="{BLUE}" stroke="{BROWN}" stroke-width="5"/>'
     f'<ellipse cx="48" cy="48" rx="16" ry="38" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
     f'<path d="M10 48 L86 48 M16 30 L80 30 M16 66 L80 66" stroke="#FFFFFF" stroke-width="4"/>')
icon("lock", f'<path d="M28 44 L28 30 Q28 10 48 10 Q68 10 68 30 L68 44" fill="none" stroke="{GREY_DARK}" stroke-width="10"/>'
     f'<rect x="16" y="40" width="64" height="48" rx="10" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/>'
     f'<circle cx="48" cy="60" r="7" fill="{BROWN}"/><rect x="45" y="62" width="6" height="14" fill="{BROWN}"/>')
icon("timer", f'<circle cx="48" cy="52" r="36" fill="{CREAM}" stroke="{BROWN}" stroke-width="7"/><rect x="40" y="6" width="16" height="10" rx="3" fill="{BROWN}"/>'
     f'<path d="M48 52 L48 30 M48 52 L64 60" stroke="{RED}" stroke-width="6" stroke-linecap="round"/>')
icon("collect", f'<path d="M14 44 L82 44 L74 88 L22 88 Z" fill="#A0703C" stroke="{WOOD_DARK}" stroke-width="5" stroke-linejoin="round"/>'
     f'<circle cx="36" cy="34" r="14" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/><circle cx="58" cy="28" r="14" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/>'
     f'<circle cx="48" cy="40" r="14" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/><path d="M22 58 L74 58" stroke="{WOOD_DARK}" stroke-width="4"/>')
icon("shop", f'<path d="M12 36 L20 14 L76 14 L84 36 Z" fill="{RED}" stroke="{BROWN}" stroke-width="4" stroke-linejoin="round"/>'
     f'<rect x="18" y="36" width="60" height="50" fill="{CREAM}" stroke="{BROWN}" stroke-width="4"/><rect x="40" y="56" width="16" height="30" fill="{WOOD}"/>')
icon("mission", f'<rect x="18" y="12" width="60" height="76" rx="8" fill="{CREAM}" stroke="{BROWN}" stroke-width="5"/>'
     f'<path d="M30 34 L36 40 L46 28 M30 56 L36 62 L46 50 M54 34 L68 34 M54 56 L68 56" fill="none" stroke="{GREEN}" stroke-width="5" stroke-linecap="round"/>')
icon("achievement", f'<path d="M26 12 L70 12 L70 38 Q70 60 48 62 Q26 60 26 38 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/>'
     f'<path d="M26 20 L12 20 Q12 44 30 46 M70 20 L84 20 Q84 44 66 46" fill="none" stroke="{GOLD_DARK}" stroke-width="5"/>'
     f'<rect x="42" y="62" width="12" height="14" fill="{GOLD_DARK}"/><rect x="28" y="76" width="40" height="12" rx="3" fill="{WOOD}"/>')
icon("spin", "".join(
    f'<path d="M48 48 L{48+40*math.cos(math.radians(a)):.1f} {48+40*math.sin(math.radians(a)):.1f} A40 40 0 0 1 '
    f'{48+40*math.cos(math.radians(a+60)):.1f} {48+40*math.sin(math.radians(a+60)):.1f} Z" fill="{c}"/>'
    for a, c in zip(range(0, 360, 60), [RED, GOLD, GREEN, BLUE, ORANGE, "#8E44AD"]))
    + f'<circle cx="48" cy="48" r="40" fill="none" stroke="{BROWN}" stroke-width="5"/><circle cx="48" cy="48" r="8" fill="{CREAM}"/>')
icon("star", f'<polygon points="48,6 60,36 92,36 66,56 76,88 48,68 20,88 30,56 4,36 36,36" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4" stroke-linejoin="round"/>')
icon("star_empty", f'<polygon points="48,6 60,36 92,36 66,56 76,88 48,68 20,88 30,56 4,36 36,36" fill="#D9C9A8" stroke="#B39B6E" stroke-width="4" stroke-linejoin="round"/>')
icon("next", f'<circle cx="48" cy="48" r="40" fill="{BLUE}" stroke="#FFFFFF" stroke-width="5"/><path d="M40 28 L60 48 L40 68" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
icon("prev", f'<circle cx="48" cy="48" r="40" fill="{BLUE}" stroke="#FFFFFF" stroke-width="5"/><path d="M56 28 L36 48 L56 68" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
icon("arrow", f'<polygon points="90,48 30,16 42,48 30,80" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5" stroke-linejoin="round"/>')
icon("ring", f'<circle cx="48" cy="48" r="42" fill="none" stroke="{GOLD}" stroke-width="8"/>')
icon("finger", f'<path d="M38 90 L30 60 Q26 50 34 48 L40 52 L40 14 Q40 6 48 6 Q56 6 56 14 L56 40 L72 44 Q82 46 80 58 L74 90 Z" '
     f'fill="#FFFFFF" stroke="{BROWN}" stroke-width="5" stroke-linejoin="round"/>')
icon("joy_ring", f'<circle cx="48" cy="48" r="44" fill="#FFFFFF" fill-opacity="0.25" stroke="#FFFFFF" stroke-width="5"/>')
icon("joy_knob", f'<circle cx="48" cy="48" r="40" fill="{ORANGE}" stroke="#FFFFFF" stroke-width="6"/>')
icon("check", f'<path d="M18 50 L40 72 L80 26" fill="none" stroke="{GREEN}" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>')
icon("tip!03", f'<circle cx="48" cy="48" r="42" fill="{ORANGE}" stroke="#FFFFFF" stroke-width="5"/><rect x="42" y="20" width="12" height="36" rx="6" fill="#FFFFFF"/><circle cx="48" cy="70" r="7" fill="#FFFFFF"/>')
icon("chest_16", f'<rect x="12" y="40" width="72" height="46" rx="6" fill="#A0703C" stroke="{WOOD_DARK}" stroke-width="5"/>'
     f'<path d="M12 42 Q12 14 48 14 Q84 14 84 42 Z" fill="#B8824A" stroke="{WOOD_DARK}" stroke-width="5"/>'
     f'<rect x="40" y="36" width="16" height="20" rx="3" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="3"/>')
icon("treasure", f'<circle cx="48" cy="52" r="36" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/><polygon points="48,22 56,44 78,44 60,58 66,80 48,66 30,80 36,58 18,44 40,44" fill="#FFF3B0"/>')
for n in range(1, 3):
    ground = "#6B8E4E" if n == 1 else "#8DB060"
    icon(f"World0{n}", f'<rect x="4" y="4" width="88" height="88" rx="14" fill="#9CC9E8"/><rect x="4" y="60" width="88" height="32" rx="0" fill="{ground}"/>'
         + "".join(f'<polygon points="{x},{62-h} {x-12},62 {x+12},62" fill="#2E5E3A"/>' for x, h in [(24, 34), (48, 44), (72, 30)]))

# --- machines (one per floor), the harvester's saws and the platform's sizes ---
for i, colour in enumerate(MACHINE_COLOURS, start=1):
    detail = [
        f'<circle cx="48" cy="40" r="22" fill="#C8CCD0" stroke="{BROWN}" stroke-width="4"/><circle cx="48" cy="40" r="5" fill="{BROWN}"/>',
        f'<rect x="42" y="10" width="12" height="40" fill="#C8CCD0" stroke="{BROWN}" stroke-width="3"/>',
        f'<rect x="14" y="34" width="68" height="12" rx="6" fill="#C8CCD0" stroke="{BROWN}" stroke-width="3"/>',
        f'<rect x="60" y="8" width="12" height="30" fill="#555555"/><circle cx="44" cy="44" r="18" fill="#6E4B2A"/>',
        f'<circle cx="30" cy="44" r="9" fill="#C8CCD0" stroke="{BROWN}" stroke-width="3"/><circle cx="66" cy="44" r="9" fill="#C8CCD0" stroke="{BROWN}" stroke-width="3"/>',
        f'<rect x="18" y="14" width="60" height="10" fill="#C8CCD0" stroke="{BROWN}" stroke-width="3"/><rect x="22" y="24" width="8" height="30" fill="#555555"/><rect x="66" y="24" width="8" height="30" fill="#555555"/>',
        f'<path d="M30 50 L62 18" stroke="{BROWN}" stroke-width="7" stroke-linecap="round"/><rect x="56" y="10" width="20" height="14" rx="3" fill="#A0703C"/>',
        f'<polygon points="20,50 48,20 76,50" fill="#6E4B2A"/>',
        f'<circle cx="34" cy="32" r="12" fill="#FFFFFF" stroke="{BROWN}" stroke-width="3"/><circle cx="62" cy="32" r="12" fill="#FFFFFF" stroke="{BROWN}" stroke-width="3"/>',
        f'<polygon points="28,10 68,10 58,34 38,34" fill="#555555"/>',
    ][i - 1]
    icon(f"machine_{i}", f'<rect x="6" y="50" width="84" height="38" rx="8" fill="{colour}" stroke="{BROWN}" stroke-width="4"/>'
         f'<rect x="12" y="84" width="12" height="8" fill="{BROWN}"/><rect x="72" y="84" width="12" height="8" fill="{BROWN}"/>' + detail)
for n in range(1, 6):
    teeth = 8 + 2 * n
    pts = []
    for k in range(teeth * 2):
        r = 42 if k % 2 == 0 else 32
        a = math.pi * k / teeth
        pts.append(f"{48 + r*math.cos(a):.1f},{48 + r*math.sin(a):.1f}")
    shade = ["#B0B6BC", "#C8CCD0", "#D8DEE4", "#E8C26A", GOLD][n - 1]
    icon(f"saw0{n}", f'<polygon points="{" ".join(pts)}" fill="{shade}" stroke="{BROWN}" stroke-width="3" stroke-linejoin="round"/>'
         f'<circle cx="48" cy="48" r="12" fill="{BROWN}"/>')
for n in range(1, 4):
    width = 40 + 16 * n
    x = 48 - width / 2
    icon(f"car0{n}", f'<rect x="{x}" y="34" width="{width}" height="28" rx="4" fill="#A0703C" stroke="#6E4B2A" stroke-width="4"/>'
         + "".join(f'<circle cx="{x + 10 + k * (width - 20) / max(n, 1):.1f}" cy="70" r="9" fill="#3A3A3A"/>' for k in range(n + 1))
         + f'<rect x="{x+width-20}" y="16" width="18" height="18" rx="3" fill="#FFF1C9" stroke="#6E4B2A" stroke-width="3"/>')
for n in range(1, 11):
    icon(f"ranking{n}", f'<polygon points="30,6 48,40 66,6" fill="{RED}"/><circle cx="48" cy="60" r="30" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/>'
         + "".join(f'<circle cx="{48 + (k - (n - 1) / 2) * 8:.1f}" cy="60" r="3" fill="{GOLD_DARK}"/>' for k in range(min(n, 5))))

# --- research icons: one shape per effect, the epic ones on a purple disc ---
EFFECTS = {
    "price": f'<path d="M20 50 L50 20 L78 20 L78 48 L48 78 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5" stroke-linejoin="round"/><circle cx="66" cy="32" r="6" fill="{CREAM}"/>',
    "conveyor": f'<rect x="10" y="48" width="76" height="20" rx="10" fill="#555555"/><circle cx="22" cy="58" r="6" fill="{GREY}"/><circle cx="48" cy="58" r="6" fill="{GREY}"/><circle cx="74" cy="58" r="6" fill="{GREY}"/><rect x="30" y="26" width="24" height="20" fill="#A0703C"/>',
    "efficiency": f'<circle cx="48" cy="52" r="32" fill="{CREAM}" stroke="{BROWN}" stroke-width="6"/><path d="M48 52 L66 34" stroke="{RED}" stroke-width="7" stroke-linecap="round"/>',
    "revenue": f'<rect x="16" y="56" width="14" height="28" fill="{GREEN}"/><rect x="40" y="40" width="14" height="44" fill="{GREEN}"/><rect x="64" y="20" width="14" height="64" fill="{GREEN}"/>',
    "collect": f'<path d="M14 44 L82 44 L74 86 L22 86 Z" fill="#A0703C" stroke="{WOOD_DARK}" stroke-width="5"/><circle cx="48" cy="30" r="16" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/>',
    "boost": f'<polygon points="56,8 20,54 44,54 36,88 76,40 52,40 62,8" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5" stroke-linejoin="round"/>',
    "cost": f'<circle cx="48" cy="48" r="34" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/><path d="M30 48 L66 48" stroke="{RED}" stroke-width="10" stroke-linecap="round"/>',
    "treasure": f'<rect x="14" y="42" width="68" height="42" rx="6" fill="#A0703C" stroke="{WOOD_DARK}" stroke-width="5"/><path d="M14 44 Q14 16 48 16 Q82 16 82 44 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="5"/>',
}
for key, body in EFFECTS.items():
    icon(f"research_{key}", f'<circle cx="48" cy="48" r="46" fill="#DCEFD0"/>' + body)
    icon(f"epic_{key}", f'<circle cx="48" cy="48" r="46" fill="#D8C8F0"/>' + body)

# The flying bonus's claim icons: free cash, auto collect and the speed boost, each drawn from the
# shapes above.
icon("coin_34a", COIN)
icon("Bonus_5B", EFFECTS["collect"])
icon("energy", EFFECTS["boost"])

os.makedirs(OUT, exist_ok=True)
for name, text in sprites.items():
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)
with open(os.path.join(OUT, "borders.json"), "w", encoding="utf-8") as f:
    json.dump(borders, f, indent=1, sort_keys=True)
    f.write("\n")
print(f"{len(sprites)} sprites, {len(borders)} nine-sliced", file=sys.stderr)
