/*
 * gvImgPng.cpp --
 *
 *	The "png" photo format: files and -data (raw bytes or base64 text) read, files and data
 *	(base64 text) written; alpha becomes the photo's transparency. Decoding and encoding
 *	are in gvCodecPng.cpp, zlib comes from the Tcl library.
 */
#include "gvImgFormats.h"

#include <string.h>

// Recognises PNG data, reads it into a photo and writes photo blocks back as PNG. Matching looks
// only at the first 24 bytes, while reading obtains the whole byte object again and passes it to
// PngReadBytes, which decodes, clips and places the picture. File and inline input differ only in
// how that object is made: PngBytes accepts raw bytes that start with this signature and treats
// anything else as base64. Both writers go through PngEncodeBlock and differ only in where the
// finished bytes go.
static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/* The data's bytes: raw when they start with the signature, else decoded base64. */
GV_LOCAL Tcl_Obj *PngBytes(Tcl_Obj *dataObj, int maxBytes)
{
    int length;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(dataObj, &length);
    if (length >= 8 && memcmp(bytes, pngSig, 8) == 0) {
        // The added reference lets callers release either kind of result with a single
        // Tcl_DecrRefCount.
        Tcl_IncrRefCount(dataObj);
        return dataObj;
    }
    const char *text = Tcl_GetStringFromObj(dataObj, &length);
    return GvImgBase64Decode(text, length, maxBytes);
}

GV_LOCAL int PngFileMatch(Tcl_Channel chan, const char *, Tcl_Obj *, int *widthPtr, int *heightPtr,
                          Tcl_Interp *)
{
    unsigned char header[24];
    // The 24 bytes are the signature (8), the first chunk's length and type (8), and the width and
    // height (4 each).
    if (Tcl_Read(chan, (char *)header, 24) != 24) {
        return 0;
    }
    return GvPngReadHeader(header, 24, widthPtr, heightPtr);
}

GV_LOCAL int PngStringMatch(Tcl_Obj *dataObj, Tcl_Obj *, int *widthPtr, int *heightPtr,
                            Tcl_Interp *)
{
    // The limit of 24 keeps a match from decoding a long base64 string just to learn the size.
    Tcl_Obj *bytesObj = PngBytes(dataObj, 24);
    int length;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(bytesObj, &length);
    int ok = GvPngReadHeader(bytes, (size_t)length, widthPtr, heightPtr);
    Tcl_DecrRefCount(bytesObj);
    return ok;
}

/* Decodes the PNG in bytesObj and puts the wanted area into the photo. */
GV_LOCAL int PngReadBytes(Tcl_Interp *interp, Tcl_Obj *bytesObj, Gv_PhotoHandle photo, int destX,
                          int destY, int width, int height, int srcX, int srcY)
{
    int length;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(bytesObj, &length);
    const GvCodecEnv *env = GvImgCodecEnv();
    GvCodecPicture pic;
    const char *error = NULL;
    // Anything but GV_CODEC_OK is a failure here, so a partly decoded picture is never placed.
    if (GvPngDecode(env, bytes, (size_t)length, &pic, &error) != GV_CODEC_OK) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(error, -1));
        return TCL_ERROR;
    }
    // With a picture 40 wide, srcX 10 and width 100, width becomes 30. If srcX is 40 or more the
    // result is zero or negative, and the read succeeds without growing or changing the photo.
    if (width > pic.width - srcX) {
        width = pic.width - srcX;
    }
    if (height > pic.height - srcY) {
        height = pic.height - srcY;
    }
    int code = TCL_OK;
    if (width > 0 && height > 0) {
        Gv_PhotoExpand(photo, destX + width, destY + height);
        // Passing hasAlpha lets a picture without alpha be placed as opaque.
        code = GvImgPutPicture(interp, photo, &pic, pic.hasAlpha, destX, destY, width, height, srcX,
                               srcY);
    }
    env->free(pic.pixels);
    return code;
}

GV_LOCAL int PngFileRead(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName, Tcl_Obj *,
                         Gv_PhotoHandle photo, int destX, int destY, int width, int height,
                         int srcX, int srcY)
{
    // The file name is needed only here; messages from decoding do not mention it.
    Tcl_Obj *bytesObj = GvImgReadChannel(interp, chan, fileName);
    if (bytesObj == NULL) {
        return TCL_ERROR;
    }
    int code = PngReadBytes(interp, bytesObj, photo, destX, destY, width, height, srcX, srcY);
    Tcl_DecrRefCount(bytesObj);
    return code;
}

GV_LOCAL int PngStringRead(Tcl_Interp *interp, Tcl_Obj *dataObj, Tcl_Obj *, Gv_PhotoHandle photo,
                           int destX, int destY, int width, int height, int srcX, int srcY)
{
    Tcl_Obj *bytesObj = PngBytes(dataObj, -1);
    int code = PngReadBytes(interp, bytesObj, photo, destX, destY, width, height, srcX, srcY);
    Tcl_DecrRefCount(bytesObj);
    return code;
}

/* The block as PNG bytes (Tcl_Alloc'd); alpha is the byte after the colour bytes, if any. */
GV_LOCAL unsigned char *PngEncodeBlock(Tcl_Interp *interp, Gv_PhotoBlock *blockPtr,
                                       size_t *lengthPtr)
{
    // The highest of the three colour offsets is found first, so alpha is the byte after it
    // whatever the colour order. Offsets 2, 1, 0 in four-byte pixels give high 2 and alpha 3; a
    // grey block with offsets 0, 0, 0 in two-byte pixels gives alpha 1.
    int high = blockPtr->offset[0];
    for (int k = 1; k < 3; k++) {
        if (blockPtr->offset[k] > high) {
            high = blockPtr->offset[k];
        }
    }
    int alphaOffset = (high + 1 < blockPtr->pixelSize) ? high + 1 : -1;
    unsigned char *rgba = GvImgBlockToRGBA(blockPtr, alphaOffset);
    if (rgba == NULL) {
        GvPhotoSetNoMemory(interp);
        return NULL;
    }
    int alpha = 0;
    if (alphaOffset >= 0) {
        // One pixel below 255 is enough to need alpha, so the scan stops there. A block whose
        // alpha bytes are all 255 is encoded as if it had none. The cast comes before the
        // multiplication so that the pixel count is not computed in int.
        for (size_t i = 0, n = (size_t)blockPtr->width * blockPtr->height; i < n; i++) {
            if (rgba[i * 4 + 3] != 255) {
                alpha = 1;
                break;
            }
        }
    }
    unsigned char *out = NULL;
    const char *error;
    if (GvPngEncode(GvImgCodecEnv(), rgba, blockPtr->width, blockPtr->height, alpha, &out,
                    lengthPtr, &error) != GV_CODEC_OK) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(error, -1));
        // NULL is the callers' only sign of failure; the message is already in the interpreter.
        out = NULL;
    }
    Tcl_Free((char *)rgba);
    return out;
}

GV_LOCAL int PngFileWrite(Tcl_Interp *interp, const char *fileName, Tcl_Obj *,
                          Gv_PhotoBlock *blockPtr)
{
    size_t length;
    // The length is set only on success, so it must not be used before the NULL test.
    unsigned char *out = PngEncodeBlock(interp, blockPtr, &length);
    if (out == NULL) {
        return TCL_ERROR;
    }
    int code = GvImgWriteFile(interp, fileName, out, length, 0644);
    Tcl_Free((char *)out);
    return code;
}

GV_LOCAL int PngStringWrite(Tcl_Interp *interp, Tcl_Obj *, Gv_PhotoBlock *blockPtr)
{
    size_t length;
    unsigned char *out = PngEncodeBlock(interp, blockPtr, &length);
    if (out == NULL) {
        return TCL_ERROR;
    }
    // The data is returned as base64 text, a form that PngBytes accepts again as -data.
    Tcl_SetObjResult(interp, GvImgBase64Encode(out, length));
    Tcl_Free((char *)out);
    return TCL_OK;
}

// The slots are positional, and unlike the GIF table this one fills the string writer too.
Gv_PhotoImageFormat gvImgFmtPng = {
    "png",         PngFileMatch, PngStringMatch, PngFileRead,
    PngStringRead, PngFileWrite, PngStringWrite, NULL,
};
