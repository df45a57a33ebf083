#!/usr/bin/env python3
"""The page's fonts carry a glyph for every character the game can draw.

The page ships DejaVu Sans cut down to the characters tools/web/glyphs.py finds in the game's
texts (the strings of src/) and the scripts that names from outside are written in. Checked here:

  - the reading of C++ strings, on a fixture of the forms the game's texts take (UTF-8 as written,
    escaped UTF-8 bytes, raw strings) and of what must not count (comments, character literals);
  - every character of every text in src/ has a glyph in the system's fonts (otherwise the desktop
    game shows an empty box as well) and in the page's two fonts;
  - every character of the outside scripts that the system's font has, the page's has too;
  - the page's data file holds the cut fonts, not the whole ones.

    tests/web/page_fonts.py --src src --fonts build-web/game/fonts --page build-web/game/page
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))

import glyphs  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402  (python3-fonttools)

SYSTEM_FONTS = "/usr/share/fonts/truetype/dejavu"
FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]

FIXTURE = r'''
// A comment's "quoted words" and its × are not texts.
/* Nor "these" ones, ∞. */
const char kArrow[] = "\xE2\x86\x92 next";   // escaped UTF-8 bytes
auto gear = u8"\u2699";
auto sep = 1'000'000;                         // digit separators open no character literal
char quote = '"';                             // nor does a quote in a character literal
auto raw = R"json({"name": "Zoë"})json";
std::string best = "Best: " + std::to_string(n) + " \"new\"";
'''
FIXTURE_TEXTS = ["\u2192 next", "\u2699", '{"name": "Zo\u00eb"}', "Best: ", ' "new"']


def cmap(path):
    font = TTFont(path, lazy=True)
    return set(font.getBestCmap())


def describe(codepoints):
    return ", ".join(f"U+{cp:04X} {chr(cp)!r}" for cp in sorted(codepoints)[:20])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--src", required=True)
    parser.add_argument("--fonts", required=True, help="the page's fonts, as the build cut them")
    parser.add_argument("--page", required=True)
    args = parser.parse_args()
    failures = []

    texts = glyphs.string_literals(FIXTURE)
    if texts != FIXTURE_TEXTS:
        failures.append(f"the strings of the fixture read as {texts!r}, not {FIXTURE_TEXTS!r}")

    game = glyphs.game_codepoints(args.src)
    outside = glyphs.outside_codepoints()
    # The game's texts in the sources this test runs on: a reading that found none would pass the rest.
    for must in ("PLAY", "FRIENDS' SCORES", "\u2699"):
        if not set(map(ord, must)) <= game:
            failures.append(f"the characters of {must!r} were not found in the texts of {args.src}")
    with open(os.path.join(args.page, "railrush.data"), "rb") as f:
        data = f.read()
    for name in FONTS:
        system = cmap(os.path.join(SYSTEM_FONTS, name))
        page_path = os.path.join(args.fonts, name)
        page = cmap(page_path)
        if not game <= system:
            failures.append(f"{name}: the game draws characters the font has no glyph for: {describe(game - system)}")
        if not game <= page:
            failures.append(f"the page's {name} lacks characters of the game's texts: {describe(game - page)}")
        if not (outside & system) <= page:
            failures.append(f"the page's {name} lacks characters names may hold: {describe((outside & system) - page)}")
        with open(page_path, "rb") as f:
            cut = f.read()
        whole = os.path.getsize(os.path.join(SYSTEM_FONTS, name))
        if cut not in data:
            failures.append(f"the page's data file does not hold the cut {name}")
        if len(cut) * 3 > whole:
            failures.append(f"the page's {name} is {len(cut)} bytes, not much less than the whole font's {whole}")
        print(f"{name}: {len(page)} characters, {len(cut)} bytes (the whole font: {len(system)}, {whole} bytes)")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"every one of the game's {len(game)} characters and the outside scripts' have a glyph in both fonts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
