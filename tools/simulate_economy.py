#!/usr/bin/env python3
"""Plays the shipped vehicle, order and level tables with a simple player.

The player keeps every race place filled with its best vehicles, merges any
pair at once, buys the quick-buy vehicle whenever a slot is free and the
coins suffice, and throws away its lowest vehicle when the board is full of
single levels. Boxes drop every 20 s onto a free slot. Income is counted
continuously (a lap's coins spread over its 60 / speed seconds); boosters,
ads, offers and daily rewards are left out, so real players get there sooner.

Two schedules: non-stop play (the short horizon the bot player measures),
and the long one, three 15-minute sessions a day with the game closed in
between, where each return pays the offline earnings (the income estimate
for at most two hours of absence) and drops the offline boxes (one per 20 s
away, while slots are free and a vehicle races).

Usage: simulate_economy.py [main|event|long|long-spin]
"""

import math
import sys

import hangar_economy as eco

BOX_SECONDS = 20
STEP_SECONDS = 1
START_COINS = 20000
# Non-members are paid offline earnings for at most this much absence.
OFFLINE_CAP_SECONDS = 7200
# A distance-mode drop on the trash bin refunds this share of the level's price.
TRASH_REFUND = 1 / 100
# The long schedule: three sessions a day, starting at these hours.
SESSION_MINUTES = 15
SESSION_HOURS = (8, 13, 20)
LONG_DAYS = 120
# The tutorial's first loop holds the board for about this long: its prompts
# ask for two purchases, merges, a race, a box and a recall one at a time,
# and boxes wait for its tenth step. The bot player, reading each prompt and
# answering it, is through it in just under a minute.
TUTORIAL_SECONDS = 60
TUTORIAL_PURCHASES = 2
# The guided tours that a new player level starts hold the board for about
# this long each (seconds the bot player spends on them: the speed boost at
# level 2, the lucky spin and the UFO at 3, the daily reward at 6, the rank
# board at 7, the showroom at 8, the quests at 9, the exchange and the shop
# at 10, the time warp at 11, the rescue game at 12, the boosters at 16).
# Boxes keep dropping and the race keeps paying meanwhile. Without the holds
# the model ran 15 to 20 % ahead of the bot at top levels 11 and 12, which
# come during the level-10 tour.
TOUR_SECONDS = {2: 45, 3: 45, 6: 30, 7: 25, 8: 10, 9: 8, 10: 25, 11: 8, 12: 12, 16: 20}
# A new vehicle level and a new player level each bring up a page that holds
# the board until it is closed (the level-up page after its coins are
# counted out): seconds the bot player spends on each. Without them the
# model ran 11 to 22 % ahead of the bot at top levels 7 to 11, where a level
# comes every minute or so.
NEW_VEHICLE_PAGE_SECONDS = 5
LEVEL_UP_PAGE_SECONDS = 10
# With `spins` (mode long-spin), diamonds from the level rewards go to the
# lucky spin (5 a turn) once its tour at player level 3 is done, one turn
# after the other, as the bot player spends them. Each turn is counted at its
# expected prize, as the wheel draws them from 1 to 100: up to 6 twenty
# diamonds, up to 8 a day of income, up to 11 four hours of it, up to 30
# five-fold earnings for 150 s, up to 65 a doubled speed for 150 s, the rest
# four boxes: about 39 minutes of income a turn, 29 of them from the rare
# day. Measured by the bot player, its turns paid 1.9 minutes each over one
# 30-minute run (18 turns), 39.4 over a 60-minute one (76 turns) and 18.9
# over three days of the long schedule (120 turns): each start of the game
# replays the same draws, so a run's prizes are not the wheel's odds. Yet
# the bot reached top 23 in its 60 minutes, as the model does without the
# spin, and came to top 20 and 40 after 0.8 and 2.1 hours of the long
# schedule, against the model's 0.6 and 2.0 without it and 0.4 and 1.1 with
# it: the model turns the prizes into levels and the bot does not (its coins
# pile up while it buys and merges a move a second), for a reason not found
# yet, so the shipped tables and the long mode leave the spin out. The move
# rate alone is not it: held to one purchase or merge a second, the model
# with the spin still reached top 23 at 32 minutes (54 without it, the bot
# 57).
SPIN_DIAMONDS = 5
SPIN_FROM_LEVEL = 3
SPIN_SECONDS = 6
SPIN_INCOME_SECONDS = 0.02 * 24 * 3600 + 0.03 * 4 * 3600
SPIN_RACE_SECONDS = 0.19 * 4 * 150 + 0.35 * 150
SPIN_WON_DIAMONDS = 0.06 * 20
SPIN_BOXES = 0.35 * 4


def price(row, bought):
    amount = row["initialCost"]
    for _ in range(bought):
        amount = round(amount * 1.07)  # halves to even, as the shop rounds
    return amount


class Player:
    def __init__(self, cat, coins, until_level, until_seconds, tutorial_seconds=TUTORIAL_SECONDS, spins=False):
        self.tutorial_seconds, self.spins_on = tutorial_seconds, spins
        self.cat, self.coins = cat, float(coins)
        self.cars = eco.cars_table(cat)
        self.orders = eco.order_table(cat)
        self.levels = eco.level_table()
        self.until_level, self.until_seconds = until_level, until_seconds
        self.board, self.bought = [], [0] * (cat.levels + 1)
        self.trashed, self.xp_total = 0, 0.0
        # Player level -> its coin reward in minutes of the income at the moment it is reached.
        self.reward_minutes = {}
        self.top, self.player_level, self.xp, self.now, self.played = 1, 1, 0.0, 0, 0
        self.top_reached, self.level_reached, self.top_played = {1: 0}, {1: 0}, {1: 0}
        self.xp_at_top = {1: 0}
        # Seconds of play until which a tour holds the board.
        self.held_until = 0
        self.diamonds, self.spins, self.spin_boxes = 0.0, 0, 0.0

    def level_row(self):
        return eco.level_by_index(self.levels, self.player_level)

    def car(self, level):
        return self.cars[level - 1]

    def run(self):
        self.play(self.until_seconds)
        return self

    def play(self, seconds):
        """Plays `seconds` of the game from `now`; boxes come every 20 s of play."""
        end = self.now + seconds
        while self.top < self.until_level and self.now < end:
            tutorial = self.played < self.tutorial_seconds
            if self.played >= self.held_until:
                self.merge_all()
                if not tutorial or sum(self.bought) < TUTORIAL_PURCHASES:
                    self.buy(TUTORIAL_PURCHASES if tutorial else None)
                self.clear_dead_board()
                self.spin()
            self.played += STEP_SECONDS
            if self.played % BOX_SECONDS == 0 and not tutorial:
                self.drop_box()
            self.earn()
            self.now += STEP_SECONDS
        self.now = end

    def away(self, seconds):
        """The game closed for `seconds`: the return pays the offline earnings and boxes."""
        self.now += seconds
        if not self.racing():
            return
        self.coins += self.income_estimate() * min(seconds, OFFLINE_CAP_SECONDS)
        for _ in range(int(seconds // BOX_SECONDS)):
            if self.free_slots() <= 0:
                break
            self.board.append(self.orders[self.top - 1]["gift"])

    def run_long(self, days=LONG_DAYS):
        """Three sessions a day for `days` days; `now` counts wall-clock seconds."""
        day = 24 * 3600
        starts = [h * 3600 for h in SESSION_HOURS]
        self.now = starts[0]
        for d in range(days):
            for i, start in enumerate(starts):
                self.play(SESSION_MINUTES * 60)
                following = starts[i + 1] if i + 1 < len(starts) else starts[0] + day
                self.away(d * day + following - self.now)
                if self.top >= self.until_level:
                    return self
        return self

    def merge_all(self):
        merged = True
        while merged:
            merged = False
            self.board.sort(reverse=True)
            for i in range(len(self.board) - 1):
                level = self.board[i]
                if level == self.board[i + 1] and level < self.cat.levels:
                    self.board[i:i + 2] = [level + 1]
                    self.unlock(level + 1)
                    self.add_xp(self.car(min(level, self.top))["xpEarning"])
                    merged = True
                    break

    def unlock(self, level):
        if level > self.top:
            self.hold(NEW_VEHICLE_PAGE_SECONDS)
            self.top = level
            self.top_reached[level] = self.now
            self.top_played[level] = self.played
            self.xp_at_top[level] = self.xp_total

    def hold(self, seconds):
        """A page or a tour holds the board for `seconds` from now (after the tutorial's loop)."""
        self.held_until = max(self.held_until, self.played, self.tutorial_seconds) + seconds

    def add_xp(self, amount):
        self.xp += amount
        self.xp_total += amount
        while self.xp >= self.level_row()["xpNeededToNewLevel"]:
            self.xp -= self.level_row()["xpNeededToNewLevel"]
            self.player_level += 1
            self.level_reached[self.player_level] = self.now
            if self.tutorial_seconds:
                self.hold(LEVEL_UP_PAGE_SECONDS + TOUR_SECONDS.get(self.player_level, 0))
            self.diamonds += self.level_row()["reward_diamond"]
            reward = self.level_row()["reward_coin"]
            self.coins += reward
            per_minute = self.income_estimate() * 60
            if per_minute > 0:
                self.reward_minutes[self.player_level] = reward / per_minute

    def spin(self):
        """Spends the diamonds on the lucky spin, each turn at its expected prize."""
        if not self.spins_on or self.player_level < SPIN_FROM_LEVEL or self.diamonds < SPIN_DIAMONDS:
            return
        turns = 0
        while self.diamonds >= SPIN_DIAMONDS:
            self.diamonds += SPIN_WON_DIAMONDS - SPIN_DIAMONDS
            self.coins += self.income_estimate() * SPIN_INCOME_SECONDS + self.per_second() * SPIN_RACE_SECONDS
            self.spin_boxes += SPIN_BOXES
            turns += 1
        self.spins += turns
        while self.spin_boxes >= 1 and self.free_slots() > 0:
            self.board.append(self.orders[self.top - 1]["gift"])
            self.spin_boxes -= 1
        self.hold(SPIN_SECONDS * turns)

    def free_slots(self):
        return self.level_row()["parking_slots"] - len(self.board)

    def buy(self, most=None):
        level = self.orders[self.top - 1]["button"]
        while self.free_slots() > 0 and (most is None or sum(self.bought) < most):
            cost = price(self.car(level), self.bought[level])
            if cost > self.coins:
                return
            self.coins -= cost
            self.bought[level] += 1
            self.board.append(level)

    def clear_dead_board(self):
        if self.free_slots() <= 0 and len(set(self.board)) == len(self.board):
            lowest = min(self.board)
            self.board.remove(lowest)
            self.coins += self.car(lowest)["initialCost"] * TRASH_REFUND
            self.trashed += 1

    def drop_box(self):
        if self.free_slots() > 0:
            self.board.append(self.orders[self.top - 1]["gift"])

    def racing(self):
        return sorted(self.board, reverse=True)[:self.level_row()["signs"]]

    def income_estimate(self):
        # The race path's estimate: each racer's lap coins over its lap time, floored.
        return sum(math.floor(self.car(n)["coinEarning"] / (60 / self.car(n)["movementSpeed"]))
                   for n in self.racing())

    def per_second(self):
        return sum(self.car(n)["coinEarning"] * self.car(n)["movementSpeed"] / 60 for n in self.racing())

    def earn(self):
        self.coins += self.per_second() * STEP_SECONDS


def clock(seconds):
    if seconds < 3600:
        return f"{seconds / 60:5.1f} min"
    return f"{seconds / 3600:5.1f} h"


def report(title, reached, levels):
    print(title)
    for level in levels:
        shown = clock(reached[level]) if level in reached else "  not reached"
        print(f"  level {level:3d}: {shown}")


def report_long(player, out=sys.stdout):
    """The long schedule's curve: the day each tenth level comes, and how the time of play a
    stretch of ten levels takes compares with the ten before it."""
    print(f"{len(SESSION_HOURS)} sessions of {SESSION_MINUTES} min a day, offline earnings between them",
          file=out)
    print("top level    day   hours played   player level   play for these ten   against the ten before",
          file=out)
    marks = [5, 8, 10] + list(range(15, player.cat.levels + 1, 5))
    if player.cat.levels not in marks:
        marks.append(player.cat.levels)
    levels_at = sorted(player.level_reached.items())
    for level in marks:
        if level not in player.top_reached:
            print(f"{level:>9}   not reached in {LONG_DAYS} days", file=out)
            break
        day = player.top_reached[level] / 86400
        played = player.top_played[level] / 3600
        player_level = max(lv for lv, t in levels_at if t <= player.top_reached[level])
        stretch = ratio = ""
        if level >= 20 and level % 10 == 0 or level == player.cat.levels:
            span = player.top_played[level] - player.top_played[level - 10]
            stretch = f"{span / 3600:.1f} h"
            if level - 20 >= 1 and level - 20 in player.top_played:
                before = player.top_played[level - 10] - player.top_played[level - 20]
                ratio = f"x{span / before:.2f}" if before > 0 else ""
        print(f"{level:>9}  {day:>5.1f}  {played:>13.1f}  {player_level:>13}  {stretch:>19}  {ratio:>23}",
              file=out)
    print(f"vehicles thrown away on a full board of single levels: {player.trashed}", file=out)
    if player.spins_on:
        print(f"lucky spin turns: {player.spins}", file=out)
    rewards = player.reward_minutes
    print("level rewards in minutes of the income when reached (least and most of each ten):", file=out)
    for first in range(1, max(rewards, default=0) + 1, 10):
        band = [v for k, v in rewards.items() if first <= k < first + 10]
        if band:
            print(f"  levels {first:>3}-{first + 9:<3} {min(band):6.1f} {max(band):7.1f}", file=out)


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "main"
    if mode in ("long", "long-spin"):
        report_long(Player(eco.MAIN, START_COINS, eco.MAIN.levels, 0, spins=mode == "long-spin").run_long())
        return
    if mode == "event":
        player = Player(eco.EVENT, 2000, eco.EVENT.levels, 14 * 24 * 3600, tutorial_seconds=0).run()
        report("event race, top vehicle level reached after", player.top_reached, range(2, 21))
        return
    player = Player(eco.MAIN, START_COINS, 40, 7 * 24 * 3600).run()
    report("main game, top vehicle level reached after", player.top_reached,
           list(range(2, 11)) + [15, 20, 25, 30, 35, 40])
    report("main game, player level reached after", player.level_reached,
           [2, 3, 5, 7, 10, 11, 16, 20, 30])


if __name__ == "__main__":
    main()
