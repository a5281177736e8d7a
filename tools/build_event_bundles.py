#!/usr/bin/env python3
"""Builds the event race's three content bundles, and their manifests, from resources/.

    python3 tools/build_event_bundles.py --out DIR [--resources DIR] [--motors N]

Writes DIR/jsons, DIR/motors and DIR/event with DIR/<name>.manifest beside each, ready to be
served over HTTP (for example `python3 -m http.server --bind 127.0.0.1 8765 --directory DIR`)
and given to the game with `--bundle-url http://127.0.0.1:8765/`.

A bundle is one JSON document holding data only:
  {"bundle": NAME, "format": 1, "assets": [{"path": PATH, "text": TEXT}, ...], "scenes": [...]}
- "jsons": every table of resources/Jsons, at assets/event/jsons/<file in lower case>; the game
  keys a table by its folder and file name without ".json" ("jsons/repo_eventcars"), which is the
  lower-cased resource path the main game loads the same table from.
- "motors": two objects per event vehicle level k, assets/event/motors/motor<k>/topdown.json and
  .../isometric.json, each {"sprite": NAME} naming the picture the game draws for that view.
- "event": the scene "Event" and its description.
A manifest's sixth line is "    Hash: " and the MD5 of the bundle's bytes; the game fetches the
manifest first and downloads the bundle only when its cached copy has another hash. The output
depends on the input alone (sorted, no time stamps), so an unchanged table keeps its hash.
"""

import argparse
import hashlib
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FORMAT = 1
# The event vehicle table's length; the motors bundle holds exactly these levels.
EVENT_CARS = "REPO_eventCars.json"


def container(name, assets, scenes=None):
    doc = {"bundle": name, "format": FORMAT,
           "assets": [{"path": path, "text": text} for path, text in sorted(assets.items())]}
    if scenes:
        doc["scenes"] = scenes
    return json.dumps(doc, ensure_ascii=False, sort_keys=True, separators=(",", ":")).encode("utf-8")


def manifest(name, data, assets):
    lines = ["ManifestFileVersion: 1",
             "Bundle: " + name,
             "Bytes: " + str(len(data)),
             "Hashes:",
             "  ContentHash:",
             "    Hash: " + hashlib.md5(data).hexdigest(),
             "Assets:"]
    lines += ["- " + path for path in sorted(assets)]
    return ("\n".join(lines) + "\n").encode("utf-8")


def jsons_bundle(resources):
    tables = sorted((resources / "Jsons").glob("*.json"))
    if not tables:
        sys.exit("build_event_bundles: no tables under " + str(resources / "Jsons"))
    return {"assets/event/jsons/" + table.name.lower(): table.read_text(encoding="utf-8") for table in tables}


def motors_bundle(levels):
    assets = {}
    for k in range(1, levels + 1):
        for view, sprite in (("topdown", "topDown"), ("isometric", "isometric")):
            assets["assets/event/motors/motor%d/%s.json" % (k, view)] = json.dumps(
                {"sprite": "Prefabs/Motors/motor%d/%s" % (k, sprite)})
    return assets


def event_bundle():
    return {"assets/event/scenes/event.json": json.dumps({"scene": "Event", "raceType": "thunder"})}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--resources", type=pathlib.Path, default=ROOT / "resources")
    parser.add_argument("--motors", type=int, default=None,
                        help="vehicle levels in the motors bundle (default: the event vehicle table's length)")
    args = parser.parse_args()
    levels = args.motors
    if levels is None:
        levels = len(json.loads((args.resources / "Jsons" / EVENT_CARS).read_text(encoding="utf-8")))
    if levels < 1:
        sys.exit("build_event_bundles: --motors needs at least 1 level")
    args.out.mkdir(parents=True, exist_ok=True)
    bundles = [("jsons", jsons_bundle(args.resources), None),
               ("motors", motors_bundle(levels), None),
               ("event", event_bundle(), ["Event"])]
    for name, assets, scenes in bundles:
        data = container(name, assets, scenes)
        (args.out / name).write_bytes(data)
        (args.out / (name + ".manifest")).write_bytes(manifest(name, data, assets))
        print("%s: %d assets, %d bytes, hash %s" % (name, len(assets), len(data), hashlib.md5(data).hexdigest()))


if __name__ == "__main__":
    main()
