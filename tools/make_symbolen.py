#!/usr/bin/env python3
"""Draws the symbol pictures as 13 x 13 24-bit BMP files, one per meaning,
data/symbolen/<name>.bmp. The names and their order come from the program's
table of meanings (src/describe/symbool_tabel.h, kSymboolNamen), which every
list of the program numbers its pictures by; this script refuses a name
without a drawing and a drawing without a name. The top-left pixel is the
background colour, which the program shows transparent.

Usage: tools/make_symbolen.py [output folder]
"""
import glob
import os
import re
import sys

from bmp_schrijver import bmp

HIER = os.path.dirname(os.path.abspath(__file__))
TABEL = os.path.join(HIER, "..", "src", "describe", "symbool_tabel.h")

# '.' is background, any other character a colour of KLEUREN.
KLEUREN = {
    "b": (0x20, 0x40, 0xC0),  # blue
    "r": (0xC0, 0x20, 0x20),  # red
    "g": (0x20, 0x90, 0x20),  # green
    "l": (0x90, 0xC0, 0x30),  # light green
    "y": (0xE0, 0xB0, 0x00),  # yellow
    "k": (0x30, 0x30, 0x30),  # black
    "w": (0xFF, 0xFF, 0xFF),  # white inside a shape
    "p": (0xA0, 0x40, 0xA0),  # purple
    "o": (0xE0, 0x70, 0x10),  # orange
}
ACHTERGROND = (0xFF, 0x00, 0xFF)


def schijf(kleur):
    """A filled disc: the quality marks differ by colour only."""
    vorm = [".............", ".............", "....xxxxx....", "...xxxxxxx...", "..xxxxxxxxx..",
            "..xxxxxxxxx..", "..xxxxxxxxx..", "..xxxxxxxxx..", "..xxxxxxxxx..", "...xxxxxxx...",
            "....xxxxx....", ".............", "............."]
    return [r.replace("x", kleur) for r in vorm]


TEKENINGEN = {
    "leeg": ["............."] * 13,
    "zeker": schijf("g"),
    "waarschijnlijk": schijf("l"),
    "twijfelachtig": schijf("y"),
    "onbetrouwbaar": schijf("r"),
    "man": [".............", "........bbbbb", "..........bbb", ".........b.bb", "....bbbbb...b",
            "...bb...bb...", "..bb.....bb..", "..b.......b..", "..b.......b..", "..bb.....bb..",
            "...bb...bb...", "....bbbbb....", "............."],
    "vrouw": ["....rrrrr....", "...rr...rr...", "..rr.....rr..", "..r.......r..", "..r.......r..",
              "..rr.....rr..", "...rr...rr...", "....rrrrr....", "......r......", "....rrrrr....",
              "......r......", "......r......", "............."],
    "onbekend": ["....kkkkk....", "...kk...kk...", "..kk.....kk..", "..k.......k..",
                 "..k.......k..", "..kk.....kk..", "...kk...kk...", "....kkkkk....",
                 "......k......", "......k......", "......k......", "......k......",
                 "............."],
    "notities": ["..kkkkkkk....", "..kwwwwwkk...", "..kwwwwwkwk..", "..kwkkkwkkkk.",
                 "..kwwwwwwwwk.", "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kwkkkkkkwk.",
                 "..kwwwwwwwwk.", "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kkkkkkkkkk.",
                 "............."],
    "feiten": ["......b......", ".....bbb.....", ".....bbb.....", "......b......", ".............",
               ".....bbb.....", "......b......", "......b......", "......b......", "......b......",
               "......b......", ".....bbb.....", "............."],
    "materiaal": [".............", "kkkkkkkkkkkkk", "kwwwwwwwwwwwk", "kwwwwwwwyywwk",
                  "kwwwwwwwyywwk", "kwwwgwwwwwwwk", "kwwgggwwwwwwk", "kwgggggwwbwwk",
                  "kgggggggbbbwk", "kgggggggbbbbk", "kkkkkkkkkkkkk", ".............",
                  "............."],
    "uitzoekpunten": ["...kkkk......", "..k....k.....", ".k......k....", ".k......k....",
                      ".k......k....", ".k......k....", "..k....kk....", "...kkkk.kk...",
                      "........kk...", ".........kk..", "..........kk.", "...........k.",
                      "............."],
    "uitgesloten": ["....rrrrr....", "..rrr...rrr..", ".rr.......rr.", ".rrr.......r.",
                    "r..rr......rr", "r...rr.....rr", "r....rr....rr", "r.....rr...rr",
                    "r......rr..rr", ".r......rrrr.", ".rr.......rr.", "..rrr...rrr..",
                    "....rrrrr...."],
    "toestemming": [".............", "...........g.", "..........gg.", ".........gg..",
                    "........gg...", ".g.....gg....", ".gg...gg.....", "..gg.gg......",
                    "...ggg.......", "....g........", ".............", ".............",
                    "............."],
    "startpunt": [".............", ".............", ".............", "........k....",
                  "........kk...", "........kkk..", ".kkkkkkkkkkk.", "........kkk..",
                  "........kk...", "........k....", ".............", ".............",
                  "............."],
    "geboorte": [".............", "......g......", ".....ggg.....", "......g......",
                 "....ggggg....", "...g.ggg.g...", "......g......", ".....g.g.....",
                 "....g...g....", ".............", "...ooooooo...", "..ooooooooo..",
                 "............."],
    "overlijden": ["......k......", "......k......", "......k......", "..kkkkkkkkk..",
                   "......k......", "......k......", "......k......", "......k......",
                   "......k......", "......k......", "......k......", "......k......",
                   "............."],
    "herevalueren": [".............", "....bbbbb.b..", "...bb...bbb..", "..bb....bbb..",
                     "..b....bbbb..", "..b..........", "..b.......b..", "..bb.....bb..",
                     "...bb...bb...", "....bbbbb....", ".............", ".............",
                     "............."],
}


def namen_uit_tabel(pad=TABEL):
    """The names of kSymboolNamen, in their order."""
    with open(pad, encoding="utf-8") as f:
        tekst = f.read()
    blok = re.search(r"kSymboolNamen\s*=\s*\{(.*?)\};", tekst, re.S)
    if blok is None:
        raise SystemExit("kSymboolNamen not found in " + pad)
    return re.findall(r'"([^"]+)"', blok.group(1))


def main():
    map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HIER, "..", "data", "symbolen")
    namen = namen_uit_tabel()
    zonder = [n for n in namen if n not in TEKENINGEN]
    over = [n for n in TEKENINGEN if n not in namen]
    if zonder or over:
        raise SystemExit("no drawing for %s; no name for %s" % (zonder, over))
    os.makedirs(map_, exist_ok=True)
    # Only the pictures of the table stay in the folder.
    for oud in glob.glob(os.path.join(map_, "*.bmp")):
        if os.path.splitext(os.path.basename(oud))[0] not in namen:
            os.remove(oud)
    for naam in namen:
        regels = TEKENINGEN[naam]
        assert len(regels) == 13 and all(len(r) == 13 for r in regels), naam
        with open(os.path.join(map_, naam + ".bmp"), "wb") as f:
            f.write(bmp(regels, KLEUREN, ACHTERGROND))


if __name__ == "__main__":
    main()
