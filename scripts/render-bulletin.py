#!/usr/bin/env python3
"""Draws an ANSI colour bulletin (.ANS) as a caller's terminal shows it, to a PNG.

The bulletin is code page 437 text with ESC[...m colour sequences and CR LF
line ends. The picture is an 80-column PC text screen: black background, the
16 colours of the VGA text palette (bold with a colour gives its bright
variant, so bold black is dark grey), and the box-drawing characters of code
page 437 drawn from a monospace font.

    scripts/render-bulletin.py build-example/example-board/TODAY.ANS docs/colour-bulletin.png

Needs Python 3 with Pillow and a monospace font (Debian: python3-pil,
fonts-dejavu-core). Nothing in the build or the tests uses this script.
"""

import argparse
import sys

from PIL import Image, ImageDraw, ImageFont

COLUMNS = 80
DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

# The VGA text palette: 0-7 normal, 8-15 bright, in the order of the ANSI
# colour numbers (black, red, green, yellow, blue, magenta, cyan, white).
PALETTE = [
    (0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0),
    (0, 0, 170), (170, 0, 170), (0, 170, 170), (170, 170, 170),
    (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85),
    (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255),
]

ESC = 0x1B
CTRL_Z = 0x1A
CR = 0x0D
LF = 0x0A
TAB = 0x09
BACKSPACE = 0x08
DEFAULT_FOREGROUND = 7
DEFAULT_BACKGROUND = 0


class Pen:
    """The attributes that newly written characters get."""

    def __init__(self):
        self.reset()

    def reset(self):
        self.foreground = DEFAULT_FOREGROUND
        self.background = DEFAULT_BACKGROUND
        self.bold = False

    def apply(self, parameters):
        """Applies one SGR sequence; unknown parameters are ignored."""
        for parameter in parameters or [0]:
            if parameter == 0:
                self.reset()
            elif parameter == 1:
                self.bold = True
            elif parameter == 22:
                self.bold = False
            elif 30 <= parameter <= 37:
                self.foreground = parameter - 30
            elif parameter == 39:
                self.foreground = DEFAULT_FOREGROUND
            elif 40 <= parameter <= 47:
                self.background = parameter - 40
            elif parameter == 49:
                self.background = DEFAULT_BACKGROUND

    def colours(self):
        """The foreground and background palette indexes in effect."""
        foreground = self.foreground + (8 if self.bold else 0)
        return foreground, self.background


class Screen:
    """A text screen of COLUMNS columns that grows downwards as it is written."""

    def __init__(self):
        self.rows = []
        self.row = 0
        self.column = 0
        self.pen = Pen()

    def put(self, character):
        """Writes one character at the cursor; past the last column it wraps."""
        if self.column >= COLUMNS:
            self.line_feed()
            self.column = 0
        self._ensure_row(self.row)
        self.rows[self.row][self.column] = (character, *self.pen.colours())
        self.column += 1

    def carriage_return(self):
        self.column = 0

    def line_feed(self):
        self.row += 1

    def tab(self):
        self.column = min(COLUMNS, (self.column // 8 + 1) * 8)

    def backspace(self):
        self.column = max(0, self.column - 1)

    def _ensure_row(self, row):
        while len(self.rows) <= row:
            self.rows.append([None] * COLUMNS)


def read_sequence(data, start):
    """Reads the control sequence that starts with ESC at `start`.

    Returns the final byte (None when the sequence is not ESC [ ... final),
    the numeric parameters and the position after the sequence.
    """
    if start + 1 >= len(data) or data[start + 1] != ord("["):
        return None, [], start + 1
    end = start + 2
    while end < len(data) and not 0x40 <= data[end] <= 0x7E:
        end += 1
    if end >= len(data):
        return None, [], len(data)
    text = data[start + 2:end].decode("ascii", "replace")
    parameters = [int(part) if part.isdigit() else 0
                  for part in text.split(";")] if text else []
    return chr(data[end]), parameters, end + 1


def paint(data, screen):
    """Writes the bytes of a .ANS file onto `screen` as a terminal would."""
    position = 0
    while position < len(data):
        byte = data[position]
        if byte == CTRL_Z:
            break
        if byte == ESC:
            final, parameters, position = read_sequence(data, position)
            if final == "m":
                screen.pen.apply(parameters)
            continue
        if byte == CR:
            screen.carriage_return()
        elif byte == LF:
            screen.line_feed()
        elif byte == TAB:
            screen.tab()
        elif byte == BACKSPACE:
            screen.backspace()
        elif byte >= 0x20:
            screen.put(bytes([byte]).decode("cp437"))
        position += 1


def draw(screen, font, margin):
    """The screen as an image: one cell per character, black around it."""
    ascent, descent = font.getmetrics()
    cell_width = round(font.getlength("M"))
    cell_height = ascent + descent
    rows = max(len(screen.rows), 1)
    image = Image.new(
        "RGB",
        (COLUMNS * cell_width + 2 * margin, rows * cell_height + 2 * margin),
        PALETTE[DEFAULT_BACKGROUND])
    canvas = ImageDraw.Draw(image)
    for row_number, row in enumerate(screen.rows):
        top = margin + row_number * cell_height
        for column_number, cell in enumerate(row):
            if cell is None:
                continue
            character, foreground, background = cell
            left = margin + column_number * cell_width
            if background != DEFAULT_BACKGROUND:
                canvas.rectangle(
                    (left, top, left + cell_width - 1, top + cell_height - 1),
                    fill=PALETTE[background])
            if character != " ":
                canvas.text((left, top), character, font=font,
                            fill=PALETTE[foreground])
    return image


def main():
    parser = argparse.ArgumentParser(
        description="Draw an ANSI colour bulletin as a terminal shows it.")
    parser.add_argument("bulletin", help="the .ANS file to draw")
    parser.add_argument("picture", help="the PNG file to write")
    parser.add_argument("--font", default=DEFAULT_FONT,
                        help="a monospace TrueType font (default: %(default)s)")
    parser.add_argument("--size", type=int, default=20,
                        help="font size in pixels (default: %(default)s)")
    arguments = parser.parse_args()

    with open(arguments.bulletin, "rb") as bulletin:
        data = bulletin.read()
    try:
        font = ImageFont.truetype(arguments.font, arguments.size)
    except OSError as error:
        sys.exit(f"cannot load the font {arguments.font}: {error}")
    screen = Screen()
    paint(data, screen)
    draw(screen, font, margin=arguments.size // 2).save(arguments.picture)


if __name__ == "__main__":
    main()
