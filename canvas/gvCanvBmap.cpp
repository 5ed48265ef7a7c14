/*
 * gvCanvBmap.cpp --
 *
 *	The "bitmap" canvas item type: a two-colour bitmap placed by an anchor point, with a
 *	foreground and an optional background (transparent without one).
 */
#include "gvCanvas.h"
#include <stddef.h>
#include <string.h>

/*
 * GvBitmapItem: one bitmap item. Allocated by the canvas (header zeroed), filled by
 * CreateBitmap; DeleteBitmap releases the GC and options before the canvas frees it.
 */
typedef struct GvBitmapItem {
    // Must stay the first member, since the canvas passes a Gv_Item pointer that is cast to
    // GvBitmapItem.
    Gv_Item header;
    // The anchor point in canvas coordinates. It is kept as doubles so that repeated moves and
    // scalings do not add up the rounding of the integer box in the header.
    double x, y;
    int anchor;
    Pixmap bitmap, activeBitmap, disabledBitmap;
    XColor *fgColor, *activeFgColor, *disabledFgColor;
    XColor *bgColor, *activeBgColor, *disabledBgColor;
    // Stays None until ConfigureBitmap has a bitmap to draw, and DisplayBitmap draws nothing while
    // it is None.
    GC gc;
} GvBitmapItem;

#define OFF(f) ((int)offsetof(GvBitmapItem, f))
#define NULLOK GV_CFG_NULL_OK

// Of the colours only -foreground lacks NULLOK. That matches ConfigureBitmap, which reads
// fg->pixel without a test, while a missing background is a valid setting that means transparent.
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_COLOR, "-activebackground", NULL, NULL, NULL, OFF(activeBgColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-activebitmap", NULL, NULL, NULL, OFF(activeBitmap), NULLOK, NULL},
    {GV_CFG_COLOR, "-activeforeground", NULL, NULL, NULL, OFF(activeFgColor), NULLOK, NULL},
    {GV_CFG_ANCHOR, "-anchor", NULL, NULL, "center", OFF(anchor), GV_CFG_DONT_SET_DEFAULT, NULL},
    {GV_CFG_COLOR, "-background", NULL, NULL, NULL, OFF(bgColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-bitmap", NULL, NULL, NULL, OFF(bitmap), NULLOK, NULL},
    {GV_CFG_COLOR, "-disabledbackground", NULL, NULL, NULL, OFF(disabledBgColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-disabledbitmap", NULL, NULL, NULL, OFF(disabledBitmap), NULLOK, NULL},
    {GV_CFG_COLOR, "-disabledforeground", NULL, NULL, NULL, OFF(disabledFgColor), NULLOK, NULL},
    {GV_CFG_COLOR, "-foreground", NULL, NULL, "black", OFF(fgColor), 0, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateBitmap(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                          Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureBitmap(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                             Tcl_Obj *const objv[], int flags);
GV_LOCAL int BitmapCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                          Tcl_Obj *const objv[]);
GV_LOCAL void DeleteBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                            int x, int y, int width, int height);
GV_LOCAL void ScaleBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                          double scaleX, double scaleY);
GV_LOCAL void TranslateBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int BitmapToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                int prepass);

// Positional, in the field order of Gv_ItemType. The hit tests are the shared box procedures, so
// the whole rectangle counts as the item, including its transparent pixels.
Gv_ItemType gvBitmapType = {
    "bitmap",
    (int)sizeof(GvBitmapItem),
    CreateBitmap,
    configSpecs,
    ConfigureBitmap,
    BitmapCoords,
    DeleteBitmap,
    DisplayBitmap,
    GV_TYPE_OBJS,
    GvBoxToPoint,
    GvBoxToArea,
    BitmapToPostscript,
    ScaleBitmap,
    TranslateBitmap,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
};

/* The bitmap shown for the item's look, or None. */
GV_LOCAL Pixmap ShownBitmap(Gv_Canvas canvas, GvBitmapItem *bmapPtr)
{
    // The normal bitmap is the fallback when the current look has none of its own. Being the
    // current item is tested first, so a disabled item that is current shows its active bitmap.
    Pixmap bitmap = bmapPtr->bitmap;
    if (canvas->currentItemPtr == &bmapPtr->header) {
        if (bmapPtr->activeBitmap != None) {
            bitmap = bmapPtr->activeBitmap;
        }
    } else if (GvItemState(canvas, &bmapPtr->header) == GV_STATE_DISABLED) {
        if (bmapPtr->disabledBitmap != None) {
            bitmap = bmapPtr->disabledBitmap;
        }
    }
    return bitmap;
}

GV_LOCAL void ComputeBitmapBbox(Gv_Canvas canvas, GvBitmapItem *bmapPtr)
{
    // The size comes from the bitmap shown now, so the box can change with the item's state as
    // well as with its position and anchor. A hidden item, or one without a bitmap, is passed on
    // with size 0 by 0.
    Pixmap bitmap = ShownBitmap(canvas, bmapPtr);
    int width = 0, height = 0;
    if (GvItemState(canvas, &bmapPtr->header) != GV_STATE_HIDDEN && bitmap != None) {
        Gv_SizeOfBitmap(canvas->display, bitmap, &width, &height);
    }
    int box[4];
    GvAnchorBox(bmapPtr->x, bmapPtr->y, bmapPtr->anchor, width, height, box);
    bmapPtr->header.x1 = box[0];
    bmapPtr->header.y1 = box[1];
    bmapPtr->header.x2 = box[2];
    bmapPtr->header.y2 = box[3];
}

GV_LOCAL int CreateBitmap(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                          Tcl_Obj *const objv[])
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    // The resource fields are cleared before anything can fail, because a failure below runs
    // DeleteBitmap, which looks at the GC and at each option field.
    bmapPtr->anchor = GV_ANCHOR_CENTER;
    bmapPtr->bitmap = bmapPtr->activeBitmap = bmapPtr->disabledBitmap = None;
    bmapPtr->fgColor = bmapPtr->activeFgColor = bmapPtr->disabledFgColor = NULL;
    bmapPtr->bgColor = bmapPtr->activeBgColor = bmapPtr->disabledBgColor = NULL;
    bmapPtr->gc = None;
    int i = GvPointCreateSplit(interp, canvas, itemPtr, objc, objv);
    // The order matters: i splits the words into coordinates and options, and the short-circuit
    // stops at the first failure. A negative i must not reach the later calls, which use it as a
    // count and as an offset into objv.
    if (i < 0 || BitmapCoords(interp, canvas, itemPtr, i, objv) != TCL_OK ||
        ConfigureBitmap(interp, canvas, itemPtr, objc - i, objv + i, 0) != TCL_OK) {
        DeleteBitmap(canvas, itemPtr, canvas->display);
        return TCL_ERROR;
    }
    return TCL_OK;
}

GV_LOCAL int BitmapCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                          Tcl_Obj *const objv[])
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    int set;
    // set tells whether the position was changed; the box is derived again only then, and a query
    // leaves it alone.
    if (GvPointCoords(interp, canvas, objc, objv, &bmapPtr->x, &bmapPtr->y, &set) != TCL_OK) {
        return TCL_ERROR;
    }
    if (set) {
        ComputeBitmapBbox(canvas, bmapPtr);
    }
    return TCL_OK;
}

GV_LOCAL int ConfigureBitmap(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                             Tcl_Obj *const objv[], int flags)
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    if (Gv_ConfigureWidget(interp, canvas->window, configSpecs, objc, (const char **)objv,
                           (char *)bmapPtr, flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    // Marks the item as one whose look changes when it becomes the current item, and clears the
    // mark when no active option is left.
    if (bmapPtr->activeFgColor != NULL || bmapPtr->activeBgColor != NULL ||
        bmapPtr->activeBitmap != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    int state = GvItemState(canvas, itemPtr);
    if (state != GV_STATE_HIDDEN && state != GV_STATE_DISABLED) {
        XColor *fg = bmapPtr->fgColor, *bg = bmapPtr->bgColor;
        Pixmap bitmap = bmapPtr->bitmap;
        if (canvas->currentItemPtr == itemPtr) {
            if (bmapPtr->activeFgColor != NULL) {
                fg = bmapPtr->activeFgColor;
            }
            if (bmapPtr->activeBgColor != NULL) {
                bg = bmapPtr->activeBgColor;
            }
            if (bmapPtr->activeBitmap != None) {
                bitmap = bmapPtr->activeBitmap;
            }
        }
        if (bitmap != None) {
            XGCValues gcValues;
            unsigned long mask = GCForeground;
            gcValues.foreground = fg->pixel;
            // With a background, XCopyPlane paints the 1 bits in the foreground and the 0 bits in
            // the background. Without one the bitmap serves as its own clip mask, so the 0 bits
            // are not painted and what lies below shows through.
            if (bg != NULL) {
                gcValues.background = bg->pixel;
                mask |= GCBackground;
            } else {
                gcValues.clip_mask = bitmap;
                mask |= GCClipMask;
            }
            GC newGC = Gv_GetGC(canvas->window, mask, &gcValues);
            if (bmapPtr->gc != None) {
                Gv_FreeGC(canvas->display, bmapPtr->gc);
            }
            bmapPtr->gc = newGC;
        }
    }
    // Runs last because the box depends on the anchor, the bitmap and the state, all of which the
    // options may have changed.
    ComputeBitmapBbox(canvas, bmapPtr);
    return TCL_OK;
}

// Also runs on an item that CreateBitmap could not finish. The GC is not in the option table, so
// it is released here separately from the options.
GV_LOCAL void DeleteBitmap(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    if (bmapPtr->gc != None) {
        Gv_FreeGC(display, bmapPtr->gc);
        bmapPtr->gc = None;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

/* Copies the part of the bitmap that lies in the repainted area. */
GV_LOCAL void DisplayBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int x,
                            int y, int width, int height)
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    Pixmap bitmap = ShownBitmap(canvas, bmapPtr);
    if (bitmap == None || bmapPtr->gc == None) {
        return;
    }
    int bmapX, bmapWidth, bmapY, bmapHeight;
    // Finds the bitmap's first column to copy and the number of columns. With the item from 10 to
    // 50, an area starting at 20 gives column 10 and 30 columns; an area from 0 to 30 gives column
    // 0 and 20 columns. The rows work the same way.
    if (x > itemPtr->x1) {
        bmapX = x - itemPtr->x1;
        bmapWidth = itemPtr->x2 - x;
    } else {
        bmapX = 0;
        bmapWidth =
            ((x + width) < itemPtr->x2) ? x + width - itemPtr->x1 : itemPtr->x2 - itemPtr->x1;
    }
    if (y > itemPtr->y1) {
        bmapY = y - itemPtr->y1;
        bmapHeight = itemPtr->y2 - y;
    } else {
        bmapY = 0;
        bmapHeight =
            ((y + height) < itemPtr->y2) ? y + height - itemPtr->y1 : itemPtr->y2 - itemPtr->y1;
    }
    // Nothing to copy when the area misses the item. The test has to come before the casts below,
    // which would turn a negative size into a huge one.
    if (bmapWidth <= 0 || bmapHeight <= 0) {
        return;
    }
    short drawableX, drawableY;
    Gv_CanvasDrawableCoords(canvas, (double)(itemPtr->x1 + bmapX), (double)(itemPtr->y1 + bmapY),
                            &drawableX, &drawableY);
    // The clip origin is where the bitmap's own corner would fall, not where the copy starts, so
    // the mask lines up with the copied bits: drawableX 25 with bmapX 10 gives 15. It is put back
    // to 0, 0 after the copy.
    XSetClipOrigin(display, bmapPtr->gc, drawableX - bmapX, drawableY - bmapY);
    XCopyPlane(display, bitmap, d, bmapPtr->gc, bmapX, bmapY, (unsigned)bmapWidth,
               (unsigned)bmapHeight, drawableX, drawableY, 1);
    XSetClipOrigin(display, bmapPtr->gc, 0, 0);
}

GV_LOCAL void ScaleBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                          double scaleX, double scaleY)
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    // Only the anchor point is scaled; the bitmap keeps its size in pixels. With origin 10 and
    // scale 2, an x of 30 moves to 50.
    bmapPtr->x = originX + scaleX * (bmapPtr->x - originX);
    bmapPtr->y = originY + scaleY * (bmapPtr->y - originY);
    ComputeBitmapBbox(canvas, bmapPtr);
}

GV_LOCAL void TranslateBitmap(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    bmapPtr->x += deltaX;
    bmapPtr->y += deltaY;
    ComputeBitmapBbox(canvas, bmapPtr);
}

/*
 * BitmapToPostscript --
 *	Appends the bitmap item's PostScript: its background as a filled rectangle, its
 *	foreground as imagemask bands. Only the normal bitmap and colours are printed. Nothing in
 *	the prepass. TCL_ERROR for a bitmap too wide or a failing colour.
 */
GV_LOCAL int BitmapToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass)
{
    GvBitmapItem *bmapPtr = (GvBitmapItem *)itemPtr;
    if (bmapPtr->bitmap == None || prepass) {
        return TCL_OK;
    }
    int width = 0, height = 0;
    Gv_SizeOfBitmap(canvas->display, bmapPtr->bitmap, &width, &height);
    double x = bmapPtr->x, y = Gv_CanvasPsY(canvas, bmapPtr->y);
    // Turns the anchor point into the lower left corner. The rectangle below is drawn upwards from
    // it, and the foreground starts at y + height, the top edge.
    GvPsAnchorCorner(bmapPtr->anchor, width, height, &x, &y);
    char buf[300];
    if (bmapPtr->bgColor != NULL) {
        snprintf(buf, sizeof(buf), "%.15g %.15g moveto %d 0 rlineto 0 %d rlineto %d %s\n", x, y,
                 width, height, -width, "0 rlineto closepath");
        Tcl_AppendResult(interp, buf, (char *)NULL);
        if (Gv_CanvasPsColor(interp, canvas, bmapPtr->bgColor) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_AppendResult(interp, "fill\n", (char *)NULL);
    }
    if (bmapPtr->fgColor != NULL && width > 0 && height > 0) {
        if (Gv_CanvasPsColor(interp, canvas, bmapPtr->fgColor) != TCL_OK) {
            return TCL_ERROR;
        }
        if (width > 60000) {
            // Drops the PostScript already appended to the result, so that the caller finds only
            // the error message there.
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp,
                             "can't generate Postscript for bitmaps more than 60000 pixels wide",
                             (char *)NULL);
            return TCL_ERROR;
        }
        // Splits the bitmap into bands of at most 60000 pixels each: at a width of 500 a band has
        // 120 rows, so a height of 300 is printed as bands of 120, 120 and 60.
        int rowsAtOnce = 60000 / width;
        if (rowsAtOnce < 1) {
            rowsAtOnce = 1;
        }
        snprintf(buf, sizeof(buf), "%.15g %.15g translate\n", x, y + height);
        Tcl_AppendResult(interp, buf, (char *)NULL);
        for (int curRow = 0; curRow < height; curRow += rowsAtOnce) {
            int rows = (height - curRow < rowsAtOnce) ? height - curRow : rowsAtOnce;
            // Each band first moves the origin down by its own rows and then draws upwards from
            // there, so the bands follow each other from the top edge without gaps. The moves add
            // up, so the order of the bands must not change.
            snprintf(buf, sizeof(buf), "0 -%.15g translate\n%d %d true matrix {\n", (double)rows,
                     width, rows);
            Tcl_AppendResult(interp, buf, (char *)NULL);
            // The bitmap data goes inside the procedure whose brace was opened above; the text
            // after the call closes it and hands it to imagemask, which paints in the colour set
            // before the loop.
            if (Gv_CanvasPsBitmap(interp, canvas, bmapPtr->bitmap, 0, curRow, width, rows) !=
                TCL_OK) {
                return TCL_ERROR;
            }
            Tcl_AppendResult(interp, "\n} imagemask\n", (char *)NULL);
        }
    }
    return TCL_OK;
}
