"""Slot layout of the parking lots for levels 1 to 10.

The board is portrait, about 5.6 x 10 world units, centred on (0, 0), with
the lot's origin there. The top bar covers y above 3.9 and the bottom
buttons y below -3.6; the race path loops around the edge between the two,
about 0.5 units wide, at |x| >= 2.3 and y >= 3.3 or y <= -3.0. The slots sit
in the middle, clear of the path, its start point and the trash bin.

Slots stand in rows of at most three, 1.3 apart; rows of two are staggered
half a step, and rows are 1.1 apart, so two slots are always more than 0.7
apart (a drop within 0.7 of a vehicle is a merge, and vehicles are searched
before slots) and rows more than 0.55 apart. A parked vehicle stands 0.275
above its slot, still well under the path.

Each lot has one VIP slot (number 0, where the VIP box lands), listed after
the slots in the last row. Members from level 5 on lose it, and on an even
lot of level 8 or less the second-to-last child (the last slot) is moved to
x = 0 to fill the gap; the rows below put that slot where the move keeps
the spacing.
"""

COLUMN_STEP = 1.3
ROW_STEP = 1.1
CENTRE_Y = 0.2

# Places per row, top to bottom; the last place of the last row is the VIP
# slot. Level L has L + 3 slots, numbered 1 to L + 3 in reading order, so the
# level-1 lot lists 1, 2, 3, 4 (the tutorial merges slot 4 onto slot 1, a
# diagonal drag across the 2 x 2 square).
ROWS = {
    1: (2, 2, 1),
    2: (2, 2, 2),
    3: (2, 3, 2),
    4: (3, 2, 3),
    5: (3, 3, 3),
    6: (3, 2, 3, 2),
    7: (3, 3, 2, 3),
    8: (3, 3, 3, 3),
    9: (3, 2, 3, 2, 3),
    10: (3, 3, 2, 3, 3),
}

VIP_SLOT_NUMBER = 0


def _row_xs(count):
    first = -COLUMN_STEP * (count - 1) / 2
    return [round(first + COLUMN_STEP * i, 3) for i in range(count)]


def places(level):
    rows = ROWS[level]
    top = CENTRE_Y + ROW_STEP * (len(rows) - 1) / 2
    result = []
    for r, count in enumerate(rows):
        y = round(top - ROW_STEP * r, 3)
        result.extend((x, y) for x in _row_xs(count))
    return result


def lot_row(level):
    *slot_places, vip = places(level)
    assert len(slot_places) == level + 3, level
    slots = [{"index": i + 1, "x": x, "y": y} for i, (x, y) in enumerate(slot_places)]
    return {"level": level, "slots": slots,
            "vipSlots": [{"indext": VIP_SLOT_NUMBER, "x": vip[0], "y": vip[1]}]}


def lot_table():
    return [lot_row(level) for level in sorted(ROWS)]
