/*
 * gvCodecPng.cpp --
 *
 *	PNG decoding (grey, RGB, palette, grey with alpha, RGBA; depths 1 to 16; Adam7
 *	interlacing; tRNS transparency; checksums checked) and encoding (8-bit RGB or RGBA).
 *	Inflating and deflating go through the host's zlib procedures. Platform-free: bytes in,
 *	pixels out (see gvCodec.h).
 */
#include "gvCodec.h"

#include <string.h>

// Turns PNG bytes into 4-byte RGBA pixels and back, with allocation, inflating and deflating
// supplied by the host through GvCodecEnv. Decoding walks the chunks up to IEND, gathering header
// fields, palette, transparency and the joined IDAT bytes; only then does it inflate them, undo
// the row filters in place and convert row by row, pass by pass when interlaced. Encoding filters
// all rows, deflates them as one block and writes three chunks into a buffer of exact size. The
// resulting pixels or file bytes come from env->alloc and are handed to the caller, while working
// buffers are freed before return.
static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

static uint32_t BE32(const unsigned char *p)
{
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* The CRC-32 of PNG chunks (polynomial 0xedb88320), table built on first use. */
static uint32_t Crc(const unsigned char *p, size_t n, uint32_t crc = 0)
{
    static uint32_t table[256];
    static int built = 0;
    if (!built) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) {
                // The bits run least significant first, so the register shifts right and the
                // polynomial is the bit-reversed form.
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            table[i] = c;
        }
        built = 1;
    }
    // Inverting on entry and again on exit lets a returned value be passed back as crc to continue
    // over more bytes; the default 0 starts the register at all ones.
    crc = ~crc;
    for (size_t i = 0; i < n; i++) {
        crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

/* The size from the signature and IHDR chunk; 1 if they are there. */
int GvPngReadHeader(const unsigned char *data, size_t length, int *widthPtr, int *heightPtr)
{
    // 24 bytes cover the signature (8), the chunk length (4), the type (4), and width and height
    // (8). The chunk length and checksum are not looked at here.
    if (length < 24 || memcmp(data, pngSignature, 8) != 0 || memcmp(data + 12, "IHDR", 4) != 0) {
        return 0;
    }
    // Sizes beyond the int range are clamped, so 0x80000000 is reported as 0x7fffffff and not as a
    // negative number. Zero is passed through for the caller to judge.
    uint32_t w = BE32(data + 16), h = BE32(data + 20);
    *widthPtr = (w > 0x7fffffffu) ? 0x7fffffff : (int)w;
    *heightPtr = (h > 0x7fffffffu) ? 0x7fffffff : (int)h;
    return 1;
}

/* Bytes of one filtered row of w pixels (the filter byte not counted). */
static inline int64_t RowBytes(int64_t w, int channels, int depth)
{
    // Rounds up to whole bytes: 10 pixels of one 1-bit channel give (10 + 7) / 8 = 2. The 64-bit w
    // keeps the product from overflowing int.
    return (w * channels * depth + 7) / 8;
}

// Returns whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. Ties must
// go to a, then b, or the bytes differ from what the writer predicted. For 10, 20, 15 the estimate
// is 15, the distances are 5, 5, 0, and c wins.
static inline int Paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

/* Undoes the filters of h rows of rowBytes (each after its filter byte), in place. */
static int Unfilter(unsigned char *raw, int64_t h, int64_t rowBytes, int bpp)
{
    // NULL makes the row above the first one count as zeros. Each interlace pass is a separate
    // call, so no pass predicts from the one before it.
    unsigned char *prev = NULL;
    for (int64_t y = 0; y < h; y++) {
        unsigned char *row = raw + y * (rowBytes + 1);
        int filter = row[0];
        unsigned char *p = row + 1;
        for (int64_t i = 0; i < rowBytes; i++) {
            // The neighbours must already be unfiltered, which holds because rows go top down and
            // bytes left to right in the same buffer. The distance bpp is in bytes, so the first
            // bpp bytes of a row have no left neighbour and use 0.
            int a = (i >= bpp) ? p[i - bpp] : 0;
            int b = prev ? prev[i] : 0;
            int c = (prev && i >= bpp) ? prev[i - bpp] : 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                // The cast keeps the sum modulo 256, as the filters require: 250 + 10 gives 4.
                p[i] = (unsigned char)(p[i] + a);
                break;
            case 2:
                p[i] = (unsigned char)(p[i] + b);
                break;
            case 3:
                // The average is taken in int, so the sum does not wrap first: 200 and 100 give
                // 150.
                p[i] = (unsigned char)(p[i] + ((a + b) >> 1));
                break;
            case 4:
                p[i] = (unsigned char)(p[i] + Paeth(a, b, c));
                break;
            default:
                return 0;
            }
        }
        prev = p;
    }
    return 1;
}

/* The decoding parameters of one image. */
typedef struct PngInfo {
    int width, height, depth, ctype, channels, interlace;
    // RGBA entries, zeroed at the start. A pixel index past the entries set by PLTE therefore
    // still reads inside the table.
    unsigned char palette[256][4];
    int paletteSize;
    int trnsGrey, trnsR, trnsG, trnsB; /* -1: none */
    // Set by a tRNS chunk of whatever length; it feeds only the picture's hasAlpha flag.
    int hasTrns;
} PngInfo;

/* Sample number i of a row at the image's depth. */
static inline int Sample(const unsigned char *row, int64_t i, int depth)
{
    switch (depth) {
    case 16:
        return row[i * 2]; /* the high byte */
    case 8:
        return row[i];
    default: {
        // Small samples are packed from the high bits down. At depth 2, sample 5 starts at bit 10:
        // byte 1, shift 8 - 2 - 2 = 4, mask 3.
        int64_t bit = i * depth;
        int shift = 8 - depth - (int)(bit & 7);
        return (row[bit >> 3] >> shift) & ((1 << depth) - 1);
    }
    }
}

/* The full 16-bit (or depth-bit) sample, for tRNS comparisons. */
static inline int RawSample(const unsigned char *row, int64_t i, int depth)
{
    // All 16 bits count here, since two colours that share their high bytes must not both match
    // the transparent one.
    if (depth == 16) {
        return row[i * 2] << 8 | row[i * 2 + 1];
    }
    return Sample(row, i, depth);
}

/* Scales a sample of a depth below 8 to 0..255. */
static inline int Scale(int v, int depth)
{
    // Spreads the range so that the largest sample becomes 255: at depth 4, 5 becomes 5 * 255 / 15
    // = 85 and 15 becomes 255.
    return (depth >= 8) ? v : v * 255 / ((1 << depth) - 1);
}

/* Converts n pixels of one unfiltered row into 4-byte pixels at out (step 4 * stride). */
static void ConvertRow(const PngInfo *info, const unsigned char *row, int64_t n, unsigned char *out,
                       int64_t stride)
{
    int d = info->depth;
    // The stride spaces out the pixels of an interlace pass: with stride 8, successive samples
    // land 32 bytes apart.
    for (int64_t i = 0; i < n; i++, out += 4 * stride) {
        int r, g, b, a = 255;
        switch (info->ctype) {
        case 0: {
            // The tRNS value is stored at the image's own depth, so it is compared with the
            // unscaled sample: at depth 4 a stored 5 matches 5, not 85.
            int raw = RawSample(row, i, d);
            r = g = b = Scale(Sample(row, i, d), d);
            if (info->trnsGrey >= 0 && raw == info->trnsGrey) {
                a = 0;
            }
            break;
        }
        case 2: {
            r = Sample(row, i * 3, d);
            g = Sample(row, i * 3 + 1, d);
            b = Sample(row, i * 3 + 2, d);
            // Testing trnsR alone for -1 is enough because the three values are set together.
            if (info->trnsR >= 0 && RawSample(row, i * 3, d) == info->trnsR &&
                RawSample(row, i * 3 + 1, d) == info->trnsG &&
                RawSample(row, i * 3 + 2, d) == info->trnsB) {
                a = 0;
            }
            break;
        }
        case 3: {
            // An index is not scaled. Depth is at most 8 for this type, so it stays below the 256
            // entries.
            int index = Sample(row, i, d);
            r = info->palette[index][0];
            g = info->palette[index][1];
            b = info->palette[index][2];
            a = info->palette[index][3];
            break;
        }
        case 4:
            // No scaling is needed: the header check admits only depths 8 and 16 here, and Sample
            // already reduces 16 bits to the high byte.
            r = g = b = Sample(row, i * 2, d);
            a = Sample(row, i * 2 + 1, d);
            break;
        // Only colour type 6 arrives here, since GvPngDecode rejects types outside 0, 2, 3, 4 and
        // 6.
        default:
            r = Sample(row, i * 4, d);
            g = Sample(row, i * 4 + 1, d);
            b = Sample(row, i * 4 + 2, d);
            a = Sample(row, i * 4 + 3, d);
            break;
        }
        out[0] = (unsigned char)r;
        out[1] = (unsigned char)g;
        out[2] = (unsigned char)b;
        out[3] = (unsigned char)a;
    }
}

// Needs errorPtr and a fail label in the enclosing function. The do/while wrapper makes it one
// statement, so it can stand in an unbraced if.
#define FAIL(msg)                                                                                  \
    do {                                                                                           \
        *errorPtr = (msg);                                                                         \
        goto fail;                                                                                 \
    } while (0)

/*
 * GvPngDecode --
 *	Decodes a PNG file. Errors: a bad signature or header, an unsupported combination, a
 *	bad checksum, a chunk running past the end, missing or corrupt image data.
 */
int GvPngDecode(const GvCodecEnv *env, const unsigned char *data, size_t length,
                GvCodecPicture *picPtr, const char **errorPtr)
{
    memset(picPtr, 0, sizeof(*picPtr));
    PngInfo info;
    memset(&info, 0, sizeof(info));
    // Zero is a valid transparent sample, so the zeroed struct alone would make black transparent.
    info.trnsGrey = info.trnsR = info.trnsG = info.trnsB = -1;
    // Both start as NULL because the fail label tests them, and it can be reached before either is
    // allocated.
    unsigned char *idat = NULL, *raw = NULL;
    size_t idatLength = 0, idatCap = 0;
    int seenHeader = 0, seenEnd = 0;

    if (length < 8 || memcmp(data, pngSignature, 8) != 0) {
        FAIL("couldn't read PNG signature");
    }
    for (size_t pos = 8; !seenEnd;) {
        // The smallest chunk takes 12 bytes: length, type and checksum. pos never passes length,
        // so the unsigned subtraction cannot wrap.
        if (length - pos < 12) {
            FAIL("PNG file is truncated");
        }
        uint32_t n = BE32(data + pos);
        const unsigned char *type = data + pos + 4;
        // Compared by subtraction because adding a huge n to pos could overflow where size_t is 32
        // bits.
        if (n > length - pos - 12) {
            FAIL("PNG chunk runs past the end of the data");
        }
        const unsigned char *body = data + pos + 8;
#ifndef GV_CODEC_FUZZING
        // The checksum covers the type and the body but not the length field, hence n + 4 bytes
        // from type.
        if (Crc(type, (size_t)n + 4) != BE32(body + n)) {
            FAIL("PNG chunk has a bad checksum");
        }
#endif
        pos += 12 + (size_t)n;
        if (!seenHeader) {
            // The first chunk must be IHDR with its fixed 13 bytes. A second IHDR finds no branch
            // below and ends as an unknown critical chunk.
            if (memcmp(type, "IHDR", 4) != 0 || n != 13) {
                FAIL("PNG file has no header chunk");
            }
            uint32_t w = BE32(body), h = BE32(body + 4);
            info.depth = body[8];
            info.ctype = body[9];
            info.interlace = body[12];
            if (w == 0 || h == 0) {
                FAIL("PNG image has dimension(s) <= 0");
            }
            // Checked while the values are still unsigned, before they are narrowed to int.
            if (w > GV_CODEC_MAX_SIDE || h > GV_CODEC_MAX_SIDE ||
                (int64_t)w * h > GV_CODEC_MAX_PIXELS) {
                FAIL("PNG image is too large");
            }
            info.width = (int)w;
            info.height = (int)h;
            int d = info.depth, ok;
            switch (info.ctype) {
            case 0:
                info.channels = 1;
                ok = d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
                break;
            case 3:
                info.channels = 1;
                // Depth 16 is refused for palettes, which keeps indexes within the table.
                ok = d == 1 || d == 2 || d == 4 || d == 8;
                break;
            case 2:
                info.channels = 3;
                ok = d == 8 || d == 16;
                break;
            case 4:
                info.channels = 2;
                ok = d == 8 || d == 16;
                break;
            case 6:
                info.channels = 4;
                ok = d == 8 || d == 16;
                break;
            default:
                ok = 0;
            }
            // Bytes 10 and 11 are the compression and filter methods, for which PNG defines only
            // 0. Interlace is 0 for none or 1 for Adam7.
            if (!ok || body[10] != 0 || body[11] != 0 || info.interlace > 1) {
                FAIL("PNG image has an unsupported colour type, depth or method");
            }
            seenHeader = 1;
        } else if (memcmp(type, "PLTE", 4) == 0) {
            if (n % 3 != 0 || n / 3 > 256 || n == 0) {
                FAIL("PNG palette has a bad length");
            }
            info.paletteSize = (int)(n / 3);
            for (int i = 0; i < info.paletteSize; i++) {
                info.palette[i][0] = body[i * 3];
                info.palette[i][1] = body[i * 3 + 1];
                info.palette[i][2] = body[i * 3 + 2];
                // Entries start opaque; a tRNS chunk read afterwards may lower the alpha. A PLTE
                // read later than tRNS would set it back to 255.
                info.palette[i][3] = 255;
            }
        } else if (memcmp(type, "tRNS", 4) == 0) {
            info.hasTrns = 1;
            if (info.ctype == 3) {
                for (uint32_t i = 0; i < n && i < 256; i++) {
                    info.palette[i][3] = body[i];
                }
            } else if (info.ctype == 0 && n >= 2) {
                info.trnsGrey = body[0] << 8 | body[1];
            } else if (info.ctype == 2 && n >= 6) {
                info.trnsR = body[0] << 8 | body[1];
                info.trnsG = body[2] << 8 | body[3];
                info.trnsB = body[4] << 8 | body[5];
            }
        } else if (memcmp(type, "IDAT", 4) == 0) {
            // IDAT bodies form one continuous zlib stream, so they are joined before inflating.
            // The NULL test allocates even for an empty chunk, so a NULL idat after the loop means
            // that no IDAT was seen.
            if (idatLength + n > idatCap || idat == NULL) {
                size_t cap = idatCap ? idatCap * 2 : 4096;
                // Doubling repeats until the chunk fits: with 4000 of 4096 bytes used and n =
                // 10000, the capacity goes to 8192, then 16384.
                while (cap < idatLength + n) {
                    cap *= 2;
                }
                unsigned char *p = (unsigned char *)env->alloc(cap);
                if (p == NULL) {
                    // The old idat is still held at this point and is released at the fail label.
                    FAIL("not enough memory");
                }
                if (idat != NULL) {
                    memcpy(p, idat, idatLength);
                    env->free(idat);
                }
                idat = p;
                idatCap = cap;
            }
            if (n > 0) {
                memcpy(idat + idatLength, body, n);
                idatLength += n;
            }
        } else if (memcmp(type, "IEND", 4) == 0) {
            // Ends the loop, so bytes after IEND are ignored.
            seenEnd = 1;
        } else if (!(type[0] & 0x20)) {
            // Bit 0x20 of the first letter is clear in capitals, which mark chunks a decoder must
            // understand. Lower-case ones such as tEXt are passed over.
            FAIL("PNG file has an unknown critical chunk");
        }
    }
    if (info.ctype == 3 && info.paletteSize == 0) {
        FAIL("PNG palette image has no palette");
    }
    if (idat == NULL) {
        FAIL("PNG file has no image data");
    }
    if (env->inflate == NULL) {
        FAIL("PNG image data cannot be inflated here");
    }
    {
        // Adam7 start columns and rows; the arrays below hold the matching steps. Together the
        // seven passes visit each pixel once.
        static const int px0[7] = {0, 4, 0, 2, 0, 1, 0}, py0[7] = {0, 0, 4, 0, 2, 0, 1};
        static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        int passes = info.interlace ? 7 : 1;
        int64_t total = 0;
        int64_t passW[7], passH[7];
        for (int p = 0; p < passes; p++) {
            if (info.interlace) {
                // Counts the columns px0, px0 + dx, ... that fall inside the image, rounding up.
                // For the second pass (start 4, step 8) width 5 gives 8 / 8 = 1 and width 4 gives
                // 7 / 8 = 0.
                passW[p] = (info.width - px0[p] + dx[p] - 1) / dx[p];
                passH[p] = (info.height - py0[p] + dy[p] - 1) / dy[p];
                if (passW[p] < 0) {
                    passW[p] = 0;
                }
                if (passH[p] < 0) {
                    passH[p] = 0;
                }
            } else {
                passW[p] = info.width;
                passH[p] = info.height;
            }
            // A pass without pixels has no filter bytes in the stream either, so it adds nothing.
            // The conversion loop must skip the same passes or passData would drift.
            if (passW[p] > 0 && passH[p] > 0) {
                total += passH[p] * (RowBytes(passW[p], info.channels, info.depth) + 1);
            }
        }
        raw = (unsigned char *)env->alloc((size_t)total);
        if (raw == NULL) {
            FAIL("not enough memory");
        }
        int64_t got = env->inflate(env->zlibData, idat, idatLength, raw, (size_t)total);
        // The loops below read all of total, so a shorter result cannot be used.
        if (got < total) {
            FAIL("PNG image data is corrupt or truncated");
        }
        size_t bytes = (size_t)info.width * info.height * 4;
        picPtr->pixels = (unsigned char *)env->alloc(bytes);
        if (picPtr->pixels == NULL) {
            FAIL("not enough memory");
        }
        // Filter distance in whole bytes, at least 1: a 1-bit grey image gives 1, 16-bit RGB gives
        // 6.
        int bpp = (info.channels * info.depth + 7) / 8;
        unsigned char *passData = raw;
        for (int p = 0; p < passes; p++) {
            if (passW[p] <= 0 || passH[p] <= 0) {
                continue;
            }
            int64_t rowBytes = RowBytes(passW[p], info.channels, info.depth);
            if (!Unfilter(passData, passH[p], rowBytes, bpp)) {
                FAIL("PNG image data has a bad filter type");
            }
            for (int64_t y = 0; y < passH[p]; y++) {
                // The last + 1 steps over the filter byte.
                const unsigned char *row = passData + y * (rowBytes + 1) + 1;
                // Maps a pass row to its image row: in the third pass (start 4, step 8) row 1
                // lands on image row 12.
                int64_t outY = info.interlace ? py0[p] + y * dy[p] : y;
                int64_t outX = info.interlace ? px0[p] : 0;
                ConvertRow(&info, row, passW[p],
                           picPtr->pixels + ((size_t)outY * info.width + (size_t)outX) * 4,
                           info.interlace ? dx[p] : 1);
            }
            passData += passH[p] * (rowBytes + 1);
        }
    }
    picPtr->canvasWidth = picPtr->width = info.width;
    picPtr->canvasHeight = picPtr->height = info.height;
    // This follows from the file's format, not its pixels: a fully opaque RGBA image still reports
    // alpha.
    picPtr->hasAlpha = info.ctype == 4 || info.ctype == 6 || info.hasTrns;
    picPtr->greyOnly = info.ctype == 0 || info.ctype == 4;
    env->free(idat);
    env->free(raw);
    return GV_CODEC_OK;

// Frees whatever was allocated so far and clears pixels, so the caller holds no stale pointer. The
// width and height fields are still 0 because they are filled in only on success.
fail:
    if (idat != NULL) {
        env->free(idat);
    }
    if (raw != NULL) {
        env->free(raw);
    }
    if (picPtr->pixels != NULL) {
        env->free(picPtr->pixels);
        picPtr->pixels = NULL;
    }
    return GV_CODEC_ERROR;
}

/* Appends a chunk (length, type, data, checksum) at out; returns the new end. */
static unsigned char *PutChunk(unsigned char *out, const char *type, const unsigned char *body,
                               size_t n)
{
    // The length field counts only the body, though the chunk takes n + 12 bytes, which the caller
    // must have reserved at out.
    out[0] = (unsigned char)(n >> 24);
    out[1] = (unsigned char)(n >> 16);
    out[2] = (unsigned char)(n >> 8);
    out[3] = (unsigned char)n;
    memcpy(out + 4, type, 4);
    // IEND is written with a NULL body, which must not be given to memcpy.
    if (n > 0) {
        memcpy(out + 8, body, n);
    }
    uint32_t crc = Crc(out + 4, n + 4);
    out[8 + n] = (unsigned char)(crc >> 24);
    out[9 + n] = (unsigned char)(crc >> 16);
    out[10 + n] = (unsigned char)(crc >> 8);
    out[11 + n] = (unsigned char)crc;
    return out + 12 + n;
}

/*
 * GvPngEncode --
 *	Writes 4-byte pixels as an 8-bit RGB or RGBA PNG (Sub filter on every row).
 */
int GvPngEncode(const GvCodecEnv *env, const unsigned char *rgba, int width, int height, int alpha,
                unsigned char **outPtr, size_t *outLength, const char **errorPtr)
{
    if (width <= 0 || height <= 0 || env->deflate == NULL) {
        *errorPtr = (env->deflate == NULL) ? "PNG data cannot be deflated here"
                                           : "image size not supported by the PNG format";
        return GV_CODEC_ERROR;
    }
    int channels = alpha ? 4 : 3;
    size_t rowBytes = (size_t)width * channels;
    // One extra byte per row holds the filter type. rowBytes is a size_t, so the product is not
    // computed in int.
    size_t rawLength = (rowBytes + 1) * height;
    unsigned char *raw = (unsigned char *)env->alloc(rawLength);
    if (raw == NULL) {
        *errorPtr = "not enough memory";
        return GV_CODEC_ERROR;
    }
    for (int y = 0; y < height; y++) {
        unsigned char *row = raw + (size_t)y * (rowBytes + 1);
        const unsigned char *src = rgba + (size_t)y * width * 4;
        // Filter type 1 (Sub): each byte is stored as its difference from the same channel of the
        // pixel to the left.
        row[0] = 1;
        unsigned char *p = row + 1;
        for (int x = 0; x < width; x++) {
            for (int k = 0; k < channels; k++) {
                // The difference is taken from the source pixels, not the filtered output, and
                // wraps modulo 256: 5 after 250 is stored as 11. The source always steps by 4, so
                // without alpha the fourth byte is left out.
                int left = (x > 0) ? src[(x - 1) * 4 + k] : 0;
                *p++ = (unsigned char)(src[x * 4 + k] - left);
            }
        }
    }
    size_t zLength = 0;
    // The result is released below with env->free, so the host's deflate must return memory which
    // that procedure accepts.
    unsigned char *z = env->deflate(env->zlibData, raw, rawLength, &zLength);
    env->free(raw);
    if (z == NULL) {
        *errorPtr = "not enough memory";
        return GV_CODEC_ERROR;
    }
    // Signature, IHDR with its 13-byte body, IDAT and an empty IEND, with 12 bytes around each
    // body. A zLength of 100 gives 8 + 25 + 112 + 12 = 157. This must match what PutChunk writes,
    // which checks no bounds.
    size_t total = 8 + (12 + 13) + (12 + zLength) + 12;
    unsigned char *out = (unsigned char *)env->alloc(total);
    if (out == NULL) {
        env->free(z);
        *errorPtr = "not enough memory";
        return GV_CODEC_ERROR;
    }
    memcpy(out, pngSignature, 8);
    // After the big-endian sizes come depth 8, colour type 6 (RGBA) or 2 (RGB), and zeros for
    // compression, filter method and no interlacing.
    unsigned char ihdr[13] = {(unsigned char)(width >> 24),
                              (unsigned char)(width >> 16),
                              (unsigned char)(width >> 8),
                              (unsigned char)width,
                              (unsigned char)(height >> 24),
                              (unsigned char)(height >> 16),
                              (unsigned char)(height >> 8),
                              (unsigned char)height,
                              8,
                              (unsigned char)(alpha ? 6 : 2),
                              0,
                              0,
                              0};
    unsigned char *p = PutChunk(out + 8, "IHDR", ihdr, 13);
    p = PutChunk(p, "IDAT", z, zLength);
    PutChunk(p, "IEND", NULL, 0);
    env->free(z);
    *outPtr = out;
    *outLength = total;
    return GV_CODEC_OK;
}
