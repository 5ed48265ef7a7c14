/*
 * gvCanvPoly.cpp --
 *
 *	The "polygon" canvas item type: a closed shape with a fill and an optional outline, which
 *	may be smoothed. The coordinates are kept closed: a closing point is added when the given
 *	list does not end where it starts.
 */
#include "gvCanvas.h"
#include <math.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

/*
 * GvPolygonItem: one polygon. Allocated by the canvas (the header zeroed), filled by
 * CreatePolygon; DeletePolygon releases the coordinates, GCs and options before the canvas
 * frees it. coordPtr NULL: no points.
 */
typedef struct GvPolygonItem {
    // Must stay the first member: the canvas hands the item functions a Gv_Item pointer and they
    // cast it straight to GvPolygonItem.
    Gv_Item header;
    Gv_Outline outline;
    int numPoints;       /* includes the closing point */
    int pointsAllocated; /* capacity of coordPtr in points */
    double *coordPtr;    /* owned */
    int joinStyle;
    GvOffsetSpec tsoffset;
    GvItemFill fill;
    // None means the interior is not painted. DisplayPolygon and PolygonToArea test this GC, not
    // the fill colour, to decide whether the polygon is filled.
    GC fillGC;
    // NULL draws straight edges between the coordinates. Smoothed points are not stored;
    // PolyPoints computes them afresh when they are needed, so changing the coordinates leaves
    // nothing stale.
    const Gv_SmoothMethod *smooth;
    // ConfigurePolygon clamps this to 1 .. 100.
    int splineSteps;
    // Kept at exactly 0 or 1 because it is subtracted from numPoints to get the number of points
    // the user gave. For 0 0 10 0 10 10 four points are stored with autoClosed 1, and 2 * (4 - 1)
    // = 6 numbers are reported back. A list that already ends at its start keeps 0 and is reported
    // whole.
    int autoClosed; /* the closing point was added by the item */
} GvPolygonItem;

// The option table stores field positions as int, so the size_t from offsetof is cast here.
#define OFF(f) ((int)offsetof(GvPolygonItem, f))
#define NODEF GV_CFG_DONT_SET_DEFAULT
#define NULLOK GV_CFG_NULL_OK

// Maps each option to its field. The defaults of NODEF entries are not written by the option code,
// so CreatePolygon and Gv_CreateOutline have to set those fields first; keep both in step, as with
// "round" and JoinRound, or "12" and splineSteps. NULLOK lets an empty value clear a colour,
// stipple or dash.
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
    {GV_CFG_COLOR, "-fill", NULL, NULL, "black", OFF(fill.color), NULLOK, NULL},
    {GV_CFG_JOIN_STYLE, "-joinstyle", NULL, NULL, "round", OFF(joinStyle), NODEF, NULL},
    {GV_CFG_CUSTOM, "-offset", NULL, NULL, "0,0", OFF(tsoffset), 0, &gvCanvasOffsetOption},
    {GV_CFG_COLOR, "-outline", NULL, NULL, NULL, OFF(outline.color), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-outlineoffset", NULL, NULL, "0,0", OFF(outline.tsoffset), 0,
     &gvCanvasOffsetOption},
    {GV_CFG_BITMAP, "-outlinestipple", NULL, NULL, NULL, OFF(outline.stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-smooth", NULL, NULL, "0", OFF(smooth), NODEF, &gvCanvasSmoothOption},
    {GV_CFG_INT, "-splinesteps", NULL, NULL, "12", OFF(splineSteps), NODEF, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_BITMAP, "-stipple", NULL, NULL, NULL, OFF(fill.stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_CUSTOM, "-width", NULL, NULL, "1.0", OFF(outline.width), NODEF, &gvCanvasPixelOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

// Declared ahead because gvPolygonType below takes the addresses of these functions before they
// are defined.
GV_LOCAL int CreatePolygon(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[]);
GV_LOCAL int ConfigurePolygon(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                              Tcl_Obj *const objv[], int flags);
GV_LOCAL int PolygonCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[]);
GV_LOCAL void DeletePolygon(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayPolygon(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                             int x, int y, int width, int height);
GV_LOCAL double PolygonToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL int PolygonToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr);
GV_LOCAL void ScalePolygon(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                           double scaleX, double scaleY);
GV_LOCAL void TranslatePolygon(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int PolygonToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                 int prepass);
GV_LOCAL int GetPolygonIndex(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, Tcl_Obj *obj,
                             int *indexPtr);
GV_LOCAL void PolygonInsert(Gv_Canvas canvas, Gv_Item *itemPtr, int beforeThis, Tcl_Obj *obj);
GV_LOCAL void PolygonDeleteCoords(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last);

// The entries are positional and must follow the field order of Gv_ItemType; NULL marks operations
// that polygons do not provide. The size tells the canvas how much to allocate for the whole item,
// not just its header.
Gv_ItemType gvPolygonType = {
    "polygon",
    (int)sizeof(GvPolygonItem),
    CreatePolygon,
    configSpecs,
    ConfigurePolygon,
    PolygonCoords,
    DeletePolygon,
    DisplayPolygon,
    GV_TYPE_OBJS,
    PolygonToPoint,
    PolygonToArea,
    PolygonToPostscript,
    ScalePolygon,
    TranslatePolygon,
    GetPolygonIndex,
    NULL,
    NULL,
    PolygonInsert,
    PolygonDeleteCoords,
    NULL,
};

// Sets the item's own fields before anything can fail, because the error path runs DeletePolygon,
// which looks at coordPtr and fillGC. The leading i arguments go to PolygonCoords and the rest to
// ConfigurePolygon, which computes the box again once the outline GC exists.
GV_LOCAL int CreatePolygon(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[])
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    Gv_CreateOutline(&polyPtr->outline);
    polyPtr->numPoints = 0;
    polyPtr->pointsAllocated = 0;
    polyPtr->coordPtr = NULL;
    polyPtr->joinStyle = JoinRound;
    memset(&polyPtr->tsoffset, 0, sizeof(GvOffsetSpec));
    polyPtr->fill.color = polyPtr->fill.activeColor = polyPtr->fill.disabledColor = NULL;
    polyPtr->fill.stipple = polyPtr->fill.activeStipple = polyPtr->fill.disabledStipple = None;
    polyPtr->fillGC = None;
    polyPtr->smooth = NULL;
    polyPtr->splineSteps = 12;
    polyPtr->autoClosed = 0;

    int i = GvLeadingCoords(objc, objv);
    // The i > 0 test matters: with no arguments PolygonCoords would report the coordinates instead
    // of setting them.
    if (i > 0 && PolygonCoords(interp, canvas, itemPtr, i, objv) != TCL_OK) {
        goto error;
    }
    if (ConfigurePolygon(interp, canvas, itemPtr, objc - i, objv + i, 0) == TCL_OK) {
        return TCL_OK;
    }
error:
    // Releases what the item holds but not the item structure, which the canvas frees.
    DeletePolygon(canvas, itemPtr, canvas->display);
    return TCL_ERROR;
}

/*
 * PolyPoints --
 *	The points drawn and tested: the smoothed ones (an array the caller frees, *allocatedPtr
 *	1) or the coordinates.
 */
GV_LOCAL int PolyPoints(Gv_Canvas canvas, GvPolygonItem *polyPtr, double **pointsPtr,
                        int *allocatedPtr)
{
    *allocatedPtr = 0;
    // Two stored points or fewer give no curve to smooth, so they are returned as they are.
    if (polyPtr->smooth != NULL && polyPtr->numPoints > 2) {
        int bound = polyPtr->smooth->coordProc(canvas, polyPtr->coordPtr, polyPtr->numPoints,
                                               polyPtr->splineSteps, NULL, NULL);
        // The first coordProc call, without an output array, gives an upper bound on the point
        // count; the second fills the array and returns the count really used. The extra point
        // leaves room to close the outline.
        double *pts = (double *)Tcl_Alloc((unsigned)(2 * (bound + 1) * sizeof(double)));
        int n = polyPtr->smooth->coordProc(canvas, polyPtr->coordPtr, polyPtr->numPoints,
                                           polyPtr->splineSteps, NULL, pts);
        /* Close the smoothed outline. */
        if (n > 0 && (pts[0] != pts[2 * n - 2] || pts[1] != pts[2 * n - 1])) {
            pts[2 * n] = pts[0];
            pts[2 * n + 1] = pts[1];
            n++;
        }
        *pointsPtr = pts;
        *allocatedPtr = 1;
        // The array now belongs to the caller, who must free it when *allocatedPtr is 1. In the
        // unsmoothed case below the result is the item's own coordPtr and must not be freed.
        return n;
    }
    *pointsPtr = polyPtr->coordPtr;
    return polyPtr->numPoints;
}

/* Recomputes the polygon's box. */
GV_LOCAL void ComputePolygonBbox(Gv_Canvas canvas, GvPolygonItem *polyPtr)
{
    Gv_Item *itemPtr = &polyPtr->header;
    // A polygon without points, or a hidden one, gets -1 in all four fields instead of a real box.
    if (polyPtr->numPoints < 1 || GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN) {
        itemPtr->x1 = itemPtr->y1 = itemPtr->x2 = itemPtr->y2 = -1;
        return;
    }
    double *c = polyPtr->coordPtr;
    // The box starts at the first point, truncated to int, and grows over the other stored points.
    // These are the coordinates as given, not the smoothed curve.
    itemPtr->x1 = itemPtr->x2 = (int)c[0];
    itemPtr->y1 = itemPtr->y2 = (int)c[1];
    for (int i = 1; i < polyPtr->numPoints; i++) {
        GvIncludePoint(itemPtr, c + 2 * i);
    }
    // The outline allowance depends on outline.gc, so ConfigurePolygon has to replace the GC
    // before it calls here.
    if (polyPtr->outline.gc != None) {
        double width = GvOutlineWidth(canvas, &polyPtr->header, &polyPtr->outline);
        // Half the line width, rounded to the nearest integer in an approximate way: width 1 gives
        // (int)1.25 = 1 and width 4 gives (int)2.75 = 2.
        int bloat = (int)((width + 1.5) / 2.0);
        itemPtr->x1 -= bloat;
        itemPtr->y1 -= bloat;
        itemPtr->x2 += bloat;
        itemPtr->y2 += bloat;
        // Sharp miter corners reach further out than half the width, so their tips are added one
        // by one. Three stored points are just a line drawn there and back, with no real corner.
        if (polyPtr->joinStyle == JoinMiter && polyPtr->numPoints > 3) {
            int n = polyPtr->numPoints;
            double miter[4];
            // The join at the first vertex needs the edge that arrives there. As the last point
            // repeats the first, the neighbour before it is the last but one, at c + 2 * n - 4.
            // The loop below then handles vertices 1 .. n - 2.
            if (GvGetMiterPoints(c + 2 * n - 4, c, c + 2, width, miter, miter + 2)) {
                GvIncludePoint(itemPtr, miter);
                GvIncludePoint(itemPtr, miter + 2);
            }
            for (int i = 1; i < n - 1; i++) {
                if (GvGetMiterPoints(c + 2 * (i - 1), c + 2 * i, c + 2 * (i + 1), width, miter,
                                     miter + 2)) {
                    GvIncludePoint(itemPtr, miter);
                    GvIncludePoint(itemPtr, miter + 2);
                }
            }
        }
    }
    // One more pixel on each side covers rounding when the coordinates are turned into pixels.
    itemPtr->x1 -= 1;
    itemPtr->y1 -= 1;
    itemPtr->x2 += 1;
    itemPtr->y2 += 1;
}

/* No arguments: the given coordinates. Otherwise sets them (closing the polygon). */
GV_LOCAL int PolygonCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[])
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    if (objc == 0) {
        Tcl_Obj *obj = Tcl_NewListObj(0, NULL);
        // The closing point added by the item is left out, so the user gets back the list that was
        // given.
        int n = 2 * (polyPtr->numPoints - polyPtr->autoClosed);
        for (int i = 0; i < n; i++) {
            Tcl_ListObjAppendElement(NULL, obj, Tcl_NewDoubleObj(polyPtr->coordPtr[i]));
        }
        Tcl_SetObjResult(interp, obj);
        return TCL_OK;
    }
    // A single argument is taken as a list holding all the coordinates; objc and objv are
    // redirected to its elements, and the code below treats both forms alike.
    if (objc == 1) {
        if (Tcl_ListObjGetElements(interp, objv[0], &objc, (Tcl_Obj ***)&objv) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    if (objc & 1) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("odd number of coordinates specified for polygon", -1));
        return TCL_ERROR;
    }
    // Two extra slots leave room for a closing point. The numbers go into a new array first, so a
    // bad coordinate returns TCL_ERROR with the old polygon untouched.
    double *coords = (double *)Tcl_Alloc((unsigned)(sizeof(double) * (objc + 2)));
    for (int i = 0; i < objc; i++) {
        if (Gv_CanvasGetCoordFromObj(interp, canvas, objv[i], &coords[i]) != TCL_OK) {
            Tcl_Free((char *)coords);
            return TCL_ERROR;
        }
    }
    int numPoints = objc / 2;
    polyPtr->autoClosed = 0;
    // A single point is not closed. Two different points become three stored ones, so numPoints is
    // 2 exactly when two equal points were given; the area test and the PostScript code treat that
    // case as a dot.
    if (objc > 2 && (coords[objc - 2] != coords[0] || coords[objc - 1] != coords[1])) {
        coords[objc] = coords[0];
        coords[objc + 1] = coords[1];
        numPoints++;
        polyPtr->autoClosed = 1;
    }
    if (polyPtr->coordPtr != NULL) {
        Tcl_Free((char *)polyPtr->coordPtr);
    }
    polyPtr->coordPtr = coords;
    polyPtr->numPoints = numPoints;
    polyPtr->pointsAllocated = objc / 2 + 1;
    ComputePolygonBbox(canvas, polyPtr);
    return TCL_OK;
}

// Applies the options, then derives from them the state flag, both GCs, the clamped step count and
// finally the box. The order matters, since the box reads outline.gc. If an option is rejected,
// none of the derived values are changed.
GV_LOCAL int ConfigurePolygon(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                              Tcl_Obj *const objv[], int flags)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    Gv_Window gvwin = canvas->window;
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, objc, (const char **)objv, (char *)polyPtr,
                           flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Outline *o = &polyPtr->outline;
    // The flag records that the item may look different while it is the current one. An active
    // width counts only if it exceeds the normal width, so the defaults 0.0 and 1.0 do not set it.
    if (o->activeWidth > o->width || o->activeDash.number != 0 || o->activeColor != NULL ||
        o->activeStipple != None || polyPtr->fill.activeColor != NULL ||
        polyPtr->fill.activeStipple != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    int state = GvItemState(canvas, itemPtr);
    // A hidden item keeps the GCs it has; they are rebuilt when it is configured again in a
    // visible state.
    if (state != GV_STATE_HIDDEN) {
        XGCValues gcValues;
        GC newGC = None;
        // A mask of 0 means there is no outline to draw. newGC then stays None, which the drawing,
        // distance, area and box code all take as "no outline".
        int mask = Gv_ConfigOutlineGC(&gcValues, canvas, itemPtr, o);
        if (mask) {
            gcValues.cap_style = CapRound;
            gcValues.join_style = polyPtr->joinStyle;
            mask |= GCCapStyle | GCJoinStyle;
            newGC = Gv_GetGC(gvwin, (unsigned long)mask, &gcValues);
        }
        // The old GC is released only after the new one has been obtained, and the field is
        // replaced whether or not there is an outline now.
        if (o->gc != None) {
            Gv_FreeGC(canvas->display, o->gc);
        }
        o->gc = newGC;

        XColor *color;
        Pixmap stipple;
        // Picks the colour and stipple that apply to the current state; fillGC is then replaced to
        // match them.
        GvShownFill(canvas, itemPtr, state, &polyPtr->fill, &color, &stipple);
        GvReplaceFillGC(canvas, &polyPtr->fillGC, color, stipple, &gcValues, 0);
    }
    if (polyPtr->splineSteps < 1) {
        polyPtr->splineSteps = 1;
    } else if (polyPtr->splineSteps > 100) {
        polyPtr->splineSteps = 100;
    }
    ComputePolygonBbox(canvas, polyPtr);
    return TCL_OK;
}

// Also serves as the cleanup for a failed CreatePolygon, so it must cope with an item that has no
// coordinates or fill GC yet. Released fields are set back to NULL or None.
GV_LOCAL void DeletePolygon(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    Gv_DeleteOutline(display, &polyPtr->outline);
    if (polyPtr->coordPtr != NULL) {
        Tcl_Free((char *)polyPtr->coordPtr);
        polyPtr->coordPtr = NULL;
    }
    if (polyPtr->fillGC != None) {
        Gv_FreeGC(display, polyPtr->fillGC);
        polyPtr->fillGC = None;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

// Draws the whole polygon; the region arguments are not used. The stipple origin and the outline
// GC are changed for this item before drawing and put back afterwards, so a new early return must
// not be placed between those steps.
GV_LOCAL void DisplayPolygon(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int,
                             int, int, int)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    if ((polyPtr->fillGC == None && polyPtr->outline.gc == None) || polyPtr->numPoints < 1) {
        return;
    }
    if (polyPtr->fillGC != None) {
        Gv_CanvasSetOffset(canvas, polyPtr->fillGC, &polyPtr->tsoffset);
    }
    Gv_ChangeOutlineGC(canvas, itemPtr, &polyPtr->outline);
    // One point, or two equal ones, has no edges to draw and is shown as a dot as wide as the
    // outline.
    if (polyPtr->numPoints < 3) {
        short x, y;
        // Rounds the width to whole pixels, with a minimum of 1. Width 3 gives dot 3, so the arc
        // starts 1 pixel up and left of the point and its box is 4 pixels on a side.
        int dot = (int)(GvOutlineWidth(canvas, &polyPtr->header, &polyPtr->outline) + 0.5);
        if (dot < 1) {
            dot = 1;
        }
        Gv_CanvasDrawableCoords(canvas, polyPtr->coordPtr[0], polyPtr->coordPtr[1], &x, &y);
        // The dot uses the outline GC when there is one and otherwise the fill GC; the test at the
        // top ensures that one of them exists.
        GC gc = (polyPtr->outline.gc != None) ? polyPtr->outline.gc : polyPtr->fillGC;
        // X measures arc angles in 64ths of a degree, so 64 * 360 is the full circle.
        XFillArc(display, d, gc, x - dot / 2, y - dot / 2, (unsigned)dot + 1, (unsigned)dot + 1, 0,
                 64 * 360);
    } else {
        double *pts;
        int allocated;
        int n = PolyPoints(canvas, polyPtr, &pts, &allocated);
        GvFillPolygon(canvas, pts, n, display, d, polyPtr->fillGC, polyPtr->outline.gc);
        if (allocated) {
            Tcl_Free((char *)pts);
        }
    }
    // Undoes Gv_ChangeOutlineGC, so the active or disabled look does not stay in the GC for later
    // drawing.
    Gv_ResetOutlineGC(canvas, itemPtr, &polyPtr->outline);
    if (polyPtr->fillGC != None) {
        XSetTSOrigin(display, polyPtr->fillGC, 0, 0);
    }
}

/* The distance from a point to the edges of a polyline of width (round joins). */
GV_LOCAL double EdgesToPoint(double *c, int n, double width, double *pointPtr)
{
    double best = 1.0e36;
    for (int i = 0; i < n - 1; i++) {
        double poly[10];
        // Builds the edge's rectangle from two corners at each end. The ends are swapped between
        // the calls so that the corners run round the rectangle in order, and the first corner is
        // repeated to close it.
        GvGetButtPoints(c + 2 * i + 2, c + 2 * i, width, 0, poly, poly + 2);
        GvGetButtPoints(c + 2 * i, c + 2 * i + 2, width, 0, poly + 4, poly + 6);
        poly[8] = poly[0];
        poly[9] = poly[1];
        double dist = GvPolygonToPoint(poly, 5, pointPtr);
        if (dist <= 0.0) {
            return 0.0;
        }
        if (dist < best) {
            best = dist;
        }
        // A disc of half the width around the edge's start stands for the round join. With width
        // 4, a point 5 away from the vertex is at distance 3. The last point needs no disc of its
        // own, because on a closed line it is the first one again.
        dist = hypot(c[2 * i] - pointPtr[0], c[2 * i + 1] - pointPtr[1]) - width / 2.0;
        if (dist <= 0.0) {
            return 0.0;
        }
        if (dist < best) {
            best = dist;
        }
    }
    return best;
}

/* Distance from a point: 0 inside (filled or not), else to the outline. */
GV_LOCAL double PolygonToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    if (polyPtr->numPoints < 1) {
        return 1.0e36;
    }
    double width = GvOutlineWidth(canvas, &polyPtr->header, &polyPtr->outline);
    double *pts;
    int allocated;
    int n = PolyPoints(canvas, polyPtr, &pts, &allocated);
    double best;
    // A lone point has no edge to measure against, so the plain distance to it is taken.
    if (n == 1) {
        best = hypot(pts[0] - pointPtr[0], pts[1] - pointPtr[1]);
    } else {
        best = GvPolygonToPoint(pts, n, pointPtr);
    }
    // best is so far measured to the centre line of the outline. An inside point is already at 0
    // and needs no correction.
    if (best > 0.0 && polyPtr->outline.gc != None) {
        double radius = width / 2.0;
        // With round joins the outline reaches half the width beyond the centre line all the way
        // round, so subtracting the radius is enough: distance 5 with width 4 becomes 3, and
        // anything below 0 becomes 0.
        if (polyPtr->joinStyle == JoinRound) {
            best -= radius;
            if (best < 0) {
                best = 0;
            }
        }
        // Other join styles are measured against the thick edges themselves, and the smaller
        // distance wins. For lines of width 1 or less this step is skipped.
        if (best > 0 && width > 1 && n > 1) {
            double e = EdgesToPoint(pts, n, width, pointPtr);
            if (e < best) {
                best = e;
            }
        }
    }
    if (allocated) {
        Tcl_Free((char *)pts);
    }
    return best;
}

/* -1, 0 or 1 against an area; an unfilled interior does not count. */
GV_LOCAL int PolygonToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    if (polyPtr->numPoints < 2 || GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN) {
        return -1;
    }
    double width = GvOutlineWidth(canvas, &polyPtr->header, &polyPtr->outline);
    // Two equal points are tested as the round dot they are drawn as, a circle of the outline's
    // width centred on the point.
    if (polyPtr->numPoints == 2) {
        double r = width / 2.0;
        double oval[4] = {polyPtr->coordPtr[0] - r, polyPtr->coordPtr[1] - r,
                          polyPtr->coordPtr[0] + r, polyPtr->coordPtr[1] + r};
        return GvOvalToArea(oval, rectPtr);
    }
    double *pts;
    int allocated;
    int n = PolyPoints(canvas, polyPtr, &pts, &allocated);
    int result;
    if (polyPtr->fillGC != None) {
        result = GvPolygonToArea(pts, n, rectPtr);
    } else {
        // Without a fill only the outline counts, so the first point gives a provisional answer of
        // 1 (inside the area) or -1 (outside). The outline test below confirms it or turns it into
        // 0.
        result = ((pts[0] >= rectPtr[0]) && (pts[0] <= rectPtr[2]) && (pts[1] >= rectPtr[1]) &&
                  (pts[1] <= rectPtr[3]))
                     ? 1
                     : -1;
    }
    if (result != 0 && polyPtr->outline.gc != None) {
        double w = (width < 1.0) ? 1.0 : width;
        // The thick outline must give the same answer as the first test; any disagreement means
        // the item lies partly in the area. For example, a filled polygon wholly inside (1) whose
        // wide outline crosses the border (0) gives 0. Thin lines are tested as at least 1 wide.
        if (GvThickPolyLineToArea(pts, n, w, CapButt, polyPtr->joinStyle, rectPtr) != result) {
            result = 0;
        }
    }
    if (allocated) {
        Tcl_Free((char *)pts);
    }
    return result;
}

// The closing point is scaled along with the others, so it still equals the first and autoClosed
// stays valid. The outline width is not scaled.
GV_LOCAL void ScalePolygon(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                           double scaleX, double scaleY)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    GvScalePoints(polyPtr->coordPtr, polyPtr->numPoints, originX, originY, scaleX, scaleY);
    ComputePolygonBbox(canvas, polyPtr);
}

// Moves the closing point too, which keeps the polygon closed, and then recomputes the box.
GV_LOCAL void TranslatePolygon(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    GvTranslatePoints(polyPtr->coordPtr, polyPtr->numPoints, deltaX, deltaY);
    ComputePolygonBbox(canvas, polyPtr);
}

/* ---------------------------------------------------------------------------------------- */
/* Editing the coordinate list (the canvas's index, insert and dchars).                      */

/* end, @x,y (nearest given point) or an integer wrapped into the given coordinates. */
GV_LOCAL int GetPolygonIndex(Tcl_Interp *interp, Gv_Canvas, Gv_Item *itemPtr, Tcl_Obj *obj,
                             int *indexPtr)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    // Counts numbers, not points, and leaves out a closing point added by the item. Indices
    // therefore refer to the list the user sees.
    int n = 2 * (polyPtr->numPoints - polyPtr->autoClosed);
    int length;
    const char *string = Tcl_GetStringFromObj(obj, &length);
    // Compares only as many characters as were typed, so "e" and "en" are accepted too.
    if (string[0] == 'e' && strncmp(string, "end", (size_t)length) == 0) {
        *indexPtr = n;
        return TCL_OK;
    }
    if (string[0] == '@') {
        char *end;
        double x = strtod(string + 1, &end);
        if (end != string + 1 && *end == ',') {
            const char *p = end + 1;
            double y = strtod(p, &end);
            if (end != p && *end == '\0') {
                double best = 1.0e36;
                *indexPtr = 0;
                // The last stored point is skipped because it repeats the first; the result is the
                // position of the point's x, which is always even.
                for (int i = 0; i < polyPtr->numPoints - 1; i++) {
                    double d =
                        hypot(polyPtr->coordPtr[2 * i] - x, polyPtr->coordPtr[2 * i + 1] - y);
                    if (d < best) {
                        best = d;
                        *indexPtr = 2 * i;
                    }
                }
                return TCL_OK;
            }
        }
    } else if (string[0] != 'e' && Tcl_GetIntFromObj(NULL, obj, indexPtr) == TCL_OK) {
        // Clears the low bit so that the index names an x coordinate: 5 becomes 4 and -1 becomes
        // -2.
        int v = *indexPtr & -2;
        if (n == 0) {
            *indexPtr = 0;
        } else if (v > 0) {
            *indexPtr = ((v - 2) % n) + 2;
        } else {
            *indexPtr = -((-v) % n);
        }
        return TCL_OK;
    }
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad index \"", string, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* Replaces the coordinates by count given numbers, closing them again. */
GV_LOCAL void SetPolygonPoints(Gv_Canvas canvas, GvPolygonItem *polyPtr, double *given, int count)
{
    // Copies the numbers, with two slots spare for the closing point, so the caller keeps
    // ownership of given and frees it. The old array is freed only after the copy is made.
    double *coords = (double *)Tcl_Alloc((unsigned)((count + 2) * sizeof(double)));
    memcpy(coords, given, (size_t)count * sizeof(double));
    int numPoints = count / 2;
    polyPtr->autoClosed = 0;
    // Closure is decided anew from the edited list, because an edit may have changed its first or
    // last point.
    if (count > 2 && (coords[count - 2] != coords[0] || coords[count - 1] != coords[1])) {
        coords[count] = coords[0];
        coords[count + 1] = coords[1];
        numPoints++;
        polyPtr->autoClosed = 1;
    }
    if (polyPtr->coordPtr != NULL) {
        Tcl_Free((char *)polyPtr->coordPtr);
    }
    // An empty list is stored as a NULL pointer with numPoints 0, the form the rest of the item
    // expects for "no points".
    polyPtr->coordPtr = (count > 0) ? coords : NULL;
    if (count == 0) {
        Tcl_Free((char *)coords);
    }
    polyPtr->numPoints = numPoints;
    polyPtr->pointsAllocated = count / 2 + 1;
    ComputePolygonBbox(canvas, polyPtr);
}

/* Inserts coordinates before an index (wrapped into the given coordinates). */
GV_LOCAL void PolygonInsert(Gv_Canvas canvas, Gv_Item *itemPtr, int beforeThis, Tcl_Obj *obj)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    Tcl_Interp *interp = canvas->interp;
    int objc;
    Tcl_Obj **objv;
    // An empty list, an odd number of values or something that is not a list leaves the polygon
    // unchanged. No status is returned, so the error message is cleared as well.
    if (Tcl_ListObjGetElements(interp, obj, &objc, &objv) != TCL_OK || objc == 0 || (objc & 1)) {
        Tcl_ResetResult(interp);
        return;
    }
    int length = 2 * (polyPtr->numPoints - polyPtr->autoClosed);
    // An index equal to length is left alone here, since it means appending at the end. For an
    // empty polygon GetPolygonIndex gives 0 and neither loop runs.
    while (beforeThis > length) {
        beforeThis -= length;
    }
    while (beforeThis < 0) {
        beforeThis += length;
    }
    double *coords = (double *)Tcl_Alloc((unsigned)((length + objc) * sizeof(double)));
    for (int i = 0; i < objc; i++) {
        // The new numbers are parsed straight into their final place, before the old ones are
        // copied around them, so a bad number can drop the buffer without touching the item.
        // Inserting 2 numbers at 2 into 6 puts them at 2 .. 3 and moves the old 2 .. 5 to 4 .. 7.
        if (Tcl_GetDoubleFromObj(interp, objv[i], &coords[beforeThis + i]) != TCL_OK) {
            Tcl_ResetResult(interp);
            Tcl_Free((char *)coords);
            return;
        }
    }
    if (beforeThis > 0) {
        memcpy(coords, polyPtr->coordPtr, (size_t)beforeThis * sizeof(double));
    }
    if (length > beforeThis) {
        memcpy(coords + beforeThis + objc, polyPtr->coordPtr + beforeThis,
               (size_t)(length - beforeThis) * sizeof(double));
    }
    SetPolygonPoints(canvas, polyPtr, coords, length + objc);
    Tcl_Free((char *)coords);
}

/* Deletes the points of the coordinates first .. last, wrapping past the end. */
GV_LOCAL void PolygonDeleteCoords(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    int length = 2 * (polyPtr->numPoints - polyPtr->autoClosed);
    if (length == 0) {
        return;
    }
    // Unlike in PolygonInsert, an index equal to length wraps to 0 here, as there is no coordinate
    // at that position to delete. This also applies to the value that "end" gives.
    while (first >= length) {
        first -= length;
    }
    while (first < 0) {
        first += length;
    }
    while (last >= length) {
        last -= length;
    }
    while (last < 0) {
        last += length;
    }
    // Both ends are moved down to an x coordinate, so whole points are removed and the count stays
    // even.
    first &= -2;
    last &= -2;
    // The count of numbers to remove, made positive when the range wraps. With length 6, first 4
    // and last 0 give -2 + 6 = 4: the third and first points go and numbers 2 .. 3 stay. First 4
    // and last 2 give 0 + 6 = 6, which is the whole polygon.
    int count = last + 2 - first;
    if (count <= 0) {
        count += length;
    }
    if (count >= length) {
        SetPolygonPoints(canvas, polyPtr, NULL, 0);
        return;
    }
    double *kept = (double *)Tcl_Alloc((unsigned)(length * sizeof(double)));
    int k = 0;
    if (last >= first) {
        for (int i = 0; i < length; i++) {
            // last is the x of the last deleted point, so last + 1 is its y and goes as well.
            if (i < first || i > last + 1) {
                kept[k++] = polyPtr->coordPtr[i];
            }
        }
    } else {
        /* The range wraps: keep what lies strictly between last and first. */
        for (int i = last + 2; i < first; i++) {
            kept[k++] = polyPtr->coordPtr[i];
        }
    }
    SetPolygonPoints(canvas, polyPtr, kept, k);
    Tcl_Free((char *)kept);
}

/* Appends the polygon's path: smoothed curves when the method can write them, else its points. */
GV_LOCAL void PolygonPath(Tcl_Interp *interp, Gv_Canvas canvas, GvPolygonItem *polyPtr)
{
    // The method's own PostScript writer gets the unsmoothed coordinates. A method without one
    // falls back to straight edges between them.
    if (polyPtr->smooth != NULL && polyPtr->smooth->postscriptProc != NULL) {
        polyPtr->smooth->postscriptProc(interp, canvas, polyPtr->coordPtr, polyPtr->numPoints,
                                        polyPtr->splineSteps);
    } else {
        Gv_CanvasPsPath(interp, canvas, polyPtr->coordPtr, polyPtr->numPoints);
    }
}

/*
 * PolygonToPostscript --
 *	Appends the polygon's PostScript: a dot for a single point, else the fill (even-odd,
 *	solid or stippled) and the outline. Nothing in the prepass. TCL_ERROR when a colour or
 *	stipple fails.
 */
GV_LOCAL int PolygonToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                 int prepass)
{
    GvPolygonItem *polyPtr = (GvPolygonItem *)itemPtr;
    if (prepass || polyPtr->numPoints < 2 || polyPtr->coordPtr == NULL) {
        return TCL_OK;
    }
    double width = GvOutlineWidth(canvas, &polyPtr->header, &polyPtr->outline);
    XColor *color = polyPtr->outline.color;
    Pixmap stipple = polyPtr->outline.stipple;
    // The active look takes precedence over the disabled one. Each value replaces the normal one
    // only if it has been set.
    if (canvas->currentItemPtr == itemPtr) {
        if (polyPtr->outline.activeColor != NULL) {
            color = polyPtr->outline.activeColor;
        }
        if (polyPtr->outline.activeStipple != None) {
            stipple = polyPtr->outline.activeStipple;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (polyPtr->outline.disabledColor != NULL) {
            color = polyPtr->outline.disabledColor;
        }
        if (polyPtr->outline.disabledStipple != None) {
            stipple = polyPtr->outline.disabledStipple;
        }
    }
    XColor *fillColor;
    Pixmap fillStipple;
    GvShownFill(canvas, itemPtr, GvItemState(canvas, itemPtr), &polyPtr->fill, &fillColor,
                &fillStipple);
    // Two equal points become a filled circle in the outline colour; the fill colour plays no
    // part, so without an outline colour nothing is written.
    if (polyPtr->numPoints == 2) {
        if (color == NULL) {
            return TCL_OK;
        }
        char buf[300];
        // Draws a unit circle scaled to half the width, so width 6 gives radius 3. The matrix is
        // saved first and restored after the path is built, so the translation and scale do not
        // affect what follows.
        snprintf(buf, sizeof(buf),
                 "matrix currentmatrix\n%.15g %.15g translate %.15g %.15g scale 1 0 moveto 0 0 1 "
                 "0 360 arc\nsetmatrix\n",
                 polyPtr->coordPtr[0], Gv_CanvasPsY(canvas, polyPtr->coordPtr[1]), width / 2.0,
                 width / 2.0);
        Tcl_AppendResult(interp, buf, (char *)NULL);
        if (Gv_CanvasPsColor(interp, canvas, color) != TCL_OK) {
            return TCL_ERROR;
        }
        if (stipple != None) {
            Tcl_AppendResult(interp, "clip ", (char *)NULL);
            return Gv_CanvasPsStipple(interp, canvas, stipple);
        }
        Tcl_AppendResult(interp, "fill\n", (char *)NULL);
        return TCL_OK;
    }
    // Three stored points are a line there and back that encloses no area, so the fill is left
    // out.
    if (fillColor != NULL && polyPtr->numPoints > 3) {
        PolygonPath(interp, canvas, polyPtr);
        if (Gv_CanvasPsColor(interp, canvas, fillColor) != TCL_OK) {
            return TCL_ERROR;
        }
        if (fillStipple != None) {
            // The stipple is painted through a clip to the polygon's interior, using the even-odd
            // rule as the solid fill does.
            Tcl_AppendResult(interp, "eoclip ", (char *)NULL);
            if (Gv_CanvasPsStipple(interp, canvas, fillStipple) != TCL_OK) {
                return TCL_ERROR;
            }
            if (color != NULL) {
                // Removes the clip again; otherwise the outer half of the outline would be cut
                // off. The restore is followed by a new gsave so that the save and restore pairs
                // stay balanced.
                Tcl_AppendResult(interp, "grestore gsave\n", (char *)NULL);
            }
        } else {
            Tcl_AppendResult(interp, "eofill\n", (char *)NULL);
        }
    }
    if (color != NULL) {
        // The path is written a second time because filling uses up the current path in
        // PostScript.
        PolygonPath(interp, canvas, polyPtr);
        Tcl_AppendResult(interp,
                         (polyPtr->joinStyle == JoinRound)   ? "1"
                         : (polyPtr->joinStyle == JoinBevel) ? "2"
                                                             : "0",
                         " setlinejoin 1 setlinecap\n", (char *)NULL);
        if (Gv_CanvasPsOutline(canvas, itemPtr, &polyPtr->outline) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}
