#!/usr/bin/env python3
"""Writes the quest tables: resources/Jsons/REPO_quests.json (achievement quests) and
resources/Jsons/REPO_dailyQuests.json (daily quests).

Run from anywhere: python3 tools/generate_quests.py.

Achievement quests ask for a number of vehicles of one level. Each level L of a chain gets three
quests in a row: 6, then 24, then 60 vehicles of level L in the main race (2, 4 and 8 in the
event race, whose levels pass in a few sessions); claiming one makes the next available
(nextQuest), and the last ends the chain. The first quest of every chain is available from the
start and is listed once the player has unlocked level L (minimumRequiredCarIndex = L), so a
player meets one new chain every few levels and never a quest for a vehicle not yet seen.

Every quest pays 2 diamonds, and the congratulation page offers them doubled for a video (a
prize below 4 shows the video button and "Tap to close", which pays it once). Diamonds are scarce
(see reward_diamond in hangar_economy.py): five turn the lucky spin once, and a turn's rare day of
income (2 draws in 99) is a lump no race can match, so each free turn is a small chance that
coins stop mattering. At 4 a quest the bot player without videos earned 20 diamonds from quests
in its first hour (plus the tutorial's 3) and turned the wheel 4, 4 and 7 times (seeds 5, 7, 9);
over the long schedule the merge quest's 4 a day and the chains brought some 650 of its 850 to
1,000 diamonds, 157 to 183 turns, and on seed 9 the last days' turns made 88 % of its coins
beside the offline earnings. At 2 its quests pay 8 to 10 diamonds in the first hour, and over the
long schedule it earns 529 to 603 diamonds and turns the wheel 98 to 110 times; the player who
watches the video keeps the 4. A day of income stays a draw the tables cannot rule out: on seed 5
one of the 8 turns of days 61 to 78 paid 84 % of the coins beside the offline earnings (15 and
2 % on seeds 7 and 9), and seed 9's first turn draws the wheel's 20 diamonds, whose turns draw a
day of income in its first 20 minutes, at 4, 2 or 1 diamonds a quest alike.
The bot player's first hour makes some 36 vehicles of level 5, 50 of level 10 and 23 of level 15,
so with 2, 4 and 8 it claimed all nine quests of those chains in that hour, 72 diamonds at the
old prizes (5 + 3 x step + L // 10); with 6, 24 and 60 it claims five. After 15 days of the long
schedule its counts stood at 34 to 141 for levels 5 to 72 (34 to 45 for levels 5 to 15, 60 to 100
for most from level 19 on), so the third step of the first chains stays out of reach of most
players.

The daily quests pay 1 diamond (2 for the video): they come back every day to the end of the
game, where the coins grow about a thousand times every few days, so a day of income drawn in the
schedule's last days outweighs everything earned before it. At 2 the merge quest's 2 a day were
most of the bot player's late turns (8 in days 61 to 78 on seed 5). At 1, with the achievements at
2 and no level diamonds from level 90 on, the bot player's first hour (seeds 5, 7, 9; it also buys
the shop's dearest coin vehicle with coins that fill its free slots) came to 32, 15 and 10 free
diamonds and 6, 3 and 2 turns, its quests paying 9, 7 and 7; the player who watches the videos
earned 49 on each seed (16 from quests, against 24, 20 and 16 at 2) and turned the wheel 9 times.

Main race: levels 5, 10, ... 130 (the table has 135 levels, and 8 vehicles of the top levels
would take a very long time). Event race (thunder): levels 3, 6, ... 18 of its 20 levels.

Daily quests: the positions are fixed by the quest badge: position 0 counts rewarded videos
watched today, position 1 merges made today. Those two are all: with the two larger goals that
followed them (40 merges, 6 videos) a day paid 16 diamonds to the player who watches sponsored
breaks, whose first hour (the reward box's 10 diamonds every fourth box, the quests, the spin's
own 20-diamond prize) then came to 111 and 143 diamonds and 22 and 28 spins on two of three bot
seeds (chains of 4, 16 and 48, then of 6, 24 and 60), against at most 120 and 20; without them,
89 to 95 and 17 to 19. A stored status list longer than the table is applied to the rows the
table holds.
"""

import json
import pathlib

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"

MAIN_STEPS = (6, 24, 60)
EVENT_STEPS = (2, 4, 8)
QUEST_DIAMONDS = 2
DAILY_DIAMONDS = 1
MAIN_LEVELS = range(5, 131, 5)
EVENT_LEVELS = range(3, 19, 3)

DAILY = [
    {"Title": "Watch 3 videos", "dailyMode": "watchedAds", "RequireQuantity": 3, "PrizeValue": DAILY_DIAMONDS},
    {"Title": "Merge planes 10 times", "dailyMode": "brantel", "RequireQuantity": 10, "PrizeValue": DAILY_DIAMONDS},
]


def chain_rows(levels, race, first_id, steps):
    rows = []
    for level in levels:
        for step, count in enumerate(steps):
            row_id = first_id + len(rows)
            last = step == len(steps) - 1
            rows.append({
                "Id": row_id,
                "Title": f"Collect {count} level {level} {'planes' if race == 'central' else 'cars'}",
                "Status": "available" if step == 0 else "notAvailable",
                "PrizeValue": QUEST_DIAMONDS,
                "RequireQuantity": count,
                "RequireCarIndex": level,
                "Progress": 0,
                "minimumRequiredCarIndex": level,
                "raceType": race,
                "nextQuest": 0 if last else row_id + 1,
            })
    return rows


def quest_table():
    rows = chain_rows(MAIN_LEVELS, "central", 0, MAIN_STEPS)
    rows += chain_rows(EVENT_LEVELS, "thunder", len(rows), EVENT_STEPS)
    return rows


def daily_table():
    # The daily rows carry their status as a number, which the table reader takes as it is.
    return [dict(Id=k, Status=1, Progress=0, RequireCarIndex=0, **row) for k, row in enumerate(DAILY)]


def write(resource_path, rows):
    text = "[\n" + ",\n".join(json.dumps(row, separators=(",", ":")) for row in rows) + "\n]\n"
    target = RESOURCES / (resource_path + ".json")
    target.write_text(text, encoding="utf-8")
    print(f"{target.relative_to(RESOURCES.parent)}: {len(rows)} rows")


def main():
    write("Jsons/REPO_quests", quest_table())
    write("Jsons/REPO_dailyQuests", daily_table())


if __name__ == "__main__":
    main()
