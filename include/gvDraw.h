/*
 * gvDraw.h --
 *
 *	Records and hooks of the shared drawing resources (colours, 3-D borders, GCs, bitmaps,
 *	cursors, colormaps) and the drawing emulation calls beyond the published Xlib ones. The
 *	portable halves live in config/, the platform halves in platform/.
 */
#ifndef GV_DRAW_H
#define GV_DRAW_H

#include "gvPort.h"

/* Magic word of a live colour record. */
#define GV_COLOR_MAGIC 0x46140277

/* How a colour record was made (GvColor.type). */
#define GV_COLOR_BY_NAME 1
#define GV_COLOR_BY_VALUE 2

/*
 * GvColor: one shared colour. Allocated by the platform (GvpGetColor, GvpGetColorByValue),
 * filled and freed by config/gvColor.cpp when both counts are 0. The XColor handed to callers
 * is the first member. gc NULL: not made yet.
 */
typedef struct GvColor {
    XColor color;             /* what callers see */
    int magic;                /* GV_COLOR_MAGIC */
    GC gc;                    /* foreground = this colour, made on first request, or NULL */
    Screen *screen;           /* screen it was allocated for */
    Colormap colormap;        /* colormap it was allocated in */
    Visual *visual;           /* the requesting window's visual */
    int resourceRefCount;     /* holders; released at 0 */
    int objRefCount;          /* Tcl objects pointing here; memory lives while above 0 */
    int type;                 /* GV_COLOR_BY_NAME or GV_COLOR_BY_VALUE */
    Tcl_HashEntry *hashEntry; /* entry in the name or value table */
    struct GvColor *next;     /* same name, other screen/colormap; NULL at the end */
    int index;                /* system-colour index, or -1 */
} GvColor;

/*
 * GvBorder: one shared 3-D border. Allocated by GvpGetBorder, filled and freed by
 * config/gv3d.cpp. NULL colour/GC fields mean "not computed yet" (lightGC NULL: no shadows).
 */
typedef struct GvBorder {
    Screen *screen;
    Visual *visual;
    int depth;
    Colormap colormap;
    int resourceRefCount;
    int objRefCount;
    XColor *bgColor;
    XColor *darkColor;
    XColor *lightColor;
    Pixmap shadow; /* stipple for shadows on displays with few colours, or None */
    GC bgGC;
    GC darkGC;
    GC lightGC;
    Tcl_HashEntry *hashEntry;
    struct GvBorder *next;
    XColor *light2Color; /* inner highlight */
    XColor *dark2Color;  /* outer shadow */
} GvBorder;

/* Extra "which" values of GvWinGetBorderPixels. */
#define GV_3D_LIGHT2 4
#define GV_3D_DARK2 5

/*
 * GvColormap: a colormap made by Gv_GetVisual/Gv_GetColormap, kept on the display's list
 * (GvDisplayRec.cmapPtr). Allocated and freed by config/gvVisual.cpp.
 */
typedef struct GvColormap {
    Colormap colormap;
    Visual *visual;
    int refCount;
    int shareable; /* 1: made for a visual and may be shared; 0: a "new" one */
    struct GvColormap *next;
} GvColormap;
typedef GvColormap GvColormapEntry;

/*
 * GvCursor: one shared cursor. Allocated by GvGetCursorByName, freed by config/gvCursor.cpp
 * when both counts are 0. The cursor id is the record's address.
 */
typedef struct GvCursor {
    Gv_Cursor cursor;
    Display *display;
    int resourceRefCount;
    int objRefCount;
    Tcl_HashTable *ownerTable; /* the display's name or data table */
    Tcl_HashEntry *hashEntry;
    Tcl_HashEntry *idEntry;
    struct GvCursor *next;
    void *nativeCursor; /* HCURSOR, or NULL */
    int system;         /* a shared system cursor (never destroyed) */
} GvCursor;

/* Colours (config/gvColor.cpp, platform/gvWinColor.cpp). */
GV_INTERN GvColor *GvpGetColor(Gv_Window gvwin, Gv_Uid name);
GV_INTERN GvColor *GvpGetColorByValue(Gv_Window gvwin, XColor *colorPtr);
GV_INTERN void GvpFreeColor(GvColor *gvColPtr);
GV_INTERN int GvWinIndexOfColor(XColor *colorPtr);
GV_INTERN Tcl_Obj *GvDebugColor(Gv_Window gvwin, const char *name);
GV_INTERN int GvLookupColorName(const char *name, unsigned char rgb[3]);

/* Borders (config/gv3d.cpp). */
GV_INTERN GvBorder *GvpGetBorder(void);
GV_INTERN void GvpFreeBorder(GvBorder *borderPtr);
GV_INTERN void GvpGetShadows(GvBorder *borderPtr, Gv_Window gvwin);
GV_INTERN Tcl_Obj *GvDebugBorder(Gv_Window gvwin, const char *name);

/* GCs (config/gvGC.cpp). */
GV_INTERN int GvGCCount(Display *display);

/* Bitmaps (config/gvBitmap.cpp). */
GV_INTERN int GvReadBitmapFile(Display *display, Drawable d, const char *filename,
                               unsigned int *widthReturn, unsigned int *heightReturn,
                               Pixmap *bitmapReturn, int *xHotReturn, int *yHotReturn);
GV_INTERN Tcl_HashTable *GvGetBitmapPredefTable(void);
GV_INTERN Tcl_Obj *GvDebugBitmap(Gv_Window gvwin, const char *name);

/* Cursors (config/gvCursor.cpp, platform/gvWinCursor.cpp). */
GV_INTERN GvCursor *GvGetCursorByName(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid name);
GV_INTERN GvCursor *GvCreateCursorFromData(Gv_Window gvwin, const char *source, const char *mask,
                                           int width, int height, int xHot, int yHot, XColor fg,
                                           XColor bg);
GV_INTERN void GvpFreeCursor(GvCursor *cursorPtr);
GV_INTERN void GvpSetCursor(Gv_Cursor cursor);
GV_INTERN Tcl_Obj *GvDebugCursor(Gv_Window gvwin, const char *name);

/* Drawing emulation beyond Xlib (platform/gvWinDraw.cpp, gvWinImage.cpp, gvWinRegion.cpp). */
GV_INTERN void GvSetPixmapColormap(Pixmap pixmap, Colormap colormap);
GV_INTERN void GvPutImage(unsigned long *colors, int ncolors, Display *display, Drawable d, GC gc,
                          XImage *image, int src_x, int src_y, int dest_x, int dest_y,
                          unsigned int width, unsigned int height);
GV_INTERN char *GvAlignImageData(XImage *image, int alignment, int bitOrder);
GV_INTERN int GvScrollWindow(Gv_Window gvwin, GC gc, int x, int y, int width, int height, int dx,
                             int dy, Region damageRgn);
GV_INTERN Region GvCreateRegion(void);
GV_INTERN void GvDestroyRegion(Region r);
GV_INTERN void GvClipBox(Region r, XRectangle *rectPtr);
GV_INTERN void GvIntersectRegion(Region sra, Region srb, Region dr_return);
GV_INTERN void GvUnionRectWithRegion(XRectangle *rect, Region src, Region dr_return);
GV_INTERN void GvUnionRegion(Region sra, Region srb, Region dr_return);
GV_INTERN int GvRectInRegion(Region r, int x, int y, unsigned int width, unsigned int height);
GV_INTERN void GvSetRegion(Display *display, GC gc, Region r);
GV_INTERN void GvpDrawHighlightBorder(Gv_Window gvwin, GC fgGC, GC bgGC, int highlightWidth,
                                      Drawable drawable);
GV_INTERN int GvPixmapCount(void);

#endif /* GV_DRAW_H */
