"""Reads the PNG screenshots Chromium sends (8-bit RGB or RGBA, not interlaced)."""

import struct
import zlib


def read(data):
    """Returns (width, height, rows), each row a bytes of RGB triples."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG form"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rgb = bytes(line) if channels == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(rgb)
    return width, height, rows


def changed_box(before, after, from_row=0):
    """The smallest (left, top, right, bottom) holding the pixels that differ in the rows from
    `from_row` down to the first row that is the same again, or None."""
    (w, h, a), (_, _, b) = before, after
    box = None
    for y in range(max(int(from_row), 0), h):
        if a[y] == b[y]:
            if box is None:
                continue
            break
        xs = [x for x in range(w) if a[y][3 * x:3 * x + 3] != b[y][3 * x:3 * x + 3]]
        left, right = xs[0], xs[-1]
        box = (left, y, right, y) if box is None else (min(box[0], left), box[1], max(box[2], right), y)
    return box
