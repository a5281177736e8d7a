#!/usr/bin/env python3
"""The bot player: its choices on hand-made boards, and a short run over the real game.

Usage: bot_player_test.py HANGAR_EXECUTABLE
"""

import os
import socket
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import bot_player as bot  # noqa: E402

HANGAR = None


def board(parked, racing=None, boxed=None, slots=6, places=0, coins=0.0, price=100.0, unlocked=10):
    return bot.Board(lot=3, slots=slots, parked=dict(parked), boxed=list(boxed or []),
                     racing=dict(racing or {}), places=places, coins=coins, income=0.0, price=price,
                     buy_level=1, unlocked=unlocked, tutorial_step=0, tutorial_text="", locked=False)


def moves(b, *steps):
    plan, player = bot.Plan(), bot.Player()
    for step in steps:
        getattr(player, step)(b, plan)
    return [line for _, line, _ in plan.moves]


class PlannerTest(unittest.TestCase):
    def test_choices_on_hand_made_boards(self):
        cases = [
            ("lowest pair first, and the result merged again",
             board({1: 2, 2: 1, 3: 1}), ["merge"],
             ["drag ParkingLot3/Slot3 ParkingLot3/Slot2", "drag ParkingLot3/Slot2 ParkingLot3/Slot1"]),
            ("a parked vehicle merges onto the racer of its level",
             board({2: 4}, racing={1: 4}), ["merge"],
             ["drag ParkingLot3/Slot2 ParkingLot3/Slot1"]),
            ("two racers of one level: one is called back",
             board({}, racing={1: 5, 4: 5}), ["fill_race"],
             ["tap ParkingLot3/Slot4"]),
            ("a full race lets a better parked vehicle in for its weakest racer",
             board({5: 6}, racing={1: 7, 2: 3}), ["fill_race"],
             ["tap ParkingLot3/Slot2", "drag ParkingLot3/Slot5 Playfield/StartPoint/StartPointProbe"]),
            ("free race places take the best vehicles",
             board({1: 1, 2: 3, 3: 2}, places=2), ["fill_race"],
             ["drag ParkingLot3/Slot2 Playfield/StartPoint/StartPointProbe",
              "drag ParkingLot3/Slot3 Playfield/StartPoint/StartPointProbe"]),
            ("free race places take parked vehicles without a pair, before any merge",
             board({1: 3, 2: 3, 3: 5, 4: 2, 6: 4}, racing={5: 5}, places=3), ["race_free_places"],
             ["drag ParkingLot3/Slot6 Playfield/StartPoint/StartPointProbe",
              "drag ParkingLot3/Slot4 Playfield/StartPoint/StartPointProbe"]),
            ("buys while a slot is free and the coins last, at the rising price",
             board({1: 3}, slots=4, coins=215, price=100), ["buy"],
             ["tap Canvas/CurrentCarButton", "tap Canvas/CurrentCarButton"]),
            ("a new vehicle's page is closed before the next move",
             board({1: 1, 2: 1, 3: 3}, unlocked=1), ["merge"],
             ["drag ParkingLot3/Slot2 ParkingLot3/Slot1", "tap Canvas/FullPages/UnlockedCarPage/Box/Great"]),
            ("an opened box keeps its slot: the purchase goes to the next free one",
             board({1: 3}, boxed=[2], slots=3, coins=100), ["open_boxes", "buy"],
             ["tap ParkingLot3/Slot2", "tap Canvas/CurrentCarButton"]),
            ("a full board of single levels throws its lowest away",
             board({1: 3, 2: 1, 3: 2}, slots=3), ["merge", "buy", "clear_dead_board"],
             ["drag ParkingLot3/Slot2 Playfield/Trash"]),
        ]
        for name, b, steps, expected in cases:
            with self.subTest(name):
                self.assertEqual(moves(b, *steps), expected)

    def test_a_merge_the_game_refused_is_tried_another_way(self):
        cases = [
            ("two parked vehicles: the pair the other way round",
             board({1: 3, 2: 3}), ["drag ParkingLot3/Slot1 ParkingLot3/Slot2"]),
            ("onto a racer: the racer is called back first",
             board({2: 3}, racing={1: 3}), ["tap ParkingLot3/Slot1"]),
        ]
        for name, b, expected in cases:
            with self.subTest(name):
                player, plan = bot.Player(), bot.Plan()
                player.planned = [(2, 1, 3)]
                player.note_refused_merges(b)
                player.merge(b, plan)
                self.assertEqual([line for _, line, _ in plan.moves], expected)
        # A merge that happened is not remembered as refused.
        player = bot.Player()
        player.planned = [(2, 1, 3)]
        player.note_refused_merges(board({1: 4}))
        self.assertEqual(player.refused, set())

    def test_the_tutorials_words_become_its_moves(self):
        cases = [
            ("Drag the vehicle in slot 4 onto the one in slot 1 to merge them.", {1: 1, 4: 1},
             "drag ParkingLot3/Slot4 ParkingLot3/Slot1"),
            ("Merge the vehicle in slot 4 onto slot 1 again.", {1: 2, 4: 2},
             "drag ParkingLot3/Slot4 ParkingLot3/Slot1"),
            ("Drag the vehicle in slot 1 onto the race start.", {1: 2},
             "drag Playfield/ParentsRepository/InstantiatedCarsInParking/Car2 Playfield/StartPoint/StartPointProbe"),
            ("Tap slot 1 to call the racing vehicle back to the parking.", {}, "tap ParkingLot3/Slot1"),
        ]
        for text, parked, expected in cases:
            with self.subTest(text):
                b = board(parked)
                b.tutorial_step, b.tutorial_text = 6, text
                plan = bot.Plan()
                self.assertTrue(bot.Player().follow_prompt(b, plan))
                self.assertEqual(plan.moves[0][1], expected)


def node(name, *children, active=True, **fields):
    return {"name": name, "activeInHierarchy": active, "children": list(children), **fields}


class ShopVisitTest(unittest.TestCase):
    NOW = {"now": "2027-01-04T10:00:00.000Z"}

    @staticmethod
    def shop_board(coins, free=2, bought=0, unlocked=10):
        # Top level 10: level 6 is sold for a video or, offline, for coins (74,200 new); level 5
        # is the quick-buy's.
        b = board({s: 1 for s in range(1, 7 - free)}, slots=6, coins=coins, price=36000, unlocked=unlocked)
        b.shop = True
        b.sold_as = [0] * 5 + [2, 3, 3, 4, 4] + [5] * 125
        b.bought = [0] * 5 + [bought] + [0] * 129
        return b

    def visit(self, b, player=None, now=NOW):
        player, plan = player or bot.Player(), bot.Plan()
        return player.visit_shop(b, now, plan), [(line, why) for _, line, why in plan.moves]

    def test_a_windfall_fills_the_free_slots_with_the_dearest_coin_vehicle(self):
        b = self.shop_board(coins=10e6)
        player, plan = bot.Player(), bot.Plan()
        self.assertTrue(player.visit_shop(b, self.NOW, plan))
        moves = [(line, why) for _, line, why in plan.moves]
        # The balance after the purchases is weighed as at a look at the board.
        self.assertTrue(plan.board_look)
        self.assertEqual(b.coins, 10e6 - 74200 - 79394)
        self.assertEqual(moves, [
            ("tap Canvas/ShopButton", "opens the shop"),
            ("swipe 830 1153 830 1153", "buys in the shop a level 6 for 74,200"),
            ("swipe 830 1153 830 1153", "buys in the shop a level 6 for 79,394"),
            ("tap Canvas/FullPages/ShopWindow/Box/Close", "closes the shop")])
        # The price rises 7 % a purchase, each time rounded halves to even, as the shop shows it
        # (17,500, 18,725, 20,036 for level 4).
        self.assertEqual([bot.shop_price(4, n) for n in range(3)], [17500, 18725, 20036])
        self.assertEqual(bot.shop_price(6, 5), 104070)

    def test_the_quick_buy_serves_otherwise(self):
        cases = [
            ("coins for one slot of two", self.shop_board(coins=140000), False),
            ("coins for both", self.shop_board(coins=74200 * 2), True),
            ("earlier purchases raised the price", self.shop_board(coins=74200 * 2, bought=1), False),
            ("no free slot", self.shop_board(coins=10e6, free=0), False),
            ("below top level 8 the dearest coin vehicle is the quick-buy's", self.shop_board(10e6, unlocked=7),
             False),
        ]
        for name, b, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.visit(b)[0], expected)
        b = self.shop_board(coins=10e6)
        b.shop = False
        self.assertFalse(self.visit(b)[0], "the shop's button does not show yet")
        self.assertFalse(self.visit(self.shop_board(10e6), bot.Player(ads=True))[0],
                         "online the level is offered for a video")

    def test_a_visit_whose_purchases_did_not_show_rests_the_shop(self):
        player = bot.Player()
        self.assertTrue(self.visit(self.shop_board(coins=10e6), player)[0])
        player.note_shop_purchases(self.shop_board(coins=10e6), self.NOW)
        self.assertEqual(player.shop_misses, 1)
        self.assertFalse(self.visit(self.shop_board(coins=10e6), player, {"now": "2027-01-04T10:00:59.000Z"})[0])
        self.assertTrue(self.visit(self.shop_board(coins=10e6), player, {"now": "2027-01-04T10:01:01.000Z"})[0])
        # Purchases that showed leave no miss.
        player.note_shop_purchases(self.shop_board(coins=10e6, bought=2), self.NOW)
        self.assertEqual(player.shop_misses, 1)
        self.assertIsNone(player.shop_due)


class AmountsTest(unittest.TestCase):
    def test_shown_amounts_read_with_the_games_units(self):
        cases = [("68,106", 68106), ("1,234K", 1.234e6), ("150M", 1.5e8), ("24T", 2.4e13),
                 ("3aa", 3e15), ("12ab", 1.2e19), ("7ba", 7e15 * 1000.0 ** 26), ("Buy", None)]
        for text, amount in cases:
            with self.subTest(text):
                self.assertEqual(bot.number(text), amount)


class PagesTest(unittest.TestCase):
    def test_an_open_window_is_closed_by_the_control_a_player_prefers(self):
        window = node("UnlockTourItemWindow", node("Box",
                      node("CloseButton", interactable=True),
                      node("OK", interactable=True),
                      node("EventButton", interactable=True, active=False)))
        closed = node("ShopWindow", node("CloseButton", interactable=True), active=False)
        tree = bot.Tree({"tree": [node("Canvas", node("FullPages"), node("HalfPages", window, closed))]})
        self.assertEqual(tree.closing_buttons(), ["Canvas/HalfPages/UnlockTourItemWindow/Box/OK"])


class LookTest(unittest.TestCase):
    def test_a_look_starts_when_the_hands_are_free(self):
        plan = bot.Plan()
        plan.look(0)
        for k in range(14):
            plan.add("tap Canvas/CurrentCarButton", "buys")
        plan.look(10)
        self.assertEqual([at for at, _ in plan.looks], [0, 14])

    def test_pages_a_player_answers_first(self):
        def dump(*half, full=(), over=(), roots=()):
            canvas = node("Canvas", node("FullPages", *full), node("HalfPages", *half), *over)
            state = {"ParkingLotManager": {"currentParking": 1, "usedParkingLot": {}, "carInBoxByLotIdex": [],
                                           "undraggableCarsByLotIndex": {}},
                     "RacePathLimitationManager": {"capacity": 1}, "CoinManager": {"quantity": 0},
                     "RacePathManager": {"incomePerSec": 0}, "CarRepository": {"lastFreeCar": 5},
                     "LevelManager": {"currentLevel": 5, "currentXp": 0}, "DiamondManager": {"quantity": 0},
                     "SpeedBoosterManager": {}}
            return {"tree": [canvas], "kept": list(roots), "state": state, "now": "2027-01-04T09:00:00Z"}

        ufo = node("UfoWindow", node("Frame", node("Box", node("VideoButton", interactable=True),
                                                        node("CloseButton", interactable=True))))
        login = node("LoginWarning", node("Box", node("Later", interactable=True)))
        unlocked = node("UnlockedCarPage", node("Box", node("Great", interactable=True)))
        offline = node("OfflineEarningPage", node("Panel", node("CloseButton", interactable=True)))
        offer = node("NewLimitedTimeOffer", node("Box", node("Close", interactable=True)))
        daily = node("DailyRewardsWindow", node("Box", node("Close", interactable=True), node("Scroll",
                     node("Day1", node("ClaimButton", interactable=True, active=False)),
                     node("Day2", node("ClaimButton", interactable=True)))))
        quests = node("QuestWindows", node("Box", node("CloseButton", interactable=True), node("List",
                      node("Item1", node("ClaimButton", interactable=True, active=False)),
                      node("Item2", node("ClaimButton", interactable=True)))))
        sale = node("ShowOfferSales", node("Box", node("BuyButton", interactable=True),
                                          node("NoThanks", interactable=True)))
        # A quest's prize below 4 diamonds: the video doubles it, the tap to close takes it once.
        prize = node("CongratulationPage", node("ConfirmButton", interactable=True, active=False),
                     node("AdsButton", interactable=True), node("TapToClose", interactable=True))
        # The store's purchase sheet, over everything, kept across scenes.
        store = node("StoreCanvas", node("StoreSheet", node("Box", node("Buy", interactable=True),
                                                            node("Cancel", interactable=True))))
        cases = [
            ("the store's purchase sheet is cancelled before any page", dict(full=[ufo], roots=[store]), True,
             ["tap StoreCanvas/StoreSheet/Box/Cancel"]),
            ("a quest's prize is doubled for a sponsored break", dict(full=[quests], over=[prize]), True,
             ["tap Canvas/CongratulationPage/AdsButton"]),
            ("without breaks a quest's prize is taken once", dict(full=[quests], over=[prize]), False,
             ["tap Canvas/CongratulationPage/TapToClose"]),
            ("a bonus is taken for a sponsored break", dict(full=[ufo]), True,
             ["tap Canvas/FullPages/UfoWindow/Frame/Box/VideoButton"]),
            ("a sale drawn over the bonus is declined before the break", dict(full=[ufo, sale]), True,
             ["tap Canvas/FullPages/ShowOfferSales/Box/NoThanks", "tap Canvas/FullPages/UfoWindow/Frame/Box/VideoButton"]),
            ("the showroom sale is declined", dict(full=[sale]), False, ["tap Canvas/FullPages/ShowOfferSales/Box/NoThanks"]),
            ("without breaks the bonus page is closed", dict(full=[ufo]), False,
             ["tap Canvas/FullPages/UfoWindow/Frame/Box/CloseButton"]),
            ("a window over a page is closed first", dict(half=[login], full=[unlocked]), True,
             ["tap Canvas/HalfPages/LoginWarning/Box/Later"]),
            ("a quest's prize is claimed before the window closes", dict(full=[quests]), False,
             ["tap Canvas/FullPages/QuestWindows/Box/List/Item2/ClaimButton"]),
            ("a page drawn over the offline earnings is closed before them", dict(full=[offline, offer]), False,
             ["tap Canvas/FullPages/NewLimitedTimeOffer/Box/Close",
              "tap Canvas/FullPages/OfflineEarningPage/Panel/CloseButton"]),
            ("the offline earnings over another page are taken at once", dict(full=[offer, offline]), False,
             ["tap Canvas/FullPages/OfflineEarningPage/Panel/CloseButton"]),
            ("the day's daily reward is claimed, not closed", dict(full=[daily]), False,
             ["tap Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Day2/ClaimButton"]),
            ("a page over the daily rewards is closed first", dict(full=[daily, offer]), False,
             ["tap Canvas/FullPages/NewLimitedTimeOffer/Box/Close",
              "tap Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Day2/ClaimButton"]),
        ]
        for name, pages, ads, expected in cases:
            with self.subTest(name):
                _, plan = bot.Player(ads=ads).plan(dump(*pages.get("half", []), full=pages.get("full", []),
                                                        over=pages.get("over", []), roots=pages.get("roots", [])))
                self.assertEqual([line for _, line, _ in plan.moves], expected)

        # A claim still offered at the next look was out of the list's view: the list is swiped
        # down, then up further, and after the last try the window is closed.
        player, claim = bot.Player(), "tap Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Day2/ClaimButton"
        looks = [[line for _, line, _ in player.plan(dump(full=[daily]))[1].moves] for _ in range(bot.DAILY_TRIES + 1)]
        self.assertEqual(looks[0], [claim])
        self.assertEqual(looks[1], ["swipe 540 1250 540 900", claim])
        self.assertEqual(looks[2], ["swipe 540 725 540 1425", claim])
        self.assertEqual(looks[-1], ["tap Canvas/FullPages/DailyRewardsWindow/Box/Close"])


class DailyVisitTest(unittest.TestCase):
    """The game offers the daily claim by itself only when a run starts; the player opens the page
    once a day has passed since the last claim."""

    @staticmethod
    def dump(now, last, step=0, pages=()):
        canvas = node("Canvas", node("HudButtons", node("DailyButton", interactable=True)),
                      node("FullPages", *pages), node("HalfPages"))
        state = {"ParkingLotManager": {"currentParking": 1, "usedParkingLot": {}, "carInBoxByLotIdex": [],
                                       "undraggableCarsByLotIndex": {}},
                 "RacePathLimitationManager": {"capacity": 1}, "CoinManager": {"quantity": 0},
                 "RacePathManager": {"incomePerSec": 0}, "CarRepository": {"lastFreeCar": 5},
                 "LevelManager": {"currentLevel": 5, "currentXp": 0}, "DiamondManager": {"quantity": 0},
                 "SpeedBoosterManager": {}, "TutorialManager": {"currentTutorialId": step},
                 "DailyRewardsManager": {"DailyRewardsTime": last}}
        return {"tree": [canvas], "state": state, "now": now}

    def test_the_page_is_opened_once_the_day_is_up(self):
        visit = ["tap Canvas/HudButtons/DailyButton"]
        cases = [
            ("no claim yet: the game offers the first itself", "0", "2027-01-05T08:00:00Z", 0, []),
            ("a second before the day is up", "2027-01-04T08:06:08Z", "2027-01-05T08:06:07Z", 0, []),
            ("the claim opens strictly after a day", "2027-01-04T08:06:08Z", "2027-01-05T08:06:08Z", 0, []),
            ("the day is up", "2027-01-04T08:06:08Z", "2027-01-05T08:06:12Z", 0, visit),
            ("days later", "2027-01-04T08:06:08Z", "2027-01-09T13:00:30Z", 0, visit),
            ("the tutorial's tours come first", "2027-01-04T08:06:08Z", "2027-01-05T08:07:00Z", 12, []),
        ]
        for name, last, now, step, expected in cases:
            with self.subTest(name):
                _, plan = bot.Player(ads=True).plan(self.dump(now, last, step))
                self.assertEqual([line for _, line, _ in plan.moves][:1], expected)

    def test_a_visit_rests_and_each_days_claim_gets_its_own_tries(self):
        player, last = bot.Player(ads=True), "2027-01-04T08:06:08Z"
        first = [line for _, line, _ in player.plan(self.dump("2027-01-05T08:07:00Z", last))[1].moves]
        soon = [line for _, line, _ in player.plan(self.dump("2027-01-05T08:07:30Z", last))[1].moves]
        later = [line for _, line, _ in player.plan(self.dump("2027-01-05T08:08:01Z", last))[1].moves]
        self.assertEqual(first[:1], ["tap Canvas/HudButtons/DailyButton"])
        self.assertNotIn("tap Canvas/HudButtons/DailyButton", soon)
        self.assertEqual(later[:1], ["tap Canvas/HudButtons/DailyButton"])

        # The list starts over after its last day, so a day's button comes back for a later claim:
        # the tries spent on it before do not hold that claim back.
        daily = node("DailyRewardsWindow", node("Box", node("Close", interactable=True),
                     node("Scroll", node("Day1", node("ClaimButton", interactable=True)))))
        claim = "tap Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Day1/ClaimButton"
        for _ in range(bot.DAILY_TRIES):
            player.plan(self.dump("2027-01-05T08:09:00Z", "0", pages=[daily]))
        closed = player.plan(self.dump("2027-01-05T08:09:00Z", "0", pages=[daily]))[1].moves
        self.assertEqual([line for _, line, _ in closed], ["tap Canvas/FullPages/DailyRewardsWindow/Box/Close"])
        again = player.plan(self.dump("2027-02-01T08:09:00Z", "2027-01-31T08:06:00Z", pages=[daily]))[1].moves
        self.assertEqual([line for _, line, _ in again], [claim])


class SpinValueTest(unittest.TestCase):
    def test_a_spin_is_worth_what_its_session_earned_beyond_the_race(self):
        def session(earned, spins):
            plan = bot.Plan(seconds=30)
            for _ in range(spins):
                plan.add(f"tap {bot.SPIN_BY_DIAMOND}", "spins the wheel for 5 diamonds")
            played = bot.Turn(0, board({}), plan, [], earned, 1)
            played.board.income = 10.0
            return played

        first = session(1000, 0)
        spun = session(1000 + 300 + 2 * 600 * 60, 2)  # 30 s of race and two hours of income
        quiet = session(spun.earned + 300, 0)
        self.assertEqual(bot.spin_minutes([first, spun, quiet]), (2, 120.0))


def state_dump(now, earned, diamonds=0.0, level=3, income=10.0, earning=False, speed=False, offline=0.0,
               congratulation=None, earning_left=0, speed_left=0):
    """The parts of a state dump the ledger reads."""
    return {"now": f"2027-01-04T09:00:{now:02d}Z", "state": {
        "CoinManager": {"totalCoinEarnednew": earned},
        "DiamondManager": {"quantity": diamonds},
        "LevelManager": {"currentLevel": level},
        "RacePathManager": {"incomePerSec": income, "earningBoostInForce": earning, "speedBoostInForce": speed},
        "OfflineEarningManager": {"prize": offline},
        "CongratulatonManeger": {"pageUp": congratulation is not None, "state": congratulation or 0},
        "EarningBoosterManager": {"remainingTime": earning_left},
        "SpeedBoosterManager": {"remainingTime": speed_left}}}


def plan_of(*moves):
    plan = bot.Plan()
    for line, why in moves:
        plan.add(line, why)
    return plan


class LedgerTest(unittest.TestCase):
    SPIN = (f"tap {bot.SPIN_BY_DIAMOND}", "spins the wheel for 5 diamonds")
    CONFIRM = ("tap Canvas/CongratulationPage/ConfirmButton", "closes a page")

    def test_each_look_is_put_down_to_its_source(self):
        # The first level whose row pays diamonds, reached from the level before it.
        paying = next(level for level in range(2, 1000) if bot.level_row(level)["reward_diamond"])
        row = bot.level_row(paying)
        cases = [
            ("the race pays its income", state_dump(0, 0), [], state_dump(10, 100), {}, {"races": 100}, {}, {}),
            ("a spin's hours of income go to the spins, its diamonds too",
             state_dump(0, 0, diamonds=10), [self.SPIN, self.SPIN], state_dump(10, 100 + 14400, diamonds=20),
             {}, {"races": 100, "spins": 14400}, {"spins": 20}, {"spins": 10}),
            ("a confirmed page pays what its state says",
             state_dump(0, 0, congratulation=10), [self.CONFIRM], state_dump(10, 100 + 18000, diamonds=10),
             {}, {"races": 100, "reward boxes": 18000}, {"reward boxes": 10}, {}),
            ("a quest's prize taken once or doubled by its video goes to the quests",
             state_dump(0, 0, congratulation=3), [(f"tap {bot.PRIZE_CLOSE}", "takes the prize")],
             state_dump(10, 100, diamonds=2), {"lines": [(f"tap {bot.PRIZE_VIDEO}", "doubles the prize")],
                                               "before": state_dump(20, 200, diamonds=2, congratulation=3),
                                               "after": state_dump(30, 300, diamonds=6)},
             {"races": 200}, {"quests": 6}, {}),
            ("the offline earnings are their own", state_dump(0, 0, offline=7200),
             [(f"tap {bot.OFFLINE_PAGE}", "takes the offline earnings")], state_dump(10, 100 + 7200),
             {}, {"races": 100, "offline earnings": 7200}, {}, {}),
            ("a collected level reward pays the level's row, paid a look later",
             state_dump(0, 0, level=paying - 1), [], state_dump(10, 100, level=paying),
             {"lines": [("tap Canvas/FullPages/LevelUpPage/Box/Collect", "closes a page")],
              "after": state_dump(20, 200 + row["reward_coin"], diamonds=row["reward_diamond"], level=paying)},
             {"races": 200, "level rewards": row["reward_coin"]}, {"level rewards": row["reward_diamond"]}, {}),
            ("a level whose page has not paid yet is not booked",
             state_dump(0, 0, level=paying - 1), [], state_dump(10, 100, level=paying), {}, {"races": 100}, {}, {}),
            ("an x5 booster's share goes to what granted it",
             state_dump(0, 0, income=50.0, earning=True, earning_left=100), [], state_dump(10, 500),
             {"source": "UFO"}, {"races": 100, "UFO": 400}, {}, {}),
            ("a look that earned less than the income says shares out what it earned",
             state_dump(0, 0, income=50.0, earning=True, earning_left=100), [], state_dump(10, 250),
             {"source": "UFO"}, {"races": 50, "UFO": 200}, {}, {}),
        ]
        for name, before, moves, after, more, coins, gained, spent in cases:
            with self.subTest(name):
                ledger = bot.Ledger()
                if "source" in more:
                    ledger.boost_source["earning"] = more["source"]
                entries = [ledger.turn(before, plan_of(*moves), [], after, 1.0)]
                if "after" in more:
                    entries.append(ledger.turn(more.get("before", after), plan_of(*more["lines"]), [],
                                               more["after"], 2.0))
                for expected, key in ((coins, "coins"), (gained, "diamonds_in"), (spent, "diamonds_out")):
                    booked = {k: sum(getattr(e, key)[k] for e in entries) for k in getattr(entries[0], key)}
                    self.assertEqual({k: round(v) for k, v in booked.items() if round(v)}, expected, key)

    def test_a_refused_spin_spends_nothing(self):
        ledger = bot.Ledger()
        entry = ledger.turn(state_dump(0, 0, diamonds=3), plan_of(self.SPIN), [f"warning: script: no object to "
                            f"tap at '{bot.SPIN_BY_DIAMOND}'"], state_dump(10, 100, diamonds=3), 1.0)
        self.assertEqual(entry.diamonds_out["spins"], 0)

    def test_time_prizes_share_and_the_looks_where_coins_matter(self):
        coins = dict.fromkeys(bot.COIN_SOURCES, 0.0)
        coins.update({"races": 300, "offline earnings": 400, "spins": 200, "UFO": 100})
        self.assertEqual(bot.time_prize_shares(coins), (0.3, 0.5))
        looks = []
        for minute, balance in ((10, 10 ** 9), (21, 2900), (22, 3100), (23, 100)):
            b = board({}, coins=balance, price=100)
            plan = bot.Plan()
            plan.board_look = True
            looks.append(bot.Turn(minute, b, plan, [], 0, 1))
        self.assertEqual(bot.coins_matter(looks), (2, 3))


class LoopbackTimeTest(unittest.TestCase):
    def test_a_request_is_answered_with_the_clock_it_reads(self):
        moment = bot.parse_time("2027-01-04T09:00:00.5Z")
        server = bot.LoopbackTime(lambda: moment)
        client = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            client.settimeout(5)
            client.sendto(bytes([0x23]) + bytes(47), ("127.0.0.1", server.port))
            reply, _ = client.recvfrom(512)
        finally:
            client.close()
            server.close()
        self.assertEqual(len(reply), 48)
        self.assertEqual((reply[0] & 0x38) >> 3, 4)  # version
        self.assertEqual(reply[0] & 0x07, 4)  # a server's reply
        self.assertEqual(reply[1], 2)
        seconds, fraction = struct.unpack("!II", reply[40:48])
        self.assertEqual(seconds, int(moment.timestamp()) + 2208988800)
        self.assertAlmostEqual(fraction / 2 ** 32, 0.5, places=6)
        self.assertEqual(server.requests, 1)


class ShortRunTest(unittest.TestCase):
    def test_a_new_player_gets_through_the_core_loop_and_earns(self):
        with tempfile.TemporaryDirectory() as data:
            rows, turns = bot.play(HANGAR, 4, [2, 4], os.path.join(data, "d"), seed=3)
        at2, at4 = rows
        # The welcome, two purchases, the merges, the race, the box and the recall are done,
        # and the level-2 tour is reached: nothing in the tutorial stalls.
        self.assertGreaterEqual(at2["tutorial"], 14, rows)
        self.assertGreaterEqual(at4["top"], 4, rows)
        self.assertGreaterEqual(at4["level"], 2, rows)
        self.assertGreater(at4["income_per_min"], 0, rows)
        refused = [line for t in turns for line in t.refused]
        self.assertEqual(refused, [])

    def test_an_online_run_takes_the_bots_network_time_and_leaves_no_work_folder(self):
        with tempfile.TemporaryDirectory() as data:
            game = bot.Game(HANGAR, os.path.join(data, "d"), bot.START, seed=3, online=True)
            try:
                dump = game.start()
                dump, _ = game.look(bot.Plan(seconds=2))
                game.quit()
                self.assertGreaterEqual(game.time.requests, 1)
                self.assertTrue(dump["state"]["WebRequest"]["gotTime"])
                self.assertEqual(dump["state"]["WebRequest"]["currentDate"][:16], bot.START[:16])
            finally:
                game.close()
            self.assertFalse(os.path.exists(game.work))


if __name__ == "__main__":
    HANGAR = sys.argv.pop(1)
    unittest.main()
