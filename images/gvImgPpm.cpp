/*
 * gvImgPpm.cpp --
 *
 *	The "PPM" photo format (old-style procedures): binary P6 and P5 files read, P6 written.
 *	Decoding is in gvCodecPpm.cpp.
 */
#include "gvImgFormats.h"

#include <stdio.h>
#include <string.h>

/* The header can be read: at most 1000 bytes are looked at. */
GV_LOCAL int PpmFileMatch(Tcl_Channel chan, const char *, const char *, int *widthPtr,
                          int *heightPtr)
{
    unsigned char buf[1000];
    // A file shorter than the buffer is fine, since only the header has to be complete. The test
    // below covers both end of file (0) and a read error (-1).
    int n = Tcl_Read(chan, (char *)buf, sizeof(buf));
    if (n <= 0) {
        return 0;
    }
    int max, channels;
    size_t headerLength;
    // Matching needs only the size; the other three values are required by the call and dropped.
    return GvPpmReadHeader(buf, (size_t)n, widthPtr, heightPtr, &max, &channels, &headerLength);
}

GV_LOCAL int PpmFileRead(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName, const char *,
                         Gv_PhotoHandle photo, int destX, int destY, int width, int height,
                         int srcX, int srcY)
{
    Tcl_Obj *bytesObj = GvImgReadChannel(interp, chan, fileName);
    if (bytesObj == NULL) {
        return TCL_ERROR;
    }
    int length;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(bytesObj, &length);
    const GvCodecEnv *env = GvImgCodecEnv();
    GvCodecPicture pic;
    int rows;
    const char *error = NULL;
    int code = GvPpmDecode(env, bytes, (size_t)length, &pic, &rows, &error);
    // GV_CODEC_TRUNCATED is let through, because the complete rows can still be shown before the
    // error is reported.
    if (code == GV_CODEC_ERROR) {
        Tcl_ResetResult(interp);
        if (strcmp(error, "couldn't read raw PPM header") == 0) {
            Tcl_AppendResult(interp, "couldn't read raw PPM header from file \"", fileName, "\"",
                             (char *)NULL);
        } else if (strcmp(error, "has bad maximum intensity value") == 0) {
            // The decoder's message does not carry the offending value, so the header is parsed
            // again to get it. The bytes must therefore stay referenced until the message is
            // built.
            int w, h, max, channels;
            size_t headerLength;
            GvPpmReadHeader(bytes, (size_t)length, &w, &h, &max, &channels, &headerLength);
            char buf[TCL_INTEGER_SPACE];
            snprintf(buf, sizeof(buf), "%d", max);
            Tcl_AppendResult(interp, "PPM image file \"", fileName,
                             "\" has bad maximum intensity value ", buf, (char *)NULL);
        } else {
            Tcl_AppendResult(interp, "PPM image file \"", fileName, "\" ", error, (char *)NULL);
        }
        Tcl_DecrRefCount(bytesObj);
        return TCL_ERROR;
    }
    // The file's bytes are released before the pixels are used, which relies on the decoder giving
    // pic a buffer of its own.
    Tcl_DecrRefCount(bytesObj);
    if (width > pic.width - srcX) {
        width = pic.width - srcX;
    }
    if (height > pic.height - srcY) {
        height = pic.height - srcY;
    }
    int result = TCL_OK;
    if (width > 0 && height > 0) {
        // The photo grows to the whole requested area, even if the file turns out to hold fewer
        // rows.
        Gv_PhotoExpand(photo, destX + width, destY + height);
        // Here rows is the number of rows decoded. With rows 50, srcY 10 and height 60, complete
        // is 40: those rows are placed, and since 40 is less than 60 the read then fails. With
        // height 30 the missing rows are not needed, and the truncated file reads without error.
        int complete = rows - srcY;
        if (complete > height) {
            complete = height;
        }
        if (complete > 0) {
            result =
                GvImgPutPicture(interp, photo, &pic, 0, destX, destY, width, complete, srcX, srcY);
        }
        if (result == TCL_OK && code == GV_CODEC_TRUNCATED && complete < height) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "error reading PPM image file \"", fileName,
                             "\": not enough data", (char *)NULL);
            result = TCL_ERROR;
        }
    }
    env->free(pic.pixels);
    return result;
}

GV_LOCAL int PpmFileWrite(Tcl_Interp *interp, const char *fileName, const char *,
                          Gv_PhotoBlock *blockPtr)
{
    char header[64];
    // The header's length depends on the digits in the size: a 3 x 2 block gives 11 bytes, and its
    // 18 colour bytes make 29 in all.
    int headerLength =
        snprintf(header, sizeof(header), "P6\n%d %d\n255\n", blockPtr->width, blockPtr->height);
    size_t pixels = (size_t)blockPtr->width * blockPtr->height;
    // Header and pixels share one buffer so that the file is written by a single call.
    unsigned char *buf = (unsigned char *)Tcl_AttemptAlloc((unsigned)(headerLength + pixels * 3));
    if (buf == NULL) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    // Only headerLength bytes are copied, which leaves out the terminating null from snprintf.
    memcpy(buf, header, (size_t)headerLength);
    unsigned char *out = buf + headerLength;
    for (int row = 0; row < blockPtr->height; row++) {
        // Each row starts from pitch, which may be larger than width times pixelSize. The three
        // offsets put the colours in red, green, blue order, and any alpha byte is dropped.
        const unsigned char *p = blockPtr->pixelPtr + (size_t)row * blockPtr->pitch;
        for (int col = 0; col < blockPtr->width; col++, p += blockPtr->pixelSize) {
            *out++ = p[blockPtr->offset[0]];
            *out++ = p[blockPtr->offset[1]];
            *out++ = p[blockPtr->offset[2]];
        }
    }
    int code = GvImgWriteFile(interp, fileName, buf, (size_t)headerLength + pixels * 3, 0666);
    Tcl_Free((char *)buf);
    return code;
}

// These procedures take the format as a string rather than a Tcl_Obj, and the matcher has no
// interpreter argument, hence the casts. A caller must convert the pointers back to the old
// signatures before calling them. The NULL string slots mean that inline data is neither read nor
// written.
Gv_PhotoImageFormat gvImgFmtPpm = {
    "PPM", (Gv_ImageFileMatchProc *)(void *)PpmFileMatch,
    NULL,  (Gv_ImageFileReadProc *)(void *)PpmFileRead,
    NULL,  (Gv_ImageFileWriteProc *)(void *)PpmFileWrite,
    NULL,  NULL,
};
