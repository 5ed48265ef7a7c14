/*
 * gvCanvLine.cpp --
 *
 *	The "line" canvas item type: an open polyline of any width with cap and join styles,
 *	dashes and stipples, and looks for the current and the disabled item.
 */
#include "gvCanvas.h"
#include <math.h>
#include <stddef.h>
#include <string.h>

/*
 * GvLineItem: one line. Allocated by the canvas (the header zeroed), filled by CreateLine;
 * DeleteLine releases the coordinates, the GC and the options before the canvas frees it.
 * coordPtr is NULL while the line has no points.
 */
typedef struct GvLineItem {
    Gv_Item header;
    Gv_Outline outline;
    int numPoints;
    double *coordPtr; /* x0 y0 x1 y1 ..., owned */
    int capStyle;
    int joinStyle;
} GvLineItem;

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

Gv_ItemType gvLineType = {
    "line",        (int)sizeof(GvLineItem),
    CreateLine,    configSpecs,
    ConfigureLine, LineCoords,
    DeleteLine,    DisplayLine,
    GV_TYPE_OBJS,  LineToPoint,
    LineToArea,    NULL,
    ScaleLine,     TranslateLine,
    NULL,          NULL,
    NULL,          NULL,
    NULL,          NULL,
};

/* The effective width: the active one for the current item, the disabled one when disabled. */
GV_LOCAL double EffectiveWidth(Gv_Canvas canvas, GvLineItem *linePtr)
{
    Gv_Item *itemPtr = &linePtr->header;
    double width = linePtr->outline.width;
    if (canvas->currentItemPtr == itemPtr) {
        if (linePtr->outline.activeWidth > width) {
            width = linePtr->outline.activeWidth;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (linePtr->outline.disabledWidth > 0) {
            width = linePtr->outline.disabledWidth;
        }
    }
    return width;
}

/*
 * CreateLine --
 *	Leading words up to the first option word are coordinates; then the options. On error
 *	everything the item held is released.
 */
GV_LOCAL int CreateLine(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[])
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    Gv_CreateOutline(&linePtr->outline);
    linePtr->numPoints = 0;
    linePtr->coordPtr = NULL;
    linePtr->capStyle = CapButt;
    linePtr->joinStyle = JoinRound;

    int i;
    for (i = 0; i < objc; i++) {
        const char *s = Tcl_GetString(objv[i]);
        if (s[0] == '-' && s[1] >= 'a' && s[1] <= 'z') {
            break;
        }
    }
    if (i > 0 && LineCoords(interp, canvas, itemPtr, i, objv) != TCL_OK) {
        goto error;
    }
    if (ConfigureLine(interp, canvas, itemPtr, objc - i, objv + i, 0) == TCL_OK) {
        return TCL_OK;
    }
error:
    DeleteLine(canvas, itemPtr, canvas->display);
    return TCL_ERROR;
}

/* Recomputes the line's box from its points, width and joins. */
GV_LOCAL void ComputeLineBbox(Gv_Canvas canvas, GvLineItem *linePtr)
{
    Gv_Item *itemPtr = &linePtr->header;
    if (linePtr->numPoints == 0 || GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN) {
        itemPtr->x1 = itemPtr->y1 = itemPtr->x2 = itemPtr->y2 = -1;
        return;
    }
    double width = EffectiveWidth(canvas, linePtr);
    double *c = linePtr->coordPtr;
    itemPtr->x1 = itemPtr->x2 = (int)c[0];
    itemPtr->y1 = itemPtr->y2 = (int)c[1];
    for (int i = 1; i < linePtr->numPoints; i++) {
        GvIncludePoint(itemPtr, c + 2 * i);
    }
    if (width < 1.0) {
        width = 1.0;
    }
    int intWidth = (int)(width + 0.5);
    itemPtr->x1 -= intWidth;
    itemPtr->x2 += intWidth;
    itemPtr->y1 -= intWidth;
    itemPtr->y2 += intWidth;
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
    if (objc < 4) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("too few coordinates specified for line", -1));
        return TCL_ERROR;
    }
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
    if (o->activeWidth > o->width || o->activeDash.number != 0 || o->activeColor != NULL ||
        o->activeStipple != None) {
        itemPtr->redrawFlags |= GV_ITEM_STATE_DEPENDANT;
    } else {
        itemPtr->redrawFlags &= ~GV_ITEM_STATE_DEPENDANT;
    }
    XGCValues gcValues;
    GC newGC = None;
    int mask = Gv_ConfigOutlineGC(&gcValues, canvas, itemPtr, o);
    if (mask) {
        gcValues.cap_style = linePtr->capStyle;
        gcValues.join_style = linePtr->joinStyle;
        mask |= GCCapStyle | GCJoinStyle;
        newGC = Gv_GetGC(gvwin, (unsigned long)mask, &gcValues);
    }
    if (o->gc != None) {
        Gv_FreeGC(canvas->display, o->gc);
    }
    o->gc = newGC;
    ComputeLineBbox(canvas, linePtr);
    return TCL_OK;
}

GV_LOCAL void DeleteLine(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    Gv_DeleteOutline(display, &linePtr->outline);
    if (linePtr->coordPtr != NULL) {
        Tcl_Free((char *)linePtr->coordPtr);
        linePtr->coordPtr = NULL;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

/* Draws the polyline (a dot for a single point). */
GV_LOCAL void DisplayLine(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable d, int,
                          int, int, int)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    if (linePtr->outline.gc == None || linePtr->numPoints == 0) {
        return;
    }
    XPoint staticPoints[200];
    int n = linePtr->numPoints;
    XPoint *points =
        (n <= 200) ? staticPoints : (XPoint *)Tcl_Alloc((unsigned)(n * sizeof(XPoint)));
    for (int i = 0; i < n; i++) {
        Gv_CanvasDrawableCoords(canvas, linePtr->coordPtr[2 * i], linePtr->coordPtr[2 * i + 1],
                                &points[i].x, &points[i].y);
    }
    Gv_ChangeOutlineGC(canvas, itemPtr, &linePtr->outline);
    if (n == 1) {
        int dot = (int)(EffectiveWidth(canvas, linePtr) + 0.5);
        if (dot < 1) {
            dot = 1;
        }
        XFillArc(display, d, linePtr->outline.gc, points[0].x - dot / 2, points[0].y - dot / 2,
                 (unsigned)dot + 1, (unsigned)dot + 1, 0, 64 * 360);
    } else {
        XDrawLines(display, d, linePtr->outline.gc, points, n, CoordModeOrigin);
    }
    Gv_ResetOutlineGC(canvas, itemPtr, &linePtr->outline);
    if (points != staticPoints) {
        Tcl_Free((char *)points);
    }
}

/* Distance from a point to the line, caps and joins included. */
GV_LOCAL double LineToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    double width = EffectiveWidth(canvas, linePtr);
    if (width < 1.0) {
        width = 1.0;
    }
    double *c = linePtr->coordPtr;
    int n = linePtr->numPoints;
    if (n == 0) {
        return 1.0e36;
    }
    if (n == 1) {
        double dist = hypot(c[0] - pointPtr[0], c[1] - pointPtr[1]) - width / 2.0;
        return (dist < 0) ? 0 : dist;
    }
    double bestDist = 1.0e36;
    for (int i = 0; i < n - 1; i++) {
        double poly[10];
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
        if (bestDist <= 0.0) {
            return 0.0;
        }
        /* Round caps and joins: a disc around the point. */
        if ((linePtr->joinStyle == JoinRound && i > 0) ||
            (linePtr->capStyle == CapRound && i == 0)) {
            dist = hypot(c[2 * i] - pointPtr[0], c[2 * i + 1] - pointPtr[1]) - width / 2.0;
            if (dist < bestDist) {
                bestDist = (dist < 0) ? 0 : dist;
            }
        }
    }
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
    double width = EffectiveWidth(canvas, linePtr);
    if (width < 1.0) {
        width = 1.0;
    }
    if (linePtr->numPoints == 1) {
        double radius = width / 2.0;
        double oval[4] = {linePtr->coordPtr[0] - radius, linePtr->coordPtr[1] - radius,
                          linePtr->coordPtr[0] + radius, linePtr->coordPtr[1] + radius};
        return GvOvalToArea(oval, rectPtr);
    }
    return GvThickPolyLineToArea(linePtr->coordPtr, linePtr->numPoints, width, linePtr->capStyle,
                                 linePtr->joinStyle, rectPtr);
}

GV_LOCAL void ScaleLine(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                        double scaleX, double scaleY)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    for (int i = 0; i < linePtr->numPoints; i++) {
        double *c = linePtr->coordPtr + 2 * i;
        c[0] = originX + scaleX * (c[0] - originX);
        c[1] = originY + scaleY * (c[1] - originY);
    }
    ComputeLineBbox(canvas, linePtr);
}

GV_LOCAL void TranslateLine(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvLineItem *linePtr = (GvLineItem *)itemPtr;
    for (int i = 0; i < linePtr->numPoints; i++) {
        linePtr->coordPtr[2 * i] += deltaX;
        linePtr->coordPtr[2 * i + 1] += deltaY;
    }
    ComputeLineBbox(canvas, linePtr);
}
