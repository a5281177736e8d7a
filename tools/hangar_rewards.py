"""Formula behind the speed-x2 window's three coin gifts.

A row per vehicle level: the row of the player's highest unlocked level is
paid. The gifts are counted in laps of that top vehicle, so they keep their
weight as earnings double level by level: the first (reached after a few
minutes of booster) is worth a short while of racing, the last (most of the
30-minute bar) a good part of a top-level purchase. Each item rests 12 hours
after it is taken, so the gifts add a little to a day, not to a minute.
"""

import hangar_economy as eco

FIRST_LAPS = 20
SECOND_LAPS = 50
THIRD_LAPS = 120


def speed_reward_row(cat, level):
    lap = eco.earning(cat, level)
    return {
        "first_gift": eco.nice(lap * FIRST_LAPS),
        "second_gift": eco.nice(lap * SECOND_LAPS),
        "third_gift": eco.nice(lap * THIRD_LAPS),
    }


def speed_reward_table(cat):
    return [speed_reward_row(cat, level) for level in range(1, cat.levels + 1)]
