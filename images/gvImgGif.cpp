/*
 * gvImgGif.cpp --
 *
 *	The "gif" photo format: reading files and -data (raw bytes or base64 text) with a choice
 *	of image by "-index", transparency; writing files. Decoding and encoding are in
 *	gvCodecGif.cpp.
 */
#include "gvImgFormats.h"

#include <string.h>

/* The -index value of a format list such as {gif -index 2}; TCL_ERROR with a message. */
GV_LOCAL int GifIndex(Tcl_Interp *interp, Tcl_Obj *format, int *indexPtr)
{
    *indexPtr = 0;
    // Without a format value the index stays at the 0 set above.
    if (format == NULL) {
        return TCL_OK;
    }
    int n;
    Tcl_Obj **elems;
    if (Tcl_ListObjGetElements(interp, format, &n, &elems) != TCL_OK) {
        return TCL_ERROR;
    }
    static const char *const options[] = {"-index", NULL};
    // Element 0 is the format's own name, so option and value pairs start at 1. For {gif -index
    // 2}, n is 3: i = 1 reads the option, elems[2] gives 2, and i = 3 ends the loop. If -index is
    // repeated, the last value wins.
    for (int i = 1; i < n; i += 2) {
        int which;
        // The table has one entry, so a match can only be -index and the value of which is not
        // looked at. A second option would need a branch on it.
        if (Tcl_GetIndexFromObj(interp, elems[i], options, "option name", 0, &which) != TCL_OK) {
            return TCL_ERROR;
        }
        // {gif -index} has n = 2, so at i = 1 there is no elems[2] to read.
        if (i + 1 >= n) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "no value given for \"", Tcl_GetString(elems[i]), "\" option",
                             (char *)NULL);
            return TCL_ERROR;
        }
        // Only the syntax of the number is checked; its range is left to GvGifDecode, which gets
        // negative values too.
        if (Tcl_GetIntFromObj(interp, elems[i + 1], indexPtr) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

/* The data's bytes as a GIF: raw when it starts with a signature, else decoded base64. */
GV_LOCAL Tcl_Obj *GifBytes(Tcl_Obj *dataObj, int maxBytes)
{
    int length;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(dataObj, &length);
    // The length test comes first so that memcmp cannot read past the end of short data.
    if (length >= 6 && (memcmp(bytes, "GIF87a", 6) == 0 || memcmp(bytes, "GIF89a", 6) == 0)) {
        // Callers release the result with one Tcl_DecrRefCount whichever branch made it, so
        // returning the caller's own object needs an extra reference. Without it that release
        // would take away a reference held by someone else.
        Tcl_IncrRefCount(dataObj);
        return dataObj;
    }
    const char *text = Tcl_GetStringFromObj(dataObj, &length);
    return GvImgBase64Decode(text, length, maxBytes);
}

GV_LOCAL int GifFileMatch(Tcl_Channel chan, const char *, Tcl_Obj *, int *widthPtr, int *heightPtr,
                          Tcl_Interp *)
{
    unsigned char header[10];
    // Ten bytes cover the six-byte signature and the two 16-bit sizes. A shorter file is simply
    // not a match, and no message is left.
    if (Tcl_Read(chan, (char *)header, 10) != 10) {
        return 0;
    }
    return GvGifReadHeader(header, 10, widthPtr, heightPtr);
}

GV_LOCAL int GifStringMatch(Tcl_Obj *dataObj, Tcl_Obj *, int *widthPtr, int *heightPtr,
                            Tcl_Interp *)
{
    int length;
    Tcl_GetByteArrayFromObj(dataObj, &length);
    // This counts the data as given, before any base64 decoding; the decoded length is passed on
    // separately to GvGifReadHeader.
    if (length < 10) {
        return 0;
    }
    // Matching needs only the header, so the decoding limit is 10 bytes; GifStringRead passes -1
    // because it needs the whole image.
    Tcl_Obj *bytesObj = GifBytes(dataObj, 10);
    unsigned char *bytes = Tcl_GetByteArrayFromObj(bytesObj, &length);
    int ok = GvGifReadHeader(bytes, (size_t)length, widthPtr, heightPtr);
    Tcl_DecrRefCount(bytesObj);
    return ok;
}

/*
 * GifReadBytes --
 *	Decodes the GIF in bytesObj and puts the wanted area into the photo. Appends "gif" to
 *	the result on success.
 */
GV_LOCAL int GifReadBytes(Tcl_Interp *interp, Tcl_Obj *bytesObj, const char *fileName,
                          Tcl_Obj *format, Gv_PhotoHandle photo, int destX, int destY, int width,
                          int height, int srcX, int srcY)
{
    int index;
    // The options are parsed before decoding, so a bad -index fails before there are any pixels to
    // release.
    if (GifIndex(interp, format, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    int length;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(bytesObj, &length);
    GvCodecPicture pic;
    const char *error = NULL;
    const GvCodecEnv *env = GvImgCodecEnv();
    int code = GvGifDecode(env, bytes, (size_t)length, index, &pic, &error);
    // Only GV_CODEC_ERROR stops the read; with another code the picture is still used.
    if (code == GV_CODEC_ERROR) {
        Tcl_ResetResult(interp);
        // The decoder knows no file name, so two of its messages are recognised by their exact
        // text and rebuilt with the name. Rewording them in the decoder would silently send them
        // to the last branch.
        if (strcmp(error, "couldn't read GIF header") == 0) {
            Tcl_AppendResult(interp, "couldn't read GIF header from file \"", fileName, "\"",
                             (char *)NULL);
        } else if (strcmp(error, "has dimension(s) <= 0") == 0) {
            Tcl_AppendResult(interp, "GIF image file \"", fileName, "\" has dimension(s) <= 0",
                             (char *)NULL);
        } else {
            Tcl_AppendResult(interp, error, (char *)NULL);
        }
        return TCL_ERROR;
    }
    int result = TCL_OK;
    // The request is cut to the canvas, not to the stored image, which may cover just a part of
    // it. With a canvas 100 wide, srcX 10 and width 200, width becomes 90.
    if (width > pic.canvasWidth - srcX) {
        width = pic.canvasWidth - srcX;
    }
    if (height > pic.canvasHeight - srcY) {
        height = pic.canvasHeight - srcY;
    }
    if (width > 0 && height > 0 && srcX < pic.canvasWidth && srcY < pic.canvasHeight) {
        // The photo grows to the full canvas area asked for, even where the stored image leaves
        // part of it uncovered or there are no pixels.
        Gv_PhotoExpand(photo, destX + width, destY + height);
        if (pic.pixels != NULL) {
            // From here srcX counts from the image's left edge. Continuing with width 90, left 30
            // and destX 0: srcX becomes -20, so destX moves to 20, width shrinks to 70 and srcX
            // returns to 0. An image 50 wide then cuts width to 50. The rows below work the same
            // way.
            srcX -= pic.left;
            if (srcX < 0) {
                destX -= srcX;
                width += srcX;
                srcX = 0;
            }
            if (width > pic.width - srcX) {
                width = pic.width - srcX;
            }
            srcY -= pic.top;
            if (srcY < 0) {
                destY -= srcY;
                height += srcY;
                srcY = 0;
            }
            if (height > pic.height - srcY) {
                height = pic.height - srcY;
            }
            result =
                GvImgPutPicture(interp, photo, &pic, 1, destX, destY, width, height, srcX, srcY);
        }
    }
    // The decoder allocated the pixels through env, so they go back through env, after a failed
    // put as well.
    if (pic.pixels != NULL) {
        env->free(pic.pixels);
    }
    if (result == TCL_OK) {
        Tcl_AppendResult(interp, "gif", (char *)NULL);
    }
    return result;
}

GV_LOCAL int GifFileRead(Tcl_Interp *interp, Tcl_Channel chan, const char *fileName,
                         Tcl_Obj *format, Gv_PhotoHandle photo, int destX, int destY, int width,
                         int height, int srcX, int srcY)
{
    Tcl_Obj *bytesObj = GvImgReadChannel(interp, chan, fileName);
    if (bytesObj == NULL) {
        return TCL_ERROR;
    }
    int code = GifReadBytes(interp, bytesObj, fileName, format, photo, destX, destY, width, height,
                            srcX, srcY);
    Tcl_DecrRefCount(bytesObj);
    return code;
}

GV_LOCAL int GifStringRead(Tcl_Interp *interp, Tcl_Obj *dataObj, Tcl_Obj *format,
                           Gv_PhotoHandle photo, int destX, int destY, int width, int height,
                           int srcX, int srcY)
{
    Tcl_Obj *bytesObj = GifBytes(dataObj, -1);
    // "inline data" takes the place of the file name in the error messages.
    int code = GifReadBytes(interp, bytesObj, "inline data", format, photo, destX, destY, width,
                            height, srcX, srcY);
    Tcl_DecrRefCount(bytesObj);
    return code;
}

/*
 * GifFileWrite --
 *	Writes the block as a GIF file. The block has alpha when there is a byte after the
 *	higher of its red and blue offsets inside the pixel.
 */
GV_LOCAL int GifFileWrite(Tcl_Interp *interp, const char *fileName, Tcl_Obj *,
                          Gv_PhotoBlock *blockPtr)
{
    // With offsets 0, 1, 2 and four-byte pixels, high is 2 and alpha is byte 3; with three-byte
    // pixels 3 is out of range and -1 says there is no alpha.
    int high =
        blockPtr->offset[0] > blockPtr->offset[2] ? blockPtr->offset[0] : blockPtr->offset[2];
    int alphaOffset = (high + 1 < blockPtr->pixelSize) ? high + 1 : -1;
    unsigned char *rgba = GvImgBlockToRGBA(blockPtr, alphaOffset);
    if (rgba == NULL) {
        GvPhotoSetNoMemory(interp);
        return TCL_ERROR;
    }
    unsigned char *out;
    size_t outLength;
    const char *error;
    int code = GvGifEncode(GvImgCodecEnv(), rgba, blockPtr->width, blockPtr->height, &out,
                           &outLength, &error);
    // The RGBA copy is finished with once the encoder returns, so freeing it before the test
    // covers both outcomes.
    Tcl_Free((char *)rgba);
    if (code != GV_CODEC_OK) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(error, -1));
        return TCL_ERROR;
    }
    code = GvImgWriteFile(interp, fileName, out, outLength, 0644);
    // The encoder's output is released with Tcl_Free, so the allocator in GvImgCodecEnv has to be
    // compatible with it.
    Tcl_Free((char *)out);
    return code;
}

// The slots are positional. The NULL after GifFileWrite is the string writer, so this format
// offers no output as data.
Gv_PhotoImageFormat gvImgFmtGif = {
    "gif", GifFileMatch, GifStringMatch, GifFileRead, GifStringRead, GifFileWrite, NULL, NULL,
};
