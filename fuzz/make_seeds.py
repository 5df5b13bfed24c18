#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets into seeds/<target>/.

Each corpus holds a few well-formed inputs of the kinds the program meets and a few broken
ones, so that the fuzzer starts from both sides of every check. Run it again after changing
it; it rewrites the files it makes and leaves other seeds (regression inputs) alone.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def header(width, height, bits, compression=0, clr_used=0, size=40, inside_masks=b""):
    head = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, 0,
                       3780, 3780, clr_used, 0)
    head += inside_masks
    return head + bytes(size - len(head))


def masks(*values):
    return struct.pack("<" + "I" * len(values), *values)


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def rows(width, height, bits, fill=0x5A):
    return bytes([fill]) * (row_bytes(width, bits) * abs(height))


def table(entries):
    return b"".join(struct.pack("<I", 0x010203 * i) for i in range(entries))


DIBS = {
    "rgb24": header(3, 2, 24) + rows(3, 2, 24),
    "mono_3x2": header(3, 2, 1) + table(2) + rows(3, 2, 1),
    "pal4_topdown_short_table": header(5, -3, 4, clr_used=3) + table(3) + rows(5, 3, 4),
    "pal8_short_table": header(4, 2, 8, clr_used=2) + table(2) + rows(4, 2, 8),
    "bitfields565": header(3, 2, 16, compression=3) + masks(0xF800, 0x7E0, 0x1F)
    + rows(3, 2, 16),
    "v4_bitfields555": header(2, 2, 16, compression=3, size=108,
                              inside_masks=masks(0x7C00, 0x3E0, 0x1F)) + rows(2, 2, 16),
    "v5_bitfields888_topdown": header(2, -2, 32, compression=3, size=124,
                                      inside_masks=masks(0xFF0000, 0xFF00, 0xFF))
    + rows(2, 2, 32),
    "rgb32_advisory_palette": header(2, 1, 32, clr_used=4) + table(4) + rows(2, 1, 32),
    "rgb24_cut_by_one": (header(3, 2, 24) + rows(3, 2, 24))[:-1],
    "rle8": header(4, 2, 8, compression=1) + table(256) + bytes(8),
    "rle8_short_table": header(4, 3, 8, compression=1, clr_used=3) + table(3)
    + bytes([2, 1, 2, 2, 0, 0, 0, 3, 0, 1, 2, 0, 0, 2, 1, 1, 1, 2, 0, 1]),
    "rle4": header(5, 2, 4, compression=2) + table(16)
    + bytes([3, 0x12, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0, 0, 1]),
    "rle8_topdown": header(4, -2, 8, compression=1) + table(256) + bytes([4, 1, 0, 1]),
    "os2_core": struct.pack("<IHHHH", 12, 2, 2, 1, 24) + bytes(16),
    "os2_core_pal4": struct.pack("<IHHHH", 12, 3, 2, 1, 4) + bytes(range(48)) + rows(3, 2, 4),
    "os2_v2_pal8": header(3, 2, 8, size=64, clr_used=2) + table(2) + rows(3, 2, 8),
    "os2_v2_short_rle4": struct.pack("<IiiHHI", 20, 4, 1, 1, 4, 2) + table(16)
    + bytes([4, 0x21, 0, 1]),
    "v3_alpha_bitfields": header(2, 1, 32, compression=6, size=56,
                                 inside_masks=masks(0xFF0000, 0xFF00, 0xFF, 0xFF000000))
    + rows(2, 1, 32),
    "alpha_bitfields16": header(2, 1, 16, compression=6) + masks(0x7C00, 0x3E0, 0x1F, 0x8000)
    + rows(2, 1, 16),
    "huge": header(0x7FFFFFFF, -0x7FFFFFFF, 32) + bytes(16),
}


def bmp_file(dib, off_bits=None):
    if off_bits is None:
        bits = struct.unpack_from("<H", dib, 14)[0]
        compression = struct.unpack_from("<I", dib, 16)[0]
        entries = {1: 2, 4: 16, 8: 256}.get(bits, 3 if compression == 3 else 0)
        off_bits = 14 + 40 + 4 * entries
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, off_bits) + dib


FILES = {
    "rgb24": bmp_file(DIBS["rgb24"]),
    "mono_3x2": bmp_file(DIBS["mono_3x2"]),
    "bitfields565": bmp_file(DIBS["bitfields565"]),
    "pal8_full_table": bmp_file(header(4, 2, 8) + table(256) + rows(4, 2, 8)),
    "v5_with_gap": bmp_file(header(2, 1, 24, size=124) + b"\xEE" * 6 + rows(2, 1, 24),
                            14 + 124 + 6),
    "offset_zero": bmp_file(DIBS["rgb24"], 0),
    "offset_past_end": bmp_file(DIBS["rgb24"], 0xFFFFFF),
    "rgb24_cut_by_one": bmp_file(DIBS["rgb24_cut_by_one"]),
    "not_bm": b"BA" + bmp_file(DIBS["rgb24"])[2:],
    "rle8": bmp_file(DIBS["rle8_short_table"], 14 + 40 + 12),
    "rle4_with_gap": bmp_file(header(5, 2, 4, compression=2) + table(16) + b"\xEE" * 4
                              + bytes([3, 0x12, 0, 2, 1, 1, 2, 0x34, 0, 1]), 14 + 40 + 64 + 4),
    "os2_core_pal8_short_table": bmp_file(struct.pack("<IHHHH", 12, 4, 2, 1, 8) + bytes(range(9))
                                          + rows(4, 2, 8), 14 + 12 + 9),
    "os2_core_rgb24": bmp_file(DIBS["os2_core"], 14 + 12),
    "os2_v2_pal8": bmp_file(DIBS["os2_v2_pal8"], 14 + 64 + 8),
}

# The decoder's own inputs: bits (odd: 4), width - 1, height - 1, table entries - 1, then
# the stream.
RLE_STREAMS = {
    "rle8_every_code": bytes([0, 7, 3, 255]) + bytes([3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0, 2, 1, 1,
                                                      2, 9, 0, 0, 0, 4, 7, 8, 7, 8, 0, 1]),
    "rle4_every_code": bytes([1, 6, 2, 15]) + bytes([5, 0x12, 0, 5, 0x12, 0x34, 0x50, 0, 0, 0,
                                                     0, 2, 2, 0, 9, 0xAB, 0, 1]),
    "rle8_past_the_edges": bytes([2, 3, 1, 3]) + bytes([200, 5, 0, 2, 255, 255, 0, 9, 1, 2, 3]),
    "rle4_cut_in_absolute_run": bytes([3, 9, 3, 255]) + bytes([0, 200, 0x12, 0x34]),
}


def rect(left, top, right, bottom):
    return struct.pack("<iiii", left, top, right, bottom)


def program_dib(width, height, bits, compression=0):
    entries = {1: 2, 4: 16, 8: 256}.get(bits, 3 if compression == 3 else 0)
    body = header(width, height, bits, compression)
    image = rows(width, height, bits)
    body = body[:20] + struct.pack("<I", len(image)) + body[24:]
    extra = masks(0xF800, 0x7E0, 0x1F) if compression == 3 else table(entries)
    return body + extra + image


CROPS = {
    "mono_from_3": rect(3, 0, 17, 5) + program_dib(20, 5, 1),
    "pal4_reversed": rect(6, 4, 1, 0) + program_dib(7, -5, 4),
    "pal8_negative_corner": rect(-5, -5, 10, 10) + program_dib(12, 12, 8),
    "bitfields16": rect(1, 1, 3, 2) + program_dib(4, 3, 16, compression=3),
    "rgb24_outside": rect(100, 0, 200, 2) + program_dib(5, 2, 24),
    "rgb32_whole": rect(0, 0, 3, 3) + program_dib(3, -3, 32),
    "extreme_rect": rect(-0x80000000, -0x80000000, 0x7FFFFFFF, 0x7FFFFFFF)
    + program_dib(2, 2, 24),
    "short_block": rect(0, 0, 1, 1) + program_dib(4, 4, 24)[:-3],
}

ICONS = {
    "transparent": bytes([0x00, 0x40]),
    "opaque_black_and_white": bytes([0x00, 0x00, 0x40, 0x40, 0x00, 0x40]),
    "inverting": bytes([0x40, 0x00]),
    "many_colours": bytes(range(0x80, 0x100)),
}


def icon_file(kind=1, width=32):
    """A one-image 16-colour icon (kind 1) or cursor (kind 2) file."""
    image = header(width, 2 * width, 4) + table(16) + bytes(width * width // 2 + width * width // 8)
    entry = struct.pack("<BBBBHHII", width % 256, width % 256, 16, 0, 1, 4, len(image), 22)
    return struct.pack("<HHH", 0, kind, 1) + entry + image


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def animated_cursor(frames, sequence=None):
    steps = len(sequence) if sequence else len(frames)
    anih = struct.pack("<9I", 36, len(frames), steps, 0, 0, 0, 0, 10, 1 | (2 if sequence else 0))
    body = b"ACON" + chunk(b"anih", anih)
    if sequence:
        body += chunk(b"seq ", struct.pack("<%dI" % len(sequence), *sequence))
    body += chunk(b"LIST", b"fram" + b"".join(chunk(b"icon", f) for f in frames))
    return chunk(b"RIFF", body)


def module_with_icon_group():
    """A 64-bit module of 1 KiB whose one section holds a resource tree with one icon group."""
    m = bytearray(0x400)
    m[0:2] = b"MZ"
    struct.pack_into("<I", m, 0x3C, 0x40)
    struct.pack_into("<4sHHIIIHH", m, 0x40, b"PE\0\0", 0x8664, 1, 0, 0, 0, 240, 0)
    struct.pack_into("<H", m, 0x58, 0x20B)
    struct.pack_into("<I", m, 0x58 + 108, 16)
    struct.pack_into("<II", m, 0x58 + 128, 0x1000, 0x200)
    struct.pack_into("<8sIIII", m, 0x58 + 240, b".rsrc", 0x200, 0x1000, 0x200, 0x200)
    for directory, name, target in ((0x00, 14, 0x80000018), (0x18, 1, 0x80000030), (0x30, 0x409, 0x48)):
        struct.pack_into("<14xHII", m, 0x200 + directory, 1, name, target)
    struct.pack_into("<II", m, 0x248, 0x1058, 20)
    struct.pack_into("<HHH", m, 0x258, 0, 1, 1)
    return bytes(m)


def sixteen_bit_module_with_icon_group():
    """A 16-bit module of 512 bytes whose resource table holds one icon group at 0x100."""
    m = bytearray(0x200)
    m[0:2] = b"MZ"
    struct.pack_into("<I", m, 0x3C, 0x80)
    m[0x80:0x82] = b"NE"
    struct.pack_into("<H", m, 0x80 + 0x24, 0x40)
    struct.pack_into("<HHHI", m, 0xC0, 4, 0x800E, 1, 0)
    struct.pack_into("<HHHHHH", m, 0xCA, 0x10, 2, 0, 0x8001, 0, 0)
    struct.pack_into("<HHH", m, 0x100, 0, 1, 1)
    return bytes(m)


ICON_FILES = {
    "icon": icon_file(),
    "cursor": icon_file(kind=2, width=16),
    "animation": animated_cursor([icon_file(kind=2), icon_file(kind=2)]),
    "animation_sequenced": animated_cursor([icon_file(), icon_file()], [1, 0, 1]),
    "many_images_claimed": struct.pack("<HHH", 0, 1, 0xFFFF),
    "offset_past_end": icon_file()[:18] + struct.pack("<I", 0x7FFFFFF0) + icon_file()[22:],
    "riff_size_past_end": b"RIFF" + struct.pack("<I", 0xFFFFFFF0) + animated_cursor([icon_file()])[8:],
    "program": b"MZ" + bytes(62),
    "module": module_with_icon_group(),
    "module_16_bit": sixteen_bit_module_with_icon_group(),
}


def png_chunk(tag, body):
    return (struct.pack(">I", len(body)) + tag + body +
            struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))


def png_file(width, height, depth, colour, raw, interlace=0, extra=(), plte=None, trns=None):
    out = b"\x89PNG\r\n\x1a\n"
    out += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))
    for c in extra:
        out += c
    if plte is not None:
        out += png_chunk(b"PLTE", plte)
    if trns is not None:
        out += png_chunk(b"tRNS", trns)
    out += png_chunk(b"IDAT", zlib.compress(raw, 9))
    return out + png_chunk(b"IEND", b"")


def png_rows(width, height, bytes_per_pixel, filters=(0, 1, 2, 3, 4)):
    out = b""
    for y in range(height):
        out += bytes([filters[y % len(filters)]])
        out += bytes((x * 7 + y * 13) & 0xFF for x in range(width * bytes_per_pixel))
    return out


PNGS = {
    "rgb8_filters": png_file(5, 5, 8, 2, png_rows(5, 5, 3)),
    "rgba16": png_file(3, 2, 16, 6, png_rows(3, 2, 8)),
    "grey2_trns": png_file(7, 3, 2, 0, png_rows(2, 3, 1, (0,)), trns=b"\x00\x01"),
    "grey_alpha8_interlaced": png_file(9, 9, 8, 4, b"".join(
        png_rows(w, h, 2) for w, h in ((2, 2), (1, 2), (3, 1), (4, 3), (5, 2), (9, 5), (0, 0)) if w)
        , interlace=1),
    "pal4_with_trns": png_file(6, 2, 4, 3, png_rows(3, 2, 1, (0,)), plte=bytes(range(48)),
                               trns=b"\x80\x40"),
    "pal1_text_chunk": png_file(9, 1, 1, 3, b"\x00\xa5\x80", plte=b"\x00\x00\x00\xff\xff\xff",
                                extra=(png_chunk(b"tEXt", b"k\x00v"),)),
    "index_beyond_palette": png_file(2, 1, 8, 3, b"\x00\x00\x05", plte=b"\x01\x02\x03"),
    "too_much_data": png_file(1, 1, 8, 0, bytes(5000)),
    "unknown_critical": png_file(1, 1, 8, 0, b"\x00\x00", extra=(png_chunk(b"ABCD", b"x"),)),
}


def control_map(version, controls, width=200, height=100):
    lines = ['{', '  "format": "zephic-control-map",', '  "version": %d,' % version,
             '  "picture": {"width": %d, "height": %d},' % (width, height), '  "controls": [']
    entries = []
    for index, parent, depth, path, ids, kind, caption, cls, rect in controls:
        ids_field = ', "ids": "%s"' % ids if version >= 2 else ""
        entries.append('    {"index": %d, "parent": %d, "depth": %d, "path": "%s"%s, "kind": "%s", '
                       '"caption": "%s", "class": "%s", "rect": {"x": %d, "y": %d, "width": %d, '
                       '"height": %d}}' % ((index, parent, depth, path, ids_field, kind, caption, cls)
                                           + rect))
    lines.append(",\n".join(entries))
    lines += ['  ]', '}', '']
    return "\n".join(lines).encode("utf-8")


MAP_CONTROLS = [
    (0, -1, 0, "", "", "dialog", "Options", "#32770", (0, 0, 200, 100)),
    (1, 0, 1, '\\"OK\\":Button', "id=1", "push-button", "OK", "Button", (10, 10, 80, 25)),
    (2, 0, 1, '\\"\\":Edit', "id=2", "edit", "\\u65e5\\n", "Edit", (10, 40, 180, 20)),
]
CONTROL_MAPS = {
    "version2": control_map(2, MAP_CONTROLS),
    "version1": control_map(1, MAP_CONTROLS),
    "empty": control_map(2, []),
    "one_control_picture": control_map(2, [(4, 3, 2, "x", "", "static", "", "Static", (0, 0, 5, 5))]),
    "wrong_type": control_map(2, MAP_CONTROLS).replace(b'"width": 200', b'"width": "200"'),
    "nested": b"[" * 40 + b"]" * 40,
}


def write(target, seeds):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


write("fuzz_external_dib", DIBS)
write("fuzz_bmp_file", FILES)
write("fuzz_dib_crop", CROPS)
write("fuzz_icon_frame", ICONS)
write("fuzz_icon_file", ICON_FILES)
write("fuzz_rle_decode", RLE_STREAMS)
write("fuzz_png_file", PNGS)
write("fuzz_control_map", CONTROL_MAPS)
