/*
 * gv3d.cpp --
 *
 *	3-D borders: a background colour with light and dark shadow colours and their GCs,
 *	shared per display by name and cached in Tcl objects of the type "border", and the
 *	drawing of raised, sunken, groove, ridge, solid and flat rectangles and polygons. The
 *	platform's half (border records, shadow colours, the bevels themselves) is in
 *	platform/gvWin3d.cpp.
 */
#include "gvInt.h"
#include "gvDraw.h"
#include <math.h>

GV_LOCAL void FreeBorderObjProc(Tcl_Obj *objPtr);
GV_LOCAL void DupBorderObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr);

/* The "border" object type: internal representation = GvBorder* or NULL. */
static Tcl_ObjType gvBorderObjType = {(char *)"border", FreeBorderObjProc, DupBorderObjProc, NULL,
                                      NULL};

/* Sets up the display's border table on first use. */
GV_LOCAL void BorderInit(GvDisplayRec *dispPtr)
{
    if (!dispPtr->borderInit) {
        dispPtr->borderInit = 1;
        Tcl_InitHashTable(&dispPtr->borderTable, TCL_STRING_KEYS);
    }
}

/* Whether a border serves the window (same screen and colormap). */
GV_LOCAL int BorderMatches(GvBorder *borderPtr, Gv_Window gvwin)
{
    return borderPtr->screen == Gv_Screen(gvwin) && borderPtr->colormap == Gv_Colormap(gvwin);
}

/*
 * Gv_Get3DBorder --
 *	A shared border whose background is the named colour; NULL with the colour's message.
 *	Give it back with Gv_Free3DBorder. Shadows are computed on first use.
 */
Gv_3DBorder Gv_Get3DBorder(Tcl_Interp *interp, Gv_Window gvwin, Gv_Uid colorName)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    BorderInit(dispPtr);
    int isNew;
    Tcl_HashEntry *hashPtr = Tcl_CreateHashEntry(&dispPtr->borderTable, colorName, &isNew);
    GvBorder *existing = NULL;
    if (!isNew) {
        existing = (GvBorder *)Tcl_GetHashValue(hashPtr);
        for (GvBorder *p = existing; p != NULL; p = p->next) {
            if (BorderMatches(p, gvwin)) {
                p->resourceRefCount++;
                return (Gv_3DBorder)p;
            }
        }
    }
    XColor *bgColorPtr = Gv_GetColor(interp, gvwin, colorName);
    if (bgColorPtr == NULL) {
        if (isNew) {
            Tcl_DeleteHashEntry(hashPtr);
        }
        return NULL;
    }
    GvBorder *borderPtr = GvpGetBorder();
    borderPtr->screen = Gv_Screen(gvwin);
    borderPtr->visual = Gv_Visual(gvwin);
    borderPtr->depth = Gv_Depth(gvwin);
    borderPtr->colormap = Gv_Colormap(gvwin);
    borderPtr->resourceRefCount = 1;
    borderPtr->objRefCount = 0;
    borderPtr->bgColor = bgColorPtr;
    borderPtr->hashEntry = hashPtr;
    borderPtr->next = existing;
    Tcl_SetHashValue(hashPtr, borderPtr);

    XGCValues gcValues;
    gcValues.foreground = bgColorPtr->pixel;
    borderPtr->bgGC = Gv_GetGC(gvwin, GCForeground, &gcValues);
    return (Gv_3DBorder)borderPtr;
}

/* The display a border lives on. */
GV_LOCAL Display *BorderDisplay(GvBorder *borderPtr)
{
    return DisplayOfScreen(borderPtr->screen);
}

/*
 * Gv_Free3DBorder --
 *	Drops one reference; the last one releases the colours, stipple and GCs and unlinks the
 *	record, whose memory goes as soon as no Tcl object points at it.
 */
void Gv_Free3DBorder(Gv_3DBorder border)
{
    GvBorder *borderPtr = (GvBorder *)border;
    if (--borderPtr->resourceRefCount > 0) {
        return;
    }
    Display *display = BorderDisplay(borderPtr);
    GvpFreeBorder(borderPtr);
    if (borderPtr->bgColor != NULL)
        Gv_FreeColor(borderPtr->bgColor);
    if (borderPtr->darkColor != NULL)
        Gv_FreeColor(borderPtr->darkColor);
    if (borderPtr->lightColor != NULL)
        Gv_FreeColor(borderPtr->lightColor);
    if (borderPtr->shadow != None)
        Gv_FreeBitmap(display, borderPtr->shadow);
    if (borderPtr->bgGC != NULL)
        Gv_FreeGC(display, borderPtr->bgGC);
    if (borderPtr->darkGC != NULL)
        Gv_FreeGC(display, borderPtr->darkGC);
    if (borderPtr->lightGC != NULL)
        Gv_FreeGC(display, borderPtr->lightGC);
    borderPtr->bgColor = borderPtr->darkColor = borderPtr->lightColor = NULL;
    borderPtr->shadow = None;
    borderPtr->bgGC = borderPtr->darkGC = borderPtr->lightGC = NULL;

    GvBorder *prevPtr = (GvBorder *)Tcl_GetHashValue(borderPtr->hashEntry);
    if (prevPtr == borderPtr) {
        if (borderPtr->next == NULL) {
            Tcl_DeleteHashEntry(borderPtr->hashEntry);
        } else {
            Tcl_SetHashValue(borderPtr->hashEntry, borderPtr->next);
        }
    } else {
        while (prevPtr->next != borderPtr) {
            prevPtr = prevPtr->next;
        }
        prevPtr->next = borderPtr->next;
    }
    borderPtr->hashEntry = NULL;
    borderPtr->next = NULL;
    if (borderPtr->objRefCount == 0) {
        Tcl_Free((char *)borderPtr);
    }
}

/* The border an object points at (NULL when none or not a border object). */
GV_LOCAL GvBorder *ObjBorder(Tcl_Obj *objPtr)
{
    return (objPtr->typePtr == &gvBorderObjType) ? (GvBorder *)objPtr->internalRep.otherValuePtr
                                                 : NULL;
}

/* Drops the object's pointer, freeing a released record when it was the last holder. */
GV_LOCAL void ClearBorderRep(Tcl_Obj *objPtr)
{
    GvBorder *borderPtr = ObjBorder(objPtr);
    if (borderPtr != NULL) {
        borderPtr->objRefCount--;
        if (borderPtr->objRefCount == 0 && borderPtr->resourceRefCount == 0) {
            Tcl_Free((char *)borderPtr);
        }
        objPtr->internalRep.otherValuePtr = NULL;
    }
}

GV_LOCAL void FreeBorderObjProc(Tcl_Obj *objPtr)
{
    ClearBorderRep(objPtr);
    objPtr->typePtr = NULL;
}

GV_LOCAL void DupBorderObjProc(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr)
{
    GvBorder *borderPtr = ObjBorder(srcPtr);
    dupPtr->typePtr = srcPtr->typePtr;
    dupPtr->internalRep.otherValuePtr = borderPtr;
    if (borderPtr != NULL) {
        borderPtr->objRefCount++;
    }
}

/* Makes the object a "border" object with no border, keeping its string. */
GV_LOCAL void InitBorderObj(Tcl_Obj *objPtr)
{
    if (objPtr->typePtr == &gvBorderObjType) {
        return;
    }
    Tcl_GetString(objPtr);
    if (objPtr->typePtr != NULL && objPtr->typePtr->freeIntRepProc != NULL) {
        objPtr->typePtr->freeIntRepProc(objPtr);
    }
    objPtr->typePtr = &gvBorderObjType;
    objPtr->internalRep.otherValuePtr = NULL;
}

GV_LOCAL void SetBorderRep(Tcl_Obj *objPtr, GvBorder *borderPtr)
{
    objPtr->internalRep.otherValuePtr = borderPtr;
    if (borderPtr != NULL) {
        borderPtr->objRefCount++;
    }
}

/*
 * Gv_Alloc3DBorderFromObj --
 *	Like Gv_Get3DBorder for the object's string, caching the border in the object.
 */
Gv_3DBorder Gv_Alloc3DBorderFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitBorderObj(objPtr);
    GvBorder *borderPtr = ObjBorder(objPtr);
    if (borderPtr != NULL && borderPtr->resourceRefCount == 0) {
        ClearBorderRep(objPtr);
        borderPtr = NULL;
    }
    if (borderPtr != NULL) {
        if (BorderMatches(borderPtr, gvwin)) {
            borderPtr->resourceRefCount++;
            return (Gv_3DBorder)borderPtr;
        }
        GvBorder *firstPtr = (GvBorder *)Tcl_GetHashValue(borderPtr->hashEntry);
        ClearBorderRep(objPtr);
        for (GvBorder *p = firstPtr; p != NULL; p = p->next) {
            if (BorderMatches(p, gvwin)) {
                p->resourceRefCount++;
                SetBorderRep(objPtr, p);
                return (Gv_3DBorder)p;
            }
        }
    }
    Gv_3DBorder border = Gv_Get3DBorder(interp, gvwin, Gv_GetUid(Tcl_GetString(objPtr)));
    SetBorderRep(objPtr, (GvBorder *)border);
    return border;
}

/*
 * Gv_Get3DBorderFromObj --
 *	The border previously allocated from the object's string for this window (no new
 *	reference). Asking for one that was never allocated is fatal.
 */
Gv_3DBorder Gv_Get3DBorderFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    InitBorderObj(objPtr);
    GvBorder *borderPtr = ObjBorder(objPtr);
    if (borderPtr != NULL && borderPtr->resourceRefCount > 0 && BorderMatches(borderPtr, gvwin)) {
        return (Gv_3DBorder)borderPtr;
    }
    GvDisplayRec *dispPtr = gvwin->displayRec;
    if (dispPtr->borderInit) {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->borderTable, Tcl_GetString(objPtr));
        if (hPtr != NULL) {
            for (GvBorder *p = (GvBorder *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
                if (BorderMatches(p, gvwin)) {
                    ClearBorderRep(objPtr);
                    SetBorderRep(objPtr, p);
                    return (Gv_3DBorder)p;
                }
            }
        }
    }
    Tcl_Panic("Gv_Get3DBorderFromObj called with non-existent border!");
    return NULL;
}

/* Releases the reference Gv_Alloc3DBorderFromObj took and drops the object's pointer. */
void Gv_Free3DBorderFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    Gv_Free3DBorder(Gv_Get3DBorderFromObj(gvwin, objPtr));
    ClearBorderRep(objPtr);
}

/* The colour name a border was made from. */
const char *Gv_NameOf3DBorder(Gv_3DBorder border)
{
    return Gv_NameOfColor(((GvBorder *)border)->bgColor);
}

XColor *Gv_3DBorderColor(Gv_3DBorder border)
{
    return ((GvBorder *)border)->bgColor;
}

/*
 * Gv_3DBorderGC --
 *	The border's flat, light or dark GC (shadows are computed when needed).
 */
GC Gv_3DBorderGC(Gv_Window gvwin, Gv_3DBorder border, int which)
{
    GvBorder *borderPtr = (GvBorder *)border;
    if (borderPtr->lightGC == NULL && which != GV_3D_FLAT_GC) {
        GvpGetShadows(borderPtr, gvwin);
    }
    if (which == GV_3D_FLAT_GC) {
        return borderPtr->bgGC;
    } else if (which == GV_3D_LIGHT_GC) {
        return borderPtr->lightGC;
    } else if (which == GV_3D_DARK_GC) {
        return borderPtr->darkGC;
    }
    Tcl_Panic("bogus \"which\" value in Gv_3DBorderGC");
    return NULL;
}

/* Sets the window's background to the border's background pixel. */
void Gv_SetBackgroundFromBorder(Gv_Window gvwin, Gv_3DBorder border)
{
    Gv_SetWindowBackground(gvwin, ((GvBorder *)border)->bgColor->pixel);
}

/*
 * Gv_Draw3DRectangle --
 *	Draws a 3-D border inside the rectangle (a border wider than half the rectangle is
 *	narrowed to half).
 */
void Gv_Draw3DRectangle(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x, int y,
                        int width, int height, int borderWidth, int relief)
{
    if (width < 2 * borderWidth) {
        borderWidth = width / 2;
    }
    if (height < 2 * borderWidth) {
        borderWidth = height / 2;
    }
    Gv_3DVerticalBevel(gvwin, drawable, border, x, y, borderWidth, height, 1, relief);
    Gv_3DVerticalBevel(gvwin, drawable, border, x + width - borderWidth, y, borderWidth, height, 0,
                       relief);
    Gv_3DHorizontalBevel(gvwin, drawable, border, x, y, width, borderWidth, 1, 1, 1, relief);
    Gv_3DHorizontalBevel(gvwin, drawable, border, x, y + height - borderWidth, width, borderWidth,
                         0, 0, 0, relief);
}

/*
 * Gv_Fill3DRectangle --
 *	Fills the rectangle's interior with the background and draws its 3-D border.
 */
void Gv_Fill3DRectangle(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, int x, int y,
                        int width, int height, int borderWidth, int relief)
{
    GvBorder *borderPtr = (GvBorder *)border;
    if (relief == GV_RELIEF_FLAT) {
        borderWidth = 0;
    } else {
        if (width < 2 * borderWidth) {
            borderWidth = width / 2;
        }
        if (height < 2 * borderWidth) {
            borderWidth = height / 2;
        }
    }
    if (2 * borderWidth < width && 2 * borderWidth < height) {
        XFillRectangle(Gv_Display(gvwin), drawable, borderPtr->bgGC, x + borderWidth,
                       y + borderWidth, (unsigned)(width - 2 * borderWidth),
                       (unsigned)(height - 2 * borderWidth));
    }
    if (borderWidth != 0) {
        Gv_Draw3DRectangle(gvwin, drawable, border, x, y, width, height, borderWidth, relief);
    }
}

/* The line-shift table: t[i] = 128 / cos(atan(i / 128)), built once. */
static int shiftTable[129];
static int shiftTableReady = 0;

/*
 * ShiftLine --
 *	p3 = p1 moved perpendicular to the line p1 -> p2 by distance, to its left in screen
 *	coordinates (y downwards).
 */
GV_LOCAL void ShiftLine(XPoint *p1, XPoint *p2, int distance, XPoint *p3)
{
    if (!shiftTableReady) {
        for (int i = 0; i <= 128; i++) {
            double tangent = i / 128.0;
            shiftTable[i] = (int)(128.0 / cos(atan(tangent)) + 0.5);
        }
        shiftTableReady = 1;
    }
    *p3 = *p1;
    int dx = p2->x - p1->x, dy = p2->y - p1->y;
    int dxNeg = dx < 0, dyNeg = dy < 0;
    if (dxNeg)
        dx = -dx;
    if (dyNeg)
        dy = -dy;
    if (dy <= dx) {
        dy = ((distance * shiftTable[(dy << 7) / dx]) + 64) >> 7;
        if (!dxNeg) {
            dy = -dy;
        }
        p3->y = (short)(p3->y + dy);
    } else {
        dx = ((distance * shiftTable[(dx << 7) / dy]) + 64) >> 7;
        if (dyNeg) {
            dx = -dx;
        }
        p3->x = (short)(p3->x + dx);
    }
}

/* Divides rounding to the nearest integer, halves away from zero (q > 0). */
GV_LOCAL int RoundDiv(long long p, long long q)
{
    if (q < 0) {
        p = -p;
        q = -q;
    }
    return (p >= 0) ? (int)((p + q / 2) / q) : (int)(-((-p + q / 2) / q));
}

/*
 * Intersect --
 *	The intersection of the lines (a1, a2) and (b1, b2) in *iPtr. Returns 0 on success, -1
 *	when they are parallel.
 */
GV_LOCAL int Intersect(XPoint *a1Ptr, XPoint *a2Ptr, XPoint *b1Ptr, XPoint *b2Ptr, XPoint *iPtr)
{
    long long dxadyb = (long long)(a2Ptr->x - a1Ptr->x) * (b2Ptr->y - b1Ptr->y);
    long long dxbdya = (long long)(b2Ptr->x - b1Ptr->x) * (a2Ptr->y - a1Ptr->y);
    if (dxadyb == dxbdya) {
        return -1;
    }
    long long p = a1Ptr->x * dxbdya - b1Ptr->x * dxadyb +
                  (long long)(b1Ptr->y - a1Ptr->y) * (a2Ptr->x - a1Ptr->x) * (b2Ptr->x - b1Ptr->x);
    iPtr->x = (short)RoundDiv(p, dxbdya - dxadyb);
    p = a1Ptr->y * dxadyb - b1Ptr->y * dxbdya +
        (long long)(b1Ptr->x - a1Ptr->x) * (a2Ptr->y - a1Ptr->y) * (b2Ptr->y - b1Ptr->y);
    iPtr->y = (short)RoundDiv(p, dxadyb - dxbdya);
    return 0;
}

/*
 * Gv_Draw3DPolygon --
 *	Draws a 3-D border of the given width along the left side of a closed path; leftRelief
 *	describes that side (groove and ridge are drawn as two half-width passes).
 */
void Gv_Draw3DPolygon(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, XPoint *pointPtr,
                      int numPoints, int borderWidth, int leftRelief)
{
    GvBorder *borderPtr = (GvBorder *)border;
    if (borderPtr->lightGC == NULL) {
        GvpGetShadows(borderPtr, gvwin);
    }
    if (leftRelief == GV_RELIEF_GROOVE || leftRelief == GV_RELIEF_RIDGE) {
        int halfWidth = borderWidth / 2;
        Gv_Draw3DPolygon(gvwin, drawable, border, pointPtr, numPoints, halfWidth,
                         (leftRelief == GV_RELIEF_GROOVE) ? GV_RELIEF_RAISED : GV_RELIEF_SUNKEN);
        Gv_Draw3DPolygon(gvwin, drawable, border, pointPtr, numPoints, -halfWidth,
                         (leftRelief == GV_RELIEF_GROOVE) ? GV_RELIEF_SUNKEN : GV_RELIEF_RAISED);
        return;
    }
    if (numPoints < 2) {
        return;
    }
    if (pointPtr[numPoints - 1].x == pointPtr[0].x && pointPtr[numPoints - 1].y == pointPtr[0].y) {
        numPoints--;
    }
    if (numPoints < 2) {
        return;
    }
    Display *display = Gv_Display(gvwin);
    XPoint poly[4], b1, b2, newB1, newB2, perp, c, shift1, shift2;
    memset(poly, 0, sizeof(poly));
    memset(&b1, 0, sizeof(b1));
    memset(&b2, 0, sizeof(b2));
    memset(&c, 0, sizeof(c));
    int pointsSeen = 0;
    XPoint *p1Ptr = &pointPtr[numPoints - 2];
    XPoint *p2Ptr = &pointPtr[numPoints - 1];
    for (int i = -2; i < numPoints; i++, p1Ptr = p2Ptr, p2Ptr++) {
        if (i == -1 || i == numPoints - 1) {
            p2Ptr = pointPtr;
        }
        if (p2Ptr->x == p1Ptr->x && p2Ptr->y == p1Ptr->y) {
            continue;
        }
        ShiftLine(p1Ptr, p2Ptr, borderWidth, &newB1);
        newB2.x = (short)(newB1.x + (p2Ptr->x - p1Ptr->x));
        newB2.y = (short)(newB1.y + (p2Ptr->y - p1Ptr->y));
        poly[3] = *p1Ptr;
        int parallel = 0;
        if (pointsSeen >= 1) {
            parallel = Intersect(&newB1, &newB2, &b1, &b2, &poly[2]);
            if (parallel) {
                perp.x = (short)(p1Ptr->x + (p2Ptr->y - p1Ptr->y));
                perp.y = (short)(p1Ptr->y - (p2Ptr->x - p1Ptr->x));
                Intersect(p1Ptr, &perp, &b1, &b2, &poly[2]);
                Intersect(p1Ptr, &perp, &newB1, &newB2, &c);
                ShiftLine(p1Ptr, &perp, borderWidth, &shift1);
                shift2.x = (short)(shift1.x + (perp.x - p1Ptr->x));
                shift2.y = (short)(shift1.y + (perp.y - p1Ptr->y));
                Intersect(p1Ptr, p2Ptr, &shift1, &shift2, &poly[3]);
            }
        }
        if (pointsSeen >= 2) {
            int dx = poly[3].x - poly[0].x;
            int dy = poly[3].y - poly[0].y;
            int lightOnLeft = (dx > 0) ? (dy <= dx) : (dy < dx);
            GC gc = (lightOnLeft ^ (leftRelief == GV_RELIEF_RAISED)) ? borderPtr->lightGC
                                                                     : borderPtr->darkGC;
            XFillPolygon(display, drawable, gc, poly, 4, Convex, CoordModeOrigin);
        }
        b1 = newB1;
        b2 = newB2;
        poly[0] = poly[3];
        if (parallel) {
            poly[1] = c;
        } else if (pointsSeen >= 1) {
            poly[1] = poly[2];
        }
        pointsSeen++;
    }
}

/*
 * Gv_Fill3DPolygon --
 *	Fills the polygon with the background and, unless flat, draws its 3-D border.
 */
void Gv_Fill3DPolygon(Gv_Window gvwin, Drawable drawable, Gv_3DBorder border, XPoint *pointPtr,
                      int numPoints, int borderWidth, int leftRelief)
{
    GvBorder *borderPtr = (GvBorder *)border;
    XFillPolygon(Gv_Display(gvwin), drawable, borderPtr->bgGC, pointPtr, numPoints, Complex,
                 CoordModeOrigin);
    if (leftRelief != GV_RELIEF_FLAT) {
        Gv_Draw3DPolygon(gvwin, drawable, border, pointPtr, numPoints, borderWidth, leftRelief);
    }
}

/*
 * GvDebugBorder --
 *	A list of {resourceRefCount objRefCount} pairs for each border of the name.
 */
Tcl_Obj *GvDebugBorder(Gv_Window gvwin, const char *name)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    Tcl_Obj *resultPtr = Tcl_NewObj();
    if (!dispPtr->borderInit) {
        return resultPtr;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&dispPtr->borderTable, name);
    if (hPtr != NULL) {
        for (GvBorder *p = (GvBorder *)Tcl_GetHashValue(hPtr); p != NULL; p = p->next) {
            Tcl_Obj *pair[2] = {Tcl_NewIntObj(p->resourceRefCount), Tcl_NewIntObj(p->objRefCount)};
            Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewListObj(2, pair));
        }
    }
    return resultPtr;
}
