#!/usr/bin/env python3
"""Draws the search animation and writes it to search.avi beside this script.

A magnifying glass sweeps round over two sheets of paper. The clip is
80 x 44 pixels, 8-bit palette, RLE8 compressed (the first frame complete, the
others only where they differ from the frame before), 10 frames a second.
Standard library only, and deterministic: every run writes the same bytes.
"""

import math
import pathlib
import struct

WIDTH, HEIGHT = 80, 44
FRAME_COUNT = 14
MICROSECONDS_PER_FRAME = 100_000
SAMPLES_PER_AXIS = 4  # supersampling, for smooth edges
MAX_COLOURS = 256

BACKGROUND = (240, 240, 240)
PAPER = (255, 255, 255)
PAPER_EDGE = (160, 166, 178)
PAPER_FOLD = (222, 226, 234)
TEXT = (136, 146, 166)
TITLE = (58, 98, 170)
SHADOW = (214, 214, 216)
LENS_TINT = (186, 214, 246)
RIM_LIGHT = (176, 182, 194)
RIM_DARK = (70, 74, 86)
HANDLE = (52, 46, 44)
HIGHLIGHT = (255, 255, 255)

LENS_RADIUS = 8.0
RIM_WIDTH = 2.0
MAGNIFICATION = 1.7
HANDLE_LENGTH = 11.0
HANDLE_HALF_WIDTH = 1.9
HANDLE_DIRECTION = (math.sqrt(0.5), math.sqrt(0.5))  # towards the lower right

# The glass's centre goes round an ellipse over both sheets, once a loop.
PATH_CENTRE = (40.0, 20.0)
PATH_RADII = (20.0, 6.0)


class Sheet:
    """A sheet of paper with a folded top right corner and lines of text."""

    FOLD = 6
    TEXT_LEFT = 4  # text starts this far from the left edge
    TEXT_TOP = 5   # and its first line this far below the top
    LINE_PITCH = 3

    def __init__(self, left, top, width, height, line_lengths):
        self.left, self.top = left, top
        self.right, self.bottom = left + width, top + height
        self.line_lengths = line_lengths

    def contains(self, x, y):
        if not (self.left <= x < self.right and self.top <= y < self.bottom):
            return False
        return (self.right - x) + (y - self.top) >= self.FOLD

    def colour(self, x, y):
        """The sheet's colour at a point inside it."""
        from_right, from_top = self.right - x, y - self.top
        if from_right + from_top < self.FOLD + 1:
            return PAPER_EDGE
        if from_right < self.FOLD and from_top < self.FOLD:
            on_flap_edge = from_right > self.FOLD - 1 or from_top > self.FOLD - 1
            return PAPER_EDGE if on_flap_edge else PAPER_FOLD
        if x < self.left + 1 or from_right < 1 or from_top < 1 or y >= self.bottom - 1:
            return PAPER_EDGE
        return self.text_colour(x, y) or PAPER

    def text_colour(self, x, y):
        """Lines of text one pixel thick, the first a blue title; None between them."""
        if x < self.left + self.TEXT_LEFT:
            return None
        line, offset = divmod(y - self.top - self.TEXT_TOP, self.LINE_PITCH)
        line = int(line)
        if not (0 <= line < len(self.line_lengths)) or offset >= 1:
            return None
        if x >= self.left + self.TEXT_LEFT + self.line_lengths[line]:
            return None
        return TITLE if line == 0 else TEXT


SHEETS = [  # back to front
    Sheet(38, 3, 26, 35, [12, 18, 16, 18, 9, 17, 18, 14, 6]),
    Sheet(15, 6, 26, 35, [14, 18, 17, 11, 18, 16, 18, 13, 18, 8]),
]


def paper_colour(x, y):
    """The scene without the glass."""
    for sheet in reversed(SHEETS):
        if sheet.contains(x, y):
            return sheet.colour(x, y)
    for sheet in SHEETS:
        if sheet.contains(x - 1.5, y - 1.5):
            return SHADOW
    return BACKGROUND


def mix(colour, other, amount):
    return tuple(a + (b - a) * amount for a, b in zip(colour, other))


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def lens_colour(dx, dy, distance, centre):
    """Magnified, tinted paper under the lens, with a glint at the upper left."""
    cx, cy = centre
    seen = paper_colour(cx + dx / MAGNIFICATION, cy + dy / MAGNIFICATION)
    colour = mix(seen, LENS_TINT, 0.22)
    angle = math.degrees(math.atan2(dy, dx)) % 360
    if 0.55 * LENS_RADIUS < distance < 0.78 * LENS_RADIUS and 195 < angle < 255:
        colour = mix(colour, HIGHLIGHT, 0.7)
    return colour


def rim_colour(dx, dy):
    """Lit from the upper left."""
    light = 0.5 - 0.5 * (dx + dy) / math.hypot(dx, dy) / math.sqrt(2)
    return mix(RIM_DARK, RIM_LIGHT, light)


def scene_colour(x, y, centre):
    cx, cy = centre
    dx, dy = x - cx, y - cy
    distance = math.hypot(dx, dy)
    if distance < LENS_RADIUS:
        return lens_colour(dx, dy, distance, centre)
    if distance < LENS_RADIUS + RIM_WIDTH:
        return rim_colour(dx, dy)
    ux, uy = HANDLE_DIRECTION
    start = LENS_RADIUS + RIM_WIDTH - 0.5
    end = start + HANDLE_LENGTH
    if distance_to_segment(x, y, cx + ux * start, cy + uy * start,
                           cx + ux * end, cy + uy * end) < HANDLE_HALF_WIDTH:
        return HANDLE
    return paper_colour(x, y)


def glass_centre(frame):
    angle = 2 * math.pi * frame / FRAME_COUNT
    return (PATH_CENTRE[0] - PATH_RADII[0] * math.cos(angle),
            PATH_CENTRE[1] + PATH_RADII[1] * math.sin(angle))


def render(frame):
    """One frame as rows (top first) of RGB tuples."""
    centre = glass_centre(frame)
    steps = [(i + 0.5) / SAMPLES_PER_AXIS for i in range(SAMPLES_PER_AXIS)]
    samples = SAMPLES_PER_AXIS * SAMPLES_PER_AXIS
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            total = [0.0, 0.0, 0.0]
            for sy in steps:
                for sx in steps:
                    colour = scene_colour(x + sx, y + sy, centre)
                    for channel in range(3):
                        total[channel] += colour[channel]
            row.append(tuple(round(value / samples) for value in total))
        rows.append(row)
    return rows


def median_cut(weights, limit):
    """A palette of at most `limit` colours for {colour: pixel count}."""
    boxes = [sorted(weights.items())]
    while len(boxes) < limit:
        splittable = [box for box in boxes if len(box) > 1]
        if not splittable:
            break
        box = max(splittable, key=widest_spread)
        boxes.remove(box)
        boxes.extend(split(box))
    palette = [average(box) for box in boxes]
    return sorted(set(palette))


def spread(box, channel):
    values = [colour[channel] for colour, _ in box]
    return max(values) - min(values)


def widest_spread(box):
    return max(spread(box, channel) for channel in range(3))


def split(box):
    """Halves a box at the weighted median of its widest channel."""
    channel = max(range(3), key=lambda i: spread(box, i))
    ordered = sorted(box, key=lambda entry: (entry[0][channel], entry[0]))
    half = sum(weight for _, weight in ordered) / 2
    running = cut = 0
    while running < half:
        running += ordered[cut][1]
        cut += 1
    cut = min(cut, len(ordered) - 1)  # both halves keep a colour
    return [ordered[:cut], ordered[cut:]]


def average(box):
    total = sum(weight for _, weight in box)
    return tuple(round(sum(colour[i] * weight for colour, weight in box) / total)
                 for i in range(3))


def quantise(frames):
    """The palette and each frame as rows of palette indexes."""
    weights = {}
    for frame in frames:
        for row in frame:
            for colour in row:
                weights[colour] = weights.get(colour, 0) + 1
    palette = median_cut(weights, MAX_COLOURS)
    nearest = {colour: min(range(len(palette)),
                           key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))
               for colour in sorted(weights)}
    indexed = [[[nearest[colour] for colour in row] for row in frame] for frame in frames]
    return palette, indexed


# RLE8 escapes: a zero count followed by one of these.
END_OF_LINE = bytes([0, 0])
END_OF_BITMAP = bytes([0, 1])
SHORTEST_ABSOLUTE_RUN = 3
SHORTEST_REPEAT = 3  # shorter repeats go into absolute mode
LONGEST_RUN = 255


def encode_pixels(pixels):
    """RLE8 for a stretch of one line: repeats as (count, index) pairs,
    the rest in absolute mode (padded to an even length)."""
    out = bytearray()
    literal = []

    def flush_literal():
        if len(literal) >= SHORTEST_ABSOLUTE_RUN:
            out.extend([0, len(literal)])
            out.extend(literal)
            if len(literal) % 2:
                out.append(0)
        else:
            for index in literal:
                out.extend([1, index])
        literal.clear()

    position = 0
    while position < len(pixels):
        run = 1
        while (position + run < len(pixels) and run < LONGEST_RUN
               and pixels[position + run] == pixels[position]):
            run += 1
        if run >= SHORTEST_REPEAT:
            flush_literal()
            out.extend([run, pixels[position]])
            position += run
        else:
            literal.append(pixels[position])
            position += 1
            if len(literal) == LONGEST_RUN:
                flush_literal()
    flush_literal()
    return bytes(out)


def encode_complete(lines):
    """A frame that paints every pixel; `lines` bottom first."""
    return END_OF_LINE.join(encode_pixels(line) for line in lines) + END_OF_BITMAP


def changed_stretches(before, after, gap=4):
    """[start, end) stretches where a line changed; unchanged gaps shorter than
    `gap` are painted over rather than skipped, which is shorter."""
    stretches = []
    for x, (old, new) in enumerate(zip(before, after)):
        if old == new:
            continue
        if stretches and x - stretches[-1][1] < gap:
            stretches[-1][1] = x + 1
        else:
            stretches.append([x, x + 1])
    return stretches


def move_pen(x, y, to_x, to_y):
    """Escapes that move the pen from (x, y) to (to_x, to_y), to_y >= y."""
    out = bytearray()
    if to_y > y and to_x < x:
        out += END_OF_LINE
        x, y = 0, y + 1
    while (x, y) != (to_x, to_y):
        dx, dy = min(to_x - x, LONGEST_RUN), min(to_y - y, LONGEST_RUN)
        out += bytes([0, 2, dx, dy])
        x, y = x + dx, y + dy
    return bytes(out)


def encode_delta(previous_lines, lines):
    """A frame that paints only what changed since the previous one."""
    out = bytearray()
    x = y = 0
    for line_number, (before, after) in enumerate(zip(previous_lines, lines)):
        for start, end in changed_stretches(before, after):
            out += move_pen(x, y, start, line_number)
            out += encode_pixels(after[start:end])
            x, y = end, line_number
    return bytes(out + END_OF_BITMAP)


def chunk(fourcc, data):
    return fourcc + struct.pack('<I', len(data)) + data + b'\0' * (len(data) % 2)


def list_chunk(list_type, body):
    return chunk(b'LIST', list_type + body)


def avi_file(palette, encoded_frames):
    largest = max(len(frame) for frame in encoded_frames)
    frames_per_second = 1_000_000 // MICROSECONDS_PER_FRAME
    main_header = struct.pack(
        '<10I4I', MICROSECONDS_PER_FRAME, largest * frames_per_second, 0,
        0x10,  # has an index
        len(encoded_frames), 0, 1, largest, WIDTH, HEIGHT, 0, 0, 0, 0)
    stream_header = struct.pack(
        '<4s4sIHHIIIIIIII4h', b'vids', b'mrle', 0, 0, 0, 0, 1, frames_per_second, 0,
        len(encoded_frames), largest, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    bitmap_header = struct.pack(
        '<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 8,
        1,  # BI_RLE8
        largest, 0, 0, len(palette), 0)
    colours = b''.join(bytes([blue, green, red, 0]) for red, green, blue in palette)
    header_list = list_chunk(b'hdrl', chunk(b'avih', main_header) + list_chunk(
        b'strl', chunk(b'strh', stream_header) + chunk(b'strf', bitmap_header + colours)))

    movi = bytearray(b'movi')
    index = bytearray()
    for number, frame in enumerate(encoded_frames):
        flags = 0x10 if number == 0 else 0  # only the first frame stands alone
        index += struct.pack('<4sIII', b'00dc', flags, len(movi), len(frame))
        movi += chunk(b'00dc', frame)
    body = header_list + chunk(b'LIST', bytes(movi)) + chunk(b'idx1', bytes(index))
    return chunk(b'RIFF', b'AVI ' + body)


def main():
    palette, frames = quantise([render(frame) for frame in range(FRAME_COUNT)])
    bottom_up = [list(reversed(frame)) for frame in frames]
    encoded = [encode_complete(bottom_up[0])]
    encoded += [encode_delta(before, after) for before, after in zip(bottom_up, bottom_up[1:])]
    target = pathlib.Path(__file__).resolve().parent / 'search.avi'
    target.write_bytes(avi_file(palette, encoded))
    print(f'{target}: {FRAME_COUNT} frames, {len(palette)} colours, {target.stat().st_size} bytes')


if __name__ == '__main__':
    main()
