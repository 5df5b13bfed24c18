#!/usr/bin/env python3
"""Tests of gen_art.py: file layouts, source checks, --check, and the committed art.

Run with: python3 tools/gen_art_test.py
"""

import contextlib
import io
import struct
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_art  # noqa: E402

RES_DIR = Path(__file__).resolve().parent.parent / "res"

LEGEND = """colour . magenta
colour k black
colour r red
colour w white
colour b blue
"""

# Two 3 x 2 images: the strip is 6 pixels wide, so each row is 3 bytes padded to 4.
STRIP_SOURCE = """; comment lines are skipped
output strip.bmp
cell 3 2
count 2
""" + LEGEND + """
image first
kr.
.wk

image second
bbb
r.w
"""

ICON_SOURCE = """output app.ico
""" + LEGEND + """
image big
""" + "\n".join(["." * 32] + ["k" * 32] * 30 + ["r" * 31 + "."]) + """

image small
""" + "\n".join(["r" + "." * 15] + ["w" * 16] * 15) + "\n"


def index_of(name):
    return gen_art.PALETTE_INDEX[name]


def read_info_header(data, offset):
    fields = struct.unpack_from("<IiiHHIIiiII", data, offset)
    names = ("size", "width", "height", "planes", "bit_count", "compression", "size_image",
             "x_ppm", "y_ppm", "clr_used", "clr_important")
    return dict(zip(names, fields))


def nibble(data, row_start, x):
    byte = data[row_start + x // 2]
    return byte >> 4 if x % 2 == 0 else byte & 0x0F


def run_main(args):
    """Runs the script's entry point with its messages captured; returns (code, stderr)."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        code = gen_art.main(args)
    return code, err.getvalue()


class BmpLayoutTest(unittest.TestCase):
    def setUp(self):
        self.data = gen_art.build(gen_art.parse_source(STRIP_SOURCE, "strip.txt"))

    def test_headers_describe_a_bottom_up_4_bit_strip(self):
        magic, file_size, reserved1, reserved2, offset = struct.unpack_from("<2sIHHI", self.data)
        self.assertEqual(magic, b"BM")
        self.assertEqual(file_size, len(self.data))
        self.assertEqual((reserved1, reserved2), (0, 0))
        self.assertEqual(offset, 14 + 40 + 64)
        info = read_info_header(self.data, 14)
        self.assertEqual(info["size"], 40)
        self.assertEqual((info["width"], info["height"]), (6, 2))
        self.assertEqual((info["planes"], info["bit_count"], info["compression"]), (1, 4, 0))
        self.assertEqual(info["size_image"], 2 * 4)
        self.assertEqual(len(self.data), offset + 2 * 4)

    def test_colour_table_is_the_vga_palette_in_order_as_blue_green_red(self):
        table = self.data[54:54 + 64]
        expected = [
            (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
            (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
            (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
            (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
        ]
        for i, (r, g, b) in enumerate(expected):
            with self.subTest(entry=i):
                self.assertEqual(tuple(table[4 * i:4 * i + 4]), (b, g, r, 0))

    def test_images_lie_side_by_side_with_the_top_row_stored_last(self):
        pixels = 118
        stride = 4
        top_row, bottom_row = pixels + stride, pixels
        expected_top = ["black", "red", "magenta", "blue", "blue", "blue"]
        expected_bottom = ["magenta", "white", "black", "red", "magenta", "white"]
        for x in range(6):
            with self.subTest(x=x):
                self.assertEqual(nibble(self.data, top_row, x), index_of(expected_top[x]))
                self.assertEqual(nibble(self.data, bottom_row, x),
                                 index_of(expected_bottom[x]))
        # The padding byte after the third pixel pair stays zero.
        self.assertEqual(self.data[top_row + 3], 0)
        self.assertEqual(self.data[bottom_row + 3], 0)

    def test_odd_width_leaves_the_last_low_nibble_zero(self):
        source = gen_art.parse_source(
            "output odd.bmp\ncell 3 1\ncount 1\n" + LEGEND + "\nimage one\nwww\n", "odd.txt")
        data = gen_art.build(source)
        self.assertEqual(data[118:122], bytes([0xFF, 0xF0, 0, 0]))


class IcoLayoutTest(unittest.TestCase):
    def setUp(self):
        self.data = gen_art.build(gen_art.parse_source(ICON_SOURCE, "app.txt"))

    def entries(self):
        reserved, kind, count = struct.unpack_from("<HHH", self.data)
        self.assertEqual((reserved, kind), (0, 1))
        return [struct.unpack_from("<BBBBHHII", self.data, 6 + 16 * i) for i in range(count)]

    def test_directory_lists_sizes_ascending_with_offsets_that_tile_the_file(self):
        entries = self.entries()
        self.assertEqual([(e[0], e[1]) for e in entries], [(16, 16), (32, 32)])
        offset = 6 + 16 * len(entries)
        for width, height, colours, reserved, planes, bits, size, start in entries:
            with self.subTest(size=width):
                self.assertEqual((colours, reserved, planes, bits), (16, 0, 1, 4))
                self.assertEqual(start, offset)
                info = read_info_header(self.data, start)
                self.assertEqual((info["width"], info["height"]), (width, 2 * height))
                self.assertEqual(info["bit_count"], 4)
                xor_size = height * gen_art.row_bytes(width, 4)
                and_size = height * gen_art.row_bytes(width, 1)
                self.assertEqual(info["size_image"], xor_size + and_size)
                self.assertEqual(size, 40 + 64 + xor_size + and_size)
                offset += size
        self.assertEqual(offset, len(self.data))

    def test_magenta_becomes_mask_bits_over_black_pixels(self):
        # The 32 x 32 image: top row transparent, bottom row red but for its last pixel.
        start = self.entries()[1][7]
        xor = start + 40 + 64
        stride = gen_art.row_bytes(32, 4)
        mask = xor + 32 * stride
        mask_stride = gen_art.row_bytes(32, 1)
        top_xor, bottom_xor = xor + 31 * stride, xor
        top_mask, bottom_mask = mask + 31 * mask_stride, mask
        self.assertEqual(self.data[top_xor:top_xor + stride], bytes(stride))
        self.assertEqual(self.data[top_mask:top_mask + 4], b"\xFF\xFF\xFF\xFF")
        self.assertEqual(nibble(self.data, bottom_xor, 0), index_of("red"))
        self.assertEqual(nibble(self.data, bottom_xor, 31), 0)
        self.assertEqual(self.data[bottom_mask:bottom_mask + 4], b"\x00\x00\x00\x01")
        middle_mask = mask + 15 * mask_stride
        self.assertEqual(self.data[middle_mask:middle_mask + 4], bytes(4))

    def test_sixteen_pixel_mask_rows_are_padded_to_four_bytes(self):
        start = self.entries()[0][7]
        mask = start + 40 + 64 + 16 * gen_art.row_bytes(16, 4)
        top_mask = mask + 15 * 4
        self.assertEqual(self.data[top_mask:top_mask + 4], b"\x7F\xFF\x00\x00")
        top_xor = start + 40 + 64 + 15 * gen_art.row_bytes(16, 4)
        self.assertEqual(nibble(self.data, top_xor, 0), index_of("red"))
        self.assertEqual(nibble(self.data, top_xor, 1), 0)


class SourceErrorTest(unittest.TestCase):
    def test_faulty_sources_are_refused_with_file_and_line(self):
        strip_head = "output s.bmp\ncell 2 2\ncount 1\n" + LEGEND
        cases = [
            ("row of another width", strip_head + "\nimage a\nkk\nkkk\n", "s.txt:12:", "wide"),
            ("character without colour", strip_head + "\nimage a\nkk\nkx\n", "s.txt:12:",
             "'x'"),
            ("unknown colour name", "output s.bmp\ncolour k pink\n", "s.txt:2:", "pink"),
            ("character given twice", "output s.bmp\ncolour k black\ncolour k red\n",
             "s.txt:3:", "twice"),
            ("semicolon as a grid character", "output s.bmp\ncolour ; black\n", "s.txt:2:",
             "';'"),
            ("too few images", strip_head.replace("count 1", "count 2") + "\nimage a\nkk\nkk\n",
             "s.txt:", "count says 2"),
            ("image outside the cell", strip_head + "\nimage a\nkkk\nkkk\n", "s.txt:10:",
             "cell"),
            ("strip without cell", "output s.bmp\ncount 1\n" + LEGEND + "\nimage a\nk\n",
             "s.txt:", "cell and count"),
            ("no output", LEGEND + "\nimage a\nk\n", "s.txt:", "no output"),
            ("output of another type", "output s.png\n", "s.txt:1:", ".bmp or .ico"),
            ("output outside res", "output ../s.bmp\n", "s.txt:1:", "plain file name"),
            ("zero cell", "output s.bmp\ncell 0 2\n", "s.txt:2:", "positive"),
            ("unknown line", "output s.bmp\nsize 2 2\n", "s.txt:2:", "cannot read"),
            ("same image name twice", strip_head.replace("count 1", "count 2")
             + "\nimage a\nkk\nkk\n\nimage a\nkk\nkk\n", "s.txt:14:", "twice"),
            ("icon not square", "output i.ico\n" + LEGEND + "\nimage a\n"
             + "\n".join(["k" * 16] * 15) + "\n", "i.txt:8:", "square"),
            ("icon of an odd size", "output i.ico\n" + LEGEND + "\nimage a\n"
             + "\n".join(["k" * 20] * 20) + "\n", "i.txt:8:", "sizes"),
            ("icon size twice", "output i.ico\n" + LEGEND
             + "".join(f"\nimage {n}\n" + "\n".join(["k" * 16] * 16) + "\n" for n in "ab"),
             "i.txt:", "two icon images"),
            ("icon with a cell", "output i.ico\ncell 16 16\n" + LEGEND + "\nimage a\n"
             + "\n".join(["k" * 16] * 16) + "\n", "i.txt:", "no cell"),
        ]
        for title, text, where, what in cases:
            with self.subTest(title):
                name = where.split(":")[0]
                with self.assertRaises(gen_art.ArtError) as caught:
                    gen_art.parse_source(text, name)
                self.assertTrue(str(caught.exception).startswith(where), str(caught.exception))
                self.assertIn(what, str(caught.exception))


class ScaledStripTest(unittest.TestCase):
    def grid(self, text):
        legend = gen_art.parse_source("output g.bmp\ncell 1 1\ncount 1\n" + LEGEND
                                      + "\nimage a\nk\n", "g.txt").legend
        return [[legend[c] for c in row] for row in text.split()]

    def test_scale2x_doubles_lines_and_smooths_diagonals(self):
        cases = [
            ("a lone pixel stays a square", "...\n.k.\n...",
             "......\n......\n..kk..\n..kk..\n......\n......"),
            ("a line keeps its colour and doubles", "...\nkkk\n...",
             "......\n......\nkkkkkk\nkkkkkk\n......\n......"),
            ("a diagonal step fills its inner corners", "....\n.k..\n..k.\n....",
             "........\n........\n..kk....\n..kkk...\n...kkk..\n....kk..\n........\n"
             "........"),
        ]
        for title, source, expected in cases:
            with self.subTest(title):
                self.assertEqual(gen_art.scale2x(self.grid(source)), self.grid(expected))

    def test_one_and_a_half_times_rounds_cells_up_and_keeps_flat_colour(self):
        for width, height in [(16, 15), (13, 13), (16, 16), (1, 1), (3, 2)]:
            with self.subTest(cell=(width, height)):
                rows = [[index_of("red")] * width for _ in range(height)]
                scaled = gen_art.scale_image(rows, 150)
                self.assertEqual((len(scaled[0]), len(scaled)),
                                 ((3 * width + 1) // 2, (3 * height + 1) // 2))
                self.assertEqual({c for row in scaled for c in row}, {index_of("red")})

    def test_scaled_strips_are_written_beside_the_strip_with_no_new_colours(self):
        source = gen_art.parse_source(STRIP_SOURCE.replace("count 2", "count 2\nscales 150 200"),
                                      "strip.txt")
        outputs = dict(gen_art.build_all(source))
        self.assertEqual(list(outputs), ["strip.bmp", "strip_150.bmp", "strip_200.bmp"])
        for name, (width, height) in {"strip_150.bmp": (10, 3), "strip_200.bmp": (12, 4)}.items():
            with self.subTest(name):
                info = read_info_header(outputs[name], 14)
                self.assertEqual((info["width"], info["height"], info["bit_count"]),
                                 (width, height, 4))
        used = {c for image in source.images for row in image.rows for c in row}
        for percent in (150, 200):
            for image in source.images:
                scaled = gen_art.scale_image(image.rows, percent)
                self.assertLessEqual({c for row in scaled for c in row}, used)

    def test_bad_scales_are_refused(self):
        head = "output s.bmp\ncell 1 1\ncount 1\n"
        for title, line in [("unknown scale", "scales 175"), ("scale twice", "scales 200 200"),
                            ("no number", "scales big")]:
            with self.subTest(title):
                with self.assertRaises(gen_art.ArtError):
                    gen_art.parse_source(head + line + "\n" + LEGEND + "\nimage a\nk\n", "s.txt")
        with self.assertRaises(gen_art.ArtError):
            gen_art.parse_source("output i.ico\nscales 200\n", "i.txt")


class CheckModeTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.res = Path(self.temp.name)
        (self.res / "art").mkdir()
        (self.res / "art" / "strip.txt").write_text(STRIP_SOURCE, encoding="utf-8")
        self.output = self.res / "strip.bmp"

    def tearDown(self):
        self.temp.cleanup()

    def test_check_fails_until_generated_then_passes(self):
        code, message = run_main(["--check", "--res", str(self.res)])
        self.assertEqual(code, 1)
        self.assertIn("strip.bmp", message)
        self.assertFalse(self.output.exists())

        self.assertEqual(run_main(["--res", str(self.res)])[0], 0)
        self.assertEqual(self.output.read_bytes(),
                         gen_art.build(gen_art.parse_source(STRIP_SOURCE, "strip.txt")))
        self.assertEqual(run_main(["--check", "--res", str(self.res)]), (0, ""))

    def test_check_reports_a_stale_binary_and_leaves_it_alone(self):
        run_main(["--res", str(self.res)])
        stale = bytearray(self.output.read_bytes())
        stale[-1] ^= 0x01
        self.output.write_bytes(bytes(stale))
        code, message = run_main(["--check", "--res", str(self.res)])
        self.assertEqual(code, 1)
        self.assertIn("strip.bmp does not match", message)
        self.assertEqual(self.output.read_bytes(), bytes(stale))

    def test_a_faulty_source_writes_nothing(self):
        good = self.res / "art" / "good.txt"
        good.write_text(STRIP_SOURCE.replace("strip.bmp", "good.bmp"), encoding="utf-8")
        (self.res / "art" / "strip.txt").write_text(STRIP_SOURCE.replace("bbb", "bb"),
                                                    encoding="utf-8")
        code, message = run_main(["--res", str(self.res)])
        self.assertEqual(code, 2)
        self.assertIn("strip.txt:", message)
        self.assertFalse((self.res / "good.bmp").exists())

    def test_two_sources_for_one_output_are_refused(self):
        (self.res / "art" / "copy.txt").write_text(STRIP_SOURCE, encoding="utf-8")
        code, message = run_main(["--res", str(self.res)])
        self.assertEqual(code, 2)
        self.assertIn("strip.bmp", message)
        self.assertFalse(self.output.exists())


class CommittedArtTest(unittest.TestCase):
    """The program loads these resources by size; a mistaken grid must not slip through."""

    @classmethod
    def setUpClass(cls):
        cls.sources = {s.output: s for s in gen_art.load_sources(RES_DIR / "art")}

    def test_binaries_match_their_sources(self):
        self.assertEqual(run_main(["--check", "--res", str(RES_DIR)]), (0, ""))

    def test_strips_have_the_sizes_the_program_cuts_them_into(self):
        expected = {
            "toolbar.bmp": ((16, 15), 19, (304, 15)),
            "controlkinds.bmp": ((16, 16), 33, (528, 16)),
            "arrows.bmp": ((13, 13), 4, (52, 13)),
        }
        for output, (cell, count, size) in expected.items():
            with self.subTest(output):
                source = self.sources[output]
                self.assertEqual((source.cell, source.count), (cell, count))
                info = read_info_header((RES_DIR / output).read_bytes(), 14)
                self.assertEqual((info["width"], info["height"], info["bit_count"]),
                                 (*size, 4))

    def test_scaled_strips_have_the_cells_the_program_computes(self):
        expected = {
            "toolbar_150.bmp": (19 * 24, 23), "toolbar_200.bmp": (19 * 32, 30),
            "controlkinds_150.bmp": (33 * 24, 24), "controlkinds_200.bmp": (33 * 32, 32),
            "arrows_150.bmp": (4 * 20, 20), "arrows_200.bmp": (4 * 26, 26),
        }
        for output, size in expected.items():
            with self.subTest(output):
                info = read_info_header((RES_DIR / output).read_bytes(), 14)
                self.assertEqual((info["width"], info["height"]), size)

    def test_arrows_are_blue_on_magenta(self):
        allowed = {index_of("blue"), index_of("magenta")}
        for image in self.sources["arrows.bmp"].images:
            with self.subTest(image.name):
                used = {index for row in image.rows for index in row}
                self.assertEqual(used, allowed)

    def test_program_icon_holds_16_32_and_48(self):
        icon = self.sources["zephic.ico"]
        self.assertEqual(sorted(image.width for image in icon.images), [16, 32, 48])


if __name__ == "__main__":
    unittest.main()
