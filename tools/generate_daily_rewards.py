#!/usr/bin/env python3
"""Writes the local daily-reward calendar: resources/Jsons/REPO_dailyRewards.json.

Run from anywhere: python3 tools/generate_daily_rewards.py.

Four weeks of seven days; the list starts over at week 1 after day 28. Days 1 to 6 hold one
reward each, in the same order every week: a bonus box, diamonds, the x5 earning booster, an
ultimate box, the x2 speed booster and four hours of coins. The first claim comes in the first
minutes of the game, when four hours of income buy some fifty quick-buy vehicles (at minute 12 of
the bot player's game: 12.5 M at 869 coins a second, against 36,000 rising 7 % a purchase), so
coins wait for day 6 and a vehicle of the top level is the welcome. Amounts grow by week w (1 to
4):
booster minutes 10 + 5 x w, boxes 1 + w // 3; day 2 pays 5 diamonds every week. Day 7 holds three
rewards: a day of coins (two days in the last week), 5 + 5 x w diamonds and 1 + w // 2 ultimate
boxes. Coin rewards carry quantity 0: the game pays them from the income at the moment of the claim.

Diamonds are scarce (see reward_diamond in hangar_economy.py): the calendar gives 90 in its 28
days, about three a day, a lucky-spin turn every other day; it gave 200 (5 x w and 15 x w).
"""

import json
import pathlib

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"
WEEKS = 4
SECOND_DAY_DIAMONDS = 5


def reward(kind, quantity):
    return {"type": kind, "quantity": quantity}


def week_days(w):
    minutes = 10 + 5 * w
    boxes = 1 + w // 3
    small = [reward(5, boxes), reward(4, SECOND_DAY_DIAMONDS), reward(1, minutes), reward(3, boxes),
             reward(2, minutes), reward(6, 0)]
    seventh = [reward(8 if w == WEEKS else 7, 0), reward(4, 5 + 5 * w), reward(3, 1 + w // 2)]
    return [[r] for r in small] + [seventh]


def main():
    days = []
    for w in range(1, WEEKS + 1):
        for rewards in week_days(w):
            days.append({"day": len(days) + 1, "rewards": rewards})
    path = RESOURCES / "Jsons" / "REPO_dailyRewards.json"
    path.write_text(json.dumps(days, indent=1) + "\n")


if __name__ == "__main__":
    main()
