/*
 * gvWinDraw.cpp --
 *
 *	The drawing emulation over GDI: graphics contexts and the device contexts borrowed for
 *	each drawing call. Only solid rectangle fills exist so far; lines, arcs, polygons,
 *	copies, stipples, pixmaps, images and regions come with the rest of the emulation.
 */
#include "gvWin.h"

/*
 * XCreateGC --
 *	A new GC with the defaults, then the masked values.
 */
GC XCreateGC(Display *, Drawable, unsigned long mask, XGCValues *values)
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
    gc->dash_array[0] = 4;
    if (values != NULL) {
        XChangeGC(NULL, gc, mask, values);
    }
    return gc;
}

/*
 * XChangeGC --
 *	Copies the masked values into the GC.
 */
int XChangeGC(Display *, GC gc, unsigned long mask, XGCValues *v)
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
    if (mask & GCDashOffset)
        gc->dash_offset = v->dash_offset;
    if (mask & GCDashList) {
        gc->dash_array[0] = v->dashes;
        gc->dash_array[1] = 0;
    }
    return 1;
}

int XFreeGC(Display *, GC gc)
{
    Tcl_Free((char *)gc);
    return 1;
}

int XSetForeground(Display *, GC gc, unsigned long foreground)
{
    gc->foreground = foreground;
    return 1;
}

int XSetBackground(Display *, GC gc, unsigned long background)
{
    gc->background = background;
    return 1;
}

/*
 * GvWinGetDrawableDC --
 *	A device context for drawing into a window, pixmap or supplied DC; give it back with
 *	GvWinReleaseDrawableDC.
 */
HDC GvWinGetDrawableDC(Display *, Drawable d, GvWinDCState *state)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    state->palette = NULL;
    state->bkmode = 0;
    switch (twdPtr->type) {
    case GV_DRAWABLE_WINDOW:
        return GetDC(twdPtr->window.handle);
    case GV_DRAWABLE_DC:
        return twdPtr->winDC.hdc;
    case GV_DRAWABLE_PIXMAP: {
        HDC dc = CreateCompatibleDC(NULL);
        SelectObject(dc, twdPtr->bitmap.handle);
        return dc;
    }
    }
    return NULL;
}

void GvWinReleaseDrawableDC(Drawable d, HDC hdc, GvWinDCState *)
{
    GvWinDrawable *twdPtr = (GvWinDrawable *)d;
    switch (twdPtr->type) {
    case GV_DRAWABLE_WINDOW:
        ReleaseDC(twdPtr->window.handle, hdc);
        break;
    case GV_DRAWABLE_PIXMAP:
        DeleteDC(hdc);
        break;
    }
}

/*
 * XFillRectangles --
 *	Fills rectangles with the GC's foreground (solid fills).
 */
int XFillRectangles(Display *display, Drawable d, GC gc, XRectangle *rectangles, int nrectangles)
{
    if (d == None) {
        return BadDrawable;
    }
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(display, d, &state);
    if (dc == NULL) {
        return BadDrawable;
    }
    HBRUSH brush = CreateSolidBrush((COLORREF)gc->foreground);
    for (int i = 0; i < nrectangles; i++) {
        RECT rect = {rectangles[i].x, rectangles[i].y, rectangles[i].x + rectangles[i].width,
                     rectangles[i].y + rectangles[i].height};
        FillRect(dc, &rect, brush);
    }
    DeleteObject(brush);
    GvWinReleaseDrawableDC(d, dc, &state);
    return Success;
}

int XFillRectangle(Display *display, Drawable d, GC gc, int x, int y, unsigned int width,
                   unsigned int height)
{
    XRectangle r = {(short)x, (short)y, (unsigned short)width, (unsigned short)height};
    return XFillRectangles(display, d, gc, &r, 1);
}
