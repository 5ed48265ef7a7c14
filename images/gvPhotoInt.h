/*
 * gvPhotoInt.h --
 *
 *	Records of photo images shared by gvPhoto.cpp (the master and its pixel operations),
 *	gvPhotoCmd.cpp (the image command and the format registry) and gvPhotoDisp.cpp (the
 *	per-display instances, colour tables and dithering).
 */
#ifndef GV_PHOTO_INT_H
#define GV_PHOTO_INT_H

#include "gvImgInt.h"
#include "gvDraw.h"

#include <stdint.h>

/* GvPhotoMaster.flags */
#define GV_PHOTO_COLOR_IMAGE 0x1
#define GV_PHOTO_IMAGE_CHANGED 0x2

/* The largest pixel buffer a photo may have, in pixels (4 bytes each): 64 Mpx, 256 MiB. */
#define GV_PHOTO_MAX_PIXELS ((int64_t)1 << 26)
/* The largest side of a photo. */
#define GV_PHOTO_MAX_SIDE 32767

/*
 * GvPhotoMaster: the photo type's master record (a Gv_PhotoHandle points at it). Allocated
 * by PhotoCreate, freed by PhotoDelete. pix24 is Tcl_Alloc'd (NULL while 0 x 0); dataString
 * and format hold references (NULL: none); fileString and palette belong to the template.
 */
typedef struct GvPhotoMaster {
    Gv_ImageMaster imageMaster; /* NULL once the image is being deleted */
    Tcl_Interp *interp;
    Tcl_Command imageCmd;
    int flags;
    int width, height;         /* size of the pixel buffer */
    int userWidth, userHeight; /* -width, -height; 0: grows as needed */
    Gv_Uid palette;            /* -palette; empty: each display's default */
    double gamma;              /* -gamma */
    char *fileString;          /* -file, or NULL */
    Tcl_Obj *dataString;       /* -data, or NULL */
    Tcl_Obj *format;           /* -format, or NULL */
    unsigned char *pix24;      /* width * height * 4 bytes: red, green, blue, alpha */
    int ditherX, ditherY;      /* first pixel not yet correctly dithered */
    Region validRegion;        /* the pixels that hold image data */
    struct GvPhotoInstance *instances;
} GvPhotoMaster;

/* GvColorTable.flags */
#define GV_CT_BLACK_AND_WHITE 0x1
#define GV_CT_COLOR_WINDOW 0x2
#define GV_CT_DISPOSE_PENDING 0x4

/* The key of a colour table: six 32-bit words compared as a whole. */
typedef struct GvColorTableId {
    Display *display;
    Colormap colormap;
    double gamma;
    Gv_Uid palette;
    int zero;
} GvColorTableId;

/*
 * GvColorTable: the colours of one (display, colormap, palette, gamma). Allocated by
 * AcquireColorTable, freed by DisposeColorTable (at idle time once unused). pixelMap is
 * Tcl_Alloc'd (NULL: no colours allocated).
 */
typedef struct GvColorTable {
    GvColorTableId id;
    int flags;
    int refCount, liveRefCount;
    int numColors;
    XVisualInfo visualInfo;
    unsigned long redValues[256], greenValues[256], blueValues[256];
    unsigned long *pixelMap;
    unsigned char colorQuant[3][256];
} GvColorTable;

/*
 * GvPhotoInstance: a photo shown on one display and colormap. Allocated by PhotoGet, freed
 * by ReleasePhotoInstance at idle time after its count drops to 0. pixels None / error NULL
 * until sized.
 */
typedef struct GvPhotoInstance {
    GvPhotoMaster *master;
    Display *display;
    Colormap colormap;
    struct GvPhotoInstance *next;
    int refCount;
    Gv_Uid palette;
    double gamma;
    Gv_Uid defaultPalette;
    GvColorTable *colorTable;
    Pixmap pixels;
    int width, height;
    signed char *error; /* width * height * 3 dithering errors */
    XImage *image;      /* scratch strip for dithering */
    XVisualInfo visualInfo;
    GC gc;
} GvPhotoInstance;

/* gvPhoto.cpp */
GV_INTERN int GvPhotoResize(GvPhotoMaster *masterPtr, int width, int height);
GV_INTERN int GvPhotoPutBlockChecked(GvPhotoMaster *masterPtr, Gv_PhotoBlock *blockPtr, int x,
                                     int y, int width, int height, int zoomX, int zoomY,
                                     int subsampleX, int subsampleY);
GV_INTERN void GvPhotoSetNoMemory(Tcl_Interp *interp);

/* gvPhotoDisp.cpp */
GV_INTERN ClientData GvPhotoGet(Gv_Window gvwin, ClientData masterData);
GV_INTERN void GvPhotoDisplay(ClientData instanceData, Display *display, Drawable drawable,
                              int imageX, int imageY, int width, int height, int drawableX,
                              int drawableY);
GV_INTERN void GvPhotoFree(ClientData instanceData, Display *display);
GV_INTERN void GvConfigurePhotoInstance(GvPhotoInstance *instancePtr);
GV_INTERN void GvResizePhotoInstance(GvPhotoInstance *instancePtr);
GV_INTERN void GvDitherPhotoInstance(GvPhotoInstance *instancePtr, int x, int y, int width,
                                     int height);
GV_INTERN void GvFreePhotoInstanceNow(GvPhotoInstance *instancePtr);
GV_INTERN Gv_Uid GvPhotoDefaultPalette(XVisualInfo *visualInfo);
GV_INTERN int GvPhotoPaletteFits(const char *palette, XVisualInfo *visualInfo);

/* gvPhotoCmd.cpp */
GV_INTERN int GvPhotoCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                         Tcl_Obj *const objv[]);
GV_INTERN int GvConfigurePhotoMaster(GvPhotoMaster *masterPtr, int objc, Tcl_Obj *const objv[],
                                     int flags);
GV_INTERN void GvFreePhotoOptions(GvPhotoMaster *masterPtr);

#endif /* GV_PHOTO_INT_H */
