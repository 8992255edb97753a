#!/usr/bin/env python3
"""Writes a seed corpus for fuzz_wmf: a few dozen small metafiles, one for
each construct the renderer plays, into the folder given (default
corpus/wmf).

    python3 fuzz/make_wmf_corpus.py corpus/wmf
    build-fuzz/fuzz/fuzz_wmf -max_total_time=600 corpus/wmf
"""
import os
import struct
import sys

RED, GREEN, BLUE, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)


def words(*values):
    return b"".join(struct.pack("<H", value & 0xFFFF) for value in values)


def colour(rgb):
    red, green, blue = rgb
    return words(red | green << 8, blue)


def padded(data):
    return data + b"\0" * (len(data) % 2)


def dib(width, height, bits, palette, rows):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 0, 0, len(palette), 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + rows


class Writer:
    def __init__(self, width=100, height=100):
        self.records = b""
        self.record(0x020B, words(0, 0))  # window origin
        self.record(0x020C, words(height, width))  # window extent

    def record(self, function, parameters=b""):
        self.records += struct.pack("<IH", 3 + len(parameters) // 2, function) + parameters
        return self

    def pen(self, style, width, rgb):
        return self.record(0x02FA, words(style, width, 0) + colour(rgb))

    def brush(self, style, rgb, hatch=0):
        return self.record(0x02FC, words(style) + colour(rgb) + words(hatch))

    def font(self, height, escapement=0, weight=400, italic=0, underline=0, charset=0, face=b"DejaVu Sans"):
        return self.record(0x02FB, words(height, 0, escapement, escapement, weight, italic | underline << 8,
                                         charset << 8, 0, 0) + face.ljust(32, b"\0"))

    def select(self, index):
        return self.record(0x012D, words(index))

    def styled(self):
        return self.pen(0, 2, RED).brush(0, BLUE).select(0).select(1)

    def plain(self, objects=16):
        return words(1, 9, 0x0300) + struct.pack("<IHIH", 0, objects, 0, 0) + self.records + struct.pack("<IH", 3, 0)

    def placeable(self, box, inch, objects=16):
        return struct.pack("<IH4hHIH", 0x9AC6CDD7, 0, *box, inch, 0, 0) + self.plain(objects)


def ext_text_out(x, y, options, box, text, spacing=()):
    return words(y, x, len(text), options, *box) + padded(text) + words(*spacing)


def quadrants(bits):
    palette = [RED, GREEN, BLUE, WHITE]
    rows = {1: bytes.fromhex("4000000080000000"), 4: bytes.fromhex("2300000001000000"),
            8: bytes.fromhex("0203000000010000"), 24: bytes.fromhex("ff0000ffffff00000000ff00ff000000"),
            32: bytes.fromhex("ff000000ffffff000000ff0000ff0000")}[bits]
    return dib(2, 2, bits, palette[:2] if bits == 1 else palette if bits <= 8 else [], rows)


def stretch_dib(bitmap, rop=0x00CC0020):
    return struct.pack("<I", rop) + words(0, 2, 2, 0, 0, 80, 80, 10, 10) + bitmap


def samples():
    checkers = dib(8, 8, 1, [RED, BLUE], b"".join(bytes.fromhex("55000000" if i % 2 else "aa000000")
                                                  for i in range(8)))
    quarter = (10, 50, 50, 90, 90, 90, 10, 10)
    shapes = {
        "rectangle": (0x041B, (90, 90, 10, 10)),
        "ellipse": (0x0418, (90, 90, 10, 10)),
        "round_rect": (0x061C, (30, 30, 90, 90, 10, 10)),
        "pie": (0x081A, quarter),
        "chord": (0x0830, quarter),
        "arc": (0x0817, quarter),
        "polygon": (0x0324, (3, 10, 10, 90, 10, 10, 90)),
        "polyline": (0x0325, (4, 10, 10, 90, 10, 90, 90, 10, 90)),
        "poly_polygon": (0x0538, (2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70)),
        "pixel": (0x041F, (0, 255, 40, 30)),
    }
    for name, (function, values) in shapes.items():
        yield name, Writer().styled().record(function, words(*values)).plain()
    yield "lines", Writer().pen(1, 0, RED).select(0).record(0x0214, words(10, 10)).record(0x0213, words(90, 90)) \
        .record(0x0213, words(10, 90)).plain()
    yield "wide_pen_joins", Writer().pen(0x2200, 9, GREEN).select(0) \
        .record(0x0325, words(3, 10, 10, 90, 50, 10, 90)).plain()
    for mode in range(1, 9):
        yield f"map_mode_{mode}", Writer().styled().record(0x0103, words(mode)).record(0x020C, words(50, 50)) \
            .record(0x020E, words(200, 200)).record(0x041B, words(-40, 40, 10, 10)).plain()
    yield "viewport_and_scaling", Writer().styled().record(0x020D, words(10, 10)).record(0x0211, words(5, 5)) \
        .record(0x020F, words(2, 2)).record(0x0410, words(3, 2, 3, 2)).record(0x0412, words(1, 2, 1, 2)) \
        .record(0x041B, words(60, 60, 10, 10)).plain()
    yield "y_up_window", Writer().styled().record(0x020B, words(100, 0)).record(0x020C, words(-100, 100)) \
        .record(0x0418, words(10, 90, 90, 10)).plain()
    yield "save_restore", Writer().styled().brush(0, GREEN).record(0x001E).select(2).record(0x001E) \
        .record(0x0127, words(0xFFFF)).record(0x0127, words(1)).record(0x041B, words(60, 60, 10, 10)).plain()
    for hatch in range(6):
        yield f"hatch_{hatch}", Writer().pen(5, 0, RED).brush(2, BLUE, hatch).select(0).select(1) \
            .record(0x0102, words(2)).record(0x0201, colour(GREEN)).record(0x041B, words(90, 90, 10, 10)).plain()
    yield "pattern_brush", Writer().record(0x0142, words(5, 0) + checkers).select(0) \
        .record(0x041B, words(90, 90, 10, 10)).plain()
    yield "clips", Writer().styled().record(0x0416, words(80, 80, 5, 5)).record(0x0415, words(40, 40, 20, 20)) \
        .record(0x0220, words(3, 3)).record(0x041B, words(100, 100, 0, 0)).plain()
    region = words(0, 6, 0, 0, 0, 0, 0, 20, 20, 60, 60)
    yield "clip_region", Writer().styled().record(0x06FF, region).record(0x012C, words(2)) \
        .record(0x041B, words(100, 100, 0, 0)).record(0x012C, words(9)).record(0x01F0, words(2)).plain()
    for align in (0, 2, 6, 8, 24, 1):
        yield f"text_align_{align}", Writer(200, 100).font(-20).select(0).record(0x012E, words(align)) \
            .record(0x0102, words(1)).record(0x0209, colour(BLUE)) \
            .record(0x0521, words(5) + padded(b"Tarn\xe9") + words(50, 100)).plain()
    yield "text_rotated_styled", Writer(200, 100).font(30, 450, 700, 1, 1).select(0) \
        .record(0x0521, words(4) + b"Text" + words(60, 60)).plain()
    yield "text_cyrillic", Writer(200, 100).font(-16, charset=204).select(0) \
        .record(0x0521, words(3) + padded(b"\xc0\xc1\xc2") + words(50, 50)).plain()
    yield "ext_text_out", Writer(200, 100).font(-16).select(0).record(0x0201, colour(GREEN)) \
        .record(0x0A32, ext_text_out(20, 40, 6, (10, 30, 150, 70), b"Clipped text", (9,) * 12)).plain()
    for bits in (1, 4, 8, 24, 32):
        yield f"stretch_dib_{bits}", Writer().record(0x0F43, stretch_dib(quadrants(bits))).plain()
    yield "stretch_dib_and", Writer().styled().record(0x041B, words(90, 90, 10, 10)) \
        .record(0x0F43, stretch_dib(quadrants(24), 0x008800C6)).plain()
    yield "dib_stretch_blt", Writer().record(0x0B41, struct.pack("<I", 0x00CC0020)
                                             + words(2, 2, 0, 0, -80, 80, 90, 10) + quadrants(8)).plain()
    yield "dib_bit_blt", Writer().record(0x0940, struct.pack("<I", 0x00CC0020) + words(0, 0, 2, 2, 10, 10)
                                         + quadrants(24)).plain()
    for rop in (0x00F00021, 0x00000042, 0x00FF0062, 0x00550009, 0x005A0049):
        yield f"pat_blt_{rop:08x}", Writer().styled().record(0x041B, words(90, 90, 10, 10)) \
            .record(0x061D, struct.pack("<I", rop) + words(40, 40, 30, 30)).plain()
    yield "placeable", Writer().styled().record(0x041B, words(90, 90, 10, 10)).placeable((0, 0, 100, 100), 96)
    yield "placeable_twips", Writer().styled().record(0x0103, words(6)) \
        .record(0x041B, words(-720, 720, 0, 0)).placeable((0, 0, 1440, 1440), 1440)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("corpus", "wmf")
    os.makedirs(folder, exist_ok=True)
    count = 0
    for name, data in samples():
        with open(os.path.join(folder, name + ".wmf"), "wb") as out:
            out.write(data)
        count += 1
    print(f"wrote {count} metafiles to {folder}")


if __name__ == "__main__":
    main()
