#!/usr/bin/env python3
"""Writes the vehicle, order, level, parking-lot and speed-gift tables under resources/.

Run from anywhere: python3 tools/generate_tables.py. The formulas live in
hangar_economy.py, hangar_parking.py and hangar_rewards.py; bot_player.py measures them
in play.
"""

import json
import pathlib

import hangar_economy as eco
import hangar_parking as parking
import hangar_rewards as rewards

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"

TABLES = {
    "Jsons/REPO_cars": lambda: eco.cars_table(eco.MAIN),
    "Jsons/REPO_carOrder": lambda: eco.order_table(eco.MAIN),
    "Jsons/REPO_eventCars": lambda: eco.cars_table(eco.EVENT),
    "Jsons/REPO_eventCarOrder": lambda: eco.order_table(eco.EVENT),
    "Jsons/REPO_levels": eco.level_table,
    "Jsons/REPO_parkingLots": parking.lot_table,
    "Jsons/REPO_speedRewards": lambda: rewards.speed_reward_table(eco.MAIN),
}


def write(resource_path, rows):
    # One row a line: the tables stay readable and their diffs small.
    text = "[\n" + ",\n".join(json.dumps(row, separators=(",", ":")) for row in rows) + "\n]\n"
    target = RESOURCES / (resource_path + ".json")
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text, encoding="utf-8")
    print(f"{target.relative_to(RESOURCES.parent)}: {len(rows)} rows")


def main():
    for resource_path, build in TABLES.items():
        write(resource_path, build())


if __name__ == "__main__":
    main()
