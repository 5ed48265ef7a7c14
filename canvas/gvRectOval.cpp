/*
 * gvRectOval.cpp --
 *
 *	The "rectangle" and "oval" canvas item types: a box x1 y1 x2 y2 drawn as a rectangle or
 *	as the ellipse inscribed in it, with a fill and an outline. The two share one record and
 *	every procedure except the point and area tests.
 */
#include "gvCanvas.h"
#include <math.h>
#include <stddef.h>
#include <string.h>

/*
 * GvRectOvalItem: one rectangle or oval. Allocated by the canvas (the header zeroed), filled
 * by CreateRectOval; DeleteRectOval releases the GCs and options before the canvas frees it.
 * None/NULL members mean not set.
 */
typedef struct GvRectOvalItem {
    // The header must stay first. The canvas hands every procedure a Gv_Item pointer that is cast
    // straight to GvRectOvalItem, and the OFF offsets count from the same address.
    Gv_Item header;
    // outline.gc doubles as the test for a visible outline: it is None when the width is 0 or no
    // colour is set, and the drawing, box and hit-test code all check it.
    Gv_Outline outline;
    double bbox[4]; /* x1 y1 x2 y2 with x1 <= x2, y1 <= y2 */
    GvOffsetSpec tsoffset;
    GvItemFill fill;
    // None means nothing is filled. The hit tests read it too, to tell a solid item from a hollow
    // one.
    GC fillGC;
} GvRectOvalItem;

// Offsets are taken from the start of the whole record, so the record itself, not a member, must
// be the base passed to Gv_ConfigureWidget and Gv_FreeOptions.
#define OFF(f) ((int)offsetof(GvRectOvalItem, f))
#define NODEF GV_CFG_DONT_SET_DEFAULT
#define NULLOK GV_CFG_NULL_OK

/* The options, in listing order. */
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
    {GV_CFG_COLOR, "-fill", NULL, NULL, NULL, OFF(fill.color), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-offset", NULL, NULL, "0,0", OFF(tsoffset), NODEF, &gvCanvasOffsetOption},
    {GV_CFG_COLOR, "-outline", NULL, NULL, "black", OFF(outline.color), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-outlineoffset", NULL, NULL, "0,0", OFF(outline.tsoffset), NODEF,
     &gvCanvasOffsetOption},
    {GV_CFG_BITMAP, "-outlinestipple", NULL, NULL, NULL, OFF(outline.stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_BITMAP, "-stipple", NULL, NULL, NULL, OFF(fill.stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_CUSTOM, "-width", NULL, NULL, "1.0", OFF(outline.width), NODEF, &gvCanvasPixelOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

// Declared ahead because the two type records below are initialised with these addresses.
GV_LOCAL int CreateRectOval(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                            Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureRectOval(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                               Tcl_Obj *const objv[], int flags);
GV_LOCAL int RectOvalCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                            Tcl_Obj *const objv[]);
GV_LOCAL void DeleteRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                              int x, int y, int width, int height);
GV_LOCAL double RectToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL double OvalToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL int RectToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *areaPtr);
GV_LOCAL int OvalToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *areaPtr);
GV_LOCAL void ScaleRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                            double scaleX, double scaleY);
GV_LOCAL void TranslateRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int RectOvalToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                  int prepass);

// The entries are positional, so their order must match Gv_ItemType. The address of this record is
// also how DisplayRectOval and RectOvalToPostscript recognise a rectangle; an item with any other
// type pointer is drawn as an oval.
Gv_ItemType gvRectangleType = {
    "rectangle",
    (int)sizeof(GvRectOvalItem),
    CreateRectOval,
    configSpecs,
    ConfigureRectOval,
    RectOvalCoords,
    DeleteRectOval,
    DisplayRectOval,
    GV_TYPE_OBJS,
    RectToPoint,
    RectToArea,
    RectOvalToPostscript,
    ScaleRectOval,
    TranslateRectOval,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
};

// Must be kept in step with gvRectangleType: a shared procedure changed in one record has to be
// changed in the other. Only the name, OvalToPoint and OvalToArea differ.
Gv_ItemType gvOvalType = {
    "oval",
    (int)sizeof(GvRectOvalItem),
    CreateRectOval,
    configSpecs,
    ConfigureRectOval,
    RectOvalCoords,
    DeleteRectOval,
    DisplayRectOval,
    GV_TYPE_OBJS,
    OvalToPoint,
    OvalToArea,
    RectOvalToPostscript,
    ScaleRectOval,
    TranslateRectOval,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
};

/*
 * CreateRectOval --
 *	Reads the four coordinates (four words, or one list) and the options. Returns TCL_OK, or
 *	TCL_ERROR with everything the item held released.
 */
GV_LOCAL int CreateRectOval(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                            Tcl_Obj *const objv[])
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    // Everything DeleteRectOval may release is initialised before the first jump to error, so a
    // failure at any later step can go through the same cleanup.
    Gv_CreateOutline(&rectOvalPtr->outline);
    memset(&rectOvalPtr->tsoffset, 0, sizeof(GvOffsetSpec));
    rectOvalPtr->fill.color = rectOvalPtr->fill.activeColor = rectOvalPtr->fill.disabledColor =
        NULL;
    rectOvalPtr->fill.stipple = rectOvalPtr->fill.activeStipple =
        rectOvalPtr->fill.disabledStipple = None;
    rectOvalPtr->fillGC = None;
    memset(rectOvalPtr->bbox, 0, sizeof(rectOvalPtr->bbox));

    // i is the number of leading words that hold coordinates, negative on failure. For "10 10 50
    // 40 -fill red" it is 4, so RectOvalCoords gets four words and ConfigureRectOval gets the two
    // from objv[4]; with the coordinates as one list it is 1.
    int i = GvBoxCreateSplit(interp, canvas, itemPtr, objc, objv);
    if (i < 0) {
        goto error;
    }
    // The box computed in this call is provisional, since no outline GC has been built yet.
    // ConfigureRectOval computes it again.
    if (RectOvalCoords(interp, canvas, itemPtr, i, objv) != TCL_OK) {
        goto error;
    }
    if (ConfigureRectOval(interp, canvas, itemPtr, objc - i, objv + i, 0) == TCL_OK) {
        return TCL_OK;
    }
error:
    // Only what the item holds is released here; the record itself is left for the canvas to free.
    DeleteRectOval(canvas, itemPtr, canvas->display);
    return TCL_ERROR;
}

/* Recomputes the item's box from its coordinates, width and state. */
GV_LOCAL void ComputeRectOvalBbox(Gv_Canvas canvas, GvRectOvalItem *rectOvalPtr)
{
    // Must run after any change to the coordinates, the state, the outline widths or outline.gc,
    // since the result depends on all of them.
    Gv_Item *itemPtr = &rectOvalPtr->header;
    int state = GvItemState(canvas, itemPtr);
    if (state == GV_STATE_HIDDEN) {
        // A hidden item gets an empty box, and the return comes before the corners are sorted.
        // They are put in order by the next call made while the item is shown.
        itemPtr->x1 = itemPtr->y1 = itemPtr->x2 = itemPtr->y2 = -1;
        return;
    }
    double width = rectOvalPtr->outline.width;
    // The active width counts only when it is larger than the normal one, so its default of 0.0
    // changes nothing. The disabled width replaces the normal one whenever it is above 0, even if
    // smaller, but not while the item is the current one.
    if (canvas->currentItemPtr == itemPtr) {
        if (rectOvalPtr->outline.activeWidth > width) {
            width = rectOvalPtr->outline.activeWidth;
        }
    } else if (state == GV_STATE_DISABLED) {
        if (rectOvalPtr->outline.disabledWidth > 0) {
            width = rectOvalPtr->outline.disabledWidth;
        }
    }
    double *b = rectOvalPtr->bbox;
    // Puts the corners in order, as the hit tests and drawing code expect. Coordinates given as 50
    // 40 10 20 become 10 20 50 40; the stored values change, so reading them back gives the sorted
    // form.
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
    // Half the outline lies outside the coordinates. The cast applies before the division, so this
    // is integer division that rounds up for whole widths: 1 gives 2/2 = 1, 2 gives 3/2 = 1, 3
    // gives 4/2 = 2. Without an outline a margin of 1 is kept.
    int bloat = (rectOvalPtr->outline.gc == None) ? 1 : (int)(width + 1) / 2;
    // Rounds to the nearest integer with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    // A bare cast would truncate toward zero and shift negative coordinates differently from
    // positive ones.
    auto n = [](double v) { return (v >= 0) ? (int)(v + 0.5) : (int)(v - 0.5); };
    itemPtr->x1 = n(b[0]) - bloat;
    itemPtr->y1 = n(b[1]) - bloat;
    // The box is at least one unit wide and high before the margin, because DisplayRectOval draws
    // a flat item one pixel thick. With both x values at 10 and no outline, x1 is 9 and x2 is 12.
    itemPtr->x2 = n(fmax(b[2], b[0] + 1)) + bloat;
    itemPtr->y2 = n(fmax(b[3], b[1] + 1)) + bloat;
}

/*
 * RectOvalCoords --
 *	No arguments: the box as a list. One (a list of 4) or 4 arguments: sets the box.
 */
GV_LOCAL int RectOvalCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                            Tcl_Obj *const objv[])
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    int set;
    if (GvBoxCoords(interp, canvas, objc, objv, rectOvalPtr->bbox, "0 or 4", &set) != TCL_OK) {
        return TCL_ERROR;
    }
    // A plain query leaves set at 0 and the box needs no update.
    if (set) {
        ComputeRectOvalBbox(canvas, rectOvalPtr);
    }
    return TCL_OK;
}

/*
 * ConfigureRectOval --
 *	Applies options and rebuilds the outline and fill GCs and the box.
 */
GV_LOCAL int ConfigureRectOval(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                               Tcl_Obj *const objv[], int flags)
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    Gv_Window gvwin = canvas->window;
    // objv holds Tcl_Obj pointers; the cast only fits the parameter type, and GV_CFG_OBJS goes
    // with it to say so. A failure returns before the GCs and the box are touched.
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, objc, (const char **)objv,
                           (char *)rectOvalPtr, flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    // Read only after the options are applied, because -state may be among them.
    int state = GvItemState(canvas, itemPtr);
    Gv_Outline *o = &rectOvalPtr->outline;
    // Marks the item as looking different while it is the current one. The width test uses the
    // same "larger than normal" rule as ComputeRectOvalBbox, and the else branch clears the flag
    // once the last active option is removed.
    if (o->activeWidth > o->width || o->activeDash.number != 0 || o->activeColor != NULL ||
        o->activeStipple != None || rectOvalPtr->fill.activeColor != NULL ||
        rectOvalPtr->fill.activeStipple != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }

    XGCValues gcValues;
    GC newGC = None;
    int mask = Gv_ConfigOutlineGC(&gcValues, canvas, itemPtr, o);
    // newGC stays None for a zero width or a missing colour, which is how the rest of the code
    // learns that there is no outline.
    if (mask && o->width != 0 && o->color != NULL) {
        // Projecting caps extend line ends by half the line width, which shows on dashes. The mask
        // bit is needed too, since X ignores fields of gcValues that are not named in the mask.
        gcValues.cap_style = CapProjecting;
        mask |= GCCapStyle;
        newGC = Gv_GetGC(gvwin, (unsigned long)mask, &gcValues);
    }
    if (o->gc != None) {
        Gv_FreeGC(canvas->display, o->gc);
    }
    o->gc = newGC;

    // While the item is hidden the fill GC is left as it was; it is rebuilt by a later configure
    // that finds the item shown.
    if (state != GV_STATE_HIDDEN) {
        XColor *color;
        Pixmap stipple;
        GvShownFill(canvas, itemPtr, state, &rectOvalPtr->fill, &color, &stipple);
        GvReplaceFillGC(canvas, &rectOvalPtr->fillGC, color, stipple, &gcValues, 0);
    }
    // Has to come after o->gc is replaced, because the margin depends on whether there is an
    // outline GC.
    ComputeRectOvalBbox(canvas, rectOvalPtr);
    return TCL_OK;
}

/* Releases the GCs, dash blocks and option values. */
GV_LOCAL void DeleteRectOval(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    // Also serves as the cleanup for a failed CreateRectOval, so it must cope with an item whose
    // GCs were never built.
    Gv_DeleteOutline(display, &rectOvalPtr->outline);
    // fillGC has no entry in configSpecs, so Gv_FreeOptions does not cover it and it is released
    // by hand.
    if (rectOvalPtr->fillGC != None) {
        Gv_FreeGC(display, rectOvalPtr->fillGC);
        rectOvalPtr->fillGC = None;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

/* Draws the fill, then the outline, into the drawable. */
GV_LOCAL void DisplayRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int,
                              int, int, int)
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    short x1, y1, x2, y2;
    Gv_CanvasDrawableCoords(canvas, rectOvalPtr->bbox[0], rectOvalPtr->bbox[1], &x1, &y1);
    Gv_CanvasDrawableCoords(canvas, rectOvalPtr->bbox[2], rectOvalPtr->bbox[3], &x2, &y2);
    // X draws nothing for a fill of zero width, so a flat item is widened to one pixel. This also
    // keeps the unsigned casts below from turning a negative difference into a huge size.
    if (x2 <= x1) {
        x2 = (short)(x1 + 1);
    }
    if (y2 <= y1) {
        y2 = (short)(y1 + 1);
    }
    int isRect = (itemPtr->typePtr == &gvRectangleType);
    if (rectOvalPtr->fillGC != None) {
        // The stipple is worked out again here only to learn whether the pattern origin must be
        // set. The active stipple wins over the disabled one, and either wins over the normal one.
        Pixmap stipple = rectOvalPtr->fill.stipple;
        int state = GvItemState(canvas, itemPtr);
        if (canvas->currentItemPtr == itemPtr && rectOvalPtr->fill.activeStipple != None) {
            stipple = rectOvalPtr->fill.activeStipple;
        } else if (state == GV_STATE_DISABLED && rectOvalPtr->fill.disabledStipple != None) {
            stipple = rectOvalPtr->fill.disabledStipple;
        }
        if (stipple != None) {
            Gv_CanvasSetOffset(canvas, rectOvalPtr->fillGC, &rectOvalPtr->tsoffset);
        }
        if (isRect) {
            // X fills exactly x2 - x1 columns, while XDrawRectangle with the same size reaches one
            // further. For x from 10 to 50 the fill covers columns 10 to 49 and the outline runs
            // along 10 and 50.
            XFillRectangle(display, d, rectOvalPtr->fillGC, x1, y1, (unsigned)(x2 - x1),
                           (unsigned)(y2 - y1));
        } else {
            // X measures arc angles in 64ths of a degree, so 360 * 64 is the full ellipse.
            XFillArc(display, d, rectOvalPtr->fillGC, x1, y1, (unsigned)(x2 - x1),
                     (unsigned)(y2 - y1), 0, 360 * 64);
        }
        if (stipple != None) {
            // Puts the pattern origin back to zero so that the offset does not carry over to the
            // next use of this GC.
            XSetTSOrigin(display, rectOvalPtr->fillGC, 0, 0);
        }
    }
    if (rectOvalPtr->outline.gc != None) {
        // Adapts the outline GC to the item's current state for this drawing. It must be paired
        // with Gv_ResetOutlineGC below, so no return may be added between the two.
        Gv_ChangeOutlineGC(canvas, itemPtr, &rectOvalPtr->outline);
        if (isRect) {
            XDrawRectangle(display, d, rectOvalPtr->outline.gc, x1, y1, (unsigned)(x2 - x1),
                           (unsigned)(y2 - y1));
        } else {
            XDrawArc(display, d, rectOvalPtr->outline.gc, x1, y1, (unsigned)(x2 - x1),
                     (unsigned)(y2 - y1), 0, 360 * 64);
        }
        Gv_ResetOutlineGC(canvas, itemPtr, &rectOvalPtr->outline);
    }
}

/* Distance from a point to a rectangle (0 inside a filled one). */
GV_LOCAL double RectToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvRectOvalItem *rectPtr = (GvRectOvalItem *)itemPtr;
    double width = GvOutlineWidth(canvas, &rectPtr->header, &rectPtr->outline);
    double x1 = rectPtr->bbox[0], y1 = rectPtr->bbox[1];
    double x2 = rectPtr->bbox[2], y2 = rectPtr->bbox[3];
    // The outline is centred on the coordinates, so the outer edge lies half a width beyond them.
    if (rectPtr->outline.gc != None) {
        double inc = width / 2.0;
        x1 -= inc;
        y1 -= inc;
        x2 += inc;
        y2 += inc;
    }
    // The right and bottom edges are excluded here, but a point exactly on them still gets 0 from
    // the code after this block, as neither difference is set there.
    if ((pointPtr[0] >= x1) && (pointPtr[0] < x2) && (pointPtr[1] >= y1) && (pointPtr[1] < y2)) {
        // An item with neither fill nor outline counts as filled, so its inside is still at
        // distance 0.
        if ((rectPtr->fillGC != None) || (rectPtr->outline.gc == None)) {
            return 0.0;
        }
        // For a hollow rectangle, finds the nearest outer edge and subtracts the outline width to
        // get the distance to the inner edge. With corners 10 10 50 50 and width 2, the point
        // 30,15 is 6 from the outer edge at y = 9, so the result is 4.
        double xDiff = pointPtr[0] - x1;
        double tmp = x2 - pointPtr[0];
        if (tmp < xDiff) {
            xDiff = tmp;
        }
        double yDiff = pointPtr[1] - y1;
        tmp = y2 - pointPtr[1];
        if (tmp < yDiff) {
            yDiff = tmp;
        }
        if (yDiff < xDiff) {
            xDiff = yDiff;
        }
        xDiff -= width;
        // A negative value means the point lies on the outline itself.
        return (xDiff < 0.0) ? 0.0 : xDiff;
    }
    // For a point outside, an axis on which it lies within the rectangle contributes 0. With outer
    // edges at 9 and 51, the point 54,55 gives differences 3 and 4, so the distance is 5.
    double xDiff = 0, yDiff = 0;
    if (pointPtr[0] < x1) {
        xDiff = x1 - pointPtr[0];
    } else if (pointPtr[0] > x2) {
        xDiff = pointPtr[0] - x2;
    }
    if (pointPtr[1] < y1) {
        yDiff = y1 - pointPtr[1];
    } else if (pointPtr[1] > y2) {
        yDiff = pointPtr[1] - y2;
    }
    return hypot(xDiff, yDiff);
}

/* Distance from a point to an oval. */
GV_LOCAL double OvalToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvRectOvalItem *ovalPtr = (GvRectOvalItem *)itemPtr;
    double width = GvOutlineWidth(canvas, &ovalPtr->header, &ovalPtr->outline);
    int filled = ovalPtr->fillGC != None;
    // Without an outline the oval is treated as solid, even if it has no fill, as in RectToPoint.
    if (ovalPtr->outline.gc == None) {
        width = 0.0;
        filled = 1;
    }
    // Unlike RectToPoint, the coordinates are passed without widening; the outline is accounted
    // for through the width argument.
    return GvOvalToPoint(ovalPtr->bbox, width, filled, pointPtr);
}

/* -1, 0 or 1 for a rectangle item against an area. */
GV_LOCAL int RectToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *areaPtr)
{
    GvRectOvalItem *rectPtr = (GvRectOvalItem *)itemPtr;
    double halfWidth = GvOutlineWidth(canvas, &rectPtr->header, &rectPtr->outline) / 2.0;
    if (rectPtr->outline.gc == None) {
        halfWidth = 0.0;
    }
    double *b = rectPtr->bbox;
    // -1 means the area misses the item. Merely touching the outer edge counts as a miss.
    if ((areaPtr[2] <= (b[0] - halfWidth)) || (areaPtr[0] >= (b[2] + halfWidth)) ||
        (areaPtr[3] <= (b[1] - halfWidth)) || (areaPtr[1] >= (b[3] + halfWidth))) {
        return -1;
    }
    // A hollow rectangle is also missed by an area that fits inside its outline. With corners 10
    // 10 50 50 and width 2 the hollow runs from 11 to 49, so the area 20 20 30 30 gives -1; with a
    // fill the same area gives 0.
    if ((rectPtr->fillGC == None) && (rectPtr->outline.gc != None) &&
        (areaPtr[0] >= (b[0] + halfWidth)) && (areaPtr[1] >= (b[1] + halfWidth)) &&
        (areaPtr[2] <= (b[2] - halfWidth)) && (areaPtr[3] <= (b[3] - halfWidth))) {
        return -1;
    }
    // 1 means the area encloses the whole item, outline included. Whatever is left is a partial
    // overlap, 0.
    if ((areaPtr[0] <= (b[0] - halfWidth)) && (areaPtr[1] <= (b[1] - halfWidth)) &&
        (areaPtr[2] >= (b[2] + halfWidth)) && (areaPtr[3] >= (b[3] + halfWidth))) {
        return 1;
    }
    return 0;
}

/* -1, 0 or 1 for an oval item against an area. */
GV_LOCAL int OvalToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *areaPtr)
{
    GvRectOvalItem *ovalPtr = (GvRectOvalItem *)itemPtr;
    double halfWidth = GvOutlineWidth(canvas, &ovalPtr->header, &ovalPtr->outline) / 2.0;
    if (ovalPtr->outline.gc == None) {
        halfWidth = 0.0;
    }
    // The ellipse is grown to the outer edge of its outline before the test.
    double oval[4] = {ovalPtr->bbox[0] - halfWidth, ovalPtr->bbox[1] - halfWidth,
                      ovalPtr->bbox[2] + halfWidth, ovalPtr->bbox[3] + halfWidth};
    int result = GvOvalToArea(oval, areaPtr);
    // Only an overlap of a hollow, outlined oval needs the further check; any other result is
    // final.
    if ((result != 0) || (ovalPtr->outline.gc == None) || (ovalPtr->fillGC != None)) {
        return result;
    }
    /* An unfilled oval: a search area wholly inside the hollow misses it. */
    double centerX = (ovalPtr->bbox[0] + ovalPtr->bbox[2]) / 2.0;
    double centerY = (ovalPtr->bbox[1] + ovalPtr->bbox[3]) / 2.0;
    // Radii of the hollow, measured to the inner edge of the outline.
    double radX = (ovalPtr->bbox[2] - ovalPtr->bbox[0]) / 2.0 - halfWidth;
    double radY = (ovalPtr->bbox[3] - ovalPtr->bbox[1]) / 2.0 - halfWidth;
    // Bit 0 of corner picks the right x and bit 1 the bottom y, which gives all four corners. An
    // ellipse is convex, so if every corner is inside it the whole area is.
    for (int corner = 0; corner < 4; corner++) {
        double dx = ((corner & 1) ? areaPtr[2] : areaPtr[0]) - centerX;
        double dy = ((corner & 2) ? areaPtr[3] : areaPtr[1]) - centerY;
        // The outline is thick enough to leave no hollow, so the overlap stands. This also guards
        // the divisions below against zero.
        if (radX <= 0 || radY <= 0) {
            return 0;
        }
        dx /= radX;
        dy /= radY;
        // Dividing by the radii turns the ellipse into a unit circle. For the oval 0 0 100 60 with
        // width 2 the radii are 49 and 29; the area 40 20 60 40 has corners at about 0.20 and
        // 0.34, whose squares sum to about 0.16, so it lies in the hollow.
        if (dx * dx + dy * dy >= 1.0) {
            return 0;
        }
    }
    return -1;
}

// Scales both corners about the origin point and leaves the outline width alone. A negative factor
// reverses the corners: with origin 0 and scaleX -1, x values 10 and 50 become -10 and -50, which
// ComputeRectOvalBbox sorts back into -50 and -10.
GV_LOCAL void ScaleRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                            double scaleX, double scaleY)
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    double *b = rectOvalPtr->bbox;
    b[0] = originX + scaleX * (b[0] - originX);
    b[1] = originY + scaleY * (b[1] - originY);
    b[2] = originX + scaleX * (b[2] - originX);
    b[3] = originY + scaleY * (b[3] - originY);
    ComputeRectOvalBbox(canvas, rectOvalPtr);
}

GV_LOCAL void TranslateRectOval(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    rectOvalPtr->bbox[0] += deltaX;
    rectOvalPtr->bbox[1] += deltaY;
    rectOvalPtr->bbox[2] += deltaX;
    rectOvalPtr->bbox[3] += deltaY;
    ComputeRectOvalBbox(canvas, rectOvalPtr);
}

/*
 * RectOvalToPostscript --
 *	Appends the rectangle's or oval's PostScript: the fill (solid or stippled), then the
 *	outline. Nothing is written in the prepass. TCL_ERROR when a colour or stipple fails.
 */
GV_LOCAL int RectOvalToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                  int prepass)
{
    GvRectOvalItem *rectOvalPtr = (GvRectOvalItem *)itemPtr;
    if (prepass) {
        return TCL_OK;
    }
    // PostScript's y axis points up, so y1, the top edge, becomes the larger of the two values.
    double y1 = Gv_CanvasPsY(canvas, rectOvalPtr->bbox[1]);
    double y2 = Gv_CanvasPsY(canvas, rectOvalPtr->bbox[3]);
    char path[500];
    if (rectOvalPtr->header.typePtr == &gvRectangleType) {
        // Goes from the top left corner to the right, then down, as y2 - y1 is negative, then back
        // left; closepath adds the last side. Each number takes at most 22 characters, well within
        // the buffer.
        snprintf(path, sizeof(path),
                 "%.15g %.15g moveto %.15g 0 rlineto 0 %.15g rlineto %.15g 0 rlineto closepath\n",
                 rectOvalPtr->bbox[0], y1, rectOvalPtr->bbox[2] - rectOvalPtr->bbox[0], y2 - y1,
                 rectOvalPtr->bbox[0] - rectOvalPtr->bbox[2]);
    } else {
        // Draws a unit circle under a translated and scaled matrix; the oval 0 0 100 60 gets scale
        // factors 50 and 30. The old matrix is kept on the stack and restored before any stroking,
        // as otherwise the outline would be stretched along with the circle.
        snprintf(path, sizeof(path),
                 "matrix currentmatrix\n%.15g %.15g translate %.15g %.15g scale 1 0 moveto 0 0 1 0 "
                 "360 arc\nsetmatrix\n",
                 (rectOvalPtr->bbox[0] + rectOvalPtr->bbox[2]) / 2, (y1 + y2) / 2,
                 (rectOvalPtr->bbox[2] - rectOvalPtr->bbox[0]) / 2, (y1 - y2) / 2);
    }
    int state = GvItemState(canvas, itemPtr);
    // The same precedence as on screen: the active colour for the current item, otherwise the
    // disabled colour for a disabled one, each falling back to the normal colour when not set.
    XColor *color = rectOvalPtr->outline.color;
    if (canvas->currentItemPtr == itemPtr) {
        if (rectOvalPtr->outline.activeColor != NULL) {
            color = rectOvalPtr->outline.activeColor;
        }
    } else if (state == GV_STATE_DISABLED) {
        if (rectOvalPtr->outline.disabledColor != NULL) {
            color = rectOvalPtr->outline.disabledColor;
        }
    }
    XColor *fillColor;
    Pixmap fillStipple;
    GvShownFill(canvas, itemPtr, state, &rectOvalPtr->fill, &fillColor, &fillStipple);
    if (fillColor != NULL) {
        Tcl_AppendResult(interp, path, (char *)NULL);
        if (Gv_CanvasPsColor(interp, canvas, fillColor) != TCL_OK) {
            return TCL_ERROR;
        }
        if (fillStipple != None) {
            // The stipple is painted through the shape as a clip region.
            Tcl_AppendResult(interp, "clip ", (char *)NULL);
            if (Gv_CanvasPsStipple(interp, canvas, fillStipple) != TCL_OK) {
                return TCL_ERROR;
            }
            // The clip has to be dropped before the outline is stroked, or the half of it outside
            // the shape would be cut off. The new gsave keeps the save and restore calls balanced.
            if (color != NULL) {
                Tcl_AppendResult(interp, "grestore gsave\n", (char *)NULL);
            }
        } else {
            Tcl_AppendResult(interp, "fill\n", (char *)NULL);
        }
    }
    if (color != NULL) {
        // The path is written again because fill uses it up. Mitred joins keep the corners square,
        // and cap style 2 is the projecting cap that ConfigureRectOval chooses for the screen.
        Tcl_AppendResult(interp, path, "0 setlinejoin 2 setlinecap\n", (char *)NULL);
        if (Gv_CanvasPsOutline(canvas, itemPtr, &rectOvalPtr->outline) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}
