#!/usr/bin/env python3
"""Writes resources/Jsons/REPO_miniGameLevels.json: the 48 levels of the rescue game.

Run from anywhere: python3 tools/generate_rescue_levels.py.

One record a level, record i for level number i + 1 (its levelIndex is i). The rules:
- Stories and scenery: the story changes every three levels (plane emergency, parachute,
  drowning, rescue) and the weather every twelve (day, night, snow, sunset), so the 48 levels
  show every story in every weather.
- Board: three layouts of the scene (12, 16 and 20 slots); a bigger board holds more items to
  merge, so the board grows with the goal: levels 1-8 on layout 0, 9-24 on 1, 25-48 on 2.
- Clock and goal: both rise, the goal faster (40 to 510 against 120 s to 214 s); a merge of
  level n pays 2^n, so later levels want deeper merges, which the bigger board allows.
- Special boxes, by per-drop divisors (every n-th box; the first matching divisor in the order
  timer, bomb, trap, experience, experience trap wins, so they are kept distinct): level 1 is
  gentle and drops only timer boxes; bombs join at level 4, traps at 7, experience boxes at 10
  and experience traps at 16; the divisors shrink slowly, so special boxes come more often.
- Box clocks: a timer or experience box stays 5 s at first and 3 s late; a bomb leaves 6 s to
  defuse at first and 4 s late; traps stay 5 s.
- Item chances (levels 0-3 from boxes): level 1 draws high items often; later ones more low items.
- Reward: 10 diamonds for level 1, 2 more each level (104 for level 48); the pack pays five times
  as much, and that figure is shown on the pack's texts.
"""

import json
import pathlib

TARGET = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Jsons" / "REPO_miniGameLevels.json"

LEVELS = 48
LAYOUTS = 3


def lerp(first, last, i):
    return first + (last - first) * i / (LEVELS - 1)


def divisor(i, starts_at, first, last):
    """Every `first`-th box when the kind starts, down to every `last`-th at level 48; 0 before."""
    if i + 1 < starts_at:
        return 0
    span = LEVELS - starts_at
    progress = (i + 1 - starts_at) / span if span else 1
    return round(first + (last - first) * progress)


def layout(i):
    return 0 if i < 8 else 1 if i < 24 else 2


def chances(i):
    if i == 0:
        return [40, 35, 20, 5]
    low = round(lerp(45, 60, i))
    return [low, 30, 100 - low - 30 - 4, 4]


def record(i):
    reward = 10 + 2 * i
    return {
        "miniGameType": (i // 3) % 4,
        "miniGameWeatherType": (i // 12) % 4,
        "levelIndex": i,
        "parkingDimensionIndex": layout(i),
        "duration": 120 + 2 * i,
        "maxProgressRequired": 40 + 10 * i,
        "timerPerDropBox": 6 if i == 0 else divisor(i, 2, 7, 5),
        "bombPerDropBox": divisor(i, 4, 11, 7),
        "trapPerDropBox": divisor(i, 7, 13, 9),
        "xpPerDropBox": divisor(i, 10, 17, 11),
        "xpTrapPerDropBox": divisor(i, 16, 19, 13),
        "boxClockDuration": round(lerp(5, 3, i), 1),
        "bombClockDuration": round(lerp(6, 4, i), 1),
        "trapClockDuration": 5.0,
        "xpClockDuration": round(lerp(5, 3, i), 1),
        "xpTrapClockDuration": 5.0,
        "lvChance": chances(i),
        "winGemReward": reward,
        "winGemRewardGamePack": reward * 5,
        "retryGemCost": 0,
    }


def main():
    rows = [record(i) for i in range(LEVELS)]
    assert all(0 <= r["parkingDimensionIndex"] < LAYOUTS for r in rows)
    # One record a line: the table stays readable and its diffs small.
    text = "[\n" + ",\n".join("  " + json.dumps(r, separators=(", ", ": ")) for r in rows) + "\n]\n"
    TARGET.write_text(text)
    print(f"wrote {TARGET} ({LEVELS} levels)")


if __name__ == "__main__":
    main()
