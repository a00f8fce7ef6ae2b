#!/usr/bin/env python3
"""Writes the status bar's pictures as PNG files into this folder.

Run once after changing a picture; the PNGs are kept in the repository and
compiled into the program through bitmaps.qrc.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

GREY = (0xC0, 0xC0, 0xC0)
DARK = (0x80, 0x80, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0, 0, 0)
RED = (0xFF, 0, 0)
GREEN = (0, 0xFF, 0)
BLUE = (0, 0, 0xFF)
YELLOW = (0xFF, 0xFF, 0)


def write_png(name, pixels):
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def bevel(width, height, face):
    """A raised field: light top and left edges, dark bottom and right edges."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if y == 0 or x == 0:
                row.append(WHITE)
            elif y == height - 1 or x == width - 1:
                row.append(DARK)
            else:
                row.append(face)
        rows.append(row)
    return rows


def bell(colour, crossed):
    """A bell of the given colour on grey, 32 x 32; crossed adds a black X."""
    size = 32
    rows = [[GREY] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            dx = x - 15.5
            # dome (rows 4-12), flaring body (rows 12-24), rim (24-26), clapper (27-29)
            if 4 <= y < 12:
                inside = dx * dx + (y - 12) ** 2 <= 64
            elif 12 <= y < 24:
                inside = abs(dx) <= 8 + (y - 12) * 0.35
            elif 24 <= y < 27:
                inside = abs(dx) <= 13
            elif 27 <= y < 30:
                inside = abs(dx) <= 2.5
            else:
                inside = False
            if inside:
                rows[y][x] = colour
    if crossed:
        for i in range(2, size - 2):
            for t in (0, 1):
                rows[i][min(size - 1, i + t)] = BLACK
                rows[i][max(0, size - 1 - i - t)] = BLACK
    return rows


def main():
    write_png("AlarmBellGreen", bell(GREEN, False))
    write_png("AlarmBellRed", bell(RED, False))
    write_png("AlarmBellRedX", bell(RED, True))
    write_png("AlarmBellYellow", bell(YELLOW, False))
    write_png("AlarmBellYellowX", bell(YELLOW, True))
    write_png("PUSHBUTTON", bevel(164, 24, GREY))
    write_png("VuMeterBkGnd", bevel(48, 16, GREY))
    write_png("CustomerNameBkGnd", bevel(48, 16, GREY))
    write_png("MiscInfoBkGnd", bevel(48, 16, GREY))
    write_png("TalkDelayBkGnd", bevel(48, 16, BLACK))
    write_png("TransmitBkGnd", bevel(48, 16, RED))
    write_png("PhoneOnBkGnd", bevel(48, 16, BLUE))
    write_png("AllMuteBkGnd", bevel(48, 16, YELLOW))


if __name__ == "__main__":
    main()
