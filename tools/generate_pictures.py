#!/usr/bin/env python3
"""Writes resources/Sprites/pictures.json: how each of the game's sprite names is drawn.

Run from anywhere: python3 tools/generate_pictures.py.

Pictures come from the colour emoji font (Debian's fonts-noto-color-emoji). A row is
  "spriteName": {"emoji": "1F697", "tier": "#RRGGBB", "badge": "6", "facing": 180, "upright": true}
or {"plain": true} for shapes the game draws as they are (track, slots, bars). An art pass
replaces a row here, not code.

Vehicles. The catalogue has 27 families of five levels (name, II .. V) and the event race four;
each family has one picture that fits its name, so the ladder tells one story from small planes
through balloons, parachutes, helicopters, bug-like drones and bird-like jets to rockets and
saucers, all of it airborne; a picture serves one family or two neighbouring ones, never more than
ten levels, and the families next to each other have different pictures. The event race rides on
the ground, and each of its twenty levels has its own picture within its family's kind. Every
vehicle carries its level as a badge in a colour of a ten-colour ring taken by level, so any ten
neighbouring levels have ten different colours and two levels with the same picture never share
one. Each level has three names: the parked vehicle ("carN"), the racing vehicle ("raceCarN",
which faces along the race path), and the catalogue's template picture the interface shows
("Prefabs/Cars/carN/isometric"); the event race's are "motorN", "raceMotorN" and
"Prefabs/Motors/motorN/isometric".

"facing" is the way the picture points in degrees (0 right, 90 up); "upright" pictures are side
views that are mirrored instead of turned upside down; "still" ones never turn; "scale" draws
the picture that many times its sprite's size.
"""

import json
import pathlib

import generate_countries
import hangar_economy as eco

ROOT = pathlib.Path(__file__).resolve().parent.parent
TARGET = ROOT / "resources" / "Sprites" / "pictures.json"
# The race-earning rungs (written by generate_ladders.py): one lit race sign each, in its colour.
RUNGS = json.loads((ROOT / "resources" / "Jsons" / "REPO_raceEarningIncrease.json").read_text(encoding="utf-8"))

MAIN_LEVELS = 135
EVENT_LEVELS = 20

# The ring of badge colours, taken by level.
TIERS = ["#B87333", "#9AA5B1", "#E8B923", "#27AE60", "#2E86DE",
         "#D6336C", "#8E44AD", "#16A085", "#E67E22", "#34495E"]

RACING_SCALE = 1.6

LEFT_SIDE = {"facing": 180, "upright": True}
HEAD_UP = {"facing": 90}
STILL = {"still": True}

# (emoji, racing pose) by name, for the pictures used below.
PICTURES = {
    # The main ladder, airborne.
    "small airplane": ("1F6E9", {"facing": -35}),
    "arrival": ("1F6EC", {"facing": -20}),
    "departure": ("1F6EB", {"facing": 20}),
    "balloon": ("1F388", STILL),
    "parachute": ("1FA82", STILL),
    "honeybee": ("1F41D", LEFT_SIDE),
    "helicopter": ("1F681", LEFT_SIDE),
    "kite": ("1FA81", STILL),
    "tornado": ("1F32A", STILL),
    "lady beetle": ("1F41E", HEAD_UP),
    "beetle": ("1FAB2", HEAD_UP),
    "butterfly": ("1F98B", STILL),
    "fly": ("1FAB0", HEAD_UP),
    "eagle": ("1F985", STILL),
    "dove": ("1F54A", LEFT_SIDE),
    "airplane": ("2708 FE0F", {"facing": 45}),
    "bird": ("1F426", LEFT_SIDE),
    "rocket": ("1F680", {"facing": 45}),
    "satellite": ("1F6F0", STILL),
    "comet": ("2604 FE0F", {"facing": 225}),
    "wing": ("1FABD", STILL),
    "saucer": ("1F6F8", STILL),
    # The event race, on the ground.
    "skateboard": ("1F6F9", LEFT_SIDE),
    "roller skate": ("1F6FC", LEFT_SIDE),
    "kick scooter": ("1F6F4", LEFT_SIDE),
    "bicycle": ("1F6B2", LEFT_SIDE),
    "motor scooter": ("1F6F5", LEFT_SIDE),
    "motorcycle": ("1F3CD", LEFT_SIDE),
    "auto rickshaw": ("1F6FA", LEFT_SIDE),
    "tractor": ("1F69C", LEFT_SIDE),
    "pickup": ("1F6FB", LEFT_SIDE),
    "sport utility": ("1F699", LEFT_SIDE),
    "car": ("1F697", LEFT_SIDE),
    "taxi": ("1F695", LEFT_SIDE),
    "police car": ("1F693", LEFT_SIDE),
    "ambulance": ("1F691", LEFT_SIDE),
    "racing car": ("1F3CE", LEFT_SIDE),
    "minibus": ("1F690", LEFT_SIDE),
    "bus": ("1F68C", LEFT_SIDE),
    "delivery truck": ("1F69A", LEFT_SIDE),
    "fire engine": ("1F692", LEFT_SIDE),
    "lorry": ("1F69B", LEFT_SIDE),
}

# The picture of each family of five levels, by the family's name in hangar_economy.py: small
# planes, a balloon, a parachute, a bee, helicopters, a kite, a whirlwind, bugs, birds and jets,
# rockets, a satellite, a comet, a wing and saucers. A picture serves at most two neighbouring
# families.
FAMILY_PICTURES = {
    "Paper Dart": "small airplane", "Puddle Hopper": "arrival", "Crop Duster": "departure",
    "Cloud Nibbler": "balloon", "Sky Diver": "parachute", "Rotor Bee": "honeybee",
    "Whirly Bird": "helicopter", "Spin Top": "helicopter", "Gale Kite": "kite",
    "Dust Devil": "tornado", "Quad Bug": "lady beetle", "Hover Beetle": "beetle",
    "Drone Moth": "butterfly", "Buzz Fly": "fly", "Prop Falcon": "eagle", "Jet Gull": "dove",
    "Vapor Trail": "airplane", "Sonic Finch": "bird", "Mach Swift": "bird",
    "Stratos Jet": "airplane", "Sun Chaser": "rocket", "Star Skipper": "rocket",
    "Orbit Glider": "satellite", "Comet Tail": "comet", "Nova Wing": "wing",
    "Void Drifter": "saucer", "Star Saucer": "saucer",
}

# The event race's families, one picture a level: small wheels, rough riders, cars, big wheels.
EVENT_FAMILY_PICTURES = {
    "Street Roller": ["skateboard", "roller skate", "kick scooter", "bicycle", "motor scooter"],
    "Dirt Rider": ["motorcycle", "auto rickshaw", "tractor", "pickup", "sport utility"],
    "Road Runner": ["car", "taxi", "police car", "ambulance", "racing car"],
    "Thunder Hauler": ["minibus", "bus", "delivery truck", "fire engine", "lorry"],
}

MARKS = len(eco.MARKS)


def ladder(catalogue, pictures):
    """The picture of every level of the catalogue, by its family's name."""
    missing = [name for name in catalogue.name_families if name not in pictures]
    assert not missing, f"no picture for the families {missing}"
    levels = []
    for name in catalogue.name_families:
        chosen = pictures[name]
        levels.extend(chosen if isinstance(chosen, list) else [chosen] * MARKS)
    return levels[: catalogue.levels]


def vehicle_rows(levels, parked, racing, template):
    rows = {}
    for i, picture in enumerate(levels):
        level = i + 1
        emoji, pose = PICTURES[picture]
        base = {"emoji": emoji, "tier": TIERS[i % len(TIERS)], "badge": str(level)}
        if parked:
            rows[parked.format(level)] = dict(base)
        if racing:
            # The racing sprite's box is long and low; the picture, about square, is drawn larger.
            rows[racing.format(level)] = dict(base, scale=RACING_SCALE, **pose)
        # Every place in the interface that shows this picture shows the level beside it.
        rows[template.format(level)] = {"emoji": emoji, "tier": base["tier"]}
    return rows


def row(emoji, **extra):
    return dict({"emoji": emoji}, **extra)


PLAIN = {"plain": True}

# Everything else the game names, by sprite name.
INTERFACE = {
    # Currencies and the top bar.
    "coin": row("1FA99"),
    "diamond": row("1F48E"),
    "gold": row("1F4B0"),
    # Board.
    "trash": row("1F5D1"),
    "endPointFlag": row("1F3C1"),
    "raceStart": row("1F6A6"),
    "vipSlot": row("1F451", tint="#FFFFFF99"),
    "parkingSlot": PLAIN,
    # The quad-copters' rotor, a flip-book of one bar at four turns.
    "rotor_blade": PLAIN,
    "bigPlate": PLAIN,
    "track": PLAIN,
    "endLine": PLAIN,
    "signBounds": PLAIN,
    "signUnlit": PLAIN,
    "signLit": PLAIN,
    **{f"signLit_{rung['index']}": PLAIN for rung in RUNGS},
    "signGlow": PLAIN,
    "slotBoarder": PLAIN,
    # Delivery boxes by kind; "giftBox" is the box before its skin is set.
    "giftBox": row("1F381"),
    "box_random": row("1F381"),
    "box_shop": row("1F4E6"),
    "box_bonus": row("1F381", tint="#FFE680"),
    "box_ultimate": row("1F49D"),
    "box_cross": row("1F3AE"),
    "box_reward": row("1F9E7"),
    "box_offer": row("1F3F7"),
    "box_vip": row("1F451"),
    "box_delivery": row("1F4E6", tint="#FFD54A"),
    # Buttons.
    "nitro": row("26A1"),
    "locked": row("1F512"),
    "watchAd": row("1F3AC"),
    "shopCart": row("1F6D2"),
    "tab_planes": row("2708 FE0F"),
    "tab_upgrades": row("1F527"),
    "tab_boosters": row("26A1"),
    "tabSelected": PLAIN,
    "tabUnselected": PLAIN,
    "career_tab": PLAIN,
    # Congratulation page prizes.
    "congrats_x4h": row("23F1"),
    "congrats_x4cars": row("1F381"),
    "congrats_diamonds": row("1F48E"),
    "congrats_speed150": row("26A1"),
    "congrats_day1": row("1F4C5"),
    "congrats_earning5x": row("1F4B0"),
    "congrats_day2": row("1F4C6"),
    "congrats_coins": row("1FA99"),
    "congrats_cross1": row("1F3AE"),
    "congrats_cross2": row("1F3AE"),
    "congrats_rank": row("1F3C6"),
    "congrats_reward": row("1F381"),
    "congrats_speedboost": row("1F525"),
    "RewardBox_Gem": row("1F48E"),
    "RewardBox_Car": row("1F381"),
    "RewardBox_Earning": row("1F4B0"),
    "RewardBox_Warp": row("23F3"),
    # Splash: the sky behind the game's picture is the sprite's own day or night colour.
    "splash_day": PLAIN,
    "splash_night": PLAIN,
    "splash_plane": row("2708 FE0F"),
    # Level-up page: the level sits on a plain badge; the rewards' pictures beside it.
    "level_badge": PLAIN,
    "parking_slot": row("1F17F FE0F"),
    "race_line": row("1F3C1"),
    # The tutorial's hand, whose fingertip is on the point it names, and the tap mark under it.
    "pointer": row("1F447"),
    "pointer_left": row("1F448"),
    "tapRing": row("26AA", tint="#FFFFFF99"),
    # The guide figures who speak the tutorial's words.
    "guide_figure": row("1F481"),
    "mechanic_figure": row("1F477"),
    "racer_figure": row("1F3C3"),
    # Page decorations.
    "ribbon": row("1F389"),
    "star": row("2B50"),
    "levelUp": row("1F31F"),
    "offlineHangar": row("1F4A4"),
    # Boosters: the auto-merge button, the booster label's icons by booster.
    "auto_merge": row("1F9F2"),
    "booster_label_speed": row("26A1"),
    "booster_label_earning": row("1F4B0"),
    "booster_label_bonus_box": row("1F381", tint="#FFE680"),
    "booster_label_reward": row("1F381"),
    "booster_label_free_plane": row("2708 FE0F"),
    # The faint planes of the background grid; the grid sets their alpha.
    "background_plane": row("2708 FE0F"),
    # Economy: the lucky spin's wheel and pointer, the time warp, the UFO and its
    # page's pictures, the tycoon upgrades' top-level mark.
    # A white disc: each coloured sector is a radial slice of it.
    "wheel_sector": row("26AA"),
    "wheel_hub": row("2B50"),
    "spin_pointer": row("1F53B"),
    "warp_button": row("23F3"),
    "ufo": row("1F6F8"),
    "ufo_golden_box": row("1F381", tint="#FFE680"),
    "ufo_x5": row("1F4B0"),
    "tycoon_speed": row("2708 FE0F"),
    "tycoon_exchange": row("1F4B1"),
    "tycoon_offline": row("1F4A4"),
    "tycoon_top": row("1F3C6"),
    # Feature-unlocked popup pictures.
    "unlock_lucky_spin": row("1F3A1"),
    "unlock_booster": row("1F680"),
    "unlock_event": row("1F3C1"),
    "unlock_tournament": row("1F3C6"),
    "unlock_rescue": row("1F6DF"),
    "unlock_quiz": row("2753"),
    # HUD window buttons without a picture above.
    "hud_daily": row("1F4C5"),
    "hud_quest": row("1F4DC"),
    "hud_profile": row("1F464"),
    "hud_showroom": row("1F3AA"),
    # Leaderboards: the main screen's rank control and its rank-up mark, the medals of places
    # 1 to 3, the tab pictures and the players' pictures.
    "rank_button": row("1F3C6"),
    "rank_up": row("2B06 FE0F"),
    "medal_1": row("1F947"),
    "medal_2": row("1F948"),
    "medal_3": row("1F949"),
    "tab_selected": PLAIN,
    "tab_plain": PLAIN,
    # The rescue game: the HUD button's plate, the board's slots and sky, the hint hand, the
    # captain, the four rescue tools in story order and the eight item levels, parts of a plane
    # that grow into the plane itself, each with its level as a badge.
    "rescue_button_plate": PLAIN,
    "rescue_slot": PLAIN,
    "rescue_sky": PLAIN,
    "rescue_hand": row("1F446"),
    # A front view turned about by a mirrored speaker: mirrored, never upside down.
    "rescue_captain": row("1F9D1 200D 2708 FE0F", facing=0, upright=True),
    "rescue_tool_wrench": row("1F527"),
    "rescue_tool_parachute": row("1FA82"),
    "rescue_tool_tube": row("1F6DF"),
    "rescue_tool_scissors": row("2702 FE0F"),
}

RESCUE_ITEMS = ["1F529", "2699 FE0F", "1F6DE", "1F50B", "26FD", "1F4E1", "1F6E9 FE0F", "2708 FE0F"]
for level, emoji in enumerate(RESCUE_ITEMS):
    INTERFACE[f"rescue_item_{level}"] = row(emoji, tier=TIERS[level], badge=str(level + 1))

# The rescue game's level cards: each level's story as its picture, the level as its badge; and
# the four pictures the game-over card cycles through.
RESCUE_STORIES = ["1F6E9", "1FA82", "1F30A", "1FAA2"]
RESCUE_LEVELS = json.loads((ROOT / "resources" / "Jsons" / "REPO_miniGameLevels.json").read_text())
for index, level in enumerate(RESCUE_LEVELS):
    INTERFACE[f"rescue_adventure_{index + 1}"] = row(
        RESCUE_STORIES[level["miniGameType"] % 4], tier=TIERS[index % len(TIERS)], badge=str(index + 1))
for icon, emoji in enumerate(["1F4A5", "1F32A", "1F4A7", "1F525"]):
    INTERFACE[f"rescue_gameover_icon_{icon}"] = row(emoji)
# The figure at the top of the board by story, and the sky's cloud.
for story, emoji in enumerate(["1F6E9", "1FA82", "1F30A", "1F681"]):
    INTERFACE[f"rescue_top_{story}"] = row(emoji)
INTERFACE["rescue_cloud"] = row("2601")

# The gold ladders' rungs: a price tag for the vehicle discount, a rising chart for the race
# earnings, each rung in its own colour of the ring and numbered from 1.
for rung in range(10):
    INTERFACE[f"ladder_discount_{rung}"] = row("1F3F7", tier=TIERS[rung], badge=str(rung + 1))
    INTERFACE[f"ladder_earning_{rung}"] = row("1F4C8", tier=TIERS[rung], badge=str(rung + 1))

# The story quiz: the answer panels' mood icons; the main menu's town as story 3 builds it; the
# hero's nineteen looks from poor to rich (story 2's tiers), each with its tier as a badge; the
# three friends of story 1, their faces on the level list; heads by mood; the change effect; the
# hint hand; the intro demo's rooms; each story's question pictures, tinted once answered.
QUIZ_ICONS = {"Love": "2764", "Angry": "1F620", "Happy": "1F604", "Scare": "1F631", "Sad": "1F622",
              "Sunglass": "1F60E"}
for name, emoji in QUIZ_ICONS.items():
    INTERFACE[f"quiz_icon_{name}"] = row(emoji)
QUIZ_TOWN = ["1F3DA FE0F", "26FA", "1F6D6", "1F3E0", "1F3E1", "1F3D8 FE0F", "1F3EA", "1F3EB", "1F3E5",
             "1F3E6", "1F3E2", "1F3D9 FE0F", "1F307"]
for k, emoji in enumerate(QUIZ_TOWN):
    INTERFACE[f"quiz_town_{k}"] = row(emoji)
QUIZ_HERO = ["1F9CD", "1F9D1 200D 1F33E", "1F9D1 200D 1F527", "1F9D1 200D 1F373", "1F9D1 200D 1F3EB",
             "1F9D1 200D 1F4BB", "1F9D1 200D 1F4BC", "1F9D1 200D 1F52C", "1F9D1 200D 2708 FE0F",
             "1F9D1 200D 1F680", "1F935", "1F574 FE0F", "1F934", "1F9D1 200D 1F3A8", "1F9D1 200D 2696 FE0F",
             "1F9D1 200D 1F692", "1F9D9", "1F9B8", "1F451"]
for tier, emoji in enumerate(QUIZ_HERO):
    INTERFACE[f"quiz_look_tier_{tier}"] = row(emoji, badge=str(tier))
for name, emoji in {"selena": "1F469", "anna": "1F469 200D 1F9B0", "tina": "1F471 200D 2640 FE0F"}.items():
    INTERFACE[f"quiz_look_{name}"] = row(emoji)
    INTERFACE[f"quiz_face_{name}"] = row(emoji)
for head, emoji in enumerate(["1F642", "1F604", "1F929"], start=1):
    INTERFACE[f"quiz_head_head_{head}"] = row(emoji)
INTERFACE["quiz_effect"] = row("2728")
INTERFACE["quiz_coin"] = row("1FA99")
INTERFACE["quiz_look_effect"] = row("2728")
INTERFACE["quiz_hand"] = row("1F446")
for name, emoji in {"room": "1F6CF FE0F", "street": "1F6E3 FE0F", "town": "1F3D9 FE0F"}.items():
    INTERFACE[f"quiz_demo_{name}"] = row(emoji)
for story, emoji in enumerate(["1F950", "1F46D", "1F4B0", "1F3D7 FE0F"]):
    for q in range(12):
        INTERFACE[f"quiz_bg_{story}_{q}"] = row(emoji, badge=str(q + 1))
        INTERFACE[f"quiz_bg_{story}_{q}_done"] = row(emoji, badge=str(q + 1), tint="#B9F6CA")


def main():
    rows = {"_about": "Sprite name -> picture; written by tools/generate_pictures.py"}
    rows.update(INTERFACE)
    # Flags and profile pictures of the profile atlas.
    rows.update(generate_countries.picture_rows())
    # One medal per glory threshold, top 1 first.
    for k in range(1, 11):
        rows[f"GloryMedal_{k}"] = row("1F3C5", tint=TIERS[k - 1] if k > 1 else "#FFFFFF")
    main, event = ladder(eco.MAIN, FAMILY_PICTURES), ladder(eco.EVENT, EVENT_FAMILY_PICTURES)
    assert len(main) == MAIN_LEVELS, len(main)
    assert len(event) == EVENT_LEVELS, len(event)
    # No picture serves more than ten levels in a row: the badge colours would repeat in the run.
    run = 1
    for before, after in zip(main, main[1:]):
        run = run + 1 if before == after else 1
        assert run <= len(TIERS), f"{after} serves more than {len(TIERS)} levels in a row"
    rows.update(vehicle_rows(main, "car{}", "raceCar{}", "Prefabs/Cars/car{}/isometric"))
    rows.update(vehicle_rows(event, "motor{}", "raceMotor{}", "Prefabs/Motors/motor{}/isometric"))
    text = "{\n" + ",\n".join(f"{json.dumps(k)}:{json.dumps(v, separators=(',', ':'))}"
                              for k, v in rows.items()) + "\n}\n"
    TARGET.parent.mkdir(parents=True, exist_ok=True)
    TARGET.write_text(text, encoding="utf-8")
    print(f"{TARGET.relative_to(ROOT)}: {len(rows) - 1} rows")


if __name__ == "__main__":
    main()
