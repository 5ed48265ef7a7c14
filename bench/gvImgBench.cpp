/*
 * gvImgBench.cpp --
 *
 *	The codec half of bench/images, a Windows console program built by the bench with the
 *	same mingw compiler and flags for every contender:
 *	  gvImgBench gif FILE.gif     our GIF decoder (to 4-byte pixels) against giflib's
 *	                              DGifSlurp plus the colour-map expansion to the same pixels
 *	  gvImgBench ppm FILE.ppm     our PPM decoder against a plain copy of the same bytes with
 *	                              the RGB -> RGBA expansion
 *	Each is timed as the best of several runs; prints one line of figures.
 */
#include "../images/gvCodec.h"
#include "gif_lib.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

// main releases the decoded pixels with plain free(), so the allocator handed to our decoders
// through env has to be malloc's.
static void *BenchAlloc(size_t n)
{
    return malloc(n);
}

static void BenchFree(void *p)
{
    free(p);
}

static const GvCodecEnv env = {BenchAlloc, BenchFree, NULL, NULL, NULL};

// Seconds as ticks over ticks per second: 25000 ticks at 10 MHz give 0.0025. Only the difference
// of two calls means anything.
static double Now(void)
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

// Reads a whole file into a malloc'd buffer that the caller frees. Returns NULL when the file
// cannot be opened or comes up short, and sets *lengthPtr only on success.
static unsigned char *ReadAll(const char *name, size_t *lengthPtr)
{
    // Binary mode matters on Windows: text mode would translate line ends, and the bytes read
    // would no longer match the size ftell gives.
    FILE *f = fopen(name, "rb");
    if (f == NULL) {
        return NULL;
    }
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char *data = (unsigned char *)malloc((size_t)n);
    if (fread(data, 1, (size_t)n, f) != (size_t)n) {
        fclose(f);
        free(data);
        return NULL;
    }
    fclose(f);
    *lengthPtr = (size_t)n;
    return data;
}

typedef struct MemReader {
    const unsigned char *data;
    size_t length, pos;
} MemReader;

// giflib's input callback, reading from memory so that no disk time is measured. A request past
// the end is cut short: with 4 bytes left, asking for 10 copies and returns 4, and the next call
// returns 0.
static int ReadMem(GifFileType *gif, GifByteType *buf, int n)
{
    MemReader *r = (MemReader *)gif->UserData;
    size_t left = r->length - r->pos;
    if ((size_t)n > left) {
        n = (int)left;
    }
    memcpy(buf, r->data + r->pos, (size_t)n);
    r->pos += (size_t)n;
    return n;
}

/* giflib: slurp the file and expand the first image to 4-byte pixels. */
static int GiflibDecode(const unsigned char *data, size_t length, unsigned char **outPtr, int *wp,
                        int *hp, int expand)
{
    // The reader lives on this stack frame and giflib keeps a pointer to it, so gif must not be
    // read from after the return.
    MemReader r = {data, length, 0};
    int error;
    GifFileType *gif = DGifOpen(&r, ReadMem, &error);
    if (gif == NULL || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        return 0;
    }
    SavedImage *img = &gif->SavedImages[0];
    int w = img->ImageDesc.Width, h = img->ImageDesc.Height;
    // An image's own colour map takes precedence over the file's global one.
    ColorMapObject *map = img->ImageDesc.ColorMap ? img->ImageDesc.ColorMap : gif->SColorMap;
    if (expand) {
        unsigned char *out = (unsigned char *)malloc((size_t)w * h * 4);
        const GifByteType *src = img->RasterBits;
        unsigned char *dst = out;
        for (size_t i = 0, n = (size_t)w * h; i < n; i++, dst += 4) {
            // The modulo keeps a pixel index inside the map: index 130 in a map of 128 colours
            // reads entry 2.
            GifColorType c = map->Colors[src[i] % map->ColorCount];
            dst[0] = c.Red;
            dst[1] = c.Green;
            dst[2] = c.Blue;
            dst[3] = 255;
        }
        *outPtr = out;
    } else {
        *outPtr = NULL;
    }
    *wp = w;
    *hp = h;
    // Closing frees the slurped image, so the size and the pixels are taken out before this call.
    DGifCloseFile(gif, &error);
    return 1;
}

// Exits with 2 for wrong usage, 1 when the file cannot be read or our decoder fails, and 0
// otherwise. Any mode word other than "gif" runs the PPM half.
int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: gvImgBench gif|ppm FILE\n");
        return 2;
    }
    size_t length;
    unsigned char *data = ReadAll(argv[2], &length);
    if (data == NULL) {
        fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const int runs = 7;
    if (strcmp(argv[1], "gif") == 0) {
        // Start values far above any real run, in seconds, so the first run replaces them and the
        // minimum is kept from there.
        double ours = 1e9, theirs = 1e9, theirsRaw = 1e9;
        int w = 0, h = 0, same = 1;
        for (int k = 0; k < runs; k++) {
            GvCodecPicture pic;
            const char *error;
            double t = Now();
            if (GvGifDecode(&env, data, length, 0, &pic, &error) != GV_CODEC_OK) {
                fprintf(stderr, "our decoder: %s\n", error);
                return 1;
            }
            t = Now() - t;
            ours = t < ours ? t : ours;
            unsigned char *rgba;
            t = Now();
            GiflibDecode(data, length, &rgba, &w, &h, 1);
            t = Now() - t;
            theirs = t < theirs ? t : theirs;
            // The pixels are compared once, outside the timed spans, so the check costs neither
            // contender anything.
            if (k == 0) {
                same = (w == pic.width && h == pic.height &&
                        memcmp(rgba, pic.pixels, (size_t)w * h * 4) == 0);
            }
            free(rgba);
            free(pic.pixels);
            t = Now();
            // Without expansion giflib leaves palette indices only and rgba comes back NULL, so
            // there is nothing to free after this run.
            GiflibDecode(data, length, &rgba, &w, &h, 0);
            t = Now() - t;
            theirsRaw = t < theirsRaw ? t : theirsRaw;
        }
        double mpx = (double)w * h / 1e6;
        // The ratio here is giflib's time over ours, so above 1 means ours is faster. The PPM line
        // prints the inverse, ours over the baseline, where below 1 is faster.
        printf("gif %dx%d same-pixels=%d ours %.1f Mpx/s giflib+expand %.1f Mpx/s giflib-indices "
               "%.1f Mpx/s ratio %.2f\n",
               w, h, same, mpx / ours, mpx / theirs, mpx / theirsRaw, theirs / ours);
    } else {
        double ours = 1e9, plain = 1e9;
        int w = 0, h = 0;
        for (int k = 0; k < runs; k++) {
            GvCodecPicture pic;
            const char *error;
            int rows;
            double t = Now();
            if (GvPpmDecode(&env, data, length, &pic, &rows, &error) != GV_CODEC_OK) {
                fprintf(stderr, "our decoder: %s\n", error);
                return 1;
            }
            t = Now() - t;
            ours = t < ours ? t : ours;
            w = pic.width;
            h = pic.height;
            free(pic.pixels);
            /* The baseline: the same bytes copied and expanded to 4-byte pixels. */
            t = Now();
            unsigned char *copy = (unsigned char *)malloc(length);
            memcpy(copy, data, length);
            unsigned char *out = (unsigned char *)malloc((size_t)w * h * 4);
            // The pixel bytes are found from the end of the file, without parsing the header: a
            // 2x2 image in 23 bytes has 12 bytes of pixels, starting at offset 11. This relies on
            // three bytes per pixel and nothing after them.
            const unsigned char *src = copy + (length - (size_t)w * h * 3);
            unsigned char *dst = out;
            for (size_t i = 0, n = (size_t)w * h; i < n; i++, src += 3, dst += 4) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = 255;
            }
            t = Now() - t;
            plain = t < plain ? t : plain;
            free(copy);
            free(out);
        }
        double mpx = (double)w * h / 1e6;
        printf(
            "ppm %dx%d ours %.1f Mpx/s plain-read+expand %.1f Mpx/s ratio(ours/plain time) %.2f\n",
            w, h, mpx / ours, mpx / plain, ours / plain);
    }
    free(data);
    return 0;
}
