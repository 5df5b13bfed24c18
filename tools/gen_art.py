#!/usr/bin/env python3
"""Builds the program's bitmaps and icon from the character grids in res/art.

Every source in res/art describes one binary resource in res/:

    ; a comment (only outside an image)
    output toolbar.bmp        file written, relative to res/
    cell 16 15                bmp only: size of each image; the images lie side by side
    count 19                  bmp only: how many images the strip must hold
    colour . silver           a grid character and one of the sixteen palette names
    image capture             starts an image; its grid rows follow, one character a pixel,
    ................          and a blank line (or the end of the file) closes it

An .ico source holds one square image per size instead of a strip; its magenta pixels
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
        if source.cell is not None or source.count is not None:
            raise fail("an icon has one image per size: no cell or count")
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


def build_bmp(source: Source) -> bytes:
    assert source.cell is not None
    cell_width, height = source.cell
    strip = [[] for _ in range(height)]
    for image in source.images:
        for y in range(height):
            strip[y] += image.rows[y]
    pixels = pack_pixels(strip)
    offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + COLOUR_TABLE_SIZE
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return (file_header + info_header(cell_width * len(source.images), height, len(pixels))
            + colour_table() + pixels)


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


def load_sources(art_dir: Path) -> list[Source]:
    paths = sorted(art_dir.glob("*.txt"))
    if not paths:
        raise ArtError(f"no sources (*.txt) in {art_dir}")
    sources = [parse_source(path.read_text(encoding="utf-8"), path.name) for path in paths]
    outputs = [source.output.lower() for source in sources]
    for source in sources:
        if outputs.count(source.output.lower()) > 1:
            raise ArtError(f"{source.name}: another source also writes {source.output}")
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
        target = args.res / source.output
        data = build(source)
        current = target.read_bytes() if target.exists() else None
        if current == data:
            continue
        stale.append(source.output)
        if not args.check:
            target.write_bytes(data)
            print(f"wrote {source.output} ({len(data)} bytes)")

    if args.check:
        for output in stale:
            print(f"gen_art: {output} does not match its source; run tools/gen_art.py",
                  file=sys.stderr)
        return 1 if stale else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
