/*
 * gvCodec.h --
 *
 *	The image codecs (GIF, PPM, PNG, XBM pixels): plain C++ that takes bytes and gives
 *	pixels or an error, with no Tcl, toolkit or system headers, so that each also builds as
 *	a native library for fuzzing. The photo formats (gvImgGif.cpp and the others) adapt them
 *	to the photo format interface.
 *
 *	Memory: every buffer a codec returns comes from the allocator in GvCodecEnv and is
 *	given back through its free procedure; NULL from the allocator is reported as an error.
 *	Sizes are computed in 64 bits and checked against GV_CODEC_MAX_PIXELS first.
 */
#ifndef GV_CODEC_H
#define GV_CODEC_H

#include <stddef.h>
#include <stdint.h>

/* The largest picture a codec decodes: 64 Mpx (as the photo's own limit). */
#ifndef GV_CODEC_MAX_PIXELS
#define GV_CODEC_MAX_PIXELS ((int64_t)1 << 26)
#endif
#define GV_CODEC_MAX_SIDE 32767

/*
 * Inflates zlib data (header and checksum included) into exactly outLength bytes: returns
 * the number of bytes produced (fewer when the data ends early), or -1 for corrupt data.
 * Never writes more than outLength bytes.
 */
typedef int64_t(GvCodecInflateProc)(void *clientData, const unsigned char *in, size_t inLength,
                                    unsigned char *out, size_t outLength);
/* Deflates bytes into zlib data; returns a buffer from the allocator (length in *outLength). */
typedef unsigned char *(GvCodecDeflateProc)(void *clientData, const unsigned char *in,
                                            size_t inLength, size_t *outLength);

/* What the codecs need from their host. */
typedef struct GvCodecEnv {
    void *(*alloc)(size_t size); /* NULL when the memory cannot be had */
    void (*free)(void *ptr);
    GvCodecInflateProc *inflate; /* for PNG; NULL: PNG cannot be read */
    GvCodecDeflateProc *deflate; /* for PNG; NULL: PNG cannot be written */
    void *zlibData;
} GvCodecEnv;

/*
 * GvCodecPicture: decoded pixels, always 4 bytes per pixel (red, green, blue, alpha) in rows
 * of 4 * width bytes. (left, top) place the picture on the format's canvas of canvasWidth x
 * canvasHeight (GIF's logical screen; the picture itself for the others). hasAlpha: some
 * pixel may not be opaque. pixels is NULL until decoded; free it with the env's free.
 */
typedef struct GvCodecPicture {
    int canvasWidth, canvasHeight;
    int left, top, width, height;
    int hasAlpha;
    int greyOnly; /* the format stored grey pixels only */
    unsigned char *pixels;
} GvCodecPicture;

/* Result codes: 0 success; otherwise the message is in *errorPtr (static text). */
#define GV_CODEC_OK 0
#define GV_CODEC_ERROR 1
#define GV_CODEC_TRUNCATED 2 /* pixels decoded up to the point where the data ended */

/* GIF (gvCodecGif.cpp). */
int GvGifReadHeader(const unsigned char *data, size_t length, int *widthPtr, int *heightPtr);
int GvGifDecode(const GvCodecEnv *env, const unsigned char *data, size_t length, int index,
                GvCodecPicture *picPtr, const char **errorPtr);
/*
 * Encodes 4-byte pixels (alpha 0 = transparent) as a GIF file in a buffer from the
 * allocator. More than 256 colours (255 with transparency) fails with "too many colors".
 */
int GvGifEncode(const GvCodecEnv *env, const unsigned char *rgba, int width, int height,
                unsigned char **outPtr, size_t *outLength, const char **errorPtr);

/* PPM (gvCodecPpm.cpp): binary P5 and P6 with a maximum below 256. */
int GvPpmReadHeader(const unsigned char *data, size_t length, int *widthPtr, int *heightPtr,
                    int *maxPtr, int *channelsPtr, size_t *headerLength);
int GvPpmDecode(const GvCodecEnv *env, const unsigned char *data, size_t length,
                GvCodecPicture *picPtr, int *rowsPtr, const char **errorPtr);

/* PNG (gvCodecPng.cpp): every colour type and depth, interlaced or not. */
int GvPngReadHeader(const unsigned char *data, size_t length, int *widthPtr, int *heightPtr);
int GvPngDecode(const GvCodecEnv *env, const unsigned char *data, size_t length,
                GvCodecPicture *picPtr, const char **errorPtr);
/* Encodes 4-byte pixels as an 8-bit RGB (alpha false) or RGBA PNG. */
int GvPngEncode(const GvCodecEnv *env, const unsigned char *rgba, int width, int height, int alpha,
                unsigned char **outPtr, size_t *outLength, const char **errorPtr);

/*
 * XBM (gvCodecXbm.cpp): the bitmap bytes of X bitmap text (rows of (width + 7) / 8 bytes,
 * leftmost pixel in the low bit) in a buffer from the allocator. The text ends at its length
 * or at a NUL byte.
 */
int GvXbmParse(const GvCodecEnv *env, const unsigned char *text, size_t length,
               unsigned char **bitsPtr, int *widthPtr, int *heightPtr, int *hotXPtr, int *hotYPtr,
               const char **errorPtr);

#endif /* GV_CODEC_H */
