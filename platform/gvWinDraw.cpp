/*
 * gvWinDraw.cpp --
 *
 *	The drawing emulation over GDI: graphics contexts, the device contexts borrowed for each
 *	drawing call, pens and raster operations from GCs, lines, polygons, rectangles, arcs,
 *	copies (XCopyArea, XCopyPlane), stippled fills composed through memory bitmaps, pixmaps,
 *	solid fills and scrolling. Images are in gvWinImage.cpp, regions in gvWinRegion.cpp.
 */
#include "gvWin.h"
#include "gvDraw.h"
#include <math.h>

/* Line/fill modes (SetROP2) by GC function, X11 order. */
static const int ropModes[] = {
    R2_BLACK,      R2_MASKPEN,     R2_MASKPENNOT,  R2_COPYPEN,   R2_MASKNOTPEN, R2_NOP,
    R2_XORPEN,     R2_MERGEPEN,    R2_NOTMERGEPEN, R2_NOTXORPEN, R2_NOT,        R2_MERGEPENNOT,
    R2_NOTCOPYPEN, R2_MERGENOTPEN, R2_NOTMASKPEN,  R2_WHITE,
};

/* Copy modes (BitBlt) by GC function, X11 order. */
static const DWORD copyModes[] = {
    BLACKNESS,   SRCAND,     SRCERASE,  SRCCOPY,    0x00220326, 0x00AA0029, SRCINVERT,  SRCPAINT,
    NOTSRCERASE, 0x00990066, DSTINVERT, 0x00DD0228, NOTSRCCOPY, MERGEPAINT, 0x007700E6, WHITENESS,
};

/* Ternary raster operations for stipples and masks. */
#define GV_ROP_SRC_WHERE_PATTERN 0x00CA0749 /* pattern 1: source, else destination */
#define GV_ROP_DST_WHERE_PATTERN 0x00AC0744 /* pattern 1: destination, else source */
#define GV_ROP_BRUSH_WHERE_SRC 0x00E20746   /* source 1: brush, else destination */

/* The line/fill mode and copy mode of a GC function (out-of-range functions copy). */
GV_LOCAL int RopMode(int function)
{
    return (function >= 0 && function <= 15) ? ropModes[function] : R2_COPYPEN;
}
GV_LOCAL DWORD CopyMode(int function)
{
    return (function >= 0 && function <= 15) ? copyModes[function] : SRCCOPY;
}

/*
 * GvWinClip: the clip of a GC (its clip_mask field holds the address). Allocated when a clip
 * is set, freed when it is replaced, cleared or the GC goes. The region is owned by the
 * caller of GvSetRegion; the pixmap by the caller of XSetClipMask.
 */
#define GV_CLIP_PIXMAP 0
#define GV_CLIP_REGION 1
typedef struct GvWinClip {
    int type;
    Pixmap pixmap;
    HRGN region;
} GvWinClip;

/*
 * Per-thread state: the point buffer (grows, never shrinks), the live pixmap count, and the
 * memory DC of the pixmap drawn last. Selecting a bitmap into a device context is the
 * costly part of a drawing call, and a widget makes several calls into one pixmap in a row:
 * so the DC given back for a pixmap stays, with the bitmap and palette selected, until
 * another pixmap's DC is given back, the pixmap is held, used directly or freed, or the
 * thread ends. lingerPixmap is NULL when no DC stays; the DC is owned by this state.
 */
typedef struct GvDrawThreadState {
    POINT *points;
    int numPoints;
    int livePixmaps;
    GvWinDrawable *lingerPixmap; /* pixmap whose DC stays, or NULL */
    HDC lingerDC;                /* that DC */
    int exitHandler;             /* the thread exit handler is registered */
} GvDrawThreadState;
static Tcl_ThreadDataKey drawKey;

GV_LOCAL GvDrawThreadState *DrawState(void)
{
    return (GvDrawThreadState *)Tcl_GetThreadData(&drawKey, sizeof(GvDrawThreadState));
}

/* Deletes the staying pixmap DC, if any (also at thread exit). */
GV_LOCAL void DropLingeringDC(GvDrawThreadState *tsdPtr)
{
    if (tsdPtr->lingerPixmap != NULL) {
        DeleteDC(tsdPtr->lingerDC);
        tsdPtr->lingerPixmap = NULL;
        tsdPtr->lingerDC = NULL;
    }
}
GV_LOCAL void DrawThreadExit(ClientData)
{
    DropLingeringDC(DrawState());
}

/*
 * ReleasePixmapDC --
 *	Before a pixmap's bitmap is used directly (selected elsewhere, read, deleted): deletes
 *	the DC that stays for it, so that the bitmap is selected nowhere.
 */
GV_LOCAL void ReleasePixmapDC(GvWinDrawable *twdPtr)
{
    GvDrawThreadState *tsdPtr = DrawState();
    if (twdPtr != NULL && tsdPtr->lingerPixmap == twdPtr) {
        DropLingeringDC(tsdPtr);
    }
}
void GvWinReleasePixmapDC(Pixmap pixmap)
{
    ReleasePixmapDC((GvWinDrawable *)pixmap);
}

/* Frees the GC's clip record. */
GV_LOCAL void FreeClip(GC gc)
{
    if (gc->clip_mask != None) {
        Tcl_Free((char *)gc->clip_mask);
        gc->clip_mask = None;
    }
}

/* Sets a pixmap clip (None clears the clip). */
GV_LOCAL void SetClipPixmap(GC gc, Pixmap pixmap)
{
    FreeClip(gc);
    if (pixmap != None) {
        GvWinClip *clipPtr = (GvWinClip *)Tcl_Alloc(sizeof(GvWinClip));
        clipPtr->type = GV_CLIP_PIXMAP;
        clipPtr->pixmap = pixmap;
        clipPtr->region = NULL;
        gc->clip_mask = (Pixmap)clipPtr;
    }
}

/*
 * XCreateGC --
 *	A new GC with the defaults, then the masked values. Free it with XFreeGC.
 */
GV_INTERN GC XCreateGC(Display *display, Drawable, unsigned long mask, XGCValues *values)
{
    GC gc = (GC)Tcl_Alloc(sizeof(struct _XGC));
    memset(gc, 0, sizeof(*gc));
    gc->function = GXcopy;
    gc->plane_mask = ~0UL;
    gc->foreground = 0;
    gc->background = 0xffffff;
    gc->line_style = LineSolid;
    gc->join_style = JoinMiter;
    gc->fill_style = FillSolid;
    gc->fill_rule = EvenOddRule;
    gc->arc_mode = ArcPieSlice;
    gc->subwindow_mode = ClipByChildren;
    gc->graphics_exposures = True;
    gc->clip_mask = None;
    gc->dash_array[0] = 4;
    if (display != NULL) {
        display->request++;
    }
    if (values != NULL) {
        XChangeGC(display, gc, mask, values);
    }
    return gc;
}

/*
 * XChangeGC --
 *	Copies the masked values into the GC; a dash value makes a one-length dash list and a
 *	clip mask a pixmap clip.
 */
GV_INTERN int XChangeGC(Display *, GC gc, unsigned long mask, XGCValues *v)
{
    if (mask & GCFunction)
        gc->function = v->function;
    if (mask & GCPlaneMask)
        gc->plane_mask = v->plane_mask;
    if (mask & GCForeground)
        gc->foreground = v->foreground;
    if (mask & GCBackground)
        gc->background = v->background;
    if (mask & GCLineWidth)
        gc->line_width = v->line_width;
    if (mask & GCLineStyle)
        gc->line_style = v->line_style;
    if (mask & GCCapStyle)
        gc->cap_style = v->cap_style;
    if (mask & GCJoinStyle)
        gc->join_style = v->join_style;
    if (mask & GCFillStyle)
        gc->fill_style = v->fill_style;
    if (mask & GCFillRule)
        gc->fill_rule = v->fill_rule;
    if (mask & GCArcMode)
        gc->arc_mode = v->arc_mode;
    if (mask & GCTile)
        gc->tile = v->tile;
    if (mask & GCStipple)
        gc->stipple = v->stipple;
    if (mask & GCTileStipXOrigin)
        gc->ts_x_origin = v->ts_x_origin;
    if (mask & GCTileStipYOrigin)
        gc->ts_y_origin = v->ts_y_origin;
    if (mask & GCFont)
        gc->font = v->font;
    if (mask & GCSubwindowMode)
        gc->subwindow_mode = v->subwindow_mode;
    if (mask & GCGraphicsExposures)
        gc->graphics_exposures = v->graphics_exposures;
    if (mask & GCClipXOrigin)
        gc->clip_x_origin = v->clip_x_origin;
    if (mask & GCClipYOrigin)
        gc->clip_y_origin = v->clip_y_origin;
    if (mask & GCClipMask)
        SetClipPixmap(gc, v->clip_mask);
    if (mask & GCDashOffset)
        gc->dash_offset = v->dash_offset;
    if (mask & GCDashList) {
        gc->dash_array[0] = v->dashes;
        gc->dash_array[1] = 0;
    }
    return 1;
}

GV_INTERN int XFreeGC(Display *display, GC gc)
{
    if (gc != NULL) {
        FreeClip(gc);
        Tcl_Free((char *)gc);
    }
    if (display != NULL) {
        display->request++;
    }
    return 1;
}

GV_INTERN int XCopyGC(Display *display, GC src, unsigned long mask, GC dest)
{
    XGCValues v;
    memset(&v, 0, sizeof(v));
    v.function = src->function;
    v.plane_mask = src->plane_mask;
    v.foreground = src->foreground;
    v.background = src->background;
    v.line_width = src->line_width;
    v.line_style = src->line_style;
    v.cap_style = src->cap_style;
    v.join_style = src->join_style;
    v.fill_style = src->fill_style;
    v.fill_rule = src->fill_rule;
    v.arc_mode = src->arc_mode;
    v.tile = src->tile;
    v.stipple = src->stipple;
    v.ts_x_origin = src->ts_x_origin;
    v.ts_y_origin = src->ts_y_origin;
    v.font = src->font;
    v.subwindow_mode = src->subwindow_mode;
    v.graphics_exposures = src->graphics_exposures;
    v.clip_x_origin = src->clip_x_origin;
    v.clip_y_origin = src->clip_y_origin;
    v.dash_offset = src->dash_offset;
    v.dashes = src->dash_array[0];
    XChangeGC(display, dest, mask & ~(unsigned long)GCClipMask, &v);
    if (mask & GCDashList) {
        memcpy(dest->dash_array, src->dash_array, sizeof(dest->dash_array));
    }
    return 1;
}

GV_INTERN int XSetForeground(Display *, GC gc, unsigned long foreground)
{
    gc->foreground = foreground;
    return 1;
}

GV_INTERN int XSetBackground(Display *, GC gc, unsigned long background)
{
    gc->background = background;
    return 1;
}

GV_INTERN int XSetFunction(Display *, GC gc, int function)
{
    gc->function = function;
    return 1;
}

GV_INTERN int XSetFillRule(Display *, GC gc, int fill_rule)
{
    gc->fill_rule = fill_rule;
    return 1;
}

GV_INTERN int XSetFillStyle(Display *, GC gc, int fill_style)
{
    gc->fill_style = fill_style;
    return 1;
}

GV_INTERN int XSetTSOrigin(Display *, GC gc, int x, int y)
{
    gc->ts_x_origin = x;
    gc->ts_y_origin = y;
    return 1;
}

GV_INTERN int XSetFont(Display *, GC gc, Font font)
{
    gc->font = font;
    return 1;
}

GV_INTERN int XSetArcMode(Display *, GC gc, int arc_mode)
{
    gc->arc_mode = arc_mode;
    return 1;
}

GV_INTERN int XSetStipple(Display *, GC gc, Pixmap stipple)
{
    gc->stipple = stipple;
    return 1;
}

GV_INTERN int XSetLineAttributes(Display *, GC gc, unsigned int line_width, int line_style,
                                 int cap_style, int join_style)
{
    gc->line_width = (int)line_width;
    gc->line_style = line_style;
    gc->cap_style = cap_style;
    gc->join_style = join_style;
    return 1;
}

GV_INTERN int XSetClipOrigin(Display *, GC gc, int x, int y)
{
    gc->clip_x_origin = x;
    gc->clip_y_origin = y;
    return 1;
}

GV_INTERN int XSetClipMask(Display *, GC gc, Pixmap pixmap)
{
    SetClipPixmap(gc, pixmap);
    return 1;
}

/*
 * XSetDashes --
 *	Stores the dash offset and at most 10 dash lengths (then the terminating 0).
 */
GV_INTERN int XSetDashes(Display *, GC gc, int dash_offset, _Xconst char *dash_list, int n)
{
    gc->dash_offset = dash_offset;
    if (n > 10) {
        n = 10;
    }
    if (n < 0) {
        n = 0;
    }
    for (int i = 0; i < n; i++) {
        gc->dash_array[i] = dash_list[i];
    }
    gc->dash_array[n] = 0;
    return 1;
}

/*
 * GvSetRegion --
 *	Clips the GC to a region (the caller keeps it alive while the GC uses it); NULL clears
 *	the clip.
 */
void GvSetRegion(Display *, GC gc, Region r)
{
    FreeClip(gc);
    if (r != NULL) {
        GvWinClip *clipPtr = (GvWinClip *)Tcl_Alloc(sizeof(GvWinClip));
        clipPtr->type = GV_CLIP_REGION;
        clipPtr->pixmap = None;
        clipPtr->region = (HRGN)r;
        gc->clip_mask = (Pixmap)clipPtr;
    }
}

/* The colormap a drawable's pixels belong to. */
GV_LOCAL Colormap DrawableColormap(Display *display, GvWinDrawable *twdPtr)
{
    Colormap cmap = None;
    if (twdPtr->type == GV_DRAWABLE_PIXMAP) {
        cmap = twdPtr->bitmap.colormap;
    } else if (twdPtr->type == GV_DRAWABLE_WINDOW && twdPtr->window.winPtr != NULL) {
        cmap = twdPtr->window.winPtr->attributes.colormap;
    }
    if (cmap == None && display != NULL) {
        cmap = DefaultColormap(display, DefaultScreen(display));
    }
    return cmap;
}

/*
 * GvWinGetDrawableDC --
 *	A device context for drawing into a window, pixmap or supplied DC with its colormap's
 *	palette selected; the previous palette and background mode are saved in state. Give it
 *	back with GvWinReleaseDrawableDC. NULL for None or an unknown kind of drawable.
 */
HDC GvWinGetDrawableDC(Display *display, Drawable d, GvWinDCState *state)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    state->palette = NULL;
    state->bkmode = 0;
    state->lingering = 0;
    HDC dc = NULL;
    if (twdPtr == NULL) {
        /* None: a pixmap that GDI refused to make, say. Nothing is drawn. */
        return NULL;
    }
    switch (twdPtr->type) {
    case GV_DRAWABLE_WINDOW:
        dc = GetDC(twdPtr->window.handle);
        break;
    case GV_DRAWABLE_DC:
        dc = twdPtr->winDC.hdc;
        break;
    case GV_DRAWABLE_PIXMAP: {
        GvDrawThreadState *tsdPtr = DrawState();
        if (twdPtr->bitmap.heldDC != NULL) {
            dc = twdPtr->bitmap.heldDC;
        } else if (tsdPtr->lingerPixmap == twdPtr) {
            /* The DC stayed from the last call, bitmap and palette selected: borrow it. */
            dc = tsdPtr->lingerDC;
            tsdPtr->lingerPixmap = NULL;
            tsdPtr->lingerDC = NULL;
            state->bkmode = GetBkMode(dc);
            state->palette = NULL;
            state->lingering = 1;
            return dc;
        } else {
            dc = CreateCompatibleDC(NULL);
            SelectObject(dc, twdPtr->bitmap.handle);
        }
        break;
    }
    default:
        return NULL;
    }
    if (dc != NULL) {
        /* A held pixmap DC got its palette once, when it was made; so does one that stays. */
        if (twdPtr->type != GV_DRAWABLE_PIXMAP || dc != twdPtr->bitmap.heldDC) {
            state->palette = GvWinSelectPalette(dc, DrawableColormap(display, twdPtr));
        }
        if (twdPtr->type == GV_DRAWABLE_PIXMAP && dc != twdPtr->bitmap.heldDC) {
            state->lingering = 1;
        }
        state->bkmode = GetBkMode(dc);
    }
    return dc;
}

/*
 * GvWinReleaseDrawableDC --
 *	Restores the background mode and palette and gives the device context back.
 */
void GvWinReleaseDrawableDC(Drawable d, HDC dc, GvWinDCState *state)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    if (state->bkmode != 0) {
        SetBkMode(dc, state->bkmode);
    }
    if (twdPtr->type == GV_DRAWABLE_PIXMAP && state->lingering && dc != twdPtr->bitmap.heldDC &&
        GetCurrentObject(dc, OBJ_BITMAP) == (HGDIOBJ)twdPtr->bitmap.handle) {
        /* The DC stays for the next call into this pixmap, its palette still selected. */
        GvDrawThreadState *tsdPtr = DrawState();
        DropLingeringDC(tsdPtr);
        if (!tsdPtr->exitHandler) {
            Tcl_CreateThreadExitHandler(DrawThreadExit, NULL);
            tsdPtr->exitHandler = 1;
        }
        tsdPtr->lingerPixmap = twdPtr;
        tsdPtr->lingerDC = dc;
        return;
    }
    if (state->palette != NULL) {
        SelectPalette(dc, state->palette, TRUE);
        RealizePalette(dc);
    }
    switch (twdPtr->type) {
    case GV_DRAWABLE_WINDOW:
        ReleaseDC(twdPtr->window.handle, dc);
        break;
    case GV_DRAWABLE_PIXMAP:
        if (dc != twdPtr->bitmap.heldDC) {
            DeleteDC(dc);
        }
        break;
    }
}

/*
 * GvpHoldPixmapDC --
 *	hold 1: makes one memory DC with the pixmap's bitmap selected, used by every drawing call
 *	into the pixmap until hold 0 deletes it (a pixmap being freed lets go of it too).
 */
void GvpHoldPixmapDC(Pixmap pixmap, int hold)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)pixmap;
    if (twdPtr == NULL || twdPtr->type != GV_DRAWABLE_PIXMAP) {
        return;
    }
    if (hold && twdPtr->bitmap.heldDC == NULL) {
        ReleasePixmapDC(twdPtr);
        HDC dc = CreateCompatibleDC(NULL);
        if (dc != NULL) {
            SelectObject(dc, twdPtr->bitmap.handle);
            GvWinSelectPalette(dc, DrawableColormap(NULL, twdPtr));
            twdPtr->bitmap.heldDC = dc;
        }
    } else if (!hold && twdPtr->bitmap.heldDC != NULL) {
        DeleteDC(twdPtr->bitmap.heldDC);
        twdPtr->bitmap.heldDC = NULL;
    }
}

/* A borrowed device context that is given back when the guard goes out of scope. */
struct GvDCGuard {
    Drawable d;
    HDC dc;
    GvWinDCState state;
    GvDCGuard(Display *display, Drawable drawable) : d(drawable), dc(NULL)
    {
        if (d != None) {
            dc = GvWinGetDrawableDC(display, d, &state);
        }
    }
    ~GvDCGuard()
    {
        if (dc != NULL) {
            GvWinReleaseDrawableDC(d, dc, &state);
        }
    }
};

/*
 * GvWinFillRect --
 *	Fills a rectangle with a solid pixel (opaque text output), ignoring the GC function.
 */
void GvWinFillRect(HDC dc, int x, int y, int width, int height, int pixel)
{
    RECT rect = {x, y, x + width, y + height};
    COLORREF oldColor = SetBkColor(dc, (COLORREF)pixel);
    SetBkMode(dc, OPAQUE);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, NULL, 0, NULL);
    SetBkColor(dc, oldColor);
}

/*
 * SetUpGCPen --
 *	A new pen for the GC's line attributes and foreground; the caller deletes it.
 */
GV_LOCAL HPEN SetUpGCPen(GC gc)
{
    DWORD style = PS_SOLID;
    if (gc->line_style == LineOnOffDash) {
        size_t n = strlen(gc->dash_array);
        if (n >= 3) {
            style = (n == 4) ? PS_DASHDOT : PS_DASHDOTDOT;
        } else if (4 * gc->line_width < (unsigned char)gc->dash_array[0]) {
            style = PS_DASH;
        } else {
            style = PS_DOT;
        }
    }
    if (gc->line_width < 2) {
        return CreatePen((int)style, gc->line_width, (COLORREF)gc->foreground);
    }
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = (COLORREF)gc->foreground;
    lb.lbHatch = 0;
    style |= PS_GEOMETRIC;
    if (gc->cap_style == CapRound) {
        style |= PS_ENDCAP_ROUND;
    } else if (gc->cap_style == CapProjecting || gc->cap_style < 0) {
        style |= PS_ENDCAP_SQUARE;
    } else {
        style |= PS_ENDCAP_FLAT;
    }
    if (gc->join_style == JoinRound) {
        style |= PS_JOIN_ROUND;
    } else if (gc->join_style == JoinBevel) {
        style |= PS_JOIN_BEVEL;
    } else {
        style |= PS_JOIN_MITER;
    }
    return ExtCreatePen(style, (DWORD)gc->line_width, &lb, 0, NULL);
}

/*
 * ConvertPoints --
 *	Copies X points into the per-thread buffer (relative points are summed for
 *	CoordModePrevious) and computes their bounding box. Returns the buffer.
 */
GV_LOCAL POINT *ConvertPoints(XPoint *points, int npoints, int mode, RECT *bbox)
{
    GvDrawThreadState *tsdPtr = DrawState();
    if (npoints > tsdPtr->numPoints) {
        if (tsdPtr->points != NULL) {
            Tcl_Free((char *)tsdPtr->points);
        }
        tsdPtr->points = (POINT *)Tcl_Alloc(sizeof(POINT) * (unsigned)npoints);
        tsdPtr->numPoints = npoints;
    }
    POINT *winPoints = tsdPtr->points;
    bbox->left = bbox->right = points[0].x;
    bbox->top = bbox->bottom = points[0].y;
    for (int i = 0; i < npoints; i++) {
        if (mode == CoordModePrevious && i > 0) {
            winPoints[i].x = winPoints[i - 1].x + points[i].x;
            winPoints[i].y = winPoints[i - 1].y + points[i].y;
        } else {
            winPoints[i].x = points[i].x;
            winPoints[i].y = points[i].y;
        }
        if (winPoints[i].x < bbox->left)
            bbox->left = winPoints[i].x;
        if (winPoints[i].x > bbox->right)
            bbox->right = winPoints[i].x;
        if (winPoints[i].y < bbox->top)
            bbox->top = winPoints[i].y;
        if (winPoints[i].y > bbox->bottom)
            bbox->bottom = winPoints[i].y;
    }
    return winPoints;
}

/* The stipple of a GC as a bitmap drawable; anything else is fatal. */
GV_LOCAL GvWinDrawable *StippleOf(GC gc)
{
    GvWinDrawable *stipplePtr = (GvWinDrawable *)gc->stipple;
    if (stipplePtr->type != GV_DRAWABLE_PIXMAP) {
        Tcl_Panic("unexpected drawable type in stipple");
    }
    return stipplePtr;
}

/* Whether the GC fills through its stipple. */
GV_LOCAL int IsStippled(GC gc)
{
    return (gc->fill_style == FillStippled || gc->fill_style == FillOpaqueStippled) &&
           gc->stipple != None;
}

typedef BOOL(WINAPI GvShapeProc)(HDC dc, const POINT *points, int npoints);

/*
 * RenderObject --
 *	Draws a polyline or polygon with the GC: directly for solid fills, or composed in a
 *	memory bitmap and copied back through the stipple for stippled fills.
 */
GV_LOCAL void RenderObject(HDC dc, GC gc, XPoint *points, int npoints, int mode, HPEN pen,
                           GvShapeProc *func)
{
    RECT rect;
    POINT *winPoints = ConvertPoints(points, npoints, mode, &rect);
    int oldRop = SetROP2(dc, RopMode(gc->function));
    if (IsStippled(gc)) {
        GvWinDrawable *stipplePtr = StippleOf(gc);
        if (gc->line_width > 1) {
            rect.left -= gc->line_width;
            rect.top -= gc->line_width;
            rect.right += gc->line_width;
            rect.bottom += gc->line_width;
        }
        int width = rect.right - rect.left + 1;
        int height = rect.bottom - rect.top + 1;
        for (int i = 0; i < npoints; i++) {
            winPoints[i].x -= rect.left;
            winPoints[i].y -= rect.top;
        }
        HDC dcMem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ oldBitmap = SelectObject(dcMem, bitmap);
        ReleasePixmapDC(stipplePtr);
        HBRUSH stipple = CreatePatternBrush(stipplePtr->bitmap.handle);
        SetBrushOrgEx(dc, gc->ts_x_origin, gc->ts_y_origin, NULL);
        HGDIOBJ oldBrush = SelectObject(dc, stipple);
        COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        SetPolyFillMode(dcMem, gc->fill_rule == WindingRule ? WINDING : ALTERNATE);

        BitBlt(dcMem, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldMemBrush = SelectObject(dcMem, brush);
        HGDIOBJ oldMemPen = SelectObject(dcMem, pen);
        func(dcMem, winPoints, npoints);
        BitBlt(dc, rect.left, rect.top, width, height, dcMem, 0, 0, GV_ROP_SRC_WHERE_PATTERN);
        if (gc->fill_style == FillOpaqueStippled) {
            HBRUSH bgBrush = CreateSolidBrush((COLORREF)gc->background);
            SelectObject(dcMem, bgBrush);
            func(dcMem, winPoints, npoints);
            BitBlt(dc, rect.left, rect.top, width, height, dcMem, 0, 0, GV_ROP_DST_WHERE_PATTERN);
            SelectObject(dcMem, brush);
            DeleteObject(bgBrush);
        }
        SelectObject(dcMem, oldMemPen);
        SelectObject(dcMem, oldMemBrush);
        DeleteObject(brush);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SelectObject(dc, oldBrush);
        DeleteObject(stipple);
        SelectObject(dcMem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dcMem);
    } else {
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        SetPolyFillMode(dc, gc->fill_rule == WindingRule ? WINDING : ALTERNATE);
        func(dc, winPoints, npoints);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        SelectObject(dc, oldPen);
    }
    SetROP2(dc, oldRop);
}

/*
 * XDrawLines --
 *	Draws a polyline with the GC's pen (transparent background for dashes).
 */
GV_INTERN int XDrawLines(Display *display, Drawable d, GC gc, XPoint *points, int npoints, int mode)
{
    if (d == None || npoints <= 0) {
        return 0;
    }
    GvDCGuard g(display, d);
    if (g.dc == NULL) {
        return 0;
    }
    HPEN pen = SetUpGCPen(gc);
    SetBkMode(g.dc, TRANSPARENT);
    RenderObject(g.dc, gc, points, npoints, mode, pen, Polyline);
    DeleteObject(pen);
    return 0;
}

GV_INTERN int XDrawLine(Display *display, Drawable d, GC gc, int x1, int y1, int x2, int y2)
{
    XPoint points[2] = {{(short)x1, (short)y1}, {(short)x2, (short)y2}};
    return XDrawLines(display, d, gc, points, 2, CoordModeOrigin);
}

GV_INTERN int XDrawSegments(Display *display, Drawable d, GC gc, XSegment *segments, int nsegments)
{
    for (int i = 0; i < nsegments; i++) {
        XDrawLine(display, d, gc, segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2);
    }
    return 0;
}

GV_INTERN int XDrawPoint(Display *display, Drawable d, GC gc, int x, int y)
{
    XRectangle r = {(short)x, (short)y, 1, 1};
    return XFillRectangles(display, d, gc, &r, 1);
}

GV_INTERN int XDrawPoints(Display *display, Drawable d, GC gc, XPoint *points, int npoints,
                          int mode)
{
    int x = 0, y = 0;
    for (int i = 0; i < npoints; i++) {
        if (mode == CoordModePrevious && i > 0) {
            x += points[i].x;
            y += points[i].y;
        } else {
            x = points[i].x;
            y = points[i].y;
        }
        XDrawPoint(display, d, gc, x, y);
    }
    return 0;
}

/*
 * XFillPolygon --
 *	Fills a polygon with the GC (no outline); winding or alternate by the fill rule.
 */
GV_INTERN int XFillPolygon(Display *display, Drawable d, GC gc, XPoint *points, int npoints, int,
                           int mode)
{
    if (d == None || npoints <= 0) {
        return 0;
    }
    GvDCGuard g(display, d);
    if (g.dc == NULL) {
        return 0;
    }
    RenderObject(g.dc, gc, points, npoints, mode, (HPEN)GetStockObject(NULL_PEN), Polygon);
    return 0;
}

/*
 * XFillRectangles --
 *	Fills rectangles with the foreground, or through the stipple (then, for opaque stipples,
 *	the background where the stipple is 0).
 */
GV_INTERN int XFillRectangles(Display *display, Drawable d, GC gc, XRectangle *rectangles,
                              int nrectangles)
{
    if (d == None) {
        return 0;
    }
    GvDCGuard g(display, d);
    HDC dc = g.dc;
    if (dc == NULL) {
        return 0;
    }
    int oldRop = SetROP2(dc, RopMode(gc->function));
    if (IsStippled(gc)) {
        GvWinDrawable *stipplePtr = StippleOf(gc);
        ReleasePixmapDC(stipplePtr);
        HBRUSH stipple = CreatePatternBrush(stipplePtr->bitmap.handle);
        SetBrushOrgEx(dc, gc->ts_x_origin, gc->ts_y_origin, NULL);
        HGDIOBJ oldBrush = SelectObject(dc, stipple);
        COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        HDC dcMem = CreateCompatibleDC(dc);
        for (int i = 0; i < nrectangles; i++) {
            int w = rectangles[i].width, h = rectangles[i].height;
            int x = rectangles[i].x, y = rectangles[i].y;
            if (w <= 0 || h <= 0) {
                continue;
            }
            HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
            HGDIOBJ oldBitmap = SelectObject(dcMem, bitmap);
            GvWinFillRect(dcMem, 0, 0, w, h, (int)gc->foreground);
            BitBlt(dc, x, y, w, h, dcMem, 0, 0, GV_ROP_SRC_WHERE_PATTERN);
            if (gc->fill_style == FillOpaqueStippled) {
                GvWinFillRect(dcMem, 0, 0, w, h, (int)gc->background);
                BitBlt(dc, x, y, w, h, dcMem, 0, 0, GV_ROP_DST_WHERE_PATTERN);
            }
            SelectObject(dcMem, oldBitmap);
            DeleteObject(bitmap);
        }
        DeleteDC(dcMem);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SelectObject(dc, oldBrush);
        DeleteObject(stipple);
    } else if (gc->function == GXcopy) {
        /* One solid brush for all the rectangles (cheaper than an opaque text output each). */
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        for (int i = 0; i < nrectangles; i++) {
            RECT rect = {rectangles[i].x, rectangles[i].y, rectangles[i].x + rectangles[i].width,
                         rectangles[i].y + rectangles[i].height};
            FillRect(dc, &rect, brush);
        }
        DeleteObject(brush);
    } else {
        /* Other functions combine the foreground with the destination. */
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        for (int i = 0; i < nrectangles; i++) {
            Rectangle(dc, rectangles[i].x, rectangles[i].y,
                      rectangles[i].x + rectangles[i].width + 1,
                      rectangles[i].y + rectangles[i].height + 1);
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    SetROP2(dc, oldRop);
    return 0;
}

GV_INTERN int XFillRectangle(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                             unsigned int height)
{
    XRectangle r = {(short)x, (short)y, (unsigned short)width, (unsigned short)height};
    return XFillRectangles(display, d, gc, &r, 1);
}

/*
 * XDrawRectangle --
 *	The outline of a rectangle width + 1 by height + 1 pixels with the GC's pen.
 */
GV_INTERN int XDrawRectangle(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                             unsigned int height)
{
    if (d == None) {
        return 0;
    }
    GvDCGuard g(display, d);
    if (g.dc == NULL) {
        return 0;
    }
    HPEN pen = SetUpGCPen(gc);
    HGDIOBJ oldPen = SelectObject(g.dc, pen);
    HGDIOBJ oldBrush = SelectObject(g.dc, GetStockObject(NULL_BRUSH));
    int oldRop = SetROP2(g.dc, RopMode(gc->function));
    SetBkMode(g.dc, TRANSPARENT);
    Rectangle(g.dc, x, y, x + (int)width + 1, y + (int)height + 1);
    SetROP2(g.dc, oldRop);
    SelectObject(g.dc, oldBrush);
    SelectObject(g.dc, oldPen);
    DeleteObject(pen);
    return 0;
}

GV_INTERN int XDrawRectangles(Display *display, Drawable d, GC gc, XRectangle *rectangles,
                              int nrectangles)
{
    for (int i = 0; i < nrectangles; i++) {
        XDrawRectangle(display, d, gc, rectangles[i].x, rectangles[i].y, rectangles[i].width,
                       rectangles[i].height);
    }
    return 0;
}

/*
 * DrawOrFillArc --
 *	An arc outline, or a pie slice or chord. Angles are in 1/64 degree counter-clockwise
 *	from three o'clock.
 */
GV_LOCAL void DrawOrFillArc(Display *display, Drawable d, GC gc, int x, int y, int width,
                            int height, int start, int extent, int fill)
{
    if (display != NULL) {
        display->request++;
    }
    if (d == None) {
        return;
    }
    GvDCGuard g(display, d);
    HDC dc = g.dc;
    if (dc == NULL) {
        return;
    }
    int a1 = start % (360 * 64);
    if (a1 < 0) {
        a1 += 360 * 64;
    }
    int a2 = (start + extent) % (360 * 64);
    if (a2 < 0) {
        a2 += 360 * 64;
    }
    if (extent < 0) {
        int t = a1;
        a1 = a2;
        a2 = t;
    }
    const double toRad = 3.14159265358979323846 / (180.0 * 64.0);
    int xstart = (int)(x + width / 2.0 + width * cos(a1 * toRad) / 2.0 + 0.5);
    int ystart = (int)(y + height / 2.0 + height * sin(-a1 * toRad) / 2.0 + 0.5);
    int xend = (int)(x + width / 2.0 + width * cos(a2 * toRad) / 2.0 + 0.5);
    int yend = (int)(y + height / 2.0 + height * sin(-a2 * toRad) / 2.0 + 0.5);

    HPEN pen = SetUpGCPen(gc);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int oldRop = SetROP2(dc, RopMode(gc->function));
    if (fill && IsStippled(gc)) {
        /*
         * Through the stipple: the shape is drawn into a copy of the area, which goes back
         * only where the stipple has ones (as for stippled polygons).
         */
        GvWinDrawable *stipplePtr = StippleOf(gc);
        int w = width + 2, h = height + 2;
        HDC dcMem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ oldBitmap = SelectObject(dcMem, bitmap);
        BitBlt(dcMem, 0, 0, w, h, dc, x, y, SRCCOPY);
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldMemBrush = SelectObject(dcMem, brush);
        HPEN memPen = SetUpGCPen(gc);
        HGDIOBJ oldMemPen = SelectObject(dcMem, memPen);
        if (gc->arc_mode == ArcChord) {
            Chord(dcMem, 0, 0, width + 1, height + 1, xstart - x, ystart - y, xend - x, yend - y);
        } else {
            Pie(dcMem, 0, 0, width + 1, height + 1, xstart - x, ystart - y, xend - x, yend - y);
        }
        ReleasePixmapDC(stipplePtr);
        HBRUSH stipple = CreatePatternBrush(stipplePtr->bitmap.handle);
        SetBrushOrgEx(dc, gc->ts_x_origin, gc->ts_y_origin, NULL);
        HGDIOBJ oldBrush = SelectObject(dc, stipple);
        COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        BitBlt(dc, x, y, w, h, dcMem, 0, 0, GV_ROP_SRC_WHERE_PATTERN);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        SelectObject(dc, oldBrush);
        DeleteObject(stipple);
        SelectObject(dcMem, oldMemPen);
        DeleteObject(memPen);
        SelectObject(dcMem, oldMemBrush);
        DeleteObject(brush);
        SelectObject(dcMem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dcMem);
    } else if (fill) {
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        if (gc->arc_mode == ArcChord) {
            Chord(dc, x, y, x + width + 1, y + height + 1, xstart, ystart, xend, yend);
        } else {
            Pie(dc, x, y, x + width + 1, y + height + 1, xstart, ystart, xend, yend);
        }
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    } else {
        SetBkMode(dc, TRANSPARENT);
        Arc(dc, x, y, x + width + 1, y + height + 1, xstart, ystart, xend, yend);
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

GV_INTERN int XDrawArc(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                       unsigned int height, int start, int extent)
{
    DrawOrFillArc(display, d, gc, x, y, (int)width, (int)height, start, extent, 0);
    return 0;
}

GV_INTERN int XFillArc(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                       unsigned int height, int start, int extent)
{
    DrawOrFillArc(display, d, gc, x, y, (int)width, (int)height, start, extent, 1);
    return 0;
}

/* Selects the GC's region clip (offset by the clip origin) into a device context. */
GV_LOCAL void SelectRegionClip(HDC dc, GC gc)
{
    GvWinClip *clipPtr = (GvWinClip *)gc->clip_mask;
    if (clipPtr != NULL && clipPtr->type == GV_CLIP_REGION) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(rgn, clipPtr->region, NULL, RGN_COPY);
        OffsetRgn(rgn, gc->clip_x_origin, gc->clip_y_origin);
        SelectClipRgn(dc, rgn);
        DeleteObject(rgn);
    }
}

/* A device context for a copy source: the destination's own when they are the same. */
struct GvSrcDC {
    HDC dc;
    GvWinDCState state;
    Drawable d;
    int own;
};

/*
 * XCopyArea --
 *	Copies a rectangle between drawables with the GC function's copy mode, clipped to the
 *	GC's region when it has one (pixmap clip masks are not applied).
 */
GV_INTERN int XCopyArea(Display *display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                        unsigned int width, unsigned int height, int dest_x, int dest_y)
{
    if (src == None || dest == None) {
        return 0;
    }
    GvWinDCState srcState, destState;
    HDC srcDC = GvWinGetDrawableDC(display, src, &srcState);
    HDC destDC = (src == dest) ? srcDC : GvWinGetDrawableDC(display, dest, &destState);
    if (srcDC != NULL && destDC != NULL) {
        SelectRegionClip(destDC, gc);
        BitBlt(destDC, dest_x, dest_y, (int)width, (int)height, srcDC, src_x, src_y,
               CopyMode(gc->function));
        SelectClipRgn(destDC, NULL);
    }
    if (src != dest && destDC != NULL) {
        GvWinReleaseDrawableDC(dest, destDC, &destState);
    }
    if (srcDC != NULL) {
        GvWinReleaseDrawableDC(src, srcDC, &srcState);
    }
    return 0;
}

/*
 * XCopyPlane --
 *	Paints a 1-bit source onto the destination: 1 bits in the GC foreground, 0 bits in the
 *	background. With a pixmap clip mask only the masked bits are painted (the source itself
 *	as mask paints only its 1 bits). Only plane 1 exists.
 */
GV_INTERN int XCopyPlane(Display *display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
                         unsigned int width, unsigned int height, int dest_x, int dest_y,
                         unsigned long plane)
{
    if (display != NULL) {
        display->request++;
    }
    if (plane != 1) {
        Tcl_Panic("Unexpected plane specified for XCopyPlane");
    }
    if (src == None || dest == None) {
        return 0;
    }
    int w = (int)width, h = (int)height;
    GvWinDCState srcState, destState;
    HDC srcDC = GvWinGetDrawableDC(display, src, &srcState);
    HDC destDC = (src == dest) ? srcDC : GvWinGetDrawableDC(display, dest, &destState);
    GvWinClip *clipPtr = (GvWinClip *)gc->clip_mask;
    if (srcDC == NULL || destDC == NULL) {
        /* nothing to draw on */
    } else if (clipPtr == NULL || clipPtr->type == GV_CLIP_REGION) {
        SelectRegionClip(destDC, gc);
        SetBkMode(destDC, OPAQUE);
        COLORREF oldBk = SetBkColor(destDC, (COLORREF)gc->foreground);
        COLORREF oldText = SetTextColor(destDC, (COLORREF)gc->background);
        BitBlt(destDC, dest_x, dest_y, w, h, srcDC, src_x, src_y, SRCCOPY);
        SetBkColor(destDC, oldBk);
        SetTextColor(destDC, oldText);
        SelectClipRgn(destDC, NULL);
    } else if (clipPtr->pixmap == src) {
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldBrush = SelectObject(destDC, brush);
        COLORREF oldText = SetTextColor(destDC, RGB(0, 0, 0));
        COLORREF oldBk = SetBkColor(destDC, RGB(255, 255, 255));
        BitBlt(destDC, dest_x, dest_y, w, h, srcDC, src_x, src_y, GV_ROP_BRUSH_WHERE_SRC);
        SetTextColor(destDC, oldText);
        SetBkColor(destDC, oldBk);
        SelectObject(destDC, oldBrush);
        DeleteObject(brush);
    } else {
        GvWinDrawable *maskPtr = (GvWinDrawable *)clipPtr->pixmap;
        ReleasePixmapDC(maskPtr);
        HDC maskDC = CreateCompatibleDC(destDC);
        HGDIOBJ oldMask = SelectObject(maskDC, maskPtr->bitmap.handle);
        HDC memDC = CreateCompatibleDC(destDC);
        HBITMAP bitmap = CreateBitmap(w, h, 1, 1, NULL);
        HGDIOBJ oldBitmap = SelectObject(memDC, bitmap);
        int mx = dest_x - gc->clip_x_origin, my = dest_y - gc->clip_y_origin;
        COLORREF oldText = SetTextColor(destDC, RGB(0, 0, 0));
        COLORREF oldBk = SetBkColor(destDC, RGB(255, 255, 255));

        /* source AND mask: the foreground bits */
        BitBlt(memDC, 0, 0, w, h, srcDC, src_x, src_y, SRCCOPY);
        BitBlt(memDC, 0, 0, w, h, maskDC, mx, my, SRCAND);
        HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
        HGDIOBJ oldBrush = SelectObject(destDC, brush);
        BitBlt(destDC, dest_x, dest_y, w, h, memDC, 0, 0, GV_ROP_BRUSH_WHERE_SRC);

        /* (NOT source) AND mask: the background bits */
        BitBlt(memDC, 0, 0, w, h, srcDC, src_x, src_y, NOTSRCCOPY);
        BitBlt(memDC, 0, 0, w, h, maskDC, mx, my, SRCAND);
        HBRUSH bgBrush = CreateSolidBrush((COLORREF)gc->background);
        SelectObject(destDC, bgBrush);
        BitBlt(destDC, dest_x, dest_y, w, h, memDC, 0, 0, GV_ROP_BRUSH_WHERE_SRC);

        SelectObject(destDC, oldBrush);
        DeleteObject(brush);
        DeleteObject(bgBrush);
        SetTextColor(destDC, oldText);
        SetBkColor(destDC, oldBk);
        SelectObject(memDC, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memDC);
        SelectObject(maskDC, oldMask);
        DeleteDC(maskDC);
    }
    if (src != dest && destDC != NULL) {
        GvWinReleaseDrawableDC(dest, destDC, &destState);
    }
    if (srcDC != NULL) {
        GvWinReleaseDrawableDC(src, srcDC, &srcState);
    }
    return 0;
}

/*
 * GvWinCreateColorSection --
 *	A 32-bit top-down DIB section of the size (NULL when GDI refuses it). A true-colour
 *	pixmap is one of these rather than a device bitmap: the same pixels, but made and
 *	freed in the process (a device bitmap may live in the window system, under Wine an X
 *	pixmap that costs round trips to make and to free).
 */
HBITMAP GvWinCreateColorSection(int width, int height)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    return CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
}

/*
 * Gv_GetPixmap --
 *	A new pixmap of the given size and depth; its colormap is the drawable's. None when GDI
 *	refuses the bitmap. Free it with Gv_FreePixmap. Pixmaps of 24 and 32 bits are DIB
 *	sections (GvWinCreateColorSection), others device bitmaps.
 */
Pixmap Gv_GetPixmap(Display *display, Drawable d, int width, int height, int depth)
{
    if (display != NULL) {
        display->request++;
    }
    width = GvWinClampSize(width);
    height = GvWinClampSize(height);
    GvWinDrawable *newPtr = (GvWinDrawable *)Tcl_Alloc(sizeof(GvWinDrawable));
    memset(newPtr, 0, sizeof(GvWinDrawable));
    newPtr->type = GV_DRAWABLE_PIXMAP;
    newPtr->bitmap.depth = depth;
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    newPtr->bitmap.colormap =
        (twdPtr != NULL)
            ? DrawableColormap(display, twdPtr)
            : (display != NULL ? DefaultColormap(display, DefaultScreen(display)) : None);
    int planes = 1;
    int bpp = depth;
    if (display != NULL && depth == DefaultDepth(display, DefaultScreen(display))) {
        planes = (int)(size_t)DefaultScreenOfDisplay(display)->ext_data;
        if (planes < 1) {
            planes = 1;
        }
        bpp = depth / planes;
    }
    if (planes == 1 && (bpp == 24 || bpp == 32)) {
        newPtr->bitmap.handle = GvWinCreateColorSection(width, height);
    } else {
        newPtr->bitmap.handle = CreateBitmap(width, height, (UINT)planes, (UINT)bpp, NULL);
    }
    if (newPtr->bitmap.handle == NULL) {
        Tcl_Free((char *)newPtr);
        return None;
    }
    DrawState()->livePixmaps++;
    return (Pixmap)newPtr;
}

/*
 * Gv_FreePixmap --
 *	Deletes the pixmap's bitmap and record; None is ignored.
 */
void Gv_FreePixmap(Display *display, Pixmap pixmap)
{
    if (display != NULL) {
        display->request++;
    }
    GvWinDrawable *twdPtr = (GvWinDrawable *)pixmap;
    if (twdPtr != NULL) {
        ReleasePixmapDC(twdPtr);
        if (twdPtr->bitmap.heldDC != NULL) {
            DeleteDC(twdPtr->bitmap.heldDC);
        }
        DeleteObject(twdPtr->bitmap.handle);
        Tcl_Free((char *)twdPtr);
        DrawState()->livePixmaps--;
    }
}

GV_INTERN Pixmap XCreatePixmap(Display *display, Drawable d, unsigned int width,
                               unsigned int height, unsigned int depth)
{
    return Gv_GetPixmap(display, d, (int)width, (int)height, (int)depth);
}

GV_INTERN int XFreePixmap(Display *display, Pixmap pixmap)
{
    Gv_FreePixmap(display, pixmap);
    return 0;
}

/* The number of live pixmaps of this thread (for leak checks). */
int GvPixmapCount(void)
{
    return DrawState()->livePixmaps;
}

/* Stores the colormap of a pixmap's pixels. */
void GvSetPixmapColormap(Pixmap pixmap, Colormap colormap)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)pixmap;
    twdPtr->bitmap.colormap = colormap;
}

/*
 * XGetGeometry --
 *	Only the width and height of a pixmap or window; the other results are set to 0.
 */
GV_INTERN Status XGetGeometry(Display *, Drawable d, Window *root_return, int *x_return,
                              int *y_return, unsigned int *width_return,
                              unsigned int *height_return, unsigned int *border_width_return,
                              unsigned int *depth_return)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    if (root_return != NULL)
        *root_return = None;
    if (x_return != NULL)
        *x_return = 0;
    if (y_return != NULL)
        *y_return = 0;
    if (border_width_return != NULL)
        *border_width_return = 0;
    if (twdPtr != NULL && twdPtr->type == GV_DRAWABLE_PIXMAP) {
        if (twdPtr->bitmap.handle == NULL) {
            Tcl_Panic("XGetGeometry: invalid pixmap");
        }
        BITMAPINFOHEADER info;
        memset(&info, 0, sizeof(info));
        info.biSize = sizeof(info);
        ReleasePixmapDC(twdPtr);
        HDC dc = GetDC(NULL);
        int ok =
            GetDIBits(dc, twdPtr->bitmap.handle, 0, 0, NULL, (BITMAPINFO *)&info, DIB_RGB_COLORS);
        ReleaseDC(NULL, dc);
        if (!ok) {
            Tcl_Panic("XGetGeometry: unable to get bitmap size");
        }
        *width_return = (unsigned)info.biWidth;
        *height_return = (unsigned)(info.biHeight < 0 ? -info.biHeight : info.biHeight);
        if (depth_return != NULL)
            *depth_return = (unsigned)twdPtr->bitmap.depth;
    } else if (twdPtr != NULL && twdPtr->type == GV_DRAWABLE_WINDOW &&
               twdPtr->window.handle != NULL) {
        RECT rect;
        GetClientRect(twdPtr->window.handle, &rect);
        *width_return = (unsigned)(rect.right - rect.left);
        *height_return = (unsigned)(rect.bottom - rect.top);
        if (depth_return != NULL)
            *depth_return = 0;
    } else {
        Tcl_Panic("XGetGeometry: invalid window");
    }
    return 1;
}

/*
 * GvScrollWindow --
 *	Moves the contents of a rectangle of the window by dx, dy within the rectangle (nothing
 *	is drawn outside it), through the window's device context. The parts of the rectangle
 *	left uncovered and those whose source was not visible are added to the damage region
 *	(all of it when the copy failed). A paint already pending for the window is not moved
 *	with the bits (ScrollWindowEx would do that, at about three times the cost under Wine).
 *	Returns 1 when something must be drawn again, 0 otherwise.
 */
int GvScrollWindow(Gv_Window gvwin, GC, int x, int y, int width, int height, int dx, int dy,
                   Region damageRgn)
{
    HWND hwnd = (HWND)Gv_GetHWND(Gv_WindowId(gvwin));
    if (hwnd == NULL) {
        return 0;
    }
    HRGN damage = (HRGN)damageRgn;
    RECT scrollRect = {x, y, x + width, y + height};
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(Gv_Display(gvwin), Gv_WindowId(gvwin), &state);
    BOOL ok = dc != NULL && ScrollDC(dc, dx, dy, &scrollRect, &scrollRect, damage, NULL);
    if (dc != NULL) {
        GvWinReleaseDrawableDC(Gv_WindowId(gvwin), dc, &state);
    }
    if (!ok) {
        SetRectRgn(damage, x, y, x + width, y + height);
        return 1;
    }
    RECT box;
    return GetRgnBox(damage, &box) != NULLREGION;
}

/*
 * GvpDrawHighlightBorder --
 *	Draws a focus highlight ring inside the window.
 */
void GvpDrawHighlightBorder(Gv_Window gvwin, GC fgGC, GC, int highlightWidth, Drawable drawable)
{
    GvDrawInsetFocusHighlight(gvwin, fgGC, highlightWidth, drawable, 0);
}
