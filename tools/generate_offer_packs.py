#!/usr/bin/env python3
"""Writes the one-time offer box's pack table: resources/Store/NewOneTimeOfferTriple.json.

Run from anywhere: python3 tools/generate_offer_packs.py.

The box drops from vehicle level 8. The table's bands cover the highest unlocked levels 8 to 135
in steps of four, so each band's packs stay close to the player. A popup only shows a pack whose
vehicle is above the player's top level, and steps down through the band's three packs from the
dearest, so every pack's vehicle lies above the band's end: pack k (0 to 2) gives level
end + 1 + k, at most 135. The last band (132 to 135) can then only give 135 itself.

The other contents grow with the price (4.99, 9.99 and 19.99 before the sale): diamonds 100, 250
and 600, x2 speed for 10, 20 and 40 minutes and 1, 2 and 3 ultimate boxes. Diamonds are scarce
in play (a few a day), so even the small pack is a month of them.
"""

import json
import pathlib

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"
FIRST_LEVEL = 8
TOP_LEVEL = 135
BAND_WIDTH = 4
GEMS = [100, 250, 600]
SPEED_SECONDS = [600, 1200, 2400]
ULTIMATE_BOXES = [1, 2, 3]
# Popup colours by pack: background, banner, trail.
COLOURS = [
    ([0.13, 0.24, 0.42, 1], [0.2, 0.45, 0.8, 1], [0.55, 0.8, 1, 0.6]),
    ([0.27, 0.15, 0.42, 1], [0.55, 0.3, 0.85, 1], [0.85, 0.65, 1, 0.6]),
    ([0.4, 0.26, 0.08, 1], [0.85, 0.6, 0.15, 1], [1, 0.85, 0.45, 0.6]),
]


def pack(end, k):
    background, banner, trail = COLOURS[k]
    return {"planeLevel": min(TOP_LEVEL, end + 1 + k), "gem": GEMS[k], "speed": SPEED_SECONDS[k],
            "ultimateBox": ULTIMATE_BOXES[k], "trailColor": trail, "bannerColor": banner,
            "bgColor": background, "characterIndex": k}


def bands():
    rows = []
    for start in range(FIRST_LEVEL, TOP_LEVEL + 1, BAND_WIDTH):
        end = min(start + BAND_WIDTH - 1, TOP_LEVEL)
        rows.append({"startLevel": start, "endLevel": end, "rewards": [pack(end, k) for k in range(3)]})
    return rows


def main():
    path = RESOURCES / "Store" / "NewOneTimeOfferTriple.json"
    path.write_text(json.dumps({"offers": bands()}, indent=1) + "\n")


if __name__ == "__main__":
    main()
