#!/usr/bin/env python3
"""Prints the coloured rows of a picture of a text screen, one a line.

    coloured_rows.py PICTURE.png

A row is a band of pixel rows, each holding a colour of the VGA palette, with
no such pixel row between; it is printed as the VGA colours that cover more than
a stray pixel's share of it, by their numbers 0 to 15 ("3 7"); a darker grey
beside a lighter one is the lighter glyphs' blended edges and not counted. Rows whose colours are the
same as the row above's are printed once, so that two renderings that break
a line's glyphs into bands differently (a box corner that reaches the next
line, say) give the same rows. Black, the background, is never a colour of a
row. Reads 8-bit RGB, RGBA, grey and palette PNGs of 1 to 8 bits, as a
browser's screenshot and ansilove's picture are; Python's standard library
alone.
"""
import struct
import sys
import zlib

VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00),
       (0x00, 0xAA, 0xAA), (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA),
       (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55),
       (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55),
       (0xFF, 0xFF, 0xFF)]

# How far a pixel may be from a palette colour, per channel, to count as it.
TOLERANCE = 24
# The share of a row's most frequent colour that another colour must reach
# to count, so that a single letter in another colour counts but the odd
# pixel does not.
SHARE = 0.03
# The greys, darkest first. The edges of a light glyph blend into the darker
# greys, so a darker grey in a row that holds a lighter one is not counted.
GREYS = (8, 7, 15)

def read_png(path):
    """Width, height and rows of (r, g, b) of the PNG at `path`."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, palette = 8, b'', []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack(
                '>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
    if interlace or depth not in (1, 2, 4, 8) or colour_type not in (0, 2, 3, 6):
        sys.exit(f'{path}: an interlaced or unusual PNG')
    channels = {0: 1, 2: 3, 3: 1, 6: 4}[colour_type]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        pixels = []
        for x in range(width):
            if depth == 8:
                px = line[x * channels:x * channels + channels]
            else:
                per_byte = 8 // depth
                byte = line[x // per_byte]
                shift = 8 - depth * (x % per_byte + 1)
                px = [(byte >> shift) & ((1 << depth) - 1)]
            if colour_type == 3:
                pixels.append(palette[px[0]])
            elif colour_type == 0:
                grey = px[0] * 255 // ((1 << depth) - 1)
                pixels.append((grey, grey, grey))
            else:
                pixels.append(tuple(px[:3]))
        rows.append(pixels)
    return width, height, rows


def vga_colour(pixel):
    """The VGA colour `pixel` shows, or None."""
    for number, colour in enumerate(VGA):
        if all(abs(a - b) <= TOLERANCE for a, b in zip(pixel, colour)):
            return number
    return None


def coloured_rows(rows):
    """The colours of each band of pixel rows, as sorted tuples."""
    bands, counts = [], {}
    for pixels in rows:
        line = {}
        for pixel in pixels:
            number = vga_colour(pixel)
            if number:
                line[number] = line.get(number, 0) + 1
        if line:
            for number, count in line.items():
                counts[number] = counts.get(number, 0) + count
        elif counts:
            bands.append(counts)
            counts = {}
    if counts:
        bands.append(counts)
    result = []
    for band in bands:
        most = max(band.values())
        colours = {n for n, c in band.items() if c >= SHARE * most}
        lighter = [g for g in GREYS if g in colours]
        colours = tuple(sorted(colours - set(lighter[:-1])))
        if not result or result[-1] != colours:
            result.append(colours)
    return result


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    _, _, rows = read_png(sys.argv[1])
    for colours in coloured_rows(rows):
        print(' '.join(str(n) for n in colours))


if __name__ == '__main__':
    main()
