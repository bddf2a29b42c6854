"""Writes a 24-bit BMP from rows of characters, each a colour by a table."""

import struct


def bmp(regels, kleuren, achtergrond):
    """The file bytes; '.' is the background, every other character a key of kleuren."""
    breedte = len(regels[0])
    hoogte = len(regels)
    rij = ((breedte * 3 + 3) // 4) * 4
    pixels = bytearray()
    for regel in reversed(regels):  # bottom-up
        for teken in regel:
            r, g, b = achtergrond if teken == "." else kleuren[teken]
            pixels += bytes((b, g, r))
        pixels += bytes(rij - breedte * 3)
    kop = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, breedte, hoogte, 1, 24, 0, len(pixels), 2835, 2835,
                       0, 0)
    return kop + info + bytes(pixels)
