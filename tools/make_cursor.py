#!/usr/bin/env python3
"""Draws the main window's explanatory mouse cursor, an arrow with a question
mark beside it, as a 32 x 32 24-bit BMP file (data/cursors/rechts.bmp). The
bottom-right pixel is the background colour, which the program shows
transparent; the hot spot is the arrow's tip at the top-left corner.

Usage: tools/make_cursor.py [output folder]
"""
import os
import sys

from bmp_schrijver import bmp

KLEUREN = {
    "k": (0x00, 0x00, 0x00),  # outline
    "w": (0xFF, 0xFF, 0xFF),  # inside
    "b": (0x20, 0x40, 0xC0),  # the question mark
}
ACHTERGROND = (0xFF, 0x00, 0xFF)

PIJL = [
    "k...........",
    "kk..........",
    "kwk.........",
    "kwwk........",
    "kwwwk.......",
    "kwwwwk......",
    "kwwwwwk.....",
    "kwwwwwwk....",
    "kwwwwwwwk...",
    "kwwwwwwwwk..",
    "kwwwwwkkkkk.",
    "kwwkwwk.....",
    "kwk.kwwk....",
    "kk..kwwk....",
    "k....kwwk...",
    ".....kwwk...",
    "......kk....",
]

VRAAG = [
    "..bbbbb..",
    ".bb...bb.",
    "bb.....bb",
    ".......bb",
    "......bb.",
    "....bbb..",
    "...bb....",
    "...bb....",
    ".........",
    "...bb....",
    "...bb....",
]


def teken():
    maat = 32
    beeld = [["." for _ in range(maat)] for _ in range(maat)]
    for y, regel in enumerate(PIJL):
        for x, teken_ in enumerate(regel):
            if teken_ != ".":
                beeld[y][x] = teken_
    for y, regel in enumerate(VRAAG):
        for x, teken_ in enumerate(regel):
            if teken_ != ".":
                beeld[y + 4][x + 14] = teken_
    return ["".join(r) for r in beeld]


def main():
    map_ = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "data", "cursors")
    os.makedirs(map_, exist_ok=True)
    with open(os.path.join(map_, "rechts.bmp"), "wb") as f:
        f.write(bmp(teken(), KLEUREN, ACHTERGROND))


if __name__ == "__main__":
    main()
