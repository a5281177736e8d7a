#!/usr/bin/env python3
"""Plays the shipped vehicle, order and level tables with a simple player.

The player keeps every race place filled with its best vehicles, merges any
pair at once, buys the quick-buy vehicle whenever a slot is free and the
coins suffice, and throws away its lowest vehicle when the board is full of
single levels. Boxes drop every 20 s onto a free slot. Income is counted
continuously (a lap's coins spread over its 60 / speed seconds); boosters,
ads, offers, daily rewards and offline earnings are left out, so real
players get there sooner.

Usage: simulate_economy.py [main|event]
"""

import sys

import hangar_economy as eco

BOX_SECONDS = 20
STEP_SECONDS = 1
START_COINS = 20000


def price(row, bought):
    amount = row["initialCost"]
    for _ in range(bought):
        amount = round(amount * 1.07)  # halves to even, as the shop rounds
    return amount


class Player:
    def __init__(self, cat, coins, until_level, until_seconds):
        self.cat, self.coins = cat, float(coins)
        self.cars = eco.cars_table(cat)
        self.orders = eco.order_table(cat)
        self.levels = eco.level_table()
        self.until_level, self.until_seconds = until_level, until_seconds
        self.board, self.bought = [], [0] * (cat.levels + 1)
        self.top, self.player_level, self.xp, self.now = 1, 1, 0.0, 0
        self.top_reached, self.level_reached = {1: 0}, {1: 0}

    def level_row(self):
        return eco.level_by_index(self.levels, self.player_level)

    def car(self, level):
        return self.cars[level - 1]

    def run(self):
        while self.top < self.until_level and self.now < self.until_seconds:
            self.merge_all()
            self.buy()
            self.clear_dead_board()
            if self.now % BOX_SECONDS == 0 and self.now > 0:
                self.drop_box()
            self.earn()
            self.now += STEP_SECONDS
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
            self.top = level
            self.top_reached[level] = self.now

    def add_xp(self, amount):
        self.xp += amount
        while self.xp >= self.level_row()["xpNeededToNewLevel"]:
            self.xp -= self.level_row()["xpNeededToNewLevel"]
            self.player_level += 1
            self.level_reached[self.player_level] = self.now
            self.coins += self.level_row()["reward_coin"]

    def free_slots(self):
        return self.level_row()["parking_slots"] - len(self.board)

    def buy(self):
        level = self.orders[self.top - 1]["button"]
        while self.free_slots() > 0:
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
            self.coins += self.car(lowest)["initialCost"] / 2

    def drop_box(self):
        if self.free_slots() > 0:
            self.board.append(self.orders[self.top - 1]["gift"])

    def earn(self):
        racing = sorted(self.board, reverse=True)[:self.level_row()["signs"]]
        per_second = sum(self.car(n)["coinEarning"] * self.car(n)["movementSpeed"] / 60 for n in racing)
        self.coins += per_second * STEP_SECONDS


def clock(seconds):
    if seconds < 3600:
        return f"{seconds / 60:5.1f} min"
    return f"{seconds / 3600:5.1f} h"


def report(title, reached, levels):
    print(title)
    for level in levels:
        shown = clock(reached[level]) if level in reached else "  not reached"
        print(f"  level {level:3d}: {shown}")


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "main"
    if mode == "event":
        player = Player(eco.EVENT, 2000, eco.EVENT.levels, 14 * 24 * 3600).run()
        report("event race, top vehicle level reached after", player.top_reached, range(2, 21))
        return
    player = Player(eco.MAIN, START_COINS, 40, 7 * 24 * 3600).run()
    report("main game, top vehicle level reached after", player.top_reached,
           list(range(2, 11)) + [15, 20, 25, 30, 35, 40])
    report("main game, player level reached after", player.level_reached,
           [2, 3, 5, 7, 10, 11, 16, 20, 30])


if __name__ == "__main__":
    main()
