#!/usr/bin/env python3
"""Writes the image fixtures of tests/imageformat.test into this folder.

Every picture follows a formula that the test file repeats to compute the expected pixels:
  base 5 x 3 colour picture: red = 60x, green = 100y, blue = 255 - 50x
  tall 5 x 10 picture: red = 60x, green = 25y, blue = 9
PNG files are written byte by byte here (zlib for the data); GIF files are made from PPM
input by ImageMagick's convert.
"""
import os, struct, subprocess, zlib

here = os.path.dirname(os.path.abspath(__file__))
W, H = 5, 3

def base(x, y):
    return (60 * x, 100 * y, 255 - 50 * x)

def ppm(name, pixels, w, h, maxval=255, magic=b"P6"):
    with open(os.path.join(here, name), "wb") as f:
        f.write(magic + b"\n# made by mkfixtures.py\n%d %d\n%d\n" % (w, h, maxval))
        f.write(bytes(pixels))

def rgb_bytes(fn, w, h):
    out = []
    for y in range(h):
        for x in range(w):
            out.extend(fn(x, y))
    return out

def convert(*args):
    subprocess.run(["convert", *args], check=True, cwd=here)

# PPM fixtures.
ppm("base.ppm", rgb_bytes(base, W, H), W, H)
ppm("max15.ppm", rgb_bytes(lambda x, y: (x * 3, y * 5, 15 - x * 3), W, H), W, H, maxval=15)
ppm("grey.pgm", [(x * 50 + y) for y in range(H) for x in range(W)], W, H, magic=b"P5")
ppm("short.ppm", rgb_bytes(base, W, H)[: W * 3 * 2 + 4], W, H)

# GIF fixtures from PPM input (temporary files removed afterwards).
ppm("tmp-b.ppm", rgb_bytes(lambda x, y: (255 - 60 * x, 40 * y, 7), W, H), W, H)
convert("base.ppm", "base.gif")
convert("base.ppm", "-interlace", "GIF", "interlaced.gif")
convert("base.ppm", "-transparent", "rgb(60,100,205)", "transparent.gif")
convert("base.ppm", "tmp-b.ppm", "+adjoin", "-adjoin", "two.gif")
os.remove(os.path.join(here, "tmp-b.ppm"))
# A taller picture, so that interlacing has all four passes: red = 60x, green = 25y, blue = 9.
ppm("tall.ppm", rgb_bytes(lambda x, y: (60 * x, 25 * y, 9), W, 10), W, 10)
convert("tall.ppm", "-interlace", "GIF", "talli.gif")

# PNG fixtures.
def chunk(kind, data):
    c = struct.pack(">I", len(data)) + kind + data
    return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

def pack_row(samples, depth):
    if depth >= 8:
        fmt = ">" + ("B" if depth == 8 else "H") * len(samples)
        return struct.pack(fmt, *samples)
    out, acc, nbits = [], 0, 0
    for s in samples:
        acc = (acc << depth) | s
        nbits += depth
        if nbits == 8:
            out.append(acc)
            acc, nbits = 0, 0
    if nbits:
        out.append(acc << (8 - nbits))
    return bytes(out)

def png(name, w, h, ctype, depth, sample_fn, plte=None, trns=None, interlace=0, filt=0):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    def rows_of(xs, ys):
        raw = b""
        for y in ys:
            samples = []
            for x in xs:
                samples.extend(sample_fn(x, y))
            raw += bytes([filt]) + filter_row(pack_row(samples, depth), filt, channels, depth)
        return raw
    prev_holder = {}
    def filter_row(row, f, ch, d):
        bpp = max(1, ch * d // 8)
        prev = prev_holder.get("p", bytes(len(row)))
        if len(prev) != len(row):
            prev = bytes(len(row))
        prev_holder["p"] = row
        if f == 0:
            return row
        out = bytearray(len(row))
        for i in range(len(row)):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: p = a
            elif f == 2: p = b
            elif f == 3: p = (a + b) // 2
            else:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            out[i] = (row[i] - p) & 255
        return bytes(out)
    if interlace:
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
                  (1, 0, 2, 2), (0, 1, 1, 2)]
        raw = b""
        for x0, y0, dx, dy in passes:
            xs, ys = list(range(x0, w, dx)), list(range(y0, h, dy))
            if xs and ys:
                prev_holder.clear()
                raw += rows_of(xs, ys)
    else:
        raw = rows_of(range(w), range(h))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, ctype, 0, 0, interlace))
    if plte:
        data += chunk(b"PLTE", bytes(sum((list(c) for c in plte), [])))
    if trns is not None:
        data += chunk(b"tRNS", trns)
    z = zlib.compress(raw)
    data += chunk(b"IDAT", z[: len(z) // 2]) + chunk(b"IDAT", z[len(z) // 2:]) + chunk(b"IEND", b"")
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)

for d in (1, 2, 4, 8):
    png("grey%d.png" % d, W, H, 0, d, lambda x, y, d=d: [(x + 5 * y) % (1 << d)])
png("grey16.png", W, H, 0, 16, lambda x, y: [(x + 5 * y) * 4000])
png("rgb8.png", W, H, 2, 8, lambda x, y: list(base(x, y)))
png("rgb16.png", W, H, 2, 16, lambda x, y: [(c << 8) | 0x12 for c in base(x, y)])
pal = [(i * 16, 255 - i * 16, i * 8) for i in range(16)]
for d in (1, 2, 4, 8):
    png("pal%d.png" % d, W, H, 3, d, lambda x, y, d=d: [(x + 5 * y) % (1 << d)], plte=pal,
        trns=bytes([0, 128]))
png("ga8.png", W, H, 4, 8, lambda x, y: [60 * x, 100 * y + 50])
png("ga16.png", W, H, 4, 16, lambda x, y: [(60 * x) << 8, (100 * y + 50) << 8])
png("rgba8.png", W, H, 6, 8, lambda x, y: list(base(x, y)) + [255 - 100 * y])
png("rgba16.png", W, H, 6, 16, lambda x, y: [c << 8 for c in base(x, y)] + [(255 - 100 * y) << 8])
png("rgb8i.png", W, 10, 2, 8, lambda x, y: [60 * x, 25 * y, 9], interlace=1)
png("pal4i.png", W, H, 3, 4, lambda x, y: [(x + 5 * y) % 16], plte=pal, trns=bytes([0, 128]),
    interlace=1)
for f in range(5):
    png("rgb8f%d.png" % f, W, H, 2, 8, lambda x, y: list(base(x, y)), filt=f)
png("greytrns.png", W, H, 0, 8, lambda x, y: [x * 50], trns=struct.pack(">H", 100))
png("rgbtrns.png", W, H, 2, 8, lambda x, y: list(base(x, y)), trns=struct.pack(">HHH", 60, 100, 205))
