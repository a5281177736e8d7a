#!/usr/bin/env python3
"""Writes the two gold-ladder tables under resources/Jsons.

Run from anywhere: python3 tools/generate_ladders.py.

Gold is bought with coins on the exchange page at 10000 coins a gold (the exchange-rate upgrade
brings it down to 2025), and the ladders are all that gold buys. The percentages are the ones the
progress enumerations name, ten rungs a ladder.

Prices. The first race-earning rung costs one gold: the level-10 tour exchanges one gold and buys
that rung with it, so the tour's purchase always succeeds. The first discount rung costs two. After
that each rung costs 2.5 times the one before: coin income about doubles with every vehicle level
(a merge joins two earners into one), so at a steady share of income a player can afford the next
rung of each ladder a level or two after the last. Prices are rounded to whole gold with at most
two significant digits past 100, so they read as round amounts on the buttons.

Colours. The race path tints its flag and signs with the current race-earning rung's colour: the
ten rungs take ten different colours, from bronze to deep blue, so each step shows on the track.
"""

import json
import pathlib

TARGET = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Jsons"

DISCOUNT_PERCENTAGES = [5, 15, 25, 35, 50, 55, 60, 65, 75, 85]
EARNING_PERCENTAGES = [5, 10, 20, 40, 70, 110, 160, 225, 500, 1000]
PRICE_GROWTH = 2.5
COLOURS = ["CD7F32", "C0C0C0", "FFD700", "2ECC71", "1ABC9C",
           "3498DB", "9B59B6", "E91E63", "E74C3C", "1F3A93"]
NUMERALS = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"]


def round_price(amount):
    """Whole gold; above 100, two significant digits."""
    if amount < 100:
        return round(amount)
    digits = len(str(int(amount))) - 2
    return int(round(amount / 10 ** digits) * 10 ** digits)


def prices(first):
    return [round_price(first * PRICE_GROWTH ** k) for k in range(10)]


def ladder(title, percentages, first_price):
    rows = []
    for k, (percentage, price) in enumerate(zip(percentages, prices(first_price))):
        rows.append({"index": k, "name": f"{title} {NUMERALS[k]}", "percentage": percentage,
                     "hexColor": COLOURS[k], "isOwned": False, "price": price})
    return rows


TABLES = {
    "REPO_carDiscount": ladder("Price Cut", DISCOUNT_PERCENTAGES, 2),
    "REPO_raceEarningIncrease": ladder("Race Bonus", EARNING_PERCENTAGES, 1),
}


def main():
    for name, rows in TABLES.items():
        prices_seen = [row["price"] for row in rows]
        assert prices_seen == sorted(set(prices_seen)), f"{name}: prices must rise: {prices_seen}"
        text = "[\n" + ",\n".join(json.dumps(row, separators=(",", ":")) for row in rows) + "\n]\n"
        target = TARGET / (name + ".json")
        target.write_text(text, encoding="utf-8")
        print(f"resources/Jsons/{target.name}: {len(rows)} rows")


if __name__ == "__main__":
    main()
