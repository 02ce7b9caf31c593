#!/usr/bin/env python3
"""Writes the scan-parameter files data/zx/*.zx shipped with LedSmith.

Each file is 1536 bytes, sent to the card as three 512-byte blocks. The editor reads only two
things from it: the check byte at offset 9 (XOR of every other byte) and the description at
offset 32 (code page 936 text, NUL-terminated, 64 bytes at most). Everything else is our own
layout of the module's scan parameters:

  0..3    magic b"LSZX"
  4       layout version (1)
  5       colours of the module (1 red, 2 red+green, 3 red+green+blue)
  6       scan divisor (rows lit together: 1/N scan)
  7       module width in pixels / 8
  8       module height in pixels
  9       check byte
  10      data polarity (0 negative, 1 positive)
  11      OE polarity (0 low active, 1 high active)
  12      row decoder (0 direct, 1 138 decoder)
  13      shift clock divider
  14      blanking time between lines, in clock ticks
  15      data lines per colour
  16..31  reserved, 0
  32..95  description
  96..351 gamma table, 256 entries
  352..   pixel order: for each shift position of one scan line, column then row inside the
          module (1 byte each), then 0xFF up to the end

Usage: tools/make_scan_files.py [output folder]   (default: data/zx beside this script's parent)
"""

import os
import sys

SIZE = 1536
CHECK = 9
DESCRIPTION = 32
DESCRIPTION_SIZE = 64
GAMMA = 96
ORDER = 352

# The description is also the file's base name: the USB export finds the scan file by the
# description stored in the screen settings.
# (file name, description, colours, scan divisor, width, height, data polarity, OE polarity,
#  row decoder, clock divider, blanking)
MODULES = [
    ("通用P10单红.zx", "通用P10单红", 1, 4, 32, 16, 0, 0, 1, 2, 8),
    ("通用P10双色.zx", "通用P10双色", 2, 4, 32, 16, 0, 0, 1, 2, 8),
    ("P10三色四扫.zx", "P10三色四扫", 3, 4, 32, 16, 1, 0, 1, 3, 12),
    ("P16单红八扫.zx", "P16单红八扫", 1, 8, 16, 16, 0, 1, 1, 2, 6),
    ("P4.75单红十六扫.zx", "P4.75单红十六扫", 1, 16, 64, 32, 1, 0, 1, 1, 4),
]


def gamma_table():
    # floor(255 * (i/255)^2.2) in whole numbers: the largest v with v^5 * 255^6 <= i^11, so the
    # bytes never depend on floating-point rounding.
    table = []
    for i in range(256):
        lo, hi = 0, 255
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if mid ** 5 * 255 ** 6 <= i ** 11:
                lo = mid
            else:
                hi = mid - 1
        table.append(lo)
    return table


def pixel_order(scan, width, height):
    # Scan line 0 lights rows 0, scan, 2*scan ...; the shift register runs through the module in
    # groups of 8 columns, visiting each of those rows in turn. The other lines follow the same
    # order one row lower.
    order = []
    for group in range(width // 8):
        for y in range(0, height, scan):
            for x in range(8):
                order.append((group * 8 + x, y))
    return order


def build(description, colours, scan, width, height, data_pol, oe_pol, decoder, divider, blanking):
    data = bytearray(SIZE)
    data[0:4] = b"LSZX"
    data[4] = 1
    data[5] = colours
    data[6] = scan
    data[7] = width // 8
    data[8] = height
    data[10] = data_pol
    data[11] = oe_pol
    data[12] = decoder
    data[13] = divider
    data[14] = blanking
    data[15] = colours  # one data line per colour on these modules

    text = description.encode("gbk")
    if len(text) >= DESCRIPTION_SIZE:
        raise ValueError("description too long: " + description)
    data[DESCRIPTION:DESCRIPTION + len(text)] = text

    data[GAMMA:GAMMA + 256] = bytes(gamma_table())

    at = ORDER
    order = pixel_order(scan, width, height)
    if ORDER + 2 * len(order) > SIZE:
        raise ValueError("pixel order does not fit: " + description)
    for x, y in order:
        data[at] = x
        data[at + 1] = y
        at += 2
    for i in range(at, SIZE):
        data[i] = 0xFF

    data[CHECK] = check_byte(data)
    return bytes(data)


def check_byte(data):
    value = 0
    for i, b in enumerate(data[:SIZE]):
        if i != CHECK:
            value ^= b
    return value


def description_of(data):
    raw = data[DESCRIPTION:DESCRIPTION + DESCRIPTION_SIZE]
    return raw.split(b"\0", 1)[0].decode("gbk")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "zx")
    os.makedirs(out, exist_ok=True)
    for name, description, *params in MODULES:
        data = build(description, *params)
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(data)
        with open(path, "rb") as f:
            back = f.read()
        assert len(back) == SIZE, path
        assert back[CHECK] == check_byte(back), path
        assert description_of(back) == description, path
        print("%s  %s  check %02X" % (name, description, back[CHECK]))


if __name__ == "__main__":
    main()
