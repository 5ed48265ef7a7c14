/*
 * gvCanvLine.cpp --
 *
 *	The "line" canvas item type: an open polyline of any width with cap and join styles,
 *	arrowheads at either end, optional smoothing, dashes and stipples, and looks for the
 *	current and the disabled item.
 */
#include "gvCanvas.h"
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/*
 * GvLineItem: one line. Allocated by the canvas (the header zeroed), filled by CreateLine;
 * DeleteLine releases the coordinates, the GC and the options before the canvas frees it.
 * coordPtr is NULL while the line has no points.
 */
typedef struct GvLineItem {
    // Has to stay the first member, since the procedures here cast the Gv_Item pointer they get to
    // GvLineItem.
    Gv_Item header;
    // Holds the widths, colours, dashes and stipples for the normal, active and disabled looks,
    // and the shaft's GC. Ask GvOutlineWidth for the width to use, as outline.width is only the
    // normal one.
    Gv_Outline outline;
    Gv_Canvas canvas; /* the owning canvas (for the arrow shape's distances) */
    // coordPtr holds 2 * numPoints valid doubles. Test this count for an empty line: after
    // LineDeleteCoords removes every point it is 0 while the array is still allocated.
    int numPoints;
    // The ends stay as the user gave them, with or without arrowheads. The necks are only written
    // into the copies made by ShaftPoints and LineToPostscript, so reading the coordinates back
    // and recomputing the arrowheads both start from the true tips.
    double *coordPtr; /* x0 y0 x1 y1 ..., owned; the ends are the necks when arrows exist */
    int capStyle;
    int joinStyle;
    GC arrowGC; /* the line GC with width 0, for filling arrowheads */
    int arrow;  /* ARROW_* */
    // Distances measured from the tip: A back along the shaft to the notch, B back along the shaft
    // to the two outer corners. C is how far those corners stand out beyond the edge of the shaft.
    float arrowShapeA, arrowShapeB, arrowShapeC;
    // Derived from the points, the width in use and the shape; ConfigureArrows allocates, refills
    // or frees both arrays. A pointer that is not NULL is what tells the other procedures that
    // there is an arrowhead at that end.
    double *firstArrowPtr;         /* 6 points (tip first), owned, or NULL */
    double *lastArrowPtr;          /* 6 points (tip first), owned, or NULL */
    // The necks are meaningful only while the arrow pointer of the same end is not NULL; they are
    // not initialised before.
    double firstNeck[2];           /* where the shaft ends inside the first arrowhead */
    double lastNeck[2];            /* where the shaft ends inside the last arrowhead */
    const Gv_SmoothMethod *smooth; /* NULL: not smoothed */
    // ConfigureLine keeps this within 1 to 100.
    int splineSteps;
} GvLineItem;

// The values are bits, so ARROW_BOTH is ARROW_FIRST | ARROW_LAST and one test per end is enough.
// They are also the indexes of the names in ArrowParseProc and ArrowPrintProc, so the numbering
// and both tables have to change together.
#define ARROW_NONE 0
#define ARROW_FIRST 1
#define ARROW_LAST 2
#define ARROW_BOTH 3
// Five distinct corners and the tip repeated at the end to close the polygon.
#define PTS_IN_ARROW 6

GV_LOCAL int ArrowParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                            char *widgRec, int offset);
GV_LOCAL const char *ArrowPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                    Tcl_FreeProc **freeProcPtr);
GV_LOCAL int ArrowShapeParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                                 char *widgRec, int offset);
GV_LOCAL const char *ArrowShapePrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                         Tcl_FreeProc **freeProcPtr);
static Gv_CustomOptionProcs arrowOption = {ArrowParseProc, ArrowPrintProc, NULL};
// One option fills three fields: the table gives the offset of arrowShapeA, but both procedures
// ignore it and use the fields of GvLineItem directly.
static Gv_CustomOptionProcs arrowShapeOption = {ArrowShapeParseProc, ArrowShapePrintProc, NULL};

#define OFF(f) ((int)offsetof(GvLineItem, f))
#define NODEF GV_CFG_DONT_SET_DEFAULT
#define NULLOK GV_CFG_NULL_OK

/* The options, in listing order. */
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_CUSTOM, "-activedash", NULL, NULL, NULL, OFF(outline.activeDash), NULLOK,
     &gvCanvasDashOption},
    {GV_CFG_COLOR, "-activefill", NULL, NULL, NULL, OFF(outline.activeColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-activestipple", NULL, NULL, NULL, OFF(outline.activeStipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-activewidth", NULL, NULL, "0.0", OFF(outline.activeWidth), NODEF,
     &gvCanvasPixelOption},
    {GV_CFG_CUSTOM, "-arrow", NULL, NULL, "none", OFF(arrow), NODEF, &arrowOption},
    {GV_CFG_CUSTOM, "-arrowshape", NULL, NULL, "8 10 3", OFF(arrowShapeA), NODEF,
     &arrowShapeOption},
    {GV_CFG_CAP_STYLE, "-capstyle", NULL, NULL, "butt", OFF(capStyle), NODEF, NULL},
    {GV_CFG_COLOR, "-fill", NULL, NULL, "black", OFF(outline.color), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-dash", NULL, NULL, NULL, OFF(outline.dash), NULLOK, &gvCanvasDashOption},
    {GV_CFG_PIXELS, "-dashoffset", NULL, NULL, "0", OFF(outline.offset), NODEF, NULL},
    {GV_CFG_CUSTOM, "-disableddash", NULL, NULL, NULL, OFF(outline.disabledDash), NULLOK,
     &gvCanvasDashOption},
    {GV_CFG_COLOR, "-disabledfill", NULL, NULL, NULL, OFF(outline.disabledColor), NULLOK, NULL},
    {GV_CFG_BITMAP, "-disabledstipple", NULL, NULL, NULL, OFF(outline.disabledStipple), NULLOK,
     NULL},
    {GV_CFG_CUSTOM, "-disabledwidth", NULL, NULL, "0.0", OFF(outline.disabledWidth), NODEF,
     &gvCanvasPixelOption},
    {GV_CFG_JOIN_STYLE, "-joinstyle", NULL, NULL, "round", OFF(joinStyle), NODEF, NULL},
    {GV_CFG_CUSTOM, "-offset", NULL, NULL, "0,0", OFF(outline.tsoffset), NODEF,
     &gvCanvasOffsetOption},
    {GV_CFG_CUSTOM, "-smooth", NULL, NULL, "0", OFF(smooth), NODEF, &gvCanvasSmoothOption},
    {GV_CFG_INT, "-splinesteps", NULL, NULL, "12", OFF(splineSteps), NODEF, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), NULLOK, &gvCanvasStateOption},
    {GV_CFG_BITMAP, "-stipple", NULL, NULL, NULL, OFF(outline.stipple), NULLOK, NULL},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, NULLOK, &gvCanvasTagsOption},
    {GV_CFG_CUSTOM, "-width", NULL, NULL, "1.0", OFF(outline.width), NODEF, &gvCanvasPixelOption},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateLine(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureLine(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[], int flags);
GV_LOCAL int LineCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[]);
GV_LOCAL void DeleteLine(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayLine(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst, int x,
                          int y, int width, int height);
GV_LOCAL double LineToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL int LineToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr);
GV_LOCAL void ScaleLine(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                        double scaleX, double scaleY);
GV_LOCAL void TranslateLine(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int LineToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass);
GV_LOCAL int GetLineIndex(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, Tcl_Obj *obj,
                          int *indexPtr);
GV_LOCAL void LineInsert(Gv_Canvas canvas, Gv_Item *itemPtr, int beforeThis, Tcl_Obj *obj);
GV_LOCAL void LineDeleteCoords(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last);

// The initialisers are positional and have to follow the field order of Gv_ItemType. Unlike the
// image item, lines take part in coordinate editing through GetLineIndex, LineInsert and
// LineDeleteCoords.
Gv_ItemType gvLineType = {
    "line",
    (int)sizeof(GvLineItem),
    CreateLine,
    configSpecs,
    ConfigureLine,
    LineCoords,
    DeleteLine,
    DisplayLine,
    GV_TYPE_OBJS,
    LineToPoint,
    LineToArea,
    LineToPostscript,
    ScaleLine,
    TranslateLine,
    GetLineIndex,
    NULL,
    NULL,
    LineInsert,
    LineDeleteCoords,
    NULL,
};

/*
 * CreateLine --
 *	Leading words up to the first option word are coordinates; then the options. On error
 *	everything the item held is released.
 */
GV_LOCAL int CreateLine(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[])
{
    // Every pointer and GC that DeleteLine looks at has to be set before the first step that can
    // fail, because the canvas zeroes only the header. The values also repeat the defaults of the
    // option entries marked NODEF, such as "8 10 3" and "12", so change both places together.
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    Gv_CreateOutline(&linePtr->outline);
    // Has to be set before ConfigureLine runs: ArrowShapeParseProc gets no canvas argument and
    // reads it from the item.
    linePtr->canvas = canvas;
    linePtr->numPoints = 0;
    linePtr->coordPtr = NULL;
    linePtr->capStyle = CapButt;
    linePtr->joinStyle = JoinRound;
    linePtr->arrowGC = None;
    linePtr->arrow = ARROW_NONE;
    linePtr->arrowShapeA = 8.0f;
    linePtr->arrowShapeB = 10.0f;
    linePtr->arrowShapeC = 3.0f;
    linePtr->firstArrowPtr = NULL;
    linePtr->lastArrowPtr = NULL;
    linePtr->smooth = NULL;
    linePtr->splineSteps = 12;

    // With no leading coordinates LineCoords is skipped, as an objc of 0 would make it answer a
    // query; the line then starts without points.
    int i = GvLeadingCoords(objc, objv);
    if (i > 0 && LineCoords(interp, canvas, itemPtr, i, objv) != TCL_OK) {
        goto error;
    }
    // The arrowheads are made here and not by the LineCoords call above, because arrow is still
    // ARROW_NONE at that time.
    if (ConfigureLine(interp, canvas, itemPtr, objc - i, objv + i, 0) == TCL_OK) {
        return TCL_OK;
    }
error:
    // Also safe to reach with a half-built item, since DeleteLine tests each resource before it
    // frees it.
    DeleteLine(canvas, itemPtr, canvas->display);
    return TCL_ERROR;
}

/*
 * ComputeArrowhead --
 *	The 6 points of an arrowhead with its tip at tip and its shaft coming from from, and the
 *	neck where the shaft ends inside it.
 */
GV_LOCAL void ComputeArrowhead(GvLineItem *linePtr, double width, double *tip, double *from,
                               double *poly, double *neck)
{
    // The small additions keep shapeC from being 0 when both the C distance and the width are 0,
    // as the next step divides by it.
    double shapeA = linePtr->arrowShapeA + 0.001;
    double shapeB = linePtr->arrowShapeB + 0.001;
    double shapeC = linePtr->arrowShapeC + width / 2.0 + 0.001;
    // The share of the head's half height that the shaft takes up. With the shape 8 10 3 and width
    // 2, shapeC is about 4, so fracHeight is 1 / 4 = 0.25.
    double fracHeight = (width / 2.0) / shapeC;
    // How far the shaft is drawn back from the tip, so that its square end is hidden inside the
    // head. With the same numbers: 0.25 * 10 + 8 * 0.75 / 2 = 5.5.
    double backup = fracHeight * shapeB + shapeA * (1.0 - fracHeight) / 2.0;
    double dx = tip[0] - from[0], dy = tip[1] - from[1];
    double length = hypot(dx, dy);
    double sinTheta = 0, cosTheta = 0;
    // When both points coincide there is no direction; sine and cosine stay 0, and all six points
    // and the neck fall on the tip.
    if (length != 0) {
        sinTheta = dy / length;
        cosTheta = dx / length;
    }
    // The notch, on the shaft's axis. For a tip at 100,0 and a shaft coming from 0,0 it lies at
    // about 92,0.
    double vertX = tip[0] - shapeA * cosTheta;
    double vertY = tip[1] - shapeA * sinTheta;
    poly[0] = poly[10] = tip[0];
    poly[1] = poly[11] = tip[1];
    // The outer corners lie shapeB behind the tip and shapeC to either side of the axis: about
    // 90,-4 and 90,4 in the example.
    double temp = shapeC * sinTheta;
    poly[2] = tip[0] - shapeB * cosTheta + temp;
    poly[8] = poly[2] - 2 * temp;
    temp = shapeC * cosTheta;
    poly[3] = tip[1] - shapeB * sinTheta - temp;
    poly[9] = poly[3] + 2 * temp;
    // The two inner corners lie on the lines from the notch to the outer corners, at the fraction
    // where those lines meet the shaft's edges. In the example x is 90 * 0.25 + 92 * 0.75 = 91.5
    // and y is -1 and 1, half of the width of 2.
    poly[4] = poly[2] * fracHeight + vertX * (1.0 - fracHeight);
    poly[5] = poly[3] * fracHeight + vertY * (1.0 - fracHeight);
    poly[6] = poly[8] * fracHeight + vertX * (1.0 - fracHeight);
    poly[7] = poly[9] * fracHeight + vertY * (1.0 - fracHeight);
    // In the example the shaft ends at about 94.5,0, between the tip and the notch.
    neck[0] = tip[0] - backup * cosTheta;
    neck[1] = tip[1] - backup * sinTheta;
}

/* Recomputes (or drops) the arrowheads after a change of points, width or arrow options. */
GV_LOCAL void ConfigureArrows(Gv_Canvas canvas, GvLineItem *linePtr)
{
    // A direction needs two points, so a line cut down to one point loses its arrowheads even
    // though the arrow option stays set; they come back when points are added.
    int wantFirst = (linePtr->arrow & ARROW_FIRST) && linePtr->numPoints >= 2;
    int wantLast = (linePtr->arrow & ARROW_LAST) && linePtr->numPoints >= 2;
    if (!wantFirst && linePtr->firstArrowPtr != NULL) {
        Tcl_Free((char *)linePtr->firstArrowPtr);
        linePtr->firstArrowPtr = NULL;
    }
    if (!wantLast && linePtr->lastArrowPtr != NULL) {
        Tcl_Free((char *)linePtr->lastArrowPtr);
        linePtr->lastArrowPtr = NULL;
    }
    // The width for the item's present state, so the heads fit the shaft that is drawn.
    double width = GvOutlineWidth(canvas, &linePtr->header, &linePtr->outline);
    double *c = linePtr->coordPtr;
    int n = linePtr->numPoints;
    if (wantFirst) {
        if (linePtr->firstArrowPtr == NULL) {
            linePtr->firstArrowPtr =
                (double *)Tcl_Alloc((unsigned)(2 * PTS_IN_ARROW * sizeof(double)));
        }
        // The first head has its tip at point 0 and its direction from point 1; the last head
        // mirrors this with points n - 1 and n - 2. For n = 3 these are c + 4 and c + 2.
        ComputeArrowhead(linePtr, width, c, c + 2, linePtr->firstArrowPtr, linePtr->firstNeck);
    }
    if (wantLast) {
        if (linePtr->lastArrowPtr == NULL) {
            linePtr->lastArrowPtr =
                (double *)Tcl_Alloc((unsigned)(2 * PTS_IN_ARROW * sizeof(double)));
        }
        ComputeArrowhead(linePtr, width, c + 2 * n - 2, c + 2 * n - 4, linePtr->lastArrowPtr,
                         linePtr->lastNeck);
    }
}

/*
 * ShaftPoints --
 *	The points the line is drawn and hit-tested through: the coordinates with the ends moved
 *	to the arrowheads' necks, smoothed when asked. Returns the count and sets *pointsPtr to
 *	linePtr->coordPtr or to an array the caller frees (*allocatedPtr 1).
 */
GV_LOCAL int ShaftPoints(Gv_Canvas canvas, GvLineItem *linePtr, double **pointsPtr,
                         int *allocatedPtr)
{
    int n = linePtr->numPoints;
    double *c = linePtr->coordPtr;
    *allocatedPtr = 0;
    // The necks go into a copy, because coordPtr has to keep the true ends.
    if (linePtr->firstArrowPtr != NULL || linePtr->lastArrowPtr != NULL) {
        double *copy = (double *)Tcl_Alloc((unsigned)(2 * n * sizeof(double)));
        memcpy(copy, c, 2 * (size_t)n * sizeof(double));
        if (linePtr->firstArrowPtr != NULL) {
            copy[0] = linePtr->firstNeck[0];
            copy[1] = linePtr->firstNeck[1];
        }
        if (linePtr->lastArrowPtr != NULL) {
            copy[2 * n - 2] = linePtr->lastNeck[0];
            copy[2 * n - 1] = linePtr->lastNeck[1];
        }
        c = copy;
        *allocatedPtr = 1;
    }
    // Smoothing comes after the ends have moved, so the curve itself ends at the necks. Two points
    // stay a straight segment.
    if (linePtr->smooth != NULL && n > 2) {
        // The first call has no output array and serves to size the buffer; the second one fills
        // it and returns the count to use.
        int bound = linePtr->smooth->coordProc(canvas, c, n, linePtr->splineSteps, NULL, NULL);
        double *smoothed = (double *)Tcl_Alloc((unsigned)(2 * bound * sizeof(double)));
        int count = linePtr->smooth->coordProc(canvas, c, n, linePtr->splineSteps, NULL, smoothed);
        // c is freed only when it is the copy made above; otherwise it is the item's own array.
        if (*allocatedPtr) {
            Tcl_Free((char *)c);
        }
        *pointsPtr = smoothed;
        *allocatedPtr = 1;
        return count;
    }
    *pointsPtr = c;
    return n;
}

/* Recomputes the line's box from its points, width and joins. */
GV_LOCAL void ComputeLineBbox(Gv_Canvas canvas, GvLineItem *linePtr)
{
    Gv_Item *itemPtr = &linePtr->header;
    // An empty or hidden line gets the box -1,-1,-1,-1, and its points are not looked at.
    if (linePtr->numPoints == 0 || GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN) {
        itemPtr->x1 = itemPtr->y1 = itemPtr->x2 = itemPtr->y2 = -1;
        return;
    }
    double width = GvOutlineWidth(canvas, &linePtr->header, &linePtr->outline);
    double *c = linePtr->coordPtr;
    itemPtr->x1 = itemPtr->x2 = (int)c[0];
    itemPtr->y1 = itemPtr->y2 = (int)c[1];
    // The raw points are used, not the shaft's, so true ends under an arrowhead are covered too.
    for (int i = 1; i < linePtr->numPoints; i++) {
        GvIncludePoint(itemPtr, c + 2 * i);
    }
    if (width < 1.0) {
        width = 1.0;
    }
    // The full width is added on each side, not half of it, which leaves room for caps. A single
    // point at 10,10 with width 3 becomes 7 to 13 here and 6 to 14 after the last step.
    int intWidth = (int)(width + 0.5);
    itemPtr->x1 -= intWidth;
    itemPtr->x2 += intWidth;
    itemPtr->y1 -= intWidth;
    itemPtr->y2 += intWidth;
    // A sharp mitre can reach well beyond the width margin, so its corners are added one by one
    // for each inner point.
    if (linePtr->numPoints > 2 && linePtr->joinStyle == JoinMiter) {
        for (int i = 1; i < linePtr->numPoints - 1; i++) {
            double miter[4];
            if (GvGetMiterPoints(c + 2 * (i - 1), c + 2 * i, c + 2 * (i + 1), width, miter,
                                 miter + 2)) {
                GvIncludePoint(itemPtr, miter);
                GvIncludePoint(itemPtr, miter + 2);
            }
        }
    }
    // Heads can stand out further than the shaft's margin, so ConfigureArrows has to run before
    // this function; otherwise the box is built from outdated heads.
    double *arrows[2] = {linePtr->firstArrowPtr, linePtr->lastArrowPtr};
    for (double *a : arrows) {
        if (a != NULL) {
            for (int i = 0; i < PTS_IN_ARROW; i++) {
                GvIncludePoint(itemPtr, a + 2 * i);
            }
        }
    }
    // One more unit on each side as a margin for rounding to pixels.
    itemPtr->x1 -= 1;
    itemPtr->x2 += 1;
    itemPtr->y1 -= 1;
    itemPtr->y2 += 1;
}

/*
 * LineCoords --
 *	No arguments: the coordinates as a list. Otherwise the words (or a single list) become
 *	the new coordinates; on error the old ones stay.
 */
GV_LOCAL int LineCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[])
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    if (objc == 0) {
        Tcl_Obj *obj = Tcl_NewListObj(0, NULL);
        for (int i = 0; i < 2 * linePtr->numPoints; i++) {
            Tcl_ListObjAppendElement(NULL, obj, Tcl_NewDoubleObj(linePtr->coordPtr[i]));
        }
        Tcl_SetObjResult(interp, obj);
        return TCL_OK;
    }
    // A single word is unpacked as a list: objc and objv then point at its elements and the checks
    // below apply to them. An empty list gives 0 here and ends in the "too few" error, not in a
    // query.
    if (objc == 1) {
        if (Tcl_ListObjGetElements(interp, objv[0], &objc, (Tcl_Obj ***)&objv) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    if (objc & 1) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("odd number of coordinates specified for line", -1));
        return TCL_ERROR;
    }
    // Four numbers are two points. A line with one point can therefore come from deleting or
    // inserting coordinates, but not from here.
    if (objc < 4) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("too few coordinates specified for line", -1));
        return TCL_ERROR;
    }
    // The words are converted into a new array, and the old one is freed only after the last of
    // them succeeded; this is what keeps the old coordinates on error.
    double *coords = (double *)Tcl_Alloc((unsigned)(sizeof(double) * objc));
    for (int i = 0; i < objc; i++) {
        if (Gv_CanvasGetCoordFromObj(interp, canvas, objv[i], &coords[i]) != TCL_OK) {
            Tcl_Free((char *)coords);
            return TCL_ERROR;
        }
    }
    if (linePtr->coordPtr != NULL) {
        Tcl_Free((char *)linePtr->coordPtr);
    }
    linePtr->coordPtr = coords;
    linePtr->numPoints = objc / 2;
    // Order matters: the box takes in the arrowheads' points, so they have to be rebuilt first.
    ConfigureArrows(canvas, linePtr);
    ComputeLineBbox(canvas, linePtr);
    return TCL_OK;
}

/* Applies options and rebuilds the GC and the box. */
GV_LOCAL int ConfigureLine(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[], int flags)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    Gv_Window gvwin = canvas->window;
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, objc, (const char **)objv, (char *)linePtr,
                           flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Outline *o = &linePtr->outline;
    // The flag is set when being current changes the look. An active width counts only if it is
    // larger than the normal one, so its default of 0.0 does not set it.
    if (o->activeWidth > o->width || o->activeDash.number != 0 || o->activeColor != NULL ||
        o->activeStipple != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    XGCValues gcValues;
    GC newGC = None, arrowGC = None;
    int mask = Gv_ConfigOutlineGC(&gcValues, canvas, itemPtr, o);
    // A mask of 0 means no outline is to be drawn: both GCs stay None and DisplayLine returns at
    // once.
    if (mask) {
        /* With arrowheads the shaft keeps butt ends, so that it does not stick out of them. */
        if (linePtr->arrow == ARROW_NONE) {
            gcValues.cap_style = linePtr->capStyle;
            mask |= GCCapStyle;
        }
        gcValues.join_style = linePtr->joinStyle;
        mask |= GCJoinStyle;
        newGC = Gv_GetGC(gvwin, (unsigned long)mask, &gcValues);
        // The head's GC is the same as the shaft's except for the line width, which is why it is
        // made from the same values after the shaft's GC.
        gcValues.line_width = 0;
        arrowGC = Gv_GetGC(gvwin, (unsigned long)mask, &gcValues);
    }
    if (o->gc != None) {
        Gv_FreeGC(canvas->display, o->gc);
    }
    if (linePtr->arrowGC != None) {
        Gv_FreeGC(canvas->display, linePtr->arrowGC);
    }
    o->gc = newGC;
    linePtr->arrowGC = arrowGC;
    // Limited in the field itself, so a -splinesteps of 500 is stored, and reported afterwards, as
    // 100.
    if (linePtr->splineSteps < 1) {
        linePtr->splineSteps = 1;
    } else if (linePtr->splineSteps > 100) {
        linePtr->splineSteps = 100;
    }
    // A hidden line skips the arrowheads, as its box does not use them. They are rebuilt by the
    // configure call that makes the item visible.
    if (GvItemState(canvas, itemPtr) != GV_STATE_HIDDEN) {
        ConfigureArrows(canvas, linePtr);
    }
    ComputeLineBbox(canvas, linePtr);
    return TCL_OK;
}

GV_LOCAL void DeleteLine(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    Gv_DeleteOutline(display, &linePtr->outline);
    // The pointers are cleared after freeing, so that no freed array can be reached through the
    // item.
    if (linePtr->coordPtr != NULL) {
        Tcl_Free((char *)linePtr->coordPtr);
        linePtr->coordPtr = NULL;
    }
    if (linePtr->arrowGC != None) {
        Gv_FreeGC(display, linePtr->arrowGC);
        linePtr->arrowGC = None;
    }
    if (linePtr->firstArrowPtr != NULL) {
        Tcl_Free((char *)linePtr->firstArrowPtr);
        linePtr->firstArrowPtr = NULL;
    }
    if (linePtr->lastArrowPtr != NULL) {
        Tcl_Free((char *)linePtr->lastArrowPtr);
        linePtr->lastArrowPtr = NULL;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

/* Draws the polyline (a dot for a single point) and its arrowheads. */
GV_LOCAL void DisplayLine(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int,
                          int, int, int)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    // No GC means no colour to draw with; ConfigureLine leaves it None in that case.
    if (linePtr->outline.gc == None || linePtr->numPoints == 0) {
        return;
    }
    double *c;
    int allocated;
    int n = ShaftPoints(canvas, linePtr, &c, &allocated);
    // Up to 200 points are converted on the stack; a longer line, often a smoothed one, gets an
    // allocated array that is freed below.
    XPoint staticPoints[200];
    XPoint *points =
        (n <= 200) ? staticPoints : (XPoint *)Tcl_Alloc((unsigned)(n * sizeof(XPoint)));
    for (int i = 0; i < n; i++) {
        Gv_CanvasDrawableCoords(canvas, c[2 * i], c[2 * i + 1], &points[i].x, &points[i].y);
    }
    // The canvas coordinates are no longer needed once they are converted, and are freed only when
    // ShaftPoints allocated them.
    if (allocated) {
        Tcl_Free((char *)c);
    }
    // Puts the state's look into the shared GC for this drawing. A nonzero result means a stipple
    // origin was set, and the arrowheads' GC needs the same origin so that both patterns line up.
    // Gv_ResetOutlineGC below undoes this, so nothing between the two may return early.
    if (Gv_ChangeOutlineGC(canvas, itemPtr, &linePtr->outline) && linePtr->arrowGC != None) {
        Gv_CanvasSetOffset(canvas, linePtr->arrowGC, &linePtr->outline.tsoffset);
    }
    if (n == 1) {
        int dot = (int)(GvOutlineWidth(canvas, &linePtr->header, &linePtr->outline) + 0.5);
        if (dot < 1) {
            dot = 1;
        }
        // The dot is centred by moving back half its size: for width 5 it starts 2 pixels left of
        // and above the point and is 6 pixels across.
        XFillArc(display, d, linePtr->outline.gc, points[0].x - dot / 2, points[0].y - dot / 2,
                 (unsigned)dot + 1, (unsigned)dot + 1, 0, 64 * 360);
    } else {
        XDrawLines(display, d, linePtr->outline.gc, points, n, CoordModeOrigin);
    }
    if (points != staticPoints) {
        Tcl_Free((char *)points);
    }
    // The heads are filled after the shaft, so they cover its butt end at the neck.
    if (linePtr->firstArrowPtr != NULL) {
        GvFillPolygon(canvas, linePtr->firstArrowPtr, PTS_IN_ARROW, display, d, linePtr->arrowGC,
                      None);
    }
    if (linePtr->lastArrowPtr != NULL) {
        GvFillPolygon(canvas, linePtr->lastArrowPtr, PTS_IN_ARROW, display, d, linePtr->arrowGC,
                      None);
    }
    if (Gv_ResetOutlineGC(canvas, itemPtr, &linePtr->outline) && linePtr->arrowGC != None) {
        XSetTSOrigin(display, linePtr->arrowGC, 0, 0);
    }
}

GV_LOCAL double LinePointsToPoint(GvLineItem *linePtr, double *c, int n, double width,
                                  double *pointPtr);

/* Distance from a point to the line, caps, joins and arrowheads included. */
GV_LOCAL double LineToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    double width = GvOutlineWidth(canvas, &linePtr->header, &linePtr->outline);
    if (width < 1.0) {
        width = 1.0;
    }
    if (linePtr->numPoints == 0) {
        // A distance so large that an empty line is not chosen as the nearest item.
        return 1.0e36;
    }
    if (linePtr->numPoints == 1) {
        double *c = linePtr->coordPtr;
        // Distance to a disc of the line's width: 5 units from the point with width 4 gives 3, and
        // a place inside the disc gives 0.
        double dist = hypot(c[0] - pointPtr[0], c[1] - pointPtr[1]) - width / 2.0;
        return (dist < 0) ? 0 : dist;
    }
    double *c;
    int allocated;
    int n = ShaftPoints(canvas, linePtr, &c, &allocated);
    double bestDist = LinePointsToPoint(linePtr, c, n, width, pointPtr);
    if (allocated) {
        Tcl_Free((char *)c);
    }
    // The nearest of shaft and heads counts. The heads are tested on their own because the shaft
    // ends at the necks and does not reach the tips.
    double *arrows[2] = {linePtr->firstArrowPtr, linePtr->lastArrowPtr};
    for (double *a : arrows) {
        if (a != NULL) {
            double dist = GvPolygonToPoint(a, PTS_IN_ARROW, pointPtr);
            if (dist < bestDist) {
                bestDist = dist;
            }
        }
    }
    return bestDist;
}

/* Distance from a point to a polyline of width, caps and joins included. */
GV_LOCAL double LinePointsToPoint(GvLineItem *linePtr, double *c, int n, double width,
                                  double *pointPtr)
{
    double bestDist = 1.0e36;
    for (int i = 0; i < n - 1; i++) {
        double poly[10];
        // Each segment is tested as a closed rectangle. The two calls name its points in opposite
        // order, giving first the corners at the segment's start and then those at its end. The
        // projecting flag is set only at the two outer ends of the line, where i is 0 and n - 2.
        GvGetButtPoints(c + 2 * i + 2, c + 2 * i, width,
                        linePtr->capStyle == CapProjecting && i == 0, poly, poly + 2);
        GvGetButtPoints(c + 2 * i, c + 2 * i + 2, width,
                        linePtr->capStyle == CapProjecting && i == n - 2, poly + 4, poly + 6);
        poly[8] = poly[0];
        poly[9] = poly[1];
        double dist = GvPolygonToPoint(poly, 5, pointPtr);
        if (dist < bestDist) {
            bestDist = dist;
        }
        // No other segment can be nearer than 0, so the rest is skipped.
        if (bestDist <= 0.0) {
            return 0.0;
        }
        /* Round caps and joins: a disc around the point. */
        if ((linePtr->joinStyle == JoinRound && i > 0) ||
            (linePtr->capStyle == CapRound && i == 0)) {
            // The disc at the segment's starting point; it counts as a join for i > 0 and as the
            // first cap for i == 0. A negative distance means inside and becomes 0.
            dist = hypot(c[2 * i] - pointPtr[0], c[2 * i + 1] - pointPtr[1]) - width / 2.0;
            if (dist < bestDist) {
                bestDist = (dist < 0) ? 0 : dist;
            }
        }
    }
    // The loop tests only the starting point of each segment, so the cap at the last point is
    // handled here.
    if (linePtr->capStyle == CapRound) {
        double dist = hypot(c[2 * n - 2] - pointPtr[0], c[2 * n - 1] - pointPtr[1]) - width / 2.0;
        if (dist < bestDist) {
            bestDist = (dist < 0) ? 0 : dist;
        }
    }
    return bestDist;
}

/* -1, 0 or 1 for the line against an area. */
GV_LOCAL int LineToArea(Gv_Canvas canvas, Gv_Item *itemPtr, double *rectPtr)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    if (linePtr->numPoints == 0) {
        return -1;
    }
    double width = GvOutlineWidth(canvas, &linePtr->header, &linePtr->outline);
    if (width < 1.0) {
        width = 1.0;
    }
    if (linePtr->numPoints == 1) {
        double radius = width / 2.0;
        double oval[4] = {linePtr->coordPtr[0] - radius, linePtr->coordPtr[1] - radius,
                          linePtr->coordPtr[0] + radius, linePtr->coordPtr[1] + radius};
        // A single point is drawn as a dot, so it is tested as a circle of the line's width.
        return GvOvalToArea(oval, rectPtr);
    }
    double *c;
    int allocated;
    int n = ShaftPoints(canvas, linePtr, &c, &allocated);
    int result = GvThickPolyLineToArea(c, n, width, linePtr->capStyle, linePtr->joinStyle, rectPtr);
    if (allocated) {
        Tcl_Free((char *)c);
    }
    double *arrows[2] = {linePtr->firstArrowPtr, linePtr->lastArrowPtr};
    for (double *a : arrows) {
        // The result holds only if all parts agree. A shaft wholly inside the area with a head
        // that crosses its edge gives 0, and so does a shaft outside with a head inside.
        if (a != NULL && GvPolygonToArea(a, PTS_IN_ARROW, rectPtr) != result) {
            return 0;
        }
    }
    return result;
}

GV_LOCAL void ScaleLine(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                        double scaleX, double scaleY)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    // Only the points are scaled. Width and arrow shape keep their sizes, so the heads have to be
    // rebuilt around the new ends instead of being scaled along.
    GvScalePoints(linePtr->coordPtr, linePtr->numPoints, originX, originY, scaleX, scaleY);
    ConfigureArrows(canvas, linePtr);
    ComputeLineBbox(canvas, linePtr);
}

GV_LOCAL void TranslateLine(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    GvTranslatePoints(linePtr->coordPtr, linePtr->numPoints, deltaX, deltaY);
    // The heads and necks are stored in canvas coordinates and do not move with the points;
    // rebuilding them is what moves them.
    ConfigureArrows(canvas, linePtr);
    ComputeLineBbox(canvas, linePtr);
}

/* -arrow: none, first, last or both. */
GV_LOCAL int ArrowParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                            char *widgRec, int offset)
{
    static const char *const names[] = {"none", "first", "last", "both"};
    int *arrowPtr = (int *)(widgRec + offset);
    size_t length = (value != NULL) ? strlen(value) : 0;
    // A NULL or empty value means no arrowheads and is not an error.
    if (length == 0) {
        *arrowPtr = ARROW_NONE;
        return TCL_OK;
    }
    for (int i = 0; i < 4; i++) {
        // Comparing only length characters accepts abbreviations: "f" gives 1, ARROW_FIRST. The
        // four names start with different letters, so even one letter is unambiguous.
        if (length > 0 && strncmp(value, names[i], length) == 0) {
            *arrowPtr = i;
            return TCL_OK;
        }
    }
    Tcl_AppendResult(interp, "bad arrow spec \"", value, "\": must be none, first, last, or both",
                     (char *)NULL);
    *arrowPtr = ARROW_NONE;
    return TCL_ERROR;
}

GV_LOCAL const char *ArrowPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                    Tcl_FreeProc **freeProcPtr)
{
    static const char *const names[] = {"none", "first", "last", "both"};
    int arrow = *(int *)(widgRec + offset);
    *freeProcPtr = NULL;
    // The mask keeps the index within the four names.
    return names[arrow & 3];
}

/* -arrowshape: a list of three canvas distances. */
GV_LOCAL int ArrowShapeParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                                 char *widgRec, int)
{
    GvLineItem *linePtr = (GvLineItem *)widgRec;
    int argc;
    const char **argv = NULL;
    if (Tcl_SplitList(interp, value, &argc, &argv) != TCL_OK) {
        return TCL_ERROR;
    }
    double a, b, c;
    // The three distances go into locals first, so a bad third value leaves the old shape
    // untouched.
    if (argc != 3 || Gv_CanvasGetCoord(interp, linePtr->canvas, argv[0], &a) != TCL_OK ||
        Gv_CanvasGetCoord(interp, linePtr->canvas, argv[1], &b) != TCL_OK ||
        Gv_CanvasGetCoord(interp, linePtr->canvas, argv[2], &c) != TCL_OK) {
        // Drops the message of the failed conversion, so that only the one about the whole list is
        // reported.
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "bad arrow shape \"", value, "\": must be list with three numbers",
                         (char *)NULL);
        // Tcl_SplitList returns the pointers and strings as one block, so a single free on each
        // path is enough.
        Tcl_Free((char *)argv);
        return TCL_ERROR;
    }
    linePtr->arrowShapeA = (float)a;
    linePtr->arrowShapeB = (float)b;
    linePtr->arrowShapeC = (float)c;
    Tcl_Free((char *)argv);
    return TCL_OK;
}

GV_LOCAL const char *ArrowShapePrintProc(ClientData, Gv_Window, char *widgRec, int,
                                         Tcl_FreeProc **freeProcPtr)
{
    GvLineItem *linePtr = (GvLineItem *)widgRec;
    // Three numbers of at most five significant digits fit well within 120 bytes. TCL_DYNAMIC
    // hands the buffer to the caller, who frees it.
    char *buffer = Tcl_Alloc(120);
    snprintf(buffer, 120, "%.5g %.5g %.5g", linePtr->arrowShapeA, linePtr->arrowShapeB,
             linePtr->arrowShapeC);
    *freeProcPtr = TCL_DYNAMIC;
    return buffer;
}

/* ---------------------------------------------------------------------------------------- */
/* Editing the coordinate list (the canvas's index, insert and dchars).                      */

/*
 * ReadCoordIndex --
 *	Reads "end" (a prefix), "@x,y" (the nearest of the first numPoints points) or an
 *	integer. Sets *kindPtr to 0 for end, 1 for a point, 2 for an integer (in *indexPtr).
 *	Returns TCL_OK or TCL_ERROR with "bad index".
 */
GV_LOCAL int ReadCoordIndex(Tcl_Interp *interp, Tcl_Obj *obj, double *coords, int numPoints,
                            int *kindPtr, int *indexPtr)
{
    int length;
    const char *string = Tcl_GetStringFromObj(obj, &length);
    if (string[0] == 'e') {
        // Comparing length characters accepts "e", "en" and "end". A longer word such as "endx"
        // differs at the terminating zero and falls through to the error.
        if (strncmp(string, "end", (size_t)length) == 0) {
            *kindPtr = 0;
            return TCL_OK;
        }
    } else if (string[0] == '@') {
        char *end;
        double x = strtod(string + 1, &end);
        // Each number has to use at least one character, the first has to be followed directly by
        // a comma, and the second has to end the string; otherwise the error below is reached.
        if (end != string + 1 && *end == ',') {
            const char *p = end + 1;
            double y = strtod(p, &end);
            if (end != p && *end == '\0') {
                double best = 1.0e36;
                int bestIndex = 0;
                for (int i = 0; i < numPoints; i++) {
                    double d = hypot(coords[2 * i] - x, coords[2 * i + 1] - y);
                    // The strict comparison lets the first of several equally near points win.
                    // With points at 0,0, 10,0 and 20,0, "@12,1" picks point 1 and returns the
                    // coordinate index 2. Without points the result is 0.
                    if (d < best) {
                        best = d;
                        bestIndex = i;
                    }
                }
                *kindPtr = 1;
                *indexPtr = 2 * bestIndex;
                return TCL_OK;
            }
        }
    } else if (Tcl_GetIntFromObj(NULL, obj, indexPtr) == TCL_OK) {
        *kindPtr = 2;
        return TCL_OK;
    }
    // Reached from each of the three forms when it does not parse.
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "bad index \"", string, "\"", (char *)NULL);
    return TCL_ERROR;
}

/* end, @x,y or an even coordinate index within 0 .. 2 x points. */
GV_LOCAL int GetLineIndex(Tcl_Interp *interp, Gv_Canvas, Gv_Item *itemPtr, Tcl_Obj *obj,
                          int *indexPtr)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    int kind;
    if (ReadCoordIndex(interp, obj, linePtr->coordPtr, linePtr->numPoints, &kind, indexPtr) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    // "end" is the position after the last coordinate, so inserting there appends.
    if (kind == 0) {
        *indexPtr = 2 * linePtr->numPoints;
    } else if (kind == 2) {
        *indexPtr &= -2;
        // Odd indexes were rounded down to the x of their point: 5 becomes 4, and -1 becomes -2
        // and then 0. The upper limit is one position past the last coordinate, the same as "end".
        if (*indexPtr < 0) {
            *indexPtr = 0;
        } else if (*indexPtr > 2 * linePtr->numPoints) {
            *indexPtr = 2 * linePtr->numPoints;
        }
    }
    return TCL_OK;
}

/* Reads an even, non-empty list of plain numbers; NULL (result reset) when it is not one. */
GV_LOCAL double *ReadNewCoords(Gv_Canvas canvas, Tcl_Obj *obj, int *countPtr)
{
    // Inserting has no way to return an error, so the interpreter serves only for the conversions
    // and its result is cleared on failure.
    Tcl_Interp *interp = canvas->interp;
    int objc;
    Tcl_Obj **objv;
    if (Tcl_ListObjGetElements(interp, obj, &objc, &objv) != TCL_OK || objc == 0 || (objc & 1)) {
        Tcl_ResetResult(interp);
        return NULL;
    }
    // The caller owns the array and frees it. The count returned is the number of coordinates,
    // which is twice the number of points.
    double *coords = (double *)Tcl_Alloc((unsigned)(objc * sizeof(double)));
    for (int i = 0; i < objc; i++) {
        if (Tcl_GetDoubleFromObj(interp, objv[i], &coords[i]) != TCL_OK) {
            Tcl_ResetResult(interp);
            Tcl_Free((char *)coords);
            return NULL;
        }
    }
    *countPtr = objc;
    return coords;
}

/* Inserts coordinates before index beforeThis (the canvas redraws the old and new boxes). */
GV_LOCAL void LineInsert(Gv_Canvas canvas, Gv_Item *itemPtr, int beforeThis, Tcl_Obj *obj)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    int k;
    double *add = ReadNewCoords(canvas, obj, &k);
    // A list that cannot be used leaves the line as it is.
    if (add == NULL) {
        return;
    }
    int length = 2 * linePtr->numPoints;
    // Out-of-range positions are pulled to the nearest end. An odd one is not rounded here;
    // GetLineIndex already returns even indexes, which keeps x and y in their pairs.
    if (beforeThis < 0) {
        beforeThis = 0;
    } else if (beforeThis > length) {
        beforeThis = length;
    }
    // The array is put together from the part before, the new coordinates and the part after. With
    // 4 coordinates, position 2 and 2 new ones, the pieces are 2, 2 and 2, giving 3 points. The
    // old array is still being read, so it is freed only afterwards.
    double *coords = (double *)Tcl_Alloc((unsigned)((length + k) * sizeof(double)));
    if (beforeThis > 0) {
        memcpy(coords, linePtr->coordPtr, (size_t)beforeThis * sizeof(double));
    }
    memcpy(coords + beforeThis, add, (size_t)k * sizeof(double));
    if (length > beforeThis) {
        memcpy(coords + beforeThis + k, linePtr->coordPtr + beforeThis,
               (size_t)(length - beforeThis) * sizeof(double));
    }
    Tcl_Free((char *)add);
    if (linePtr->coordPtr != NULL) {
        Tcl_Free((char *)linePtr->coordPtr);
    }
    linePtr->coordPtr = coords;
    linePtr->numPoints = (length + k) / 2;
    ConfigureArrows(canvas, linePtr);
    ComputeLineBbox(canvas, linePtr);
}

/* Deletes the points of the coordinates first .. last. */
GV_LOCAL void LineDeleteCoords(Gv_Canvas canvas, Gv_Item *itemPtr, int first, int last)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    int length = 2 * linePtr->numPoints;
    // Both ends are rounded down to the x of their point, so whole points are removed. With 8
    // coordinates, 3 to 4 becomes 2 to 4, which are points 1 and 2.
    first &= -2;
    last &= -2;
    if (first < 0) {
        first = 0;
    }
    // For an empty line last becomes -2, so the next test returns before anything is touched.
    if (last >= length) {
        last = length - 2;
    }
    if (first > last) {
        return;
    }
    // last is the x of the last point to go, hence the 2 for its pair. In the example count is 4,
    // coordinates 6 and 7 move to 2 and 3, and two points remain.
    int count = last + 2 - first;
    for (int i = last + 2; i < length; i++) {
        linePtr->coordPtr[i - count] = linePtr->coordPtr[i];
    }
    // The array is not shrunk; only the count tells how much of it is valid.
    linePtr->numPoints -= count / 2;
    ConfigureArrows(canvas, linePtr);
    ComputeLineBbox(canvas, linePtr);
}

/*
 * LineToPostscript --
 *	Appends the line's PostScript: a dot for a single point, else the shaft (smoothed as
 *	curves when the method can write them, as the generated points when stippled) stroked
 *	with the outline, then the arrowheads filled. Nothing in the prepass. TCL_ERROR when a
 *	colour or stipple fails.
 */
GV_LOCAL int LineToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int prepass)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    if (prepass) {
        return TCL_OK;
    }
    double width = GvOutlineWidth(canvas, &linePtr->header, &linePtr->outline);
    XColor *color = linePtr->outline.color;
    Pixmap stipple = linePtr->outline.stipple;
    // The same order as for images: being current wins over being disabled, and a look without its
    // own colour or stipple falls back to the normal one.
    if (canvas->currentItemPtr == itemPtr) {
        if (linePtr->outline.activeColor != NULL) {
            color = linePtr->outline.activeColor;
        }
        if (linePtr->outline.activeStipple != None) {
            stipple = linePtr->outline.activeStipple;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (linePtr->outline.disabledColor != NULL) {
            color = linePtr->outline.disabledColor;
        }
        if (linePtr->outline.disabledStipple != None) {
            stipple = linePtr->outline.disabledStipple;
        }
    }
    int n = linePtr->numPoints;
    // A line without a colour is not drawn on the screen either; it adds nothing and is no error.
    if (color == NULL || n < 1 || linePtr->coordPtr == NULL) {
        return TCL_OK;
    }
    char buf[300];
    if (n == 1) {
        // The unit circle is scaled to the radius, half the width. The matrix saved on the stack
        // is restored before painting, so the scaling affects only the path.
        snprintf(buf, sizeof(buf),
                 "matrix currentmatrix\n%.15g %.15g translate %.15g %.15g scale 1 0 moveto 0 0 1 "
                 "0 360 arc\nsetmatrix\n",
                 linePtr->coordPtr[0], Gv_CanvasPsY(canvas, linePtr->coordPtr[1]), width / 2.0,
                 width / 2.0);
        Tcl_AppendResult(interp, buf, (char *)NULL);
        if (Gv_CanvasPsColor(interp, canvas, color) != TCL_OK) {
            return TCL_ERROR;
        }
        if (stipple != None) {
            // With a stipple the circle becomes the clip area and the pattern is laid over it,
            // instead of filling it.
            Tcl_AppendResult(interp, "clip ", (char *)NULL);
            return Gv_CanvasPsStipple(interp, canvas, stipple);
        }
        Tcl_AppendResult(interp, "fill\n", (char *)NULL);
        return TCL_OK;
    }

    /* The shaft ends at the arrowheads' necks, as on the screen. */
    double *c = (double *)Tcl_Alloc((unsigned)(2 * n * sizeof(double)));
    // ShaftPoints is of no use here, since it returns points already smoothed, while
    // postscriptProc has to start from the unsmoothed ones.
    memcpy(c, linePtr->coordPtr, 2 * (size_t)n * sizeof(double));
    if (linePtr->firstArrowPtr != NULL) {
        c[0] = linePtr->firstNeck[0];
        c[1] = linePtr->firstNeck[1];
    }
    if (linePtr->lastArrowPtr != NULL) {
        c[2 * n - 2] = linePtr->lastNeck[0];
        c[2 * n - 1] = linePtr->lastNeck[1];
    }
    const Gv_SmoothMethod *smooth = linePtr->smooth;
    if (smooth == NULL || n < 3) {
        Gv_CanvasPsPath(interp, canvas, c, n);
    } else if (stipple == None && smooth->postscriptProc != NULL) {
        smooth->postscriptProc(interp, canvas, c, n, linePtr->splineSteps);
    } else {
        // The same two-call pattern as in ShaftPoints: size the buffer first, then fill it.
        int bound = smooth->coordProc(canvas, c, n, linePtr->splineSteps, NULL, NULL);
        double *points = (double *)Tcl_Alloc((unsigned)(2 * bound * sizeof(double)));
        int count = smooth->coordProc(canvas, c, n, linePtr->splineSteps, NULL, points);
        Gv_CanvasPsPath(interp, canvas, points, count);
        Tcl_Free((char *)points);
    }
    // Freed before the first step that can return an error, so the returns below have nothing to
    // release.
    Tcl_Free((char *)c);

    // PostScript numbers the caps 0 butt, 1 round, 2 projecting, and the joins 0 mitre, 1 round, 2
    // bevel. They have to be set before Gv_CanvasPsOutline strokes the path.
    Tcl_AppendResult(interp,
                     (linePtr->capStyle == CapRound)        ? "1 setlinecap\n"
                     : (linePtr->capStyle == CapProjecting) ? "2 setlinecap\n"
                                                            : "0 setlinecap\n",
                     (linePtr->joinStyle == JoinRound)   ? "1 setlinejoin\n"
                     : (linePtr->joinStyle == JoinBevel) ? "2 setlinejoin\n"
                                                         : "0 setlinejoin\n",
                     (char *)NULL);
    if (Gv_CanvasPsOutline(canvas, itemPtr, &linePtr->outline) != TCL_OK) {
        return TCL_ERROR;
    }
    double *arrows[2] = {linePtr->firstArrowPtr, linePtr->lastArrowPtr};
    for (int i = 0; i < 2; i++) {
        if (arrows[i] == NULL) {
            continue;
        }
        if (stipple != None) {
            // A clip area can only shrink, so the one left by the shaft or the first head has to
            // be dropped before the next head sets its own; the gsave keeps the nesting even.
            Tcl_AppendResult(interp, "grestore gsave\n", (char *)NULL);
        }
        Gv_CanvasPsPath(interp, canvas, arrows[i], PTS_IN_ARROW);
        if (stipple != None) {
            Tcl_AppendResult(interp, "clip ", (char *)NULL);
            if (Gv_CanvasPsStipple(interp, canvas, stipple) != TCL_OK) {
                return TCL_ERROR;
            }
        } else {
            // No colour is written here, so the head is filled with the one left by
            // Gv_CanvasPsOutline.
            Tcl_AppendResult(interp, "fill\n", (char *)NULL);
        }
    }
    return TCL_OK;
}
