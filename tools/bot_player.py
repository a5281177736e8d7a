#!/usr/bin/env python3
"""Plays the real game headless as a sensible new player and prints its pace.

The bot drives one running game through a script on its standard input. It
looks at the board every few seconds: it has the game write its state dump,
decides what a player looking at that screen would do, and writes those moves
with the time of the next look; the game plays up to that time and waits for
the bot's next lines. A session of the long schedule is one run of the game,
and its end is a quit. Its player follows the tutorial's prompts, closes the pages the game
opens by their own buttons, opens boxes, merges the lowest pairs first, buys
the quick-buy vehicle while a slot is free and the coins suffice, keeps every
race place filled with its best vehicles, buys the shop's dearest coin vehicle
instead when its coins would fill every free slot with it, calls a racer back when a parked
vehicle of its level waits for it, throws its lowest vehicle away when the
board is full of single levels, spends its diamonds on the lucky spin and the
speed booster, and catches the UFO. With --ads it also takes the bonuses the
game offers for a sponsored break (the UFO's, the reward box's, the free
delivery's, a quest prize's double); without, it closes their pages.

Every run starts with the splash, which is not play: the minutes printed are
minutes of play, counted from the moment the main scene takes input.

Usage:
  bot_player.py --exe build/rel/hangar [--minutes 60] [--at 2,5,10,20,30,60]
                [--data-dir DIR] [--json OUT] [--seed N] [--ads] [--days D] [--keep]

Online (--ads), the game takes its network time from a time server the bot runs on
127.0.0.1, which answers with the bot's device clock, so the daily rewards are claimed.
The bot's work folders are removed when it ends, unless --keep.
"""

import argparse
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
from dataclasses import dataclass, field
from datetime import datetime, timedelta, timezone

# The main scene takes input this long after the game starts.
LOAD_SECONDS = 6.0
# Seconds between two looks at the board when the last look's moves are done sooner: the
# delivery boxes come every 20 s and a UFO flies for 12 s, so each is seen by a look.
LOOK_SECONDS = 10.0
# Spacing of the moves of a look: a merge's flight is over by then.
MOVE_GAP = 1.0
# Rounds of buying and merging in one look, at most.
BUY_ROUNDS = 6
# A tutorial prompt or a page is answered a moment after it shows, and the next look reads what
# it led to: the tutorial's pointers and pages come up a moment after what brings them.
PROMPT_DELAY = 2.0
PROMPT_LOOK_SECONDS = 4.0
PROMPT_GAP = 0.5
# The tutorial's first loop (buy, merge, race, box, recall, merge, race) ends with this step.
# The player answers one prompt a look, as soon as a reader would: the guide's words take their
# reading time, a pointer or a told move a moment's reaction, and the next look comes once the
# game has brought up what follows (its panels slide for 0.3 s, the step window waits 0.2 s).
# The later tours are followed to their end in one look.
CORE_LOOP_LAST_STEP = 13
WORDS_PER_SECOND = 4.0
REACTION_SECONDS = 1.0
SETTLE_SECONDS = 1.5
START = "2027-01-04T09:00:00Z"

NEW_VEHICLE_PAGE = "Canvas/FullPages/UnlockedCarPage/Box/Great"
NEW_VEHICLE_PAGE_DELAY = 1.5
OFFLINE_PAGE = "Canvas/FullPages/OfflineEarningPage/Panel/CloseButton"
PAGE_BUTTONS = [
    # A new player's first start asks for consent before anything else.
    "ConsentCanvas/ConsentPage/Box/Accept",
    # The story quiz's and the rescue game's tours take the player into them; this player looks
    # and goes back to the hangar.
    "QuizCanvas/MiniGamePanel/CloseButton",
    "MiniGame/MiniGameCanvas/LeaveWindow/Box/Leave",
    "MiniGame/MiniGameCanvas/Map/ExitButton",
    "MiniGame/MiniGameCanvas/ExitButton",
    OFFLINE_PAGE,
    "Canvas/FullPages/LevelUpPage/Box/Collect",
    NEW_VEHICLE_PAGE,
    "Canvas/CongratulationPage/ConfirmButton",
]
# Where pages and windows open, and the names of the controls that close or confirm them, in the
# order a player prefers them (take what is offered, then close).
PAGE_PARENTS = ["Canvas/FullPages", "Canvas/HalfPages"]
CLOSING_NAMES = ["Collect", "Great", "ConfirmButton", "Claim", "OK", "OkButton", "CloseButton", "Close", "ExitButton",
                 "TapToClose", "No thanks", "NoThanks", "NotPurchase", "Not now", "Later"]
BUY_BUTTON = "Canvas/CurrentCarButton"
UFO = "Playfield/ParentsRepository/Ufo/UfoObject"
# Pages whose bonus the player takes for a sponsored break, and the control that plays it; the
# break lasts 3 s and the bonus comes a second after it.
AD_BUTTONS = {"UfoWindow": "Frame/Box/VideoButton", "FreeDeliveryWindow": "Box/AdsButton", "RewardBoxPage": "Box/Claim"}
AD_SECONDS = 4.5
BONUS_NAMES = {"UfoWindow": "UFO's bonus", "FreeDeliveryWindow": "free delivery", "RewardBoxPage": "reward box"}
# The store's purchase sheet lies over every page; this player buys nothing and cancels it.
STORE_SHEET = "StoreCanvas/StoreSheet"
STORE_CANCEL = STORE_SHEET + "/Box/Cancel"
SPIN_BUTTON = "Canvas/HudButtons/LuckySpinButton"
SPIN_WINDOW = "Canvas/FullPages/LuckySpinWindow"
SPIN_BY_DIAMOND = SPIN_WINDOW + "/Box/SpinByDiamond"
SPIN_DIAMONDS = 5
# The wheel turns about 4.5 s before its prize's page comes up.
SPIN_SECONDS = 5.5
PRIZE_CONFIRM = "Canvas/CongratulationPage/ConfirmButton"
# The tutorial step after the lucky spin's announcement and the UFO's tour.
TOURS_DONE_STEP = 23
SPEED_BUTTON = "Canvas/SpeedBoosterButton"
SPEED_WINDOW = "Canvas/HalfPages/SpeedXTwoWindow"
SPEED_BY_DIAMOND = SPEED_WINDOW + "/Box/3 diamonds"
SPEED_DIAMONDS = 3
# A window takes input this long after the tap that opens it.
WINDOW_SECONDS = 0.5
# The vehicle shop opens with the row of level lastFreeCar - 5 at the top of its list; offline the
# level above it (sold for a video when one can be shown) is sold for coins and is the dearest
# coin vehicle. Its buy button is tapped on the screen (the list's cells share one name): the
# top row's button centre and the rows' spacing, in pixels of the 1080x1920 screen.
SHOP_BUTTON = "Canvas/ShopButton"
SHOP_CLOSE = "Canvas/FullPages/ShopWindow/Box/Close"
SHOP_FIRST_LEVEL = 8
SHOP_ROWS_ABOVE = 5
SHOP_ROW_X, SHOP_TOP_ROW_Y, SHOP_ROW_STEP = 830, 1355, 202
SHOP_BY_VIDEO = 2
# After a visit whose purchases did not show the shop is left alone this long.
SHOP_REST_SECONDS = 60.0
QUEST_BUTTON = "Canvas/HudButtons/QuestButton"
QUEST_BADGE = QUEST_BUTTON + "/QuestNewTag"
QUEST_WINDOW = "Canvas/FullPages/QuestWindows"
CONGRATULATION_PAGE = "Canvas/CongratulationPage"
# A quest's prize below 4 diamonds is offered doubled for a video instead of by the confirm; a tap
# to close takes it once.
PRIZE_VIDEO = CONGRATULATION_PAGE + "/AdsButton"
PRIZE_CLOSE = CONGRATULATION_PAGE + "/TapToClose"
DAILY_WINDOW = "Canvas/FullPages/DailyRewardsWindow"
DAILY_BUTTON = "Canvas/HudButtons/DailyButton"
# The next daily claim opens this long after the last one (network time). The game offers it by
# itself only when a run starts, so a player who plays at the same hours every day opens the page
# when the day is up, and visits it again no sooner than the rest below.
DAILY_PERIOD_SECONDS = 24 * 60 * 60
DAILY_REST_SECONDS = 60.0
# The daily list's day may lie out of its view: a swipe over the list (screen pixels from the
# bottom left of the 1080x1920 screen, the list's middle) scrolls it, longer at each try, at most
# this many tries before the window is closed.
DAILY_TRIES = 6
DAILY_SWIPE, DAILY_SWIPE_MOST = 350, 500
DAILY_SWIPE_X, DAILY_SWIPE_Y = 540, 1075
# A visit to the quests that found nothing to claim is not made again for this long.
QUEST_REST_SECONDS = 60.0
GUIDE = "Canvas/Tutorial/DriverPack"
POINTER = "Canvas/Tutorial/ButtonHandler"
TOUR_TAPS = 4
# A racer called back is home and draggable again within this long.
RETURN_SECONDS = 7.0
TOUR_GAP = 1.0
RACE_TARGET = "Playfield/StartPoint/StartPointProbe"
TRASH = "Playfield/Trash"
XP_BAR = "Canvas/TopBar/TopStatistic/LevelBar/XpBar"
# What a merge of a level adds to the level bar, as the shipped vehicle table gives it.
CARS_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Jsons", "REPO_cars.json")
LEVELS_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Jsons",
                            "REPO_levels.json")


def parse_time(text):
    return datetime.fromisoformat(text.replace("Z", "+00:00"))


def iso(moment):
    return moment.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.%f")[:-3] + "Z"


def number(text):
    """A shown amount ("3,212", "1.5M") as a number; None when it is not one."""
    match = re.fullmatch(r"\s*([0-9][0-9,]*(?:\.[0-9]+)?)\s*([KMBT]|[a-z]{2})?\s*", text or "")
    if not match:
        return None
    return float(match.group(1).replace(",", "")) * unit_scale(match.group(2) or "")


def unit_scale(unit):
    """The game's amount units: K, M, B, T, then aa, ab, ... each a thousand times the last."""
    if unit in ("", "K", "M", "B", "T"):
        return 1000.0 ** ("", "K", "M", "B", "T").index(unit)
    return 1000.0 ** (5 + (ord(unit[0]) - ord("a")) * 26 + ord(unit[1]) - ord("a"))


class Tree:
    """The dump's object tree, looked up by path: the scene's objects and those kept across
    scenes (the store's sheet, the sponsored breaks)."""

    def __init__(self, dump):
        self.nodes = {}
        for root in dump.get("tree", []) + dump.get("kept", []):
            self._index(root, root["name"])

    def _index(self, node, path):
        self.nodes.setdefault(path, node)
        for child in node.get("children", []):
            self._index(child, f"{path}/{child['name']}")

    def shows(self, path):
        node = self.nodes.get(path)
        return bool(node and node.get("activeInHierarchy"))

    def closing_buttons(self, parents=PAGE_PARENTS, skip=()):
        """The button a player closes an open page or window by, for each one up: the first
        shown control named like a close or a confirm (for pages the bot has no rule of its own),
        other than those in `skip`."""
        buttons = []
        for parent in parents:
            for page in self.children(parent):
                if self.shows(page):
                    buttons += self.closing_button(page, skip)
        return buttons

    def closing_button(self, page, skip=()):
        """The preferred closing control of one page, as a list of at most one path."""
        found = [path for path, node in self.nodes.items()
                 if path.startswith(page + "/") and node.get("interactable") and self.shows(path)
                 and path not in skip and path.rsplit("/", 1)[1] in CLOSING_NAMES]
        found.sort(key=lambda path: CLOSING_NAMES.index(path.rsplit("/", 1)[1]))
        return found[:1]

    def covering(self, buttons, skip=()):
        """`buttons` (controls of shown pages), after the closing controls of the full pages drawn
        over the first one's page, topmost first: a tap on a covered page is not a click."""
        if not buttons:
            return buttons
        full = [page for page in self.children(PAGE_PARENTS[0]) if self.shows(page)]
        owner = next((page for page in full if buttons[0].startswith(page + "/")), None)
        if owner is None:
            return buttons
        above = [b for page in reversed(full[full.index(owner) + 1:]) for b in self.closing_button(page, skip)]
        return [b for b in above if b not in buttons] + buttons

    def children(self, path):
        return [p for p in self.nodes if p.startswith(path + "/") and "/" not in p[len(path) + 1:]]

    def pages(self):
        """The pages and windows shown."""
        return [page for parent in PAGE_PARENTS for page in self.children(parent) if self.shows(page)]

    def text(self, path):
        node = self.nodes.get(path)
        return node.get("text", "") if node else ""


@dataclass
class Board:
    """What a player reads off the screen at a look."""

    lot: int
    slots: int
    parked: dict  # slot -> level, vehicles a player may drag
    boxed: list
    racing: dict  # slot -> level
    places: int  # race places free
    coins: float
    income: float  # coins a second
    price: float
    buy_level: int
    unlocked: int  # the highest vehicle level ever made
    tutorial_step: int
    tutorial_text: str
    locked: bool
    opened: list = field(default_factory=list)  # boxes opened at this look, contents unseen
    ufo: bool = False  # a UFO flies over the board
    xp_left: float = float("inf")  # experience the level bar still lacks
    recalled: set = field(default_factory=set)  # racers called back at this look to be merged
    diamonds: float = 0
    speed_boost: bool = False  # the speed booster runs
    delivery: tuple = ()  # (slot, object path) of a landed free-delivery box
    level: int = 1  # the player level
    base_income: float = 0.0  # coins a second with the running boosters taken out
    bought: list = field(default_factory=list)  # coin purchases so far, by level
    sold_as: list = field(default_factory=list)  # how the shop sells each level
    shop: bool = False  # the shop's button shows

    @property
    def occupied(self):
        return set(self.parked) | set(self.boxed) | set(self.racing) | set(self.opened) | set(self.delivery[:1])

    def free(self):
        return [s for s in range(1, self.slots + 1) if s not in self.occupied]

    def top(self):
        levels = list(self.parked.values()) + list(self.racing.values())
        return max(levels, default=0)


def last_daily_claim(dump):
    """The network time of the last daily claim, as the dump's daily rewards give it; None before
    the first."""
    stored = (dump["state"].get("DailyRewardsManager") or {}).get("DailyRewardsTime", "")
    return parse_time(stored) if "T" in str(stored) else None


def read_board(dump):
    state, tree = dump["state"], Tree(dump)
    lot_state = state["ParkingLotManager"]
    lot = lot_state["currentParking"]
    slots = 0
    while f"ParkingLot{lot}/Slot{slots + 1}" in tree.nodes and tree.shows(f"ParkingLot{lot}/Slot{slots + 1}"):
        slots += 1
    used = {int(k): v for k, v in lot_state["usedParkingLot"].items()}
    boxed = [s for s in lot_state["carInBoxByLotIdex"] if s in used]
    racing_slots = {int(k) for k in lot_state["undraggableCarsByLotIndex"]}
    racing = {s: used[s] for s in racing_slots if s in used}
    parked = {s: v for s, v in used.items() if s not in racing_slots and s not in boxed}
    tutorial = state.get("TutorialManager") or {}
    box = (state.get("FreeDeliveryManager") or {}).get("box") or {}
    return Board(
        lot=lot,
        slots=slots,
        parked=parked,
        boxed=boxed,
        racing=racing,
        places=state["RacePathLimitationManager"]["capacity"],
        coins=state["CoinManager"]["quantity"],
        income=state["RacePathManager"]["incomePerSec"],
        price=number(tree.text(f"{BUY_BUTTON}/Price")) or float("inf"),
        buy_level=int(number(tree.text(f"{BUY_BUTTON}/Level")) or 1),
        unlocked=state["CarRepository"]["lastFreeCar"],
        tutorial_step=tutorial.get("currentTutorialId", 0),
        tutorial_text=tutorial.get("description", ""),
        locked=bool(tutorial.get("lockObject", False)),
        ufo=tree.shows(UFO),
        xp_left=xp_left(state["LevelManager"]),
        diamonds=state["DiamondManager"]["quantity"],
        speed_boost=bool(state["SpeedBoosterManager"].get("isTimerRunning")),
        delivery=(box["slotParking"], box["path"]) if box.get("isClickable") and box.get("path") else (),
        level=state["LevelManager"].get("currentLevel", 1),
        base_income=base_income(state["RacePathManager"]),
        bought=listed(state["CarRepository"].get("beingBoughtQuantity")),
        sold_as=listed(state["CarRepository"].get("enumItemState")),
        shop=tree.shows(SHOP_BUTTON),
    )


def listed(value):
    """A list the dump gives as it is or as JSON text."""
    return json.loads(value) if isinstance(value, str) else list(value or [])


def shop_price(level, bought):
    """A level's coin price after `bought` purchases: 7 % more a purchase, rounded to the whole
    coin each time, halves to the even one (the player buys no discount)."""
    price = float(LAPS_COST[level - 1])
    for _ in range(bought):
        price = float(round(price * 1.07))
    return price


def base_income(race):
    """The race's income without the earning booster (x5) and the speed booster (x2)."""
    boost = (5 if race.get("earningBoostInForce") else 1) * (2 if race.get("speedBoostInForce") else 1)
    return race["incomePerSec"] / boost


def _table(path):
    with open(path) as table:
        return json.load(table)


XP_BY_LEVEL = [row["xpEarning"] for row in _table(CARS_TABLE)]
LAPS_BY_LEVEL = [(row["coinEarning"], row["movementSpeed"]) for row in _table(CARS_TABLE)]
LAPS_COST = [row["initialCost"] for row in _table(CARS_TABLE)]
LEVEL_ROWS = _table(LEVELS_TABLE)
XP_NEEDED = [row["xpNeededToNewLevel"] for row in LEVEL_ROWS]
REWARD_COINS = [row["reward_coin"] for row in LEVEL_ROWS]


def level_row(level):
    """A player level's row, the level manager's rule past the table: the last row's coins and
    experience times (level - rows + 1), no diamonds."""
    if level <= len(LEVEL_ROWS):
        return LEVEL_ROWS[level - 1]
    factor = level - len(LEVEL_ROWS) + 1
    return {"reward_coin": LEVEL_ROWS[-1]["reward_coin"] * factor, "reward_diamond": 0}


def xp_left(level_state):
    """The experience the level bar lacks; the level manager's rule past the level table."""
    level, xp = level_state.get("currentLevel", 1), level_state.get("currentXp", 0.0)
    if level <= len(XP_NEEDED):
        needed = XP_NEEDED[level - 1]
    else:
        needed = XP_NEEDED[-1] * (level - len(XP_NEEDED) + 1)
    return needed - xp


@dataclass
class Plan:
    """The moves a look at the board decides, each at its time of play counted from the look
    (from LOAD_SECONDS on, so a run's first look is at its time of play), and when the next look
    comes."""

    moves: list = field(default_factory=list)
    at: float = LOAD_SECONDS
    seconds: float = LOOK_SECONDS
    gap: float = MOVE_GAP
    # Set when what comes next cannot be foreseen: the next look comes after the last move.
    done: bool = False
    # (time of play, moves decided then) for each look at the board.
    looks: list = field(default_factory=list)
    # Set for a look at the board itself (not at a prompt or a page): its purchases are done.
    board_look: bool = False

    def add(self, line, why):
        self.moves.append((round(self.at, 2), line, why))
        self.at += self.gap

    def look(self, at):
        """Starts the moves of a look at the board at `at` seconds of play, or once the moves
        before it are done: the look is taken (and counted) when the player's hands are free."""
        self.at = max(self.at, LOAD_SECONDS + at)
        self.looks.append([round(self.at - LOAD_SECONDS, 2), 0])

    def count(self):
        if self.looks:
            self.looks[-1][1] = len(self.moves) - sum(n for _, n in self.looks[:-1])


class Player:
    """Decides a look's moves from the board it reads."""

    def __init__(self, look_seconds=LOOK_SECONDS, ads=False):
        self.price_growth = 1.07
        # Whether the player watches a sponsored break for a bonus.
        self.ads = ads
        # How often the player looks at the board while nothing else brings the next look sooner.
        self.look_seconds = look_seconds
        # Merges planned at the last look, as (source slot, target slot, level), and the pairs the game
        # did not merge (the dragged vehicle flew back): a player who sees a drag fail tries the
        # pair the other way round, or calls the racer back first.
        self.planned, self.refused = [], set()
        self.spin_explained = False
        # When the quests were last visited without a prize to claim.
        self.quests_empty_at = None
        # The diamonds held at the last visit to the lucky spin.
        self.spun_at = None
        # The level the last shop visit bought and its purchases before the visit; when a visit's
        # purchases last did not show, and how many visits' did not.
        self.shop_due, self.shop_missed_at, self.shop_misses = None, None, 0
        # Taps on each daily claim so far, by its button and the claim before it.
        self.daily_tries = {}
        # When the player last opened the daily rewards by their button.
        self.daily_visit_at = None

    def note_refused_merges(self, board):
        for source, target, level in self.planned:
            target_level = board.parked.get(target, board.racing.get(target))
            if board.parked.get(source) == level and target_level == level:
                self.refused.add((board.lot, source, target))
        self.planned = []

    def plan(self, dump):
        board, tree = read_board(dump), Tree(dump)
        self.note_refused_merges(board)
        self.note_shop_purchases(board, dump)
        plan = Plan(seconds=self.look_seconds)
        prompt = Plan(seconds=PROMPT_LOOK_SECONDS, gap=PROMPT_GAP)
        prompt.look(PROMPT_DELAY)
        if tree.shows(STORE_SHEET):
            prompt.add(f"tap {STORE_CANCEL}", "declines the purchase")
            prompt.count()
            return board, prompt
        # A bonus offered for a sponsored break is taken; a window that comes up over the pages is
        # closed before them.
        watch = [f"{page}/{AD_BUTTONS[page.rsplit('/', 1)[1]]}" for page in tree.pages()
                 if page.rsplit("/", 1)[1] in AD_BUTTONS]
        skip = () if self.ads else set(watch)
        if self.ads and watch and tree.shows(watch[0]) and not tree.shows(GUIDE) and not tree.shows(POINTER):
            name = watch[0].split("/")[2]
            # A page drawn over the bonus (a sale that came up meanwhile) takes the taps: it is
            # closed first.
            for button in tree.covering(watch[:1])[:-1]:
                prompt.add(f"tap {button}", "closes a page")
            prompt.add(f"tap {watch[0]}", f"takes the {BONUS_NAMES[name]} for a sponsored break")
            prompt.at += AD_SECONDS
            prompt.seconds = prompt.at - LOAD_SECONDS
            prompt.count()
            return board, prompt
        # The tutorial's words or pointer lie over everything: they are answered before a claim.
        touring = tree.shows(GUIDE) or tree.shows(POINTER)
        if not touring and (claims := self.quest_claims(tree)):
            prompt.add(f"tap {claims[0]}", "claims a quest's prize")
            prompt.count()
            return board, prompt
        if tree.shows(QUEST_WINDOW) and not tree.shows(CONGRATULATION_PAGE):
            self.quests_empty_at = parse_time(dump["now"])
        if not touring and tree.shows(PRIZE_VIDEO) and not tree.shows(PRIZE_CONFIRM):
            if self.ads:
                prompt.add(f"tap {PRIZE_VIDEO}", "doubles the prize for a sponsored break")
                prompt.at += AD_SECONDS
                prompt.seconds = prompt.at - LOAD_SECONDS
            else:
                prompt.add(f"tap {PRIZE_CLOSE}", "takes the prize without the video")
            prompt.count()
            return board, prompt
        daily = [] if touring else self.daily_claims(tree)
        claim = daily and (daily[0], last_daily_claim(dump))
        if daily and self.daily_tries.get(claim, 0) < DAILY_TRIES:
            # A claim still offered after its tap was out of the list's view: the list is
            # scrolled first, by a longer swipe each time, down and up in turn.
            tries = self.daily_tries[claim] = self.daily_tries.get(claim, 0) + 1
            for button in tree.covering(daily[:1], skip)[:-1]:
                prompt.add(f"tap {button}", "closes a page")
            if tries > 1:
                reach = min(DAILY_SWIPE * (tries - 1), 2 * DAILY_SWIPE_MOST) / 2
                shift = reach if tries % 2 == 0 else -reach
                prompt.add(f"swipe {DAILY_SWIPE_X} {DAILY_SWIPE_Y + shift:.0f} {DAILY_SWIPE_X} "
                           f"{DAILY_SWIPE_Y - shift:.0f}", "scrolls the daily rewards to the day")
            prompt.add(f"tap {daily[0]}", "claims the daily reward")
            prompt.count()
            return board, prompt
        pages = tree.closing_buttons([PAGE_PARENTS[1]], skip) or tree.covering(
            [b for b in PAGE_BUTTONS if tree.shows(b)], skip)
        for button in pages or tree.closing_buttons(skip=skip):
            prompt.add(f'tap "{button}"' if " " in button else f"tap {button}",
                       "takes the offline earnings" if button == OFFLINE_PAGE else "closes a page")
        if not pages and 0 < board.tutorial_step <= CORE_LOOP_LAST_STEP:
            answer = self.answer_prompt(board, tree)
            if answer.moves:
                answer.count()
                return board, answer
        if tree.shows(GUIDE) or tree.shows(POINTER) or self.follow_prompt(board, prompt):
            self.follow_tour(prompt)
        if prompt.moves:
            prompt.count()
            return board, prompt
        if board.locked:
            # The tutorial holds the board while its next prompt comes up.
            prompt.seconds = PROMPT_LOOK_SECONDS
            return board, prompt
        if self.spend_diamonds(board, tree, prompt) or self.visit_quests(board, tree, dump, prompt) \
                or self.visit_daily(board, tree, dump, prompt) or self.visit_shop(board, dump, prompt):
            prompt.count()
            return board, prompt
        plan.look(0)
        plan.board_look = True
        if board.ufo:
            plan.add(f"tap {UFO}", "catches the UFO")
        if board.delivery:
            # Its window comes up, and the next look takes what it holds.
            plan.add(f"tap {board.delivery[1]}", "opens the free delivery")
            plan.seconds = plan.at - LOAD_SECONDS + PROMPT_DELAY
            plan.count()
            return board, plan
        # The race is filled first: a merge that makes a new vehicle or a level ends the look, and
        # long chains of them left race places free for minutes.
        for step in (self.open_boxes, self.race_free_places, self.merge, self.buy_and_merge, self.fill_race,
                     self.clear_dead_board):
            if not plan.done:
                step(board, plan)
        plan.count()
        return board, self.cover(plan)

    @staticmethod
    def cover(plan):
        """A long look's moves run past the usual time of the next look: it comes when they are
        done."""
        plan.seconds = max(plan.seconds, plan.at - LOAD_SECONDS + MOVE_GAP)
        return plan

    def buy_and_merge(self, board, plan):
        """Buys into the free slots and merges what pairs up, again while that frees slots and the
        coins last: a player with a windfall (offline earnings, a warp) spends it in one go."""
        for _ in range(BUY_ROUNDS):
            before = len(plan.moves)
            self.buy(board, plan)
            self.merge(board, plan)
            if plan.done or len(plan.moves) == before:
                return

    def spend_diamonds(self, board, tree, plan):
        """Diamonds go to the lucky spin while it is open and they pay for one (its prizes include
        hours of income), else to the speed booster when it is idle. The prize's page and the
        windows are closed by the next looks."""
        if 0 < board.tutorial_step < TOURS_DONE_STEP:
            return False  # the lucky spin's and the UFO's tours come first
        # A visit that could not spin leaves the diamonds as they were: the player goes back once
        # they have changed, and plays the board meanwhile.
        if board.diamonds >= SPIN_DIAMONDS and tree.shows(SPIN_BUTTON) and board.diamonds != self.spun_at:
            self.spun_at = board.diamonds
            plan.add(f"tap {SPIN_BUTTON}", "opens the lucky spin")
            if not self.spin_explained:
                # The first open explains the wheel in the guide's words over it, which hold the
                # wheel until they are read.
                plan.at += WINDOW_SECONDS + REACTION_SECONDS
                plan.add(f"tap {GUIDE}", "reads the lucky spin's explanation")
                self.spin_explained = True
            diamonds = board.diamonds
            # One spin after the other while the diamonds last, each prize taken as it shows.
            while diamonds >= SPIN_DIAMONDS:
                plan.at += WINDOW_SECONDS
                plan.add(f"tap {SPIN_BY_DIAMOND}", f"spins the wheel for {SPIN_DIAMONDS} diamonds")
                plan.at += SPIN_SECONDS
                plan.add(f"tap {PRIZE_CONFIRM}", "takes the spin's prize")
                diamonds -= SPIN_DIAMONDS
            plan.at += WINDOW_SECONDS
            plan.add(f"tap {SPIN_WINDOW}/Box/Close", "closes the lucky spin")
            plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS
            return True
        if board.diamonds >= SPEED_DIAMONDS and not tree.shows(SPIN_BUTTON) and not board.speed_boost \
                and tree.shows(SPEED_BUTTON):
            plan.add(f"tap {SPEED_BUTTON}", "opens the speed booster")
            plan.at += WINDOW_SECONDS
            plan.add(f'tap "{SPEED_BY_DIAMOND}"', f"doubles the race's speed for {SPEED_DIAMONDS} diamonds")
            plan.add(f"tap {SPEED_WINDOW}/Box/Close", "closes the speed booster")
            return True
        return False

    def visit_shop(self, board, dump, plan):
        """Coins that would fill every free slot with the shop's dearest coin vehicle (one level
        above the quick-buy's, by the shop's rule) go to the shop: a player holding a windfall
        buys the best it may and has room for, which pays more a slot and merges up sooner. The
        player who watches videos finds that level offered for one and buys at the quick-buy."""
        level = board.unlocked - SHOP_ROWS_ABOVE + 1
        free = len(board.free())
        now = parse_time(dump["now"])
        if self.ads or not board.shop or board.unlocked < SHOP_FIRST_LEVEL or not free \
                or (self.shop_missed_at and (now - self.shop_missed_at).total_seconds() < SHOP_REST_SECONDS) \
                or 0 < board.tutorial_step < TOURS_DONE_STEP \
                or len(board.sold_as) < level or board.sold_as[level - 1] != SHOP_BY_VIDEO:
            return False
        bought = board.bought[level - 1] if len(board.bought) >= level else 0
        price = shop_price(level, bought)
        if board.coins < free * price:
            return False
        # The list opens with level unlocked - 5 on its top row; this level is on the next.
        y = SHOP_TOP_ROW_Y - SHOP_ROW_STEP * (level - max(board.unlocked - SHOP_ROWS_ABOVE - 1, 0) - 1)
        plan.add(f"tap {SHOP_BUTTON}", "opens the shop")
        plan.at += WINDOW_SECONDS
        coins, count = board.coins, 0
        while count < free and coins >= price:
            plan.add(f"swipe {SHOP_ROW_X} {y} {SHOP_ROW_X} {y}", f"buys in the shop a level {level} for {price:,.0f}")
            coins -= price
            price = float(round(price * 1.07))
            count += 1
        plan.add(f"tap {SHOP_CLOSE}", "closes the shop")
        self.shop_due = (level, bought)
        # A look whose purchases were made in the shop: its balance after them counts as a board
        # look's does.
        board.coins, plan.board_look = coins, True
        plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS
        return True

    def note_shop_purchases(self, board, dump):
        """A visit none of whose purchases shows (a guided tour held the shop's list, or the list
        lay otherwise than the player took it to) makes the player leave the shop for a while."""
        if self.shop_due is None:
            return
        level, before = self.shop_due
        self.shop_due = None
        if (board.bought[level - 1] if len(board.bought) >= level else 0) <= before:
            self.shop_missed_at = parse_time(dump["now"])
            self.shop_misses += 1

    @staticmethod
    def quest_claims(tree):
        """The claim buttons of the open quest window, while no prize page covers them."""
        if not tree.shows(QUEST_WINDOW) or tree.shows(CONGRATULATION_PAGE):
            return []
        return sorted(path for path, node in tree.nodes.items()
                      if path.startswith(QUEST_WINDOW + "/") and path.endswith("/ClaimButton")
                      and node.get("interactable") and tree.shows(path))

    @staticmethod
    def daily_claims(tree):
        """The claim button of the day the daily-rewards window offers, while no prize page
        covers it."""
        if not tree.shows(DAILY_WINDOW) or tree.shows(CONGRATULATION_PAGE) or tree.closing_buttons([PAGE_PARENTS[1]]):
            return []
        return sorted(path for path, node in tree.nodes.items()
                      if path.startswith(DAILY_WINDOW + "/") and path.endswith("/ClaimButton")
                      and node.get("interactable") and tree.shows(path))

    def visit_quests(self, board, tree, dump, plan):
        """The quest button's badge says a prize waits: the player opens the quests, and the next
        looks claim what is ready and close the window."""
        if 0 < board.tutorial_step < TOURS_DONE_STEP or not tree.shows(QUEST_BADGE):
            return False
        now = parse_time(dump["now"])
        if self.quests_empty_at and (now - self.quests_empty_at).total_seconds() < QUEST_REST_SECONDS:
            return False
        self.quests_empty_at = None
        plan.add(f"tap {QUEST_BUTTON}", "opens the quests")
        plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS
        return True

    def visit_daily(self, board, tree, dump, plan):
        """A day has passed since the last daily claim: the player opens the daily rewards, and
        the next looks claim the day."""
        last = last_daily_claim(dump)
        if 0 < board.tutorial_step < TOURS_DONE_STEP or last is None or not tree.shows(DAILY_BUTTON):
            return False
        now = parse_time(dump["now"])
        if (now - last).total_seconds() <= DAILY_PERIOD_SECONDS:
            return False
        if self.daily_visit_at and (now - self.daily_visit_at).total_seconds() < DAILY_REST_SECONDS:
            return False
        self.daily_visit_at = now
        plan.add(f"tap {DAILY_BUTTON}", "opens the daily rewards")
        plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS
        return True

    def answer_prompt(self, board, tree):
        """One prompt of the tutorial's first loop, answered when a player would have read it."""
        if tree.shows(GUIDE):
            words = len(board.tutorial_text.split())
            answer = Plan(gap=PROMPT_GAP)
            answer.look(max(PROMPT_DELAY, REACTION_SECONDS + words / WORDS_PER_SECOND))
            answer.add(f"tap {GUIDE}", "reads the guide's words")
        else:
            answer = Plan(gap=PROMPT_GAP)
            answer.look(REACTION_SECONDS)
            if tree.shows(POINTER):
                answer.add(f"tap {POINTER}", "taps the control the tutorial points at")
            elif not self.follow_prompt(board, answer):
                return answer
            elif answer.moves[-1][2] == "the tutorial's merge":
                # The merge makes a new level: its page comes up and is closed as in play.
                answer.at += NEW_VEHICLE_PAGE_DELAY
                answer.add(f"tap {NEW_VEHICLE_PAGE}", "closes the new vehicle's page")
        answer.seconds = answer.moves[-1][0] - LOAD_SECONDS + SETTLE_SECONDS
        return answer

    @staticmethod
    def follow_tour(plan):
        """Reads the guide's words and taps what the pointer shows, as each comes up.

        A tour runs several prompts in a row and a quit in the middle of one starts the tour
        again, so the look follows it to its end: the words and the pointer are tapped in turn
        while they show (a tap on one that does not show is refused and changes nothing)."""
        for _ in range(TOUR_TAPS):
            plan.at += TOUR_GAP
            plan.add(f"tap {GUIDE}", "reads the guide's words")
            plan.at += TOUR_GAP
            plan.add(f"tap {POINTER}", "taps the control the tutorial points at")
        plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS

    def follow_prompt(self, board, plan):
        """Does what the tutorial's words ask, as a player reading them would."""
        text = board.tutorial_text if board.tutorial_step else ""
        if told := re.search(r"slot (\d+) onto (?:the one in )?slot (\d+)", text):
            plan.add(f"drag {self.slot(board, told[1])} {self.slot(board, told[2])}", "the tutorial's merge")
        elif (told := re.search(r"slot (\d+) onto the race", text)) and int(told[1]) in board.parked:
            plan.add(f"drag {self.car(board.parked[int(told[1])])} {RACE_TARGET}", "the tutorial's race")
        elif told := re.search(r"Tap slot (\d+)", text):
            plan.add(f"tap {self.slot(board, told[1])}", "the tutorial's recall")
        elif "Tap the UFO" in text and board.ufo:
            plan.add(f"tap {UFO}", "the tutorial's UFO")
        elif "box has landed" in text and board.boxed:
            plan.add(f"tap {self.slot(board, board.boxed[0])}", "the tutorial's box")
        elif "Send your new vehicle to the race" in text and board.parked:
            s = max(board.parked, key=lambda k: (board.parked[k], -k))
            plan.add(f"drag {self.car(board.parked[s])} {RACE_TARGET}", "the tutorial's race")
        else:
            return False
        return True

    @staticmethod
    def car(level):
        # While the tutorial points the way, a vehicle is taken by its picture (a press on the
        # slot under it is not a press on the vehicle); the tutorial's boards hold one per level.
        return f"Playfield/ParentsRepository/InstantiatedCarsInParking/Car{level}"

    @staticmethod
    def slot(board, index):
        return f"ParkingLot{board.lot}/Slot{index}"

    def open_boxes(self, board, plan):
        for s in sorted(board.boxed):
            plan.add(f"tap {self.slot(board, s)}", "opens a box")
        # What a box holds shows once it is open: its slot stays taken, and the next look
        # merges what it held.
        board.opened, board.boxed = board.boxed, []

    def merge(self, board, plan):
        """Lowest pairs first, each result merged again when its pair waits. A parked vehicle
        merges onto a racer of its level too (the racer races on at the new level)."""
        while True:
            by_level = {}
            for s, level in sorted(board.parked.items()):
                by_level.setdefault(level, []).append(s)
            racers = {level: s for s, level in sorted(board.racing.items(), reverse=True)}
            pairs = [level for level, slots in sorted(by_level.items()) if len(slots) >= 2 or level in racers]
            if not pairs:
                return
            level = pairs[0]
            if level in racers:
                source, target = by_level[level][0], racers[level]
                if (board.lot, source, target) in self.refused:
                    # The drag onto this racer failed before: it comes back, and the next look
                    # merges the pair the other way round.
                    plan.add(f"tap {self.slot(board, target)}", f"calls a level {level} back to merge")
                    self.wait_for_return(board, plan, target)
                    return
                board.racing[target] = level + 1
            else:
                source, target = by_level[level][1], by_level[level][0]
                if (board.lot, source, target) in self.refused:
                    source, target = target, source
                board.parked[target] = level + 1
            plan.add(f"drag {self.slot(board, source)} {self.slot(board, target)}", f"merges two level {level}")
            self.planned.append((source, target, level))
            del board.parked[source]
            board.xp_left -= XP_BY_LEVEL[min(level, board.unlocked) - 1]
            if board.xp_left <= 0 and level + 1 <= board.unlocked:
                # The merge fills the level bar: the lot is rebuilt for the next level and its page
                # holds the board, so the next look reads the new lot.
                plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS
                plan.done = True
                return
            if level + 1 > board.unlocked:
                # A new vehicle: its page comes up and is closed, and what follows it (a level-up
                # page, a tour) is seen by the next look before anything more is done.
                board.unlocked = level + 1
                plan.at += NEW_VEHICLE_PAGE_DELAY
                plan.add(f"tap {NEW_VEHICLE_PAGE}", f"closes the level {level + 1} vehicle's page")
                plan.seconds = plan.at - LOAD_SECONDS + PROMPT_LOOK_SECONDS
                plan.done = True
                return

    def buy(self, board, plan):
        while board.free() and board.coins >= board.price:
            s = board.free()[0]
            plan.add(f"tap {BUY_BUTTON}", f"buys a level {board.buy_level} for {board.price:,.0f}")
            board.coins -= board.price
            board.price = round(board.price * self.price_growth)
            board.parked[s] = board.buy_level

    def race_free_places(self, board, plan):
        """Free race places take the best parked vehicles that have no pair to merge with, parked
        or racing (a pair merges first, and two racers of a level would be called back)."""
        def singles(b):
            levels = list(b.parked.values()) + list(b.racing.values())
            return {k for k, v in b.parked.items() if levels.count(v) == 1}

        self.race_best(board, plan, singles)

    def race_best(self, board, plan, candidates):
        """Fills the free race places one at a time with the best of the parked slots that
        `candidates(board)` gives."""
        while board.places > 0 and (waiting := candidates(board)):
            s = max(waiting, key=lambda k: (board.parked[k], -k))
            plan.add(f"drag {self.slot(board, s)} {RACE_TARGET}", f"races a level {board.parked[s]}")
            board.racing[s] = board.parked.pop(s)
            board.places -= 1

    def fill_race(self, board, plan):
        # Two racers of one level: one comes back, and the next look merges it onto the other.
        seen = {}
        for s, level in sorted(board.racing.items()):
            if level in seen:
                plan.add(f"tap {self.slot(board, s)}", f"calls a level {level} back to merge")
                board.parked[s] = board.racing.pop(s)
                board.places += 1
                board.recalled.add(s)
                return
            seen[level] = s
        # A full race keeps its best: the weakest racer makes way for a better parked vehicle.
        waiting = {k: v for k, v in board.parked.items() if k not in board.recalled}
        if board.places == 0 and board.racing and waiting:
            weakest = min(board.racing, key=lambda k: (board.racing[k], k))
            if board.racing[weakest] < max(waiting.values()):
                plan.add(f"tap {self.slot(board, weakest)}", f"calls a level {board.racing[weakest]} back")
                board.parked[weakest] = board.racing.pop(weakest)
                board.places += 1
        self.race_best(board, plan, lambda b: set(b.parked) - b.recalled)

    @staticmethod
    def wait_for_return(board, plan, slot):
        """A racer called back flies home along the path: the next look comes once it has landed
        and merges it, on the board as the game shows it."""
        board.parked[slot] = board.racing.pop(slot)
        board.places += 1
        plan.at += RETURN_SECONDS
        plan.seconds = plan.at - LOAD_SECONDS
        plan.done = True

    def clear_dead_board(self, board, plan):
        if board.free() or not board.parked or plan.moves:
            return
        s = min(board.parked, key=lambda k: (board.parked[k], k))
        plan.add(f"drag {self.slot(board, s)} {TRASH}", f"throws away a level {board.parked[s]}")
        # The freed slot is bought into at once: left free, the next box takes it, and a box of the
        # level just thrown away leaves the board as dead as before.
        del board.parked[s]
        self.buy_and_merge(board, plan)


@dataclass
class Turn:
    """A look at the board and the moves it decided, up to the next look."""

    played: float  # minutes of play before it
    board: Board
    plan: Plan
    refused: list
    earned: float  # coins earned in all, at its end
    top: int  # the top vehicle level at its end
    entry: "Entry" = None  # where its coins and diamonds came from
    day: float = 0.0  # the long schedule's day at its end


# Seconds between 1900 (the network clock's epoch) and 1970.
NTP_EPOCH_OFFSET = 2208988800


class LoopbackTime:
    """A network-time server on 127.0.0.1 for an online game: every request is answered with
    the time `now()` gives, so the game's network clock reads the bot's device clock."""

    def __init__(self, now):
        self.now = now
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.settimeout(0.2)
        self.port = self.socket.getsockname()[1]
        self.requests = 0
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    @staticmethod
    def reply(moment):
        """A 48-byte server reply (version 4, mode 4, stratum 2) carrying `moment`."""
        seconds = moment.timestamp() + NTP_EPOCH_OFFSET
        whole = int(seconds)
        packet = bytearray(48)
        packet[0], packet[1] = (4 << 3) | 4, 2
        packet[40:48] = struct.pack("!II", whole, int((seconds - whole) * 2 ** 32) & 0xFFFFFFFF)
        return bytes(packet)

    def _serve(self):
        while self.running:
            try:
                _, client = self.socket.recvfrom(512)
            except socket.timeout:
                continue
            except OSError:
                return
            self.requests += 1
            self.socket.sendto(self.reply(self.now()), client)

    def close(self):
        self.running = False
        self.thread.join()
        self.socket.close()


class Game:
    """Drives the real executable on one data folder: a run of it is a session of play, fed
    its moves a look at a time on standard input, and each look reads the state dump the game
    writes at its time. Online, the game asks the bot's loopback time server for network time."""

    def __init__(self, exe, data_dir, start, seed=None, online=False, resources=None, keep_work=False):
        self.exe, self.data_dir, self.now = exe, data_dir, parse_time(start)
        self.resources = resources
        # Offline, the game shows no sponsored breaks.
        self.online = online
        self.seed, self.runs = seed, 0
        # The runs' standard error and state dumps; removed by `close` unless kept.
        self.work = tempfile.mkdtemp(prefix="hangar-bot-")
        self.keep_work = keep_work
        self.time = LoopbackTime(lambda: self.now) if online else None
        self.process = self.errors = None
        self.errors_read = 0
        # The time of play of the run at the last look.
        self.at = 0.0

    def start(self):
        """Starts a run at the device clock `now`; returns its first look's dump, taken when the
        main scene takes input."""
        args = [self.exe, "--headless", "--data-dir", self.data_dir, "--now", iso(self.now),
                "--script", "-"] + (["--ntp", f"127.0.0.1:{self.time.port}"] if self.online else ["--offline"])
        if self.resources:
            args += ["--resources", self.resources]
        if self.seed is not None:
            # Each run draws from its own seed, as each start of the game does.
            args += ["--seed", str((self.seed + self.runs) % 2 ** 32)]
        self.runs += 1
        self.errors = open(os.path.join(self.work, "stderr.txt"), "w+")
        self.errors_read = 0
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, text=True, bufsize=1)
        self.at = 0.0
        return self.look(Plan(moves=[], seconds=0))[0]

    def look(self, plan):
        """Plays the plan's moves from the last look on and returns the next look's dump and the
        moves the game refused."""
        base = self.at - LOAD_SECONDS
        lines = [f"{base + t:.3f} {line}\n" for t, line, _ in plan.moves]
        self.at = max(self.at + plan.seconds, base + plan.moves[-1][0] if plan.moves else 0.0, LOAD_SECONDS)
        dump_path = os.path.join(self.work, "dump.json")
        lines.append(f"{self.at:.3f} dump {dump_path}\n")
        self.process.stdin.write("".join(lines))
        self.process.stdin.flush()
        while True:
            answer = self.process.stdout.readline()
            if not answer:
                self.process.wait()
                raise RuntimeError(f"the game exited {self.process.returncode}: {self.new_errors().strip()}")
            if answer.strip() == f"dumped {dump_path}":
                break
        with open(dump_path) as dump_file:
            dump = json.load(dump_file)
        self.now = parse_time(dump["now"])
        blind = (f"no object to tap at '{GUIDE}'", f"no object to tap at '{POINTER}'")
        refused = [line for line in self.new_errors().splitlines()
                   if line.startswith("warning: script:") and not line.endswith(blind)]
        return dump, refused

    def new_errors(self):
        self.errors.flush()
        self.errors.seek(self.errors_read)
        text = self.errors.read()
        self.errors_read = self.errors.tell()
        return text

    def stop(self):
        """Ends a run at once, without its save."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def quit(self):
        """The player closes the game: the end of its script quits it, and it saves."""
        self.process.stdin.close()
        code = self.process.wait()
        self.process.stdout.close()
        if code != 0:
            raise RuntimeError(f"the game exited {code}: {self.new_errors().strip()}")
        self.errors.close()

    def close(self):
        """Ends a run still going and removes the work folder (unless kept); stops the time server."""
        self.stop()
        for stream in (self.errors, self.process and self.process.stdout, self.process and self.process.stdin):
            if stream and not stream.closed:
                stream.close()
        if self.time:
            self.time.close()
            self.time = None
        if self.keep_work:
            print(f"the bot's work folder is kept: {self.work}", file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)


# Where the coins and diamonds came from. The race's pay is read off its income (the boosters'
# share goes to what granted them); a lump a look brought is put down to what the look did.
COIN_SOURCES = ["races", "offline earnings", "level rewards", "spins", "daily rewards", "UFO", "warps",
                "reward boxes", "deliveries", "speed boosts for diamonds", "trash refunds", "other"]
# The events whose look may bring a lump of coins beside the race's pay.
COIN_LUMPS = ("spins", "daily rewards", "warps", "reward boxes", "deliveries", "trash refunds")
# Prizes paid in time: hours of income or minutes of a booster.
TIME_PRIZES = ("spins", "daily rewards", "UFO", "warps", "reward boxes")
DIAMOND_SOURCES = ["level rewards", "quests", "spins", "daily rewards", "reward boxes", "tutorial", "other"]
DIAMOND_SINKS = ["spins", "speed boosts", "other"]
# What the congratulation page pays on its confirm, by its state in the dump.
CONGRATULATION_SOURCES = {1: "spins", 2: "warps", 3: "quests", 6: "deliveries", 10: "reward boxes"}
# What granted the earning booster, by its `getBy`, when no move of the look says.
EARNING_GRANTS = {1: "spins", 2: "UFO"}
EARNING_BOOST, SPEED_BOOST = 5, 2


@dataclass
class Entry:
    """What one look at the board brought, up to the next look."""

    played: float  # minutes of play at its end
    coins: dict
    diamonds_in: dict
    diamonds_out: dict


class Ledger:
    """Puts every coin and diamond a look brought down to its source."""

    def __init__(self):
        # Known payments the balances have not shown yet, oldest first, as [source, amount]: a
        # level's page pays when it closes, the offline earnings a moment after their page. Each
        # is booked as it shows, so one a run ends before is not booked at all.
        self.coins_due, self.diamonds_due = [], []
        # What granted the running earning and speed boosters.
        self.boost_source = {"earning": "other", "speed": "other"}

    @staticmethod
    def settle(due, amount, booked):
        """Books what of `amount` the payments due explain, oldest first; returns the rest."""
        while amount > 0 and due:
            source, owed = due[0]
            paid = min(amount, owed)
            booked[source] += paid
            amount -= paid
            due[0][1] -= paid
            if due[0][1] <= 0:
                due.pop(0)
        return amount

    def used(self, plan, refused):
        return [(line, why) for _, line, why in plan.moves
                if not any(line.split(" ", 1)[1].strip('"') in r for r in refused)]

    @staticmethod
    def event(moves, before):
        """The source a look's lump is put down to: the first move that pays one."""
        congratulation = before["state"].get("CongratulatonManeger") or {}
        for line, why in moves:
            if why.startswith(("spins the wheel", "takes the spin's prize")):
                return "spins"
            if why.startswith("takes the UFO's bonus"):
                return "UFO"
            if why.startswith("takes the reward box"):
                return "reward boxes"
            if why.startswith("doubles the race's speed"):
                return "speed boosts for diamonds"
            if why.startswith("throws away"):
                return "trash refunds"
            if "DailyRewards" in line:
                return "daily rewards"
            if any(page in line for page in (PRIZE_CONFIRM, PRIZE_VIDEO, PRIZE_CLOSE)) and congratulation.get("pageUp"):
                # The tutorial's pages hand out its own gifts.
                if 0 < (before["state"].get("TutorialManager") or {}).get("currentTutorialId", 0) < TOURS_DONE_STEP:
                    return "tutorial"
                return CONGRATULATION_SOURCES.get(congratulation.get("state"), "other")
        return None

    def turn(self, before, plan, refused, after, played):
        """Books the look from the dump `before` it to the dump `after` it."""
        moves = self.used(plan, refused)
        s0, s1 = before["state"], after["state"]
        seconds = max(0.0, (parse_time(after["now"]) - parse_time(before["now"])).total_seconds())
        coins = dict.fromkeys(COIN_SOURCES, 0.0)
        gained = dict.fromkeys(DIAMOND_SOURCES, 0.0)
        spent = dict.fromkeys(DIAMOND_SINKS, 0.0)
        event = self.event(moves, before)
        # Known payments: the rewards of the levels reached (each level's page pays them once, when
        # it closes, in this look or a later one) and the offline earnings taken.
        for level in range(s0["LevelManager"]["currentLevel"] + 1, s1["LevelManager"]["currentLevel"] + 1):
            row = level_row(level)
            self.coins_due.append(["level rewards", row["reward_coin"]])
            if row["reward_diamond"]:
                self.diamonds_due.append(["level rewards", row["reward_diamond"]])
        for line, why in moves:
            if why == "takes the offline earnings":
                prize = (s0.get("OfflineEarningManager") or {}).get("prize", 0.0)
                self.coins_due.append(["offline earnings", prize])
        # The race pays its income; the boosters' share of it goes to what granted them.
        race = s0["RacePathManager"]
        earning_on, speed_on = bool(race.get("earningBoostInForce")), bool(race.get("speedBoostInForce"))
        paid = race["incomePerSec"] * seconds
        delta = s1["CoinManager"]["totalCoinEarnednew"] - s0["CoinManager"]["totalCoinEarnednew"]
        rest = delta - paid
        # A look that earned less than the income says (the race stood during a sponsored break)
        # shares out what it earned.
        raced = max(0.0, min(paid, delta))
        base = raced / ((EARNING_BOOST if earning_on else 1) * (SPEED_BOOST if speed_on else 1))
        speed_share = base * (SPEED_BOOST - 1) if speed_on else 0.0
        earning_share = raced - base - speed_share
        coins[self.boost_source["speed"]] += speed_share
        coins[self.boost_source["earning"]] += earning_share
        rest = self.settle(self.coins_due, rest, coins)
        if rest > 0 and event in COIN_LUMPS:
            coins[event] += rest
        # Whatever the look's known payments and its event do not explain is the race's.
        coins["races"] = delta - sum(v for k, v in coins.items() if k != "races")
        for booster, key in (("earning", "EarningBoosterManager"), ("speed", "SpeedBoosterManager")):
            if (s1.get(key) or {}).get("remainingTime", 0) > (s0.get(key) or {}).get("remainingTime", 0) + 1:
                granted = event if event in COIN_SOURCES else None
                if booster == "earning" and not granted:
                    granted = EARNING_GRANTS.get((s1.get(key) or {}).get("getBy"))
                self.boost_source[booster] = granted or "other"
        # Diamonds: what the moves spent, and what came beyond the level rewards.
        for line, why in moves:
            if why.startswith("spins the wheel"):
                spent["spins"] += SPIN_DIAMONDS
            elif why.startswith("doubles the race's speed"):
                spent["speed boosts"] += SPEED_DIAMONDS
        change = s1["DiamondManager"]["quantity"] - s0["DiamondManager"]["quantity"]
        unexplained = self.settle(self.diamonds_due, change + sum(spent.values()), gained)
        if unexplained > 0:
            gained[event if event in DIAMOND_SOURCES else "other"] += unexplained
        elif unexplained < 0:
            spent["other"] -= unexplained
        return Entry(played, coins, gained, spent)


def earned(dump):
    return dump["state"]["CoinManager"]["totalCoinEarnednew"]


def pace_row(minute, dump, turns):
    """The pace at `minute`: income is what the race paid over the minute before it."""
    state, board = dump["state"], read_board(dump)
    before = [t.earned for t in turns if t.played + t.plan.seconds / 60 <= minute - 1 + 1e-9]
    return {
        "minute": minute,
        "top": board.top(),
        "level": state["LevelManager"]["currentLevel"],
        "coins": state["CoinManager"]["quantity"],
        "income_per_min": earned(dump) - (before[-1] if before else 0),
        "tutorial": board.tutorial_step,
    }


def play(exe, minutes, marks, data_dir, start=START, look_seconds=LOOK_SECONDS, seed=None, ads=False,
         resources=None, keep_work=False):
    """Plays `minutes` of the game in one run; returns the pace rows at `marks` and the turns."""
    game = Game(exe, data_dir, start, seed, online=ads, resources=resources, keep_work=keep_work)
    player, ledger = Player(look_seconds, ads), Ledger()
    try:
        dump = game.start()
        played, rows, turns, pending = 0.0, [], [], sorted(marks)
        while played < minutes:
            board, plan = player.plan(dump)
            before = dump
            dump, refused = game.look(plan)
            turns.append(Turn(played, board, plan, refused, earned(dump), read_board(dump).top()))
            played += plan.seconds / 60
            turns[-1].entry = ledger.turn(before, plan, refused, dump, played)
            while pending and played >= pending[0] - 1e-9:
                rows.append(pace_row(pending.pop(0), dump, turns))
        game.quit()
    finally:
        game.close()
        print_shop_misses(player)
    return rows, turns


# The long schedule: three sessions a day, starting at these hours, each a run of the game.
SESSION_MINUTES = 15
SESSION_HOURS = (8, 13, 20)


def play_days(exe, days, data_dir, seed=None, ads=False, resources=None, out=sys.stdout, keep_work=False):
    """Plays the long schedule: three 15-minute sessions a day, the game closed in between, so
    each return pays the offline earnings and boxes. Returns, for each top vehicle level, the
    wall-clock day and the minutes of play at which it was first seen, and the turns."""
    day0 = parse_time(START).replace(hour=0, minute=0, second=0, microsecond=0)
    starts = [day0 + timedelta(days=d, hours=h) for d in range(days) for h in SESSION_HOURS]
    game = Game(exe, data_dir, iso(starts[0]), seed, online=ads, resources=resources, keep_work=keep_work)
    player, ledger = Player(ads=ads), Ledger()
    reached, turns = {}, []
    try:
        play_sessions(game, player, ledger, starts, day0, reached, turns, out)
    except KeyboardInterrupt:
        # Stopped from outside (an interrupt or a terminate): the days played so far are reported.
        print(f"stopped after {len(turns)} looks", file=out, flush=True)
    finally:
        game.close()
        print_shop_misses(player)
    return reached, turns


def print_shop_misses(player):
    if player.shop_misses:
        print(f"shop visits whose purchases did not show: {player.shop_misses}", file=sys.stderr)


def play_sessions(game, player, ledger, starts, day0, reached, turns, out):
    played = 0.0
    for start in starts:
        game.now = max(game.now, start)
        dump = game.start()
        session_end = played + SESSION_MINUTES
        while played < session_end:
            board, plan = player.plan(dump)
            before = dump
            dump, refused = game.look(plan)
            top = read_board(dump).top()
            turns.append(Turn(played, board, plan, refused, earned(dump), top))
            played += plan.seconds / 60
            turns[-1].entry = ledger.turn(before, plan, refused, dump, played)
            turns[-1].day = (game.now - day0).total_seconds() / 86400
            day = (game.now - day0).total_seconds() / 86400
            for level in range(2, top + 1):
                reached.setdefault(level, (day, played, state_level(dump)))
        game.quit()
        state = dump["state"]
        if read_board(dump).top() >= len(XP_BY_LEVEL):
            break  # the last vehicle is made
        if start.hour == SESSION_HOURS[-1]:
            print(f"day {(start - day0).days + 1:>3}: top level {read_board(dump).top():>3}, player level "
                  f"{state['LevelManager']['currentLevel']:>3}, coins {state['CoinManager']['quantity']:,.0f}, "
                  f"{played / 60:.1f} h played", file=out, flush=True)


def reward_minutes(turns):
    """Each player level's coin reward in minutes of the race's own income (boosters taken out)
    when it came: {level: minutes}, from the levels seen reached between two looks."""
    worth = {}
    for before, turn in zip(turns, turns[1:]):
        if turn.board.level <= before.board.level or before.board.base_income <= 0:
            continue
        for level in range(before.board.level + 1, turn.board.level + 1):
            if level <= len(REWARD_COINS):
                worth[level] = REWARD_COINS[level - 1] / (before.board.base_income * 60)
    return worth


def print_reward_minutes(turns, out=sys.stdout):
    worth = reward_minutes(turns)
    print("\nlevel rewards in minutes of the race's income without boosters when reached (least, median and "
          "most of each ten):",
          file=out)
    for first in range(1, max(worth, default=0) + 1, 10):
        band = sorted(v for k, v in worth.items() if first <= k < first + 10)
        if band:
            print(f"  levels {first:>3}-{first + 9:<3} {band[0]:6.1f} {band[len(band) // 2]:7.1f} {band[-1]:9.1f}",
                  file=out)


def state_level(dump):
    return dump["state"]["LevelManager"]["currentLevel"]


def report_long(reached, out=sys.stdout):
    """The long schedule's curve: the day each fifth level came, and how the play a stretch of ten
    levels took compares with the ten before it."""
    print(f"\n{len(SESSION_HOURS)} sessions of {SESSION_MINUTES} min a day, offline earnings between them", file=out)
    print("top level    day   hours played   player level   play for these ten   against the ten before", file=out)
    for level in sorted(reached):
        if level % 5 and level != max(reached):
            continue
        day, played, player_level = reached[level]
        stretch = ratio = ""
        if level >= 20 and level % 10 == 0 and level - 10 in reached:
            span = played - reached[level - 10][1]
            stretch = f"{span / 60:.1f} h"
            if level - 20 in reached:
                before = reached[level - 10][1] - reached[level - 20][1]
                ratio = f"x{span / before:.2f}" if before > 0 else ""
        print(f"{level:>9}  {day:>5.1f}  {played / 60:>13.1f}  {player_level:>13}  {stretch:>19}  {ratio:>23}",
              file=out)


def idle_stretches(turns, until_minute):
    """Stretches in which the player looked at the board and found nothing to do, as (start
    minute, seconds): a look that decided no move leaves the player idle until the next look."""
    looks = [(t.played * 60 + at, n) for t in turns for at, n in t.plan.looks]
    looks.append((turns[-1].played * 60 + turns[-1].plan.seconds, 1) if turns else (0, 1))
    stretches, start = [], None
    for (at, moves), (next_at, _) in zip(looks, looks[1:]):
        if at >= until_minute * 60:
            break
        if moves == 0 and start is None:
            start = at
        if moves and start is not None:
            stretches.append((start / 60, at - start))
            start = None
        if start is not None and next_at >= until_minute * 60:
            stretches.append((start / 60, next_at - start))
            start = None
    return stretches


USES = [
    ("lucky spins for diamonds", "spins the wheel"),
    ("speed boosts for diamonds", "doubles the race's speed"),
    ("UFOs caught", "catches the UFO"),
    ("UFO bonuses taken for a sponsored break", "takes the UFO's bonus"),
    ("free deliveries taken for a sponsored break", "takes the free delivery"),
    ("reward boxes taken for a sponsored break", "takes the reward box"),
    ("vehicles bought in the shop", "buys in the shop"),
    ("boxes opened", "opens a box"),
    ("vehicles thrown away on a full board of single levels", "throws away"),
    ("offline earnings taken", "takes the offline earnings"),
]


def print_uses(turns, out=sys.stdout):
    """How often the player used each feature: moves the game took (a refused tap is not a use)."""
    print("\nwhat the player used:", file=out)
    for label, starts in USES:
        count = sum(1 for t in turns for _, line, why in t.plan.moves
                    if why.startswith(starts) and not any(line.split(" ", 1)[1].strip('"') in r for r in t.refused))
        print(f"  {label}: {count}", file=out)
    spins, minutes = spin_minutes(turns)
    if spins:
        print(f"  the spins paid {minutes:,.0f} minutes of income in all, {minutes / spins:.1f} a turn", file=out)


def ledger_totals(turns, first, last, by_day=False):
    """The coins and diamonds of the looks that ended after minute `first` of play and by minute
    `last` (with `by_day`, after and by those days of the long schedule), and the diamond spins
    among them."""
    coins = dict.fromkeys(COIN_SOURCES, 0.0)
    gained, spent = dict.fromkeys(DIAMOND_SOURCES, 0.0), dict.fromkeys(DIAMOND_SINKS, 0.0)
    spins = 0
    for t in turns:
        if t.entry is None or not first < (t.day if by_day else t.entry.played) <= last:
            continue
        for table, part in ((coins, t.entry.coins), (gained, t.entry.diamonds_in), (spent, t.entry.diamonds_out)):
            for key, value in part.items():
                table[key] += value
        spins += round(t.entry.diamonds_out["spins"] / SPIN_DIAMONDS)
    return coins, gained, spent, spins


def time_prize_shares(coins):
    """The time prizes' share of the coins: of all of them, and of those beside the offline
    earnings."""
    total = sum(coins.values())
    prizes = sum(coins[k] for k in TIME_PRIZES)
    beside = total - coins["offline earnings"]
    return (prizes / total if total > 0 else 0.0), (prizes / beside if beside > 0 else 0.0)


def print_ledger(turns, stretches, by_day=False, out=sys.stdout):
    """Coins by source, diamonds by source and sink, for each (label, first, last) stretch of
    minutes of play (or days of the long schedule)."""
    rows = [(label, *ledger_totals(turns, first, last, by_day)) for label, first, last in stretches]
    width = max(10, *(len(label) + 1 for label, *_ in rows))
    head = "".join(f"{label:>{width}}" for label, *_ in rows)
    print(f"\ncoins earned by source, in % of the stretch's coins:\n{'':<26}{head}", file=out)
    for source in COIN_SOURCES:
        if any(r[1][source] for r in rows):
            cells = "".join(f"{100 * r[1][source] / max(sum(r[1].values()), 1e-9):>{width}.1f}" for r in rows)
            print(f"  {source:<24}{cells}", file=out)
    print(f"  {'coins in all':<24}" + "".join(f"{sum(r[1].values()):>{width}.3g}" for r in rows), file=out)
    for k, label in ((0, "time prizes, % of all"), (1, "time prizes, % w/o offline")):
        print(f"  {label:<24}" + "".join(f"{100 * time_prize_shares(r[1])[k]:>{width}.1f}" for r in rows), file=out)
    print(f"\ndiamonds earned by source and spent by sink:\n{'':<26}{head}", file=out)
    for title, index, names in (("earned", 2, DIAMOND_SOURCES), ("spent", 3, DIAMOND_SINKS)):
        for name in names:
            if any(r[index][name] for r in rows):
                print(f"  {title + ': ' + name:<24}" + "".join(f"{r[index][name]:>{width}.0f}" for r in rows),
                      file=out)
    print(f"  {'diamond spins':<24}" + "".join(f"{r[4]:>{width}}" for r in rows), file=out)


# After this minute of play the balance after a look's purchases is weighed against the
# quick-buy price.
COINS_MATTER_FROM = 20
COINS_MATTER_PRICES = 30


def coins_matter(turns, first=COINS_MATTER_FROM, last=float("inf")):
    """(looks at the board after minute `first` whose balance after the purchases stayed below
    30 quick-buy prices, all such looks)."""
    looks = [t for t in turns if t.plan.board_look and first <= t.played < last and t.board.price < float("inf")]
    below = sum(1 for t in looks if t.board.coins < COINS_MATTER_PRICES * t.board.price)
    return below, len(looks)


def print_coins_matter(turns, out=sys.stdout):
    below, looks = coins_matter(turns)
    share = 100 * below / looks if looks else 0.0
    print(f"\nafter minute {COINS_MATTER_FROM}: the balance after the purchases was below {COINS_MATTER_PRICES} "
          f"quick-buy prices at {below} of {looks} looks ({share:.0f} %)", file=out)


def spin_minutes(turns):
    """What the lucky spin's turns paid, as (turns, minutes of the income at the time): the coins
    a look that spun earned beyond its race's pay. The wheel's odds give about 39 minutes of
    income a turn, most of it from its rare day of income."""
    spins = minutes = 0
    for before, turn in zip(turns, turns[1:]):
        spun = sum(1 for _, _, why in turn.plan.moves if why.startswith("spins the wheel"))
        if not spun or turn.board.income <= 0:
            continue
        paid = turn.earned - before.earned - turn.board.income * turn.plan.seconds
        spins += spun
        minutes += max(0.0, paid) / (turn.board.income * 60)
    return spins, minutes


def report(rows, turns, out=sys.stdout, look_seconds=LOOK_SECONDS):
    print("minute  top level  player level          coins   earned/min  tutorial step", file=out)
    for row in rows:
        print(f"{row['minute']:>6}  {row['top']:>9}  {row['level']:>12}  {row['coins']:>13,.0f}"
              f"  {row['income_per_min']:>11,.0f}  {row['tutorial']:>13}", file=out)
    firsts = {}
    for t in turns:
        for level in range(2, t.top + 1):
            firsts.setdefault(level, t.played + t.plan.seconds / 60)
    print("\ntop level first seen at minute: " +
          ", ".join(f"{level} at {firsts[level]:.1f}" for level in (5, 8, 10, 15, 20) if level in firsts), file=out)
    loop_end = next((t.played for t in turns
                     if t.board.tutorial_step > CORE_LOOP_LAST_STEP or t.board.tutorial_step == 0), None)
    print(f"\nthe tutorial's first loop ended at minute {loop_end:.2f}" if loop_end is not None
          else "\nthe tutorial's first loop did not end", file=out)
    print(f"\nnothing to do in the first ten minutes (the board is looked at every {look_seconds:.0f} s):",
          file=out)
    stretches = idle_stretches(turns, 10)
    for start, seconds in stretches:
        print(f"  from minute {start:.2f} for {seconds:.0f} s", file=out)
    if not stretches:
        print("  never", file=out)
    refused = [(t.played, line) for t in turns for line in t.refused]
    print("\nrefused moves:", file=out)
    for played, line in refused:
        print(f"  minute {played:.2f}: {line}", file=out)
    if not refused:
        print("  none", file=out)
    print_uses(turns, out)
    marks = [0] + [row["minute"] for row in rows]
    stretches = [(f"{a:g}-{b:g} min", a, b) for a, b in zip(marks, marks[1:])]
    print_ledger(turns, stretches + [(f"0-{marks[-1]:g} min", 0, marks[-1])], out=out)
    print_coins_matter(turns, out)


# The long schedule's stretches, in days.
LONG_STRETCHES = [("day 1", 0, 1), ("days 2-10", 1, 10), ("days 11-30", 10, 30), ("days 31-60", 30, 60),
                  ("days 61-120", 60, 120), ("all days", 0, 10 ** 6)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--at", default="2,5,10,20,30,60")
    parser.add_argument("--data-dir")
    parser.add_argument("--json")
    parser.add_argument("--look-seconds", type=float, default=LOOK_SECONDS,
                        help="seconds between the player's looks at the board while nothing brings one sooner")
    parser.add_argument("--start", default=START, help="the device clock at the first start")
    parser.add_argument("--seed", type=int,
                        help="the first run's seed for the game's draws (each run takes the next); "
                             "without it every run draws from a new one")
    parser.add_argument("--ads", action="store_true",
                        help="a player who takes the bonuses offered for a sponsored break (the game runs "
                             "online); without it the player never watches one and the game runs offline")
    parser.add_argument("--resources", help="the game's resource folder (tables under trial)")
    parser.add_argument("--days", type=int,
                        help="play the long schedule (three 15-minute sessions a day) for this many days")
    parser.add_argument("--keep", action="store_true",
                        help="keep the bot's work folder (state dumps, the game's standard error) and, without "
                             "--data-dir, the data folder it made; both are removed at the end otherwise")
    args = parser.parse_args()
    made_data_dir = not args.data_dir
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="hangar-bot-data-")
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        run(args, data_dir)
    finally:
        if made_data_dir and not args.keep:
            shutil.rmtree(data_dir, ignore_errors=True)
        elif made_data_dir:
            print(f"the data folder is kept: {data_dir}", file=sys.stderr)


def run(args, data_dir):
    if args.days:
        reached, turns = play_days(args.exe, args.days, data_dir, args.seed, args.ads, args.resources,
                                   keep_work=args.keep)
        print_uses(turns)
        report_long(reached)
        print_reward_minutes(turns)
        print_ledger(turns, LONG_STRETCHES, by_day=True)
        print_coins_matter(turns)
        return
    marks = [float(m) for m in args.at.split(",") if float(m) <= args.minutes]
    rows, turns = play(args.exe, args.minutes, marks, data_dir, args.start, args.look_seconds, args.seed,
                       args.ads, args.resources, keep_work=args.keep)
    report(rows, turns, look_seconds=args.look_seconds)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"rows": rows,
                       "idle": idle_stretches(turns, 10),
                       "looks": [[t.played, at, n] for t in turns for at, n in t.plan.looks],
                       "refused": [[t.played, line] for t in turns for line in t.refused],
                       "moves": [[t.played, at, line, why] for t in turns for at, line, why in t.plan.moves]},
                      out, indent=1)


if __name__ == "__main__":
    main()
