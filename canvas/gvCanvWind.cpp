/*
 * gvCanvWind.cpp --
 *
 *	The "window" canvas item type: an ordinary child window placed over the canvas by an
 *	anchor point, the canvas acting as its geometry manager.
 */
#include "gvCanvas.h"
#include "gvPort.h"
#include <math.h>
#include <stddef.h>
#include <string.h>

/*
 * GvWindowItem: one window item. Allocated by the canvas (header zeroed), filled by
 * CreateWinItem; DeleteWinItem lets go of the window before the canvas frees it. window
 * NULL: no window (none given, or it was destroyed).
 */
typedef struct GvWindowItem {
    // Must stay the first member: the canvas passes a Gv_Item pointer and the functions here cast
    // it straight to GvWindowItem.
    Gv_Item header;
    // The anchor point in canvas coordinates, kept as doubles. The integer box in the header is
    // derived from it by ComputeWindowBbox, so a change here needs that call afterwards.
    double x, y;
    Gv_Window window;
    int width, height; /* <= 0: the window's requested size */
    int anchor;
    // Kept because the geometry and event callbacks receive just the item as their client data and
    // still need the canvas.
    Gv_Canvas canvas;
} GvWindowItem;

#define OFF(f) ((int)offsetof(GvWindowItem, f))
// Options with this flag do not get their table default stored, so CreateWinItem has to set the
// same starting values itself.
#define NODEF GV_CFG_DONT_SET_DEFAULT

// Parsed values are written straight into the item at these offsets. That includes window, so a
// new -window replaces the old pointer before ConfigureWinItem can react to it.
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_ANCHOR, "-anchor", NULL, NULL, "center", OFF(anchor), NODEF, NULL},
    {GV_CFG_PIXELS, "-height", NULL, NULL, "0", OFF(height), NODEF, NULL},
    {GV_CFG_CUSTOM, "-state", NULL, NULL, NULL, OFF(header.state), GV_CFG_NULL_OK,
     &gvCanvasStateOption},
    {GV_CFG_CUSTOM, "-tags", NULL, NULL, NULL, 0, GV_CFG_NULL_OK, &gvCanvasTagsOption},
    {GV_CFG_PIXELS, "-width", NULL, NULL, "0", OFF(width), NODEF, NULL},
    {GV_CFG_WINDOW, "-window", NULL, NULL, NULL, OFF(window), GV_CFG_NULL_OK, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

GV_LOCAL int CreateWinItem(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[]);
GV_LOCAL int ConfigureWinItem(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                              Tcl_Obj *const objv[], int flags);
GV_LOCAL int WinItemCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[]);
GV_LOCAL void DeleteWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display);
GV_LOCAL void DisplayWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, Display *display, Drawable dst,
                             int x, int y, int width, int height);
GV_LOCAL double WinItemToPoint(Gv_Canvas canvas, Gv_Item *itemPtr, double *pointPtr);
GV_LOCAL void ScaleWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                           double scaleX, double scaleY);
GV_LOCAL void TranslateWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY);
GV_LOCAL int WinItemToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                 int prepass);
GV_LOCAL void WinItemRequestProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void WinItemLostSlaveProc(ClientData clientData, Gv_Window gvwin);
GV_LOCAL void WinItemStructureProc(ClientData clientData, XEvent *eventPtr);

// The always-redraw flag matters here: DisplayWinItem must also run for an item that has scrolled
// out of view, since that is where its window gets taken off the screen.
Gv_ItemType gvWindowType = {
    "window",
    (int)sizeof(GvWindowItem),
    CreateWinItem,
    configSpecs,
    ConfigureWinItem,
    WinItemCoords,
    DeleteWinItem,
    DisplayWinItem,
    GV_TYPE_OBJS | GV_TYPE_ALWAYS_REDRAW,
    WinItemToPoint,
    GvBoxToArea,
    WinItemToPostscript,
    ScaleWinItem,
    TranslateWinItem,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
    NULL,
};

static const Gv_GeometryManager canvasGeomType = {"canvas", WinItemRequestProc,
                                                  WinItemLostSlaveProc};

// Derives the header box from the point, anchor, size, window and state. Whoever changes one of
// these calls it afterwards, because DisplayWinItem takes both position and size from the box.
GV_LOCAL void ComputeWindowBbox(Gv_Canvas canvas, GvWindowItem *winItemPtr)
{
    int box[4];
    // With nothing to show, the item shrinks to a 1 by 1 box at its point, whatever its anchor or
    // configured size.
    if (winItemPtr->window == NULL || GvItemState(canvas, &winItemPtr->header) == GV_STATE_HIDDEN) {
        GvAnchorBox(winItemPtr->x, winItemPtr->y, GV_ANCHOR_NW, 1, 1, box);
    } else {
        int width = winItemPtr->width, height = winItemPtr->height;
        // Width and height fall back independently: -width 80 with -height 0, for a window
        // requesting 200 by 30, gives 80 by 30. A window that requests nothing still gets 1, so
        // the box is never empty.
        if (width <= 0) {
            width = Gv_ReqWidth(winItemPtr->window);
            if (width <= 0) {
                width = 1;
            }
        }
        if (height <= 0) {
            height = Gv_ReqHeight(winItemPtr->window);
            if (height <= 0) {
                height = 1;
            }
        }
        GvAnchorBox(winItemPtr->x, winItemPtr->y, winItemPtr->anchor, width, height, box);
    }
    winItemPtr->header.x1 = box[0];
    winItemPtr->header.y1 = box[1];
    winItemPtr->header.x2 = box[2];
    winItemPtr->header.y2 = box[3];
}

GV_LOCAL int CreateWinItem(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[])
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    // These fields must be valid before anything below can fail: WinItemCoords computes a box from
    // them, ConfigureWinItem reads window as the old one, and DeleteWinItem tests it on the error
    // path.
    winItemPtr->window = NULL;
    winItemPtr->width = winItemPtr->height = 0;
    winItemPtr->anchor = GV_ANCHOR_CENTER;
    winItemPtr->canvas = canvas;
    // i is the number of leading arguments that are coordinates; the rest are options. With objc 4
    // and i 2, objv[0] and objv[1] go to WinItemCoords, and objv[2] and objv[3] to
    // ConfigureWinItem. A negative i means failure.
    int i = GvPointCreateSplit(interp, canvas, itemPtr, objc, objv);
    if (i < 0 || WinItemCoords(interp, canvas, itemPtr, i, objv) != TCL_OK ||
        ConfigureWinItem(interp, canvas, itemPtr, objc - i, objv + i, 0) != TCL_OK) {
        DeleteWinItem(canvas, itemPtr, canvas->display);
        return TCL_ERROR;
    }
    return TCL_OK;
}

GV_LOCAL int WinItemCoords(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[])
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    int set;
    if (GvPointCoords(interp, canvas, objc, objv, &winItemPtr->x, &winItemPtr->y, &set) != TCL_OK) {
        return TCL_ERROR;
    }
    // A call that only reads the coordinates leaves the box alone. During creation the window is
    // still NULL here, so this first box is 1 by 1 until ConfigureWinItem computes the real one.
    if (set) {
        ComputeWindowBbox(canvas, winItemPtr);
    }
    return TCL_OK;
}

/* Lets go of a window: no events, no management, unmapped. */
GV_LOCAL void ReleaseWindow(GvWindowItem *winItemPtr, Gv_Window gvwin)
{
    // The window comes in as an argument because ConfigureWinItem calls this when the item's
    // window field already holds the new one. The field itself is left for the caller to update.
    Gv_Window canvasWin = Gv_CanvasGvwin(winItemPtr->canvas);
    // Mask, procedure and client data must match the registration in ConfigureWinItem, or the
    // handler would stay behind with a pointer to the item.
    Gv_DeleteEventHandler(gvwin, StructureNotifyMask, WinItemStructureProc, (ClientData)winItemPtr);
    Gv_ManageGeometry(gvwin, NULL, NULL);
    // Only a window that is not the canvas's direct child is placed with Gv_MaintainGeometry, so
    // only that kind needs it undone.
    if (canvasWin != NULL && canvasWin != Gv_Parent(gvwin)) {
        Gv_UnmaintainGeometry(gvwin, canvasWin);
    }
    Gv_UnmapWindow(gvwin);
}

GV_LOCAL int ConfigureWinItem(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr, int objc,
                              Tcl_Obj *const objv[], int flags)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    // Saved before the options are parsed, since parsing overwrites the field and the old window
    // must still be released.
    Gv_Window oldWindow = winItemPtr->window;
    Gv_Window canvasWin = Gv_CanvasGvwin(canvas);
    if (Gv_ConfigureWidget(interp, canvasWin, configSpecs, objc, (const char **)objv,
                           (char *)winItemPtr, flags | GV_CFG_OBJS) != TCL_OK) {
        return TCL_ERROR;
    }
    // Naming the same window again skips this block, so the handler and the geometry manager are
    // not registered a second time.
    if (oldWindow != winItemPtr->window) {
        if (oldWindow != NULL) {
            ReleaseWindow(winItemPtr, oldWindow);
        }
        Gv_Window gvwin = winItemPtr->window;
        if (gvwin != NULL) {
            /*
             * The window must be the canvas's child or a descendant of one of the canvas's
             * ancestors inside the same top-level, and not a top-level itself.
             */
            Gv_Window parent = Gv_Parent(gvwin);
            // The walk starts at the canvas itself, so a direct child passes at once. For canvas
            // .f.c, window .f.b passes on the second step, where the ancestor .f is its parent;
            // .g.b fails, as the walk ends at the top-level without meeting .g.
            Gv_Window ancestor = canvasWin;
            int ok = 0;
            if (gvwin != canvasWin && !Gv_IsTopLevel(gvwin)) {
                for (; ancestor != NULL; ancestor = Gv_Parent(ancestor)) {
                    if (ancestor == parent) {
                        ok = 1;
                        break;
                    }
                    // Tested after the comparison, so a window whose parent is the top-level
                    // itself is still accepted.
                    if (Gv_IsTopLevel(ancestor)) {
                        break;
                    }
                }
            }
            if (!ok) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "can't use ", Gv_PathName(gvwin),
                                 " in a window item of this canvas", (char *)NULL);
                // The refused window was never registered or managed, so clearing the pointer is
                // enough, and it keeps a later delete from releasing it. The old window is already
                // gone, so the item is left with none; other options given in the same call stay
                // set.
                winItemPtr->window = NULL;
                ComputeWindowBbox(canvas, winItemPtr);
                return TCL_ERROR;
            }
            // From here on the window holds pointers to this item, so ReleaseWindow or one of the
            // callbacks must cut the tie before the item is freed.
            Gv_CreateEventHandler(gvwin, StructureNotifyMask, WinItemStructureProc,
                                  (ClientData)winItemPtr);
            Gv_ManageGeometry(gvwin, &canvasGeomType, (ClientData)winItemPtr);
        }
    }
    // Done even when the window is unchanged, because the anchor, size or state may have changed.
    ComputeWindowBbox(canvas, winItemPtr);
    return TCL_OK;
}

GV_LOCAL void DeleteWinItem(Gv_Canvas, Gv_Item *itemPtr, Display *display)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    // The window goes first, while the item and its canvas pointer are still usable by
    // ReleaseWindow. Clearing the field means a second call would find nothing to release.
    if (winItemPtr->window != NULL) {
        ReleaseWindow(winItemPtr, winItemPtr->window);
        winItemPtr->window = NULL;
    }
    Gv_FreeOptions(configSpecs, (char *)itemPtr, display, 0);
}

/* Places (or hides) the window; called for every display pass and with no drawable. */
GV_LOCAL void DisplayWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, Display *, Drawable, int, int, int,
                             int)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    Gv_Window gvwin = winItemPtr->window;
    Gv_Window canvasWin = Gv_CanvasGvwin(canvas);
    // Only the canvas and the item are used here, nothing is drawn, which is why
    // WinItemRequestProc can call this with a NULL display and no drawable.
    if (gvwin == NULL || canvasWin == NULL) {
        return;
    }
    if (GvItemState(canvas, itemPtr) == GV_STATE_HIDDEN) {
        Gv_UnmapWindow(gvwin);
        return;
    }
    short x, y;
    Gv_CanvasWindowCoords(canvas, (double)itemPtr->x1, (double)itemPtr->y1, &x, &y);
    // The size comes from the box, not the width and height fields, because ComputeWindowBbox has
    // already replaced zero sizes with the requested ones.
    int width = itemPtr->x2 - itemPtr->x1;
    int height = itemPtr->y2 - itemPtr->y1;
    // True only when no pixel would show: with width 40, x of -40 is outside, while x of -39 still
    // leaves one column visible.
    if (((x + width) <= 0) || ((y + height) <= 0) || (x >= Gv_Width(canvasWin)) ||
        (y >= Gv_Height(canvasWin))) {
        if (canvasWin == Gv_Parent(gvwin)) {
            Gv_UnmapWindow(gvwin);
        } else {
            Gv_UnmaintainGeometry(gvwin, canvasWin);
        }
        return;
    }
    if (canvasWin == Gv_Parent(gvwin)) {
        // Skips the move and resize when the window is already in place, as this runs on every
        // display pass.
        if ((x != Gv_X(gvwin)) || (y != Gv_Y(gvwin)) || (width != Gv_Width(gvwin)) ||
            (height != Gv_Height(gvwin))) {
            Gv_MoveResizeWindow(gvwin, x, y, width, height);
        }
        // A child is not mapped while the canvas itself is unmapped; a later display pass does it.
        if (Gv_IsMapped(canvasWin)) {
            Gv_MapWindow(gvwin);
        }
    } else {
        // The position is relative to the canvas, whereas Gv_X and Gv_Y are relative to the
        // window's own parent, so the comparison used for a child does not apply here.
        Gv_MaintainGeometry(gvwin, canvasWin, x, y, width, height);
    }
}

/* Distance to the box, right and bottom edges exclusive. */
GV_LOCAL double WinItemToPoint(Gv_Canvas, Gv_Item *itemPtr, double *pointPtr)
{
    double x1 = itemPtr->x1, y1 = itemPtr->y1, x2 = itemPtr->x2, y2 = itemPtr->y2;
    double dx = 0, dy = 0;
    // A point inside leaves both distances at 0. For a box from x1 10 to x2 20, x of 19 gives 0
    // and x of 20 gives 20 + 1 - 20 = 1, so the right edge counts as outside.
    if (pointPtr[0] < x1) {
        dx = x1 - pointPtr[0];
    } else if (pointPtr[0] >= x2) {
        dx = pointPtr[0] + 1 - x2;
    }
    if (pointPtr[1] < y1) {
        dy = y1 - pointPtr[1];
    } else if (pointPtr[1] >= y2) {
        dy = pointPtr[1] + 1 - y2;
    }
    // When the point is off a corner, both parts count: 3 across and 4 down give 5.
    return hypot(dx, dy);
}

GV_LOCAL void ScaleWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, double originX, double originY,
                           double scaleX, double scaleY)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    // Scales the distance from the origin: with origin 10 and scale 2, x of 25 becomes 10 + 2 * 15
    // = 40.
    winItemPtr->x = originX + scaleX * (winItemPtr->x - originX);
    winItemPtr->y = originY + scaleY * (winItemPtr->y - originY);
    // Only an explicit size is scaled, and the result is truncated: 15 at 0.5 becomes 7. A size of
    // 0 stays 0, so the item keeps following the window's requested size.
    if (winItemPtr->width > 0) {
        winItemPtr->width = (int)(scaleX * winItemPtr->width);
    }
    if (winItemPtr->height > 0) {
        winItemPtr->height = (int)(scaleY * winItemPtr->height);
    }
    ComputeWindowBbox(canvas, winItemPtr);
}

GV_LOCAL void TranslateWinItem(Gv_Canvas canvas, Gv_Item *itemPtr, double deltaX, double deltaY)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    // Moves the exact point and derives the box again instead of shifting the integer box, so
    // fractions are not lost: two moves of 0.5 add up to one whole unit.
    winItemPtr->x += deltaX;
    winItemPtr->y += deltaY;
    ComputeWindowBbox(canvas, winItemPtr);
}

/* The window's requested size changed: new box, placed again. */
GV_LOCAL void WinItemRequestProc(ClientData clientData, Gv_Window)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)clientData;
    Gv_Canvas canvas = winItemPtr->canvas;
    // The old area has to be scheduled before the box is overwritten, or the canvas would not
    // repaint what the window used to cover. The new area follows at the end.
    Gv_CanvasEventuallyRedraw(canvas, winItemPtr->header.x1, winItemPtr->header.y1,
                              winItemPtr->header.x2, winItemPtr->header.y2);
    ComputeWindowBbox(canvas, winItemPtr);
    // Tells the canvas about the new box before the window is placed from it.
    GvCanvasItemBoxChanged(canvas, &winItemPtr->header);
    DisplayWinItem(canvas, &winItemPtr->header, NULL, None, 0, 0, 0, 0);
    Gv_CanvasEventuallyRedraw(canvas, winItemPtr->header.x1, winItemPtr->header.y1,
                              winItemPtr->header.x2, winItemPtr->header.y2);
}

/* Another manager took the window: the item has none now. */
GV_LOCAL void WinItemLostSlaveProc(ClientData clientData, Gv_Window gvwin)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)clientData;
    Gv_Window canvasWin = Gv_CanvasGvwin(winItemPtr->canvas);
    // Does by hand what ReleaseWindow does, but without resetting the geometry manager, since the
    // window now belongs to another one.
    Gv_DeleteEventHandler(gvwin, StructureNotifyMask, WinItemStructureProc, clientData);
    if (canvasWin != NULL && canvasWin != Gv_Parent(gvwin)) {
        Gv_UnmaintainGeometry(gvwin, canvasWin);
    }
    Gv_UnmapWindow(gvwin);
    winItemPtr->window = NULL;
}

/* The window was destroyed: the item has none now, and the box of an item without one. */
GV_LOCAL void WinItemStructureProc(ClientData clientData, XEvent *eventPtr)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)clientData;
    // The mask also delivers other structure events, such as moves and mapping changes; these are
    // ignored.
    if (eventPtr->type == DestroyNotify) {
        Gv_Item *itemPtr = &winItemPtr->header;
        // Cleared before ComputeWindowBbox runs, so that it picks the 1 by 1 box and does not ask
        // a dead window for its size. The redraw call below still uses the old box.
        winItemPtr->window = NULL;
        Gv_CanvasEventuallyRedraw(winItemPtr->canvas, itemPtr->x1, itemPtr->y1, itemPtr->x2,
                                  itemPtr->y2);
        // Once the canvas has lost its own window, the box is left as it was.
        if (Gv_CanvasGvwin(winItemPtr->canvas) != NULL) {
            ComputeWindowBbox(winItemPtr->canvas, winItemPtr);
            GvCanvasItemBoxChanged(winItemPtr->canvas, itemPtr);
        }
    }
}

/*
 * WinItemToPostscript --
 *	Prints the embedded window as the pixels it shows, placed at the item's box, through the
 *	photo routine (a window that is not mapped prints nothing). TCL_ERROR for a window too
 *	wide to print.
 */
GV_LOCAL int WinItemToPostscript(Tcl_Interp *interp, Gv_Canvas canvas, Gv_Item *itemPtr,
                                 int prepass)
{
    GvWindowItem *winItemPtr = (GvWindowItem *)itemPtr;
    Gv_Window gvwin = winItemPtr->window;
    Gv_PostscriptInfo psInfo = (Gv_PostscriptInfo)canvas->psInfo;
    // The prepass hands over an empty 0 by 0 block and never touches the window, so it runs the
    // same way for an item without one.
    if (prepass) {
        Gv_PhotoBlock none;
        memset(&none, 0, sizeof(none));
        return Gv_PostscriptPhoto(interp, &none, psInfo, 0, 0);
    }
    // Having nothing to print is not an error: returning TCL_OK lets the rest of the canvas be
    // printed. The same goes for a failed allocation or pixel read below.
    if (gvwin == NULL || !Gv_IsMapped(gvwin) || Gv_WindowId(gvwin) == None) {
        return TCL_OK;
    }
    // The window's actual size, which is what can be read from the screen; the box may differ from
    // it.
    int width = Gv_Width(gvwin), height = Gv_Height(gvwin);
    if (width <= 0 || height <= 0) {
        return TCL_OK;
    }
    unsigned char *pixels =
        (unsigned char *)Tcl_AttemptAlloc((unsigned)((size_t)width * height * 4));
    if (pixels == NULL) {
        return TCL_OK;
    }
    if (!GvpReadWindowPixels(gvwin, 0, 0, width, height, pixels)) {
        Tcl_Free((char *)pixels);
        return TCL_OK;
    }
    char buf[100];
    // PostScript's y axis points up and the image is placed by its lower left corner, so the
    // bottom edge is converted: y1 50 and height 30 pass 80 to Gv_CanvasPsY. Two %.15g numbers
    // take at most 22 characters each, so the buffer is ample.
    snprintf(buf, sizeof(buf), "%.15g %.15g translate\n", (double)itemPtr->x1,
             Gv_CanvasPsY(canvas, (double)itemPtr->y1 + height));
    Tcl_AppendResult(interp, buf, (char *)NULL);
    Gv_PhotoBlock block;
    block.pixelPtr = pixels;
    block.width = width;
    block.height = height;
    // Bytes per row, with no padding: 10 pixels make 40. Pitch, pixel size and offsets must agree
    // with the layout GvpReadWindowPixels fills in.
    block.pitch = width * 4;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    block.offset[3] = 3;
    // The block only points at the pixels, so they are freed after this call, and the result is
    // kept so that they are freed on failure too.
    int code = Gv_PostscriptPhoto(interp, &block, psInfo, width, height);
    Tcl_Free((char *)pixels);
    return code;
}
