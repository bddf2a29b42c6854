#!/usr/bin/env python3
"""Draws the symbol pictures as 13 x 13 24-bit BMP files,
data/Helmrod bestanden/<n>.bmp,
file n holding the picture of the meaning the program's table gives it
(src/describe/symbool_tabel.h, kSymboolBestanden); this script refuses a
meaning without a drawing and a drawing without a file. The top-left pixel
is the background colour, which the program shows transparent.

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
    "Leeg": ["............."] * 13,
    "Zeker": schijf("g"),
    "Waarschijnlijk": schijf("l"),
    "Twijfelachtig": schijf("y"),
    "Onbetrouwbaar": schijf("r"),
    "Man": [".............", "........bbbbb", "..........bbb", ".........b.bb", "....bbbbb...b",
            "...bb...bb...", "..bb.....bb..", "..b.......b..", "..b.......b..", "..bb.....bb..",
            "...bb...bb...", "....bbbbb....", "............."],
    "Vrouw": ["....rrrrr....", "...rr...rr...", "..rr.....rr..", "..r.......r..", "..r.......r..",
              "..rr.....rr..", "...rr...rr...", "....rrrrr....", "......r......", "....rrrrr....",
              "......r......", "......r......", "............."],
    "GeslachtOnbekend": ["....kkkkk....", "...kk...kk...", "..kk.....kk..", "..k.......k..",
                 "..k.......k..", "..kk.....kk..", "...kk...kk...", "....kkkkk....",
                 "......k......", "......k......", "......k......", "......k......",
                 "............."],
    "Notities": ["..kkkkkkk....", "..kwwwwwkk...", "..kwwwwwkwk..", "..kwkkkwkkkk.",
                 "..kwwwwwwwwk.", "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kwkkkkkkwk.",
                 "..kwwwwwwwwk.", "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kkkkkkkkkk.",
                 "............."],
    "Feiten": ["......b......", ".....bbb.....", ".....bbb.....", "......b......", ".............",
               ".....bbb.....", "......b......", "......b......", "......b......", "......b......",
               "......b......", ".....bbb.....", "............."],
    "Materiaal": [".............", "kkkkkkkkkkkkk", "kwwwwwwwwwwwk", "kwwwwwwwyywwk",
                  "kwwwwwwwyywwk", "kwwwgwwwwwwwk", "kwwgggwwwwwwk", "kwgggggwwbwwk",
                  "kgggggggbbbwk", "kgggggggbbbbk", "kkkkkkkkkkkkk", ".............",
                  "............."],
    "Uitzoekpunten": ["...kkkk......", "..k....k.....", ".k......k....", ".k......k....",
                      ".k......k....", ".k......k....", "..k....kk....", "...kkkk.kk...",
                      "........kk...", ".........kk..", "..........kk.", "...........k.",
                      "............."],
    "Uitgesloten": ["....rrrrr....", "..rrr...rrr..", ".rr.......rr.", ".rrr.......r.",
                    "r..rr......rr", "r...rr.....rr", "r....rr....rr", "r.....rr...rr",
                    "r......rr..rr", ".r......rrrr.", ".rr.......rr.", "..rrr...rrr..",
                    "....rrrrr...."],
    "Toestemming": [".............", "...........g.", "..........gg.", ".........gg..",
                    "........gg...", ".g.....gg....", ".gg...gg.....", "..gg.gg......",
                    "...ggg.......", "....g........", ".............", ".............",
                    "............."],
    "Startpersoon": [".............", ".............", ".............", "........k....",
                  "........kk...", "........kkk..", ".kkkkkkkkkkk.", "........kkk..",
                  "........kk...", "........k....", ".............", ".............",
                  "............."],
    "Geboorte": [".............", "......g......", ".....ggg.....", "......g......",
                 "....ggggg....", "...g.ggg.g...", "......g......", ".....g.g.....",
                 "....g...g....", ".............", "...ooooooo...", "..ooooooooo..",
                 "............."],
    "Overlijden": ["......k......", "......k......", "......k......", "..kkkkkkkkk..",
                   "......k......", "......k......", "......k......", "......k......",
                   "......k......", "......k......", "......k......", "......k......",
                   "............."],
    "Herevalueren": [".............", "....bbbbb.b..", "...bb...bbb..", "..bb....bbb..",
                     "..b....bbbb..", "..b..........", "..b.......b..", "..bb.....bb..",
                     "...bb...bb...", "....bbbbb....", ".............", ".............",
                     "............."],
}


def namen_uit_tabel(pad=TABEL):
    """The meaning of each file of kSymboolBestanden, by number."""
    with open(pad, encoding="utf-8") as f:
        tekst = f.read()
    blok = re.search(r"kSymboolBestanden\s*=\s*\{(.*?)\};", tekst, re.S)
    if blok is None:
        raise SystemExit("kSymboolBestanden not found in " + pad)
    return re.findall(r"Symbool::(\w+)", blok.group(1))


def main():
    map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HIER, "..", "data", "Helmrod bestanden")
    namen = namen_uit_tabel()
    zonder = sorted({n for n in namen if n not in TEKENINGEN})
    over = [n for n in TEKENINGEN if n not in namen]
    if zonder or over:
        raise SystemExit("no drawing for %s; no file for %s" % (zonder, over))
    os.makedirs(map_, exist_ok=True)
    # Only the numbered files of the table stay; the folder holds other files.
    bestanden = ["%d.bmp" % n for n in range(len(namen))]
    for oud in glob.glob(os.path.join(map_, "[0-9]*.bmp")):
        naam = os.path.basename(oud)
        if re.fullmatch(r"\d+\.bmp", naam) and naam not in bestanden:
            os.remove(oud)
    for bestand, naam in zip(bestanden, namen):
        regels = TEKENINGEN[naam]
        assert len(regels) == 13 and all(len(r) == 13 for r in regels), naam
        with open(os.path.join(map_, bestand), "wb") as f:
            f.write(bmp(regels, KLEUREN, ACHTERGROND))


if __name__ == "__main__":
    main()
