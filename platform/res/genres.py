#!/usr/bin/env python3
"""Writes the resource files of gvlib: one cursor per X cursor-font glyph name
(platform/res/cursors/NAME.cur, simple shapes drawn here), the "buttons" indicator bitmap
(platform/res/buttons.bmp, 4 bits per pixel), the application icon (platform/res/gv.ico)
and platform/gvlib.rc that names them all."""
import math
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
platform = os.path.dirname(here)

NAMES = """ARROW BASED_ARROW_DOWN BASED_ARROW_UP BOAT BOGOSITY BOTTOM_LEFT_CORNER
BOTTOM_RIGHT_CORNER BOTTOM_SIDE BOTTOM_TEE BOX_SPIRAL CENTER_PTR CIRCLE CLOCK COFFEE_MUG CROSS
CROSSHAIR CROSS_REVERSE DIAMOND_CROSS DOT DOTBOX DOUBLE_ARROW DRAFT_LARGE DRAFT_SMALL DRAPED_BOX
EXCHANGE FLEUR GOBBLER GUMBY HAND1 HAND2 HEART ICON IRON_CROSS LEFTBUTTON LEFT_PTR LEFT_SIDE
LEFT_TEE LL_ANGLE LR_ANGLE MAN MIDDLEBUTTON MOUSE PENCIL PIRATE PLUS QUESTION_ARROW RIGHTBUTTON
RIGHT_PTR RIGHT_SIDE RIGHT_TEE RTL_LOGO SAILBOAT SB_DOWN_ARROW SB_H_DOUBLE_ARROW SB_LEFT_ARROW
SB_RIGHT_ARROW SB_UP_ARROW SB_V_DOUBLE_ARROW SHUTTLE SIZING SPIDER SPRAYCAN STAR TARGET TCROSS
TOP_LEFT_ARROW TOP_LEFT_CORNER TOP_RIGHT_CORNER TOP_SIDE TOP_TEE TREK UL_ANGLE UMBRELLA UR_ANGLE
WATCH XTERM X_CURSOR""".split()

S = 32


class Canvas:
    """A 32x32 cursor picture: None transparent, 0 black, 1 white."""

    def __init__(self):
        self.p = [[None] * S for _ in range(S)]

    def dot(self, x, y, v):
        if 0 <= x < S and 0 <= y < S:
            self.p[y][x] = v

    def line(self, x0, y0, x1, y1, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dx in range(-width, width + 1):
                for dy in range(-width, width + 1):
                    if self.p[y + dy if 0 <= y + dy < S else 0][x + dx if 0 <= x + dx < S else 0] is None:
                        self.dot(x + dx, y + dy, 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dx in range(-(width // 2), width // 2 + 1):
                for dy in range(-(width // 2), width // 2 + 1):
                    self.dot(x + dx, y + dy, 0)

    def circle(self, cx, cy, r):
        for a in range(0, 360, 3):
            x = cx + r * math.cos(math.radians(a))
            y = cy + r * math.sin(math.radians(a))
            self.line(round(x), round(y), round(x), round(y))

    def arrow(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y1)
        ang = math.atan2(y1 - y0, x1 - x0)
        for d in (2.6, -2.6):
            self.line(x1, y1, round(x1 + 6 * math.cos(ang + d)), round(y1 + 6 * math.sin(ang + d)))


def draw(name):
    c = Canvas()
    m = S // 2
    hot = (m, m)
    if name in ("ARROW", "LEFT_PTR", "TOP_LEFT_ARROW", "DRAFT_LARGE", "DRAFT_SMALL", "QUESTION_ARROW"):
        c.arrow(14, 14, 2, 2)
        c.line(2, 2, 2, 12)
        c.line(2, 2, 12, 2)
        hot = (2, 2)
        if name == "QUESTION_ARROW":
            c.circle(22, 20, 4)
    elif name == "RIGHT_PTR":
        c.line(29, 2, 29, 12)
        c.line(29, 2, 19, 2)
        c.line(29, 2, 17, 14)
        hot = (29, 2)
    elif name in ("SB_UP_ARROW", "CENTER_PTR", "BASED_ARROW_UP"):
        c.arrow(m, 28, m, 3)
        hot = (m, 3)
        if name == "BASED_ARROW_UP":
            c.line(8, 29, 24, 29)
    elif name in ("SB_DOWN_ARROW", "BASED_ARROW_DOWN"):
        c.arrow(m, 3, m, 28)
        hot = (m, 28)
        if name == "BASED_ARROW_DOWN":
            c.line(8, 2, 24, 2)
    elif name == "SB_LEFT_ARROW":
        c.arrow(28, m, 3, m)
        hot = (3, m)
    elif name == "SB_RIGHT_ARROW":
        c.arrow(3, m, 28, m)
        hot = (28, m)
    elif name in ("SB_H_DOUBLE_ARROW", "DOUBLE_ARROW", "EXCHANGE"):
        c.arrow(m, m, 3, m)
        c.arrow(m, m, 28, m)
    elif name == "SB_V_DOUBLE_ARROW":
        c.arrow(m, m, m, 3)
        c.arrow(m, m, m, 28)
    elif name in ("FLEUR", "SIZING"):
        for dx, dy in ((0, -13), (0, 13), (-13, 0), (13, 0)):
            c.arrow(m, m, m + dx, m + dy)
    elif name in ("CROSS", "CROSSHAIR", "TCROSS", "PLUS", "CROSS_REVERSE", "DIAMOND_CROSS",
                  "IRON_CROSS", "STAR"):
        w = 2 if name in ("PLUS", "IRON_CROSS") else 1
        c.line(m, 2, m, 29, w)
        c.line(2, m, 29, m, w)
        if name == "DIAMOND_CROSS":
            c.line(m, 8, m + 8, m)
            c.line(m + 8, m, m, m + 8)
            c.line(m, m + 8, m - 8, m)
            c.line(m - 8, m, m, 8)
    elif name == "X_CURSOR":
        c.line(4, 4, 27, 27, 2)
        c.line(27, 4, 4, 27, 2)
    elif name == "XTERM":
        c.line(m, 4, m, 27)
        c.line(m - 4, 4, m + 4, 4)
        c.line(m - 4, 27, m + 4, 27)
    elif name.endswith("_CORNER") or name.endswith("_ANGLE"):
        top = name.startswith(("TOP", "UL", "UR"))
        left = name.startswith(("TOP_LEFT", "BOTTOM_LEFT", "UL", "LL"))
        y = 3 if top else 28
        x = 3 if left else 28
        c.line(x, y, 31 - x, y)
        c.line(x, y, x, 31 - y)
        hot = (x, y)
    elif name.endswith("_SIDE"):
        side = name.split("_")[0]
        if side in ("TOP", "BOTTOM"):
            y = 3 if side == "TOP" else 28
            c.line(4, y, 27, y)
            c.arrow(m, 31 - y, m, y + (2 if side == "TOP" else -2))
            hot = (m, y)
        else:
            x = 3 if side == "LEFT" else 28
            c.line(x, 4, x, 27)
            c.arrow(31 - x, m, x + (2 if side == "LEFT" else -2), m)
            hot = (x, m)
    elif name.endswith("_TEE"):
        side = name.split("_")[0]
        if side in ("TOP", "BOTTOM"):
            y = 4 if side == "TOP" else 27
            c.line(4, y, 27, y)
            c.line(m, y, m, 31 - y)
            hot = (m, y)
        else:
            x = 4 if side == "LEFT" else 27
            c.line(x, 4, x, 27)
            c.line(x, m, 31 - x, m)
            hot = (x, m)
    elif name in ("CIRCLE", "TARGET", "DOT", "DOTBOX", "CLOCK", "WATCH"):
        c.circle(m, m, 10 if name != "DOT" else 4)
        if name == "TARGET":
            c.circle(m, m, 4)
        if name in ("CLOCK", "WATCH"):
            c.line(m, m, m, m - 7)
            c.line(m, m, m + 5, m)
        if name == "DOTBOX":
            c.line(4, 4, 27, 4)
            c.line(27, 4, 27, 27)
            c.line(27, 27, 4, 27)
            c.line(4, 27, 4, 4)
    elif name in ("BOX_SPIRAL", "DRAPED_BOX", "ICON"):
        for r in (12, 8, 4):
            c.line(m - r, m - r, m + r, m - r)
            c.line(m + r, m - r, m + r, m + r)
            c.line(m + r, m + r, m - r, m + r)
            c.line(m - r, m + r, m - r, m - r)
    elif name == "PENCIL":
        c.line(26, 5, 5, 26, 2)
        hot = (5, 26)
    elif name == "HEART":
        c.circle(11, 12, 5)
        c.circle(20, 12, 5)
        c.line(6, 14, m, 27)
        c.line(25, 14, m, 27)
    else:
        # the remaining glyphs: a diamond with a mark that tells them apart
        c.line(m, 3, 28, m)
        c.line(28, m, m, 28)
        c.line(m, 28, 3, m)
        c.line(3, m, m, 3)
        k = NAMES.index(name)
        for b in range(7):
            if k & (1 << b):
                c.line(10 + 2 * b, m, 10 + 2 * b, m)
    return c, hot


def dib_masks(c):
    """XOR and AND masks (bottom-up rows of 4 bytes) of a 32x32 canvas."""
    xor = bytearray()
    andm = bytearray()
    for y in range(S - 1, -1, -1):
        xv = av = 0
        for x in range(S):
            v = c.p[y][x]
            bit = 1 << (31 - x)
            if v is None:
                av |= bit
            elif v == 1:
                xv |= bit
        xor += struct.pack(">I", xv)
        andm += struct.pack(">I", av)
    return bytes(xor), bytes(andm)


def ico_image(c):
    xor, andm = dib_masks(c)
    header = struct.pack("<IiiHHIIiiII", 40, S, 2 * S, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
    return header + struct.pack("<II", 0x000000, 0xFFFFFF) + xor + andm


def write_cursor(path, c, hot):
    img = ico_image(c)
    data = struct.pack("<HHH", 0, 2, 1)
    data += struct.pack("<BBBBHHII", S, S, 0, 0, hot[0], hot[1], len(img), 6 + 16)
    open(path, "wb").write(data + img)


def icon_image_4bpp(c):
    """A 16-colour icon image of a canvas: black and white pixels, transparent elsewhere. A
    colour icon rather than a monochrome one: Wine's X11 driver leaks a bitmap each time it
    maps a window whose icon is monochrome."""
    xor = bytearray()
    for y in range(S - 1, -1, -1):
        row = bytearray()
        for x in range(0, S, 2):
            a, b = c.p[y][x], c.p[y][x + 1]
            row.append((15 if a == 1 else 0) << 4 | (15 if b == 1 else 0))
        xor += row
    andm = dib_masks(c)[1]
    palette = b"".join(struct.pack("<BBBB", *rgb, 0) for rgb in (
        (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
        (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
        (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)))
    header = struct.pack("<IiiHHIIiiII", 40, S, 2 * S, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    return header + palette + bytes(xor) + andm


def write_icon(path):
    c = Canvas()
    c.circle(16, 16, 12)
    c.line(10, 10, 22, 22, 2)
    c.line(22, 10, 10, 22, 2)
    img = icon_image_4bpp(c)
    data = struct.pack("<HHH", 0, 1, 1)
    data += struct.pack("<BBBBHHII", S, S, 16, 0, 1, 4, len(img), 6 + 16)
    open(path, "wb").write(data + img)


BUTTONS = """1111111111112111111111111211111111111121111111111112
1555555555532155555555553215555555555321555555555532
1544444444432154444444443215666666666321566666666632
1544444444432154444444043215666666666321566666660632
1544444444432154444440043215666666666321566666600632
1544444444432154044400043215666666666321560666000632
1544444444432154004000443215666666666321560060006632
1544444444432154000004443215666666666321560000066632
1544444444432154400044443215666666666321566000666632
1544444444432154440444443215666666666321566606666632
1544444444432154444444443215666666666321566666666632
1333333333332133333333333213333333333321333333333332
2222222222222222222222222222222222222222222222222222
6666111166666666611116666666661111666666666111166666
6611555511666661155551166666115555116666611555511666
6155444455266615544445526661556666552666155666655266
6154444443266615444444326661566666632666156666663266
1544444444326154440044432615666666663261566600666326
1544444444326154400004432615666666663261566000066326
1544444444326154400004432615666666663261566000066326
1544444444326154440044432615666666663261566600666326
6154444443266615444444326661566666632666156666663266
6133444433266613344443326661336666332666133666633266
6622333322666662233332266666223333226666622333322666
6666222266666666622226666666662222666666666222266666
6666666666666666666666666666666666666666666666666666""".split()


def write_buttons(path):
    w, h = len(BUTTONS[0]), len(BUTTONS)
    row_bytes = ((w * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(BUTTONS):
        r = bytearray()
        for i in range(0, w, 2):
            hi = int(row[i], 16)
            lo = int(row[i + 1], 16) if i + 1 < w else 0
            r.append((hi << 4) | lo)
        r += b"\0" * (row_bytes - len(r))
        pixels += r
    table = b"".join(struct.pack("<BBBB", v, v, v, 0) for v in
                     (0, 128, 255, 192, 255, 64, 192, 0, 0, 0, 0, 0, 0, 0, 0, 0))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    off = 14 + len(info) + len(table)
    fh = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
    open(path, "wb").write(fh + info + table + pixels)


os.makedirs(os.path.join(here, "cursors"), exist_ok=True)
rc = ["/* Resources of gvlib. Written by platform/res/genres.py. */", ""]
for n in NAMES:
    c, hot = draw(n)
    write_cursor(os.path.join(here, "cursors", n.lower() + ".cur"), c, hot)
    rc.append('"%s" CURSOR res/cursors/%s.cur' % (n, n.lower()))
write_buttons(os.path.join(here, "buttons.bmp"))
write_icon(os.path.join(here, "gv.ico"))
rc += ["", '"BUTTONS" BITMAP res/buttons.bmp', '"GV" ICON res/gv.ico', "",
       '#include "res/dialogs.rc"', ""]
open(os.path.join(platform, "gvlib.rc"), "w").write("\n".join(rc))
print(len(NAMES), "cursors")
