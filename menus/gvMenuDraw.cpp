/*
 * gvMenuDraw.cpp --
 *
 *	The drawing side of menus that is the same on every platform: the GCs of menus and of
 *	entries with their own colours or font, and the redisplay of menu windows (torn-off
 *	menus), which draws each entry through the platform (GvpDrawMenuEntry) and fills the
 *	room around the entries.
 */
#include "gvMenu.h"
#include <string.h>

/* Replaces *slotPtr by a GC of the shared cache (freeing the old one). */
GV_LOCAL void ReplaceGC(Display *display, GC *slotPtr, GC gc)
{
    if (*slotPtr != NULL) {
        Gv_FreeGC(display, *slotPtr);
    }
    *slotPtr = gc;
}

/* The colour of a menu's border option, or NULL when unset or bad. */
GV_LOCAL XColor *BorderColorOf(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    Gv_3DBorder border = (objPtr != NULL) ? Gv_Get3DBorderFromObj(gvwin, objPtr) : NULL;
    return (border != NULL) ? Gv_3DBorderColor(border) : NULL;
}

/* The "gray50" stipple of a menu, fetched once. */
GV_LOCAL Pixmap MenuStipple(GvMenuRec *menuPtr)
{
    if (menuPtr->grayStipple == None && menuPtr->window != NULL) {
        menuPtr->grayStipple = Gv_GetBitmap(NULL, menuPtr->window, Gv_GetUid("gray50"));
    }
    return menuPtr->grayStipple;
}

/*
 * GvMenuConfigureDrawOptions --
 *	Makes the menu's GCs anew from its colours and font: normal, active and disabled text
 *	(the disabled one a stipple of the background when there is no -disabledforeground),
 *	the stipple over disabled images, and the indicator. Sets the window background.
 */
void GvMenuConfigureDrawOptions(GvMenuRec *menuPtr)
{
    Gv_Window gvwin = menuPtr->window;
    if (gvwin == NULL) {
        return;
    }
    Display *display = menuPtr->display;
    Gv_3DBorder border = Gv_Get3DBorderFromObj(gvwin, menuPtr->backgroundObj);
    Gv_Font font = Gv_GetFontFromObj(gvwin, menuPtr->fontObj);
    XColor *fg = Gv_GetColorFromObj(gvwin, menuPtr->foregroundObj);
    XColor *activeFg = Gv_GetColorFromObj(gvwin, menuPtr->activeForegroundObj);
    XColor *activeBg = BorderColorOf(gvwin, menuPtr->activeBackgroundObj);
    XColor *select = Gv_GetColorFromObj(gvwin, menuPtr->selectColorObj);
    XColor *disabledFg = (menuPtr->disabledForegroundObj != NULL)
                             ? Gv_GetColorFromObj(gvwin, menuPtr->disabledForegroundObj)
                             : NULL;
    if (border == NULL || font == NULL || fg == NULL) {
        return;
    }
    Gv_SetBackgroundFromBorder(gvwin, border);
    unsigned long bgPixel = Gv_3DBorderColor(border)->pixel;
    XGCValues v;
    memset(&v, 0, sizeof(v));
    v.foreground = fg->pixel;
    v.background = bgPixel;
    v.font = Gv_FontId(font);
    ReplaceGC(display, &menuPtr->textGC, Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v));
    Pixmap stipple = MenuStipple(menuPtr);
    if (disabledFg != NULL) {
        v.foreground = disabledFg->pixel;
        ReplaceGC(display, &menuPtr->grayedGC,
                  Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v));
    } else {
        XGCValues g;
        memset(&g, 0, sizeof(g));
        g.foreground = bgPixel;
        g.fill_style = FillStippled;
        g.stipple = stipple;
        ReplaceGC(
            display, &menuPtr->grayedGC,
            Gv_GetGC(gvwin, GCForeground | (stipple != None ? GCFillStyle | GCStipple : 0), &g));
    }
    XGCValues g;
    memset(&g, 0, sizeof(g));
    g.foreground = bgPixel;
    g.fill_style = FillStippled;
    g.stipple = stipple;
    ReplaceGC(display, &menuPtr->grayedImageGC,
              Gv_GetGC(gvwin, GCForeground | (stipple != None ? GCFillStyle | GCStipple : 0), &g));
    v.foreground = (activeFg != NULL) ? activeFg->pixel : fg->pixel;
    v.background = (activeBg != NULL) ? activeBg->pixel : bgPixel;
    ReplaceGC(display, &menuPtr->activeGC,
              Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v));
    v.foreground = (select != NULL) ? select->pixel : fg->pixel;
    v.background = bgPixel;
    ReplaceGC(display, &menuPtr->checkGC,
              Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v));
}

/*
 * GvMenuConfigureEntryDrawOptions --
 *	An entry with any colour or font of its own gets its own four GCs (its values, falling
 *	back to the menu's); any other entry uses the menu's (its own are freed).
 */
void GvMenuConfigureEntryDrawOptions(GvMenuEntryRec *entryPtr)
{
    GvMenuRec *menuPtr = entryPtr->menu;
    Gv_Window gvwin = menuPtr->window;
    Display *display = menuPtr->display;
    int own = entryPtr->fontObj != NULL || entryPtr->backgroundObj != NULL ||
              entryPtr->foregroundObj != NULL || entryPtr->activeBackgroundObj != NULL ||
              entryPtr->activeForegroundObj != NULL || entryPtr->selectColorObj != NULL;
    if (!own || gvwin == NULL) {
        GvMenuEntryFreeDrawOptions(entryPtr);
        return;
    }
#define EITHER(field) ((entryPtr->field != NULL) ? entryPtr->field : menuPtr->field)
    Gv_Font font = Gv_GetFontFromObj(gvwin, EITHER(fontObj));
    XColor *bg = BorderColorOf(gvwin, EITHER(backgroundObj));
    XColor *fg = Gv_GetColorFromObj(gvwin, EITHER(foregroundObj));
    XColor *activeBg = BorderColorOf(gvwin, EITHER(activeBackgroundObj));
    XColor *activeFg = Gv_GetColorFromObj(gvwin, EITHER(activeForegroundObj));
    XColor *select = Gv_GetColorFromObj(gvwin, EITHER(selectColorObj));
#undef EITHER
    if (font == NULL || bg == NULL || fg == NULL) {
        GvMenuEntryFreeDrawOptions(entryPtr);
        return;
    }
    XGCValues v;
    memset(&v, 0, sizeof(v));
    v.foreground = fg->pixel;
    v.background = bg->pixel;
    v.font = Gv_FontId(font);
    v.graphics_exposures = False;
    ReplaceGC(display, &entryPtr->textGC,
              Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont | GCGraphicsExposures, &v));
    v.foreground = (select != NULL) ? select->pixel : fg->pixel;
    ReplaceGC(display, &entryPtr->checkGC, Gv_GetGC(gvwin, GCForeground | GCBackground, &v));
    XColor *disabledFg = (menuPtr->disabledForegroundObj != NULL)
                             ? Gv_GetColorFromObj(gvwin, menuPtr->disabledForegroundObj)
                             : NULL;
    /* Without a disabled colour the entry is grayed by a stipple of its own background, an
     * entry with an image too (a solid GC there would blot the entry out). */
    if (disabledFg != NULL) {
        v.foreground = disabledFg->pixel;
        ReplaceGC(display, &entryPtr->grayedGC,
                  Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v));
    } else {
        Pixmap stipple = MenuStipple(menuPtr);
        XGCValues g;
        memset(&g, 0, sizeof(g));
        g.foreground = bg->pixel;
        g.fill_style = FillStippled;
        g.stipple = stipple;
        ReplaceGC(
            display, &entryPtr->grayedGC,
            Gv_GetGC(gvwin, GCForeground | (stipple != None ? GCFillStyle | GCStipple : 0), &g));
    }
    v.foreground = (activeFg != NULL) ? activeFg->pixel : fg->pixel;
    v.background = (activeBg != NULL) ? activeBg->pixel : bg->pixel;
    ReplaceGC(display, &entryPtr->activeGC,
              Gv_GetGC(gvwin, GCForeground | GCBackground | GCFont, &v));
}

/* Frees a menu's GCs and stipple. */
void GvMenuFreeDrawOptions(GvMenuRec *menuPtr)
{
    Display *display = menuPtr->display;
    ReplaceGC(display, &menuPtr->textGC, NULL);
    ReplaceGC(display, &menuPtr->grayedGC, NULL);
    ReplaceGC(display, &menuPtr->activeGC, NULL);
    ReplaceGC(display, &menuPtr->checkGC, NULL);
    ReplaceGC(display, &menuPtr->grayedImageGC, NULL);
    if (menuPtr->grayStipple != None) {
        Gv_FreeBitmap(display, menuPtr->grayStipple);
        menuPtr->grayStipple = None;
    }
}

/* Frees an entry's own GCs. */
void GvMenuEntryFreeDrawOptions(GvMenuEntryRec *entryPtr)
{
    Display *display = entryPtr->menu->display;
    ReplaceGC(display, &entryPtr->textGC, NULL);
    ReplaceGC(display, &entryPtr->activeGC, NULL);
    ReplaceGC(display, &entryPtr->grayedGC, NULL);
    ReplaceGC(display, &entryPtr->checkGC, NULL);
}

/*
 * GvMenuDisplayIdle --
 *	Idle redisplay of a mapped menu window (a tear-off): every entry marked dirty is drawn
 *	by the platform (GvpDrawMenuEntry), the room below and right of the entries is filled
 *	with the background, and the window's 3-D border is drawn.
 */
void GvMenuDisplayIdle(ClientData clientData)
{
    GvMenuRec *menuPtr = (GvMenuRec *)clientData;
    menuPtr->stateBits &= ~GV_MENU_REDRAW_QUEUED;
    Gv_Window gvwin = menuPtr->window;
    if (gvwin == NULL || !Gv_IsMapped(gvwin)) {
        return;
    }
    Gv_3DBorder border = Gv_Get3DBorderFromObj(gvwin, menuPtr->backgroundObj);
    Gv_Font font = Gv_GetFontFromObj(gvwin, menuPtr->fontObj);
    if (border == NULL || font == NULL || menuPtr->textGC == NULL) {
        return;
    }
    GvFontMetrics fm;
    Gv_GetFontMetrics(font, &fm);
    Drawable d = Gv_WindowId(gvwin);
    int bw = GvMenuPixels(menuPtr, menuPtr->borderWidthObj);
    int abw = GvMenuPixels(menuPtr, menuPtr->activeBorderWidthObj);
    int winW = Gv_Width(gvwin), winH = Gv_Height(gvwin);
    int isBar = (menuPtr->menuKind == GV_MENU_KIND_MENUBAR);
    if (isBar) {
        Gv_Fill3DRectangle(gvwin, d, border, bw, bw, winW - 2 * bw, winH - 2 * bw, 0,
                           GV_RELIEF_FLAT);
    }
    int strictMotif = Gv_StrictMotif(gvwin);
    for (int i = 0; i < menuPtr->entryCount; i++) {
        GvMenuEntryRec *e = menuPtr->entryList[i];
        if (!isBar && !(e->entryBits & GV_MENUITEM_DIRTY)) {
            continue;
        }
        e->entryBits &= ~GV_MENUITEM_DIRTY;
        int width = e->width + bw;
        if (isBar) {
            width = e->width;
        } else if (e->entryBits & GV_MENUITEM_RIGHTMOST_COLUMN) {
            width = winW - e->x - abw;
        }
        GvpDrawMenuEntry(e, d, font, &fm, e->x, e->y, width, e->height, strictMotif, 1);
        if (!isBar && i > 0 && e->columnBreak) {
            GvMenuEntryRec *prev = menuPtr->entryList[i - 1];
            int top = prev->y + prev->height;
            if (winH - abw > top) {
                Gv_Fill3DRectangle(gvwin, d, border, prev->x, top, prev->width, winH - abw - top, 0,
                                   GV_RELIEF_FLAT);
            }
        }
    }
    if (!isBar) {
        if (menuPtr->entryCount == 0) {
            Gv_Fill3DRectangle(gvwin, d, border, bw, bw, winW - 2 * abw, winH - 2 * abw, 0,
                               GV_RELIEF_FLAT);
        } else {
            GvMenuEntryRec *last = menuPtr->entryList[menuPtr->entryCount - 1];
            int top = last->y + last->height;
            if (winH - abw > top) {
                Gv_Fill3DRectangle(gvwin, d, border, last->x, top, last->width, winH - abw - top, 0,
                                   GV_RELIEF_FLAT);
            }
            int x = last->x + last->width, y = last->y + last->height;
            if (winW - x - abw > 0 && winH - y - abw > 0) {
                Gv_Fill3DRectangle(gvwin, d, border, x, y, winW - x - abw, winH - y - abw, 0,
                                   GV_RELIEF_FLAT);
            }
        }
    }
    int relief = GV_RELIEF_FLAT;
    if (menuPtr->reliefObj != NULL) {
        Gv_GetReliefFromObj(NULL, menuPtr->reliefObj, &relief);
    }
    Gv_Draw3DRectangle(gvwin, d, border, 0, 0, winW, winH, bw, relief);
}
