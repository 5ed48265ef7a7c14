/*
 * gvGC.cpp --
 *
 *	Shared graphics contexts: GCs are cached per display by their complete value set, so
 *	that every caller asking for the same values gets the same GC.
 */
#include "gvDraw.h"

/*
 * GvGCEntry: one shared GC. Allocated by Gv_GetGC, freed by Gv_FreeGC when the last holder
 * lets go.
 */
typedef struct GvGCEntry {
    GC gc;
    Display *display;
    int refCount;
    Tcl_HashEntry *valueHashPtr; /* entry in gcValueTable */
} GvGCEntry;

/*
 * GvGCKey: the value-table key. Zeroed before it is filled so that padding compares equal.
 */
typedef struct GvGCKey {
    XGCValues values;
    Display *display;
    int screenNum;
    int depth;
} GvGCKey;

#define GV_GC_KEY_WORDS ((int)((sizeof(GvGCKey) + sizeof(int) - 1) / sizeof(int)))

/* Sets up the display's GC tables on first use. */
GV_LOCAL void GCInit(GvDisplayRec *dispPtr)
{
    if (!dispPtr->gcInit) {
        dispPtr->gcInit = 1;
        Tcl_InitHashTable(&dispPtr->gcValueTable, GV_GC_KEY_WORDS);
        Tcl_InitHashTable(&dispPtr->gcIdTable, TCL_ONE_WORD_KEYS);
    }
}

/*
 * Gv_GetGC --
 *	A shared GC with the masked values (defaults elsewhere), made for the window's screen
 *	and depth. Never fails. Give it back with Gv_FreeGC.
 */
GC Gv_GetGC(Gv_Window gvwin, unsigned long valueMask, XGCValues *valuePtr)
{
    GvDisplayRec *dispPtr = gvwin->displayRec;
    GCInit(dispPtr);

    union {
        GvGCKey key;
        int words[GV_GC_KEY_WORDS];
    } k;
    memset(&k, 0, sizeof(k));
    XGCValues *v = &k.key.values;
    v->function = (valueMask & GCFunction) ? valuePtr->function : GXcopy;
    v->plane_mask = (valueMask & GCPlaneMask) ? valuePtr->plane_mask : (unsigned long)~0;
    v->foreground = (valueMask & GCForeground) ? valuePtr->foreground : 0;
    v->background = (valueMask & GCBackground) ? valuePtr->background : 1;
    v->line_width = (valueMask & GCLineWidth) ? valuePtr->line_width : 0;
    v->line_style = (valueMask & GCLineStyle) ? valuePtr->line_style : LineSolid;
    v->cap_style = (valueMask & GCCapStyle) ? valuePtr->cap_style : CapButt;
    v->join_style = (valueMask & GCJoinStyle) ? valuePtr->join_style : JoinMiter;
    v->fill_style = (valueMask & GCFillStyle) ? valuePtr->fill_style : FillSolid;
    v->fill_rule = (valueMask & GCFillRule) ? valuePtr->fill_rule : EvenOddRule;
    v->arc_mode = (valueMask & GCArcMode) ? valuePtr->arc_mode : ArcPieSlice;
    v->tile = (valueMask & GCTile) ? valuePtr->tile : None;
    v->stipple = (valueMask & GCStipple) ? valuePtr->stipple : None;
    v->ts_x_origin = (valueMask & GCTileStipXOrigin) ? valuePtr->ts_x_origin : 0;
    v->ts_y_origin = (valueMask & GCTileStipYOrigin) ? valuePtr->ts_y_origin : 0;
    v->font = (valueMask & GCFont) ? valuePtr->font : None;
    v->subwindow_mode = (valueMask & GCSubwindowMode) ? valuePtr->subwindow_mode : ClipByChildren;
    v->graphics_exposures = (valueMask & GCGraphicsExposures) ? valuePtr->graphics_exposures : True;
    v->clip_x_origin = (valueMask & GCClipXOrigin) ? valuePtr->clip_x_origin : 0;
    v->clip_y_origin = (valueMask & GCClipYOrigin) ? valuePtr->clip_y_origin : 0;
    v->clip_mask = (valueMask & GCClipMask) ? valuePtr->clip_mask : None;
    v->dash_offset = (valueMask & GCDashOffset) ? valuePtr->dash_offset : 0;
    v->dashes = (valueMask & GCDashList) ? valuePtr->dashes : 4;
    k.key.display = Gv_Display(gvwin);
    k.key.screenNum = Gv_ScreenNumber(gvwin);
    k.key.depth = Gv_Depth(gvwin);

    int isNew;
    Tcl_HashEntry *valueHashPtr =
        Tcl_CreateHashEntry(&dispPtr->gcValueTable, (char *)k.words, &isNew);
    if (!isNew) {
        GvGCEntry *gcPtr = (GvGCEntry *)Tcl_GetHashValue(valueHashPtr);
        gcPtr->refCount++;
        return gcPtr->gc;
    }

    Display *display = Gv_Display(gvwin);
    Drawable d;
    Pixmap tempPixmap = None;
    if (Gv_WindowId(gvwin) != None) {
        d = Gv_WindowId(gvwin);
    } else if (Gv_Depth(gvwin) == DefaultDepth(display, Gv_ScreenNumber(gvwin))) {
        d = RootWindow(display, Gv_ScreenNumber(gvwin));
    } else {
        tempPixmap = Gv_GetPixmap(display, RootWindow(display, Gv_ScreenNumber(gvwin)), 1, 1,
                                  Gv_Depth(gvwin));
        d = tempPixmap;
    }
    GvGCEntry *gcPtr = (GvGCEntry *)Tcl_Alloc(sizeof(GvGCEntry));
    gcPtr->gc = XCreateGC(display, d, valueMask, v);
    gcPtr->display = display;
    gcPtr->refCount = 1;
    gcPtr->valueHashPtr = valueHashPtr;
    Tcl_HashEntry *idHashPtr = Tcl_CreateHashEntry(&dispPtr->gcIdTable, (char *)gcPtr->gc, &isNew);
    if (!isNew) {
        Tcl_Panic("GC already registered in Gv_GetGC");
    }
    Tcl_SetHashValue(valueHashPtr, gcPtr);
    Tcl_SetHashValue(idHashPtr, gcPtr);
    if (tempPixmap != None) {
        Gv_FreePixmap(display, tempPixmap);
    }
    return gcPtr->gc;
}

/*
 * Gv_FreeGC --
 *	Drops one reference to a shared GC; the last one frees it. Freeing a GC that did not
 *	come from Gv_GetGC is fatal.
 */
void Gv_FreeGC(Display *display, GC gc)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    if (dispPtr == NULL || !dispPtr->gcInit) {
        Tcl_Panic("Gv_FreeGC called before Gv_GetGC");
    }
    Tcl_HashEntry *idHashPtr = Tcl_FindHashEntry(&dispPtr->gcIdTable, (char *)gc);
    if (idHashPtr == NULL) {
        Tcl_Panic("Gv_FreeGC received unknown gc argument");
    }
    GvGCEntry *gcPtr = (GvGCEntry *)Tcl_GetHashValue(idHashPtr);
    if (--gcPtr->refCount > 0) {
        return;
    }
    Gv_FreeXId(gcPtr->display, (XID)XGContextFromGC(gcPtr->gc));
    XFreeGC(gcPtr->display, gcPtr->gc);
    Tcl_DeleteHashEntry(gcPtr->valueHashPtr);
    Tcl_DeleteHashEntry(idHashPtr);
    Tcl_Free((char *)gcPtr);
}

/* The number of shared GCs of a display (for leak checks). */
int GvGCCount(Display *display)
{
    GvDisplayRec *dispPtr = GvGetDisplay(display);
    return (dispPtr != NULL && dispPtr->gcInit) ? dispPtr->gcIdTable.numEntries : 0;
}
