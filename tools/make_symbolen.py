#!/usr/bin/env python3
"""Draws the main window's fifteen 13 x 13 symbol pictures as 24-bit BMP
files (data/symbolen/0.bmp .. 14.bmp). The top-left pixel is the background
colour, which the program shows transparent.

Usage: tools/make_symbolen.py [output folder]
"""
import os
import sys

from bmp_schrijver import bmp

# One picture per symbol: 13 rows of 13 characters; '.' is background, any
# other character a colour of KLEUREN.
KLEUREN = {
    "b": (0x20, 0x40, 0xC0),  # blue
    "r": (0xC0, 0x20, 0x20),  # red
    "g": (0x20, 0x90, 0x20),  # green
    "y": (0xE0, 0xB0, 0x00),  # yellow
    "k": (0x30, 0x30, 0x30),  # black
    "w": (0xFF, 0xFF, 0xFF),  # white inside a shape
    "p": (0xA0, 0x40, 0xA0),  # purple
    "o": (0xE0, 0x70, 0x10),  # orange
}
ACHTERGROND = (0xFF, 0x00, 0xFF)

SYMBOLEN = [
    # 0 man
    [".............", "........bbbbb", "..........bbb", ".........b.bb", "....bbbbb...b",
     "...bb...bb...", "..bb.....bb..", "..b.......b..", "..b.......b..", "..bb.....bb..",
     "...bb...bb...", "....bbbbb....", "............."],
    # 1 woman
    ["....rrrrr....", "...rr...rr...", "..rr.....rr..", "..r.......r..", "..r.......r..",
     "..rr.....rr..", "...rr...rr...", "....rrrrr....", "......r......", "....rrrrr....",
     "......r......", "......r......", "............."],
    # 2 sex unknown
    ["....kkkkk....", "...kk...kk...", "..kk.....kk..", "..k.......k..", "..k.......k..",
     "..kk.....kk..", "...kk...kk...", "....kkkkk....", "......k......", "......k......",
     "......k......", "......k......", "............."],
    # 3 note
    ["..kkkkkkk....", "..kwwwwwkk...", "..kwwwwwkwk..", "..kwkkkwkkkk.", "..kwwwwwwwwk.",
     "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kwkkkkkkwk.",
     "..kwwwwwwwwk.", "..kkkkkkkkkk.", "............."],
    # 4 fact
    ["......b......", ".....bbb.....", ".....bbb.....", "......b......", ".............",
     ".....bbb.....", "......b......", "......b......", "......b......", "......b......",
     "......b......", ".....bbb.....", "............."],
    # 5 material
    [".............", "kkkkkkkkkkkkk", "kwwwwwwwwwwwk", "kwwwwwwwyywwk", "kwwwwwwwyywwk",
     "kwwwgwwwwwwwk", "kwwgggwwwwwwk", "kwgggggwwbwwk", "kgggggggbbbwk", "kgggggggbbbbk",
     "kkkkkkkkkkkkk", ".............", "............."],
    # 6 excluded from publication
    ["....rrrrr....", "..rrr...rrr..", ".rr.......rr.", ".rrr.......r.", "r..rr......rr",
     "r...rr.....rr", "r....rr....rr", "r.....rr...rr", "r......rr..rr", ".r......rrrr.",
     ".rr.......rr.", "..rrr...rrr..", "....rrrrr...."],
    # 7 permission to publish
    [".............", "...........g.", "..........gg.", ".........gg..", "........gg...",
     ".g.....gg....", ".gg...gg.....", "..gg.gg......", "...ggg.......", "....g........",
     ".............", ".............", "............."],
    # 8 research
    ["...kkkk......", "..k....k.....", ".k......k....", ".k......k....", ".k......k....",
     ".k......k....", "..k....kk....", "...kkkk.kk...", "........kk...", ".........kk..",
     "..........kk.", "...........k.", "............."],
    # 9 checked, fine
    ["....ggggg....", "..ggggggggg..", ".ggggggggwgg.", ".gggggggwwgg.", "ggggggggwwggg",
     "gggwggwwwgggg", "gggwwwwwggggg", "ggggwwwgggggg", ".gggggwggggg.", ".ggggggggggg.",
     "..ggggggggg..", "....ggggg....", "............."],
    # 10 warning
    ["......o......", ".....ooo.....", ".....ooo.....", "....oo.oo....", "....ookoo....",
     "...oookooo...", "...oookooo...", "..oooookoooo.", "..ooooooooo..", ".oooookooooo.",
     ".oooooooooooo", "ooooooooooooo", "............."],
    # 11 error
    ["....rrrrr....", "..rrrrrrrrr..", ".rrwrrrrrwrr.", ".rrwwrrrwwrr.", "rrrrwwrwwrrrr",
     "rrrrrwwwrrrrr", "rrrrrwwwrrrrr", "rrrrwwrwwrrrr", ".rrwwrrrwwrr.", ".rrwrrrrrwrr.",
     "..rrrrrrrrr..", "....rrrrr....", "............."],
    # 12 group
    [".............", "..pp.....pp..", ".pppp...pppp.", ".pppp...pppp.", "..pp.....pp..",
     ".pppp...pppp.", "pppppp.pppppp", ".....ppp.....", "....ppppp....", "....ppppp....",
     "...ppppppp...", "..ppppppppp..", "............."],
    # 13 link
    [".............", ".............", "..kkk...kkk..", ".k...k.k...k.", "k.....k.....k",
     "k...kkkkk...k", "k.....k.....k", ".k...k.k...k.", "..kkk...kkk..", ".............",
     ".............", ".............", "............."],
    # 14 reference person
    ["......y......", "......y......", ".....yyy.....", ".....yyy.....", "yyyyyyyyyyyyy",
     ".yyyyyyyyyyy.", "...yyyyyyy...", "....yyyyy....", "...yyyyyyy...", "...yyy.yyy...",
     "..yyy...yyy..", "..yy.....yy..", "............."],
]


def main():
    map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "data", "symbolen")
    os.makedirs(map_, exist_ok=True)
    for nummer, regels in enumerate(SYMBOLEN):
        assert len(regels) == 13 and all(len(r) == 13 for r in regels), nummer
        with open(os.path.join(map_, "%d.bmp" % nummer), "wb") as f:
            f.write(bmp(regels, KLEUREN, ACHTERGROND))


if __name__ == "__main__":
    main()
