/*
 * gvFuzz.cpp --
 *
 *	Fuzz targets of the image codecs, built natively (not for Windows) by scripts/fuzz with
 *	clang's libFuzzer and the address and undefined-behaviour sanitizers. GV_FUZZ_TARGET
 *	picks the codec: 1 GIF, 2 PPM, 3 PNG, 4 XBM. Decoded pictures are written back out where
 *	the codec can write, so the encoders run on odd input too.
 */
#include "../../images/gvCodec.h"

#include <stdlib.h>
#include <string.h>
#include <zlib.h>

static void *FuzzAlloc(size_t size)
{
    return (size == 0) ? NULL : malloc(size);
}

static void FuzzFree(void *ptr)
{
    free(ptr);
}

/* Inflates into at most outLength bytes with the system zlib. */
static int64_t FuzzInflate(void *, const unsigned char *in, size_t inLength, unsigned char *out,
                           size_t outLength)
{
    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    if (inflateInit(&zs) != Z_OK) {
        return -1;
    }
    zs.next_in = (Bytef *)in;
    zs.avail_in = (uInt)inLength;
    zs.next_out = out;
    zs.avail_out = (uInt)outLength;
    int rc = inflate(&zs, Z_FINISH);
    int64_t produced = (int64_t)(outLength - zs.avail_out);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR && produced == 0) {
        return -1;
    }
    return produced;
}

static unsigned char *FuzzDeflate(void *, const unsigned char *in, size_t inLength,
                                  size_t *outLength)
{
    uLongf n = compressBound((uLong)inLength);
    unsigned char *out = (unsigned char *)malloc(n);
    if (out == NULL || compress(out, &n, in, (uLong)inLength) != Z_OK) {
        free(out);
        return NULL;
    }
    *outLength = n;
    return out;
}

static const GvCodecEnv env = {FuzzAlloc, FuzzFree, FuzzInflate, FuzzDeflate, NULL};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GvCodecPicture pic;
    const char *error = NULL;
    unsigned char *out = NULL;
    size_t outLength = 0;
#if GV_FUZZ_TARGET == 1
    int index = (size > 0) ? data[size - 1] % 3 : 0;
    if (GvGifDecode(&env, data, size, index, &pic, &error) == GV_CODEC_OK && pic.pixels != NULL) {
        if (pic.width <= 64 && pic.height <= 64 &&
            GvGifEncode(&env, pic.pixels, pic.width, pic.height, &out, &outLength, &error) ==
                GV_CODEC_OK) {
            GvCodecPicture back;
            if (GvGifDecode(&env, out, outLength, 0, &back, &error) == GV_CODEC_OK) {
                free(back.pixels);
            }
            free(out);
        }
        free(pic.pixels);
    }
#elif GV_FUZZ_TARGET == 2
    int rows;
    if (GvPpmDecode(&env, data, size, &pic, &rows, &error) != GV_CODEC_ERROR) {
        free(pic.pixels);
    }
#elif GV_FUZZ_TARGET == 3
    if (GvPngDecode(&env, data, size, &pic, &error) == GV_CODEC_OK) {
        if (pic.width <= 256 && pic.height <= 256 &&
            GvPngEncode(&env, pic.pixels, pic.width, pic.height, pic.hasAlpha, &out, &outLength,
                        &error) == GV_CODEC_OK) {
            free(out);
        }
        free(pic.pixels);
    }
#elif GV_FUZZ_TARGET == 4
    unsigned char *bits;
    int w, h, hx, hy;
    if (GvXbmParse(&env, data, size, &bits, &w, &h, &hx, &hy, &error) == GV_CODEC_OK) {
        free(bits);
    }
#else
#error "GV_FUZZ_TARGET must be 1 to 4"
#endif
    (void)error;
    return 0;
}
