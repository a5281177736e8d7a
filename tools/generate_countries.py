#!/usr/bin/env python3
"""Writes the country table and the profile atlas.

Run from anywhere: python3 tools/generate_countries.py (needs Debian's iso-codes for the names).
generate_pictures.py imports picture_rows() from here, so run it afterwards.

resources/Jsons/REPO_countries.json: the country table, a JSON array of
  {"countryName": "...", "countryIndex": k}
where entry k has countryIndex k and atlas picture k ("flag_k") is its flag; flag number n
(1-based, as stored and sent) is entry n - 1.

resources/Sprite/Atlas-5.json: the atlas's picture names in atlas order: "flag_0" .. "flag_283",
then the 110 profile pictures "profile_285" .. "profile_394" (number 284 is unused).

The game needs exactly 284 flags. The places with a flag picture in the colour emoji font are the
249 countries and territories of ISO 3166-1, nine more regions with their own flag sequence and
the three British home nations: 261. The other 23 are "abroad" places (any name holding "abroad"
is shown as "Country"), drawn as globes: one per region of the world and a plain "Abroad".
Two positions are fixed by the game's rules:
  - atlas picture 112 is drawn for a country name the table does not know, so entry 112 is the
    plain "Abroad" and that picture the neutral globe;
  - a fresh install starts on flag number 280 until the server names the player's location, so
    entry 279 is the neutral "United Nations".
The other places follow in alphabetical order, then the regions.
"""

import json
import pathlib
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "resources" / "Jsons" / "REPO_countries.json"
ATLAS = ROOT / "resources" / "Sprite" / "Atlas-5.json"
ISO = pathlib.Path("/usr/share/iso-codes/json/iso_3166-1.json")

FLAGS = 284
FIRST_PROFILE = 285
PROFILES = 110
UNKNOWN_COUNTRY_POSITION = 112
FIRST_FLAG_POSITION = 279

# Shorter names for the ISO entries whose name reads as an index entry.
NAMES = {
    "CC": "Cocos Islands",
    "CD": "Democratic Republic of the Congo",
    "FK": "Falkland Islands",
    "FM": "Micronesia",
    "MF": "Saint Martin",
    "PS": "Palestine",
    "SH": "Saint Helena",
    "SX": "Sint Maarten",
    "VA": "Vatican City",
    "VG": "British Virgin Islands",
    "VI": "U.S. Virgin Islands",
}

# Regions outside ISO 3166-1 with a flag sequence of their own.
REGIONS = {
    "AC": "Ascension Island",
    "CP": "Clipperton Island",
    "DG": "Diego Garcia",
    "EA": "Ceuta and Melilla",
    "EU": "European Union",
    "IC": "Canary Islands",
    "TA": "Tristan da Cunha",
    "XK": "Kosovo",
}

# The home nations: a black flag followed by the tag letters of the subdivision and a cancel tag.
HOME_NATIONS = {"England": "gbeng", "Scotland": "gbsct", "Wales": "gbwls"}

GLOBE_AFRICA_EUROPE, GLOBE_AMERICAS, GLOBE_ASIA_OCEANIA, GLOBE_MERIDIANS = "1F30D", "1F30E", "1F30F", "1F310"
ABROAD_REGIONS = [
    ("Northern Africa", GLOBE_AFRICA_EUROPE), ("Eastern Africa", GLOBE_AFRICA_EUROPE),
    ("Middle Africa", GLOBE_AFRICA_EUROPE), ("Southern Africa", GLOBE_AFRICA_EUROPE),
    ("Western Africa", GLOBE_AFRICA_EUROPE), ("the Caribbean", GLOBE_AMERICAS),
    ("Central America", GLOBE_AMERICAS), ("South America", GLOBE_AMERICAS),
    ("Northern America", GLOBE_AMERICAS), ("Central Asia", GLOBE_ASIA_OCEANIA),
    ("Eastern Asia", GLOBE_ASIA_OCEANIA), ("South-eastern Asia", GLOBE_ASIA_OCEANIA),
    ("Southern Asia", GLOBE_ASIA_OCEANIA), ("Western Asia", GLOBE_ASIA_OCEANIA),
    ("Eastern Europe", GLOBE_AFRICA_EUROPE), ("Northern Europe", GLOBE_AFRICA_EUROPE),
    ("Southern Europe", GLOBE_AFRICA_EUROPE), ("Western Europe", GLOBE_AFRICA_EUROPE),
    ("Australia and New Zealand", GLOBE_ASIA_OCEANIA), ("Melanesia", GLOBE_ASIA_OCEANIA),
    ("Micronesia", GLOBE_ASIA_OCEANIA), ("Polynesia", GLOBE_ASIA_OCEANIA),
]

# Profile pictures: pilots and crew first (the first twenty are the random first pictures), then
# animals, then characters.
PROFILE_PICTURES = [
    "1F9D1 200D 2708 FE0F", "1F469 200D 2708 FE0F", "1F468 200D 2708 FE0F", "1F60E", "1F920",
    "1F98A", "1F43C", "1F985", "1F427", "1F981", "1F42F", "1F428", "1F989", "1F42C", "1F984",
    "1F9D1 200D 1F680", "1F469 200D 1F680", "1F468 200D 1F680", "1F642", "1F99C",
    # Crew and faces.
    "1F9D1 200D 1F527", "1F469 200D 1F527", "1F468 200D 1F527", "1F477", "1F482", "1F575 FE0F",
    "1F600", "1F603", "1F604", "1F601", "1F606", "1F60A", "1F607", "1F609", "1F60D", "1F929",
    "1F60B", "1F61C", "1F911", "1F917", "1F914", "1F973", "1F9D0", "1F913",
    # Animals.
    "1F435", "1F436", "1F431", "1F434", "1F993", "1F98C", "1F42E", "1F437", "1F417", "1F42D",
    "1F439", "1F430", "1F43B", "1F438", "1F432", "1F99D", "1F43A", "1F414", "1F426", "1F986",
    "1F9A9", "1F99A", "1F422", "1F40A", "1F40D", "1F988", "1F433", "1F419", "1F980", "1F41D",
    "1F98B", "1F41E", "1F98E", "1F994", "1F987", "1F9A5", "1F9A6", "1F9A8", "1F998", "1F992",
    "1F418", "1F98F", "1F99B", "1F42A", "1F999", "1F98D", "1F9AB", "1F9AD", "1F424",
    # Characters.
    "1F9D9", "1F9DA", "1F9DB", "1F9DC", "1F9DD", "1F9DE", "1F9DF", "1F9B8", "1F9B9", "1F934",
    "1F478", "1F385", "1F936", "1F47B", "1F47D", "1F916", "1F47E",
]


def regional_indicators(code):
    return " ".join(f"{0x1F1E6 + ord(letter) - ord('A'):X}" for letter in code)


def tag_sequence(tag):
    return " ".join(["1F3F4"] + [f"{0xE0000 + ord(c):X}" for c in tag] + ["E007F"])


def sort_key(name):
    """Alphabetical as a reader expects: "Åland Islands" among the A's."""
    plain = unicodedata.normalize("NFKD", name)
    return "".join(c for c in plain if not unicodedata.combining(c)).casefold()


def places():
    """(name, emoji) of the 260 flagged places other than the United Nations, by name."""
    iso = json.loads(ISO.read_text(encoding="utf-8"))["3166-1"]
    rows = [(NAMES.get(c["alpha_2"], c.get("common_name", c["name"])), regional_indicators(c["alpha_2"]))
            for c in iso]
    rows += [(name, regional_indicators(code)) for code, name in REGIONS.items()]
    rows += [(name, tag_sequence(tag)) for name, tag in HOME_NATIONS.items()]
    return sorted(rows, key=lambda r: sort_key(r[0]))


def countries():
    """The table in order: (name, emoji) for positions 0 .. 283."""
    fixed = {UNKNOWN_COUNTRY_POSITION: ("Abroad", GLOBE_MERIDIANS),
             FIRST_FLAG_POSITION: ("United Nations", regional_indicators("UN"))}
    rest = iter(places() + [(f"Abroad: {region}", globe) for region, globe in ABROAD_REGIONS])
    table = [fixed[k] if k in fixed else next(rest) for k in range(FLAGS)]
    assert next(rest, None) is None, "more places than flags"
    names = [name.casefold() for name, _ in table]
    assert len(set(names)) == FLAGS, "country names must be unique ignoring case"
    return table


def atlas_names():
    return [f"flag_{k}" for k in range(FLAGS)] + \
           [f"profile_{FIRST_PROFILE + k}" for k in range(PROFILES)]


def picture_rows():
    """Sprite name -> picture row of generate_pictures.py for every atlas picture."""
    assert len(PROFILE_PICTURES) == PROFILES, len(PROFILE_PICTURES)
    assert len(set(PROFILE_PICTURES)) == PROFILES, "profile pictures must differ"
    rows = {f"flag_{k}": {"emoji": emoji} for k, (_, emoji) in enumerate(countries())}
    rows.update({f"profile_{FIRST_PROFILE + k}": {"emoji": emoji} for k, emoji in enumerate(PROFILE_PICTURES)})
    return rows


def main():
    table = [{"countryName": name, "countryIndex": k} for k, (name, _) in enumerate(countries())]
    TABLE.write_text(json.dumps(table, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    ATLAS.parent.mkdir(parents=True, exist_ok=True)
    ATLAS.write_text(json.dumps(atlas_names(), indent=0) + "\n", encoding="utf-8")
    print(f"{TABLE.relative_to(ROOT)}: {len(table)} countries; {ATLAS.relative_to(ROOT)}: "
          f"{len(atlas_names())} pictures")


if __name__ == "__main__":
    main()
