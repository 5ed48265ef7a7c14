/*
 * gvCanvUtil.cpp --
 *
 *	Routines the canvas item types share: canvas distances and drawable coordinates, stipple
 *	origins, the -tags and -dash options, the outline record and its graphics contexts, and
 *	the plane geometry behind picking and area searches.
 */
#include "gvCanvas.h"
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Dash patterns of up to this many bytes are kept inside the record. */
#define DASH_INLINE 4
#ifndef M_PI
#define M_PI 3.14159265358979323846
#endif
#define ABS_DASH(n) (((n) < 0) ? -(n) : (n))

/* Shared custom options of the item types. */
Gv_CustomOptionProcs gvCanvasTagsOption = {Gv_CanvasTagsParseProc, Gv_CanvasTagsPrintProc, NULL};
Gv_CustomOptionProcs gvCanvasDashOption = {GvCanvasDashParseProc, GvCanvasDashPrintProc, NULL};
Gv_CustomOptionProcs gvCanvasStateOption = {GvStateParseProc, GvStatePrintProc,
                                            (ClientData)GV_CANVAS_STATE_ALLOW_HIDDEN};
Gv_CustomOptionProcs gvCanvasPixelOption = {GvPixelParseProc, GvPixelPrintProc, NULL};
Gv_CustomOptionProcs gvCanvasOffsetOption = {GvOffsetParseProc, GvOffsetPrintProc,
                                             (ClientData)GV_OFFSET_RELATIVE};

Gv_Window Gv_CanvasGvwin(Gv_Canvas canvas)
{
    return canvas->window;
}

Gv_CanvasTextInfo *Gv_CanvasGetTextInfo(Gv_Canvas canvas)
{
    return &canvas->textInfo;
}

/* Rounds half away from zero and clamps to the 16-bit range. */
GV_LOCAL short ToShort(double t)
{
    if (t > 0) {
        t += 0.5;
    } else {
        t -= 0.5;
    }
    if (t > 32767) {
        return 32767;
    }
    if (t < -32768) {
        return -32768;
    }
    return (short)t;
}

/* The pixel of the drawable being painted that shows canvas point (x, y). */
void Gv_CanvasDrawableCoords(Gv_Canvas canvas, double x, double y, short *drawableXPtr,
                             short *drawableYPtr)
{
    *drawableXPtr = ToShort(x - canvas->drawableXOrigin);
    *drawableYPtr = ToShort(y - canvas->drawableYOrigin);
}

/* The window pixel that shows canvas point (x, y). */
void Gv_CanvasWindowCoords(Gv_Canvas canvas, double x, double y, short *screenXPtr,
                           short *screenYPtr)
{
    *screenXPtr = ToShort(x - canvas->xOrigin);
    *screenYPtr = ToShort(y - canvas->yOrigin);
}

/* A canvas distance: a screen distance in millimetres times the canvas's pixels per mm. */
int Gv_CanvasGetCoord(Tcl_Interp *interp, Gv_Canvas canvas, const char *string, double *doublePtr)
{
    if (Gv_GetScreenMM(interp, canvas->window, string, doublePtr) != TCL_OK) {
        return TCL_ERROR;
    }
    *doublePtr *= canvas->pixelsPerMM;
    return TCL_OK;
}

/* The same from an object. */
int Gv_CanvasGetCoordFromObj(Tcl_Interp *interp, Gv_Canvas canvas, Tcl_Obj *obj, double *doublePtr)
{
    if (Gv_GetMMFromObj(interp, canvas->window, obj, doublePtr) != TCL_OK) {
        return TCL_ERROR;
    }
    *doublePtr *= canvas->pixelsPerMM;
    return TCL_OK;
}

/* Stipples stay fixed to the canvas coordinates whatever part is painted. */
void Gv_CanvasSetStippleOrigin(Gv_Canvas canvas, GC gc)
{
    XSetTSOrigin(canvas->display, gc, -canvas->drawableXOrigin, -canvas->drawableYOrigin);
}

/*
 * Gv_CanvasSetOffset --
 *	The stipple origin with an item's offset added. The relative form is taken against the
 *	canvas coordinates, like the plain one.
 */
void Gv_CanvasSetOffset(Gv_Canvas canvas, GC gc, GvOffsetSpec *offset)
{
    int x = -canvas->drawableXOrigin;
    int y = -canvas->drawableYOrigin;
    if (offset != NULL) {
        x += offset->xoffset;
        y += offset->yoffset;
    }
    XSetTSOrigin(canvas->display, gc, x, y);
}

/*
 * Gv_CanvasTagsParseProc --
 *	The -tags option: replaces the item's tags by the elements of the list value. Returns
 *	TCL_OK, or TCL_ERROR with the list parser's message (the tags unchanged).
 */
int Gv_CanvasTagsParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                           char *widgRec, int)
{
    Gv_Item *itemPtr = (Gv_Item *)widgRec;
    int argc;
    const char **argv = NULL;
    if (Tcl_SplitList(interp, value, &argc, &argv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (itemPtr->tagSpace < argc) {
        Gv_Uid *newPtr = (Gv_Uid *)Tcl_Alloc((unsigned)(argc * sizeof(Gv_Uid)));
        for (int i = itemPtr->numTags - 1; i >= 0; i--) {
            newPtr[i] = itemPtr->tagPtr[i];
        }
        if (itemPtr->tagPtr != itemPtr->staticTagSpace) {
            Tcl_Free((char *)itemPtr->tagPtr);
        }
        itemPtr->tagPtr = newPtr;
        itemPtr->tagSpace = argc;
    }
    itemPtr->numTags = argc;
    for (int i = 0; i < argc; i++) {
        itemPtr->tagPtr[i] = Gv_GetUid(argv[i]);
    }
    Tcl_Free((char *)argv);
    return TCL_OK;
}

/* Prints the tags: "", the one tag, or a merged list. */
const char *Gv_CanvasTagsPrintProc(ClientData, Gv_Window, char *widgRec, int,
                                   Tcl_FreeProc **freeProcPtr)
{
    Gv_Item *itemPtr = (Gv_Item *)widgRec;
    if (itemPtr->numTags == 0) {
        *freeProcPtr = NULL;
        return "";
    }
    if (itemPtr->numTags == 1) {
        *freeProcPtr = NULL;
        return itemPtr->tagPtr[0];
    }
    *freeProcPtr = TCL_DYNAMIC;
    return Tcl_Merge(itemPtr->numTags, (const char *const *)itemPtr->tagPtr);
}

/*
 * DashConvert --
 *	Converts a character pattern of n characters for line width: stores the lengths into l
 *	(when not NULL) and returns their number, or 0/-1 for an invalid pattern.
 */
GV_LOCAL int DashConvert(char *l, const char *p, int n, double width)
{
    int result = 0;
    int intWidth = (int)(width + 0.5);
    if (intWidth < 1) {
        intWidth = 1;
    }
    while (n-- && *p) {
        int size;
        switch (*p++) {
        case ' ':
            if (result) {
                if (l) {
                    l[-1] = (char)(l[-1] + intWidth + 1);
                }
                continue;
            }
            return 0;
        case '_':
            size = 8;
            break;
        case '-':
            size = 6;
            break;
        case ',':
            size = 4;
            break;
        case '.':
            size = 2;
            break;
        default:
            return -1;
        }
        if (l) {
            *l++ = (char)(size * intWidth);
            *l++ = (char)(4 * intWidth);
        }
        result += 2;
    }
    return result;
}

/* The bytes of a dash pattern. */
GV_LOCAL char *DashBytes(Gv_Dash *dash)
{
    int n = ABS_DASH(dash->number);
    return (n > DASH_INLINE) ? dash->pattern.pt : dash->pattern.array;
}

/*
 * Gv_GetDash --
 *	Parses a dash pattern into *dash. On failure the dash becomes empty and TCL_ERROR is
 *	returned with a message.
 */
int Gv_GetDash(Tcl_Interp *interp, const char *value, Gv_Dash *dash)
{
    if (ABS_DASH(dash->number) > DASH_INLINE) {
        Tcl_Free(dash->pattern.pt);
    }
    dash->number = 0;
    if (value == NULL || *value == '\0') {
        return TCL_OK;
    }
    if (*value == '.' || *value == ',' || *value == '-' || *value == '_') {
        int len = (int)strlen(value);
        if (DashConvert(NULL, value, -1, 0.0) <= 0) {
            goto badDashList;
        }
        char *pt = (len > DASH_INLINE) ? Tcl_Alloc((unsigned)len) : dash->pattern.array;
        if (len > DASH_INLINE) {
            dash->pattern.pt = pt;
        }
        memcpy(pt, value, (size_t)len);
        dash->number = -len;
        return TCL_OK;
    }
    {
        int argc;
        const char **largv;
        if (Tcl_SplitList(interp, value, &argc, &largv) != TCL_OK) {
            Tcl_ResetResult(interp);
            goto badDashList;
        }
        char *pt = (argc > DASH_INLINE) ? Tcl_Alloc((unsigned)argc) : dash->pattern.array;
        if (argc > DASH_INLINE) {
            dash->pattern.pt = pt;
        }
        dash->number = argc;
        for (int i = 0; i < argc; i++) {
            int n;
            if (Tcl_GetInt(interp, largv[i], &n) != TCL_OK || n < 1 || n > 255) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "expected integer in the range 1..255 but got \"",
                                 largv[i], "\"", (char *)NULL);
                Tcl_Free((char *)largv);
                if (argc > DASH_INLINE) {
                    Tcl_Free(dash->pattern.pt);
                }
                dash->number = 0;
                return TCL_ERROR;
            }
            pt[i] = (char)n;
        }
        Tcl_Free((char *)largv);
        return TCL_OK;
    }
badDashList:
    Tcl_AppendResult(interp, "bad dash list \"", value,
                     "\": must be a list of integers or a format like \"-..\"", (char *)NULL);
    dash->number = 0;
    return TCL_ERROR;
}

int GvCanvasDashParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value,
                          char *widgRec, int offset)
{
    return Gv_GetDash(interp, value, (Gv_Dash *)(widgRec + offset));
}

/* Prints a dash: "", the pattern characters, or the lengths separated by spaces. */
const char *GvCanvasDashPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                                  Tcl_FreeProc **freeProcPtr)
{
    Gv_Dash *dash = (Gv_Dash *)(widgRec + offset);
    int i = dash->number;
    if (i == 0) {
        *freeProcPtr = NULL;
        return "";
    }
    const char *p = DashBytes(dash);
    char *buffer;
    if (i < 0) {
        i = -i;
        buffer = Tcl_Alloc((unsigned)i + 1);
        memcpy(buffer, p, (size_t)i);
        buffer[i] = '\0';
    } else {
        buffer = Tcl_Alloc((unsigned)(4 * i + 1));
        char *q = buffer;
        for (int k = 0; k < i; k++) {
            q += sprintf(q, (k == 0) ? "%d" : " %d", (int)(unsigned char)p[k]);
        }
    }
    *freeProcPtr = TCL_DYNAMIC;
    return buffer;
}

void Gv_CreateOutline(Gv_Outline *outline)
{
    memset(outline, 0, sizeof(Gv_Outline));
    outline->gc = None;
    outline->width = 1.0;
    outline->stipple = outline->activeStipple = outline->disabledStipple = None;
}

/* Releases what an outline holds that the option engine does not: the GC and dash blocks. */
void Gv_DeleteOutline(Display *display, Gv_Outline *outline)
{
    if (outline->gc != None) {
        Gv_FreeGC(display, outline->gc);
        outline->gc = None;
    }
    Gv_Dash *dashes[3] = {&outline->dash, &outline->activeDash, &outline->disabledDash};
    for (Gv_Dash *d : dashes) {
        if (ABS_DASH(d->number) > DASH_INLINE) {
            Tcl_Free(d->pattern.pt);
        }
        d->number = 0;
    }
}

/*
 * OutlineLook --
 *	The effective width, dash, colour and stipple of an outline for the item's look (current
 *	item, disabled, or normal).
 */
typedef struct OutlineLook {
    double width;
    Gv_Dash *dash;
    XColor *color;
    Pixmap stipple;
} OutlineLook;

GV_LOCAL OutlineLook GetOutlineLook(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline)
{
    OutlineLook look;
    look.width = outline->width;
    if (look.width < 1.0) {
        look.width = 1.0;
    }
    look.dash = &outline->dash;
    look.color = outline->color;
    look.stipple = outline->stipple;
    int state = GvItemState(canvas, item);
    if (canvas->currentItemPtr == item) {
        if (outline->activeWidth > look.width) {
            look.width = outline->activeWidth;
        }
        if (outline->activeDash.number != 0) {
            look.dash = &outline->activeDash;
        }
        if (outline->activeColor != NULL) {
            look.color = outline->activeColor;
        }
        if (outline->activeStipple != None) {
            look.stipple = outline->activeStipple;
        }
    } else if (state == GV_STATE_DISABLED) {
        if (outline->disabledWidth > 0) {
            look.width = outline->disabledWidth;
        }
        if (outline->disabledDash.number != 0) {
            look.dash = &outline->disabledDash;
        }
        if (outline->disabledColor != NULL) {
            look.color = outline->disabledColor;
        }
        if (outline->disabledStipple != None) {
            look.stipple = outline->disabledStipple;
        }
    }
    return look;
}

/*
 * Gv_ConfigOutlineGC --
 *	Fills gcValues for the outline's GC and returns the value mask (0: no outline drawn).
 */
int Gv_ConfigOutlineGC(XGCValues *gcValues, Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline)
{
    if (outline->width < 0.0) {
        outline->width = 0.0;
    }
    if (outline->activeWidth < 0.0) {
        outline->activeWidth = 0.0;
    }
    if (outline->disabledWidth < 0.0) {
        outline->disabledWidth = 0.0;
    }
    if (GvItemState(canvas, item) == GV_STATE_HIDDEN) {
        return 0;
    }
    OutlineLook look = GetOutlineLook(canvas, item, outline);
    if (look.color == NULL) {
        return 0;
    }
    int mask = GCForeground | GCLineWidth;
    gcValues->line_width = (int)(look.width + 0.5);
    gcValues->foreground = look.color->pixel;
    if (look.stipple != None) {
        gcValues->stipple = look.stipple;
        gcValues->fill_style = FillStippled;
        mask |= GCStipple | GCFillStyle;
    }
    if (look.dash->number != 0) {
        gcValues->line_style = LineOnOffDash;
        gcValues->dash_offset = outline->offset;
        if (look.dash->number >= 2) {
            gcValues->dashes = 4;
        } else if (look.dash->number > 0) {
            gcValues->dashes = look.dash->pattern.array[0];
        } else {
            gcValues->dashes = (char)(4 * look.width);
        }
        mask |= GCLineStyle | GCDashList | GCDashOffset;
    }
    return mask;
}

/*
 * Gv_ChangeOutlineGC --
 *	Puts the full dash list and the stipple origin into the outline's GC just before
 *	drawing. Returns 1 when a stipple is in use.
 */
int Gv_ChangeOutlineGC(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline)
{
    OutlineLook look = GetOutlineLook(canvas, item, outline);
    if (look.color == NULL || outline->gc == None) {
        return 0;
    }
    Gv_Dash *dash = look.dash;
    const char *p = DashBytes(dash);
    if (dash->number < -1) {
        char buf[64];
        int n = -dash->number;
        char *q = (2 * n <= (int)sizeof(buf)) ? buf : Tcl_Alloc((unsigned)(2 * n));
        int count = DashConvert(q, p, n, look.width);
        if (count > 0) {
            XSetDashes(canvas->display, outline->gc, outline->offset, q, count);
        }
        if (q != buf) {
            Tcl_Free(q);
        }
    } else if (dash->number > 2 || (dash->number == 2 && p[0] != p[1])) {
        XSetDashes(canvas->display, outline->gc, outline->offset, p, dash->number);
    }
    if (look.stipple != None) {
        Gv_CanvasSetOffset(canvas, outline->gc, &outline->tsoffset);
        return 1;
    }
    return 0;
}

/* Undoes Gv_ChangeOutlineGC after drawing. Returns 1 when a stipple is in use. */
int Gv_ResetOutlineGC(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline)
{
    OutlineLook look = GetOutlineLook(canvas, item, outline);
    if (look.color == NULL || outline->gc == None) {
        return 0;
    }
    Gv_Dash *dash = look.dash;
    const char *p = DashBytes(dash);
    if (dash->number < -1 || dash->number > 2 || (dash->number == 2 && p[0] != p[1])) {
        char one;
        if (dash->number < 0) {
            one = (char)(int)(4 * look.width + 0.5);
        } else if (dash->number > 2) {
            one = 4;
        } else {
            one = p[0];
        }
        XSetDashes(canvas->display, outline->gc, outline->offset, &one, 1);
    }
    if (look.stipple != None) {
        XSetTSOrigin(canvas->display, outline->gc, 0, 0);
        return 1;
    }
    return 0;
}

/*
 * Gv_CanvasPsOutline --
 *	Appends the PostScript that strokes the current path with an item's outline: width,
 *	dashes, colour, and the stroke or the stipple through the stroke's clip. TCL_ERROR when the
 *	colour or the stipple cannot be written.
 */
int Gv_CanvasPsOutline(Gv_Canvas canvas, Gv_Item *item, Gv_Outline *outline)
{
    Tcl_Interp *interp = canvas->interp;
    OutlineLook look = GetOutlineLook(canvas, item, outline);
    double width = outline->width;
    Gv_Dash *dash = &outline->dash;
    if (canvas->currentItemPtr == item) {
        if (outline->activeWidth > width) {
            width = outline->activeWidth;
        }
        if (outline->activeDash.number > 0) {
            dash = &outline->activeDash;
        }
    } else if (GvItemState(canvas, item) == GV_STATE_DISABLED) {
        if (outline->disabledWidth > 0) {
            width = outline->disabledWidth;
        }
        if (outline->disabledDash.number > 0) {
            dash = &outline->disabledDash;
        }
    }
    char buf[64];
    snprintf(buf, sizeof(buf), "%.15g setlinewidth\n", width);
    Tcl_AppendResult(interp, buf, (char *)NULL);

    const char *p = DashBytes(dash);
    int n = dash->number;
    char *lengths = NULL;
    if (n < 0) {
        lengths = (char *)Tcl_Alloc((unsigned)(2 * -n + 2));
        n = DashConvert(lengths, p, -n, width);
        if (n < 0) {
            n = 0;
        }
        p = lengths;
    }
    if (n > 0) {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        Tcl_DStringAppend(&ds, "[", 1);
        for (int round = 0; round < ((n & 1) ? 2 : 1); round++) {
            for (int i = 0; i < n; i++) {
                snprintf(buf, sizeof(buf), "%s%d", Tcl_DStringLength(&ds) > 1 ? " " : "",
                         (int)(unsigned char)p[i]);
                Tcl_DStringAppend(&ds, buf, -1);
            }
        }
        snprintf(buf, sizeof(buf), "] %d setdash\n", outline->offset);
        Tcl_DStringAppend(&ds, buf, -1);
        Tcl_AppendResult(interp, Tcl_DStringValue(&ds), (char *)NULL);
        Tcl_DStringFree(&ds);
    } else {
        Tcl_AppendResult(interp, "[] 0 setdash\n", (char *)NULL);
    }
    if (lengths != NULL) {
        Tcl_Free(lengths);
    }
    if (look.color != NULL && Gv_CanvasPsColor(interp, canvas, look.color) != TCL_OK) {
        return TCL_ERROR;
    }
    if (look.stipple != None) {
        Tcl_AppendResult(interp, "StrokeClip ", (char *)NULL);
        if (Gv_CanvasPsStipple(interp, canvas, look.stipple) != TCL_OK) {
            return TCL_ERROR;
        }
    } else {
        Tcl_AppendResult(interp, "stroke\n", (char *)NULL);
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Geometry.                                                                                 */

/* Distance from a point to the segment end1..end2. */
double GvLineToPoint(double end1Ptr[2], double end2Ptr[2], double pointPtr[2])
{
    double x, y;
    if (end1Ptr[0] == end2Ptr[0]) {
        x = end1Ptr[0];
        if (end1Ptr[1] >= end2Ptr[1]) {
            y = fmin(end1Ptr[1], pointPtr[1]);
            y = fmax(y, end2Ptr[1]);
        } else {
            y = fmin(end2Ptr[1], pointPtr[1]);
            y = fmax(y, end1Ptr[1]);
        }
    } else if (end1Ptr[1] == end2Ptr[1]) {
        y = end1Ptr[1];
        if (end1Ptr[0] >= end2Ptr[0]) {
            x = fmin(end1Ptr[0], pointPtr[0]);
            x = fmax(x, end2Ptr[0]);
        } else {
            x = fmin(end2Ptr[0], pointPtr[0]);
            x = fmax(x, end1Ptr[0]);
        }
    } else {
        double m1 = (end2Ptr[1] - end1Ptr[1]) / (end2Ptr[0] - end1Ptr[0]);
        double b1 = end1Ptr[1] - m1 * end1Ptr[0];
        double m2 = -1.0 / m1;
        double b2 = pointPtr[1] - m2 * pointPtr[0];
        x = (b2 - b1) / (m1 - m2);
        y = m1 * x + b1;
        if (end1Ptr[0] > end2Ptr[0]) {
            if (x > end1Ptr[0]) {
                x = end1Ptr[0];
                y = end1Ptr[1];
            } else if (x < end2Ptr[0]) {
                x = end2Ptr[0];
                y = end2Ptr[1];
            }
        } else {
            if (x > end2Ptr[0]) {
                x = end2Ptr[0];
                y = end2Ptr[1];
            } else if (x < end1Ptr[0]) {
                x = end1Ptr[0];
                y = end1Ptr[1];
            }
        }
    }
    return hypot(pointPtr[0] - x, pointPtr[1] - y);
}

/* -1 when the segment misses the rectangle, 0 when it crosses it, 1 when inside. */
int GvLineToArea(double end1Ptr[2], double end2Ptr[2], double rectPtr[4])
{
    int inside1 = (rectPtr[0] <= end1Ptr[0]) && (end1Ptr[0] <= rectPtr[2]) &&
                  (rectPtr[1] <= end1Ptr[1]) && (end1Ptr[1] <= rectPtr[3]);
    int inside2 = (rectPtr[0] <= end2Ptr[0]) && (end2Ptr[0] <= rectPtr[2]) &&
                  (rectPtr[1] <= end2Ptr[1]) && (end2Ptr[1] <= rectPtr[3]);
    if (inside1 != inside2) {
        return 0;
    }
    if (inside1 & inside2) {
        return 1;
    }
    if (end1Ptr[0] == end2Ptr[0]) {
        if (((end1Ptr[1] >= rectPtr[1]) ^ (end2Ptr[1] >= rectPtr[1])) &&
            (end1Ptr[0] >= rectPtr[0]) && (end1Ptr[0] <= rectPtr[2])) {
            return 0;
        }
    } else if (end1Ptr[1] == end2Ptr[1]) {
        if (((end1Ptr[0] >= rectPtr[0]) ^ (end2Ptr[0] >= rectPtr[0])) &&
            (end1Ptr[1] >= rectPtr[1]) && (end1Ptr[1] <= rectPtr[3])) {
            return 0;
        }
    } else {
        double m = (end2Ptr[1] - end1Ptr[1]) / (end2Ptr[0] - end1Ptr[0]);
        double low, high;
        if (end1Ptr[0] < end2Ptr[0]) {
            low = end1Ptr[0];
            high = end2Ptr[0];
        } else {
            low = end2Ptr[0];
            high = end1Ptr[0];
        }
        double y = end1Ptr[1] + (rectPtr[0] - end1Ptr[0]) * m;
        if ((rectPtr[0] >= low) && (rectPtr[0] <= high) && (y >= rectPtr[1]) && (y <= rectPtr[3])) {
            return 0;
        }
        y += (rectPtr[2] - rectPtr[0]) * m;
        if ((y >= rectPtr[1]) && (y <= rectPtr[3]) && (rectPtr[2] >= low) && (rectPtr[2] <= high)) {
            return 0;
        }
        if (end1Ptr[1] < end2Ptr[1]) {
            low = end1Ptr[1];
            high = end2Ptr[1];
        } else {
            low = end2Ptr[1];
            high = end1Ptr[1];
        }
        double x = end1Ptr[0] + (rectPtr[1] - end1Ptr[1]) / m;
        if ((x >= rectPtr[0]) && (x <= rectPtr[2]) && (rectPtr[1] >= low) && (rectPtr[1] <= high)) {
            return 0;
        }
        x += (rectPtr[3] - rectPtr[1]) / m;
        if ((x >= rectPtr[0]) && (x <= rectPtr[2]) && (rectPtr[3] >= low) && (rectPtr[3] <= high)) {
            return 0;
        }
    }
    return -1;
}

/* Distance from a point to a closed polygon (0 inside). */
double GvPolygonToPoint(double *polyPtr, int numPoints, double *pointPtr)
{
    double bestDist = 1.0e36;
    int intersections = 0;
    double *pPtr = polyPtr;
    for (int count = numPoints; count > 1; count--, pPtr += 2) {
        double x, y, dist;
        if (pPtr[2] == pPtr[0]) {
            x = pPtr[0];
            if (pPtr[1] >= pPtr[3]) {
                y = fmin(pPtr[1], pointPtr[1]);
                y = fmax(y, pPtr[3]);
            } else {
                y = fmin(pPtr[3], pointPtr[1]);
                y = fmax(y, pPtr[1]);
            }
        } else if (pPtr[3] == pPtr[1]) {
            y = pPtr[1];
            if (pPtr[0] >= pPtr[2]) {
                x = fmin(pPtr[0], pointPtr[0]);
                x = fmax(x, pPtr[2]);
                if ((pointPtr[1] < y) && (pointPtr[0] < pPtr[0]) && (pointPtr[0] >= pPtr[2])) {
                    intersections++;
                }
            } else {
                x = fmin(pPtr[2], pointPtr[0]);
                x = fmax(x, pPtr[0]);
                if ((pointPtr[1] < y) && (pointPtr[0] < pPtr[2]) && (pointPtr[0] >= pPtr[0])) {
                    intersections++;
                }
            }
        } else {
            double m1 = (pPtr[3] - pPtr[1]) / (pPtr[2] - pPtr[0]);
            double b1 = pPtr[1] - m1 * pPtr[0];
            double m2 = -1.0 / m1;
            double b2 = pointPtr[1] - m2 * pointPtr[0];
            x = (b2 - b1) / (m1 - m2);
            y = m1 * x + b1;
            if (pPtr[0] > pPtr[2]) {
                if (x > pPtr[0]) {
                    x = pPtr[0];
                    y = pPtr[1];
                } else if (x < pPtr[2]) {
                    x = pPtr[2];
                    y = pPtr[3];
                }
            } else {
                if (x > pPtr[2]) {
                    x = pPtr[2];
                    y = pPtr[3];
                } else if (x < pPtr[0]) {
                    x = pPtr[0];
                    y = pPtr[1];
                }
            }
            double lo = fmin(pPtr[0], pPtr[2]);
            double hi = fmax(pPtr[0], pPtr[2]);
            if ((m1 * pointPtr[0] + b1) > pointPtr[1] && pointPtr[0] >= lo && pointPtr[0] < hi) {
                intersections++;
            }
        }
        dist = hypot(pointPtr[0] - x, pointPtr[1] - y);
        if (dist < bestDist) {
            bestDist = dist;
        }
    }
    if (intersections & 1) {
        return 0.0;
    }
    return bestDist;
}

/* -1, 0 or 1 for a closed polygon against a rectangle. */
int GvPolygonToArea(double *polyPtr, int numPoints, double *rectPtr)
{
    int state = GvLineToArea(polyPtr, polyPtr + 2, rectPtr);
    if (state == 0) {
        return 0;
    }
    double *pPtr = polyPtr + 2;
    for (int count = numPoints - 1; count >= 2; count--, pPtr += 2) {
        if (GvLineToArea(pPtr, pPtr + 2, rectPtr) != state) {
            return 0;
        }
    }
    if (state == -1 && GvPolygonToPoint(polyPtr, numPoints, rectPtr) == 0.0) {
        return 0;
    }
    return state;
}

/* Distance from a point to an oval given by its box, with outline width and fill. */
double GvOvalToPoint(double ovalPtr[4], double width, int filled, double pointPtr[2])
{
    double xCenter = (ovalPtr[0] + ovalPtr[2]) / 2.0;
    double yCenter = (ovalPtr[1] + ovalPtr[3]) / 2.0;
    double xDelta = pointPtr[0] - xCenter;
    double yDelta = pointPtr[1] - yCenter;
    double distToCenter = hypot(xDelta, yDelta);
    double scaledDistance = hypot(xDelta / ((ovalPtr[2] + width - ovalPtr[0]) / 2.0),
                                  yDelta / ((ovalPtr[3] + width - ovalPtr[1]) / 2.0));
    if (scaledDistance > 1.0) {
        return (distToCenter / scaledDistance) * (scaledDistance - 1.0);
    }
    if (filled) {
        return 0.0;
    }
    double distToInner;
    if (scaledDistance > 1.0e-10) {
        distToInner = (distToCenter / scaledDistance) * (1.0 - scaledDistance) - width;
    } else {
        double xDiam = ovalPtr[2] - ovalPtr[0];
        double yDiam = ovalPtr[3] - ovalPtr[1];
        distToInner = (xDiam >= yDiam) ? (yDiam - width) / 2.0 : (xDiam - width) / 2.0;
    }
    return (distToInner < 0.0) ? 0.0 : distToInner;
}

/* -1, 0 or 1 for an oval against a rectangle. */
int GvOvalToArea(double *ovalPtr, double *rectPtr)
{
    if ((rectPtr[0] <= ovalPtr[0]) && (rectPtr[2] >= ovalPtr[2]) && (rectPtr[1] <= ovalPtr[1]) &&
        (rectPtr[3] >= ovalPtr[3])) {
        return 1;
    }
    if ((rectPtr[2] < ovalPtr[0]) || (rectPtr[0] > ovalPtr[2]) || (rectPtr[3] < ovalPtr[1]) ||
        (rectPtr[1] > ovalPtr[3])) {
        return -1;
    }
    double centerX = (ovalPtr[0] + ovalPtr[2]) / 2;
    double centerY = (ovalPtr[1] + ovalPtr[3]) / 2;
    double radX = (ovalPtr[2] - ovalPtr[0]) / 2;
    double radY = (ovalPtr[3] - ovalPtr[1]) / 2;
    double deltaY = rectPtr[1] - centerY;
    if (deltaY < 0.0) {
        deltaY = centerY - rectPtr[3];
        if (deltaY < 0.0) {
            deltaY = 0;
        }
    }
    deltaY /= radY;
    deltaY *= deltaY;
    double t = (rectPtr[0] - centerX) / radX;
    if (t * t + deltaY <= 1.0) {
        return 0;
    }
    t = (rectPtr[2] - centerX) / radX;
    if (t * t + deltaY <= 1.0) {
        return 0;
    }
    double deltaX = rectPtr[0] - centerX;
    if (deltaX < 0.0) {
        deltaX = centerX - rectPtr[2];
        if (deltaX < 0.0) {
            deltaX = 0;
        }
    }
    deltaX /= radX;
    deltaX *= deltaX;
    t = (rectPtr[1] - centerY) / radY;
    if (deltaX + t * t < 1.0) {
        return 0;
    }
    t = (rectPtr[3] - centerY) / radY;
    if (deltaX + t * t < 1.0) {
        return 0;
    }
    return -1;
}

/* Grows the item's box to include a point. */
void GvIncludePoint(Gv_Item *itemPtr, double *pointPtr)
{
    int tmp = (int)(pointPtr[0] + 0.5);
    if (tmp < itemPtr->x1) {
        itemPtr->x1 = tmp;
    }
    if (tmp > itemPtr->x2) {
        itemPtr->x2 = tmp;
    }
    tmp = (int)(pointPtr[1] + 0.5);
    if (tmp < itemPtr->y1) {
        itemPtr->y1 = tmp;
    }
    if (tmp > itemPtr->y2) {
        itemPtr->y2 = tmp;
    }
}

/* The corner points of a butt (or projecting) end at p2 of the segment p1..p2. */
void GvGetButtPoints(double p1[2], double p2[2], double width, int project, double m1[2],
                     double m2[2])
{
    width *= 0.5;
    double length = hypot(p2[0] - p1[0], p2[1] - p1[1]);
    if (length == 0.0) {
        m1[0] = m2[0] = p2[0];
        m1[1] = m2[1] = p2[1];
        return;
    }
    double deltaX = -width * (p2[1] - p1[1]) / length;
    double deltaY = width * (p2[0] - p1[0]) / length;
    m1[0] = p2[0] + deltaX;
    m2[0] = p2[0] - deltaX;
    m1[1] = p2[1] + deltaY;
    m2[1] = p2[1] - deltaY;
    if (project) {
        m1[0] += deltaY;
        m2[0] += deltaY;
        m1[1] -= deltaX;
        m2[1] -= deltaX;
    }
}

/* The two miter points at p2 of the corner p1-p2-p3; 0 when the angle is too sharp. */
int GvGetMiterPoints(double p1[2], double p2[2], double p3[2], double width, double m1[2],
                     double m2[2])
{
    const double elevenDegrees = (11.0 * 2.0 * M_PI) / 360.0;
    double a[2] = {floor(p1[0] + 0.5), floor(p1[1] + 0.5)};
    double b[2] = {floor(p2[0] + 0.5), floor(p2[1] + 0.5)};
    double c[2] = {floor(p3[0] + 0.5), floor(p3[1] + 0.5)};
    double theta1, theta2;
    if (b[1] == a[1]) {
        theta1 = (b[0] < a[0]) ? 0 : M_PI;
    } else if (b[0] == a[0]) {
        theta1 = (b[1] < a[1]) ? M_PI / 2.0 : -M_PI / 2.0;
    } else {
        theta1 = atan2(a[1] - b[1], a[0] - b[0]);
    }
    if (c[1] == b[1]) {
        theta2 = (c[0] > b[0]) ? 0 : M_PI;
    } else if (c[0] == b[0]) {
        theta2 = (c[1] > b[1]) ? M_PI / 2.0 : -M_PI / 2.0;
    } else {
        theta2 = atan2(c[1] - b[1], c[0] - b[0]);
    }
    double theta = theta1 - theta2;
    if (theta > M_PI) {
        theta -= 2 * M_PI;
    } else if (theta < -M_PI) {
        theta += 2 * M_PI;
    }
    if ((theta < elevenDegrees) && (theta > -elevenDegrees)) {
        return 0;
    }
    double dist = 0.5 * width / sin(0.5 * theta);
    if (dist < 0.0) {
        dist = -dist;
    }
    double theta3 = (theta1 + theta2) / 2.0;
    if (sin(theta3 - (theta1 + M_PI)) < 0.0) {
        theta3 += M_PI;
    }
    double deltaX = dist * cos(theta3);
    m1[0] = b[0] + deltaX;
    m2[0] = b[0] - deltaX;
    double deltaY = dist * sin(theta3);
    m1[1] = b[1] + deltaY;
    m2[1] = b[1] - deltaY;
    return 1;
}

/* -1, 0 or 1 for a wide polyline (caps and joins included) against a rectangle. */
int GvThickPolyLineToArea(double *coordPtr, int numPoints, double width, int capStyle,
                          int joinStyle, double *rectPtr)
{
    double radius = width / 2.0;
    double poly[10];
    int changedMiterToBevel = 0;
    int inside = ((coordPtr[0] >= rectPtr[0]) && (coordPtr[0] <= rectPtr[2]) &&
                  (coordPtr[1] >= rectPtr[1]) && (coordPtr[1] <= rectPtr[3]))
                     ? 1
                     : -1;
    int count;
    for (count = numPoints; count >= 2; count--, coordPtr += 2) {
        if (((capStyle == CapRound) && (count == numPoints)) ||
            ((joinStyle == JoinRound) && (count != numPoints))) {
            double oval[4] = {coordPtr[0] - radius, coordPtr[1] - radius, coordPtr[0] + radius,
                              coordPtr[1] + radius};
            if (GvOvalToArea(oval, rectPtr) != inside) {
                return 0;
            }
        }
        if (count == numPoints) {
            GvGetButtPoints(coordPtr + 2, coordPtr, width, capStyle == CapProjecting, poly,
                            poly + 2);
        } else if ((joinStyle == JoinMiter) && !changedMiterToBevel) {
            poly[0] = poly[6];
            poly[1] = poly[7];
            poly[2] = poly[4];
            poly[3] = poly[5];
        } else {
            GvGetButtPoints(coordPtr + 2, coordPtr, width, 0, poly, poly + 2);
            if ((joinStyle == JoinBevel) || changedMiterToBevel) {
                poly[8] = poly[0];
                poly[9] = poly[1];
                if (GvPolygonToArea(poly, 5, rectPtr) != inside) {
                    return 0;
                }
                changedMiterToBevel = 0;
            }
        }
        if (count == 2) {
            GvGetButtPoints(coordPtr, coordPtr + 2, width, capStyle == CapProjecting, poly + 4,
                            poly + 6);
        } else if (joinStyle == JoinMiter) {
            if (GvGetMiterPoints(coordPtr, coordPtr + 2, coordPtr + 4, width, poly + 4, poly + 6) ==
                0) {
                changedMiterToBevel = 1;
                GvGetButtPoints(coordPtr, coordPtr + 2, width, 0, poly + 4, poly + 6);
            }
        } else {
            GvGetButtPoints(coordPtr, coordPtr + 2, width, 0, poly + 4, poly + 6);
        }
        poly[8] = poly[0];
        poly[9] = poly[1];
        if (GvPolygonToArea(poly, 5, rectPtr) != inside) {
            return 0;
        }
    }
    if (capStyle == CapRound) {
        double oval[4] = {coordPtr[0] - radius, coordPtr[1] - radius, coordPtr[0] + radius,
                          coordPtr[1] + radius};
        if (GvOvalToArea(oval, rectPtr) != inside) {
            return 0;
        }
    }
    return inside;
}

/* Fills and/or strokes a polygon given in canvas coordinates. */
void GvFillPolygon(Gv_Canvas canvas, double *coordPtr, int numPoints, Display *display,
                   Drawable drawable, GC gc, GC outlineGC)
{
    XPoint staticPoints[200];
    XPoint *pointPtr = (numPoints <= 200)
                           ? staticPoints
                           : (XPoint *)Tcl_Alloc((unsigned)(numPoints * sizeof(XPoint)));
    for (int i = 0; i < numPoints; i++) {
        Gv_CanvasDrawableCoords(canvas, coordPtr[2 * i], coordPtr[2 * i + 1], &pointPtr[i].x,
                                &pointPtr[i].y);
    }
    if (gc != None && numPoints > 3) {
        XFillPolygon(display, drawable, gc, pointPtr, numPoints, Complex, CoordModeOrigin);
    }
    if (outlineGC != None) {
        XDrawLines(display, drawable, outlineGC, pointPtr, numPoints, CoordModeOrigin);
    }
    if (pointPtr != staticPoints) {
        Tcl_Free((char *)pointPtr);
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Smoothing.                                                                                */

const Gv_SmoothMethod gvBezierSmoothMethod = {"bezier", GvMakeBezierCurve, GvMakeBezierPostscript};
Gv_CustomOptionProcs gvCanvasSmoothOption = {GvSmoothParseProc, GvSmoothPrintProc, NULL};

/*
 * SmoothAssoc: one registered method of an interpreter. Allocated by Gv_CreateSmoothMethod,
 * freed when replaced or when the interpreter is deleted (SmoothMethodCleanup).
 */
typedef struct SmoothAssoc {
    struct SmoothAssoc *nextPtr;
    Gv_SmoothMethod smooth;
} SmoothAssoc;

GV_LOCAL void SmoothMethodCleanup(ClientData clientData, Tcl_Interp *)
{
    SmoothAssoc *ptr = (SmoothAssoc *)clientData;
    while (ptr != NULL) {
        SmoothAssoc *next = ptr->nextPtr;
        Tcl_Free((char *)ptr);
        ptr = next;
    }
}

/* Registers a smoothing method for an interpreter, replacing one of the same name. */
void Gv_CreateSmoothMethod(Tcl_Interp *interp, const Gv_SmoothMethod *method)
{
    SmoothAssoc *methods = (SmoothAssoc *)Tcl_GetAssocData(interp, "smoothMethod", NULL);
    SmoothAssoc *prevPtr = NULL;
    for (SmoothAssoc *ptr = methods; ptr != NULL; prevPtr = ptr, ptr = ptr->nextPtr) {
        if (strcmp(ptr->smooth.name, method->name) == 0) {
            if (prevPtr == NULL) {
                methods = ptr->nextPtr;
            } else {
                prevPtr->nextPtr = ptr->nextPtr;
            }
            Tcl_Free((char *)ptr);
            break;
        }
    }
    SmoothAssoc *ptr = (SmoothAssoc *)Tcl_Alloc(sizeof(SmoothAssoc));
    ptr->smooth = *method;
    ptr->nextPtr = methods;
    Tcl_SetAssocData(interp, "smoothMethod", SmoothMethodCleanup, (ClientData)ptr);
}

/* The -smooth option: a registered method's name (a prefix), or a boolean. */
int GvSmoothParseProc(ClientData, Tcl_Interp *interp, Gv_Window, const char *value, char *widgRec,
                      int offset)
{
    const Gv_SmoothMethod **smoothPtr = (const Gv_SmoothMethod **)(widgRec + offset);
    if (value == NULL || *value == '\0') {
        *smoothPtr = NULL;
        return TCL_OK;
    }
    size_t length = strlen(value);
    const Gv_SmoothMethod *smooth = NULL;
    SmoothAssoc *methods =
        (interp != NULL) ? (SmoothAssoc *)Tcl_GetAssocData(interp, "smoothMethod", NULL) : NULL;
    for (SmoothAssoc *ptr = methods; ptr != NULL; ptr = ptr->nextPtr) {
        if (strncmp(value, ptr->smooth.name, length) == 0) {
            if (smooth != NULL) {
                Tcl_AppendResult(interp, "ambigeous smooth method \"", value, "\"", (char *)NULL);
                return TCL_ERROR;
            }
            smooth = &ptr->smooth;
        }
    }
    if (smooth != NULL) {
        *smoothPtr = smooth;
        return TCL_OK;
    }
    int b;
    if (Tcl_GetBoolean(interp, value, &b) != TCL_OK) {
        return TCL_ERROR;
    }
    *smoothPtr = b ? &gvBezierSmoothMethod : NULL;
    return TCL_OK;
}

const char *GvSmoothPrintProc(ClientData, Gv_Window, char *widgRec, int offset,
                              Tcl_FreeProc **freeProcPtr)
{
    const Gv_SmoothMethod *smooth = *(const Gv_SmoothMethod **)(widgRec + offset);
    *freeProcPtr = NULL;
    return (smooth != NULL) ? smooth->name : "0";
}

/* The steps of one cubic Bezier segment (t = 1/steps .. 1), as doubles. */
void GvBezierPoints(double control[], int numSteps, double *coordPtr)
{
    for (int i = 1; i <= numSteps; i++, coordPtr += 2) {
        double t = ((double)i) / ((double)numSteps);
        double t2 = t * t, t3 = t2 * t;
        double u = 1.0 - t, u2 = u * u, u3 = u2 * u;
        coordPtr[0] =
            control[0] * u3 + 3.0 * (control[2] * t * u2 + control[4] * t2 * u) + control[6] * t3;
        coordPtr[1] =
            control[1] * u3 + 3.0 * (control[3] * t * u2 + control[5] * t2 * u) + control[7] * t3;
    }
}

/* The same as drawable pixels. */
void GvBezierScreenPoints(Gv_Canvas canvas, double control[], int numSteps, XPoint *xPointPtr)
{
    for (int i = 1; i <= numSteps; i++, xPointPtr++) {
        double t = ((double)i) / ((double)numSteps);
        double t2 = t * t, t3 = t2 * t;
        double u = 1.0 - t, u2 = u * u, u3 = u2 * u;
        Gv_CanvasDrawableCoords(
            canvas,
            control[0] * u3 + 3.0 * (control[2] * t * u2 + control[4] * t2 * u) + control[6] * t3,
            control[1] * u3 + 3.0 * (control[3] * t * u2 + control[5] * t2 * u) + control[7] * t3,
            &xPointPtr->x, &xPointPtr->y);
    }
}

/*
 * GvMakeBezierCurve --
 *	Smooths a polyline (closed when its ends coincide) into Bezier segments, into xPoints
 *	and/or dblPoints. Returns the number of points made; with both outputs NULL an upper
 *	bound of it.
 */
int GvMakeBezierCurve(Gv_Canvas canvas, double *pointPtr, int numPoints, int numSteps,
                      XPoint xPoints[], double dblPoints[])
{
    if (xPoints == NULL && dblPoints == NULL) {
        return 1 + numPoints * numSteps;
    }
    int outputPoints = 0;
    int closed = (pointPtr[0] == pointPtr[2 * numPoints - 2]) &&
                 (pointPtr[1] == pointPtr[2 * numPoints - 1]);
    double control[8];
    if (closed) {
        control[0] = 0.5 * pointPtr[2 * numPoints - 4] + 0.5 * pointPtr[0];
        control[1] = 0.5 * pointPtr[2 * numPoints - 3] + 0.5 * pointPtr[1];
        control[2] = 0.167 * pointPtr[2 * numPoints - 4] + 0.833 * pointPtr[0];
        control[3] = 0.167 * pointPtr[2 * numPoints - 3] + 0.833 * pointPtr[1];
        control[4] = 0.833 * pointPtr[0] + 0.167 * pointPtr[2];
        control[5] = 0.833 * pointPtr[1] + 0.167 * pointPtr[3];
        control[6] = 0.5 * pointPtr[0] + 0.5 * pointPtr[2];
        control[7] = 0.5 * pointPtr[1] + 0.5 * pointPtr[3];
        if (xPoints != NULL) {
            Gv_CanvasDrawableCoords(canvas, control[0], control[1], &xPoints->x, &xPoints->y);
            GvBezierScreenPoints(canvas, control, numSteps, xPoints + 1);
            xPoints += numSteps + 1;
        }
        if (dblPoints != NULL) {
            dblPoints[0] = control[0];
            dblPoints[1] = control[1];
            GvBezierPoints(control, numSteps, dblPoints + 2);
            dblPoints += 2 * (numSteps + 1);
        }
        outputPoints += numSteps + 1;
    } else {
        if (xPoints != NULL) {
            Gv_CanvasDrawableCoords(canvas, pointPtr[0], pointPtr[1], &xPoints->x, &xPoints->y);
            xPoints += 1;
        }
        if (dblPoints != NULL) {
            dblPoints[0] = pointPtr[0];
            dblPoints[1] = pointPtr[1];
            dblPoints += 2;
        }
        outputPoints += 1;
    }
    for (int i = 2; i < numPoints; i++, pointPtr += 2) {
        if ((i == 2) && !closed) {
            control[0] = pointPtr[0];
            control[1] = pointPtr[1];
            control[2] = 0.333 * pointPtr[0] + 0.667 * pointPtr[2];
            control[3] = 0.333 * pointPtr[1] + 0.667 * pointPtr[3];
        } else {
            control[0] = 0.5 * pointPtr[0] + 0.5 * pointPtr[2];
            control[1] = 0.5 * pointPtr[1] + 0.5 * pointPtr[3];
            control[2] = 0.167 * pointPtr[0] + 0.833 * pointPtr[2];
            control[3] = 0.167 * pointPtr[1] + 0.833 * pointPtr[3];
        }
        if ((i == numPoints - 1) && !closed) {
            control[4] = .667 * pointPtr[2] + .333 * pointPtr[4];
            control[5] = .667 * pointPtr[3] + .333 * pointPtr[5];
            control[6] = pointPtr[4];
            control[7] = pointPtr[5];
        } else {
            control[4] = .833 * pointPtr[2] + .167 * pointPtr[4];
            control[5] = .833 * pointPtr[3] + .167 * pointPtr[5];
            control[6] = 0.5 * pointPtr[2] + 0.5 * pointPtr[4];
            control[7] = 0.5 * pointPtr[3] + 0.5 * pointPtr[5];
        }
        if (((pointPtr[0] == pointPtr[2]) && (pointPtr[1] == pointPtr[3])) ||
            ((pointPtr[2] == pointPtr[4]) && (pointPtr[3] == pointPtr[5]))) {
            /* A doubled point: no curve, just the end. */
            if (xPoints != NULL) {
                Gv_CanvasDrawableCoords(canvas, control[6], control[7], &xPoints[0].x,
                                        &xPoints[0].y);
                xPoints++;
            }
            if (dblPoints != NULL) {
                dblPoints[0] = control[6];
                dblPoints[1] = control[7];
                dblPoints += 2;
            }
            outputPoints += 1;
            continue;
        }
        if (xPoints != NULL) {
            GvBezierScreenPoints(canvas, control, numSteps, xPoints);
            xPoints += numSteps;
        }
        if (dblPoints != NULL) {
            GvBezierPoints(control, numSteps, dblPoints);
            dblPoints += 2 * numSteps;
        }
        outputPoints += numSteps;
    }
    return outputPoints;
}

/* ---------------------------------------------------------------------------------------- */
/* Items placed by one anchor point.                                                        */

/* The box of a width x height block whose anchor point is at (x, y). */
void GvAnchorBox(double x, double y, int anchor, int width, int height, int box[4])
{
    int x0 = (x >= 0) ? (int)(x + 0.5) : (int)(x - 0.5);
    int y0 = (y >= 0) ? (int)(y + 0.5) : (int)(y - 0.5);
    switch (anchor) {
    case GV_ANCHOR_N:
        x0 -= width / 2;
        break;
    case GV_ANCHOR_NE:
        x0 -= width;
        break;
    case GV_ANCHOR_E:
        x0 -= width;
        y0 -= height / 2;
        break;
    case GV_ANCHOR_SE:
        x0 -= width;
        y0 -= height;
        break;
    case GV_ANCHOR_S:
        x0 -= width / 2;
        y0 -= height;
        break;
    case GV_ANCHOR_SW:
        y0 -= height;
        break;
    case GV_ANCHOR_W:
        y0 -= height / 2;
        break;
    case GV_ANCHOR_NW:
        break;
    default:
        x0 -= width / 2;
        y0 -= height / 2;
        break;
    }
    box[0] = x0;
    box[1] = y0;
    box[2] = x0 + width;
    box[3] = y0 + height;
}

/*
 * GvPsAnchorCorner --
 *	Moves the PostScript point (*xPtr, *yPtr; y grows upwards) of an item placed by its
 *	anchor to the lower-left corner of its width x height box.
 */
void GvPsAnchorCorner(int anchor, int width, int height, double *xPtr, double *yPtr)
{
    switch (anchor) {
    case GV_ANCHOR_N:
        *xPtr -= width / 2.0;
        *yPtr -= height;
        break;
    case GV_ANCHOR_NE:
        *xPtr -= width;
        *yPtr -= height;
        break;
    case GV_ANCHOR_E:
        *xPtr -= width;
        *yPtr -= height / 2.0;
        break;
    case GV_ANCHOR_SE:
        *xPtr -= width;
        break;
    case GV_ANCHOR_S:
        *xPtr -= width / 2.0;
        break;
    case GV_ANCHOR_SW:
        break;
    case GV_ANCHOR_W:
        *yPtr -= height / 2.0;
        break;
    case GV_ANCHOR_NW:
        *yPtr -= height;
        break;
    default:
        *xPtr -= width / 2.0;
        *yPtr -= height / 2.0;
        break;
    }
}

/*
 * GvPointCoords --
 *	The coords of an item placed by one point. No arguments: the point as a list in the
 *	result, *setPtr 0. Two words or one list of two: the point read into *xPtr and *yPtr
 *	(both or neither), *setPtr 1. Returns TCL_OK or TCL_ERROR with the count message or the
 *	parser's.
 */
int GvPointCoords(Tcl_Interp *interp, Gv_Canvas canvas, int objc, Tcl_Obj *const objv[],
                  double *xPtr, double *yPtr, int *setPtr)
{
    *setPtr = 0;
    if (objc == 0) {
        Tcl_Obj *obj = Tcl_NewListObj(0, NULL);
        Tcl_ListObjAppendElement(NULL, obj, Tcl_NewDoubleObj(*xPtr));
        Tcl_ListObjAppendElement(NULL, obj, Tcl_NewDoubleObj(*yPtr));
        Tcl_SetObjResult(interp, obj);
        return TCL_OK;
    }
    if (objc > 2) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("wrong # coordinates: expected 0 or 2, got %d", objc));
        return TCL_ERROR;
    }
    if (objc == 1) {
        if (Tcl_ListObjGetElements(interp, objv[0], &objc, (Tcl_Obj ***)&objv) != TCL_OK) {
            return TCL_ERROR;
        }
        if (objc != 2) {
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("wrong # coordinates: expected 2, got %d", objc));
            return TCL_ERROR;
        }
    }
    double x, y;
    if (Gv_CanvasGetCoordFromObj(interp, canvas, objv[0], &x) != TCL_OK ||
        Gv_CanvasGetCoordFromObj(interp, canvas, objv[1], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    *xPtr = x;
    *yPtr = y;
    *setPtr = 1;
    return TCL_OK;
}

/*
 * GvBoxCoords --
 *	The coords of an item given by a box (x1 y1 x2 y2). No arguments: the box as a list in
 *	the result, *setPtr 0. One (a list of 4) or 4 arguments: the box read into box[], *setPtr
 *	1; a coordinate that fails leaves those before it read. listExpect is what the message
 *	for a list of another length says is expected ("4", "0 or 4"). Returns TCL_OK or
 *	TCL_ERROR with the count message or the parser's.
 */
int GvBoxCoords(Tcl_Interp *interp, Gv_Canvas canvas, int objc, Tcl_Obj *const objv[],
                double box[4], const char *listExpect, int *setPtr)
{
    *setPtr = 0;
    if (objc == 0) {
        Tcl_Obj *obj = Tcl_NewListObj(0, NULL);
        for (int i = 0; i < 4; i++) {
            Tcl_ListObjAppendElement(NULL, obj, Tcl_NewDoubleObj(box[i]));
        }
        Tcl_SetObjResult(interp, obj);
        return TCL_OK;
    }
    if (objc != 1 && objc != 4) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("wrong # coordinates: expected 0 or 4, got %d", objc));
        return TCL_ERROR;
    }
    if (objc == 1) {
        if (Tcl_ListObjGetElements(interp, objv[0], &objc, (Tcl_Obj ***)&objv) != TCL_OK) {
            return TCL_ERROR;
        }
        if (objc != 4) {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("wrong # coordinates: expected %s, got %d",
                                                   listExpect, objc));
            return TCL_ERROR;
        }
    }
    for (int i = 0; i < 4; i++) {
        if (Gv_CanvasGetCoordFromObj(interp, canvas, objv[i], &box[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    *setPtr = 1;
    return TCL_OK;
}

/*
 * GvOutlineWidth --
 *	The width an item's outline is drawn with: the active width when larger, while the item
 *	is the current one; the disabled width, when given, while it is disabled; else its width.
 */
double GvOutlineWidth(Gv_Canvas canvas, Gv_Item *itemPtr, Gv_Outline *outline)
{
    double width = outline->width;
    if (canvas->currentItemPtr == itemPtr) {
        if (outline->activeWidth > width) {
            width = outline->activeWidth;
        }
    } else if (GvItemState(canvas, itemPtr) == GV_STATE_DISABLED) {
        if (outline->disabledWidth > 0) {
            width = outline->disabledWidth;
        }
    }
    return width;
}

/* Scales n points (x y pairs) about the origin. */
void GvScalePoints(double *coordPtr, int n, double originX, double originY, double scaleX,
                   double scaleY)
{
    for (int i = 0; i < n; i++) {
        double *c = coordPtr + 2 * i;
        c[0] = originX + scaleX * (c[0] - originX);
        c[1] = originY + scaleY * (c[1] - originY);
    }
}

/* Moves n points (x y pairs) by deltaX, deltaY. */
void GvTranslatePoints(double *coordPtr, int n, double deltaX, double deltaY)
{
    for (int i = 0; i < n; i++) {
        coordPtr[2 * i] += deltaX;
        coordPtr[2 * i + 1] += deltaY;
    }
}

/*
 * GvShownFill --
 *	The fill colour and stipple an item shows in its state: each active one that is set
 *	while the item is the current one, each disabled one that is set while it is disabled,
 *	else the normal ones.
 */
void GvShownFill(Gv_Canvas canvas, Gv_Item *itemPtr, int state, const GvItemFill *fill,
                 XColor **colorPtr, Pixmap *stipplePtr)
{
    XColor *color = fill->color;
    Pixmap stipple = fill->stipple;
    if (canvas->currentItemPtr == itemPtr) {
        if (fill->activeColor != NULL) {
            color = fill->activeColor;
        }
        if (fill->activeStipple != None) {
            stipple = fill->activeStipple;
        }
    } else if (state == GV_STATE_DISABLED) {
        if (fill->disabledColor != NULL) {
            color = fill->disabledColor;
        }
        if (fill->disabledStipple != None) {
            stipple = fill->disabledStipple;
        }
    }
    *colorPtr = color;
    *stipplePtr = stipple;
}

/*
 * GvReplaceFillGC --
 *	Replaces *gcPtr (freed when set) by a GC that fills with the colour, through the stipple
 *	when there is one; gcValues and mask carry what else the item wants of it. None when
 *	color is NULL.
 */
void GvReplaceFillGC(Gv_Canvas canvas, GC *gcPtr, XColor *color, Pixmap stipple,
                     XGCValues *gcValues, unsigned long mask)
{
    GC newGC = None;
    if (color != NULL) {
        gcValues->foreground = color->pixel;
        mask |= GCForeground;
        if (stipple != None) {
            gcValues->stipple = stipple;
            gcValues->fill_style = FillStippled;
            mask |= GCStipple | GCFillStyle;
        }
        newGC = Gv_GetGC(canvas->window, mask, gcValues);
    }
    if (*gcPtr != None) {
        Gv_FreeGC(canvas->display, *gcPtr);
    }
    *gcPtr = newGC;
}

/* 1 when the word starts an option: "-" and a lower-case letter. */
int GvIsOptionWord(Tcl_Obj *obj)
{
    const char *s = Tcl_GetString(obj);
    return s[0] == '-' && s[1] >= 'a' && s[1] <= 'z';
}

/* How many leading creation words come before the first option word. */
int GvLeadingCoords(int objc, Tcl_Obj *const objv[])
{
    int i = 0;
    while (i < objc && !GvIsOptionWord(objv[i])) {
        i++;
    }
    return i;
}

/*
 * GvPointCreateSplit --
 *	How many leading creation words are the point (1 for a list, 2 for two words), or -1
 *	with the wrong-args message when there are too few.
 */
int GvPointCreateSplit(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                       Tcl_Obj *const objv[])
{
    int i = 2;
    if (objc == 1 || (objc > 1 && GvIsOptionWord(objv[1]))) {
        i = 1;
    }
    if (objc < i) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "wrong # args: should be \"", Gv_PathName(canvas->window),
                         " create ", itemPtr->typePtr->name, " x y ?options?\"", (char *)NULL);
        return -1;
    }
    return i;
}

/*
 * GvBoxCreateSplit --
 *	How many leading creation words are the box (1 for a list, 4 for four words), or -1
 *	with the wrong-args message when there are too few or none.
 */
int GvBoxCreateSplit(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                     Tcl_Obj *const objv[])
{
    int i = 4;
    if (objc == 1 || (objc > 1 && GvIsOptionWord(objv[1]))) {
        i = 1;
    }
    if (objc < i || objc == 0) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "wrong # args: should be \"", Gv_PathName(canvas->window),
                         " create ", itemPtr->typePtr->name, " x1 y1 x2 y2 ?options?\"",
                         (char *)NULL);
        return -1;
    }
    return i;
}

/* Distance to an item's box (0 inside, edges included): an item type's point procedure. */
double GvBoxToPoint(Gv_Canvas, Gv_Item *itemPtr, double *pointPtr)
{
    double dx = 0, dy = 0;
    if (pointPtr[0] < itemPtr->x1) {
        dx = itemPtr->x1 - pointPtr[0];
    } else if (pointPtr[0] > itemPtr->x2) {
        dx = pointPtr[0] - itemPtr->x2;
    }
    if (pointPtr[1] < itemPtr->y1) {
        dy = itemPtr->y1 - pointPtr[1];
    } else if (pointPtr[1] > itemPtr->y2) {
        dy = pointPtr[1] - itemPtr->y2;
    }
    return hypot(dx, dy);
}

/* -1, 0 or 1 for an item's box against a rectangle: an item type's area procedure. */
int GvBoxToArea(Gv_Canvas, Gv_Item *itemPtr, double *rectPtr)
{
    if ((rectPtr[2] <= itemPtr->x1) || (rectPtr[0] >= itemPtr->x2) || (rectPtr[3] <= itemPtr->y1) ||
        (rectPtr[1] >= itemPtr->y2)) {
        return -1;
    }
    if ((rectPtr[0] <= itemPtr->x1) && (rectPtr[1] <= itemPtr->y1) && (rectPtr[2] >= itemPtr->x2) &&
        (rectPtr[3] >= itemPtr->y2)) {
        return 1;
    }
    return 0;
}

/*
 * GvMakeBezierPostscript --
 *	Appends the smoothed curve through the points as a PostScript path of curveto segments
 *	(the same parabolic splines as the screen drawing; numSteps is not needed). Returns the
 *	number of points.
 */
int GvMakeBezierPostscript(Tcl_Interp *interp, Gv_Canvas canvas, double *pointPtr, int numPoints,
                           int numSteps)
{
    (void)numSteps;
    if (numPoints < 2) {
        return numPoints;
    }
    char buf[256];
    int closed =
        (pointPtr[0] == pointPtr[2 * numPoints - 2] && pointPtr[1] == pointPtr[2 * numPoints - 1]);
    double lastX, lastY;
    if (closed) {
        double px = pointPtr[2 * numPoints - 4], py = pointPtr[2 * numPoints - 3];
        double ax = pointPtr[0], ay = pointPtr[1], bx = pointPtr[2], by = pointPtr[3];
        lastX = 0.5 * ax + 0.5 * bx;
        lastY = 0.5 * ay + 0.5 * by;
        snprintf(
            buf, sizeof(buf), "%.15g %.15g moveto\n%.15g %.15g %.15g %.15g %.15g %.15g curveto\n",
            0.5 * px + 0.5 * ax, Gv_CanvasPsY(canvas, 0.5 * py + 0.5 * ay), 0.167 * px + 0.833 * ax,
            Gv_CanvasPsY(canvas, 0.167 * py + 0.833 * ay), 0.833 * ax + 0.167 * bx,
            Gv_CanvasPsY(canvas, 0.833 * ay + 0.167 * by), lastX, Gv_CanvasPsY(canvas, lastY));
    } else {
        lastX = pointPtr[0];
        lastY = pointPtr[1];
        snprintf(buf, sizeof(buf), "%.15g %.15g moveto\n", lastX, Gv_CanvasPsY(canvas, lastY));
    }
    Tcl_AppendResult(interp, buf, (char *)NULL);
    for (int i = numPoints - 2; i > 0; i--) {
        double *q = pointPtr + 2 * (numPoints - 1 - i);
        double qx = q[0], qy = q[1], rx = q[2], ry = q[3];
        double c1x = 0.333 * lastX + 0.667 * qx, c1y = 0.333 * lastY + 0.667 * qy;
        double ex, ey;
        if (i == 1 && !closed) {
            ex = rx;
            ey = ry;
        } else {
            ex = 0.5 * qx + 0.5 * rx;
            ey = 0.5 * qy + 0.5 * ry;
        }
        double c2x = 0.333 * ex + 0.667 * qx, c2y = 0.333 * ey + 0.667 * qy;
        snprintf(buf, sizeof(buf), "%.15g %.15g %.15g %.15g %.15g %.15g curveto\n", c1x,
                 Gv_CanvasPsY(canvas, c1y), c2x, Gv_CanvasPsY(canvas, c2y), ex,
                 Gv_CanvasPsY(canvas, ey));
        Tcl_AppendResult(interp, buf, (char *)NULL);
        lastX = ex;
        lastY = ey;
    }
    return numPoints;
}
