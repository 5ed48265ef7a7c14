/*
 * gvCanvArc.cpp --
 *
 *	The "arc" canvas item type: the part of the ellipse inscribed in a box between a start
 *	angle and an extent (degrees, counter-clockwise from 3 o'clock), drawn as a pie slice, a
 *	chord or an open arc, with a fill and an outline. Hit tests work on the arc's outline as a
 *	polygon of short segments.
 */
#include "gvCanvas.h"
#include <math.h>
#include <stddef.h>
#include <string.h>

#ifndef M_PI
// The C and C++ standards do not require math.h to define M_PI, so it is supplied when absent.
#define M_PI 3.14159265358979323846
#endif

#define PIESLICE_STYLE 0
#define CHORD_STYLE 1
#define ARC_STYLE 2

/*
 * GvArcItem: one arc. Allocated by the canvas (the header zeroed), filled by CreateArc;
 * DeleteArc releases the GCs and options before the canvas frees it.
 */
typedef struct GvArcItem {
    // Must stay the first member: the canvas hands every procedure a Gv_Item pointer, which is
    // cast straight to GvArcItem.
    Gv_Item header;
    Gv_Outline outline;
    // The box of the whole ellipse as x1, y1, x2, y2, not the area the arc covers, which is in the
    // header. ComputeArcBbox keeps it sorted, and the drawing and hit tests count on that.
    double bbox[4];
    double start;  /* 0 <= start < 360 */
    double extent; /* -360 < extent < 360 */
    GvOffsetSpec tsoffset;
    GvItemFill fill;
    int style;
    // None when nothing is filled. The hit tests also read it to decide whether the interior
    // counts as part of the item.
    GC fillGC;
    double center1[2]; /* the ellipse's point at start */
    double center2[2]; /* the ellipse's point at start + extent */
} GvArcItem;

#define OFF(f) ((int)offsetof(GvArcItem, f))
#define NODEF GV_CFG_DONT_SET_DEFAULT
#define NULLOK GV_CFG_NULL_OK

GV_LOCAL int StyleParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                            char *widgRec, int offset);
GV_LOCAL const char *StylePrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                    Tcl_FreeProc **freeProcPtr);
static Gv_CustomOptionProcs styleOption = {StyleParseProc, StylePrintProc, NULL};

// The option table, used both to set the fields and to release them in DeleteArc. CreateArc writes
// the start values of -start, -extent and -style itself, so a default changed here has to be
// changed there as well.
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_CUSTOM, "-activedash", NULL, NULL, NULL, OFF(outline.activeDash), NULLOK,
     &gvCanvasDashOption},
    {GV_CFG_COLOR, "-activefill", NULL, NULL, NULL, OFF(fill.activeColor), NULLOK, NULL},
    {GV_CFG_COLOR, "-activeoutline", NULL, NULL, NULL, OFF(outline.activeColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-activeoutlinestipple", NULL, NULL, NULL, OFF(outline.activeStipple), NULLOK,
     NULL},
    {GV_CFG_BITMAP, "-activestipple", NULL, NULL, NULL, OFF(fill.activeStipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-activewidth", NULL, NULL, "0.0", OFF(outline.activeWidth), NODEF,
     &gvCanvasPixelOption},
    {GV_CFG_CUSTOM, "-dash", NULL, NULL, NULL, OFF(outline.dash), NULLOK, &gvCanvasDashOption},
    {GV_CFG_PIXELS, "-dashoffset", NULL, NULL, "0", OFF(outline.offset), NODEF, NULL},
    {GV_CFG_CUSTOM, "-disableddash", NULL, NULL, NULL, OFF(outline.disabledDash), NULLOK,
     &gvCanvasDashOption},
    {GV_CFG_COLOR, "-disabledfill", NULL, NULL, NULL, OFF(fill.disabledColor), NULLOK, NULL},
    {GV_CFG_COLOR, "-disabledoutline", NULL, NULL, NULL, OFF(outline.disabledColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-disabledoutlinestipple", NULL, NULL, NULL, OFF(outline.disabledStipple),
     NULLOK, NULL},
    {GV_CFG_BITMAP, "-disabledstipple", NULL, NULL, NULL, OFF(fill.disabledStipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-disabledwidth", NULL, NULL, "0.0", OFF(outline.disabledWidth), NODEF,
     &gvCanvasPixelOption},
    {GV_CFG_DOUBLE, "-extent", NULL, NULL, "90", OFF(extent), NODEF, NULL},
    {GV_CFG_COLOR, "-fill", NULL, NULL, NULL, OFF(fill.color), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-offset", NULL, NULL, "0,0", OFF(tsoffset), NODEF, &gvCanvasOffsetOption},
    {GV_CFG_COLOR, "-outline", NULL, NULL, "black", OFF(outline.color), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-outlineoffset", NULL, NULL, "0,0", OFF(outline.tsoffset), NODEF,
     &gvCanvasOffsetOption},
    {GV_CFG_BITMAP, "-outlinestipple", NULL, NULL, NULL, OFF(outline.stipple), NULLOK, NULL},
    {GV_CFG_DOUBLE, "-start", NULL, NULL, "0", OFF(start), NODEF, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_BITMAP, "-stipple", NULL, NULL, NULL, OFF(fill.stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-style", NULL, NULL, NULL, OFF(style), NULLOK, &styleOption},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_CUSTOM, "-width", NULL, NULL, "1.0", OFF(outline.width), NODEF, &gvCanvasPixelOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateArc(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                       Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureArc(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                          Tcl_Obj *const objv[], int flags);
GV_LOCAL int ArcCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                       Tcl_Obj *const objv[]);
GV_LOCAL void DeleteArc(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayArc(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst, int x,
                         int y, int width, int height);
GV_LOCAL double ArcToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL int ArcToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr);
GV_LOCAL void ScaleArc(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                       double scaleX, double scaleY);
GV_LOCAL void TranslateArc(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int ArcToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass);

// The initializer is positional, so the entries must follow the field order of Gv_ItemType. The
// size covers the whole GvArcItem, not just its header.
Gv_ItemType gvArcType = {
    "arc",        (int)sizeof(GvArcItem),
    CreateArc,    configSpecs,
    ConfigureArc, ArcCoords,
    DeleteArc,    DisplayArc,
    GV_TYPE_OBJS, ArcToPoint,
    ArcToArea,    ArcToPostscript,
    ScaleArc,     TranslateArc,
    NULL,         NULL,
    NULL,         NULL,
    NULL,         NULL,
};

/* The effective outline width: at least 1, active or disabled as the look asks. */
GV_LOCAL double EffectiveWidth(Gv_Canvas canvas, GvArcItem *arcPtr)
{
    Gv_Item *itemPtr = &arcPtr->header;
    double width = arcPtr->outline.width;
    if (width < 1.0) {
        width = 1.0;
    }
    // Being the current item is tested before being disabled, so a disabled item that is current
    // takes the active width. The active width can only widen the line: width 3 with activeWidth 2
    // stays 3.
    if (canvas->currentItemPtr == itemPtr) {
        if (arcPtr->outline.activeWidth > width) {
            width = arcPtr->outline.activeWidth;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (arcPtr->outline.disabledWidth > 0) {
            width = arcPtr->outline.disabledWidth;
        }
    }
    return width;
}

GV_LOCAL int CreateArc(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                       Tcl_Obj *const objv[])
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    // Every field that DeleteArc or the option code may look at gets a value before the first step
    // that can fail, because the error path runs DeleteArc on the half-made item.
    Gv_CreateOutline(&arcPtr->outline);
    arcPtr->start = 0;
    arcPtr->extent = 90;
    memset(&arcPtr->tsoffset, 0, sizeof(GvOffsetSpec));
    arcPtr->fill.color = arcPtr->fill.activeColor = arcPtr->fill.disabledColor = NULL;
    arcPtr->fill.stipple = arcPtr->fill.activeStipple = arcPtr->fill.disabledStipple = None;
    arcPtr->style = PIESLICE_STYLE;
    arcPtr->fillGC = None;

    // i is the number of leading coordinate words; the rest are options. For "0 0 10 10 -fill red"
    // it is 4, so ArcCoords gets four words and ConfigureArc the last two.
    int i = GvBoxCreateSplit(interp, canvas, itemPtr, objc, objv);
    if (i < 0) {
        goto error;
    }
    // The coordinates go in first, so this call computes a box from the default angles;
    // ConfigureArc computes it again once the real options are known.
    if (ArcCoords(interp, canvas, itemPtr, i, objv) != TCL_OK) {
        goto error;
    }
    if (ConfigureArc(interp, canvas, itemPtr, objc - i, objv + i, 0) == TCL_OK) {
        return TCL_OK;
    }
error:
    DeleteArc(canvas, itemPtr, canvas->display);
    return TCL_ERROR;
}

/* 1 when the angle (degrees) lies within the arc. */
GV_LOCAL int AngleInRange(GvArcItem *arcPtr, double angle)
{
    // The angle is measured from start and wrapped into 0..360 with floor, which also works for
    // negative differences. With start 350 and extent 20, angle 0 gives -350, which wraps to 10
    // and is in range.
    double t = angle - arcPtr->start;
    t -= 360.0 * floor(t / 360.0);
    if (arcPtr->extent >= 0) {
        return t <= arcPtr->extent;
    }
    // A clockwise arc is compared on the negative side: with start 90 and extent -90, angle 0
    // gives t = 270, then -90, which is just in range.
    return t - 360.0 >= arcPtr->extent;
}

/* The ellipse's end points, and the box. */
GV_LOCAL void ComputeArcBbox(Gv_Canvas canvas, GvArcItem *arcPtr)
{
    Gv_Item *itemPtr = &arcPtr->header;
    double *b = arcPtr->bbox;
    if (b[1] > b[3]) {
        double t = b[3];
        b[3] = b[1];
        b[1] = t;
    }
    if (b[0] > b[2]) {
        double t = b[2];
        b[2] = b[0];
        b[0] = t;
    }
    double cx = (b[0] + b[2]) / 2.0, cy = (b[1] + b[3]) / 2.0;
    // The angles are negated because canvas y grows downwards while the arc's angles run
    // counter-clockwise. In the box 0 0 100 100, start 0 and extent 90 put center1 at (100, 50)
    // and center2 at the top, (50, 0).
    double a1 = -arcPtr->start * M_PI / 180.0;
    double a2 = a1 - arcPtr->extent * M_PI / 180.0;
    arcPtr->center1[0] = cx + cos(a1) * (b[2] - b[0]) / 2.0;
    arcPtr->center1[1] = cy + sin(a1) * (b[3] - b[1]) / 2.0;
    arcPtr->center2[0] = cx + cos(a2) * (b[2] - b[0]) / 2.0;
    arcPtr->center2[1] = cy + sin(a2) * (b[3] - b[1]) / 2.0;
    // A hidden item gets a box of -1 on all sides; its end points are still computed above.
    if (GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN) {
        itemPtr->x1 = itemPtr->y1 = itemPtr->x2 = itemPtr->y2 = -1;
        return;
    }
    // The area starts as the first end point alone and grows by each point the shape reaches: the
    // other end, the centre for a pie slice, and the ellipse's extremes that the arc passes.
    itemPtr->x1 = itemPtr->x2 = (int)arcPtr->center1[0];
    itemPtr->y1 = itemPtr->y2 = (int)arcPtr->center1[1];
    GvIncludePoint(itemPtr, arcPtr->center2);
    if (arcPtr->style == PIESLICE_STYLE) {
        double c[2] = {cx, cy};
        GvIncludePoint(itemPtr, c);
    }
    // The rightmost, top, leftmost and bottom points, in the order of 0, 90, 180 and 270 degrees,
    // so that index i matches the angle 90 * i tested below.
    double extremes[4][2] = {{b[2], cy}, {cx, b[1]}, {b[0], cy}, {cx, b[3]}};
    for (int i = 0; i < 4; i++) {
        if (AngleInRange(arcPtr, 90.0 * i)) {
            GvIncludePoint(itemPtr, extremes[i]);
        }
    }
    // Room for half the line width plus a margin for rounding: width 1 grows the area by 2 on each
    // side, width 5 by 4. Without an outline one pixel is enough.
    int grow = (arcPtr->outline.gc == None)
                   ? 1
                   : (int)((EffectiveWidth(canvas, arcPtr) + 1.0) / 2.0 + 1.0);
    itemPtr->x1 -= grow;
    itemPtr->y1 -= grow;
    itemPtr->x2 += grow;
    itemPtr->y2 += grow;
}

GV_LOCAL int ArcCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                       Tcl_Obj *const objv[])
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    int set;
    // Only when set comes back nonzero has the box been changed, so a mere query of the
    // coordinates leaves the derived values alone.
    if (GvBoxCoords(interp, canvas, objc, objv, arcPtr->bbox, "4", &set) != TCL_OK) {
        return TCL_ERROR;
    }
    if (set) {
        ComputeArcBbox(canvas, arcPtr);
    }
    return TCL_OK;
}

GV_LOCAL int ConfigureArc(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                          Tcl_Obj *const objv[], int flags)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    Gv_Window gvwin = canvas->window;
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, objc, (const char **)objv, (char *)arcPtr,
                           flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Outline *o = &arcPtr->outline;
    // Marks the item as one whose look changes when it becomes the current item. The flag is
    // cleared again when the last active option is removed.
    if (o->activeWidth > o->width || o->activeDash.number != 0 || o->activeColor != NULL ||
        o->activeStipple != None || arcPtr->fill.activeColor != NULL ||
        arcPtr->fill.activeStipple != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    // The cast drops whole turns towards zero and the next step lifts a negative rest: 450 becomes
    // 90, and -90 becomes 270.
    arcPtr->start -= ((int)(arcPtr->start / 360.0)) * 360.0;
    if (arcPtr->start < 0) {
        arcPtr->start += 360.0;
    }
    // The extent loses whole turns but keeps its sign, which gives the direction: 450 becomes 90
    // and -450 becomes -90. A full 360 becomes 0.
    arcPtr->extent -= ((int)(arcPtr->extent / 360.0)) * 360.0;

    XGCValues gcValues;
    GC newGC = None;
    // A mask of 0 means that no outline is drawn, and o->gc then ends up None, which the rest of
    // the code takes as the sign of no outline.
    int mask = Gv_ConfigOutlineGC(&gcValues, canvas, itemPtr, o);
    if (mask) {
        // Butt caps end an open arc exactly at its angles. ArcToArea and the PostScript output
        // assume the same caps.
        gcValues.cap_style = CapButt;
        mask |= GCCapStyle;
        newGC = Gv_GetGC(gvwin, (unsigned long)mask, &gcValues);
    }
    if (o->gc != None) {
        Gv_FreeGC(canvas->display, o->gc);
    }
    o->gc = newGC;

    int state = GvItemState(canvas, itemPtr);
    if (state != GV_STATE_HIDDEN) {
        XColor *color;
        Pixmap stipple;
        GvShownFill(canvas, itemPtr, state, &arcPtr->fill, &color, &stipple);
        /* An open arc fills nothing. */
        gcValues.arc_mode = (arcPtr->style == CHORD_STYLE) ? ArcChord : ArcPieSlice;
        GvReplaceFillGC(canvas, &arcPtr->fillGC, (arcPtr->style != ARC_STYLE) ? color : NULL,
                        stipple, &gcValues, GCArcMode);
    }
    // Comes last because the area depends on the normalized angles, the style and whether an
    // outline GC exists.
    ComputeArcBbox(canvas, arcPtr);
    return TCL_OK;
}

// Also runs on an item that CreateArc could not finish, hence the test for None. Gv_FreeOptions
// goes by configSpecs, so a resource held outside that table, like fillGC, must be released here
// by hand.
GV_LOCAL void DeleteArc(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    Gv_DeleteOutline(display, &arcPtr->outline);
    if (arcPtr->fillGC != None) {
        Gv_FreeGC(display, arcPtr->fillGC);
        arcPtr->fillGC = None;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

GV_LOCAL void DisplayArc(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int, int,
                         int, int)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    short x1, y1, x2, y2;
    Gv_CanvasDrawableCoords(canvas, arcPtr->bbox[0], arcPtr->bbox[1], &x1, &y1);
    Gv_CanvasDrawableCoords(canvas, arcPtr->bbox[2], arcPtr->bbox[3], &x2, &y2);
    // Keeps the size at least 1 by 1. Without this a flat box would give a size of 0, and a
    // negative difference would turn into a huge unsigned one.
    if (x2 <= x1) {
        x2 = (short)(x1 + 1);
    }
    if (y2 <= y1) {
        y2 = (short)(y1 + 1);
    }
    // X takes arc angles in 64ths of a degree, counter-clockwise from 3 o'clock like the item's
    // own: 90 degrees become 5760.
    int start = (int)((64 * arcPtr->start) + 0.5);
    int extent = (int)((64 * arcPtr->extent) + 0.5);
    if (arcPtr->fillGC != None && extent != 0) {
        Gv_CanvasSetOffset(canvas, arcPtr->fillGC, &arcPtr->tsoffset);
        XFillArc(display, d, arcPtr->fillGC, x1, y1, (unsigned)(x2 - x1), (unsigned)(y2 - y1),
                 start, extent);
        // The stipple origin goes back to 0, 0 so that the offset set above does not carry over to
        // the next use of this GC.
        XSetTSOrigin(display, arcPtr->fillGC, 0, 0);
    }
    if (arcPtr->outline.gc != None) {
        // Switches the GC to the look of the current state. It is paired with Gv_ResetOutlineGC
        // below, and whatever draws the outline has to stay between the two.
        Gv_ChangeOutlineGC(canvas, itemPtr, &arcPtr->outline);
        if (extent != 0) {
            XDrawArc(display, d, arcPtr->outline.gc, x1, y1, (unsigned)(x2 - x1),
                     (unsigned)(y2 - y1), start, extent);
        }
        // The straight parts use the end points stored by ComputeArcBbox. They are drawn even when
        // the extent is 0, where the arc itself is skipped.
        short c1x, c1y, c2x, c2y;
        Gv_CanvasDrawableCoords(canvas, arcPtr->center1[0], arcPtr->center1[1], &c1x, &c1y);
        Gv_CanvasDrawableCoords(canvas, arcPtr->center2[0], arcPtr->center2[1], &c2x, &c2y);
        if (arcPtr->style == CHORD_STYLE) {
            XDrawLine(display, d, arcPtr->outline.gc, c1x, c1y, c2x, c2y);
        } else if (arcPtr->style == PIESLICE_STYLE) {
            short cx, cy;
            Gv_CanvasDrawableCoords(canvas, (arcPtr->bbox[0] + arcPtr->bbox[2]) / 2.0,
                                    (arcPtr->bbox[1] + arcPtr->bbox[3]) / 2.0, &cx, &cy);
            XDrawLine(display, d, arcPtr->outline.gc, cx, cy, c1x, c1y);
            XDrawLine(display, d, arcPtr->outline.gc, cx, cy, c2x, c2y);
        }
        Gv_ResetOutlineGC(canvas, itemPtr, &arcPtr->outline);
    }
}

/*
 * ArcShape --
 *	The arc's outline as points along the ellipse (and the centre for pie slices), closed
 *	for pie slices and chords. Returns the number of points in pts (room for 70 points).
 */
GV_LOCAL int ArcShape(GvArcItem *arcPtr, double *pts)
{
    double *b = arcPtr->bbox;
    double cx = (b[0] + b[2]) / 2.0, cy = (b[1] + b[3]) / 2.0;
    double rx = (b[2] - b[0]) / 2.0, ry = (b[3] - b[1]) / 2.0;
    int n = 0;
    const int steps = 64;
    // 64 steps give 65 points, from center1 to center2. With the centre and the closing point a
    // pie slice has 67, which fits the callers' arrays of 70; raising the steps means enlarging
    // those arrays.
    for (int i = 0; i <= steps; i++) {
        double a = -(arcPtr->start + arcPtr->extent * i / steps) * M_PI / 180.0;
        pts[2 * n] = cx + rx * cos(a);
        pts[2 * n + 1] = cy + ry * sin(a);
        n++;
    }
    if (arcPtr->style == PIESLICE_STYLE) {
        pts[2 * n] = cx;
        pts[2 * n + 1] = cy;
        n++;
    }
    // Repeating the first point makes the closing side an ordinary segment, so the callers walk n
    // - 1 segments without a special case.
    if (arcPtr->style != ARC_STYLE) {
        pts[2 * n] = pts[0];
        pts[2 * n + 1] = pts[1];
        n++;
    }
    return n;
}

/* Distance from a point: 0 inside a filled (or outline-less) slice or chord. */
GV_LOCAL double ArcToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    double pts[2 * 70];
    int n = ArcShape(arcPtr, pts);
    double width = (arcPtr->outline.gc != None) ? EffectiveWidth(canvas, arcPtr) : 0.0;
    // A shape with neither fill nor outline counts as filled, so it can still be hit by its
    // interior.
    int filled = (arcPtr->fillGC != None) || (arcPtr->outline.gc == None);
    double best = 1.0e36;
    if (arcPtr->style != ARC_STYLE && filled) {
        best = GvPolygonToPoint(pts, n, pointPtr);
        if (best <= 0.0) {
            return 0.0;
        }
    }
    for (int i = 0; i < n - 1; i++) {
        // Half the line width is taken off because the segments run along the middle of the
        // stroke: 5 units from the segment with width 4 is a distance of 3. Inside the stroke the
        // value goes negative and is returned as 0.
        double d = GvLineToPoint(pts + 2 * i, pts + 2 * i + 2, pointPtr) - width / 2.0;
        if (d < best) {
            best = d;
        }
    }
    return (best < 0.0) ? 0.0 : best;
}

/* -1, 0 or 1 against an area; an unfilled interior does not count. */
GV_LOCAL int ArcToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    double pts[2 * 70];
    int n = ArcShape(arcPtr, pts);
    int filled = (arcPtr->fillGC != None) || (arcPtr->outline.gc == None);
    int result;
    if (arcPtr->style != ARC_STYLE && filled) {
        result = GvPolygonToArea(pts, n, rectPtr);
    } else {
        // For a shape without interior the start point alone gives a first answer, inside or
        // outside. The outline test below then has to confirm it.
        result = ((pts[0] >= rectPtr[0]) && (pts[0] <= rectPtr[2]) && (pts[1] >= rectPtr[1]) &&
                  (pts[1] <= rectPtr[3]))
                     ? 1
                     : -1;
    }
    if (result != 0 && arcPtr->outline.gc != None) {
        double width = EffectiveWidth(canvas, arcPtr);
        // The stroke must agree with the first answer, or the item overlaps the area's edge. An
        // area lying wholly inside an unfilled slice gets -1 from both tests and so counts as
        // outside.
        if (GvThickPolyLineToArea(pts, n, width, CapButt, JoinMiter, rectPtr) != result) {
            result = 0;
        }
    }
    return result;
}

GV_LOCAL void ScaleArc(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                       double scaleX, double scaleY)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    double *b = arcPtr->bbox;
    b[0] = originX + scaleX * (b[0] - originX);
    b[1] = originY + scaleY * (b[1] - originY);
    b[2] = originX + scaleX * (b[2] - originX);
    b[3] = originY + scaleY * (b[3] - originY);
    // A negative scale leaves the corners in reverse order, and this call sorts them: x from 10 to
    // 30 scaled by -1 about 0 becomes -10 to -30, stored as -30 to -10.
    ComputeArcBbox(canvas, arcPtr);
}

GV_LOCAL void TranslateArc(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    arcPtr->bbox[0] += deltaX;
    arcPtr->bbox[1] += deltaY;
    arcPtr->bbox[2] += deltaX;
    arcPtr->bbox[3] += deltaY;
    // The end points and the redraw area are derived again from the moved box rather than shifted
    // on their own, so they cannot drift apart from it.
    ComputeArcBbox(canvas, arcPtr);
}

/* -style: empty (pieslice), or a prefix of arc, chord or pieslice. */
GV_LOCAL int StyleParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                            char *widgRec, int offset)
{
    int *stylePtr = (int *)(widgRec + offset);
    size_t length = (value != NULL) ? strlen(value) : 0;
    if (length == 0) {
        *stylePtr = PIESLICE_STYLE;
        return TCL_OK;
    }
    // Comparing only the length of the value accepts any abbreviation, such as "a" or "pie". A
    // longer word fails, since "arcs" is compared with the terminating null of "arc" at its fourth
    // character.
    if (strncmp(value, "arc", length) == 0) {
        *stylePtr = ARC_STYLE;
    } else if (strncmp(value, "chord", length) == 0) {
        *stylePtr = CHORD_STYLE;
    } else if (strncmp(value, "pieslice", length) == 0) {
        *stylePtr = PIESLICE_STYLE;
    } else {
        Tcl_AppendResult(interp, "bad -style option \"", value,
                         "\": must be arc, chord, or pieslice", (char *)NULL);
        *stylePtr = PIESLICE_STYLE;
        return TCL_ERROR;
    }
    return TCL_OK;
}

// Returns the full name even when the option was set by an abbreviation. The strings are
// constants, so freeProcPtr is set to NULL and nobody frees them.
GV_LOCAL const char *StylePrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                    Tcl_FreeProc **freeProcPtr)
{
    int style = *(int *)(widgRec + offset);
    *freeProcPtr = NULL;
    return (style == ARC_STYLE) ? "arc" : (style == CHORD_STYLE) ? "chord" : "pieslice";
}

/*
 * ArcToPostscript --
 *	Appends the arc's PostScript: the fill of a pie slice or chord, then the outline, whose
 *	straight parts (the chord, the pie slice's radii) belong to the same stroked path, as on
 *	the screen. Nothing in the prepass. TCL_ERROR when a colour or stipple fails.
 */
GV_LOCAL int ArcToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass)
{
    GvArcItem *arcPtr = (GvArcItem *)itemPtr;
    if (prepass) {
        return TCL_OK;
    }
    double y1 = Gv_CanvasPsY(canvas, arcPtr->bbox[1]);
    double y2 = Gv_CanvasPsY(canvas, arcPtr->bbox[3]);
    double ang1 = arcPtr->start, ang2 = arcPtr->start + arcPtr->extent;
    // PostScript's arc operator always runs counter-clockwise from the first angle to the second,
    // so a clockwise arc is given with its ends exchanged: start 90 with extent -45 is drawn from
    // 45 to 90.
    if (ang2 < ang1) {
        double t = ang1;
        ang1 = ang2;
        ang2 = t;
    }
    XColor *color = arcPtr->outline.color;
    if (canvas->currentItemPtr == itemPtr) {
        if (arcPtr->outline.activeColor != NULL) {
            color = arcPtr->outline.activeColor;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (arcPtr->outline.disabledColor != NULL) {
            color = arcPtr->outline.disabledColor;
        }
    }
    XColor *fillColor;
    Pixmap fillStipple;
    GvShownFill(canvas, itemPtr, GvItemState(canvas, itemPtr), &arcPtr->fill, &fillColor,
                &fillStipple);
    char matrix[300], buf[300];
    // Maps the unit circle onto the ellipse. The old matrix stays on the PostScript stack until
    // setmatrix brings it back after the path is built, so the stroke is not stretched along with
    // the ellipse. PostScript's y grows upwards, hence the height y1 - y2.
    snprintf(matrix, sizeof(matrix),
             "matrix currentmatrix\n%.15g %.15g translate %.15g %.15g scale\n",
             (arcPtr->bbox[0] + arcPtr->bbox[2]) / 2, (y1 + y2) / 2,
             (arcPtr->bbox[2] - arcPtr->bbox[0]) / 2, (y1 - y2) / 2);
    if (arcPtr->fillGC != None && fillColor != NULL && arcPtr->style != ARC_STYLE) {
        snprintf(buf, sizeof(buf),
                 (arcPtr->style == CHORD_STYLE)
                     ? "0 0 1 %.15g %.15g arc closepath\nsetmatrix\n"
                     : "0 0 moveto 0 0 1 %.15g %.15g arc closepath\nsetmatrix\n",
                 ang1, ang2);
        Tcl_AppendResult(interp, matrix, buf, (char *)NULL);
        if (Gv_CanvasPsColor(interp, canvas, fillColor) != TCL_OK) {
            return TCL_ERROR;
        }
        // A stipple is painted through a clip to the shape. That clip would also cut the outline,
        // so grestore drops it and gsave opens a new state; this relies on the surrounding output
        // having a gsave in force.
        if (fillStipple != None) {
            Tcl_AppendResult(interp, "clip ", (char *)NULL);
            if (Gv_CanvasPsStipple(interp, canvas, fillStipple) != TCL_OK) {
                return TCL_ERROR;
            }
            if (arcPtr->outline.gc != None) {
                Tcl_AppendResult(interp, "grestore gsave\n", (char *)NULL);
            }
        } else {
            Tcl_AppendResult(interp, "fill\n", (char *)NULL);
        }
    }
    if (arcPtr->outline.gc != None && color != NULL) {
        // Starting at the centre makes arc add the first radius and closepath the second; without
        // the moveto, closepath draws the chord. All three forms take exactly two doubles, as the
        // snprintf below requires.
        const char *form = (arcPtr->style == CHORD_STYLE) ? "0 0 1 %.15g %.15g arc closepath"
                           : (arcPtr->style == PIESLICE_STYLE)
                               ? "0 0 moveto 0 0 1 %.15g %.15g arc closepath"
                               : "0 0 1 %.15g %.15g arc";
        snprintf(buf, sizeof(buf), form, ang1, ang2);
        Tcl_AppendResult(interp, matrix, buf, "\nsetmatrix\n0 setlinecap\n", (char *)NULL);
        if (Gv_CanvasPsOutline(canvas, itemPtr, &arcPtr->outline) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}
