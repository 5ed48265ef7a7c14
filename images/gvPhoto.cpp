/*
 * gvPhoto.cpp --
 *
 *	The "photo" image type: its master record, the pixel buffer with its valid region, and
 *	the exported pixel-block operations (put, zoomed put, get, blank, expand, size). The
 *	image command is in gvPhotoCmd.cpp, the display in gvPhotoDisp.cpp.
 */
#include "gvPhotoInt.h"
#include "gvCanvas.h"

#include <string.h>

/* Leaves the photo's message for a buffer that cannot be had. */
void GvPhotoSetNoMemory(Tcl_Interp *interp)
{
    if (interp != NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "not enough free memory for image buffer", (char *)NULL);
    }
}

/* Tells every instance about a new buffer size. */
GV_LOCAL void ResizeInstances(GvPhotoMaster *masterPtr)
{
    for (GvPhotoInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        GvResizePhotoInstance(p);
    }
}

/*
 * GvPhotoResize --
 *	Makes the pixel buffer width x height (a positive -width/-height overrides), keeping
 *	the pixels of the valid region that still fit, and resizes every instance. TCL_ERROR
 *	(nothing changed) when the size is above the cap or the memory cannot be had.
 */
int GvPhotoResize(GvPhotoMaster *masterPtr, int width, int height)
{
    if (masterPtr->userWidth > 0) {
        width = masterPtr->userWidth;
    }
    if (masterPtr->userHeight > 0) {
        height = masterPtr->userHeight;
    }
    if (width < 0) {
        width = 0;
    }
    if (height < 0) {
        height = 0;
    }
    if (width > GV_PHOTO_MAX_SIDE || height > GV_PHOTO_MAX_SIDE ||
        (int64_t)width * height > GV_PHOTO_MAX_PIXELS) {
        return TCL_ERROR;
    }
    if (width == masterPtr->width && height == masterPtr->height &&
        (masterPtr->pix24 != NULL || (int64_t)width * height == 0)) {
        return TCL_OK;
    }

    /* Cut the valid region to the new size. */
    Region clip = GvCreateRegion();
    XRectangle rect;
    rect.x = 0;
    rect.y = 0;
    rect.width = (unsigned short)width;
    rect.height = (unsigned short)height;
    GvUnionRectWithRegion(&rect, clip, clip);
    XRectangle validBox;
    GvClipBox(masterPtr->validRegion, &validBox);
    int64_t bytes = (int64_t)width * height * 4;
    unsigned char *newPix = NULL;
    if (bytes > 0) {
        newPix = (unsigned char *)Tcl_AttemptAlloc((unsigned)bytes);
        if (newPix == NULL) {
            GvDestroyRegion(clip);
            return TCL_ERROR;
        }
    }
    GvIntersectRegion(masterPtr->validRegion, clip, masterPtr->validRegion);
    GvDestroyRegion(clip);

    int copyW = validBox.x + validBox.width;
    int copyH = validBox.y + validBox.height;
    if (copyW > width) {
        copyW = width;
    }
    if (copyH > height) {
        copyH = height;
    }
    if (copyW > masterPtr->width) {
        copyW = masterPtr->width;
    }
    if (copyH > masterPtr->height) {
        copyH = masterPtr->height;
    }
    if (newPix != NULL) {
        memset(newPix, 0, (size_t)bytes);
        if (masterPtr->pix24 != NULL && copyW > 0 && copyH > 0) {
            for (int row = validBox.y; row < copyH; row++) {
                memcpy(newPix + ((size_t)row * width + validBox.x) * 4,
                       masterPtr->pix24 + ((size_t)row * masterPtr->width + validBox.x) * 4,
                       (size_t)(copyW - validBox.x) * 4);
            }
        }
    }
    if (masterPtr->pix24 != NULL) {
        Tcl_Free((char *)masterPtr->pix24);
    }
    int oldWidth = masterPtr->width;
    masterPtr->pix24 = newPix;
    masterPtr->width = width;
    masterPtr->height = height;

    /* Where dithering must go on from. */
    if (validBox.x > 0 || validBox.y > 0) {
        masterPtr->ditherX = 0;
        masterPtr->ditherY = 0;
    } else if (width == oldWidth) {
        int bottom = validBox.y + validBox.height;
        if (bottom < masterPtr->ditherY) {
            masterPtr->ditherX = 0;
            masterPtr->ditherY = bottom;
        }
    } else if (masterPtr->ditherY > 0 || masterPtr->ditherX > validBox.width) {
        masterPtr->ditherX = validBox.width;
        masterPtr->ditherY = 0;
    }
    ResizeInstances(masterPtr);
    return TCL_OK;
}

/* Adds a rectangle to the valid region. */
GV_LOCAL void AddValid(GvPhotoMaster *masterPtr, int x, int y, int width, int height)
{
    XRectangle rect;
    rect.x = (short)x;
    rect.y = (short)y;
    rect.width = (unsigned short)width;
    rect.height = (unsigned short)height;
    GvUnionRectWithRegion(&rect, masterPtr->validRegion, masterPtr->validRegion);
}

/*
 * RegionOfRects --
 *	A new region made of rects[lo .. hi-1], built by halves so that each rectangle takes
 *	part in a logarithmic number of unions (one union per rectangle into a growing region
 *	would cost time quadratic in the number of runs).
 */
GV_LOCAL Region RegionOfRects(XRectangle *rects, int lo, int hi)
{
    Region r = GvCreateRegion();
    if (hi - lo <= 8) {
        for (int i = lo; i < hi; i++) {
            GvUnionRectWithRegion(&rects[i], r, r);
        }
        return r;
    }
    int mid = lo + (hi - lo) / 2;
    Region a = RegionOfRects(rects, lo, mid);
    Region b = RegionOfRects(rects, mid, hi);
    GvUnionRegion(a, b, r);
    GvDestroyRegion(a);
    GvDestroyRegion(b);
    return r;
}

/* Doubles the run list; 0 (list unchanged) when the memory cannot be had. */
GV_LOCAL int GrowRects(XRectangle **rectsPtr, int *capacityPtr)
{
    if (*capacityPtr > (1 << 27)) {
        return 0;
    }
    XRectangle *p = (XRectangle *)Tcl_AttemptRealloc(
        (char *)*rectsPtr, (unsigned)((size_t)*capacityPtr * 2 * sizeof(XRectangle)));
    if (p == NULL) {
        return 0;
    }
    *rectsPtr = p;
    *capacityPtr *= 2;
    return 1;
}

/*
 * AddValidRuns --
 *	Adds each row's runs of pixels with non-zero alpha in the area to the valid region; a run
 *	that repeats the one below the row above extends it downwards.
 */
GV_LOCAL void AddValidRuns(GvPhotoMaster *masterPtr, int x, int y, int width, int height)
{
    int capacity = 64, count = 0;
    XRectangle *rects = (XRectangle *)Tcl_AttemptAlloc((unsigned)(capacity * sizeof(XRectangle)));
    if (rects == NULL) {
        AddValid(masterPtr, x, y, width, height);
        return;
    }
    int prevStart = count, prevEnd = count; /* the previous row's runs: rects[prevStart..prevEnd) */
    int failed = 0;
    for (int row = y; row < y + height && !failed; row++) {
        const unsigned char *p = masterPtr->pix24 + ((size_t)row * masterPtr->width + x) * 4;
        int rowStart = count;
        int k = prevStart; /* walks the previous row's runs in step */
        int col = 0;
        while (col < width) {
            while (col < width && p[col * 4 + 3] == 0) {
                col++;
            }
            int start = col;
            while (col < width && p[col * 4 + 3] != 0) {
                col++;
            }
            if (col == start) {
                break;
            }
            while (k < prevEnd && rects[k].x < x + start) {
                k++;
            }
            if (k < prevEnd && rects[k].x == x + start && rects[k].width == col - start &&
                rects[k].y + rects[k].height == row) {
                rects[k].height++;
                /* keep it in this row's list too, by moving it */
                XRectangle moved = rects[k];
                rects[k].width = 0;
                if (count == capacity && !GrowRects(&rects, &capacity)) {
                    failed = 1;
                    break;
                }
                rects[count++] = moved;
                k++;
                continue;
            }
            if (count == capacity && !GrowRects(&rects, &capacity)) {
                failed = 1;
                break;
            }
            rects[count].x = (short)(x + start);
            rects[count].y = (short)row;
            rects[count].width = (unsigned short)(col - start);
            rects[count].height = 1;
            count++;
        }
        prevStart = rowStart;
        prevEnd = count;
    }
    if (failed) {
        /* Without room for the runs the whole area counts as valid (drawn, never lost). */
        Tcl_Free((char *)rects);
        AddValid(masterPtr, x, y, width, height);
        return;
    }
    /* Drop the entries emptied by moving. */
    int n = 0;
    for (int i = 0; i < count; i++) {
        if (rects[i].width > 0) {
            rects[n++] = rects[i];
        }
    }
    if (n > 0) {
        Region added = RegionOfRects(rects, 0, n);
        GvUnionRegion(masterPtr->validRegion, added, masterPtr->validRegion);
        GvDestroyRegion(added);
    }
    Tcl_Free((char *)rects);
}

/* Moves the dither point back to (x, y) when that comes first in row-major order. */
GV_LOCAL void PullDitherPoint(GvPhotoMaster *masterPtr, int x, int y)
{
    if (y < masterPtr->ditherY || (y == masterPtr->ditherY && x < masterPtr->ditherX)) {
        masterPtr->ditherX = x;
        masterPtr->ditherY = y;
    }
}

/* Source index along one axis for destination offset i (see GvPhotoPutBlockChecked). */
GV_LOCAL inline int SourceIndex(int i, int tile, int zoom, int sub, int blockSize)
{
    int j = (tile > 0) ? i % tile : i;
    int k = j / zoom;
    if (sub > 0) {
        return k * sub;
    }
    if (sub < 0) {
        return (blockSize - 1) + k * sub;
    }
    return 0;
}

/*
 * GvPhotoPutBlockChecked --
 *	Puts a block (subsampled, zoomed and repeated as a tile over the area) into the photo
 *	at (x, y), compositing by alpha, growing the photo as needed; then dithers the area and
 *	reports it changed. TCL_ERROR (photo untouched) when the photo cannot grow.
 */
int GvPhotoPutBlockChecked(GvPhotoMaster *masterPtr, Gv_PhotoBlock *blockPtr, int x, int y,
                           int width, int height, int zoomX, int zoomY, int subsampleX,
                           int subsampleY)
{
    if (zoomX < 1 || zoomY < 1 || blockPtr->width <= 0 || blockPtr->height <= 0 ||
        blockPtr->pixelPtr == NULL || x < 0 || y < 0) {
        return TCL_OK;
    }
    if (masterPtr->userWidth > 0 && x + width > masterPtr->userWidth) {
        width = masterPtr->userWidth - x;
    }
    if (masterPtr->userHeight > 0 && y + height > masterPtr->userHeight) {
        height = masterPtr->userHeight - y;
    }
    if (width <= 0 || height <= 0) {
        return TCL_OK;
    }
    if ((int64_t)x + width > GV_PHOTO_MAX_SIDE || (int64_t)y + height > GV_PHOTO_MAX_SIDE) {
        return TCL_ERROR;
    }

    /* A block inside the photo's own buffer is copied first: the buffer may move. */
    Gv_PhotoBlock block = *blockPtr;
    unsigned char *copy = NULL;
    if (masterPtr->pix24 != NULL && block.pixelPtr >= masterPtr->pix24 &&
        block.pixelPtr < masterPtr->pix24 + (size_t)masterPtr->width * masterPtr->height * 4) {
        size_t n = (size_t)block.pitch * (block.height - 1) + (size_t)block.pixelSize * block.width;
        copy = (unsigned char *)Tcl_AttemptAlloc((unsigned)n);
        if (copy == NULL) {
            return TCL_ERROR;
        }
        memcpy(copy, block.pixelPtr, n);
        block.pixelPtr = copy;
    }
    if (x + width > masterPtr->width || y + height > masterPtr->height) {
        int w = (x + width > masterPtr->width) ? x + width : masterPtr->width;
        int h = (y + height > masterPtr->height) ? y + height : masterPtr->height;
        if (GvPhotoResize(masterPtr, w, h) != TCL_OK) {
            if (copy != NULL) {
                Tcl_Free((char *)copy);
            }
            return TCL_ERROR;
        }
        if (x + width > masterPtr->width) {
            width = masterPtr->width - x;
        }
        if (y + height > masterPtr->height) {
            height = masterPtr->height - y;
        }
        if (width <= 0 || height <= 0) {
            if (copy != NULL) {
                Tcl_Free((char *)copy);
            }
            return TCL_OK;
        }
    }
    PullDitherPoint(masterPtr, x, y);

    int pixelSize = block.pixelSize;
    int greenOff = block.offset[1] - block.offset[0];
    int blueOff = block.offset[2] - block.offset[0];
    int hasAlpha = block.offset[3] >= 0 && block.offset[3] < pixelSize;
    int alphaOff = hasAlpha ? block.offset[3] - block.offset[0] : 0;
    if (greenOff != 0 || blueOff != 0) {
        masterPtr->flags |= GV_PHOTO_COLOR_IMAGE;
    }

    /*
     * Bytes are copied as they are only for opaque pixels in the photo's own layout: a plain
     * copy of transparent or partly transparent pixels would wipe out what lies below them.
     */
    int plain = zoomX == 1 && zoomY == 1 && subsampleX == 1 && subsampleY == 1;
    int fast = plain && pixelSize == 4 && block.offset[0] == 0 && greenOff == 1 && blueOff == 2 &&
               hasAlpha && alphaOff == 3 && block.width >= width && block.height >= height &&
               (height == 1 || (x == 0 && width == masterPtr->width && block.pitch == 4 * width));
    if (fast) {
        const unsigned char *a = block.pixelPtr + 3;
        for (size_t i = 0, n = (size_t)width * height; i < n; i++, a += 4) {
            if (*a != 255) {
                fast = 0;
                break;
            }
        }
    }
    if (fast) {
        memcpy(masterPtr->pix24 + ((size_t)y * masterPtr->width + x) * 4, block.pixelPtr,
               (size_t)width * height * 4);
    } else {
        int absX = subsampleX < 0 ? -subsampleX : subsampleX;
        int absY = subsampleY < 0 ? -subsampleY : subsampleY;
        int tileW = (subsampleX == 0) ? 0 : zoomX * ((block.width + absX - 1) / absX);
        int tileH = (subsampleY == 0) ? 0 : zoomY * ((block.height + absY - 1) / absY);
        const unsigned char *base = block.pixelPtr + block.offset[0];
        for (int row = 0; row < height; row++) {
            int srcRow = SourceIndex(row, tileH, zoomY, subsampleY, block.height);
            const unsigned char *srcLine = base + (size_t)srcRow * block.pitch;
            unsigned char *dst = masterPtr->pix24 + ((size_t)(y + row) * masterPtr->width + x) * 4;
            for (int col = 0; col < width; col++, dst += 4) {
                int srcCol = SourceIndex(col, tileW, zoomX, subsampleX, block.width);
                const unsigned char *s = srcLine + (size_t)srcCol * pixelSize;
                int a = hasAlpha ? s[alphaOff] : 255;
                if (a == 255) {
                    dst[0] = s[0];
                    dst[1] = s[greenOff];
                    dst[2] = s[blueOff];
                    dst[3] = 255;
                } else if (a > 0 && dst[3] == 0) {
                    /* Over nothing, a partly transparent pixel keeps its own colour. */
                    dst[0] = s[0];
                    dst[1] = s[greenOff];
                    dst[2] = s[blueOff];
                    dst[3] = (unsigned char)a;
                } else if (a > 0) {
                    dst[0] = (unsigned char)(dst[0] + (s[0] - dst[0]) * a / 255);
                    dst[1] = (unsigned char)(dst[1] + (s[greenOff] - dst[1]) * a / 255);
                    dst[2] = (unsigned char)(dst[2] + (s[blueOff] - dst[2]) * a / 255);
                    dst[3] = (unsigned char)(dst[3] + (255 - dst[3]) * a / 255);
                }
            }
        }
    }
    if (copy != NULL) {
        Tcl_Free((char *)copy);
    }
    if (hasAlpha) {
        AddValidRuns(masterPtr, x, y, width, height);
    } else {
        AddValid(masterPtr, x, y, width, height);
    }
    Gv_DitherPhoto((Gv_PhotoHandle)masterPtr, x, y, width, height);
    Gv_ImageChanged(masterPtr->imageMaster, x, y, width, height, masterPtr->width,
                    masterPtr->height);
    return TCL_OK;
}

/* Puts a block into the photo at (x, y), repeated over width x height. */
void Gv_PhotoPutBlock(Gv_PhotoHandle handle, Gv_PhotoBlock *blockPtr, int x, int y, int width,
                      int height)
{
    GvPhotoPutBlockChecked((GvPhotoMaster *)handle, blockPtr, x, y, width, height, 1, 1, 1, 1);
}

/* Puts a subsampled and zoomed block into the photo at (x, y). */
void Gv_PhotoPutZoomedBlock(Gv_PhotoHandle handle, Gv_PhotoBlock *blockPtr, int x, int y, int width,
                            int height, int zoomX, int zoomY, int subsampleX, int subsampleY)
{
    GvPhotoPutBlockChecked((GvPhotoMaster *)handle, blockPtr, x, y, width, height, zoomX, zoomY,
                           subsampleX, subsampleY);
}

/* The whole pixel buffer as a block (the photo keeps it). Returns 1. */
int Gv_PhotoGetImage(Gv_PhotoHandle handle, Gv_PhotoBlock *blockPtr)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)handle;
    blockPtr->pixelPtr = masterPtr->pix24;
    blockPtr->width = masterPtr->width;
    blockPtr->height = masterPtr->height;
    blockPtr->pitch = masterPtr->width * 4;
    blockPtr->pixelSize = 4;
    blockPtr->offset[0] = 0;
    blockPtr->offset[1] = 1;
    blockPtr->offset[2] = 2;
    blockPtr->offset[3] = 3;
    return 1;
}

/* Makes every pixel transparent (and every instance's dithering error zero). */
void Gv_PhotoBlank(Gv_PhotoHandle handle)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)handle;
    masterPtr->ditherX = masterPtr->ditherY = 0;
    masterPtr->flags = 0;
    GvDestroyRegion(masterPtr->validRegion);
    masterPtr->validRegion = GvCreateRegion();
    if (masterPtr->pix24 != NULL) {
        memset(masterPtr->pix24, 0, (size_t)masterPtr->width * masterPtr->height * 4);
    }
    for (GvPhotoInstance *p = masterPtr->instances; p != NULL; p = p->next) {
        if (p->error != NULL) {
            memset(p->error, 0, (size_t)p->width * p->height * 3);
        }
    }
    Gv_ImageChanged(masterPtr->imageMaster, 0, 0, masterPtr->width, masterPtr->height,
                    masterPtr->width, masterPtr->height);
}

/* Grows the photo to at least width x height (never shrinks it). */
void Gv_PhotoExpand(Gv_PhotoHandle handle, int width, int height)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)handle;
    if (width <= masterPtr->width) {
        width = masterPtr->width;
    }
    if (height <= masterPtr->height) {
        height = masterPtr->height;
    }
    if (width != masterPtr->width || height != masterPtr->height) {
        if (GvPhotoResize(masterPtr, width, height) != TCL_OK) {
            return;
        }
        Gv_ImageChanged(masterPtr->imageMaster, 0, 0, 0, 0, masterPtr->width, masterPtr->height);
    }
}

/* The size of the pixel buffer. */
void Gv_PhotoGetSize(Gv_PhotoHandle handle, int *widthPtr, int *heightPtr)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)handle;
    *widthPtr = masterPtr->width;
    *heightPtr = masterPtr->height;
}

/* Fixes the photo's size (as -width and -height); a value <= 0 keeps the current size. */
void Gv_PhotoSetSize(Gv_PhotoHandle handle, int width, int height)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)handle;
    masterPtr->userWidth = width;
    masterPtr->userHeight = height;
    GvPhotoResize(masterPtr, (width > 0) ? width : masterPtr->width,
                  (height > 0) ? height : masterPtr->height);
    Gv_ImageChanged(masterPtr->imageMaster, 0, 0, 0, 0, masterPtr->width, masterPtr->height);
}

/* The photo of that name, or NULL when there is none or the image is not a photo. */
Gv_PhotoHandle Gv_FindPhoto(Tcl_Interp *interp, const char *imageName)
{
    Gv_ImageType *typePtr;
    ClientData data = Gv_GetImageMasterData(interp, imageName, &typePtr);
    if (data == NULL || typePtr != &gvPhotoImageType) {
        return NULL;
    }
    return (Gv_PhotoHandle)data;
}

/* Deleting the image command deletes the image. */
GV_LOCAL void PhotoCmdDeleted(ClientData clientData)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)clientData;
    masterPtr->imageCmd = NULL;
    if (masterPtr->imageMaster != NULL) {
        Gv_DeleteImage(masterPtr->interp, Gv_NameOfImage(masterPtr->imageMaster));
    }
}

/*
 * PhotoDelete --
 *	deleteProc: frees the master. Instances no widget uses any more (waiting for their idle
 *	release) go at once; one still in use is an internal fault.
 */
GV_LOCAL void PhotoDelete(ClientData masterData)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)masterData;
    while (masterPtr->instances != NULL) {
        GvPhotoInstance *p = masterPtr->instances;
        if (p->refCount > 0) {
            Tcl_Panic("tried to delete photo image when instances still exist");
        }
        GvFreePhotoInstanceNow(p);
    }
    masterPtr->imageMaster = NULL;
    if (masterPtr->imageCmd != NULL) {
        Tcl_Command cmd = masterPtr->imageCmd;
        masterPtr->imageCmd = NULL;
        Tcl_DeleteCommandFromToken(masterPtr->interp, cmd);
    }
    if (masterPtr->pix24 != NULL) {
        Tcl_Free((char *)masterPtr->pix24);
    }
    if (masterPtr->validRegion != NULL) {
        GvDestroyRegion(masterPtr->validRegion);
    }
    GvFreePhotoOptions(masterPtr);
    Tcl_Free((char *)masterPtr);
}

/* createProc: a zeroed master, its command and an empty valid region, then the options. */
GV_LOCAL int PhotoCreate(Tcl_Interp *interp, char *name, int objc, Tcl_Obj *const objv[],
                         Gv_ImageType *, Gv_ImageMaster master, ClientData *masterDataPtr)
{
    GvPhotoMaster *masterPtr = (GvPhotoMaster *)Tcl_Alloc(sizeof(GvPhotoMaster));
    memset(masterPtr, 0, sizeof(GvPhotoMaster));
    masterPtr->imageMaster = master;
    masterPtr->interp = interp;
    masterPtr->gamma = 1.0;
    masterPtr->imageCmd =
        Tcl_CreateObjCommand(interp, name, GvPhotoCmd, (ClientData)masterPtr, PhotoCmdDeleted);
    masterPtr->validRegion = GvCreateRegion();
    *masterDataPtr = (ClientData)masterPtr;
    if (GvConfigurePhotoMaster(masterPtr, objc, objv, 0) != TCL_OK) {
        PhotoDelete((ClientData)masterPtr);
        *masterDataPtr = NULL;
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * PhotoPostscript --
 *	The photo type's PostScript: the area (x, y, width, height) of the image's pixels, with
 *	their transparency, through Gv_PostscriptPhoto.
 */
GV_LOCAL int PhotoPostscript(ClientData masterData, Tcl_Interp *interp, Gv_Window gvwin,
                             Gv_PostscriptInfo psInfo, int x, int y, int width, int height,
                             int prepass)
{
    (void)gvwin;
    Gv_PhotoBlock block;
    Gv_PhotoGetImage((Gv_PhotoHandle)masterData, &block);
    if (x < 0 || y < 0 || x > block.width || y > block.height) {
        x = y = 0;
    }
    block.pixelPtr += (size_t)y * block.pitch + (size_t)x * block.pixelSize;
    block.width -= x;
    block.height -= y;
    (void)prepass; /* the prepass is Gv_PostscriptPhoto's to handle */
    return Gv_PostscriptPhoto(interp, &block, psInfo, width, height);
}

Gv_ImageType gvPhotoImageType = {
    "photo",     PhotoCreate, GvPhotoGet,      GvPhotoDisplay,
    GvPhotoFree, PhotoDelete, PhotoPostscript, NULL,
};
