/*
 * gvImgFormats.cpp --
 *
 *	What the photo formats share: the codec environment on top of Tcl (memory, zlib
 *	streams), reading a channel into bytes, base64 text, putting decoded pictures into a
 *	photo, writing bytes to a file; and the registration of the built-in formats.
 */
#include "gvImgFormats.h"

#include <string.h>

GV_LOCAL void *CodecAlloc(size_t size)
{
    if (size == 0 || size > 0x7fffffffu) {
        return NULL;
    }
    return Tcl_AttemptAlloc((unsigned)size);
}

GV_LOCAL void CodecFree(void *ptr)
{
    Tcl_Free((char *)ptr);
}

/*
 * CodecInflate --
 *	Inflates zlib data through a Tcl zlib stream into at most outLength bytes (a stream
 *	that would give more is cut there). -1 for corrupt data.
 */
GV_LOCAL int64_t CodecInflate(void *, const unsigned char *in, size_t inLength, unsigned char *out,
                              size_t outLength)
{
    Tcl_ZlibStream zs;
    if (Tcl_ZlibStreamInit(NULL, TCL_ZLIB_STREAM_INFLATE, TCL_ZLIB_FORMAT_ZLIB, 0, NULL, &zs) !=
        TCL_OK) {
        return -1;
    }
    Tcl_Obj *inObj = Tcl_NewByteArrayObj(in, (int)inLength);
    Tcl_IncrRefCount(inObj);
    int64_t produced = 0;
    int failed = 0;
    if (Tcl_ZlibStreamPut(zs, inObj, TCL_ZLIB_FINALIZE) != TCL_OK) {
        failed = 1;
    }
    Tcl_Obj *chunk = Tcl_NewObj();
    Tcl_IncrRefCount(chunk);
    while (!failed && (size_t)produced < outLength) {
        size_t want = outLength - (size_t)produced;
        if (want > (1u << 20)) {
            want = 1u << 20;
        }
        Tcl_SetByteArrayLength(chunk, 0);
        if (Tcl_ZlibStreamGet(zs, chunk, (int)want) != TCL_OK) {
            failed = 1;
            break;
        }
        int n;
        unsigned char *bytes = Tcl_GetByteArrayFromObj(chunk, &n);
        if (n <= 0) {
            break;
        }
        if ((size_t)n > outLength - (size_t)produced) {
            n = (int)(outLength - (size_t)produced);
        }
        memcpy(out + produced, bytes, (size_t)n);
        produced += n;
        if (Tcl_ZlibStreamEof(zs)) {
            break;
        }
    }
    Tcl_DecrRefCount(chunk);
    Tcl_DecrRefCount(inObj);
    Tcl_ZlibStreamClose(zs);
    return (failed && produced == 0) ? -1 : produced;
}

/* Deflates bytes into zlib data (level 6) in a buffer from Tcl_AttemptAlloc, or NULL. */
GV_LOCAL unsigned char *CodecDeflate(void *, const unsigned char *in, size_t inLength,
                                     size_t *outLength)
{
    Tcl_ZlibStream zs;
    if (Tcl_ZlibStreamInit(NULL, TCL_ZLIB_STREAM_DEFLATE, TCL_ZLIB_FORMAT_ZLIB, 6, NULL, &zs) !=
        TCL_OK) {
        return NULL;
    }
    Tcl_Obj *inObj = Tcl_NewByteArrayObj(in, (int)inLength);
    Tcl_IncrRefCount(inObj);
    Tcl_Obj *outObj = Tcl_NewObj();
    Tcl_IncrRefCount(outObj);
    unsigned char *result = NULL;
    if (Tcl_ZlibStreamPut(zs, inObj, TCL_ZLIB_FINALIZE) == TCL_OK &&
        Tcl_ZlibStreamGet(zs, outObj, -1) == TCL_OK) {
        int n;
        unsigned char *bytes = Tcl_GetByteArrayFromObj(outObj, &n);
        result = (unsigned char *)Tcl_AttemptAlloc((unsigned)(n > 0 ? n : 1));
        if (result != NULL) {
            memcpy(result, bytes, (size_t)n);
            *outLength = (size_t)n;
        }
    }
    Tcl_DecrRefCount(outObj);
    Tcl_DecrRefCount(inObj);
    Tcl_ZlibStreamClose(zs);
    return result;
}

const GvCodecEnv *GvImgCodecEnv(void)
{
    static const GvCodecEnv env = {CodecAlloc, CodecFree, CodecInflate, CodecDeflate, NULL};
    return &env;
}

/*
 * GvImgReadChannel --
 *	The rest of the channel's bytes as a new byte-array object (reference count 1), or
 *	NULL with a message when reading fails.
 */
Tcl_Obj *GvImgReadChannel(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName)
{
    Tcl_Obj *obj = Tcl_NewObj();
    Tcl_IncrRefCount(obj);
    if (Tcl_ReadChars(chan, obj, -1, 0) < 0) {
        Tcl_DecrRefCount(obj);
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "error reading \"", fileName, "\": ", Tcl_PosixError(interp),
                             (char *)NULL);
        }
        return NULL;
    }
    return obj;
}

/* The value of one base64 character, -1 for white space to skip, -2 for the end. */
GV_LOCAL int Base64Value(int c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        return -1;
    }
    return -2;
}

/*
 * GvImgBase64Decode --
 *	Decodes base64 text (white space skipped; "=", NUL or any other character ends it) into
 *	a new byte array (reference count 1), at most maxBytes bytes (-1: all).
 */
Tcl_Obj *GvImgBase64Decode(const char *text, int length, int maxBytes)
{
    Tcl_Obj *obj = Tcl_NewByteArrayObj(NULL, 0);
    Tcl_IncrRefCount(obj);
    unsigned char *out = Tcl_SetByteArrayLength(obj, (length / 4) * 3 + 3);
    int n = 0, state = 0;
    unsigned pending = 0;
    for (int i = 0; i < length && (maxBytes < 0 || n < maxBytes); i++) {
        int v = Base64Value((unsigned char)text[i]);
        if (v == -1) {
            continue;
        }
        if (v == -2) {
            break;
        }
        switch (state) {
        case 0:
            pending = (unsigned)v << 2;
            break;
        case 1:
            out[n++] = (unsigned char)(pending | (unsigned)v >> 4);
            pending = ((unsigned)v & 15) << 4;
            break;
        case 2:
            out[n++] = (unsigned char)(pending | (unsigned)v >> 2);
            pending = ((unsigned)v & 3) << 6;
            break;
        case 3:
            out[n++] = (unsigned char)(pending | (unsigned)v);
            break;
        }
        state = (state + 1) & 3;
    }
    if (maxBytes >= 0 && n > maxBytes) {
        n = maxBytes;
    }
    Tcl_SetByteArrayLength(obj, n);
    return obj;
}

/* Base64 text of bytes, in lines of 72 characters. */
Tcl_Obj *GvImgBase64Encode(const unsigned char *bytes, size_t length)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    int column = 0;
    for (size_t i = 0; i < length; i += 3) {
        unsigned v = (unsigned)bytes[i] << 16;
        if (i + 1 < length) {
            v |= (unsigned)bytes[i + 1] << 8;
        }
        if (i + 2 < length) {
            v |= bytes[i + 2];
        }
        char quad[4];
        quad[0] = alphabet[(v >> 18) & 63];
        quad[1] = alphabet[(v >> 12) & 63];
        quad[2] = (i + 1 < length) ? alphabet[(v >> 6) & 63] : '=';
        quad[3] = (i + 2 < length) ? alphabet[v & 63] : '=';
        Tcl_DStringAppend(&ds, quad, 4);
        column += 4;
        if (column >= 72 && i + 3 < length) {
            Tcl_DStringAppend(&ds, "\n", 1);
            column = 0;
        }
    }
    Tcl_Obj *obj = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
    Tcl_DStringFree(&ds);
    return obj;
}

/*
 * GvImgPutPicture --
 *	Puts the area (srcX, srcY, width, height) of a decoded picture, in picture coordinates,
 *	into the photo at (destX, destY). alpha: the block carries its alpha bytes (else the
 *	pixels count as opaque); grey pixels are put as grey.
 */
int GvImgPutPicture(Tcl_Interp *interp, Gv_PhotoHandle photo, GvCodecPicture *picPtr, int alpha,
                    int destX, int destY, int width, int height, int srcX, int srcY)
{
    if (width <= 0 || height <= 0 || picPtr->pixels == NULL) {
        return TCL_OK;
    }
    Gv_PhotoBlock block;
    block.pixelPtr = picPtr->pixels + ((size_t)srcY * picPtr->width + srcX) * 4;
    block.width = width;
    block.height = height;
    block.pitch = picPtr->width * 4;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = picPtr->greyOnly ? 0 : 1;
    block.offset[2] = picPtr->greyOnly ? 0 : 2;
    block.offset[3] = alpha ? 3 : 4;
    if (GvPhotoPutBlockChecked((GvPhotoMaster *)photo, &block, destX, destY, width, height, 1, 1, 1,
                               1) != TCL_OK) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * GvImgBlockToRGBA --
 *	The block's pixels as 4-byte red, green, blue, alpha (alpha 255 when alphaOffset is
 *	outside the pixel), in a new buffer (Tcl_AttemptAlloc; the caller frees it), or NULL.
 */
unsigned char *GvImgBlockToRGBA(Gv_PhotoBlock *blockPtr, int alphaOffset)
{
    size_t n = (size_t)blockPtr->width * blockPtr->height * 4;
    unsigned char *rgba = (unsigned char *)Tcl_AttemptAlloc((unsigned)(n ? n : 1));
    if (rgba == NULL) {
        return NULL;
    }
    unsigned char *out = rgba;
    int hasAlpha = alphaOffset >= 0 && alphaOffset < blockPtr->pixelSize;
    for (int row = 0; row < blockPtr->height; row++) {
        const unsigned char *p = blockPtr->pixelPtr + (size_t)row * blockPtr->pitch;
        for (int col = 0; col < blockPtr->width; col++, p += blockPtr->pixelSize) {
            *out++ = p[blockPtr->offset[0]];
            *out++ = p[blockPtr->offset[1]];
            *out++ = p[blockPtr->offset[2]];
            *out++ = hasAlpha ? p[alphaOffset] : 255;
        }
    }
    return rgba;
}

/*
 * GvImgWriteFile --
 *	Writes bytes to a new file (binary, the given permissions). TCL_ERROR with "error
 *	writing "NAME": ..." when opening, writing or closing fails.
 */
int GvImgWriteFile(Tcl_Interp *interp, const char *fileName, const unsigned char *bytes,
                   size_t length, int permissions)
{
    Tcl_Channel chan = Tcl_OpenFileChannel(interp, fileName, "w", permissions);
    if (chan == NULL) {
        return TCL_ERROR;
    }
    if (Tcl_SetChannelOption(interp, chan, "-translation", "binary") != TCL_OK ||
        Tcl_SetChannelOption(interp, chan, "-encoding", "binary") != TCL_OK) {
        Tcl_Close(NULL, chan);
        return TCL_ERROR;
    }
    if (Tcl_Write(chan, (const char *)bytes, (int)length) != (int)length) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "error writing \"", fileName, "\": ", Tcl_PosixError(interp),
                         (char *)NULL);
        Tcl_Close(NULL, chan);
        return TCL_ERROR;
    }
    if (Tcl_Close(interp, chan) != TCL_OK) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "error writing \"", fileName, "\": ", Tcl_PosixError(interp),
                         (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * GvRegisterPhotoFormats --
 *	The built-in formats, once per thread after the image types. Registration puts each at
 *	the head of its list, so "gif" is tried (and written without -format) first.
 */
void GvRegisterPhotoFormats(void)
{
    Gv_CreatePhotoImageFormat(&gvImgFmtWindow);
    Gv_CreatePhotoImageFormat(&gvImgFmtPng);
    Gv_CreatePhotoImageFormat(&gvImgFmtGif);
    Gv_CreateOldPhotoImageFormat(&gvImgFmtPpm);
}
