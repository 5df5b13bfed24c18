#!/usr/bin/env python3
"""Builds the program's bitmaps and icon from the character grids in res/art.

Every source in res/art describes one binary resource in res/:

    ; a comment (only outside an image)
    output toolbar.bmp        file written, relative to res/
    cell 16 15                bmp only: size of each image; the images lie side by side
    count 19                  bmp only: how many images the strip must hold
    scales 150 200            bmp only, optional: also write the strip at 1.5 and 2 times
                              its size, as toolbar_150.bmp and toolbar_200.bmp
    colour . silver           a grid character and one of the sixteen palette names
    image capture             starts an image; its grid rows follow, one character a pixel,
    ................          and a blank line (or the end of the file) closes it

Scaled strips are drawn from the same grids with the Scale2x and Scale3x pixel-art rules,
each image on its own: lines stay one colour and sharp, diagonals get smoothed steps, no new
colours appear. 2 times is Scale2x; 1.5 times takes every other pixel of Scale3x, so a cell of
n pixels becomes n * 1.5 rounded up (the program computes the same cell size). An .ico
source holds one square image per size instead of a strip; its magenta pixels
become transparent through the icon's AND mask. The grids are the only thing anybody
edits: run this script after a change and commit the sources with the binaries.

    gen_art.py            rewrite every binary whose bytes differ from its source
    gen_art.py --check    write nothing; exit 1 if a committed binary is stale or missing

Python 3 standard library only, so that any build machine can run it.
"""

from __future__ import annotations

import argparse
import struct
import sys
from dataclasses import dataclass, field
from pathlib import Path

# The sixteen standard VGA colours in colour-table order. Every bitmap and icon carries
# this table, so a palette index means the same colour in every resource.
PALETTE: list[tuple[str, tuple[int, int, int]]] = [
    ("black", (0, 0, 0)),
    ("dark-red", (128, 0, 0)),
    ("dark-green", (0, 128, 0)),
    ("olive", (128, 128, 0)),
    ("navy", (0, 0, 128)),
    ("purple", (128, 0, 128)),
    ("teal", (0, 128, 128)),
    ("silver", (192, 192, 192)),
    ("grey", (128, 128, 128)),
    ("red", (255, 0, 0)),
    ("green", (0, 255, 0)),
    ("yellow", (255, 255, 0)),
    ("blue", (0, 0, 255)),
    ("magenta", (255, 0, 255)),
    ("cyan", (0, 255, 255)),
    ("white", (255, 255, 255)),
]
PALETTE_INDEX = {name: index for index, (name, _) in enumerate(PALETTE)}
TRANSPARENT = PALETTE_INDEX["magenta"]

# Sizes Windows looks for in a program icon; anything else in a source is a typo.
ICON_SIZES = (16, 32, 48)

BITS_PER_PIXEL = 4
FILE_HEADER_SIZE = 14
INFO_HEADER_SIZE = 40
COLOUR_TABLE_SIZE = 4 * len(PALETTE)

SOURCE_DIR_NAME = "art"

# Percent sizes a strip may also be written at.
SCALES = (150, 200)


class ArtError(Exception):
    """A source that cannot be turned into a resource; the message names file and line."""


@dataclass
class Image:
    name: str
    line: int
    rows: list[list[int]]  # palette indices, top row first

    @property
    def width(self) -> int:
        return len(self.rows[0]) if self.rows else 0

    @property
    def height(self) -> int:
        return len(self.rows)


@dataclass
class Source:
    name: str
    output: str = ""
    cell: tuple[int, int] | None = None
    count: int | None = None
    scales: tuple[int, ...] = ()
    legend: dict[str, int] = field(default_factory=dict)
    images: list[Image] = field(default_factory=list)

    @property
    def is_icon(self) -> bool:
        return self.output.lower().endswith(".ico")


def parse_source(text: str, name: str) -> Source:
    source = Source(name)
    lines = text.splitlines()
    number = 0

    def fail(message: str, line: int | None = None) -> ArtError:
        return ArtError(f"{name}:{line if line is not None else number}: {message}")

    def positive_int(word: str) -> int:
        if not word.isdigit() or int(word) <= 0:
            raise fail(f"expected a positive number, found {word!r}")
        return int(word)

    while number < len(lines):
        raw = lines[number].rstrip()
        number += 1
        if not raw or raw.startswith(";"):
            continue
        words = raw.split()
        keyword, args = words[0], words[1:]
        if keyword == "output" and len(args) == 1:
            if source.output:
                raise fail("second output line")
            if not (args[0].lower().endswith(".bmp") or args[0].lower().endswith(".ico")):
                raise fail(f"output must be a .bmp or .ico file, not {args[0]!r}")
            if "/" in args[0] or "\\" in args[0]:
                raise fail("output is a plain file name inside res/")
            source.output = args[0]
        elif keyword == "cell" and len(args) == 2:
            source.cell = (positive_int(args[0]), positive_int(args[1]))
        elif keyword == "count" and len(args) == 1:
            source.count = positive_int(args[0])
        elif keyword == "scales" and args:
            if source.scales:
                raise fail("second scales line")
            percents = tuple(positive_int(word) for word in args)
            unknown = [p for p in percents if p not in SCALES]
            if unknown or len(set(percents)) != len(percents):
                raise fail(f"scales are distinct values from {SCALES}, not {' '.join(args)}")
            source.scales = percents
        elif keyword == "colour" and len(args) == 2:
            char, colour = args
            if len(char) != 1 or char == ";":
                raise fail(f"a grid character is one character other than ';', not {char!r}")
            if char in source.legend:
                raise fail(f"character {char!r} is given a colour twice")
            if colour not in PALETTE_INDEX:
                raise fail(f"unknown colour {colour!r}; the palette has: "
                           + ", ".join(PALETTE_INDEX))
            source.legend[char] = PALETTE_INDEX[colour]
        elif keyword == "image" and len(args) == 1:
            image = Image(args[0], number, [])
            while number < len(lines) and lines[number].rstrip():
                row = lines[number].rstrip()
                number += 1
                unknown = sorted(set(row) - set(source.legend))
                if unknown:
                    raise fail(f"image {image.name}: characters without a colour: "
                               + " ".join(repr(c) for c in unknown))
                if image.rows and len(row) != image.width:
                    raise fail(f"image {image.name}: row is {len(row)} pixels wide, "
                               f"the first row {image.width}")
                image.rows.append([source.legend[c] for c in row])
            if not image.rows:
                raise fail(f"image {image.name} has no rows", image.line)
            source.images.append(image)
        else:
            raise fail(f"cannot read {raw!r}")

    check_source(source)
    return source


def check_source(source: Source) -> None:
    def fail(message: str, line: int = 0) -> ArtError:
        return ArtError(f"{source.name}:{line}: {message}")

    if not source.output:
        raise fail("no output line")
    if not source.images:
        raise fail("no images")
    names: set[str] = set()
    for image in source.images:
        if image.name in names:
            raise fail(f"image name {image.name!r} used twice", image.line)
        names.add(image.name)
    if source.is_icon:
        if source.cell is not None or source.count is not None or source.scales:
            raise fail("an icon has one image per size: no cell, count or scales")
        seen: set[int] = set()
        for image in source.images:
            if image.width != image.height or image.width not in ICON_SIZES:
                raise fail(f"icon image {image.name} is {image.width} x {image.height}; "
                           f"icon images are square, sizes {ICON_SIZES}", image.line)
            if image.width in seen:
                raise fail(f"two icon images of size {image.width}", image.line)
            seen.add(image.width)
    else:
        if source.cell is None or source.count is None:
            raise fail("a bitmap strip needs cell and count lines")
        if len(source.images) != source.count:
            raise fail(f"{len(source.images)} images, count says {source.count}")
        for image in source.images:
            if (image.width, image.height) != source.cell:
                raise fail(f"image {image.name} is {image.width} x {image.height}, "
                           f"the cell {source.cell[0]} x {source.cell[1]}", image.line)


def row_bytes(width: int, bits: int) -> int:
    return (width * bits + 31) // 32 * 4


def pack_pixels(rows: list[list[int]]) -> bytes:
    """4-bit rows, bottom row first, each padded with zero bytes to a multiple of 4."""
    width = len(rows[0])
    stride = row_bytes(width, BITS_PER_PIXEL)
    out = bytearray()
    for row in reversed(rows):
        packed = bytearray(stride)
        for x, index in enumerate(row):
            packed[x // 2] |= index << (4 if x % 2 == 0 else 0)
        out += packed
    return bytes(out)


def pack_mask(rows: list[list[bool]]) -> bytes:
    """1-bit rows, bottom row first, padded to a multiple of 4 bytes; bit set = transparent."""
    width = len(rows[0])
    stride = row_bytes(width, 1)
    out = bytearray()
    for row in reversed(rows):
        packed = bytearray(stride)
        for x, transparent in enumerate(row):
            if transparent:
                packed[x // 8] |= 0x80 >> (x % 8)
        out += packed
    return bytes(out)


def colour_table() -> bytes:
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)


def info_header(width: int, height: int, image_size: int) -> bytes:
    # biClrUsed 0: a 4-bit table always has 16 entries, and every reader knows it.
    return struct.pack("<IiiHHIIiiII", INFO_HEADER_SIZE, width, height, 1, BITS_PER_PIXEL,
                       0, image_size, 0, 0, 0, 0)


def scaled_size(size: int, percent: int) -> int:
    """size * percent / 100, halves rounded up."""
    return (size * percent + 50) // 100


def scale2x(rows: list[list[int]]) -> list[list[int]]:
    """Each pixel becomes 2 x 2; a corner takes the colour of the two neighbours it lies
    between when they agree and the pixel is not a line end."""
    height, width = len(rows), len(rows[0])

    def at(x: int, y: int) -> int:
        return rows[min(max(y, 0), height - 1)][min(max(x, 0), width - 1)]

    out = [[0] * (2 * width) for _ in range(2 * height)]
    for y in range(height):
        for x in range(width):
            p = at(x, y)
            up, right, left, down = at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            out[2 * y][2 * x] = up if left == up and left != down and up != right else p
            out[2 * y][2 * x + 1] = right if up == right and up != left and right != down else p
            out[2 * y + 1][2 * x] = left if down == left and down != right and left != up else p
            out[2 * y + 1][2 * x + 1] = (down if right == down and right != up and down != left
                                         else p)
    return out


def scale3x(rows: list[list[int]]) -> list[list[int]]:
    """Each pixel becomes 3 x 3 by the Scale3x rules."""
    height, width = len(rows), len(rows[0])

    def at(x: int, y: int) -> int:
        return rows[min(max(y, 0), height - 1)][min(max(x, 0), width - 1)]

    out = [[0] * (3 * width) for _ in range(3 * height)]
    for y in range(height):
        for x in range(width):
            a, b, c = at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)
            d, e, f = at(x - 1, y), at(x, y), at(x + 1, y)
            g, h, i = at(x - 1, y + 1), at(x, y + 1), at(x + 1, y + 1)
            block = [e] * 9
            if b != h and d != f:
                block = [
                    d if d == b else e,
                    b if (d == b and e != c) or (b == f and e != a) else e,
                    f if b == f else e,
                    d if (d == b and e != g) or (d == h and e != a) else e,
                    e,
                    f if (b == f and e != i) or (h == f and e != c) else e,
                    d if d == h else e,
                    h if (d == h and e != i) or (h == f and e != g) else e,
                    f if h == f else e,
                ]
            for k, colour in enumerate(block):
                out[3 * y + k // 3][3 * x + k % 3] = colour
    return out


def scale_image(rows: list[list[int]], percent: int) -> list[list[int]]:
    if percent == 200:
        return scale2x(rows)
    big = scale3x(rows)
    # Sampling the 3x picture at the centres of the target's pixels.
    width, height = scaled_size(len(rows[0]), percent), scaled_size(len(rows), percent)
    return [[big[(2 * y + 1) * len(big) // (2 * height)][(2 * x + 1) * len(big[0]) // (2 * width)]
             for x in range(width)] for y in range(height)]


def build_strip(images: list[list[list[int]]]) -> bytes:
    height = len(images[0])
    strip = [[] for _ in range(height)]
    for rows in images:
        for y in range(height):
            strip[y] += rows[y]
    pixels = pack_pixels(strip)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + COLOUR_TABLE_SIZE
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return (file_header + info_header(len(strip[0]), height, len(pixels)) + colour_table()
            + pixels)


def build_bmp(source: Source, percent: int = 100) -> bytes:
    assert source.cell is not None
    if percent == 100:
        return build_strip([image.rows for image in source.images])
    return build_strip([scale_image(image.rows, percent) for image in source.images])


def scaled_output(output: str, percent: int) -> str:
    stem, dot, extension = output.rpartition(".")
    return f"{stem}_{percent}{dot}{extension}"


def build_icon_image(image: Image) -> bytes:
    # The colour pixels of a transparent spot must be black: Windows XORs them onto the
    # screen where the mask leaves the background.
    colours = [[0 if index == TRANSPARENT else index for index in row] for row in image.rows]
    mask = [[index == TRANSPARENT for index in row] for row in image.rows]
    xor_bits = pack_pixels(colours)
    and_bits = pack_mask(mask)
    # The header's height covers colour pixels and mask together.
    header = info_header(image.width, 2 * image.height, len(xor_bits) + len(and_bits))
    return header + colour_table() + xor_bits + and_bits


def build_ico(source: Source) -> bytes:
    images = sorted(source.images, key=lambda image: image.width)
    bodies = [build_icon_image(image) for image in images]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for image, body in zip(images, bodies):
        directory += struct.pack("<BBBBHHII", image.width, image.height, len(PALETTE), 0, 1,
                                 BITS_PER_PIXEL, len(body), offset)
        offset += len(body)
    return directory + b"".join(bodies)


def build(source: Source) -> bytes:
    return build_ico(source) if source.is_icon else build_bmp(source)


def build_all(source: Source) -> list[tuple[str, bytes]]:
    """Every file the source makes: its output, then one strip per scale."""
    outputs = [(source.output, build(source))]
    for percent in source.scales:
        outputs.append((scaled_output(source.output, percent), build_bmp(source, percent)))
    return outputs


def output_names(source: Source) -> list[str]:
    return [source.output] + [scaled_output(source.output, p) for p in source.scales]


def load_sources(art_dir: Path) -> list[Source]:
    paths = sorted(art_dir.glob("*.txt"))
    if not paths:
        raise ArtError(f"no sources (*.txt) in {art_dir}")
    sources = [parse_source(path.read_text(encoding="utf-8"), path.name) for path in paths]
    outputs = [name.lower() for source in sources for name in output_names(source)]
    for source in sources:
        for name in output_names(source):
            if outputs.count(name.lower()) > 1:
                raise ArtError(f"{source.name}: another source also writes {name}")
    return sources


def main(argv: list[str] | None = None) -> int:
    default_res = Path(__file__).resolve().parent.parent / "res"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare only; exit 1 when a binary does not match its source")
    parser.add_argument("--res", type=Path, default=default_res,
                        help="resource folder holding art/ (default: the project's res/)")
    args = parser.parse_args(argv)

    try:
        sources = load_sources(args.res / SOURCE_DIR_NAME)
    except ArtError as error:
        print(f"gen_art: {error}", file=sys.stderr)
        return 2

    stale = []
    for source in sources:
        for output, data in build_all(source):
            target = args.res / output
            current = target.read_bytes() if target.exists() else None
            if current == data:
                continue
            stale.append(output)
            if not args.check:
                target.write_bytes(data)
                print(f"wrote {output} ({len(data)} bytes)")

    if args.check:
        for output in stale:
            print(f"gen_art: {output} does not match its source; run tools/gen_art.py",
                  file=sys.stderr)
        return 1 if stale else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
