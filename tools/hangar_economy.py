"""Formulas behind Hangar's vehicle, vehicle-order and level tables.

Every number a table ships comes from a function here, so the generator and
the economy simulation read the same rows.

The loop they balance: boxes drop a vehicle of the order table's gift level
every 20 s, the quick-buy button sells the order table's button level at the
price rule (initialCost x 1.07 per earlier purchase), two vehicles of level n
merge into one of level n + 1, and a racing vehicle earns its coinEarning
once a lap of 60 / movementSpeed seconds. Only `signs` vehicles race at once,
so a merge that doubles one vehicle's earning doubles what a race place pays.
"""

import math
from dataclasses import dataclass


def nice(amount):
    """Three significant digits: shop prices and rewards read as round numbers."""
    value = float(f"{amount:.3g}")
    return int(value) if value < 1e15 else value


@dataclass(frozen=True)
class Catalogue:
    """One vehicle table and its order table."""

    levels: int
    # Coins one level-1 lap pays. 60 at speed 1 is one coin a second, so even
    # the first vehicle shows a non-zero "/sec" income (the shop floors it).
    first_earning: float
    # Earnings double per level: a merge turns two vehicles into one that
    # earns as much as both, and frees a slot and a race place on top.
    earning_growth: float
    # Price of the first level-1 vehicle. The starting coins buy six or seven
    # of them (the price rises 7 % a purchase), enough for a first level 3 or
    # 4 but not for a rush through the early levels.
    first_cost: float
    # Prices grow a little faster than earnings, so the pay-back time of a
    # purchase lengthens level by level: early buys pay for themselves within
    # a session, late ones are a real choice against waiting for boxes.
    cost_growth: float
    # Speeds run from 1 to 3 on a square-root curve: the first levels feel
    # faster at once, the last ones still gain a little.
    first_speed: float
    last_speed: float
    # Gift gap: boxes hold a vehicle `gap` levels below the top one for each
    # (below top, gap) of `gift_gap_early`, from the top level `gift_gap_from`
    # on `gift_gap` below it, one level more every `gift_gap_step` levels.
    # Without the growth, boxes alone would bring a new level every
    # 20 s x 2^(gap + 1) whatever the level, and late levels would come as
    # fast as early ones. The gap grows by at most one a level, so a new top
    # level never makes boxes worse.
    gift_gap_early: tuple
    gift_gap_from: int
    gift_gap: int
    gift_gap_step: int
    name_families: tuple


# A 5 % lead of prices over earnings (2.1) made each ten levels take about
# 1.6 times the ten before and put level 135 thousands of hours away (in the
# quick model this project had before the bot player); with a 3 % lead the
# bot player, on the long schedule of three 15-minute sessions a day, made
# level 135 on day 60 to 64 (day 30 when it also takes the bonuses offered
# for a sponsored break), no ten levels taking more than 1.85 times the ten
# before, while the lucky spin paid it hours and days of income. With the
# scarce diamonds below (about 13 a day, three turns of the wheel) it makes
# level 135 on day 71 to 73 (seeds 11, 23, 37; day 26 with the sponsored
# breaks), no ten levels taking more than 1.71 times the ten before. Its
# balance after its purchases then stays below 30 quick-buy prices at 94 to
# 96 % of its looks; the offline earnings (two hours of income at each return)
# bring most of its coins. Purchases still pay back ever more
# slowly: the price of a level is worth about 50 times more laps at the end
# of the table than at its start.
MAIN = Catalogue(
    levels=135,
    first_earning=60,
    earning_growth=2.0,
    first_cost=2000,
    cost_growth=2.06,
    first_speed=1.0,
    last_speed=3.0,
    # Boxes two below the top up to top 7 and three below it at top 8: with
    # five below, a new player's first ten minutes were level-1 boxes that
    # merged into nothing new and the top vehicle stood at 6, and with three
    # below from top 5 on the bot player took four of its ten first minutes
    # from top 7 to 8 (sixteen level-4 boxes; its purchases earn back too
    # slowly yet to help). Two below halves that to eight boxes. From top 9
    # on the gap is four, widening every 14 levels (eleven at top 135) to
    # carry the growth. Four, not five: the gift lands one level above the
    # quick-buy vehicle (top - 5) and the two streams meet after one merge,
    # so boards of single levels stay rare.
    gift_gap_early=((8, 2), (9, 3)),
    gift_gap_from=9,
    gift_gap=4,
    gift_gap_step=14,
    # Each family's picture is chosen by its name in tools/generate_pictures.py.
    name_families=(
        "Paper Dart", "Puddle Hopper", "Crop Duster", "Cloud Nibbler", "Sky Diver",
        "Rotor Bee", "Whirly Bird", "Spin Top", "Gale Kite", "Dust Devil",
        "Quad Bug", "Hover Beetle", "Drone Moth", "Buzz Fly", "Prop Falcon",
        "Jet Gull", "Vapor Trail", "Sonic Finch", "Mach Swift", "Stratos Jet",
        "Sun Chaser", "Star Skipper", "Orbit Glider", "Comet Tail", "Nova Wing",
        "Void Drifter", "Star Saucer",
    ),
)

# The event race: 20 levels and a tenth of the starting coins (2000, four
# level-1 vehicles at this price). Prices grow 25 % a level faster than
# earnings and the gift gap widens every 4 levels, so the short table still
# stretches over several sessions instead of one sitting.
EVENT = Catalogue(
    levels=20,
    first_earning=60,
    earning_growth=2.0,
    first_cost=500,
    cost_growth=2.5,
    first_speed=1.0,
    last_speed=3.0,
    gift_gap_early=(),
    gift_gap_from=0,
    gift_gap=5,
    gift_gap_step=4,
    name_families=("Street Roller", "Dirt Rider", "Road Runner", "Thunder Hauler"),
)

MARKS = ("", " II", " III", " IV", " V")


def earning(cat, level):
    return nice(cat.first_earning * cat.earning_growth ** (level - 1))


def cost(cat, level):
    return nice(cat.first_cost * cat.cost_growth ** (level - 1))


def speed(cat, level):
    share = math.sqrt((level - 1) / (cat.levels - 1))
    return round(cat.first_speed + (cat.last_speed - cat.first_speed) * share, 2)


def xp_earning(level):
    # Linear, not geometric: merges per new level stay in the same range all
    # game, so linear experience keeps player levels coming at a steady pace
    # and the levels past the level table (needing 2x, 3x, ... the last row)
    # are reached one at a time instead of dozens per merge.
    return 5 * level


def diamond_cost(level):
    # Diamonds buy the two levels just below the top (item state byDiamond);
    # the price follows the level slowly because diamond income does not
    # grow with the economy.
    return 5 * math.ceil((10 + 2.5 * (level - 1)) / 5)


def name(cat, level):
    family, mark = divmod(level - 1, len(MARKS))
    return cat.name_families[family] + MARKS[mark]


def hex_color(cat, level):
    family, mark = divmod(level - 1, len(MARKS))
    hue = (family * 0.381966) % 1.0  # golden-angle steps keep neighbours apart
    value = 0.6 + 0.08 * mark
    return "%02X%02X%02X" % tuple(round(255 * c) for c in _hsv(hue, 0.8, value))


def _hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def car_row(cat, level):
    row_speed = speed(cat, level)
    row_earning = earning(cat, level)
    return {
        "index": level - 1,
        "name": name(cat, level),
        "initialSpeed": row_speed,
        "movementSpeed": row_speed,
        "initialCoinEarning": row_earning,
        "coinEarning": row_earning,
        "xpEarning": xp_earning(level),
        "initialCost": cost(cat, level),
        "beingBoughtQuantity": 0,
        "diamondCost": diamond_cost(level),
        "hexColor": hex_color(cat, level),
        "enumItemState": 5,  # lockedUnknown; the catalogue recomputes it at load
        "ShadowFromSprite": 1,
        "xOffsetShadowSize": 0.0,
        "yOffsetShadowSize": 0.0,
        "xOffsetShadowAnchor": 0.05,
        "yOffsetShadowAnchor": -0.12,
    }


def button(top):
    """Quick-buy level for the top unlocked level `top`.

    It is the highest level the shop sells for coins at that top level:
    up to top level 4 only level 1 is on coins, from 5 to 7 the top four
    levels are locked or diamond-only, from 8 on the top five are.
    """
    if top <= 4:
        return 1
    if top <= 7:
        return top - 4
    return top - 5


def gift(cat, top):
    gap = cat.gift_gap + (top - cat.gift_gap_from) // cat.gift_gap_step
    for below, early_gap in reversed(cat.gift_gap_early):
        if top < below:
            gap = early_gap
    # The ultimate box holds gift + 4, so the gift stays four below the end.
    return max(1, min(top - gap, cat.levels - 4))


def order_row(cat, top):
    # `percentage` is carried by the table and read by nothing.
    return {"gift": gift(cat, top), "percentage": 0, "button": button(top)}


def cars_table(cat):
    return [car_row(cat, level) for level in range(1, cat.levels + 1)]


def order_table(cat):
    # One row per possible top level: row L - 1 serves lastFreeCar = L.
    return [order_row(cat, top) for top in range(1, cat.levels + 1)]


# Level table. Levels past the last row are derived by the level manager
# (2x, 3x, ... the last row's experience and coins, no diamonds): their coins
# grow by a step a level while incomes double, so the table runs past every
# player level the long schedule reaches (about 140 with the top vehicle at
# 135) and no player meets the derived rows in a normal game.
LEVEL_ROWS = 160

# The lot of a level holds level + 3 slots up to the level-8 lot, which
# non-members keep from then on (the lot lookup caps them at 8); members get
# two more slots and the level + 2 lot, capped at 10.
LOT_CAP_LEVEL = 8
MAX_SIGNS = 8


def parking_slots(level):
    return min(level, LOT_CAP_LEVEL) + 3


def signs(level):
    # One more race place a level until eight; at level 1 two places let the
    # tutorial's vehicle race beside a second one.
    return min(level + 1, MAX_SIGNS)


# Diamonds are scarce: what the tables give away is a trickle beside the
# diamond shop's packs. Five of them turn the lucky spin once, and a turn is
# worth about 39 minutes of income on average, mostly from its rare day of
# income, so every free diamond is a share of free income. Ten diamonds, two
# turns, at every tenth level from 30 to 80: before that (the first hour of
# play, player level 20 to 23) the quests and the tutorial bring 31, and the
# bot player's first hour (seeds 5, 7, 9) comes to 31 to 51 free diamonds
# with the wheel's own 20-diamond prize, 6 to 10 turns, and 0.1 to 19 % of
# its coins from time prizes. (Every fifth level paying 10 + 2 x level gave
# 140 in that hour; with the quests' old prizes the bot turned the wheel 51
# to 67 times, and 29 to 82 % of its coins came from the spins.) The level-up
# page's milestone bar shows one marker per diamond level, so they stay
# sparse. None from level 90 on: the coins grow about a thousand times every
# few days, so a day of income drawn in the schedule's last days outweighs
# everything earned before it (1 - (97/99)^n for n turns there); levels 90 to
# 120 paid 40 of the bot player's diamonds, eight turns, most of them late.
FIRST_DIAMOND_LEVEL = 30
LAST_DIAMOND_LEVEL = 80
DIAMOND_LEVEL_STEP = 10
LEVEL_DIAMONDS = 10


def reward_diamond(level):
    if not FIRST_DIAMOND_LEVEL <= level <= LAST_DIAMOND_LEVEL or level % DIAMOND_LEVEL_STEP:
        return 0
    return LEVEL_DIAMONDS


def reward_laps(level):
    # Laps of a vehicle of the player's level. Player levels run level with
    # the top vehicle (see xp_needed), but the racers behind the best one
    # earn ever less of its lap as the gift gap widens, so the early levels
    # pay more laps. (Three quick-buy vehicles of the level's stage, as
    # before, came to seconds of income once player levels lagged.)
    # The floor is 6.5 laps, not 5: with 5 the rewards of levels 35 to 41,
    # where a thin race of three or four near the top earns the most per lap
    # of the best one, came to 3.7 to 4.5 minutes.
    # A lap at the player's level is worth 2^-lag laps of the best racer,
    # where lag is how far the player level trails the top vehicle. The bot
    # player leads the top vehicle by three to five levels up to player
    # level 60 and then falls behind: level with it at 90, two behind at 96,
    # three at 103, five at 115 and eight to ten at 125 to 135. So from level
    # 85 on the laps double every four levels (up to the top vehicle level).
    # Doubling from 127 only, the rewards of levels 91 to 130 came to 0.0 to
    # 4.8 minutes of income; every five levels from 88, to 0.7 to 1.8 at
    # levels 111 to 130; every four from 85, the least of each ten levels is
    # 3.5 to 27 minutes there (with the boosters' share of income taken out).
    laps = max(6.5, 90 * 0.93 ** (level - 1))
    return laps * 2 ** (max(0, min(level, MAIN.levels) - 85) / 4)


def reward_coin(level):
    return nice(reward_laps(level) * earning(MAIN, level))


def xp_needed(level):
    # Fitted to the experience the quick model's player gathered per new top
    # vehicle level (merges per level grow with the gift gap, about 2.2 % a level
    # beyond the linear growth of xpEarning), so player levels keep pace with
    # the top vehicle all game instead of falling to half of it. A faster
    # curve lets the level rewards run ahead of the vehicles and feed
    # themselves. Played by the bot, the player leads the top vehicle by a
    # few levels until top 60 and trails it by up to seven at the end
    # (see reward_laps).
    # Level 1 stays at 40: the tutorial's merges earn exactly that, and its
    # level-2 step waits for the level they complete. Levels 2 to 7 need
    # over 40 % less: they bring the slots and race places of the first
    # minutes; at 30 % less the bot player reached top level 8 at 7.7 to 8.9
    # minutes (looking at the board every 16 to 24 s), at 40 % less at 7.3
    # to 7.8, with level 15 still at 24 to 28 minutes.
    if level == 1:
        return 40
    return nice((38 if level < 8 else 65) * level * 1.0224 ** level)


def level_row(level):
    return {
        "index": level,
        "parking_slots": parking_slots(level),
        "signs": signs(level),
        "reward_diamond": reward_diamond(level),
        "reward_coin": reward_coin(level),
        "xpNeededToNewLevel": xp_needed(level),
    }


def level_table():
    return [level_row(level) for level in range(1, LEVEL_ROWS + 1)]


def level_by_index(table, index):
    """The level manager's lookup, past the table included."""
    if index <= len(table):
        return table[index - 1]
    last, factor = table[-1], index - len(table) + 1
    return dict(last, index=index, reward_diamond=0,
                reward_coin=last["reward_coin"] * factor,
                xpNeededToNewLevel=last["xpNeededToNewLevel"] * factor)
