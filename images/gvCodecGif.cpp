/*
 * gvCodecGif.cpp --
 *
 *	GIF87a/89a decoding (global and local colour tables, interlacing, transparency, a later
 *	image by index) and encoding (one image, up to 256 colours, transparency as entry 0).
 *	Platform-free: bytes in, pixels out (see gvCodec.h).
 */
#include "gvCodec.h"

#include <string.h>

/* A read cursor over the input bytes. */
typedef struct GifInput {
    const unsigned char *data;
    size_t length, pos;
} GifInput;

/* Copies n bytes (all or nothing); 0 when the data ends first. */
static int GetBytes(GifInput *in, unsigned char *dst, size_t n)
{
    if (in->length - in->pos < n) {
        in->pos = in->length;
        return 0;
    }
    memcpy(dst, in->data + in->pos, n);
    in->pos += n;
    return 1;
}

/* One byte, or -1 at the end. */
static int GetByte(GifInput *in)
{
    return (in->pos < in->length) ? in->data[in->pos++] : -1;
}

static inline int LE16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

/* The signature and logical screen size of a GIF; 1 if they are there. */
int GvGifReadHeader(const unsigned char *data, size_t length, int *widthPtr, int *heightPtr)
{
    if (length < 10 || (memcmp(data, "GIF87a", 6) != 0 && memcmp(data, "GIF89a", 6) != 0)) {
        return 0;
    }
    *widthPtr = LE16(data + 6);
    *heightPtr = LE16(data + 8);
    return 1;
}

/* One data sub-block into buf (256 bytes): its length, 0 at the terminator, -1 at the end. */
static int ReadSubBlock(GifInput *in, unsigned char *buf)
{
    int count = GetByte(in);
    if (count < 0) {
        return -1;
    }
    if (count > 0 && !GetBytes(in, buf, (size_t)count)) {
        return -1;
    }
    return count;
}

/* Skips sub-blocks up to and including the terminator; 0 at the end of the data. */
static int SkipSubBlocks(GifInput *in)
{
    unsigned char buf[256];
    int n;
    while ((n = ReadSubBlock(in, buf)) > 0) {
    }
    return n == 0;
}

/* The LZW code reader: least significant bit first through the data sub-blocks. */
typedef struct CodeReader {
    GifInput *in;
    unsigned char block[256];
    int blockLength, blockPos;
    uint32_t window;
    int bits;
    int done;     /* the sub-blocks ended */
    int returned; /* the last window bits were handed out */
} CodeReader;

static int ReadCode(CodeReader *r, int size)
{
    while (r->bits < size) {
        if (r->done) {
            if (r->returned || r->bits == 0) {
                return -1;
            }
            r->returned = 1;
            int code = (int)(r->window & ((1u << size) - 1));
            r->bits = 0;
            return code;
        }
        if (r->blockPos >= r->blockLength) {
            int n = ReadSubBlock(r->in, r->block);
            if (n <= 0) {
                r->done = 1;
                continue;
            }
            r->blockLength = n;
            r->blockPos = 0;
        }
        r->window |= (uint32_t)r->block[r->blockPos++] << r->bits;
        r->bits += 8;
    }
    int code = (int)(r->window & ((1u << size) - 1));
    r->window >>= size;
    r->bits -= size;
    return code;
}

/*
 * DecodeImage --
 *	Decodes the LZW data of one image (width x height, interlaced or not) into 4-byte
 *	pixels through the colour map; the transparent index (or -1) gives alpha 0. Pixels not
 *	reached keep alpha 0. Returns 0 on success (including data that ends early), else 1
 *	with a message.
 */
static int DecodeImage(GifInput *in, unsigned char colorMap[256][4], int transparent,
                       unsigned char *pixels, int width, int height, int interlaced,
                       const char **errorPtr)
{
    int c = GetByte(in);
    if (c < 0) {
        *errorPtr = "error reading GIF image: premature end of data";
        return 1;
    }
    if (c > 11) {
        *errorPtr = "error reading GIF image: bad LZW minimum code size";
        return 1;
    }
    if (transparent >= 0) {
        memset(colorMap[transparent], 0, 4);
    }
    static const int passStart[4] = {0, 4, 2, 1};
    static const int passStep[4] = {8, 8, 4, 2};
    uint16_t prefix[4096];
    unsigned char suffix[4096];
    unsigned char stack[4097];
    int sp = 0;
    int clear = 1 << c, end = clear + 1;
    int codeSize = c + 1, next = clear + 2, prev = -1, first = 0;
    for (int i = 0; i < clear; i++) {
        suffix[i] = (unsigned char)i;
        prefix[i] = 0;
    }
    CodeReader reader;
    memset(&reader, 0, sizeof(reader));
    reader.in = in;

    /* Colours as whole words; pixels are written a string at a time. */
    uint32_t colors[256];
    memcpy(colors, colorMap, sizeof(colors));
    int pass = 0, row = interlaced ? passStart[0] : 0, col = 0;
    uint32_t *line = (uint32_t *)(void *)(pixels + (size_t)row * width * 4);
    for (;;) {
        int code = ReadCode(&reader, codeSize);
        if (code < 0 || code > next || code == end) {
            goto finished;
        }
        if (code == clear) {
            codeSize = c + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (prev < 0) {
            if (code >= clear) {
                goto finished;
            }
            stack[sp++] = suffix[code];
            prev = first = code;
        } else {
            int in_ = code;
            if (code == next) {
                stack[sp++] = (unsigned char)first;
                code = prev;
            }
            while (code > clear && sp < 4096) {
                stack[sp++] = suffix[code];
                code = prefix[code];
            }
            first = suffix[code];
            stack[sp++] = (unsigned char)first;
            /* A full table stays as it is until the next clear code (deferred clearing). */
            if (next < 4096) {
                prefix[next] = (uint16_t)prev;
                suffix[next] = (unsigned char)first;
                next++;
                if (next >= (1 << codeSize) && codeSize < 12) {
                    codeSize++;
                }
            }
            prev = in_;
        }
        /* The string is on the stack last character first. */
        while (sp > 0) {
            int n = (sp < width - col) ? sp : width - col;
            for (int k = 0; k < n; k++) {
                line[col + k] = colors[stack[sp - 1 - k]];
            }
            sp -= n;
            col += n;
            if (col == width) {
                col = 0;
                if (interlaced) {
                    row += passStep[pass];
                    while (row >= height) {
                        if (++pass > 3) {
                            goto finished;
                        }
                        row = passStart[pass];
                    }
                } else if (++row >= height) {
                    goto finished;
                }
                line = (uint32_t *)(void *)(pixels + (size_t)row * width * 4);
            }
        }
    }
finished:
    return 0;
}

/*
 * GvGifDecode --
 *	Decodes image number index of a GIF. Success with pixels NULL means the data holds no
 *	image (or nothing after the screen descriptor). Errors: a missing or bad header, a bad
 *	size, a truncated colour table, no image of that index, a truncated descriptor.
 */
int GvGifDecode(const GvCodecEnv *env, const unsigned char *data, size_t length, int index,
                GvCodecPicture *picPtr, const char **errorPtr)
{
    memset(picPtr, 0, sizeof(*picPtr));
    GifInput in = {data, length, 0};
    int screenW, screenH;
    if (!GvGifReadHeader(data, length, &screenW, &screenH)) {
        *errorPtr = "couldn't read GIF header";
        return GV_CODEC_ERROR;
    }
    in.pos = 10;
    if (screenW <= 0 || screenH <= 0) {
        *errorPtr = "has dimension(s) <= 0";
        return GV_CODEC_ERROR;
    }
    picPtr->canvasWidth = screenW;
    picPtr->canvasHeight = screenH;
    unsigned char buf[9];
    if (!GetBytes(&in, buf, 3)) {
        return GV_CODEC_OK;
    }
    unsigned char globalMap[256][4];
    memset(globalMap, 0, sizeof(globalMap));
    if (buf[0] & 0x80) {
        int n = 2 << (buf[0] & 7);
        for (int i = 0; i < n; i++) {
            if (!GetBytes(&in, globalMap[i], 3)) {
                *errorPtr = "error reading color map";
                return GV_CODEC_ERROR;
            }
            globalMap[i][3] = 255;
        }
    }
    int transparent = -1;
    for (;;) {
        int ch = GetByte(&in);
        if (ch < 0) {
            return GV_CODEC_OK; /* the data ends before an image: nothing is stored */
        }
        if (ch == ';') {
            *errorPtr = "no image data for this index";
            return GV_CODEC_ERROR;
        }
        if (ch == '!') {
            int label = GetByte(&in);
            if (label < 0) {
                *errorPtr = "error reading extension function code in GIF image";
                return GV_CODEC_ERROR;
            }
            if (label == 0xf9) {
                unsigned char sub[256];
                int n = ReadSubBlock(&in, sub);
                if (n > 0) {
                    if ((sub[0] & 1) && n >= 4) {
                        transparent = sub[3];
                    }
                    if (!SkipSubBlocks(&in)) {
                        *errorPtr = "error reading extension in GIF image";
                        return GV_CODEC_ERROR;
                    }
                }
            } else if (!SkipSubBlocks(&in)) {
                *errorPtr = "error reading extension in GIF image";
                return GV_CODEC_ERROR;
            }
            continue;
        }
        if (ch != ',') {
            continue;
        }
        if (!GetBytes(&in, buf, 9)) {
            *errorPtr = "couldn't read left/top/width/height in GIF image";
            return GV_CODEC_ERROR;
        }
        int left = LE16(buf), top = LE16(buf + 2), w = LE16(buf + 4), h = LE16(buf + 6);
        int flags = buf[8];
        unsigned char map[256][4];
        memcpy(map, globalMap, sizeof(map));
        if (flags & 0x80) {
            int n = 2 << (flags & 7);
            for (int i = 0; i < n; i++) {
                if (!GetBytes(&in, map[i], 3)) {
                    *errorPtr = "error reading color map";
                    return GV_CODEC_ERROR;
                }
                map[i][3] = 255;
            }
        }
        if (index > 0) {
            index--;
            /* Skip the image: its code size byte and its data sub-blocks. */
            if (GetByte(&in) < 0 || !SkipSubBlocks(&in)) {
                return GV_CODEC_OK;
            }
            continue;
        }
        picPtr->left = left;
        picPtr->top = top;
        picPtr->width = w;
        picPtr->height = h;
        if (w == 0 || h == 0) {
            return GV_CODEC_OK;
        }
        if ((int64_t)w * h > GV_CODEC_MAX_PIXELS) {
            *errorPtr = "error reading GIF image: image is too large";
            return GV_CODEC_ERROR;
        }
        size_t bytes = (size_t)w * h * 4;
        picPtr->pixels = (unsigned char *)env->alloc(bytes);
        if (picPtr->pixels == NULL) {
            *errorPtr = "error reading GIF image: not enough memory";
            return GV_CODEC_ERROR;
        }
        memset(picPtr->pixels, 0, bytes);
        picPtr->hasAlpha = 1;
        if (DecodeImage(&in, map, transparent, picPtr->pixels, w, h, (flags & 0x40) != 0,
                        errorPtr)) {
            env->free(picPtr->pixels);
            picPtr->pixels = NULL;
            return GV_CODEC_ERROR;
        }
        return GV_CODEC_OK;
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Encoding.                                                                                  */

/* A growing output buffer from the host's allocator. */
typedef struct GifOutput {
    const GvCodecEnv *env;
    unsigned char *data;
    size_t length, capacity;
    int failed;
    /* bit packing into sub-blocks */
    unsigned char block[255];
    int blockLength;
    uint32_t window;
    int bits;
} GifOutput;

static void PutBytes(GifOutput *out, const void *bytes, size_t n)
{
    if (out->failed) {
        return;
    }
    if (out->length + n > out->capacity) {
        size_t cap = out->capacity ? out->capacity * 2 : 4096;
        while (cap < out->length + n) {
            cap *= 2;
        }
        unsigned char *p = (unsigned char *)out->env->alloc(cap);
        if (p == NULL) {
            out->failed = 1;
            return;
        }
        if (out->data != NULL) {
            memcpy(p, out->data, out->length);
            out->env->free(out->data);
        }
        out->data = p;
        out->capacity = cap;
    }
    memcpy(out->data + out->length, bytes, n);
    out->length += n;
}

static void PutByte(GifOutput *out, int b)
{
    unsigned char c = (unsigned char)b;
    PutBytes(out, &c, 1);
}

static void PutLE16(GifOutput *out, int v)
{
    PutByte(out, v & 0xff);
    PutByte(out, (v >> 8) & 0xff);
}

static void FlushBlock(GifOutput *out)
{
    if (out->blockLength > 0) {
        PutByte(out, out->blockLength);
        PutBytes(out, out->block, (size_t)out->blockLength);
        out->blockLength = 0;
    }
}

static void PutCode(GifOutput *out, int code, int size)
{
    out->window |= (uint32_t)code << out->bits;
    out->bits += size;
    while (out->bits >= 8) {
        out->block[out->blockLength++] = (unsigned char)(out->window & 0xff);
        out->window >>= 8;
        out->bits -= 8;
        if (out->blockLength == 255) {
            FlushBlock(out);
        }
    }
}

/*
 * The run-length code generator: a valid LZW code stream built without a string table.
 * After a clear code the decoder's table holds runs of one pixel (code base + n - 2 stands
 * for n copies), which the generator grows and uses for long runs of that pixel; other runs
 * are sent as plain pixel codes, with clear codes placed so that the table never fills and the
 * code width is always known.
 */
typedef struct RunEncoder {
    GifOutput *out;
    int initBits, clear, eoi, base, bumpInit, clearInit, maxCodes;
    int width, bump, clearLimit, outCount, tableSize, justCleared;
    int runPixel, runCount, tablePixel;
} RunEncoder;

/* The smallest n with n (n + 1) >= 2 r, from an integer square root by Newton steps. */
static int SmallestTriangle(int64_t r)
{
    int64_t target = 2 * r;
    int64_t x = target, y = (x + 1) / 2;
    while (y < x) {
        x = y;
        y = (x + target / x) / 2;
    }
    int64_t n = x;
    while (n > 0 && (n - 1) * n >= target) {
        n--;
    }
    while (n * (n + 1) < target) {
        n++;
    }
    return (int)n;
}

/* The number of codes a run of k needs when the table grows by one per code (at most m). */
static int64_t Triangle(int64_t k, int m)
{
    int64_t per = (int64_t)m * (m + 1) / 2;
    int64_t cost = (k / per) * m;
    int64_t r = k % per;
    if (r > 0) {
        cost += SmallestTriangle(r);
    }
    return cost;
}

static void RunReset(RunEncoder *e)
{
    e->width = e->initBits;
    e->bump = e->bumpInit;
    e->clearLimit = e->clearInit;
    e->outCount = 0;
    e->tableSize = 0;
    e->justCleared = 1;
}

static void RunWriteClear(RunEncoder *e)
{
    PutCode(e->out, e->clear, e->width);
    RunReset(e);
}

static void RunPlain(RunEncoder *e, int code)
{
    e->justCleared = 0;
    PutCode(e->out, code, e->width);
    e->outCount++;
    if (e->outCount >= e->bump) {
        e->bump += 1 << e->width;
        e->width++;
    }
    if (e->outCount >= e->clearLimit) {
        RunWriteClear(e);
    }
}

static void RunRestoreLimit(RunEncoder *e)
{
    e->clearLimit = e->clearInit;
    if (e->outCount >= e->clearLimit) {
        RunWriteClear(e);
    }
}

static void RunFromClear(RunEncoder *e, int64_t k)
{
    int p = e->runPixel;
    e->clearLimit = e->maxCodes;
    e->tablePixel = p;
    int n = 1;
    while (k > 0) {
        if (n == 1) {
            e->tableSize = 1;
            RunPlain(e, p);
            k -= 1;
        } else if (k >= n) {
            e->tableSize = n;
            RunPlain(e, e->base + n - 2);
            k -= n;
        } else if (k == 1) {
            e->tableSize++;
            RunPlain(e, p);
            k = 0;
        } else {
            e->tableSize++;
            RunPlain(e, e->base + (int)k - 2);
            k = 0;
        }
        n = (e->outCount == 0) ? 1 : n + 1;
    }
    RunRestoreLimit(e);
}

static void RunClearOrRepeat(RunEncoder *e, int64_t k)
{
    if (1 + Triangle(k, e->maxCodes) < k) {
        RunWriteClear(e);
        RunFromClear(e, k);
    } else {
        for (int64_t i = 0; i < k; i++) {
            RunPlain(e, e->runPixel);
        }
    }
}

static void RunWithTable(RunEncoder *e, int64_t k)
{
    int64_t r = k / e->tableSize, left = k % e->tableSize;
    int64_t extra = (left > 0) ? 1 : 0;
    if (e->outCount + r + extra > e->maxCodes) {
        r = e->maxCodes - e->outCount;
        left = k - r * e->tableSize;
        extra = 1 + Triangle(left, e->maxCodes);
    }
    if (1 + Triangle(k, e->maxCodes) < r + extra) {
        RunWriteClear(e);
        RunFromClear(e, k);
        return;
    }
    e->clearLimit = e->maxCodes;
    for (int64_t i = 0; i < r; i++) {
        RunPlain(e, e->base + e->tableSize - 2);
    }
    if (left > 0) {
        if (e->justCleared) {
            RunFromClear(e, left);
        } else if (left == 1) {
            RunPlain(e, e->runPixel);
        } else {
            RunPlain(e, e->base + (int)left - 2);
        }
    }
    RunRestoreLimit(e);
}

static void RunFlush(RunEncoder *e)
{
    int64_t k = e->runCount;
    if (k == 1) {
        RunPlain(e, e->runPixel);
    } else if (e->justCleared) {
        RunFromClear(e, k);
    } else if (e->tableSize < 2 || e->tablePixel != e->runPixel) {
        RunClearOrRepeat(e, k);
    } else {
        RunWithTable(e, k);
    }
    e->runCount = 0;
}

/* Encodes the pixel indices with initial code width initBits (res + 1). */
static void RunLengthEncode(GifOutput *out, const unsigned char *indices, size_t count,
                            int initBits)
{
    RunEncoder e;
    memset(&e, 0, sizeof(e));
    e.out = out;
    e.initBits = initBits;
    e.clear = 1 << (initBits - 1);
    e.eoi = e.clear + 1;
    e.base = e.eoi + 1;
    e.bumpInit = (1 << (initBits - 1)) - 1;
    e.clearInit = (initBits <= 3) ? 9 : e.bumpInit - 1;
    e.maxCodes = 4093 - (1 << (initBits - 1));
    RunReset(&e);
    PutCode(out, e.clear, e.width);
    for (size_t i = 0; i < count; i++) {
        int v = indices[i];
        if (e.runCount > 0 && v != e.runPixel) {
            RunFlush(&e);
        }
        if (e.runCount > 0) {
            e.runCount++;
        } else {
            e.runPixel = v;
            e.runCount = 1;
        }
    }
    if (e.runCount > 0) {
        RunFlush(&e);
    }
    PutCode(out, e.eoi, e.width);
}

/*
 * GvGifEncode --
 *	Writes the pixels as a GIF (GIF89a with a transparent entry 0 when some pixel has alpha
 *	0, else GIF87a), colours in order of first appearance, coded by the run-length generator.
 */
int GvGifEncode(const GvCodecEnv *env, const unsigned char *rgba, int width, int height,
                unsigned char **outPtr, size_t *outLength, const char **errorPtr)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        *errorPtr = "image size not supported by the GIF format";
        return GV_CODEC_ERROR;
    }
    size_t count = (size_t)width * height;
    int alpha = 0;
    for (size_t i = 0; i < count; i++) {
        if (rgba[i * 4 + 3] == 0) {
            alpha = 1;
            break;
        }
    }
    unsigned char map[256][3];
    memset(map, 255, sizeof(map));
    int used = 0;
    if (alpha) {
        map[0][0] = map[0][1] = map[0][2] = 217;
        used = 1;
    }
    /* Colour -> index through a small open-addressing table. */
    uint32_t keys[1024];
    short values[1024];
    memset(values, -1, sizeof(values));
    unsigned char *indices = (unsigned char *)env->alloc(count);
    if (indices == NULL) {
        *errorPtr = "not enough memory";
        return GV_CODEC_ERROR;
    }
    for (size_t i = 0; i < count; i++) {
        const unsigned char *p = rgba + i * 4;
        if (alpha && p[3] == 0) {
            indices[i] = 0;
            continue;
        }
        uint32_t key = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        uint32_t h = (key * 2654435761u) >> 22;
        while (values[h] >= 0 && keys[h] != key) {
            h = (h + 1) & 1023;
        }
        if (values[h] < 0) {
            if (used >= 256) {
                env->free(indices);
                *errorPtr = "too many colors";
                return GV_CODEC_ERROR;
            }
            keys[h] = key;
            values[h] = (short)used;
            map[used][0] = p[0];
            map[used][1] = p[1];
            map[used][2] = p[2];
            used++;
        }
        indices[i] = (unsigned char)values[h];
    }
    int n = used - 1;
    if (n < 2) {
        n = 2;
    }
    int res = 2;
    while ((1 << res) <= n) {
        res++;
    }

    GifOutput out;
    memset(&out, 0, sizeof(out));
    out.env = env;
    PutBytes(&out, alpha ? "GIF89a" : "GIF87a", 6);
    PutLE16(&out, width);
    PutLE16(&out, height);
    PutByte(&out, 0x80 | (res - 1) << 4 | (res - 1));
    PutByte(&out, 0);
    PutByte(&out, 0);
    PutBytes(&out, map, (size_t)3 << res);
    if (alpha) {
        static const unsigned char gce[] = {'!', 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00};
        PutBytes(&out, gce, sizeof(gce));
    }
    PutByte(&out, ',');
    PutLE16(&out, 0);
    PutLE16(&out, 0);
    PutLE16(&out, width);
    PutLE16(&out, height);
    PutByte(&out, 0);
    PutByte(&out, res);

    RunLengthEncode(&out, indices, count, res + 1);
    if (out.bits > 0) {
        PutCode(&out, 0, 8 - out.bits);
    }
    FlushBlock(&out);
    PutByte(&out, 0);
    PutByte(&out, ';');
    env->free(indices);
    if (out.failed) {
        if (out.data != NULL) {
            env->free(out.data);
        }
        *errorPtr = "not enough memory";
        return GV_CODEC_ERROR;
    }
    *outPtr = out.data;
    *outLength = out.length;
    return GV_CODEC_OK;
}
