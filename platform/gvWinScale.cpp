/*
 * gvWinScale.cpp --
 *
 *	The scale widget, platform half for Windows: the record's allocation and release, the
 *	idle redisplay (drawn off-screen into a pixmap, then copied to the window) and the
 *	hit-testing of the trough and slider. This platform adds no fields to the record.
 */
#include "gvScale.h"
#include "gvDraw.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

/*
 * GvpCreateScale --
 *	Result: a zeroed scale record (Tcl_Alloc); freed by GvpDestroyScale.
 */
GvScaleRec *GvpCreateScale(Gv_Window)
{
    GvScaleRec *scalePtr = (GvScaleRec *)Tcl_Alloc(sizeof(GvScaleRec));
    memset(scalePtr, 0, sizeof(GvScaleRec));
    return scalePtr;
}

/*
 * GvpDestroyScale --
 *	Frees the record once nothing holds it any more.
 */
void GvpDestroyScale(GvScaleRec *scalePtr)
{
    Tcl_EventuallyFree((ClientData)scalePtr, TCL_DYNAMIC);
}

/*
 * GvpScaleElement --
 *	Result: the part of the scale under window point x, y: GV_SCALE_TROUGH1 (before the
 *	slider), GV_SCALE_SLIDER, GV_SCALE_TROUGH2 (after it), or GV_SCALE_OUTSIDE.
 */
int GvpScaleElement(GvScaleRec *scalePtr, int x, int y)
{
    Gv_Window gvwin = scalePtr->window;
    if (gvwin == NULL) {
        return GV_SCALE_OUTSIDE;
    }
    int thick = 2 * scalePtr->borderWidth + scalePtr->width;
    int inset = scalePtr->frameInset;
    int p;
    if (scalePtr->orient) {
        if (x < scalePtr->troughLeft || x >= scalePtr->troughLeft + thick || y < inset ||
            y >= Gv_Height(gvwin) - inset) {
            return GV_SCALE_OUTSIDE;
        }
        p = y;
    } else {
        if (y < scalePtr->troughTop || y >= scalePtr->troughTop + thick || x < inset ||
            x >= Gv_Width(gvwin) - inset) {
            return GV_SCALE_OUTSIDE;
        }
        p = x;
    }
    int s = GvScaleValueToPixel(scalePtr, scalePtr->value) - scalePtr->sliderLength / 2;
    if (p < s) {
        return GV_SCALE_TROUGH1;
    }
    if (p < s + scalePtr->sliderLength) {
        return GV_SCALE_SLIDER;
    }
    return GV_SCALE_TROUGH2;
}

/*
 * DrawValueText --
 *	Draws value, formatted, beside the trough: vertically it ends at right and is centred on
 *	the value's pixel; horizontally its top is at top and it is centred on the pixel. The
 *	text is kept inside the frame.
 */
GV_LOCAL void DrawValueText(GvScaleRec *scalePtr, Drawable d, double value, int pos)
{
    Gv_Window gvwin = scalePtr->window;
    char buf[GV_SCALE_VALUE_SPACE];
    snprintf(buf, sizeof(buf), scalePtr->valueFormat, value);
    int len = (int)strlen(buf);
    GvFontMetrics fm;
    Gv_GetFontMetrics(scalePtr->font, &fm);
    int inset = scalePtr->frameInset;
    int tw = Gv_TextWidth(scalePtr->font, buf, len);
    int x, y;
    if (scalePtr->orient) {
        y = GvScaleValueToPixel(scalePtr, value) + fm.ascent / 2;
        if (y - fm.ascent < inset + 2) {
            y = inset + 2 + fm.ascent;
        }
        if (y + fm.descent > Gv_Height(gvwin) - inset - 2) {
            y = Gv_Height(gvwin) - inset - 2 - fm.descent;
        }
        x = pos - tw;
    } else {
        y = pos + fm.ascent;
        x = GvScaleValueToPixel(scalePtr, value) - tw / 2;
        if (x < inset + 2) {
            x = inset + 2;
        }
        if (x + tw > Gv_Width(gvwin) - inset - 2) {
            x = Gv_Width(gvwin) - inset - 2 - tw;
        }
    }
    Gv_DrawChars(scalePtr->display, d, scalePtr->textGC, scalePtr->font, buf, len, x, y);
}

/*
 * DrawTicks --
 *	Draws the tick values from -from towards -to, thinning them out when more would be drawn
 *	than fit in room.
 */
GV_LOCAL void DrawTicks(GvScaleRec *scalePtr, Drawable d, double room, int pos)
{
    double interval = scalePtr->tickInterval;
    double from = scalePtr->from, to = scalePtr->to;
    double n = fabs((to - from) / interval);
    if (room > 0 && n > room) {
        interval *= n / room;
    }
    /*
     * After the thinning no more than room + 1 ticks fit; the bound also ends the loop when
     * rounding or an infinite range keeps the tick from moving on.
     */
    int maxTicks = (room > 0 && room < 10000) ? (int)room + 2 : 1000;
    for (int count = 0; count < maxTicks; count++) {
        double tick = GvRoundToResolution(scalePtr, from + count * interval);
        if (!isfinite(tick) || ((to >= from) ? (tick > to) : (tick < to))) {
            break;
        }
        DrawValueText(scalePtr, d, tick, pos);
    }
}

/* Draws the slider at value pixel c: its outline and its two halves. */
GV_LOCAL void DrawSlider(GvScaleRec *scalePtr, Drawable d, int c)
{
    Gv_Window gvwin = scalePtr->window;
    Gv_3DBorder border =
        (scalePtr->state == GV_STATE_ACTIVE) ? scalePtr->activeBackground : scalePtr->background;
    int half = scalePtr->sliderLength / 2;
    int shadow = scalePtr->borderWidth / 2;
    if (shadow < 1) {
        shadow = 1;
    }
    int bw = scalePtr->borderWidth;
    int w = scalePtr->width;
    int relief = scalePtr->sliderRelief;
    if (scalePtr->orient) {
        int x = scalePtr->troughLeft + bw;
        Gv_Draw3DRectangle(gvwin, d, border, x, c - half, w, 2 * half, shadow, relief);
        Gv_Fill3DRectangle(gvwin, d, border, x + shadow, c - half + shadow, w - 2 * shadow,
                           half - shadow, shadow, relief);
        Gv_Fill3DRectangle(gvwin, d, border, x + shadow, c, w - 2 * shadow, half - shadow, shadow,
                           relief);
    } else {
        int y = scalePtr->troughTop + bw;
        Gv_Draw3DRectangle(gvwin, d, border, c - half, y, 2 * half, w, shadow, relief);
        Gv_Fill3DRectangle(gvwin, d, border, c - half + shadow, y + shadow, half - shadow,
                           w - 2 * shadow, shadow, relief);
        Gv_Fill3DRectangle(gvwin, d, border, c, y + shadow, half - shadow, w - 2 * shadow, shadow,
                           relief);
    }
}

/*
 * DrawScalePicture --
 *	Draws the scale into d (of the window's size) and narrows *x.. *h to the part that has to
 *	be copied when only the slider changed.
 */
GV_LOCAL void DrawScalePicture(GvScaleRec *scalePtr, Drawable d, int *xPtr, int *yPtr, int *wPtr,
                               int *hPtr)
{
    Gv_Window gvwin = scalePtr->window;
    int rest = scalePtr->flags & GV_SCALE_DRAW_REST;
    int inset = scalePtr->frameInset;
    int bw = scalePtr->borderWidth;
    int W = Gv_Width(gvwin), H = Gv_Height(gvwin);
    int thick = scalePtr->width + 2 * bw;
    GvFontMetrics fm;
    Gv_GetFontMetrics(scalePtr->font, &fm);
    int vertical = scalePtr->orient;

    if (!rest) {
        if (vertical) {
            *xPtr = scalePtr->tickTextRight;
            *yPtr = inset;
            *wPtr = scalePtr->troughLeft + thick - scalePtr->tickTextRight;
            *hPtr = H - 2 * inset;
        } else {
            *xPtr = inset;
            *yPtr = scalePtr->valueTop;
            *wPtr = W - 2 * inset;
            *hPtr = scalePtr->troughTop + thick - scalePtr->valueTop;
        }
    }
    Gv_Fill3DRectangle(gvwin, d, scalePtr->background, *xPtr, *yPtr, *wPtr, *hPtr, 0,
                       GV_RELIEF_FLAT);

    if (rest && scalePtr->tickInterval != 0) {
        if (vertical) {
            DrawTicks(scalePtr, d, (double)H / scalePtr->textRowHeight, scalePtr->tickTextRight);
        } else {
            char buf[GV_SCALE_VALUE_SPACE];
            snprintf(buf, sizeof(buf), scalePtr->valueFormat, scalePtr->from);
            int fw = Gv_TextWidth(scalePtr->font, buf, -1);
            DrawTicks(scalePtr, d, (fw > 0) ? (double)W / fw : 0, scalePtr->tickTop);
        }
    }
    if (scalePtr->showValue) {
        DrawValueText(scalePtr, d, scalePtr->value,
                      vertical ? scalePtr->valueTextRight : scalePtr->valueTop);
    }
    if (vertical) {
        Gv_Draw3DRectangle(gvwin, d, scalePtr->background, scalePtr->troughLeft, inset, thick,
                           H - 2 * inset, bw, GV_RELIEF_SUNKEN);
        XFillRectangle(scalePtr->display, d, scalePtr->troughFillGC, scalePtr->troughLeft + bw,
                       inset + bw, scalePtr->width, H - 2 * inset - 2 * bw);
    } else {
        Gv_Draw3DRectangle(gvwin, d, scalePtr->background, inset, scalePtr->troughTop,
                           W - 2 * inset, thick, bw, GV_RELIEF_SUNKEN);
        XFillRectangle(scalePtr->display, d, scalePtr->troughFillGC, inset + bw,
                       scalePtr->troughTop + bw, W - 2 * inset - 2 * bw, scalePtr->width);
    }
    DrawSlider(scalePtr, d, GvScaleValueToPixel(scalePtr, scalePtr->value));
    if (rest && scalePtr->labelChars != 0) {
        if (vertical) {
            Gv_DrawChars(scalePtr->display, d, scalePtr->textGC, scalePtr->font, scalePtr->label,
                         scalePtr->labelChars, scalePtr->labelLeft, inset + 3 * fm.ascent / 2);
        } else {
            Gv_DrawChars(scalePtr->display, d, scalePtr->textGC, scalePtr->font, scalePtr->label,
                         scalePtr->labelChars, inset + fm.ascent / 2,
                         scalePtr->labelTop + fm.ascent);
        }
    }
}

/*
 * GvpDisplayScale --
 *	Idle procedure: runs a pending -command with the current value, then draws what the
 *	flags ask for off-screen and copies it to the window. The command may destroy the scale.
 */
void GvpDisplayScale(ClientData clientData)
{
    GvScaleRec *scalePtr = (GvScaleRec *)clientData;
    Gv_Window gvwin = scalePtr->window;
    scalePtr->flags &= ~GV_SCALE_DRAW_QUEUED;
    if (gvwin == NULL || !Gv_IsMapped(gvwin)) {
        scalePtr->flags &= ~(GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
        return;
    }

    Tcl_Preserve(clientData);
    if ((scalePtr->flags & GV_SCALE_RUN_COMMAND) && scalePtr->command != NULL) {
        Tcl_Interp *interp = scalePtr->interp;
        Tcl_Preserve((ClientData)interp);
        char buf[GV_SCALE_VALUE_SPACE];
        snprintf(buf, sizeof(buf), scalePtr->valueFormat, scalePtr->value);
        Tcl_DString script;
        Tcl_DStringInit(&script);
        Tcl_DStringAppend(&script, scalePtr->command, -1);
        Tcl_DStringAppend(&script, " ", 1);
        Tcl_DStringAppend(&script, buf, -1);
        if (Tcl_EvalEx(interp, Tcl_DStringValue(&script), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
            Tcl_AddErrorInfo(interp, "\n    (command executed by scale)");
            Tcl_BackgroundException(interp, TCL_ERROR);
        }
        Tcl_DStringFree(&script);
        Tcl_Release((ClientData)interp);
    }
    scalePtr->flags &= ~GV_SCALE_RUN_COMMAND;
    if (scalePtr->flags & GV_SCALE_GONE || scalePtr->window == NULL ||
        !Gv_IsMapped(scalePtr->window)) {
        Tcl_Release(clientData);
        return;
    }
    Tcl_Release(clientData);
    if (scalePtr->font == NULL || scalePtr->background == NULL || scalePtr->textGC == None ||
        scalePtr->troughFillGC == None || scalePtr->blitGC == None) {
        scalePtr->flags &= ~(GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
        return;
    }

    int W = Gv_Width(gvwin), H = Gv_Height(gvwin);
    if (W <= 0 || H <= 0) {
        scalePtr->flags &= ~(GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
        return;
    }
    Pixmap pixmap = Gv_GetPixmap(scalePtr->display, Gv_WindowId(gvwin), W, H, Gv_Depth(gvwin));
    int x = 0, y = 0, w = W, h = H;
    DrawScalePicture(scalePtr, pixmap, &x, &y, &w, &h);

    if (scalePtr->flags & GV_SCALE_DRAW_REST) {
        int hl = scalePtr->highlightThickness;
        if (scalePtr->relief != GV_RELIEF_FLAT) {
            Gv_Draw3DRectangle(gvwin, pixmap, scalePtr->background, hl, hl, W - 2 * hl, H - 2 * hl,
                               scalePtr->borderWidth, scalePtr->relief);
        }
        if (hl > 0) {
            GC gc;
            if ((scalePtr->flags & GV_SCALE_FOCUSED) && scalePtr->highlightColor != NULL) {
                gc = Gv_GCForColor(scalePtr->highlightColor, pixmap);
            } else {
                gc = Gv_GCForColor(Gv_3DBorderColor(scalePtr->highlightBackground), pixmap);
            }
            Gv_DrawFocusHighlight(gvwin, gc, hl, pixmap);
        }
    }
    XCopyArea(scalePtr->display, pixmap, Gv_WindowId(gvwin), scalePtr->blitGC, x, y, (unsigned)w,
              (unsigned)h, x, y);
    Gv_FreePixmap(scalePtr->display, pixmap);
    scalePtr->flags &= ~(GV_SCALE_DRAW_SLIDER | GV_SCALE_DRAW_REST);
}
