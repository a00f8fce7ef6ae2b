#!/usr/bin/env python3
"""Converts a 24/32-bit TrueColor XWD screen dump (as `xwd -root` writes it
under Xvfb) to PNG, with the standard library only.

    scripts/xwd2png.py IN.xwd OUT.png
"""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, _, _, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask, ncolors = header[14], header[15], header[16], header[19]
    if bytes_per_line < 4 * width or depth not in (24, 32):
        sys.exit("xwd2png: only 24/32-bit TrueColor dumps are read")
    pixels = data[header_size + 12 * ncolors:]
    shift = lambda mask: (mask & -mask).bit_length() - 1
    shifts = (shift(red_mask), shift(green_mask), shift(blue_mask))
    endian = "<" if byte_order == 0 else ">"
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
        for (value,) in struct.iter_unpack(endian + "I", line):
            rows += bytes(((value >> s) & 0xFF) for s in shifts)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    open(target, "wb").write(png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
