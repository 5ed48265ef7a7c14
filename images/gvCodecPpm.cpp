/*
 * gvCodecPpm.cpp --
 *
 *	Binary PPM (P6, colour) and PGM (P5, grey) decoding with a maximum below 256.
 *	Platform-free: bytes in, pixels out (see gvCodec.h).
 */
#include "gvCodec.h"

#include <stdlib.h>
#include <string.h>

static int IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/*
 * GvPpmReadHeader --
 *	Reads the four header fields (magic, width, height, maximum), each after white space and
 *	"#" comments; a field ends at one white-space byte, which is consumed. 1 with the values
 *	and the header's length when the text is "P5" or "P6" and three numbers, else 0.
 */
int GvPpmReadHeader(const unsigned char *data, size_t length, int *widthPtr, int *heightPtr,
                    int *maxPtr, int *channelsPtr, size_t *headerLength)
{
    char text[1000];
    size_t textLength = 0, pos = 0;
    for (int field = 0; field < 4; field++) {
        for (;;) {
            if (pos >= length) {
                return 0;
            }
            int c = data[pos];
            if (IsSpace(c)) {
                pos++;
            } else if (c == '#') {
                while (pos < length && data[pos] != '\n') {
                    pos++;
                }
            } else {
                break;
            }
        }
        if (field > 0) {
            if (textLength >= 998) {
                return 0;
            }
            text[textLength++] = ' ';
        }
        while (pos < length && !IsSpace(data[pos])) {
            if (textLength >= 998) {
                return 0;
            }
            text[textLength++] = (char)data[pos++];
        }
        if (pos >= length) {
            return 0; /* a field must end in one white-space byte */
        }
        pos++;
    }
    text[textLength] = '\0';
    int channels;
    if (strncmp(text, "P6 ", 3) == 0) {
        channels = 3;
    } else if (strncmp(text, "P5 ", 3) == 0) {
        channels = 1;
    } else {
        return 0;
    }
    long values[3];
    char *p = text + 3;
    for (int i = 0; i < 3; i++) {
        char *end;
        while (*p == ' ') {
            p++;
        }
        if (!(*p >= '0' && *p <= '9') && *p != '-' && *p != '+') {
            return 0;
        }
        values[i] = strtol(p, &end, 10);
        if (end == p || (*end != ' ' && *end != '\0')) {
            return 0;
        }
        if (values[i] > 0x7fffffffL) {
            values[i] = 0x7fffffffL;
        } else if (values[i] < -0x7fffffffL) {
            values[i] = -0x7fffffffL;
        }
        p = end;
    }
    *widthPtr = (int)values[0];
    *heightPtr = (int)values[1];
    *maxPtr = (int)values[2];
    *channelsPtr = channels;
    *headerLength = pos;
    return 1;
}

/*
 * GvPpmDecode --
 *	Decodes the pixels after the header into 4-byte pixels, scaling them when the maximum is
 *	not 255. *rowsPtr gets the number of complete rows; a file that ends early decodes its
 *	complete rows and returns GV_CODEC_TRUNCATED.
 */
int GvPpmDecode(const GvCodecEnv *env, const unsigned char *data, size_t length,
                GvCodecPicture *picPtr, int *rowsPtr, const char **errorPtr)
{
    memset(picPtr, 0, sizeof(*picPtr));
    *rowsPtr = 0;
    int w, h, max, channels;
    size_t pos;
    if (!GvPpmReadHeader(data, length, &w, &h, &max, &channels, &pos)) {
        *errorPtr = "couldn't read raw PPM header";
        return GV_CODEC_ERROR;
    }
    if (w <= 0 || h <= 0) {
        *errorPtr = "has dimension(s) <= 0";
        return GV_CODEC_ERROR;
    }
    if (max <= 0 || max >= 256) {
        *errorPtr = "has bad maximum intensity value";
        return GV_CODEC_ERROR;
    }
    if (w > GV_CODEC_MAX_SIDE || h > GV_CODEC_MAX_SIDE || (int64_t)w * h > GV_CODEC_MAX_PIXELS) {
        *errorPtr = "is too large";
        return GV_CODEC_ERROR;
    }
    picPtr->canvasWidth = picPtr->width = w;
    picPtr->canvasHeight = picPtr->height = h;
    picPtr->greyOnly = (channels == 1);
    size_t bytes = (size_t)w * h * 4;
    picPtr->pixels = (unsigned char *)env->alloc(bytes);
    if (picPtr->pixels == NULL) {
        *errorPtr = "not enough memory";
        return GV_CODEC_ERROR;
    }
    size_t pitch = (size_t)w * channels;
    size_t available = length - pos;
    int rows = (int)((available / pitch) < (size_t)h ? available / pitch : (size_t)h);
    unsigned char scale[256];
    for (int i = 0; i < 256; i++) {
        scale[i] = (unsigned char)((i > max) ? 255 : i * 255 / max);
    }
    const unsigned char *src = data + pos;
    unsigned char *dst = picPtr->pixels;
    for (int row = 0; row < rows; row++) {
        if (channels == 3) {
            for (int col = 0; col < w; col++, src += 3, dst += 4) {
                dst[0] = scale[src[0]];
                dst[1] = scale[src[1]];
                dst[2] = scale[src[2]];
                dst[3] = 255;
            }
        } else {
            for (int col = 0; col < w; col++, src++, dst += 4) {
                dst[0] = dst[1] = dst[2] = scale[src[0]];
                dst[3] = 255;
            }
        }
    }
    memset(dst, 0, bytes - (size_t)(dst - picPtr->pixels));
    *rowsPtr = rows;
    if (rows < h) {
        *errorPtr = "not enough data";
        return GV_CODEC_TRUNCATED;
    }
    return GV_CODEC_OK;
}
