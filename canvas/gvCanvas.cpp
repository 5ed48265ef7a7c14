/*
 * gvCanvas.cpp --
 *
 *	The canvas widget: a scrollable display list of structured-graphics items with ids and
 *	tags. This file holds the creation command, the options, the widget command and its
 *	subcommands, the item-type registry, incremental redisplay through an off-screen pixmap,
 *	scrolling, picking the current item with synthesised enter/leave events, item bindings,
 *	keyboard focus with the insertion-cursor blink, and the text selection.
 */
#include "gvBind.h"
#include "gvCanvas.h"
#include "gvDraw.h"
#include "gvPort.h"
#include "gvSelect.h"
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <limits.h>
#include <X11/Xatom.h>

// Gives the byte offset of a record field as the int the option table wants. Nested members work
// as well, so entries such as textInfo.insertWidth reach into the embedded text record. The option
// engine writes through these offsets, so a field's C type has to fit the GV_CFG_ kind of its
// table entry.
#define OFF(f) ((int)offsetof(GvCanvasRec, f))

/* The most changed items listed for the next display pass. */
#define MAX_PENDING 4096

/* Extra pixels around the repainted area in the off-screen pixmap. */
#define PIXMAP_MARGIN 30

// Parse and print pair behind -state. Its table entry carries GV_CFG_DONT_SET_DEFAULT, so the
// starting value comes from Gv_CanvasObjCmd, which sets canvasState to GV_STATE_NORMAL.
static Gv_CustomOptionProcs stateOption = {GvStateParseProc, GvStatePrintProc, (ClientData)0};
// Parse and print pair behind -offset. What it stores in tsoffset may be only a set of flags such
// as left or center; ConfigureCanvas turns those into pixel offsets once the canvas size is known.
static Gv_CustomOptionProcs offsetOption = {GvOffsetParseProc, GvOffsetPrintProc,
                                            (ClientData)GV_OFFSET_RELATIVE};

/* The canvas's options (string engine). */
static Gv_ConfigTemplate configSpecs[] = {
    {GV_CFG_BORDER, "-background", "background", "Background", "SystemButtonFace", OFF(bgBorder),
     GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-background", "background", "Background", "White", OFF(bgBorder),
     GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_SYNONYM, "-bd", "borderWidth", NULL, NULL, 0, 0, NULL},
    {GV_CFG_SYNONYM, "-bg", "background", NULL, NULL, 0, 0, NULL},
    {GV_CFG_PIXELS, "-borderwidth", "borderWidth", "BorderWidth", "0", OFF(borderWidth), 0, NULL},
    {GV_CFG_DOUBLE, "-closeenough", "closeEnough", "CloseEnough", "1", OFF(closeEnough), 0, NULL},
    {GV_CFG_BOOLEAN, "-confine", "confine", "Confine", "1", OFF(confine), 0, NULL},
    {GV_CFG_ACTIVE_CURSOR, "-cursor", "cursor", "Cursor", "", OFF(cursor), GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-height", "height", "Height", "7c", OFF(height), 0, NULL},
    {GV_CFG_COLOR, "-highlightbackground", "highlightBackground", "HighlightBackground",
     "SystemButtonFace", OFF(highlightBgColorPtr), 0, NULL},
    {GV_CFG_COLOR, "-highlightcolor", "highlightColor", "HighlightColor", "SystemWindowFrame",
     OFF(highlightColorPtr), 0, NULL},
    {GV_CFG_PIXELS, "-highlightthickness", "highlightThickness", "HighlightThickness", "2",
     OFF(highlightWidth), 0, NULL},
    {GV_CFG_BORDER, "-insertbackground", "insertBackground", "Foreground", "SystemButtonText",
     OFF(textInfo.insertBorder), 0, NULL},
    {GV_CFG_PIXELS, "-insertborderwidth", "insertBorderWidth", "BorderWidth", "0",
     OFF(textInfo.insertBorderWidth), 0, NULL},
    {GV_CFG_INT, "-insertofftime", "insertOffTime", "OffTime", "300", OFF(insertOffTime), 0, NULL},
    {GV_CFG_INT, "-insertontime", "insertOnTime", "OnTime", "600", OFF(insertOnTime), 0, NULL},
    {GV_CFG_PIXELS, "-insertwidth", "insertWidth", "InsertWidth", "2", OFF(textInfo.insertWidth), 0,
     NULL},
    {GV_CFG_CUSTOM, "-offset", "offset", "Offset", "0,0", OFF(tsoffset), GV_CFG_DONT_SET_DEFAULT,
     &offsetOption},
    {GV_CFG_RELIEF, "-relief", "relief", "Relief", "flat", OFF(relief), 0, NULL},
    {GV_CFG_STRING, "-scrollregion", "scrollRegion", "ScrollRegion", "", OFF(regionString),
     GV_CFG_NULL_OK, NULL},
    {GV_CFG_BORDER, "-selectbackground", "selectBackground", "Foreground", "SystemHighlight",
     OFF(textInfo.selBorder), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_BORDER, "-selectbackground", "selectBackground", "Foreground", "Black",
     OFF(textInfo.selBorder), GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_PIXELS, "-selectborderwidth", "selectBorderWidth", "BorderWidth", "1",
     OFF(textInfo.selBorderWidth), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_PIXELS, "-selectborderwidth", "selectBorderWidth", "BorderWidth", "0",
     OFF(textInfo.selBorderWidth), GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_COLOR, "-selectforeground", "selectForeground", "Background", "SystemHighlightText",
     OFF(textInfo.selFgColorPtr), GV_CFG_COLOR_ONLY, NULL},
    {GV_CFG_COLOR, "-selectforeground", "selectForeground", "Background", "White",
     OFF(textInfo.selFgColorPtr), GV_CFG_MONO_ONLY, NULL},
    {GV_CFG_CUSTOM, "-state", "state", "State", "normal", OFF(canvasState), GV_CFG_DONT_SET_DEFAULT,
     &stateOption},
    {GV_CFG_STRING, "-takefocus", "takeFocus", "TakeFocus", NULL, OFF(takeFocus), GV_CFG_NULL_OK,
     NULL},
    {GV_CFG_PIXELS, "-width", "width", "Width", "10c", OFF(width), 0, NULL},
    {GV_CFG_STRING, "-xscrollcommand", "xScrollCommand", "ScrollCommand", "", OFF(xScrollCmd),
     GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-xscrollincrement", "xScrollIncrement", "ScrollIncrement", "0",
     OFF(xScrollIncrement), 0, NULL},
    {GV_CFG_STRING, "-yscrollcommand", "yScrollCommand", "ScrollCommand", "", OFF(yScrollCmd),
     GV_CFG_NULL_OK, NULL},
    {GV_CFG_PIXELS, "-yscrollincrement", "yScrollIncrement", "ScrollIncrement", "0",
     OFF(yScrollIncrement), 0, NULL},
    {GV_CFG_END, NULL, NULL, NULL, NULL, 0, 0, NULL},
};

/* The item-type registry: process-wide, set up at first use. */
static Gv_ItemType *typeList = NULL;

// Declared ahead because the procedures refer to each other in circles: configuring restarts the
// blink and moves the origin, moving the origin schedules the display pass, and the display pass
// picks items and runs bindings.
GV_LOCAL int CanvasWidgetCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                             Tcl_Obj *const objv[]);
GV_LOCAL void CanvasCmdDeletedProc(ClientData clientData);
GV_LOCAL void CanvasEventProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void CanvasBindProc(ClientData clientData, XEvent *eventPtr);
GV_LOCAL void DisplayCanvas(ClientData clientData);
GV_LOCAL void DestroyCanvas(char *memPtr);
GV_LOCAL void CanvasWorldChanged(ClientData instanceData);
GV_LOCAL int ConfigureCanvas(Tcl_Interp *interp, GvCanvasRec *canvasPtr, int argc,
                             const char **argv, int flags);
GV_LOCAL void CanvasSetOrigin(GvCanvasRec *canvasPtr, int xOrigin, int yOrigin);
GV_LOCAL void PickCurrentItem(GvCanvasRec *canvasPtr, XEvent *eventPtr);
GV_LOCAL void CanvasDoEvent(GvCanvasRec *canvasPtr, XEvent *eventPtr);
GV_LOCAL void CanvasFocusProc(GvCanvasRec *canvasPtr, int gotFocus);
GV_LOCAL void CanvasBlinkProc(ClientData clientData);
GV_LOCAL int CanvasFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes);
GV_LOCAL void CanvasLostSelection(ClientData clientData);
GV_LOCAL void EventuallyRedrawItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr);
GV_LOCAL void CanvasUpdateScrollbars(GvCanvasRec *canvasPtr);
GV_LOCAL void AddRedrawArea(GvCanvasRec *canvasPtr, int x1, int y1, int x2, int y2);

// Besides carrying the world-changed callback, the address of this table identifies a canvas: the
// test hooks at the end compare a window's classProcs with it before they cast classData to a
// canvas record.
static const GvClassProcs canvasClassProcs = {NULL, CanvasWorldChanged, NULL};

// Events that concern the window itself; they go to CanvasEventProc and are not offered to item
// bindings.
#define EVENT_MASK (ExposureMask | StructureNotifyMask | FocusChangeMask)
// Events that item bindings can see. CanvasBind rejects a sequence that needs an event outside
// this set; the button-motion masks it also accepts are covered here by PointerMotionMask.
#define BIND_MASK                                                                                  \
    (KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |       \
     LeaveWindowMask | PointerMotionMask | GV_VIRTUAL_EVENT_MASK)

/* ---------------------------------------------------------------------------------------- */
/* The item-type registry.                                                                   */

/* Registers the built-in types (first use only) and interns the canvas's words. */
GV_LOCAL void InitCanvas(void)
{
    // A non-NULL list is the mark that the set-up was done, so nothing may be put on the list
    // before this function has run once.
    if (typeList != NULL) {
        return;
    }
    // The interned words must exist before the first canvas does, since picking and event dispatch
    // compare tags with the interned "current" and "all" by pointer.
    GvCanvasInitUids();
    /* The built-in types in lookup order. */
    static Gv_ItemType *const builtIn[] = {&gvRectangleType, &gvTextType,  &gvLineType,
                                           &gvPolygonType,   &gvImageType, &gvOvalType,
                                           &gvBitmapType,    &gvArcType,   &gvWindowType};
    const int n = (int)(sizeof(builtIn) / sizeof(builtIn[0]));
    for (int i = 0; i < n; i++) {
        // Links each static record to the one after it; the ninth gets NULL. The records
        // themselves are the list nodes, so no memory is allocated for the registry.
        builtIn[i]->nextPtr = (i + 1 < n) ? builtIn[i + 1] : NULL;
    }
    typeList = builtIn[0];
}

/* Registers a type; one of the same name registered before is replaced. */
void Gv_CreateItemType(Gv_ItemType *typePtr)
{
    // Needed before the list is touched: if a caller's type went onto an empty list, typeList
    // would be non-NULL and the built-in types would be skipped for the rest of the process.
    InitCanvas();
    Gv_ItemType *prevPtr = NULL;
    // Names are compared whole here, although CanvasCreate accepts prefixes. At most one entry can
    // match, because each registration removes its namesake first, so the loop may stop at the
    // first hit.
    for (Gv_ItemType *t = typeList; t != NULL; prevPtr = t, t = t->nextPtr) {
        if (strcmp(t->name, typePtr->name) == 0) {
            // The head has no predecessor to patch, so the list variable itself moves on.
            // Registering the same record twice also works: its nextPtr is read here before it is
            // overwritten below.
            if (prevPtr == NULL) {
                typeList = t->nextPtr;
            } else {
                prevPtr->nextPtr = t->nextPtr;
            }
            break;
        }
    }
    // New types go to the front. Items that already exist keep their typePtr to the record that
    // was replaced, so that record has to stay valid for as long as such items live.
    typePtr->nextPtr = typeList;
    typeList = typePtr;
}

// Returns the live list head, not a copy; later registrations change what the caller walks. The
// set-up runs first, so the result includes the built-in types even before any canvas was created.
Gv_ItemType *Gv_GetItemTypes(void)
{
    InitCanvas();
    return typeList;
}

/* ---------------------------------------------------------------------------------------- */
/* Creation.                                                                                 */

/*
 * Gv_CanvasObjCmd --
 *	"canvas pathName ?option value ...?": creates a canvas and its widget command. Result:
 *	the path name, or an error (the new window is destroyed again then).
 */
int Gv_CanvasObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?options?");
        return TCL_ERROR;
    }
    // Done before the window is made, so that the item types and interned words are ready by the
    // time any option or binding can ask for them.
    InitCanvas();
    // The client data is the window against which the path name is resolved. On a bad or duplicate
    // path the message is already in the interpreter and there is nothing to undo.
    Gv_Window gvwin =
        Gv_CreateWindowFromPath(interp, (Gv_Window)clientData, Tcl_GetString(objv[1]), NULL);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    GvCanvasRec *canvasPtr = (GvCanvasRec *)Tcl_Alloc(sizeof(GvCanvasRec));
    // Zeroing gives every pointer NULL, every flag clear and an empty item list. The lines below
    // set only the fields whose starting value is something else, or that must hold before the
    // options are parsed.
    memset(canvasPtr, 0, sizeof(GvCanvasRec));
    canvasPtr->window = gvwin;
    canvasPtr->display = Gv_Display(gvwin);
    canvasPtr->interp = interp;
    // The command holds the bare record pointer. If the command is deleted first,
    // CanvasCmdDeletedProc takes the window down; if the window goes first, CanvasEventProc
    // deletes the command.
    canvasPtr->widgetCmd = Tcl_CreateObjCommand(interp, Gv_PathName(gvwin), CanvasWidgetCmd,
                                                (ClientData)canvasPtr, CanvasCmdDeletedProc);
    canvasPtr->relief = GV_RELIEF_FLAT;
    canvasPtr->pixmapGC = None;
    canvasPtr->confine = 1;
    // Minus one in both ends means that no characters are selected; character indices start at 0.
    canvasPtr->textInfo.selectFirst = -1;
    canvasPtr->textInfo.selectLast = -1;
    canvasPtr->insertOnTime = 600;
    canvasPtr->insertOffTime = 300;
    canvasPtr->closeEnough = 1.0;
    // PickCurrentItem searches for an item only when the saved event is not a LeaveNotify.
    // Starting with that type means a repick before the first pointer event finds no item instead
    // of testing position (0, 0).
    canvasPtr->pickEvent.type = LeaveNotify;
    canvasPtr->cursor = None;
    canvasPtr->canvasState = GV_STATE_NORMAL;
    // Ids start at 1 and only count up; deleting an item does not give its id back.
    canvasPtr->nextId = 1;
    Screen *screen = Gv_Screen(gvwin);
    canvasPtr->pixelsPerMM = (double)WidthOfScreen(screen) / (double)WidthMMOfScreen(screen);
    // One-word keys: an item id is cast to a pointer and used directly as the key, so no key
    // strings are built for lookups by id.
    Tcl_InitHashTable(&canvasPtr->idTable, TCL_ONE_WORD_KEYS);
    // Set up before any item can exist, because creating and changing items files them in the
    // spatial index.
    GvCanvasGridCreate(canvasPtr);

    Gv_SetClass(gvwin, "Canvas");
    GvSetClassProcs(gvwin, &canvasClassProcs, (ClientData)canvasPtr);
    // Two handlers with separate masks: the first keeps the window's own state right, the second
    // feeds picking and item bindings. Both get the record, which therefore has to outlive the
    // window's last event.
    Gv_CreateEventHandler(gvwin, EVENT_MASK, CanvasEventProc, (ClientData)canvasPtr);
    Gv_CreateEventHandler(gvwin, BIND_MASK, CanvasBindProc, (ClientData)canvasPtr);
    // Answers requests for the primary selection as a string. The handler is installed once for
    // the life of the window; ownership is claimed only later, in CanvasSelectTo.
    Gv_CreateSelHandler(gvwin, XA_PRIMARY, XA_STRING, CanvasFetchSelection, (ClientData)canvasPtr,
                        XA_STRING);

    /* The words after the path name, as strings for the string engine. */
    int argc = objc - 2;
    // One slot more than the words, for the closing NULL. With no options argc is 0 and the array
    // holds just that NULL.
    const char **argv = (const char **)Tcl_Alloc((unsigned)((argc + 1) * sizeof(char *)));
    for (int i = 0; i < argc; i++) {
        argv[i] = Tcl_GetString(objv[i + 2]);
    }
    argv[argc] = NULL;
    // Holds the record across the configuration, which can end with the window destroyed. Without
    // this the tests of canvasPtr->window below could read freed memory.
    Tcl_Preserve((ClientData)canvasPtr);
    // Flags of 0 mark the initial configuration; the configure subcommand passes GV_CFG_ARGV_ONLY
    // instead, so that it touches only the options named.
    int code = ConfigureCanvas(interp, canvasPtr, argc, argv, 0);
    // Only the array is freed; the strings belong to the Tcl objects of the command line.
    Tcl_Free((char *)argv);
    if (code != TCL_OK) {
        // The window field is NULL when the canvas was already destroyed while it was being
        // configured; then there is no window left to take down.
        if (canvasPtr->window != NULL) {
            Gv_DestroyWindow(canvasPtr->window);
        }
        // Comes after the last use of the record. If the window was destroyed above, its
        // DestroyNotify asked for the record to be freed, and this release lets that happen.
        Tcl_Release((ClientData)canvasPtr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Gv_PathName(gvwin), -1));
    Tcl_Release((ClientData)canvasPtr);
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Redraw scheduling.                                                                        */

/* Schedules the display pass once. */
GV_LOCAL void ScheduleDisplay(GvCanvasRec *canvasPtr)
{
    // The flag stands for one queued idle call. DisplayCanvas clears it at its end, so a burst of
    // changes within one command costs a single pass. CanvasEventProc cancels the call through the
    // same flag on destruction.
    if (!(canvasPtr->flags & GV_CANVAS_REDRAW_PENDING)) {
        canvasPtr->flags |= GV_CANVAS_REDRAW_PENDING;
        Tcl_DoWhenIdle(DisplayCanvas, (ClientData)canvasPtr);
    }
}

/*
 * Gv_CanvasEventuallyRedraw --
 *	Adds a canvas-coordinate area (x2, y2 exclusive) to the redraw area and schedules the
 *	display pass. Areas that are empty or off the visible part are ignored.
 */
void Gv_CanvasEventuallyRedraw(Gv_Canvas canvas, int x1, int y1, int x2, int y2)
{
    GvCanvasRec *canvasPtr = canvas;
    Gv_Window gvwin = canvasPtr->window;
    // The far edges are exclusive but are compared with a strict less-than, so an area that merely
    // touches the left or top of the view still counts. With an origin of 100, an area ending at
    // 100 passes and one ending at 99 does not.
    if (gvwin == NULL || x1 >= x2 || y1 >= y2 || x2 < canvasPtr->xOrigin ||
        y2 < canvasPtr->yOrigin || x1 >= canvasPtr->xOrigin + Gv_Width(gvwin) ||
        y1 >= canvasPtr->yOrigin + Gv_Height(gvwin)) {
        return;
    }
    AddRedrawArea(canvasPtr, x1, y1, x2, y2);
}

/* Grows the redraw area by a rectangle and schedules the display pass. */
GV_LOCAL void AddRedrawArea(GvCanvasRec *canvasPtr, int x1, int y1, int x2, int y2)
{
    // Empty rectangles must not get in: merging one would stretch the area towards a place where
    // nothing changed.
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    // The damage is kept as one bounding box, not a list. Damage of (10,10)-(20,20) followed by
    // (50,50)-(60,60) becomes (10,10)-(60,60), so far-apart changes also repaint what lies between
    // them.
    if (canvasPtr->flags & GV_CANVAS_BBOX_NOT_EMPTY) {
        if (x1 <= canvasPtr->redrawX1) {
            canvasPtr->redrawX1 = x1;
        }
        if (y1 <= canvasPtr->redrawY1) {
            canvasPtr->redrawY1 = y1;
        }
        if (x2 >= canvasPtr->redrawX2) {
            canvasPtr->redrawX2 = x2;
        }
        if (y2 >= canvasPtr->redrawY2) {
            canvasPtr->redrawY2 = y2;
        }
    } else {
        // First rectangle since the last pass. It replaces the stored numbers instead of being
        // merged with them, because the zeros left by DisplayCanvas are not real damage.
        canvasPtr->redrawX1 = x1;
        canvasPtr->redrawY1 = y1;
        canvasPtr->redrawX2 = x2;
        canvasPtr->redrawY2 = y2;
        canvasPtr->flags |= GV_CANVAS_BBOX_NOT_EMPTY;
    }
    ScheduleDisplay(canvasPtr);
}

/* Notes an item whose box the next display pass adds to the damage. */
GV_LOCAL void AddPending(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    // After an overflow nothing more is listed. The item's GV_ITEM_NEEDS_REDRAW flag, which the
    // callers set, is enough for the pass to find it.
    if (canvasPtr->pendingOverflow) {
        return;
    }
    if (canvasPtr->numPending >= MAX_PENDING) {
        /* Beyond this a walk at the pass is cheaper than keeping (and searching) the list. */
        canvasPtr->pendingOverflow = 1;
        // Dropping the entries loses nothing: each listed item still carries GV_ITEM_NEEDS_REDRAW,
        // and the pass then walks the whole display list looking for that flag.
        canvasPtr->numPending = 0;
        return;
    }
    // Grows by doubling from 16, so 16, 32, 64 and on to 4096, which is exactly MAX_PENDING. The
    // first growth starts from a NULL array, which Tcl_Realloc treats as a fresh allocation.
    if (canvasPtr->numPending == canvasPtr->pendingSpace) {
        canvasPtr->pendingSpace = (canvasPtr->pendingSpace == 0) ? 16 : 2 * canvasPtr->pendingSpace;
        canvasPtr->pendingItems =
            (Gv_Item **)Tcl_Realloc((char *)canvasPtr->pendingItems,
                                    (unsigned)(canvasPtr->pendingSpace * sizeof(Gv_Item *)));
    }
    // The list borrows the item pointer. DeleteItem has to take the entry out again, or the next
    // pass would read a freed item.
    canvasPtr->pendingItems[canvasPtr->numPending++] = itemPtr;
}

/* Schedules the redraw of an item's box (unless it is already due at the next pass). */
GV_LOCAL void EventuallyRedrawItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    /* Called around every change of an item: its place in the spatial index follows. */
    GvCanvasGridUpdate(canvasPtr, itemPtr);
    // The index update above happens even without a window; only the drawing part needs one.
    Gv_Window gvwin = canvasPtr->window;
    if (gvwin == NULL) {
        return;
    }
    // An item with an empty box, or wholly outside the view, normally needs no repaint. Callers
    // invoke this function both before and after a change, so an item moving into view is caught
    // by the second call.
    if ((itemPtr->x1 >= itemPtr->x2) || (itemPtr->y1 >= itemPtr->y2) ||
        (itemPtr->x2 < canvasPtr->xOrigin) || (itemPtr->y2 < canvasPtr->yOrigin) ||
        (itemPtr->x1 >= canvasPtr->xOrigin + Gv_Width(gvwin)) ||
        (itemPtr->y1 >= canvasPtr->yOrigin + Gv_Height(gvwin))) {
        if (!(itemPtr->typePtr->flags & GV_TYPE_ALWAYS_REDRAW)) {
            return;
        }
    }
    // Only the first call since the last pass adds the box at once: that is the box still showing
    // on the screen. Later boxes go unrecorded, because intermediate positions were never painted,
    // and the pass itself adds the final box from the pending list. Moving an item ten times in
    // one script thus damages two places, not eleven.
    if (!(itemPtr->redrawFlags & GV_ITEM_NEEDS_REDRAW)) {
        if (itemPtr->typePtr->flags & GV_TYPE_ALWAYS_REDRAW) {
            /*
             * Such items (embedded windows) must hear of a move off the visible area too, so
             * their box joins the redraw area even there; the pass clips what it paints.
             */
            AddRedrawArea(canvasPtr, itemPtr->x1, itemPtr->y1, itemPtr->x2, itemPtr->y2);
        } else {
            Gv_CanvasEventuallyRedraw(canvasPtr, itemPtr->x1, itemPtr->y1, itemPtr->x2,
                                      itemPtr->y2);
        }
        // Set together with the pending entry: the flag says the old box is already in the damage,
        // the entry makes sure the final box will be.
        itemPtr->redrawFlags |= GV_ITEM_NEEDS_REDRAW;
        AddPending(canvasPtr, itemPtr);
    }
    // Reached for an already flagged item too; the call does nothing when a pass is queued.
    ScheduleDisplay(canvasPtr);
}

/* Schedules the redraw of the whole visible area. */
GV_LOCAL void RedrawVisible(GvCanvasRec *canvasPtr)
{
    // Works on the origin in force at the time of the call, in canvas coordinates. CanvasSetOrigin
    // relies on this by calling it once with the old origin and once with the new.
    Gv_Window gvwin = canvasPtr->window;
    if (gvwin == NULL) {
        return;
    }
    Gv_CanvasEventuallyRedraw(canvasPtr, canvasPtr->xOrigin, canvasPtr->yOrigin,
                              canvasPtr->xOrigin + Gv_Width(gvwin),
                              canvasPtr->yOrigin + Gv_Height(gvwin));
}

/* ---------------------------------------------------------------------------------------- */
/* Configuration.                                                                            */

/*
 * ConfigureCanvas --
 *	Applies option/value words and recomputes what follows from them: background, GC,
 *	requested size, scroll region, origin. Returns TCL_OK, or TCL_ERROR with a message.
 */
GV_LOCAL int ConfigureCanvas(Tcl_Interp *interp, GvCanvasRec *canvasPtr, int argc,
                             const char **argv, int flags)
{
    Gv_Window gvwin = canvasPtr->window;
    // The engine fills the record through the offsets of the option table. On failure the message
    // is in the interpreter and none of the derived values below are recomputed.
    if (Gv_ConfigureWidget(interp, gvwin, configSpecs, argc, argv, (char *)canvasPtr, flags) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    // Setting options can run code that destroys the canvas, and CanvasEventProc then clears the
    // window field. The local gvwin would not show it, so the field is read again.
    if (canvasPtr->window == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("canvas was destroyed during configuration", -1));
        return TCL_ERROR;
    }
    Gv_SetBackgroundFromBorder(gvwin, canvasPtr->bgBorder);
    // A negative ring width would make the inset too small and shift the drawing area outwards, so
    // it is raised to 0 before the inset is formed.
    if (canvasPtr->highlightWidth < 0) {
        canvasPtr->highlightWidth = 0;
    }
    // Width of the frame on each side that items may not paint over. A border of 1 and a highlight
    // of 2 give 3; the painted area of a window 200 wide then runs from 3 to 197.
    canvasPtr->inset = canvasPtr->borderWidth + canvasPtr->highlightWidth;

    XGCValues gcValues;
    // One GC serves two purposes in the display pass: filling the off-screen pixmap with the
    // background colour and copying the result to the window.
    gcValues.function = GXcopy;
    // Copying from a pixmap would otherwise make the server send a GraphicsExpose or NoExpose
    // event for each pass, which nothing here handles.
    gcValues.graphics_exposures = False;
    gcValues.foreground = Gv_3DBorderColor(canvasPtr->bgBorder)->pixel;
    // The new GC is in hand before the old one is released, so a change of background never leaves
    // the canvas without one.
    GC newGC = Gv_GetGC(gvwin, GCFunction | GCGraphicsExposures | GCForeground, &gcValues);
    if (canvasPtr->pixmapGC != None) {
        Gv_FreeGC(canvasPtr->display, canvasPtr->pixmapGC);
    }
    canvasPtr->pixmapGC = newGC;

    // -width and -height describe the inner area, so the frame is added on both sides: 300 with an
    // inset of 3 asks for 306. This is only a request; the size actually granted arrives with
    // ConfigureNotify.
    Gv_GeometryRequest(gvwin, canvasPtr->width + 2 * canvasPtr->inset,
                       canvasPtr->height + 2 * canvasPtr->inset);
    // Restarts the blink timer, so that new -insertontime and -insertofftime values take effect
    // now instead of after the running phase.
    if (canvasPtr->textInfo.gotFocus) {
        CanvasFocusProc(canvasPtr, 1);
    }

    // Starts from an empty region on every configure. With -scrollregion unset all four stay 0,
    // and ScrollFractions then reports the whole range as visible.
    canvasPtr->scrollX1 = canvasPtr->scrollY1 = canvasPtr->scrollX2 = canvasPtr->scrollY2 = 0;
    if (canvasPtr->regionString != NULL) {
        int argc2;
        const char **argv2;
        // Stays 0 unless the string splits into exactly four words that all convert, so the
        // failures share one exit below.
        int ok = 0;
        // A successful split returns the pointers and their strings in one block, which the single
        // Tcl_Free below releases. A failed split allocates nothing that has to be freed.
        if (Tcl_SplitList(interp, canvasPtr->regionString, &argc2, &argv2) == TCL_OK) {
            if (argc2 != 4) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "bad scrollRegion \"", canvasPtr->regionString, "\"",
                                 (char *)NULL);
            } else if (Gv_GetPixels(interp, gvwin, argv2[0], &canvasPtr->scrollX1) == TCL_OK &&
                       Gv_GetPixels(interp, gvwin, argv2[1], &canvasPtr->scrollY1) == TCL_OK &&
                       Gv_GetPixels(interp, gvwin, argv2[2], &canvasPtr->scrollX2) == TCL_OK &&
                       Gv_GetPixels(interp, gvwin, argv2[3], &canvasPtr->scrollY2) == TCL_OK) {
                ok = 1;
            }
            Tcl_Free((char *)argv2);
        }
        // A bad region is removed altogether. Otherwise a string like "0 0 100 x" would leave
        // three new edges and one zero, and CanvasSetOrigin would confine the view to that
        // mixture. The function returns before the origin is touched or a redraw is asked for.
        if (!ok) {
            Tcl_Free(canvasPtr->regionString);
            canvasPtr->regionString = NULL;
            canvasPtr->scrollX1 = canvasPtr->scrollY1 = canvasPtr->scrollX2 = canvasPtr->scrollY2 =
                0;
            return TCL_ERROR;
        }
    }

    // Named positions of the tile offset become pixels of the configured size, not of the window
    // as granted. With -width 200, left gives 0, center 100 and right 200. An offset without any
    // of these flags keeps the numbers it was parsed with. This has to be redone on each
    // configure, since -width and -height may have changed.
    int f = canvasPtr->tsoffset.flags;
    if (f & GV_OFFSET_LEFT) {
        canvasPtr->tsoffset.xoffset = 0;
    } else if (f & GV_OFFSET_CENTER) {
        canvasPtr->tsoffset.xoffset = canvasPtr->width / 2;
    } else if (f & GV_OFFSET_RIGHT) {
        canvasPtr->tsoffset.xoffset = canvasPtr->width;
    }
    if (f & GV_OFFSET_TOP) {
        canvasPtr->tsoffset.yoffset = 0;
    } else if (f & GV_OFFSET_MIDDLE) {
        canvasPtr->tsoffset.yoffset = canvasPtr->height / 2;
    } else if (f & GV_OFFSET_BOTTOM) {
        canvasPtr->tsoffset.yoffset = canvasPtr->height;
    }

    // The origin is put through the rules again although it is the same, because the inset, the
    // increments, -confine or the region may have changed and the old value may no longer be
    // allowed.
    CanvasSetOrigin(canvasPtr, canvasPtr->xOrigin, canvasPtr->yOrigin);
    // Any option may have altered the frame or the scroll commands, so both are redone on the next
    // pass.
    canvasPtr->flags |= GV_CANVAS_UPDATE_SCROLLBARS | GV_CANVAS_REDRAW_BORDERS;
    // Needed in addition to the call above, which returns early when the origin stays where it was
    // and then damages nothing.
    RedrawVisible(canvasPtr);
    // RedrawVisible schedules nothing while the window has no area; this makes sure that the
    // border and scroll flags are still acted on.
    ScheduleDisplay(canvasPtr);
    return TCL_OK;
}

/*
 * CanvasWorldChanged --
 *	Shared fonts or colours changed: every item recomputes its look; a repick and a redraw of
 *	the visible area follow.
 */
GV_LOCAL void CanvasWorldChanged(ClientData instanceData)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)instanceData;
    for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL; itemPtr = itemPtr->nextPtr) {
        // Configuring with no words changes no option, but makes the type derive its resources and
        // its box again from the options it has.
        if (itemPtr->typePtr->configProc(canvasPtr->interp, canvasPtr, itemPtr, 0, NULL,
                                         GV_CFG_ARGV_ONLY) != TCL_OK) {
            // Nobody asked for this reconfiguration, so there is no caller to report to; the
            // message is cleared so that it does not turn up as the result of an unrelated
            // command.
            Tcl_ResetResult(canvasPtr->interp);
        }
        // New font metrics can change an item's box, and the spatial index must follow or later
        // searches would look for the item in the wrong place.
        GvCanvasGridUpdate(canvasPtr, itemPtr);
    }
    // Boxes may have grown or shrunk under a pointer that did not move, so the current item is
    // worked out again in the display pass.
    canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
    RedrawVisible(canvasPtr);
}

/* ---------------------------------------------------------------------------------------- */
/* The display pass.                                                                         */

/* 1 when the item is hidden (own state, or unset with the canvas hidden). */
GV_LOCAL int ItemHidden(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    // The item's own state counts first and the canvas's -state fills in when it is unset, which
    // is what GvItemState resolves; comparing itemPtr->state directly would miss the second case.
    return GvItemState(canvasPtr, itemPtr) == GV_STATE_HIDDEN;
}

/*
 * DisplayCanvas --
 *	Idle procedure: repicks when asked, paints the damaged area through an off-screen pixmap
 *	(only the items whose boxes meet it), redraws the borders and calls the scroll commands.
 */
GV_LOCAL void DisplayCanvas(ClientData clientData)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    Gv_Window gvwin = canvasPtr->window;
    if (gvwin == NULL) {
        return;
    }
    // Nothing can be painted on an unmapped window. The damage is dropped, since mapping brings an
    // Expose for the whole area, but the pending list is kept and the scroll commands still run.
    if (!Gv_IsMapped(gvwin)) {
        goto done;
    }
    // A loop, because the leave and enter bindings run by the pick can change items and ask for
    // another pick. It comes before the damage is read, so that whatever those bindings change is
    // painted in this same pass.
    while (canvasPtr->flags & GV_CANVAS_REPICK_NEEDED) {
        Tcl_Preserve((ClientData)canvasPtr);
        // Cleared before the pick and not after it, so that a request made by a binding during the
        // pick is not wiped out.
        canvasPtr->flags &= ~GV_CANVAS_REPICK_NEEDED;
        PickCurrentItem(canvasPtr, &canvasPtr->pickEvent);
        // Read while the record is still held: the release may free the record if a binding
        // destroyed the canvas.
        gvwin = canvasPtr->window;
        Tcl_Release((ClientData)canvasPtr);
        if (gvwin == NULL) {
            return;
        }
    }
    /* Items changed or created since the last pass add their present boxes now. */
    {
        // The list is detached from the record first. EventuallyRedrawItem below appends to the
        // record's list again, which could move the array while it is being walked.
        Gv_Item **pending = canvasPtr->pendingItems;
        int numPending = canvasPtr->numPending;
        int overflow = canvasPtr->pendingOverflow;
        canvasPtr->pendingItems = NULL;
        canvasPtr->numPending = canvasPtr->pendingSpace = 0;
        canvasPtr->pendingOverflow = 0;
        // The list was given up, so the flagged items are looked for in the display list. In this
        // case numPending is 0 and the loop over the array does nothing.
        if (overflow) {
            for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;
                 itemPtr = itemPtr->nextPtr) {
                if (itemPtr->redrawFlags & GV_ITEM_NEEDS_REDRAW) {
                    // The flag is dropped before the call, because EventuallyRedrawItem ignores
                    // boxes of items that still carry it. The call sets it again, so it is cleared
                    // once more afterwards; otherwise the item's next change would not record its
                    // old box.
                    itemPtr->redrawFlags &= ~GV_ITEM_NEEDS_REDRAW;
                    EventuallyRedrawItem(canvasPtr, itemPtr);
                    itemPtr->redrawFlags &= ~GV_ITEM_NEEDS_REDRAW;
                }
            }
        }
        for (int i = 0; i < numPending; i++) {
            Gv_Item *itemPtr = pending[i];
            // An entry whose flag is already clear has had its box added, so it is passed over.
            if (itemPtr->redrawFlags & GV_ITEM_NEEDS_REDRAW) {
                itemPtr->redrawFlags &= ~GV_ITEM_NEEDS_REDRAW;
                EventuallyRedrawItem(canvasPtr, itemPtr);
                itemPtr->redrawFlags &= ~GV_ITEM_NEEDS_REDRAW;
            }
        }
        // The calls above listed the same items again. Their boxes are now in the damage, so the
        // new entries are discarded; the new array itself stays for reuse.
        canvasPtr->numPending = 0;
        canvasPtr->pendingOverflow = 0;
        if (pending != NULL) {
            Tcl_Free((char *)pending);
        }
    }
    // Both a recorded area and a positive size are needed, as the corners rest at zero between
    // passes.
    if ((canvasPtr->flags & GV_CANVAS_BBOX_NOT_EMPTY) &&
        (canvasPtr->redrawX2 > canvasPtr->redrawX1) &&
        (canvasPtr->redrawY2 > canvasPtr->redrawY1)) {
        // The paintable part of the view in canvas coordinates, clipped to the damage below. With
        // origin 100, window width 300 and inset 2 it runs from 102 to 398; damage from 50 to 150
        // leaves 102 to 150.
        int screenX1 = canvasPtr->xOrigin + canvasPtr->inset;
        int screenY1 = canvasPtr->yOrigin + canvasPtr->inset;
        int screenX2 = canvasPtr->xOrigin + Gv_Width(gvwin) - canvasPtr->inset;
        int screenY2 = canvasPtr->yOrigin + Gv_Height(gvwin) - canvasPtr->inset;
        if (canvasPtr->redrawX1 > screenX1) {
            screenX1 = canvasPtr->redrawX1;
        }
        if (canvasPtr->redrawY1 > screenY1) {
            screenY1 = canvasPtr->redrawY1;
        }
        if (canvasPtr->redrawX2 < screenX2) {
            screenX2 = canvasPtr->redrawX2;
        }
        if (canvasPtr->redrawY2 < screenY2) {
            screenY2 = canvasPtr->redrawY2;
        }
        // The damage can lie wholly in the frame or outside the view, as happens with embedded
        // windows that moved away; then there is nothing to copy and the other branch runs.
        if ((screenX1 < screenX2) && (screenY1 < screenY2)) {
            // Canvas coordinate of the pixmap's top-left pixel, from which item types map their
            // coordinates. With the area starting at 102 this is 72, so canvas x 102 lands on
            // pixmap pixel 30, and 30 spare pixels surround the area on each side.
            canvasPtr->drawableXOrigin = screenX1 - PIXMAP_MARGIN;
            canvasPtr->drawableYOrigin = screenY1 - PIXMAP_MARGIN;
            int width = screenX2 - screenX1;
            int height = screenY2 - screenY1;
            Pixmap pixmap =
                Gv_GetPixmap(canvasPtr->display, Gv_WindowId(gvwin), width + 2 * PIXMAP_MARGIN,
                             height + 2 * PIXMAP_MARGIN, Gv_Depth(gvwin));
            // Turned on for the time the items draw and off again before the pixmap is freed; the
            // two calls must stay paired.
            GvpHoldPixmapDC(pixmap, 1);
            // The pixmap starts with undefined contents, so the area is painted with the
            // background first. Only the part that is copied later is filled; the margin is not.
            XFillRectangle(canvasPtr->display, pixmap, canvasPtr->pixmapGC,
                           screenX1 - canvasPtr->drawableXOrigin,
                           screenY1 - canvasPtr->drawableYOrigin, (unsigned)width,
                           (unsigned)height);
            /*
             * Only the items filed near the damage are looked at (a copy of the index's
             * answer, since display procedures may run code that searches again).
             */
            Gv_Item **found;
            // Asks with the whole damage instead of its visible part, because embedded windows
            // outside the view must hear of it too. The extra pixel on each side lets in boxes
            // that only touch the edge. A negative count means there is no index answer and the
            // display list has to be walked.
            int numItems =
                GvCanvasGridCollect(canvasPtr, canvasPtr->redrawX1 - 1, canvasPtr->redrawY1 - 1,
                                    canvasPtr->redrawX2 + 1, canvasPtr->redrawY2 + 1, &found);
            Gv_Item **items = NULL;
            if (numItems > 0) {
                items = (Gv_Item **)Tcl_Alloc((unsigned)(numItems * sizeof(Gv_Item *)));
                memcpy(items, found, (size_t)numItems * sizeof(Gv_Item *));
            }
            // Position in the copied answer; not used when the display list is walked.
            int nextItem = 0;
            // One loop body for both sources: the display list when the count is negative, the
            // copied array otherwise. Either way the order has to be bottom to top, since each
            // item paints over those before it.
            for (Gv_Item *itemPtr = (numItems < 0) ? canvasPtr->firstItemPtr
                                                   : (numItems > 0 ? items[0] : NULL);
                 itemPtr != NULL;
                 itemPtr = (numItems < 0) ? itemPtr->nextPtr
                                          : (++nextItem < numItems ? items[nextItem] : NULL)) {
                // First test against the area that is really painted. The damage box may reach far
                // beyond the view, so many of the items found can be skipped here.
                if ((itemPtr->x1 >= screenX2) || (itemPtr->y1 >= screenY2) ||
                    (itemPtr->x2 < screenX1) || (itemPtr->y2 < screenY1)) {
                    // Types that always want to hear of a redraw are let through when they meet
                    // the damage even outside the painted part; an embedded window that scrolled
                    // off would otherwise keep its old place on the screen.
                    if (!(itemPtr->typePtr->flags & GV_TYPE_ALWAYS_REDRAW) ||
                        (itemPtr->x1 >= canvasPtr->redrawX2) ||
                        (itemPtr->y1 >= canvasPtr->redrawY2) ||
                        (itemPtr->x2 < canvasPtr->redrawX1) ||
                        (itemPtr->y2 < canvasPtr->redrawY1)) {
                        continue;
                    }
                }
                /* A hidden embedded window still hears of it, so that it can unmap. */
                if (ItemHidden(canvasPtr, itemPtr) &&
                    !(itemPtr->typePtr->flags & GV_TYPE_ALWAYS_REDRAW)) {
                    continue;
                }
                // The type gets the canvas coordinates and size of the painted area, so that it
                // can limit its own work, and finds the pixmap's position in drawableXOrigin and
                // drawableYOrigin.
                itemPtr->typePtr->displayProc(canvasPtr, itemPtr, canvasPtr->display, pixmap,
                                              screenX1, screenY1, width, height);
            }
            if (items != NULL) {
                Tcl_Free((char *)items);
            }
            // Copies just the damaged area, without the margin, in one operation, so the window
            // never shows a half-painted state. The target is in window coordinates, that is
            // canvas coordinates minus the origin.
            XCopyArea(canvasPtr->display, pixmap, Gv_WindowId(gvwin), canvasPtr->pixmapGC,
                      screenX1 - canvasPtr->drawableXOrigin, screenY1 - canvasPtr->drawableYOrigin,
                      (unsigned)width, (unsigned)height, screenX1 - canvasPtr->xOrigin,
                      screenY1 - canvasPtr->yOrigin);
            GvpHoldPixmapDC(pixmap, 0);
            Gv_FreePixmap(canvasPtr->display, pixmap);
            // Counters read by GvCanvasRepaintInfo. The product is formed in double, so a large
            // area cannot overflow an int.
            canvasPtr->repaintArea += (double)width * height;
            canvasPtr->repaintCount++;
            canvasPtr->lastRepaint[0] = screenX1 - canvasPtr->xOrigin;
            canvasPtr->lastRepaint[1] = screenY1 - canvasPtr->yOrigin;
            canvasPtr->lastRepaint[2] = screenX2 - canvasPtr->xOrigin;
            canvasPtr->lastRepaint[3] = screenY2 - canvasPtr->yOrigin;
        } else {
            /* Nothing visible to paint: embedded windows in the damage still get placed. */
            for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;
                 itemPtr = itemPtr->nextPtr) {
                // Without an off-screen area only embedded windows matter. The whole display list
                // is walked, and the test against the damage keeps out those that did not change.
                if ((itemPtr->typePtr->flags & GV_TYPE_ALWAYS_REDRAW) &&
                    (itemPtr->x1 < canvasPtr->redrawX2) && (itemPtr->y1 < canvasPtr->redrawY2) &&
                    (itemPtr->x2 >= canvasPtr->redrawX1) && (itemPtr->y2 >= canvasPtr->redrawY1)) {
                    // A drawable of None with zero size asks the type to update its window's place
                    // or visibility without painting, so such types must accept it.
                    itemPtr->typePtr->displayProc(canvasPtr, itemPtr, canvasPtr->display, None, 0,
                                                  0, 0, 0);
                }
            }
        }
    }
    // The frame is drawn straight into the window: the pixmap copy stays inside the inset and
    // cannot disturb it. It is redrawn only on request, not with each item change.
    if (canvasPtr->flags & GV_CANVAS_REDRAW_BORDERS) {
        canvasPtr->flags &= ~GV_CANVAS_REDRAW_BORDERS;
        Drawable d = Gv_WindowId(gvwin);
        if (canvasPtr->borderWidth > 0) {
            // The 3-D border lies inside the highlight ring, so it starts at highlightWidth and is
            // smaller by that width on both sides.
            Gv_Draw3DRectangle(gvwin, d, canvasPtr->bgBorder, canvasPtr->highlightWidth,
                               canvasPtr->highlightWidth,
                               Gv_Width(gvwin) - 2 * canvasPtr->highlightWidth,
                               Gv_Height(gvwin) - 2 * canvasPtr->highlightWidth,
                               canvasPtr->borderWidth, canvasPtr->relief);
        }
        if (canvasPtr->highlightWidth != 0) {
            GC bgGC = Gv_GCForColor(canvasPtr->highlightBgColorPtr, d);
            GC fgGC = bgGC;
            // With the focus the ring takes the highlight colour. Without it both GCs are the
            // background one, which paints the ring away.
            if (canvasPtr->textInfo.gotFocus) {
                fgGC = Gv_GCForColor(canvasPtr->highlightColorPtr, d);
            }
            GvpDrawHighlightBorder(gvwin, fgGC, bgGC, canvasPtr->highlightWidth, d);
        }
    }
done:
    // Cleared only here: while the pending flag is set, requests made by the repick and by the
    // pending items join this pass instead of queueing another one. The unmapped case comes here
    // as well, so that a later change can schedule again.
    canvasPtr->flags &= ~(GV_CANVAS_REDRAW_PENDING | GV_CANVAS_BBOX_NOT_EMPTY);
    canvasPtr->redrawX1 = canvasPtr->redrawX2 = 0;
    canvasPtr->redrawY1 = canvasPtr->redrawY2 = 0;
    // Last, because the scroll commands are scripts and may destroy the canvas; nothing in this
    // function touches the record after the call.
    if (canvasPtr->flags & GV_CANVAS_UPDATE_SCROLLBARS) {
        CanvasUpdateScrollbars(canvasPtr);
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Scrolling.                                                                                */

/* The fractions of a visible range [s1, s2] over an object range [o1, o2]. */
GV_LOCAL Tcl_Obj *ScrollFractions(int screen1, int screen2, int object1, int object2)
{
    // Kept in double, so the divisions below are not integer divisions.
    double range = object2 - object1;
    double f1, f2;
    // No scroll region, or one without extent, reports "0 1": everything visible, nothing to
    // scroll.
    if (range <= 0) {
        f1 = 0;
        f2 = 1.0;
    } else {
        // A view of 50 to 150 over a region of 0 to 200 gives 0.25 and 0.75. If the view starts
        // left of the region, the first fraction is held at 0.
        f1 = (screen1 - object1) / range;
        if (f1 < 0) {
            f1 = 0.0;
        }
        f2 = (screen2 - object1) / range;
        if (f2 > 1.0) {
            f2 = 1.0;
        }
        // Keeps the pair in order when view and region do not meet. A view of 300 to 400 over 0 to
        // 200 gives 1.5 and, after the cap, 1; the second is then raised to 1.5.
        if (f2 < f1) {
            f2 = f1;
        }
    }
    // Room for two printed doubles; %g with its six digits stays well below that.
    char buffer[2 * TCL_DOUBLE_SPACE];
    snprintf(buffer, sizeof(buffer), "%g %g", f1, f2);
    // The object starts with no references. CanvasView hands it on as the result;
    // CanvasUpdateScrollbars takes a reference of its own, since it only needs the string.
    return Tcl_NewStringObj(buffer, -1);
}

/* Calls the scroll commands with the fractions of their axes. */
GV_LOCAL void CanvasUpdateScrollbars(GvCanvasRec *canvasPtr)
{
    Tcl_Interp *interp = canvasPtr->interp;
    Gv_Window gvwin = canvasPtr->window;
    // Cleared before the scripts run, so that a scroll caused by one of them sets it afresh and
    // gets its own update.
    canvasPtr->flags &= ~GV_CANVAS_UPDATE_SCROLLBARS;
    if (gvwin == NULL) {
        return;
    }
    Tcl_Preserve((ClientData)interp);
    // The scripts can destroy the canvas, and the interpreter with it; both are held until the
    // last use below.
    Tcl_Preserve((ClientData)canvasPtr);
    char *xCmd = canvasPtr->xScrollCmd;
    char *yCmd = canvasPtr->yScrollCmd;
    if (xCmd != NULL) {
        Tcl_Preserve((ClientData)xCmd);
    }
    if (yCmd != NULL) {
        Tcl_Preserve((ClientData)yCmd);
    }
    // The figures for both axes are read before the first script runs, so the y command reports
    // the same view as the x command even if the x script scrolls or reconfigures the canvas.
    int xOrigin = canvasPtr->xOrigin, yOrigin = canvasPtr->yOrigin, inset = canvasPtr->inset;
    int width = Gv_Width(gvwin), height = Gv_Height(gvwin);
    int sx1 = canvasPtr->scrollX1, sx2 = canvasPtr->scrollX2;
    int sy1 = canvasPtr->scrollY1, sy2 = canvasPtr->scrollY2;
    if (xCmd != NULL) {
        Tcl_Obj *f = ScrollFractions(xOrigin + inset, xOrigin + width - inset, sx1, sx2);
        Tcl_IncrRefCount(f);
        // The two fractions are appended to the command as further words, so ".s set" is run as
        // ".s set 0.25 0.75". The extra reference keeps the string valid during the script.
        if (Tcl_VarEval(interp, xCmd, " ", Tcl_GetString(f), (char *)NULL) != TCL_OK) {
            // This runs from an idle call or a command that did not ask for it, so an error is
            // reported in the background instead of being returned.
            Tcl_BackgroundError(interp);
        }
        Tcl_DecrRefCount(f);
        // The script's own result must not become the result of whatever command is running.
        Tcl_ResetResult(interp);
        Tcl_Release((ClientData)xCmd);
    }
    if (yCmd != NULL) {
        Tcl_Obj *f = ScrollFractions(yOrigin + inset, yOrigin + height - inset, sy1, sy2);
        Tcl_IncrRefCount(f);
        if (Tcl_VarEval(interp, yCmd, " ", Tcl_GetString(f), (char *)NULL) != TCL_OK) {
            Tcl_BackgroundError(interp);
        }
        Tcl_DecrRefCount(f);
        Tcl_ResetResult(interp);
        Tcl_Release((ClientData)yCmd);
    }
    Tcl_Release((ClientData)canvasPtr);
    Tcl_Release((ClientData)interp);
}

/*
 * CanvasSetOrigin --
 *	Moves the view: aligns the origin to the scroll increments, keeps the view inside the
 *	scroll region when -confine is on, and schedules the redraws and scroll commands.
 */
GV_LOCAL void CanvasSetOrigin(GvCanvasRec *canvasPtr, int xOrigin, int yOrigin)
{
    Gv_Window gvwin = canvasPtr->window;
    int inset = canvasPtr->inset;
    // Rounds so that the visible edge, origin plus inset, is a multiple of the increment. With
    // increment 10 and inset 2, an origin of 14 becomes 19, the remainder of 21 is 1, and 18 is
    // left: the edge is at 20.
    if (canvasPtr->xScrollIncrement > 0) {
        int inc = canvasPtr->xScrollIncrement;
        if (xOrigin >= 0) {
            xOrigin += inc / 2;
            xOrigin -= (xOrigin + inset) % inc;
        } else {
            // Negative origins are worked out on their absolute value, because % in C keeps the
            // sign of its left side. With increment 10 and inset 2, -14 becomes 19, the remainder
            // of 17 is 7, and -12 results: the edge is at -10, again a multiple of 10.
            xOrigin = (-xOrigin) + inc / 2;
            xOrigin = -(xOrigin - (xOrigin - inset) % inc);
        }
    }
    if (canvasPtr->yScrollIncrement > 0) {
        int inc = canvasPtr->yScrollIncrement;
        if (yOrigin >= 0) {
            yOrigin += inc / 2;
            yOrigin -= (yOrigin + inset) % inc;
        } else {
            yOrigin = (-yOrigin) + inc / 2;
            yOrigin = -(yOrigin - (yOrigin - inset) % inc);
        }
    }
    // Confining needs a region to confine to and a window whose size is known; ConfigureCanvas
    // clears regionString when the region could not be parsed.
    if (canvasPtr->confine && canvasPtr->regionString != NULL && gvwin != NULL) {
        // Distances from the region's edges to the view's edges, positive while the view is
        // inside. A negative value is how far the view sticks out on that side.
        int left = xOrigin + inset - canvasPtr->scrollX1;
        int right = canvasPtr->scrollX2 - (xOrigin + Gv_Width(gvwin) - inset);
        int top = yOrigin + inset - canvasPtr->scrollY1;
        int bottom = canvasPtr->scrollY2 - (yOrigin + Gv_Height(gvwin) - inset);
        int delta;
        // Sticks out on the left while there is room on the right: shift right by the overhang,
        // but not by more than the room. Region 0 to 500, view 200 wide at origin -30, inset 0:
        // left is -30, right is 330, the shift is 30 and the origin becomes 0. A region smaller
        // than the view that sticks out on both sides is left alone.
        if ((left < 0) && (right > 0)) {
            delta = (right > -left) ? -left : right;
            if (canvasPtr->xScrollIncrement > 0) {
                // Only whole increments are taken, so that the alignment made above survives. With
                // increment 10 an overhang of 25 is corrected by 20, and 5 pixels beyond the
                // region stay visible.
                delta -= delta % canvasPtr->xScrollIncrement;
            }
            xOrigin += delta;
        } else if ((right < 0) && (left > 0)) {
            delta = (left > -right) ? -right : left;
            if (canvasPtr->xScrollIncrement > 0) {
                delta -= delta % canvasPtr->xScrollIncrement;
            }
            xOrigin -= delta;
        }
        // The vertical axis follows the same rules, independently of the horizontal one.
        if ((top < 0) && (bottom > 0)) {
            delta = (bottom > -top) ? -top : bottom;
            if (canvasPtr->yScrollIncrement > 0) {
                delta -= delta % canvasPtr->yScrollIncrement;
            }
            yOrigin += delta;
        } else if ((bottom < 0) && (top > 0)) {
            delta = (top > -bottom) ? -bottom : top;
            if (canvasPtr->yScrollIncrement > 0) {
                delta -= delta % canvasPtr->yScrollIncrement;
            }
            yOrigin -= delta;
        }
    }
    // Compared after alignment and confining, so a request that ends up where the view already is
    // causes neither a redraw nor a scroll command. Callers that need a redraw anyway must ask for
    // it themselves.
    if ((xOrigin == canvasPtr->xOrigin) && (yOrigin == canvasPtr->yOrigin)) {
        return;
    }
    // Called with the old origin still in place: it damages what was visible before the move. The
    // pass clips painting to the new view, but embedded windows in the old part are told and can
    // leave the screen.
    RedrawVisible(canvasPtr);
    canvasPtr->xOrigin = xOrigin;
    canvasPtr->yOrigin = yOrigin;
    // The fractions depend on the origin; the scroll commands run at the end of the display pass,
    // not from here.
    canvasPtr->flags |= GV_CANVAS_UPDATE_SCROLLBARS;
    RedrawVisible(canvasPtr);
    ScheduleDisplay(canvasPtr);
}

/* ---------------------------------------------------------------------------------------- */
/* Window events.                                                                            */

/* Destroys every item; part of the canvas's tear-down. */
GV_LOCAL void DeleteAllItems(GvCanvasRec *canvasPtr)
{
    Gv_Item *itemPtr;
    while ((itemPtr = canvasPtr->firstItemPtr) != NULL) {
        // The head moves on before the item is freed, so the loop never reads a freed item, and
        // the list stays valid while deleteProc runs. Links back, id entries and the indexes are
        // not kept up: DestroyCanvas drops those as a whole.
        canvasPtr->firstItemPtr = itemPtr->nextPtr;
        itemPtr->typePtr->deleteProc(canvasPtr, itemPtr, canvasPtr->display);
        // Up to three tags live inside the item itself; only a larger array was allocated
        // separately and has to be freed.
        if (itemPtr->tagPtr != itemPtr->staticTagSpace) {
            Tcl_Free((char *)itemPtr->tagPtr);
        }
        Tcl_Free((char *)itemPtr);
    }
    canvasPtr->lastItemPtr = NULL;
}

/*
 * CanvasEventProc --
 *	Exposure, resizing, focus, unmapping and destruction of the canvas window.
 */
GV_LOCAL void CanvasEventProc(ClientData clientData, XEvent *eventPtr)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    Gv_Window gvwin = canvasPtr->window;
    switch (eventPtr->type) {
    case Expose: {
        if (gvwin == NULL) {
            break;
        }
        // Expose positions are relative to the window; adding the origin turns them into the
        // canvas coordinates in which damage is kept.
        int x = eventPtr->xexpose.x + canvasPtr->xOrigin;
        int y = eventPtr->xexpose.y + canvasPtr->yOrigin;
        Gv_CanvasEventuallyRedraw(canvasPtr, x, y, x + eventPtr->xexpose.width,
                                  y + eventPtr->xexpose.height);
        // The exposed part reaches into the frame on at least one side. Item painting stops at the
        // inset, so the frame needs its own request.
        if ((eventPtr->xexpose.x < canvasPtr->inset) || (eventPtr->xexpose.y < canvasPtr->inset) ||
            (eventPtr->xexpose.x + eventPtr->xexpose.width > Gv_Width(gvwin) - canvasPtr->inset) ||
            (eventPtr->xexpose.y + eventPtr->xexpose.height >
             Gv_Height(gvwin) - canvasPtr->inset)) {
            canvasPtr->flags |= GV_CANVAS_REDRAW_BORDERS;
        }
        break;
    }
    case ConfigureNotify:
        if (gvwin == NULL) {
            break;
        }
        // The visible fractions depend on the window size, so they have changed even if the origin
        // stays.
        canvasPtr->flags |= GV_CANVAS_UPDATE_SCROLLBARS;
        // Passes the present origin through the confining rules again: a larger window may now
        // stick out of the scroll region.
        CanvasSetOrigin(canvasPtr, canvasPtr->xOrigin, canvasPtr->yOrigin);
        // The call above does nothing when the origin is still valid, yet the resized window needs
        // its contents redrawn.
        RedrawVisible(canvasPtr);
        canvasPtr->flags |= GV_CANVAS_REDRAW_BORDERS;
        ScheduleDisplay(canvasPtr);
        break;
    case FocusIn:
        // A detail of NotifyInferior means that the focus passed between the canvas and one of its
        // child windows; the canvas's own focus state is left as it is then.
        if (eventPtr->xfocus.detail != NotifyInferior) {
            CanvasFocusProc(canvasPtr, 1);
        }
        break;
    case FocusOut:
        if (eventPtr->xfocus.detail != NotifyInferior) {
            CanvasFocusProc(canvasPtr, 0);
        }
        break;
    case UnmapNotify:
        // When the canvas disappears, embedded windows are asked to follow. They get None as the
        // drawable, the same convention as in the display pass when there is nothing to paint.
        for (Gv_Item *itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL;
             itemPtr = itemPtr->nextPtr) {
            if (itemPtr->typePtr->flags & GV_TYPE_ALWAYS_REDRAW) {
                itemPtr->typePtr->displayProc(canvasPtr, itemPtr, canvasPtr->display, None, 0, 0, 0,
                                              0);
            }
        }
        break;
    case DestroyNotify:
        if (canvasPtr->window != NULL) {
            // Cleared before the command is deleted: deleting it runs CanvasCmdDeletedProc, which
            // would otherwise destroy the window a second time. From here on, a NULL window is the
            // sign for every other procedure that the canvas is going away.
            canvasPtr->window = NULL;
            GvDeleteWidgetCommand(canvasPtr->interp, &canvasPtr->widgetCmd);
        }
        // A queued display pass would be called with a freed record, so it is taken back.
        if (canvasPtr->flags & GV_CANVAS_REDRAW_PENDING) {
            Tcl_CancelIdleCall(DisplayCanvas, clientData);
            canvasPtr->flags &= ~GV_CANVAS_REDRAW_PENDING;
        }
        // Frees now if nobody holds the record, or else at the last Tcl_Release. A binding or
        // subcommand that destroyed its own canvas can therefore still finish.
        Tcl_EventuallyFree(clientData, DestroyCanvas);
        break;
    }
}

/*
 * DestroyCanvas --
 *	Release procedure of the record: items, id table, GC, binding expressions and table,
 *	blink timer, options, memory.
 */
GV_LOCAL void DestroyCanvas(char *memPtr)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)memPtr;
    // The indexes and the pending list point to items, so they go before the items do.
    // DeleteAllItems then needs no bookkeeping per item.
    GvCanvasGridDelete(canvasPtr);
    GvTagIndexFree(canvasPtr);
    if (canvasPtr->pendingItems != NULL) {
        Tcl_Free((char *)canvasPtr->pendingItems);
        canvasPtr->pendingItems = NULL;
    }
    DeleteAllItems(canvasPtr);
    // The table holds only pointers to the items just freed; removing the table does not touch
    // them.
    Tcl_DeleteHashTable(&canvasPtr->idTable);
    if (canvasPtr->pixmapGC != None) {
        Gv_FreeGC(canvasPtr->display, canvasPtr->pixmapGC);
    }
    GvTagExpr *expr = canvasPtr->bindTagExprs;
    while (expr != NULL) {
        // The link is read before the node is freed. These expressions were taken over from
        // searches by CanvasBind, and this is where they end.
        GvTagExpr *next = expr->next;
        GvTagExprFree(expr);
        expr = next;
    }
    // A timer that fired later would call CanvasBlinkProc with freed memory.
    if (canvasPtr->insertBlinkHandler != NULL) {
        Tcl_DeleteTimerHandler(canvasPtr->insertBlinkHandler);
    }
    if (canvasPtr->bindingTable != NULL) {
        Gv_DeleteBindingTable(canvasPtr->bindingTable);
    }
    // The option values go near the end, since the GC and the item clean-up before it belong to a
    // canvas that is still configured; the record that holds them follows.
    Gv_FreeOptions(configSpecs, memPtr, canvasPtr->display, 0);
    Tcl_Free(memPtr);
}

/* The widget command went by other means: the window goes with it. */
GV_LOCAL void CanvasCmdDeletedProc(ClientData clientData)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    GvDeleteWidgetCommand(canvasPtr->interp, &canvasPtr->widgetCmd);
    Gv_Window gvwin = canvasPtr->window;
    // The field is cleared first, so that the DestroyNotify caused by the next call finds NULL and
    // does not try to delete the command again. When the window was the first to go, it is already
    // NULL and nothing is done.
    if (gvwin != NULL) {
        canvasPtr->window = NULL;
        Gv_DestroyWindow(gvwin);
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Focus and blink.                                                                          */

GV_LOCAL void CanvasBlinkProc(ClientData clientData)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    // Ends the chain: without the focus, or with an off time of 0, no further timer is set. An off
    // time of 0 therefore means a cursor that is shown steadily.
    if (!canvasPtr->textInfo.gotFocus || (canvasPtr->insertOffTime == 0)) {
        return;
    }
    // Each call flips the visible state and sets one timer for the length of the phase that begins
    // now: the off time after hiding the cursor, the on time after showing it.
    if (canvasPtr->textInfo.cursorOn) {
        canvasPtr->textInfo.cursorOn = 0;
        canvasPtr->insertBlinkHandler =
            Tcl_CreateTimerHandler(canvasPtr->insertOffTime, CanvasBlinkProc, clientData);
    } else {
        canvasPtr->textInfo.cursorOn = 1;
        canvasPtr->insertBlinkHandler =
            Tcl_CreateTimerHandler(canvasPtr->insertOnTime, CanvasBlinkProc, clientData);
    }
    // Only the item with the canvas's focus shows the cursor, so the blink repaints that item's
    // box and nothing else.
    if (canvasPtr->textInfo.focusItemPtr != NULL) {
        EventuallyRedrawItem(canvasPtr, canvasPtr->textInfo.focusItemPtr);
    }
}

// Sets the focus state and restarts the blink from the visible phase. Besides the focus events,
// ConfigureCanvas calls it with 1 while the focus is held, to apply new blink times.
GV_LOCAL void CanvasFocusProc(GvCanvasRec *canvasPtr, int gotFocus)
{
    // Cancels the running timer first; otherwise a second chain would start beside it and the
    // cursor would flicker at two rhythms.
    if (canvasPtr->insertBlinkHandler != NULL) {
        Tcl_DeleteTimerHandler(canvasPtr->insertBlinkHandler);
        canvasPtr->insertBlinkHandler = NULL;
    }
    if (gotFocus) {
        canvasPtr->textInfo.gotFocus = 1;
        canvasPtr->textInfo.cursorOn = 1;
        if (canvasPtr->insertOffTime != 0) {
            canvasPtr->insertBlinkHandler = Tcl_CreateTimerHandler(
                canvasPtr->insertOffTime, CanvasBlinkProc, (ClientData)canvasPtr);
        }
    } else {
        canvasPtr->textInfo.gotFocus = 0;
        canvasPtr->textInfo.cursorOn = 0;
    }
    // Needed for both directions: the cursor has to appear when the focus comes and vanish when it
    // goes.
    if (canvasPtr->textInfo.focusItemPtr != NULL) {
        EventuallyRedrawItem(canvasPtr, canvasPtr->textInfo.focusItemPtr);
    }
    // The ring around the window shows the focus by its colour, so it has to be redrawn, unless it
    // has no width.
    if (canvasPtr->highlightWidth > 0) {
        canvasPtr->flags |= GV_CANVAS_REDRAW_BORDERS;
        ScheduleDisplay(canvasPtr);
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Selection.                                                                                */

GV_LOCAL int CanvasFetchSelection(ClientData clientData, int offset, char *buffer, int maxBytes)
{
    // Answers a request for the selected text by passing it to the type of the selected item, with
    // offset and maxBytes unchanged, so a long selection can be fetched in pieces. Returns -1 when
    // nothing is selected.
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    Gv_Item *itemPtr = canvasPtr->textInfo.selItemPtr;
    if (itemPtr == NULL || itemPtr->typePtr->selectionProc == NULL) {
        return -1;
    }
    return itemPtr->typePtr->selectionProc(canvasPtr, itemPtr, offset, buffer, maxBytes);
}

GV_LOCAL void CanvasLostSelection(ClientData clientData)
{
    // Called when another owner takes the primary selection. The redraw is asked for before the
    // pointer is cleared, as the pointer is the only record of which item shows the highlight.
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    if (canvasPtr->textInfo.selItemPtr != NULL) {
        EventuallyRedrawItem(canvasPtr, canvasPtr->textInfo.selItemPtr);
    }
    canvasPtr->textInfo.selItemPtr = NULL;
}

/* Extends the selection of an item to index. */
GV_LOCAL void CanvasSelectTo(GvCanvasRec *canvasPtr, Gv_Item *itemPtr, int index)
{
    Gv_CanvasTextInfo *ti = &canvasPtr->textInfo;
    // The old range and item are kept in order to tell at the end whether anything visible
    // changed; dragging within one character then costs no redraw.
    int oldFirst = ti->selectFirst, oldLast = ti->selectLast;
    Gv_Item *oldSelPtr = ti->selItemPtr;
    // Ownership is claimed only when the canvas had no selected item. While it has one, it is
    // still the owner, since losing the selection clears selItemPtr.
    if (ti->selItemPtr == NULL) {
        Gv_OwnSelection(canvasPtr->window, XA_PRIMARY, CanvasLostSelection, (ClientData)canvasPtr);
    } else if (ti->selItemPtr != itemPtr) {
        EventuallyRedrawItem(canvasPtr, ti->selItemPtr);
    }
    ti->selItemPtr = itemPtr;
    // The anchor belongs to another item or to none, so the selection starts afresh here, with
    // index as its fixed end.
    if (ti->anchorItemPtr != itemPtr) {
        ti->anchorItemPtr = itemPtr;
        ti->selectAnchor = index;
    }
    // Both ends of the range are inclusive. With the anchor at 5, extending to 8 selects 5 to 8,
    // while going back to 2 selects 2 to 4: the anchor marks the gap before character 5, so that
    // character is left out on the way back.
    if (ti->selectAnchor <= index) {
        ti->selectFirst = ti->selectAnchor;
        ti->selectLast = index;
    } else {
        ti->selectFirst = index;
        ti->selectLast = ti->selectAnchor - 1;
    }
    if ((ti->selectFirst != oldFirst) || (ti->selectLast != oldLast) || (itemPtr != oldSelPtr)) {
        EventuallyRedrawItem(canvasPtr, itemPtr);
    }
}

/* ---------------------------------------------------------------------------------------- */
/* Picking and item bindings.                                                                */

/* The topmost visible, enabled item within close-enough of (x, y), or NULL. */
GV_LOCAL Gv_Item *CanvasFindClosest(GvCanvasRec *canvasPtr, double coords[2])
{
    double c = canvasPtr->closeEnough;
    // A square of the tolerance around the point. With a tolerance of 1 and the point at (100, 50)
    // it spans 99 to 101 and 49 to 51.
    int x1 = (int)(coords[0] - c), y1 = (int)(coords[1] - c);
    int x2 = (int)(coords[0] + c), y2 = (int)(coords[1] + c);
    Gv_Item *bestPtr = NULL;
    Gv_Item **candidates;
    // Asks the spatial index for items near the square. A negative count means no answer from the
    // index, and the loop below walks the whole display list instead.
    int numCandidates = GvCanvasGridCollect(canvasPtr, x1, y1, x2, y2, &candidates);
    int next = 0;
    for (Gv_Item *itemPtr = (numCandidates < 0) ? canvasPtr->firstItemPtr
                                                : (numCandidates > 0 ? candidates[0] : NULL);
         itemPtr != NULL;
         itemPtr = (numCandidates < 0) ? itemPtr->nextPtr
                                       : (++next < numCandidates ? candidates[next] : NULL)) {
        int state = GvItemState(canvasPtr, itemPtr);
        // Disabled items are passed over just like hidden ones, so an item beneath them can be
        // picked.
        if (state == GV_STATE_HIDDEN || state == GV_STATE_DISABLED) {
            continue;
        }
        // The cheap box test spares the exact distance computation of the type for items that
        // cannot be near enough.
        if ((itemPtr->x1 > x2) || (itemPtr->x2 < x1) || (itemPtr->y1 > y2) || (itemPtr->y2 < y1)) {
            continue;
        }
        if (itemPtr->typePtr->pointProc(canvasPtr, itemPtr, coords) <= c) {
            // No early exit: the items come bottom to top, so the last one that matches is the
            // topmost.
            bestPtr = itemPtr;
        }
    }
    return bestPtr;
}

/* Adds a tag to an item unless it has it already. */
GV_LOCAL void AddTag(Gv_Item *itemPtr, Gv_Uid tag)
{
    // Tags are interned strings, so comparing the pointers is enough.
    for (int i = 0; i < itemPtr->numTags; i++) {
        if (itemPtr->tagPtr[i] == tag) {
            return;
        }
    }
    // The array grows by five: an item starts with three slots inside itself, then moves to 8, 13
    // and so on in allocated memory.
    if (itemPtr->tagSpace == itemPtr->numTags) {
        itemPtr->tagSpace += 5;
        Gv_Uid *newTagPtr = (Gv_Uid *)Tcl_Alloc((unsigned)(itemPtr->tagSpace * sizeof(Gv_Uid)));
        memcpy(newTagPtr, itemPtr->tagPtr, (size_t)itemPtr->numTags * sizeof(Gv_Uid));
        // The first growth leaves the space built into the item, which must not be freed.
        if (itemPtr->tagPtr != itemPtr->staticTagSpace) {
            Tcl_Free((char *)itemPtr->tagPtr);
        }
        itemPtr->tagPtr = newTagPtr;
    }
    itemPtr->tagPtr[itemPtr->numTags++] = tag;
}

/* AddTag for the canvas: the tag index follows. */
GV_LOCAL void CanvasAddTag(GvCanvasRec *canvasPtr, Gv_Item *itemPtr, Gv_Uid tag)
{
    int before = itemPtr->numTags;
    AddTag(itemPtr, tag);
    // AddTag does not say whether it added anything; the count does. The index must hear only of
    // real additions, or it would list the item twice under one tag.
    if (itemPtr->numTags != before) {
        GvTagIndexAdd(canvasPtr, itemPtr, tag);
    }
}

/*
 * PickCurrentItem --
 *	Finds the item under the pointer of the event and, when it changed, sends leave to the
 *	old current item and enter to the new one, moving the "current" tag along. While a
 *	button is held the current item stays.
 */
GV_LOCAL void PickCurrentItem(GvCanvasRec *canvasPtr, XEvent *eventPtr)
{
    // Uses the button state that CanvasBindProc stored, which differs in places from the one in
    // the event: on a press the button is not counted yet, on a release no longer.
    int buttonDown =
        canvasPtr->state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask);
    if (!buttonDown) {
        // With all buttons up the grab is over, so the item change put off during the drag can now
        // be carried out below.
        canvasPtr->flags &= ~GV_CANVAS_LEFT_GRABBED_ITEM;
    }
    // The event is remembered so that a later repick, when items moved under a resting pointer,
    // can use the last known position. Those repicks pass pickEvent itself, which needs no
    // copying.
    if (eventPtr != &canvasPtr->pickEvent) {
        // Motion and release events are rewritten as an EnterNotify, since the saved event is
        // later sent to items as enter or leave. Reading a release through xmotion works because X
        // lays out the fields used here alike in both structures.
        if ((eventPtr->type == MotionNotify) || (eventPtr->type == ButtonRelease)) {
            XEvent *p = &canvasPtr->pickEvent;
            memset(p, 0, sizeof(XEvent));
            p->xcrossing.type = EnterNotify;
            p->xcrossing.serial = eventPtr->xmotion.serial;
            p->xcrossing.send_event = eventPtr->xmotion.send_event;
            p->xcrossing.display = eventPtr->xmotion.display;
            p->xcrossing.window = eventPtr->xmotion.window;
            p->xcrossing.root = eventPtr->xmotion.root;
            p->xcrossing.subwindow = None;
            p->xcrossing.time = eventPtr->xmotion.time;
            p->xcrossing.x = eventPtr->xmotion.x;
            p->xcrossing.y = eventPtr->xmotion.y;
            p->xcrossing.x_root = eventPtr->xmotion.x_root;
            p->xcrossing.y_root = eventPtr->xmotion.y_root;
            p->xcrossing.mode = NotifyNormal;
            p->xcrossing.detail = NotifyNonlinear;
            p->xcrossing.same_screen = eventPtr->xmotion.same_screen;
            p->xcrossing.focus = False;
            p->xcrossing.state = eventPtr->xmotion.state;
        } else {
            // Enter, leave and press events are kept as they come. A saved LeaveNotify matters: it
            // tells later picks that the pointer is outside the window.
            canvasPtr->pickEvent = *eventPtr;
        }
    }
    // A leave binding can process events and arrive here again. The new position was saved above,
    // but the item change under way is finished first.
    if (canvasPtr->flags & GV_CANVAS_REPICK_IN_PROGRESS) {
        return;
    }
    double coords[2];
    // Window coordinates plus the origin give the canvas position. The position is recomputed from
    // the saved event each time, so a scroll under a resting pointer leads to the right item.
    coords[0] = canvasPtr->pickEvent.xcrossing.x + canvasPtr->xOrigin;
    coords[1] = canvasPtr->pickEvent.xcrossing.y + canvasPtr->yOrigin;
    if (canvasPtr->pickEvent.type != LeaveNotify) {
        canvasPtr->newCurrentPtr = CanvasFindClosest(canvasPtr, coords);
    } else {
        // The pointer has left the window, so no item is under it, whatever the coordinates say.
        canvasPtr->newCurrentPtr = NULL;
    }
    // Same item as before and no postponed change: nothing to send. With the grabbed flag set the
    // function goes on, because the pointer has come back to the item it had left during the drag
    // and that item gets an enter again.
    if ((canvasPtr->newCurrentPtr == canvasPtr->currentItemPtr) &&
        !(canvasPtr->flags & GV_CANVAS_LEFT_GRABBED_ITEM)) {
        return;
    }
    /*
     * No leave while a button is held: the item that got the press keeps the pointer's events
     * until the release, and gets one leave then (not a second one at the release's pick).
     */
    if ((canvasPtr->newCurrentPtr != canvasPtr->currentItemPtr) &&
        (canvasPtr->currentItemPtr != NULL) && !buttonDown &&
        !(canvasPtr->flags & GV_CANVAS_LEFT_GRABBED_ITEM)) {
        // A copy is changed, so that the saved event keeps its type for later repicks.
        XEvent event = canvasPtr->pickEvent;
        event.type = LeaveNotify;
        event.xcrossing.detail = NotifyAncestor;
        canvasPtr->flags |= GV_CANVAS_REPICK_IN_PROGRESS;
        // Sent while the old item is still the current one and still carries the "current" tag,
        // since CanvasDoEvent delivers to currentItemPtr and to its tags.
        CanvasDoEvent(canvasPtr, &event);
        canvasPtr->flags &= ~GV_CANVAS_REPICK_IN_PROGRESS;
        /* The leave binding may have deleted the item or moved the pointer state along. */
        Gv_Item *itemPtr = canvasPtr->currentItemPtr;
        if ((itemPtr == canvasPtr->currentItemPtr) && !buttonDown && itemPtr != NULL) {
            Gv_Uid current = GvCanvasCurrentUid();
            // Takes the "current" tag off by moving the last tag into its place. The order of an
            // item's tags is therefore not fixed.
            for (int i = itemPtr->numTags - 1; i >= 0; i--) {
                if (itemPtr->tagPtr[i] == current) {
                    itemPtr->tagPtr[i] = itemPtr->tagPtr[itemPtr->numTags - 1];
                    itemPtr->numTags--;
                    break;
                }
            }
        }
    }
    // The pointer reached another item with a button held. The change is only noted here; the
    // release clears the flag and picks again, and then the leave and enter are sent.
    if ((canvasPtr->newCurrentPtr != canvasPtr->currentItemPtr) && buttonDown) {
        canvasPtr->flags |= GV_CANVAS_LEFT_GRABBED_ITEM;
        return;
    }
    canvasPtr->flags &= ~GV_CANVAS_LEFT_GRABBED_ITEM;
    // Read again from the record instead of kept from above: DeleteItem clears currentItemPtr and
    // newCurrentPtr when a leave binding deletes one of these items, so neither can point to freed
    // memory here.
    Gv_Item *prevItemPtr = canvasPtr->currentItemPtr;
    canvasPtr->currentItemPtr = canvasPtr->newCurrentPtr;
    // For items that look different under the pointer. The change of currentItemPtr comes first,
    // so that reconfiguring with no options derives the normal look. The redraw request before it
    // records the box that is still on the screen.
    if (prevItemPtr != NULL && prevItemPtr != canvasPtr->currentItemPtr &&
        (prevItemPtr->redrawFlags & GV_ITEM_STATE_DEPENDANT)) {
        EventuallyRedrawItem(canvasPtr, prevItemPtr);
        if (prevItemPtr->typePtr->configProc(canvasPtr->interp, canvasPtr, prevItemPtr, 0, NULL,
                                             GV_CFG_ARGV_ONLY) != TCL_OK) {
            Tcl_ResetResult(canvasPtr->interp);
        }
        GvCanvasGridUpdate(canvasPtr, prevItemPtr);
    }
    if (canvasPtr->currentItemPtr != NULL) {
        Gv_Item *itemPtr = canvasPtr->currentItemPtr;
        // Plain AddTag, so the tag index gets no notice of "current" from here; removing the tag
        // above does not tell it either.
        AddTag(itemPtr, GvCanvasCurrentUid());
        // The same step for the item that was entered: now that it is the current one, its type
        // picks the active look. It is skipped when the item was current all along.
        if ((itemPtr->redrawFlags & GV_ITEM_STATE_DEPENDANT) && itemPtr != prevItemPtr) {
            if (itemPtr->typePtr->configProc(canvasPtr->interp, canvasPtr, itemPtr, 0, NULL,
                                             GV_CFG_ARGV_ONLY) != TCL_OK) {
                Tcl_ResetResult(canvasPtr->interp);
            }
            EventuallyRedrawItem(canvasPtr, itemPtr);
        }
        // The enter goes out last. Its binding may delete the item or destroy the canvas, and
        // nothing after it uses either.
        XEvent event = canvasPtr->pickEvent;
        event.type = EnterNotify;
        event.xcrossing.detail = NotifyAncestor;
        CanvasDoEvent(canvasPtr, &event);
    }
}

/*
 * CanvasDoEvent --
 *	Runs the item bindings of an event: objects "all", the item's tags, the item itself and
 *	the matching binding expressions.
 */
GV_LOCAL void CanvasDoEvent(GvCanvasRec *canvasPtr, XEvent *eventPtr)
{
    // No binding was ever made on an item, or the canvas is going away. The table is created by
    // the first bind subcommand, so canvases without item bindings pay nothing per event.
    if (canvasPtr->bindingTable == NULL || canvasPtr->window == NULL) {
        return;
    }
    Gv_Item *itemPtr = canvasPtr->currentItemPtr;
    // Keys go to the item with the canvas's focus; pointer events and the rest go to the item
    // under the pointer.
    if ((eventPtr->type == KeyPress) || (eventPtr->type == KeyRelease)) {
        itemPtr = canvasPtr->textInfo.focusItemPtr;
    }
    if (itemPtr == NULL) {
        return;
    }
    int numExprs = 0;
    // Every expression with a binding is evaluated against this item, from its start. The outcome
    // is stored in the expression, so the second loop below needs no second evaluation.
    for (GvTagExpr *expr = canvasPtr->bindTagExprs; expr != NULL; expr = expr->next) {
        expr->index = 0;
        expr->match = GvTagSearchEvalExpr(expr, itemPtr);
        if (expr->match) {
            numExprs++;
        }
    }
    // Two more than tags and expressions: "all" and the item itself. An item with two tags and one
    // matching expression gives five objects, in the order all, first tag, second tag, item,
    // expression.
    int numObjects = itemPtr->numTags + numExprs + 2;
    // Enough for an item with at most one tag and no matching expression; anything larger is
    // allocated.
    ClientData staticObjects[3];
    ClientData *objectPtr =
        (numObjects <= 3) ? staticObjects
                          : (ClientData *)Tcl_Alloc((unsigned)(numObjects * sizeof(ClientData)));
    objectPtr[0] = (ClientData)GvCanvasAllUid();
    for (int i = itemPtr->numTags - 1; i >= 0; i--) {
        objectPtr[i + 1] = (ClientData)itemPtr->tagPtr[i];
    }
    // Bindings made by id are stored under the item pointer, those made by tag or expression under
    // the interned word; CanvasBind uses the same keys.
    objectPtr[itemPtr->numTags + 1] = (ClientData)itemPtr;
    int k = itemPtr->numTags + 2;
    for (GvTagExpr *expr = canvasPtr->bindTagExprs; expr != NULL; expr = expr->next) {
        if (expr->match) {
            objectPtr[k++] = (ClientData)expr->uid;
        }
    }
    // The scripts may delete the item or free its tags. The array is a copy of the pointers, and
    // the item is not used after this call.
    Gv_BindEvent(canvasPtr->bindingTable, eventPtr, canvasPtr->window, numObjects, objectPtr);
    if (objectPtr != staticObjects) {
        Tcl_Free((char *)objectPtr);
    }
}

/*
 * CanvasBindProc --
 *	Pointer, key and virtual events of the canvas window: keeps the pointer state, picks the
 *	current item and dispatches to item bindings. The canvas is held meanwhile, since a
 *	binding may destroy it.
 */
GV_LOCAL void CanvasBindProc(ClientData clientData, XEvent *eventPtr)
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    Tcl_Preserve(clientData);
    if ((eventPtr->type == ButtonPress) || (eventPtr->type == ButtonRelease)) {
        // Stays 0 for a button beyond the fifth, and the exclusive-or operations below then change
        // nothing.
        unsigned int mask = 0;
        switch (eventPtr->xbutton.button) {
        case Button1:
            mask = Button1Mask;
            break;
        case Button2:
            mask = Button2Mask;
            break;
        case Button3:
            mask = Button3Mask;
            break;
        case Button4:
            mask = Button4Mask;
            break;
        case Button5:
            mask = Button5Mask;
            break;
        }
        if (eventPtr->type == ButtonPress) {
            // X reports the state as it was before the press, so the pick still sees the button as
            // up and may change the current item. Only afterwards is the button added, which
            // freezes the item until the release, and the press goes to the item just picked.
            canvasPtr->state = eventPtr->xbutton.state;
            PickCurrentItem(canvasPtr, eventPtr);
            canvasPtr->state ^= mask;
            CanvasDoEvent(canvasPtr, eventPtr);
        } else {
            // The reverse order: the state still shows the button as down, so the release goes to
            // the item that got the press. Then the button is taken out and the pick may move on
            // to the item now under the pointer.
            canvasPtr->state = eventPtr->xbutton.state;
            CanvasDoEvent(canvasPtr, eventPtr);
            // The event itself is changed, because PickCurrentItem copies its state into the saved
            // event. For button 1 a state of 0x100 becomes 0.
            eventPtr->xbutton.state ^= mask;
            canvasPtr->state = eventPtr->xbutton.state;
            // The release binding may have destroyed the canvas; the record is still held, but
            // there is nothing left to pick.
            if (canvasPtr->window != NULL) {
                PickCurrentItem(canvasPtr, eventPtr);
            }
            // The second exclusive-or restores the event for any other handler that gets to see
            // it.
            eventPtr->xbutton.state ^= mask;
        }
    } else if ((eventPtr->type == EnterNotify) || (eventPtr->type == LeaveNotify)) {
        // Not passed to the bindings directly: crossing the window's edge matters to items only
        // through the leave and enter that the pick sends.
        canvasPtr->state = eventPtr->xcrossing.state;
        PickCurrentItem(canvasPtr, eventPtr);
    } else if (eventPtr->type == MotionNotify) {
        canvasPtr->state = eventPtr->xmotion.state;
        // Picks first, so that the motion is delivered to the item now under the pointer, after
        // its enter.
        PickCurrentItem(canvasPtr, eventPtr);
        CanvasDoEvent(canvasPtr, eventPtr);
    } else {
        // Key and virtual events leave the button state and the current item as they are.
        CanvasDoEvent(canvasPtr, eventPtr);
    }
    Tcl_Release(clientData);
}

/* ---------------------------------------------------------------------------------------- */
/* The widget command.                                                                       */

/* Subcommands, in lookup order. */
static const char *const canvasOptionStrings[] = {
    "addtag", "bbox",   "bind",     "canvasx",       "canvasy", "cget",  "configure",  "coords",
    "create", "dchars", "delete",   "dtag",          "find",    "focus", "gettags",    "icursor",
    "index",  "insert", "itemcget", "itemconfigure", "lower",   "move",  "postscript", "raise",
    "scale",  "scan",   "select",   "type",          "xview",   "yview", NULL};
// The order must match canvasOptionStrings entry by entry: the index found in that table is cast
// to this enumeration. A new subcommand has to go into both at the same place.
enum CanvasOption {
    CANV_ADDTAG,
    CANV_BBOX,
    CANV_BIND,
    CANV_CANVASX,
    CANV_CANVASY,
    CANV_CGET,
    CANV_CONFIGURE,
    CANV_COORDS,
    CANV_CREATE,
    CANV_DCHARS,
    CANV_DELETE,
    CANV_DTAG,
    CANV_FIND,
    CANV_FOCUS,
    CANV_GETTAGS,
    CANV_ICURSOR,
    CANV_INDEX,
    CANV_INSERT,
    CANV_ITEMCGET,
    CANV_ITEMCONFIGURE,
    CANV_LOWER,
    CANV_MOVE,
    CANV_POSTSCRIPT,
    CANV_RAISE,
    CANV_SCALE,
    CANV_SCAN,
    CANV_SELECT,
    CANV_TYPE,
    CANV_XVIEW,
    CANV_YVIEW
};

/* The state of one widget command invocation. */
typedef struct CmdState {
    // These four are borrowed from the caller and stay the same for the whole command.
    GvCanvasRec *canvasPtr;
    Tcl_Interp *interp;
    int objc;
    Tcl_Obj *const *objv;
    GvTagSearch *searchPtr; /* made by the first search, freed when the command returns */
} CmdState;

/* Loops over the items matching a tagOrId; stops the command on a bad expression. */
#define FOR_EVERY_ITEM(cs, tagObj, itemPtr)                                                        \
    if (GvTagSearchScan((cs)->canvasPtr, (tagObj), &(cs)->searchPtr) != TCL_OK) {                  \
        return TCL_ERROR;                                                                          \
    }                                                                                              \
    for (itemPtr = GvTagSearchFirst((cs)->searchPtr); itemPtr != NULL;                             \
         itemPtr = GvTagSearchNext((cs)->searchPtr))

/* The first item matching a tagOrId, or NULL (with TCL_ERROR in *codePtr on a bad tag). */
GV_LOCAL Gv_Item *FirstMatch(CmdState *cs, Tcl_Obj *tagObj, int *codePtr)
{
    *codePtr = TCL_OK;
    // Starts a new search in the command's one search record, so any search in progress through it
    // is over. Two searches cannot be interleaved within a command.
    if (GvTagSearchScan(cs->canvasPtr, tagObj, &cs->searchPtr) != TCL_OK) {
        *codePtr = TCL_ERROR;
        return NULL;
    }
    // NULL together with TCL_OK means that nothing matched; callers have to look at the code to
    // tell this from a bad expression.
    return GvTagSearchFirst(cs->searchPtr);
}

/* Converts objects to a NULL-terminated string array (Tcl_Alloc). */
GV_LOCAL const char **ObjsToStrings(int objc, Tcl_Obj *const objv[])
{
    // The strings still belong to the objects; the caller frees only the array and must not use it
    // after the objects are gone. A count of 0 gives an array with just the NULL.
    const char **argv = (const char **)Tcl_Alloc((unsigned)((objc + 1) * sizeof(char *)));
    for (int i = 0; i < objc; i++) {
        argv[i] = Tcl_GetString(objv[i]);
    }
    argv[objc] = NULL;
    return argv;
}

/* The configure procedure of a type, with strings for types without the object interface. */
GV_LOCAL int ItemConfigure(GvCanvasRec *canvasPtr, Tcl_Interp *interp, Gv_Item *itemPtr, int objc,
                           Tcl_Obj *const objv[], int flags)
{
    Gv_ItemType *typePtr = itemPtr->typePtr;
    // The GV_TYPE_OBJS flag tells how the type reads its arguments, as objects or as strings.
    if (typePtr->flags & GV_TYPE_OBJS) {
        return typePtr->configProc(interp, canvasPtr, itemPtr, objc, objv, flags);
    }
    const char **argv = ObjsToStrings(objc, objv);
    // The procedure type has one signature for both kinds, so the string array travels under the
    // object type and the type's own code casts it back. Passing it to a type with the flag set
    // would be read as objects.
    int code = typePtr->configProc(interp, canvasPtr, itemPtr, objc, (Tcl_Obj *const *)argv, flags);
    Tcl_Free((char *)argv);
    return code;
}

// Reads or sets an item's coordinates through its type: with no words the type reports them, with
// words it takes them. A type without a coordinate procedure gives an empty, successful result.
GV_LOCAL int ItemCoords(GvCanvasRec *canvasPtr, Tcl_Interp *interp, Gv_Item *itemPtr, int objc,
                        Tcl_Obj *const objv[])
{
    Gv_ItemType *typePtr = itemPtr->typePtr;
    if (typePtr->coordProc == NULL) {
        return TCL_OK;
    }
    if (typePtr->flags & GV_TYPE_OBJS) {
        return typePtr->coordProc(interp, canvasPtr, itemPtr, objc, objv);
    }
    // The same string conversion as in ItemConfigure, for types that do not take objects.
    const char **argv = ObjsToStrings(objc, objv);
    int code = typePtr->coordProc(interp, canvasPtr, itemPtr, objc, (Tcl_Obj *const *)argv);
    Tcl_Free((char *)argv);
    return code;
}

/* Appends an item id to a list object. */
GV_LOCAL void AppendId(Tcl_Obj *listObj, Gv_Item *itemPtr)
{
    // The list must not be shared. No interpreter is passed, as appending to a fresh list has no
    // error to report.
    Tcl_ListObjAppendElement(NULL, listObj, Tcl_NewIntObj(itemPtr->id));
}

/* The closest form of the search commands; appends to or tags what it selects. */
GV_LOCAL int FindClosest(CmdState *cs, Tcl_Obj *const objv[], int n, Gv_Uid uid, Tcl_Obj *resultObj)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Tcl_Interp *interp = cs->interp;
    double coords[2], halo = 0.0;
    // The caller passes the words after "closest", so objv[0] and objv[1] are the point and n
    // counts from x on.
    if (Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[0], &coords[0]) != TCL_OK ||
        Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[1], &coords[1]) != TCL_OK) {
        return TCL_ERROR;
    }
    if (n > 2) {
        if (Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[2], &halo) != TCL_OK) {
            return TCL_ERROR;
        }
        // A negative halo would make items seem farther away than they are.
        if (halo < 0.0) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "can't have negative halo value \"", Tcl_GetString(objv[2]),
                             "\"", (char *)NULL);
            return TCL_ERROR;
        }
    }
    // Without a start word the search circles from the bottom item. A start tag that matches
    // nothing is treated the same way, without an error.
    Gv_Item *startPtr = canvasPtr->firstItemPtr;
    if (n > 3) {
        int code;
        Gv_Item *itemPtr = FirstMatch(cs, objv[3], &code);
        if (code != TCL_OK) {
            return TCL_ERROR;
        }
        if (itemPtr != NULL) {
            startPtr = itemPtr;
        }
    }
    Gv_Item *itemPtr = startPtr;
    // Looks for the first visible item from the start upwards, to have a distance to beat. If
    // there is none up to the top, the result is empty but successful.
    while (itemPtr != NULL && ItemHidden(canvasPtr, itemPtr)) {
        itemPtr = itemPtr->nextPtr;
    }
    if (itemPtr == NULL) {
        return TCL_OK;
    }
    /*
     * Distances are compared for ties: keep them in memory (volatile), so that one in an
     * extended-precision register does not beat an equal one that was stored.
     */
    Gv_Item *closestPtr = itemPtr;
    // The halo makes every item larger: with a halo of 5 an item 3 away counts as distance 0, the
    // same as one right under the point, and ties are settled by position.
    volatile double closestDist = itemPtr->typePtr->pointProc(canvasPtr, itemPtr, coords) - halo;
    if (closestDist < 0.0) {
        closestDist = 0.0;
    }
    // Each better item shrinks the box, and the walk goes on from that item. With the point at x
    // 100, a distance of 10 and no halo, the box runs from 89 to 111; an item wholly outside it
    // cannot be nearer.
    for (;;) {
        int x1 = (int)(coords[0] - closestDist - halo - 1);
        int y1 = (int)(coords[1] - closestDist - halo - 1);
        int x2 = (int)(coords[0] + closestDist + halo + 1);
        int y2 = (int)(coords[1] + closestDist + halo + 1);
        Gv_Item *walkPtr = closestPtr;
        int restarted = 0;
        for (;;) {
            walkPtr = walkPtr->nextPtr;
            // The walk is a circle: past the top it goes on at the bottom, so items below the
            // start are tried as well.
            if (walkPtr == NULL) {
                walkPtr = canvasPtr->firstItemPtr;
            }
            // Back at the start: every other item was compared or ruled out, so the best one so
            // far is the answer.
            if (walkPtr == startPtr) {
                goto found;
            }
            // Hidden items and those outside the box are passed over without asking their type for
            // the exact distance. The test for the end of the circle comes before this one, so a
            // hidden start item still ends the walk.
            if (ItemHidden(canvasPtr, walkPtr) || walkPtr->x1 >= x2 || walkPtr->x2 <= x1 ||
                walkPtr->y1 >= y2 || walkPtr->y2 <= y1) {
                continue;
            }
            volatile double newDist =
                walkPtr->typePtr->pointProc(canvasPtr, walkPtr, coords) - halo;
            if (newDist < 0.0) {
                newDist = 0.0;
            }
            // Equal distances replace the earlier find, so the last one on the circle wins. From
            // the bottom item this is the topmost of several overlapping items; with a start item
            // it is the nearest one below the start, which lets a script step down through a
            // stack.
            if (newDist <= closestDist) {
                closestDist = newDist;
                closestPtr = walkPtr;
                restarted = 1;
                break;
            }
        }
        if (!restarted) {
            break;
        }
    }
found:
    if (uid != NULL) {
        CanvasAddTag(canvasPtr, closestPtr, uid);
    } else {
        AppendId(resultObj, closestPtr);
    }
    return TCL_OK;
}

/*
 * FindItems --
 *	The search forms of find and addtag over objv[first..]: tags (uid non-NULL) or lists the
 *	selected items.
 */
GV_LOCAL int FindItems(CmdState *cs, int first, Gv_Uid uid)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Tcl_Interp *interp = cs->interp;
    int objc = cs->objc;
    Tcl_Obj *const *objv = cs->objv;
    static const char *const searchStrings[] = {"above",    "all",         "below",   "closest",
                                                "enclosed", "overlapping", "withtag", NULL};
    // In the order of searchStrings, as the index found there is used in the switch.
    enum {
        SEARCH_ABOVE,
        SEARCH_ALL,
        SEARCH_BELOW,
        SEARCH_CLOSEST,
        SEARCH_ENCLOSED,
        SEARCH_OVERLAPPING,
        SEARCH_WITHTAG
    };
    int index;
    // A wrong search word returns before the result list exists, so there is nothing to release
    // yet; later failures set code and leave through the end of the function.
    if (Tcl_GetIndexFromObj(interp, objv[first], searchStrings, "search command", 0, &index) !=
        TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Obj *resultObj = Tcl_NewListObj(0, NULL);
    // Holds the list for the length of the function. It is released at the end whether it became
    // the result, stayed unused because of tagging, or an error came up.
    Tcl_IncrRefCount(resultObj);
    int code = TCL_OK;
    Gv_Item *itemPtr;
    // The one place where find and addtag differ: a non-NULL uid tags the item, otherwise its id
    // is added to the list.
    auto take = [&](Gv_Item *p) {
        if (uid != NULL) {
            CanvasAddTag(canvasPtr, p, uid);
        } else {
            AppendId(resultObj, p);
        }
    };
    switch (index) {
    case SEARCH_ABOVE: {
        if (objc != first + 2) {
            Tcl_WrongNumArgs(interp, first + 1, objv, "tagOrId");
            code = TCL_ERROR;
            break;
        }
        // The search runs bottom to top, so the last match is the highest one. The answer is the
        // item directly above it, or nothing if it is the topmost.
        Gv_Item *lastPtr = NULL;
        if (GvTagSearchScan(canvasPtr, objv[first + 1], &cs->searchPtr) != TCL_OK) {
            code = TCL_ERROR;
            break;
        }
        for (itemPtr = GvTagSearchFirst(cs->searchPtr); itemPtr != NULL;
             itemPtr = GvTagSearchNext(cs->searchPtr)) {
            lastPtr = itemPtr;
        }
        if (lastPtr != NULL && lastPtr->nextPtr != NULL) {
            take(lastPtr->nextPtr);
        }
        break;
    }
    case SEARCH_ALL:
        if (objc != first + 1) {
            Tcl_WrongNumArgs(interp, first + 1, objv, NULL);
            code = TCL_ERROR;
            break;
        }
        // Goes through the whole display list from bottom to top; hidden items are included,
        // unlike in the area searches.
        for (itemPtr = canvasPtr->firstItemPtr; itemPtr != NULL; itemPtr = itemPtr->nextPtr) {
            take(itemPtr);
        }
        break;
    case SEARCH_BELOW: {
        if (objc != first + 2) {
            Tcl_WrongNumArgs(interp, first + 1, objv, "tagOrId");
            code = TCL_ERROR;
            break;
        }
        int c2;
        itemPtr = FirstMatch(cs, objv[first + 1], &c2);
        if (c2 != TCL_OK) {
            code = TCL_ERROR;
            break;
        }
        // The first match is the lowest one; the item directly beneath it is the answer, or
        // nothing at the bottom.
        if (itemPtr != NULL && itemPtr->prevPtr != NULL) {
            take(itemPtr->prevPtr);
        }
        break;
    }
    case SEARCH_CLOSEST:
        if ((objc < first + 3) || (objc > first + 5)) {
            Tcl_WrongNumArgs(interp, first + 1, objv, "x y ?halo? ?start?");
            code = TCL_ERROR;
            break;
        }
        // Shifts the words so that x comes first, and counts only those from x on.
        code = FindClosest(cs, objv + first + 1, objc - first - 1, uid, resultObj);
        break;
    case SEARCH_ENCLOSED:
    case SEARCH_OVERLAPPING: {
        if (objc != first + 5) {
            Tcl_WrongNumArgs(interp, first + 1, objv, "x1 y1 x2 y2");
            code = TCL_ERROR;
            break;
        }
        double rect[4];
        for (int i = 0; i < 4; i++) {
            if (Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[first + 1 + i], &rect[i]) !=
                TCL_OK) {
                code = TCL_ERROR;
                break;
            }
        }
        // The break inside the loop leaves only the loop, so the failure has to be tested again in
        // order to leave the case.
        if (code != TCL_OK) {
            break;
        }
        // The corners may be given in any order; areaProc gets them as left, top, right, bottom.
        if (rect[0] > rect[2]) {
            double t = rect[0];
            rect[0] = rect[2];
            rect[2] = t;
        }
        if (rect[1] > rect[3]) {
            double t = rect[1];
            rect[1] = rect[3];
            rect[3] = t;
        }
        // A box one pixel larger on each side for the quick test: a rectangle from 10 to 50 gives
        // 9 to 51. It only rules items out; the exact decision is left to the type.
        int x1 = (int)(rect[0] - 1.0), y1 = (int)(rect[1] - 1.0);
        int x2 = (int)(rect[2] + 1.0), y2 = (int)(rect[3] + 1.0);
        // Smallest areaProc answer that counts: 1 when the item must lie wholly inside, 0 when
        // touching the rectangle is enough.
        int need = (index == SEARCH_ENCLOSED) ? 1 : 0;
        Gv_Item **candidates;
        // As in the other area searches, a negative count means that the whole display list is
        // walked.
        int numCandidates = GvCanvasGridCollect(canvasPtr, x1, y1, x2, y2, &candidates);
        int next = 0;
        for (itemPtr = (numCandidates < 0) ? canvasPtr->firstItemPtr
                                           : (numCandidates > 0 ? candidates[0] : NULL);
             itemPtr != NULL;
             itemPtr = (numCandidates < 0) ? itemPtr->nextPtr
                                           : (++next < numCandidates ? candidates[next] : NULL)) {
            if (ItemHidden(canvasPtr, itemPtr)) {
                continue;
            }
            if ((itemPtr->x1 >= x2) || (itemPtr->x2 <= x1) || (itemPtr->y1 >= y2) ||
                (itemPtr->y2 <= y1)) {
                continue;
            }
            if (itemPtr->typePtr->areaProc(canvasPtr, itemPtr, rect) >= need) {
                take(itemPtr);
            }
        }
        break;
    }
    case SEARCH_WITHTAG:
        if (objc != first + 2) {
            Tcl_WrongNumArgs(interp, first + 1, objv, "tagOrId");
            code = TCL_ERROR;
            break;
        }
        if (GvTagSearchScan(canvasPtr, objv[first + 1], &cs->searchPtr) != TCL_OK) {
            code = TCL_ERROR;
            break;
        }
        for (itemPtr = GvTagSearchFirst(cs->searchPtr); itemPtr != NULL;
             itemPtr = GvTagSearchNext(cs->searchPtr)) {
            take(itemPtr);
        }
        break;
    }
    // Tagging leaves the result empty; only the listing form hands the ids back.
    if (code == TCL_OK && uid == NULL) {
        Tcl_SetObjResult(interp, resultObj);
    }
    Tcl_DecrRefCount(resultObj);
    return code;
}

/* Deletes one item: bindings, type resources, tags, id entry, list links. */
GV_LOCAL void DeleteItem(GvCanvasRec *canvasPtr, Gv_Item *itemPtr)
{
    // Comes first, while the item still has its box and its type. It may also file the item in the
    // spatial index and put it on the pending list, so both removals have to follow it.
    EventuallyRedrawItem(canvasPtr, itemPtr);
    if (canvasPtr->bindingTable != NULL) {
        // The item pointer is a key in the binding table; without this, a later item allocated at
        // the same address would inherit the bindings.
        Gv_DeleteAllBindings(canvasPtr->bindingTable, (ClientData)itemPtr);
    }
    GvCanvasGridRemove(canvasPtr, itemPtr);
    GvTagIndexForgetItem(canvasPtr, itemPtr);
    // Only flagged items can be listed. The last entry takes the free place, since the order does
    // not matter. After an overflow the list is empty, and unlinking the item below is enough to
    // hide it from the walk.
    if (itemPtr->redrawFlags & GV_ITEM_NEEDS_REDRAW) {
        for (int i = 0; i < canvasPtr->numPending; i++) {
            if (canvasPtr->pendingItems[i] == itemPtr) {
                canvasPtr->pendingItems[i] = canvasPtr->pendingItems[--canvasPtr->numPending];
                break;
            }
        }
    }
    // Releases what the type allocated for the item; the common part, tags and memory, is freed
    // here. The item has to be intact up to this point.
    itemPtr->typePtr->deleteProc(canvasPtr, itemPtr, canvasPtr->display);
    if (itemPtr->tagPtr != itemPtr->staticTagSpace) {
        Tcl_Free((char *)itemPtr->tagPtr);
    }
    // The id is looked up rather than remembered, and afterwards a search for it finds nothing;
    // the number is not given out again.
    Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(&canvasPtr->idTable, (char *)(intptr_t)itemPtr->id);
    if (entryPtr != NULL) {
        Tcl_DeleteHashEntry(entryPtr);
    }
    // The neighbours are joined first, then the ends of the list are corrected if the item was one
    // of them. For a lone item both ends become NULL.
    if (itemPtr->nextPtr != NULL) {
        itemPtr->nextPtr->prevPtr = itemPtr->prevPtr;
    }
    if (itemPtr->prevPtr != NULL) {
        itemPtr->prevPtr->nextPtr = itemPtr->nextPtr;
    }
    if (canvasPtr->firstItemPtr == itemPtr) {
        canvasPtr->firstItemPtr = itemPtr->nextPtr;
    }
    if (canvasPtr->lastItemPtr == itemPtr) {
        canvasPtr->lastItemPtr = itemPtr->prevPtr;
    }
    // No leave is sent to a deleted item. The repick in the next display pass finds what lies
    // under the pointer now and sends that item its enter.
    if (canvasPtr->currentItemPtr == itemPtr) {
        canvasPtr->currentItemPtr = NULL;
        canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
    }
    // Matters when a leave binding deletes the item that was about to be entered: PickCurrentItem
    // reads this field again after the binding and then enters nothing.
    if (canvasPtr->newCurrentPtr == itemPtr) {
        canvasPtr->newCurrentPtr = NULL;
        canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
    }
    // The focus, the selection and the anchor each may name this item, independently of one
    // another; any left behind would point to freed memory.
    if (canvasPtr->textInfo.focusItemPtr == itemPtr) {
        canvasPtr->textInfo.focusItemPtr = NULL;
    }
    if (canvasPtr->textInfo.selItemPtr == itemPtr) {
        canvasPtr->textInfo.selItemPtr = NULL;
    }
    if (canvasPtr->textInfo.anchorItemPtr == itemPtr) {
        canvasPtr->textInfo.anchorItemPtr = NULL;
    }
    if ((canvasPtr->hotPtr == itemPtr) || (canvasPtr->hotPrevPtr == itemPtr)) {
        canvasPtr->hotPtr = NULL;
    }
    // The last step, after every list, table and field checked above has let go of the item.
    Tcl_Free((char *)itemPtr);
}

/*
 * RelinkItems --
 *	Moves every item matching tagObj (in order) to just after prevPtr (NULL: the bottom).
 */
GV_LOCAL int RelinkItems(CmdState *cs, Tcl_Obj *tagObj, Gv_Item *prevPtr)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Gv_Item *firstMovePtr = NULL, *lastMovePtr = NULL;
    Gv_Item *itemPtr;
    // The matches are cut out one by one and strung together in the order found, then put back as
    // one piece. They therefore keep their order among themselves.
    FOR_EVERY_ITEM(cs, tagObj, itemPtr)
    {
        // The target itself is being moved, so the place is described by the item before it. In a
        // list A B C, raising A and C above C makes the target B, and the result is B A C.
        if (itemPtr == prevPtr) {
            prevPtr = prevPtr->prevPtr;
        }
        // The item was the bottom one; its successor becomes the new head of the list.
        if (itemPtr->prevPtr == NULL) {
            if (itemPtr->nextPtr != NULL) {
                itemPtr->nextPtr->prevPtr = NULL;
            }
            canvasPtr->firstItemPtr = itemPtr->nextPtr;
        } else {
            if (itemPtr->nextPtr != NULL) {
                itemPtr->nextPtr->prevPtr = itemPtr->prevPtr;
            }
            itemPtr->prevPtr->nextPtr = itemPtr->nextPtr;
        }
        if (canvasPtr->lastItemPtr == itemPtr) {
            canvasPtr->lastItemPtr = itemPtr->prevPtr;
        }
        // The item's nextPtr keeps its old value until the next match is chained behind it or the
        // piece is put back, so the search can still go on from it.
        if (firstMovePtr == NULL) {
            itemPtr->prevPtr = NULL;
            firstMovePtr = itemPtr;
        } else {
            itemPtr->prevPtr = lastMovePtr;
            lastMovePtr->nextPtr = itemPtr;
        }
        lastMovePtr = itemPtr;
        // The box does not change, but what covers it does, so the area is repainted.
        EventuallyRedrawItem(canvasPtr, itemPtr);
        canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
    }
    if (firstMovePtr == NULL) {
        return TCL_OK;
    }
    // Put at the bottom: the old head follows the last moved item. If all items were moved, the
    // head is NULL and the piece becomes the whole list.
    if (prevPtr == NULL) {
        if (canvasPtr->firstItemPtr != NULL) {
            canvasPtr->firstItemPtr->prevPtr = lastMovePtr;
        }
        lastMovePtr->nextPtr = canvasPtr->firstItemPtr;
        canvasPtr->firstItemPtr = firstMovePtr;
    } else {
        if (prevPtr->nextPtr != NULL) {
            prevPtr->nextPtr->prevPtr = lastMovePtr;
        }
        lastMovePtr->nextPtr = prevPtr->nextPtr;
        firstMovePtr->prevPtr = prevPtr;
        prevPtr->nextPtr = firstMovePtr;
    }
    // The piece was added at the top, so its last item is the new tail. This also holds when all
    // items were moved, as both pointers are NULL then.
    if (canvasPtr->lastItemPtr == prevPtr) {
        canvasPtr->lastItemPtr = lastMovePtr;
    }
    // The order numbers given at creation no longer agree with the list, so they are handed out
    // again after the links are final.
    GvCanvasRenumber(canvasPtr);
    return TCL_OK;
}

/* Grid alignment for canvasx/canvasy. */
GV_LOCAL double GridAlign(double coord, double spacing)
{
    // No spacing given, or none that makes sense: the coordinate passes through, and the division
    // below is avoided.
    if (spacing <= 0.0) {
        return coord;
    }
    // Negative values are rounded by their absolute value, so the grid is symmetrical about 0.
    // With spacing 5, 12 gives 10 and 13 gives 15; -13 gives -15.
    if (coord < 0) {
        return -((int)((-coord) / spacing + 0.5)) * spacing;
    }
    return ((int)(coord / spacing + 0.5)) * spacing;
}

/* The item-binding subcommand. */
GV_LOCAL int CanvasBind(CmdState *cs)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Tcl_Interp *interp = cs->interp;
    int objc = cs->objc;
    Tcl_Obj *const *objv = cs->objv;
    if ((objc < 3) || (objc > 5)) {
        Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?sequence? ?command?");
        return TCL_ERROR;
    }
    // The key under which the binding is stored. CanvasDoEvent offers the same keys: the item
    // pointer for an id, the interned word for a tag or an expression.
    ClientData object = NULL;
    if (GvTagSearchScan(canvasPtr, objv[2], &cs->searchPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    GvTagSearch *searchPtr = cs->searchPtr;
    if (searchPtr->type == GV_SEARCH_ID) {
        Gv_Item *itemPtr = GvTagSearchFirst(searchPtr);
        // An id must name an existing item, because its address is the key. A tag needs no item
        // yet; items that get it later are covered by the binding.
        if (itemPtr == NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "item \"", Tcl_GetString(objv[2]), "\" doesn't exist",
                             (char *)NULL);
            return TCL_ERROR;
        }
        object = (ClientData)itemPtr;
    } else {
        object = (ClientData)Gv_GetUid(Tcl_GetString(objv[2]));
    }
    // Created at the first use, even for a mere query. While it is NULL, CanvasDoEvent returns at
    // once.
    if (canvasPtr->bindingTable == NULL) {
        canvasPtr->bindingTable = Gv_CreateBindingTable(interp);
    }
    if (objc == 5) {
        const char *script = Tcl_GetString(objv[4]);
        const char *sequence = Tcl_GetString(objv[3]);
        // Binding an empty script removes the binding.
        if (script[0] == '\0') {
            return Gv_DeleteBinding(interp, canvasPtr->bindingTable, object, sequence);
        }
        // An expression is matched at event time, not now, so its compiled form has to outlive
        // this command.
        if (searchPtr->type == GV_SEARCH_EXPR) {
            GvTagExpr *expr;
            for (expr = canvasPtr->bindTagExprs; expr != NULL; expr = expr->next) {
                // Interned words again: equal expressions share one pointer. If it is already
                // kept, the search's own copy stays with the search and is freed with it.
                if (expr->uid == searchPtr->expr->uid) {
                    break;
                }
            }
            if (expr == NULL) {
                /* Keep the compiled expression: the search gets a fresh one next time. */
                expr = searchPtr->expr;
                // The expression now belongs to the canvas. Without clearing the field,
                // GvTagSearchDestroy would free it at the end of the command and the list would
                // hold a dangling pointer.
                searchPtr->expr = NULL;
                expr->next = canvasPtr->bindTagExprs;
                canvasPtr->bindTagExprs = expr;
            }
        }
        // A leading plus adds the script to an existing binding instead of replacing it; the sign
        // itself is not part of the script.
        int append = 0;
        if (script[0] == '+') {
            script++;
            append = 1;
        }
        unsigned long mask =
            Gv_CreateBinding(interp, canvasPtr->bindingTable, object, sequence, script, append);
        // A mask of 0 means that the sequence could not be parsed, with the message already in the
        // interpreter.
        if (mask == 0) {
            return TCL_ERROR;
        }
        // Only events that CanvasBindProc receives make sense on items; a sequence such as Expose
        // would never fire. The mask is known only after the binding was made, so the binding is
        // taken back here.
        if (mask & ~(unsigned long)(KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                    ButtonReleaseMask | EnterWindowMask | LeaveWindowMask |
                                    PointerMotionMask | Button1MotionMask | Button2MotionMask |
                                    Button3MotionMask | Button4MotionMask | Button5MotionMask |
                                    ButtonMotionMask | GV_VIRTUAL_EVENT_MASK)) {
            Gv_DeleteBinding(interp, canvasPtr->bindingTable, object, sequence);
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "requested illegal events; ",
                             "only key, button, motion, enter, leave, and virtual ",
                             "events may be used", (char *)NULL);
            return TCL_ERROR;
        }
        return TCL_OK;
    }
    if (objc == 4) {
        const char *command =
            Gv_GetBinding(interp, canvasPtr->bindingTable, object, Tcl_GetString(objv[3]));
        // NULL has two meanings, told apart by the interpreter's result: a message means a bad
        // sequence, an empty result means that nothing is bound, which is no error.
        if (command == NULL) {
            const char *string = Tcl_GetStringResult(interp);
            if (string[0] != '\0') {
                return TCL_ERROR;
            }
            Tcl_ResetResult(interp);
            return TCL_OK;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(command, -1));
        return TCL_OK;
    }
    // With only a tag or id, the result is the list of sequences bound to it.
    Gv_GetAllBindings(interp, canvasPtr->bindingTable, object);
    return TCL_OK;
}

/* The create subcommand. */
GV_LOCAL int CanvasCreate(CmdState *cs)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Tcl_Interp *interp = cs->interp;
    int objc = cs->objc;
    Tcl_Obj *const *objv = cs->objv;
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "type ?arg arg ...?");
        return TCL_ERROR;
    }
    int length;
    const char *arg = Tcl_GetStringFromObj(objv[2], &length);
    Gv_ItemType *matchPtr = NULL;
    // Any unambiguous beginning of a type name is accepted. With types called "line" and "list",
    // "lin" would do while "li" would match both and fail. Testing the first character also rules
    // out an empty word, which strncmp with length 0 would match with every type.
    for (Gv_ItemType *typePtr = typeList; typePtr != NULL; typePtr = typePtr->nextPtr) {
        if ((arg[0] == typePtr->name[0]) && (strncmp(arg, typePtr->name, (size_t)length) == 0)) {
            if (matchPtr != NULL) {
                matchPtr = NULL;
                goto badType;
            }
            matchPtr = typePtr;
        }
    }
    if (matchPtr == NULL) {
    badType:
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "unknown or ambiguous item type \"", arg, "\"", (char *)NULL);
        return TCL_ERROR;
    }
    Gv_ItemType *typePtr = matchPtr;
    // The type gives the size of its full record, which begins with the common Gv_Item part; the
    // memory past that part belongs to the type.
    Gv_Item *itemPtr = (Gv_Item *)Tcl_Alloc((unsigned)typePtr->itemSize);
    memset(itemPtr, 0, (size_t)typePtr->itemSize);
    // Taken before the type parses its arguments, so a failed create uses up a number and leaves a
    // gap in the ids.
    itemPtr->id = canvasPtr->nextId++;
    // Three tags fit into the item itself. AddTag tells the two kinds of storage apart by
    // comparing with this address, so the item must not be moved in memory.
    itemPtr->tagPtr = itemPtr->staticTagSpace;
    itemPtr->tagSpace = 3;
    itemPtr->numTags = 0;
    itemPtr->typePtr = typePtr;
    // Unset, so the item follows the canvas's -state until it is given a state of its own.
    itemPtr->state = GV_STATE_NULL;
    itemPtr->redrawFlags = 0;
    int code;
    // The type gets the words after its name, coordinates and options together, as objects or as
    // strings according to its flag.
    if (typePtr->flags & GV_TYPE_OBJS) {
        code = typePtr->createProc(interp, canvasPtr, itemPtr, objc - 3, objv + 3);
    } else {
        const char **argv = ObjsToStrings(objc - 3, objv + 3);
        code = typePtr->createProc(interp, canvasPtr, itemPtr, objc - 3, (Tcl_Obj *const *)argv);
        Tcl_Free((char *)argv);
    }
    // The item is not yet in the list, the id table or the indexes, so freeing its tags and memory
    // is enough to undo the creation.
    if (code != TCL_OK) {
        if (itemPtr->tagPtr != itemPtr->staticTagSpace) {
            Tcl_Free((char *)itemPtr->tagPtr);
        }
        Tcl_Free((char *)itemPtr);
        return TCL_ERROR;
    }
    int isNew;
    Tcl_HashEntry *entryPtr =
        Tcl_CreateHashEntry(&canvasPtr->idTable, (char *)(intptr_t)itemPtr->id, &isNew);
    Tcl_SetHashValue(entryPtr, itemPtr);
    // New items go to the top of the display list.
    itemPtr->prevPtr = canvasPtr->lastItemPtr;
    // Remembers the newest item and its predecessor, since scripts often address an item right
    // after creating it. DeleteItem resets hotPtr when either of the two goes.
    canvasPtr->hotPtr = itemPtr;
    canvasPtr->hotPrevPtr = canvasPtr->lastItemPtr;
    if (canvasPtr->lastItemPtr == NULL) {
        canvasPtr->firstItemPtr = itemPtr;
    } else {
        canvasPtr->lastItemPtr->nextPtr = itemPtr;
    }
    itemPtr->nextPtr = NULL;
    canvasPtr->lastItemPtr = itemPtr;
    // Order numbers rise along the list in steps of 16: 0, 16, 32. Near the top of the int range
    // the whole list is numbered afresh; the new item is already linked by then, so it is
    // included.
    if (itemPtr->prevPtr == NULL) {
        itemPtr->order = 0;
    } else if (itemPtr->prevPtr->order > INT_MAX - 32) {
        GvCanvasRenumber(canvasPtr);
    } else {
        itemPtr->order = itemPtr->prevPtr->order + 16;
    }
    // First above last makes an empty range of cells, so the item counts as not filed when the
    // index update below looks at it.
    itemPtr->cellX1 = 1;
    itemPtr->cellX2 = 0;
    GvCanvasGridUpdate(canvasPtr, itemPtr);
    // The type may have given the item tags while it parsed a -tags option; the tag index learns
    // of them here.
    GvTagIndexAddItem(canvasPtr, itemPtr);
    // The item is marked and listed by hand, so that EventuallyRedrawItem does not add its box
    // now: nothing is on the screen yet, and the display pass adds the final box. An item moved
    // right after its creation is thus painted in one place only.
    itemPtr->redrawFlags |= GV_ITEM_NEEDS_REDRAW;
    AddPending(canvasPtr, itemPtr);
    EventuallyRedrawItem(canvasPtr, itemPtr);
    // The new item may lie right under a resting pointer.
    canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
    Tcl_SetObjResult(interp, Tcl_NewIntObj(itemPtr->id));
    return TCL_OK;
}

/* The xview and yview subcommands. */
GV_LOCAL int CanvasView(CmdState *cs, int vertical)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Tcl_Interp *interp = cs->interp;
    int objc = cs->objc;
    Tcl_Obj *const *objv = cs->objv;
    Gv_Window gvwin = canvasPtr->window;
    int inset = canvasPtr->inset;
    // One function serves both axes; the values of the chosen axis are picked here and the
    // arithmetic below does not know which it is.
    int size = vertical ? Gv_Height(gvwin) : Gv_Width(gvwin);
    int origin = vertical ? canvasPtr->yOrigin : canvasPtr->xOrigin;
    int r1 = vertical ? canvasPtr->scrollY1 : canvasPtr->scrollX1;
    int r2 = vertical ? canvasPtr->scrollY2 : canvasPtr->scrollX2;
    int increment = vertical ? canvasPtr->yScrollIncrement : canvasPtr->xScrollIncrement;
    // Without further words the command reports the two fractions, the same that the scroll
    // commands get.
    if (objc == 2) {
        Tcl_SetObjResult(interp, ScrollFractions(origin + inset, origin + size - inset, r1, r2));
        return TCL_OK;
    }
    double fraction;
    int count;
    const char **argv = ObjsToStrings(objc, objv);
    int type = Gv_GetScrollInfo(interp, objc, argv, &fraction, &count);
    Tcl_Free((char *)argv);
    int newOrigin = origin;
    switch (type) {
    case GV_SCROLL_ERROR:
        return TCL_ERROR;
    case GV_SCROLL_MOVETO:
        // Places the visible edge at the given fraction of the region. With a region from 0 to
        // 400, an inset of 2 and a fraction of 0.25 the origin becomes 98, so the edge lies at
        // 100.
        newOrigin = r1 - inset + (int)(fraction * (r2 - r1) + 0.5);
        break;
    case GV_SCROLL_PAGES:
        // A page is nine tenths of the visible size, so some of the old view stays in sight. For a
        // window of 204 with an inset of 2 that is 180 pixels; a negative count scrolls back.
        newOrigin = (int)(origin + count * .9 * (size - 2 * inset));
        break;
    case GV_SCROLL_UNITS:
        // A unit is the scroll increment if one is set, otherwise a tenth of the visible size: 20
        // pixels in the window of 204.
        if (increment > 0) {
            newOrigin = origin + count * increment;
        } else {
            newOrigin = (int)(origin + count * .1 * (size - 2 * inset));
        }
        break;
    }
    // The other axis is passed unchanged. Alignment and confining happen in CanvasSetOrigin, so
    // the value here may lie outside the region.
    if (vertical) {
        CanvasSetOrigin(canvasPtr, canvasPtr->xOrigin, newOrigin);
    } else {
        CanvasSetOrigin(canvasPtr, newOrigin, canvasPtr->yOrigin);
    }
    return TCL_OK;
}

/* The character redraw rule of dchars and insert: old and new boxes, unless the type did. */
GV_LOCAL void RedrawAfterChars(GvCanvasRec *canvasPtr, Gv_Item *itemPtr, int x1, int y1, int x2,
                               int y2)
{
    // The text of the item is already changed at this point, so the old box comes from the caller,
    // who saved it beforehand; the new one is read from the item. A type that asked for its own
    // smaller redraw sets the flag and both are skipped.
    if (!(itemPtr->redrawFlags & GV_ITEM_DONT_REDRAW)) {
        Gv_CanvasEventuallyRedraw(canvasPtr, x1, y1, x2, y2);
        EventuallyRedrawItem(canvasPtr, itemPtr);
    }
    // The flag holds for one edit only; left set, it would suppress the redraw of the next one.
    itemPtr->redrawFlags &= ~GV_ITEM_DONT_REDRAW;
}

GV_LOCAL int CanvasSubcommand(CmdState *cs, int index);

/*
 * CanvasWidgetCmd --
 *	The widget command: dispatches the subcommand. Holds the record while it runs and frees
 *	the search record on every exit.
 */
GV_LOCAL int CanvasWidgetCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                             Tcl_Obj *const objv[])
{
    GvCanvasRec *canvasPtr = (GvCanvasRec *)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int index;
    // Unambiguous abbreviations of a subcommand are accepted. The index is the position in the
    // table and thus the value of the enumeration.
    if (Tcl_GetIndexFromObj(interp, objv[1], canvasOptionStrings, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    // The search record starts as NULL and is made by the first search; it lives on the canvas's
    // side of this one call, so nested widget commands run by bindings have their own.
    CmdState cs = {canvasPtr, interp, objc, objv, NULL};
    Tcl_Preserve(clientData);
    int result = CanvasSubcommand(&cs, index);
    // The subcommands return from many places, some in the middle of a loop, so the clean-up sits
    // here where every path passes. It comes before the release, which may free the canvas record.
    GvTagSearchDestroy(cs.searchPtr);
    Tcl_Release(clientData);
    return result;
}

/* Runs one subcommand (see CanvasWidgetCmd). */
GV_LOCAL int CanvasSubcommand(CmdState *cs, int index)
{
    GvCanvasRec *canvasPtr = cs->canvasPtr;
    Tcl_Interp *interp = cs->interp;
    int objc = cs->objc;
    Tcl_Obj *const *objv = cs->objv;
    Gv_Item *itemPtr;
    int code = TCL_OK;

    // The command can still be called while the canvas is being torn down; the subcommands below
    // use the window without testing it.
    if (canvasPtr->window == NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("canvas is being destroyed", -1));
        return TCL_ERROR;
    }
    switch ((enum CanvasOption)index) {
    case CANV_ADDTAG:
        if (objc < 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "tag searchCommand ?arg arg ...?");
            return TCL_ERROR;
        }
        // The search words begin after the tag, at word 3; the non-NULL tag makes FindItems tag
        // the items instead of listing them.
        return FindItems(cs, 3, Gv_GetUid(Tcl_GetString(objv[2])));

    case CANV_BBOX: {
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?tagOrId ...?");
            return TCL_ERROR;
        }
        int gotAny = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        for (int i = 2; i < objc; i++) {
            FOR_EVERY_ITEM(cs, objv[i], itemPtr)
            {
                // Items without extent have no meaningful box and would pull the result towards
                // their corner.
                if ((itemPtr->x1 >= itemPtr->x2) || (itemPtr->y1 >= itemPtr->y2)) {
                    continue;
                }
                if (!gotAny) {
                    x1 = itemPtr->x1;
                    y1 = itemPtr->y1;
                    x2 = itemPtr->x2;
                    y2 = itemPtr->y2;
                    gotAny = 1;
                } else {
                    x1 = (itemPtr->x1 < x1) ? itemPtr->x1 : x1;
                    y1 = (itemPtr->y1 < y1) ? itemPtr->y1 : y1;
                    x2 = (itemPtr->x2 > x2) ? itemPtr->x2 : x2;
                    y2 = (itemPtr->y2 > y2) ? itemPtr->y2 : y2;
                }
            }
        }
        // If nothing matched, or only items with empty boxes did, the result stays empty and no
        // error is raised.
        if (gotAny) {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d %d %d %d", x1, y1, x2, y2));
        }
        return TCL_OK;
    }

    case CANV_BIND:
        return CanvasBind(cs);

    case CANV_CANVASX:
    case CANV_CANVASY: {
        int vertical = (index == CANV_CANVASY);
        if ((objc < 3) || (objc > 4)) {
            Tcl_WrongNumArgs(interp, 2, objv,
                             vertical ? "screeny ?gridspacing?" : "screenx ?gridspacing?");
            return TCL_ERROR;
        }
        int s;
        // Accepts screen distances with units, not only plain pixel counts.
        if (Gv_GetPixelsFromObj(interp, canvasPtr->window, objv[2], &s) != TCL_OK) {
            return TCL_ERROR;
        }
        double grid = 0.0;
        if (objc == 4 && Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[3], &grid) != TCL_OK) {
            return TCL_ERROR;
        }
        // Window position plus origin. With an origin of 100, screen position 30 and a grid of 20,
        // the sum of 130 is rounded to 140.
        double v = s + (vertical ? canvasPtr->yOrigin : canvasPtr->xOrigin);
        Tcl_SetObjResult(interp, Tcl_NewDoubleObj(GridAlign(v, grid)));
        return TCL_OK;
    }

    case CANV_CGET:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option");
            return TCL_ERROR;
        }
        return Gv_ConfigureValue(interp, canvasPtr->window, configSpecs, (char *)canvasPtr,
                                 Tcl_GetString(objv[2]), 0);

    case CANV_CONFIGURE: {
        // With no option or just one, the command describes settings; only option and value words
        // change anything.
        if (objc == 2) {
            return Gv_ConfigureInfo(interp, canvasPtr->window, configSpecs, (char *)canvasPtr, NULL,
                                    0);
        }
        if (objc == 3) {
            return Gv_ConfigureInfo(interp, canvasPtr->window, configSpecs, (char *)canvasPtr,
                                    Tcl_GetString(objv[2]), 0);
        }
        const char **argv = ObjsToStrings(objc - 2, objv + 2);
        // GV_CFG_ARGV_ONLY limits the change to the options named here; the others keep their
        // values.
        code = ConfigureCanvas(interp, canvasPtr, objc - 2, argv, GV_CFG_ARGV_ONLY);
        Tcl_Free((char *)argv);
        return code;
    }

    case CANV_COORDS:
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?x y x y ...?");
            return TCL_ERROR;
        }
        itemPtr = FirstMatch(cs, objv[2], &code);
        if (itemPtr != NULL) {
            // Reading the coordinates needs no redraw. Setting them needs one on both sides of the
            // change: the first records the old box, the second updates the index and sees to the
            // new one.
            if (objc != 3) {
                EventuallyRedrawItem(canvasPtr, itemPtr);
            }
            code = ItemCoords(canvasPtr, interp, itemPtr, objc - 3, objv + 3);
            if (objc != 3) {
                EventuallyRedrawItem(canvasPtr, itemPtr);
                // The item may have moved under the pointer or away from it.
                canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
            }
        }
        return code;

    case CANV_CREATE:
        return CanvasCreate(cs);

    case CANV_DCHARS: {
        if ((objc != 4) && (objc != 5)) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId first ?last?");
            return TCL_ERROR;
        }
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            // Tags often cover mixed types; items without characters are passed over quietly.
            if ((itemPtr->typePtr->indexProc == NULL) || (itemPtr->typePtr->dCharsProc == NULL)) {
                continue;
            }
            int first, last;
            if (itemPtr->typePtr->indexProc(interp, canvasPtr, itemPtr, objv[3], &first) !=
                TCL_OK) {
                return TCL_ERROR;
            }
            // Without a last index a single character is deleted.
            last = first;
            if ((objc == 5) &&
                itemPtr->typePtr->indexProc(interp, canvasPtr, itemPtr, objv[4], &last) != TCL_OK) {
                return TCL_ERROR;
            }
            // The old box is saved because the edit changes it; RedrawAfterChars needs both.
            int x1 = itemPtr->x1, y1 = itemPtr->y1, x2 = itemPtr->x2, y2 = itemPtr->y2;
            // Cleared before the edit, so that the flag afterwards says only what this call of the
            // type's procedure did.
            itemPtr->redrawFlags &= ~GV_ITEM_DONT_REDRAW;
            itemPtr->typePtr->dCharsProc(canvasPtr, itemPtr, first, last);
            RedrawAfterChars(canvasPtr, itemPtr, x1, y1, x2, y2);
        }
        return TCL_OK;
    }

    case CANV_DELETE:
        for (int i = 2; i < objc; i++) {
            FOR_EVERY_ITEM(cs, objv[i], itemPtr)
            {
                // The item is freed within the loop, so the search must be able to go on without
                // reading the item it returned last.
                DeleteItem(canvasPtr, itemPtr);
            }
        }
        return TCL_OK;

    case CANV_DTAG: {
        if ((objc != 3) && (objc != 4)) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?tagToDelete?");
            return TCL_ERROR;
        }
        // With one argument the tag that selects the items is also the tag to remove.
        Gv_Uid tag = Gv_GetUid(Tcl_GetString(objv[(objc == 4) ? 3 : 2]));
        GvTagIndexForget(canvasPtr, tag);
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            // Goes from the last tag to the first: the tag moved into the gap comes from a
            // position already looked at, so none is missed.
            for (int i = itemPtr->numTags - 1; i >= 0; i--) {
                if (itemPtr->tagPtr[i] == tag) {
                    itemPtr->tagPtr[i] = itemPtr->tagPtr[itemPtr->numTags - 1];
                    itemPtr->numTags--;
                }
            }
        }
        return TCL_OK;
    }

    case CANV_FIND:
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "searchCommand ?arg arg ...?");
            return TCL_ERROR;
        }
        return FindItems(cs, 2, NULL);

    case CANV_FOCUS: {
        if (objc > 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "?tagOrId?");
            return TCL_ERROR;
        }
        Gv_Item *focusPtr = canvasPtr->textInfo.focusItemPtr;
        // A query returns the id of the focus item, or an empty result if there is none.
        if (objc == 2) {
            if (focusPtr != NULL) {
                Tcl_SetObjResult(interp, Tcl_NewIntObj(focusPtr->id));
            }
            return TCL_OK;
        }
        // The insertion cursor is visible only while the window has the focus; the item that loses
        // it must be painted without it.
        if ((focusPtr != NULL) && canvasPtr->textInfo.gotFocus) {
            EventuallyRedrawItem(canvasPtr, focusPtr);
        }
        if (Tcl_GetString(objv[2])[0] == '\0') {
            canvasPtr->textInfo.focusItemPtr = NULL;
            return TCL_OK;
        }
        // Takes the first match that can show an insertion cursor. If none can, the focus stays
        // where it was and no error is raised.
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            if (itemPtr->typePtr->icursorProc != NULL) {
                break;
            }
        }
        if (itemPtr == NULL) {
            return TCL_OK;
        }
        // This is the focus within the canvas; the window's own focus is separate, and keys arrive
        // only when it has that too.
        canvasPtr->textInfo.focusItemPtr = itemPtr;
        if (canvasPtr->textInfo.gotFocus) {
            EventuallyRedrawItem(canvasPtr, itemPtr);
        }
        return TCL_OK;
    }

    case CANV_GETTAGS:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId");
            return TCL_ERROR;
        }
        itemPtr = FirstMatch(cs, objv[2], &code);
        if (itemPtr != NULL) {
            Tcl_Obj *listObj = Tcl_NewListObj(0, NULL);
            // Lists the tags as stored. Their order can change, since removing a tag moves the
            // last one into its place.
            for (int i = 0; i < itemPtr->numTags; i++) {
                Tcl_ListObjAppendElement(NULL, listObj, Tcl_NewStringObj(itemPtr->tagPtr[i], -1));
            }
            Tcl_SetObjResult(interp, listObj);
        }
        return code;

    case CANV_ICURSOR:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId index");
            return TCL_ERROR;
        }
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            if ((itemPtr->typePtr->indexProc == NULL) || (itemPtr->typePtr->icursorProc == NULL)) {
                return TCL_OK;
            }
            int idx;
            if (itemPtr->typePtr->indexProc(interp, canvasPtr, itemPtr, objv[3], &idx) != TCL_OK) {
                return TCL_ERROR;
            }
            itemPtr->typePtr->icursorProc(canvasPtr, itemPtr, idx);
            // A cursor that is not on the screen at the moment needs no repaint; the next blink
            // draws it at the new position.
            if ((itemPtr == canvasPtr->textInfo.focusItemPtr) && canvasPtr->textInfo.cursorOn) {
                EventuallyRedrawItem(canvasPtr, itemPtr);
            }
        }
        return TCL_OK;

    case CANV_INDEX: {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId string");
            return TCL_ERROR;
        }
        // Stops at the first match whose type knows character indices, so a tag shared with other
        // types still works.
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            if (itemPtr->typePtr->indexProc != NULL) {
                break;
            }
        }
        // Unlike most subcommands, finding no suitable item is an error here, because there is no
        // sensible number to return.
        if (itemPtr == NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "can't find an indexable item \"", Tcl_GetString(objv[2]),
                             "\"", (char *)NULL);
            return TCL_ERROR;
        }
        int idx;
        if (itemPtr->typePtr->indexProc(interp, canvasPtr, itemPtr, objv[3], &idx) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewIntObj(idx));
        return TCL_OK;
    }

    case CANV_INSERT:
        if (objc != 5) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId beforeThis string");
            return TCL_ERROR;
        }
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            // As with dchars, types that cannot take text are passed over.
            if ((itemPtr->typePtr->indexProc == NULL) || (itemPtr->typePtr->insertProc == NULL)) {
                continue;
            }
            int before;
            if (itemPtr->typePtr->indexProc(interp, canvasPtr, itemPtr, objv[3], &before) !=
                TCL_OK) {
                return TCL_ERROR;
            }
            int x1 = itemPtr->x1, y1 = itemPtr->y1, x2 = itemPtr->x2, y2 = itemPtr->y2;
            itemPtr->redrawFlags &= ~GV_ITEM_DONT_REDRAW;
            // The string goes in before the character whose index was just worked out; the object
            // is handed on whole, and the index is computed anew for each item, as the same word
            // can mean different positions.
            itemPtr->typePtr->insertProc(canvasPtr, itemPtr, before, objv[4]);
            RedrawAfterChars(canvasPtr, itemPtr, x1, y1, x2, y2);
        }
        return TCL_OK;

    case CANV_ITEMCGET:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId option");
            return TCL_ERROR;
        }
        itemPtr = FirstMatch(cs, objv[2], &code);
        if (itemPtr != NULL) {
            // The type's own option table is applied to the item's record, which is why each type
            // carries its configSpecs.
            code = Gv_ConfigureValue(interp, canvasPtr->window, itemPtr->typePtr->configSpecs,
                                     (char *)itemPtr, Tcl_GetString(objv[3]), 0);
        }
        return code;

    case CANV_ITEMCONFIGURE:
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?option value ...?");
            return TCL_ERROR;
        }
        // With no option or one, only the first match is described; changing options below affects
        // all matches.
        if (objc <= 4) {
            itemPtr = FirstMatch(cs, objv[2], &code);
            if (itemPtr != NULL) {
                code = Gv_ConfigureInfo(interp, canvasPtr->window, itemPtr->typePtr->configSpecs,
                                        (char *)itemPtr,
                                        (objc == 4) ? Tcl_GetString(objv[3]) : NULL, 0);
            }
            return code;
        }
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            // Records the box as it is on the screen before the options change it.
            EventuallyRedrawItem(canvasPtr, itemPtr);
            /* A -tags option replaces the item's tags: their lists are rebuilt when asked. */
            GvTagIndexForgetItem(canvasPtr, itemPtr);
            code = ItemConfigure(canvasPtr, interp, itemPtr, objc - 3, objv + 3, GV_CFG_ARGV_ONLY);
            // A second time, since the configuration may have given the item new tags. Both calls
            // are made even if it fails, because some options may have been applied by then.
            GvTagIndexForgetItem(canvasPtr, itemPtr);
            EventuallyRedrawItem(canvasPtr, itemPtr);
            canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
            // Stops at the first item that refuses the options; the items before it keep their new
            // settings.
            if (code != TCL_OK) {
                return code;
            }
        }
        return TCL_OK;

    case CANV_LOWER: {
        if ((objc != 3) && (objc != 4)) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?belowThis?");
            return TCL_ERROR;
        }
        // NULL puts the items at the bottom of the list, which is the meaning of lower without a
        // reference item.
        Gv_Item *prevPtr = NULL;
        if (objc == 4) {
            itemPtr = FirstMatch(cs, objv[3], &code);
            if (code != TCL_OK) {
                return code;
            }
            if (itemPtr == NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "tag \"", Tcl_GetString(objv[3]),
                                 "\" doesn't match any items", (char *)NULL);
                return TCL_ERROR;
            }
            // Below the lowest item that matches belowThis, so the insertion point is the item
            // before it; if that was the bottom one, this is NULL again.
            prevPtr = itemPtr->prevPtr;
        }
        return RelinkItems(cs, objv[2], prevPtr);
    }

    case CANV_MOVE: {
        if (objc != 5) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId xAmount yAmount");
            return TCL_ERROR;
        }
        double xAmount, yAmount;
        if ((Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[3], &xAmount) != TCL_OK) ||
            (Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[4], &yAmount) != TCL_OK)) {
            return TCL_ERROR;
        }
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            // The pair of calls around the change brings both the old and the new place into the
            // damage and moves the item in the spatial index.
            EventuallyRedrawItem(canvasPtr, itemPtr);
            itemPtr->typePtr->translateProc(canvasPtr, itemPtr, xAmount, yAmount);
            EventuallyRedrawItem(canvasPtr, itemPtr);
            // Moved items may come to lie under a pointer at rest; the next display pass picks
            // again, once for all the moves made until then.
            canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
        }
        return TCL_OK;
    }

    case CANV_POSTSCRIPT: {
        // The words after the subcommand number objc - 2, and one more slot holds the closing
        // NULL.
        const char **args = (const char **)Tcl_Alloc((unsigned)((objc - 1) * sizeof(char *)));
        for (int i = 2; i < objc; i++) {
            args[i - 2] = Tcl_GetString(objv[i]);
        }
        args[objc - 2] = NULL;
        int code = GvCanvasPostscriptCmd(canvasPtr, interp, objc - 2, args);
        Tcl_Free((char *)args);
        return code;
    }

    case CANV_RAISE: {
        if ((objc != 3) && (objc != 4)) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId ?aboveThis?");
            return TCL_ERROR;
        }
        Gv_Item *prevPtr;
        // Without a reference the items go behind the topmost one. If that one is itself among
        // those raised, RelinkItems steps back to the item before it.
        if (objc == 3) {
            prevPtr = canvasPtr->lastItemPtr;
        } else {
            prevPtr = NULL;
            // Runs to the end, since the highest match is wanted. This search must be finished
            // before RelinkItems starts its own with the same search record.
            FOR_EVERY_ITEM(cs, objv[3], itemPtr)
            {
                prevPtr = itemPtr;
            }
            if (prevPtr == NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "tagOrId \"", Tcl_GetString(objv[3]),
                                 "\" doesn't match any items", (char *)NULL);
                return TCL_ERROR;
            }
        }
        return RelinkItems(cs, objv[2], prevPtr);
    }

    case CANV_SCALE: {
        if (objc != 7) {
            Tcl_WrongNumArgs(interp, 2, objv, "tagOrId xOrigin yOrigin xScale yScale");
            return TCL_ERROR;
        }
        double xOrigin, yOrigin, xScale, yScale;
        if ((Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[3], &xOrigin) != TCL_OK) ||
            (Gv_CanvasGetCoordFromObj(interp, canvasPtr, objv[4], &yOrigin) != TCL_OK) ||
            (Tcl_GetDoubleFromObj(interp, objv[5], &xScale) != TCL_OK) ||
            (Tcl_GetDoubleFromObj(interp, objv[6], &yScale) != TCL_OK)) {
            return TCL_ERROR;
        }
        // A factor of 0 would press all coordinates onto one line, and no later scaling could
        // bring them back.
        if ((xScale == 0.0) || (yScale == 0.0)) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("scale factor cannot be zero", -1));
            return TCL_ERROR;
        }
        FOR_EVERY_ITEM(cs, objv[2], itemPtr)
        {
            EventuallyRedrawItem(canvasPtr, itemPtr);
            // The origin given here is the fixed point of the scaling in canvas coordinates and
            // has nothing to do with the scroll origin.
            itemPtr->typePtr->scaleProc(canvasPtr, itemPtr, xOrigin, yOrigin, xScale, yScale);
            EventuallyRedrawItem(canvasPtr, itemPtr);
            canvasPtr->flags |= GV_CANVAS_REPICK_NEEDED;
        }
        return TCL_OK;
    }

    case CANV_SCAN: {
        static const char *const scanStrings[] = {"mark", "dragto", NULL};
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "mark|dragto x y ?dragGain?");
            return TCL_ERROR;
        }
        int scanIndex;
        if (Tcl_GetIndexFromObj(interp, objv[2], scanStrings, "scan option", 0, &scanIndex) !=
            TCL_OK) {
            return TCL_ERROR;
        }
        // scanIndex is 0 for mark and 1 for dragto, so mark takes exactly five words and dragto
        // five or six, the sixth being the gain.
        if ((objc != 5) && (objc != 5 + scanIndex)) {
            Tcl_WrongNumArgs(interp, 3, objv, scanIndex ? "x y ?gain?" : "x y");
            return TCL_ERROR;
        }
        int x, y, gain = 10;
        if ((Tcl_GetIntFromObj(interp, objv[3], &x) != TCL_OK) ||
            (Tcl_GetIntFromObj(interp, objv[4], &y) != TCL_OK)) {
            return TCL_ERROR;
        }
        if ((objc == 6) && (Tcl_GetIntFromObj(interp, objv[5], &gain) != TCL_OK)) {
            return TCL_ERROR;
        }
        // mark stores the pointer position together with the origin at that moment; later dragto
        // calls are measured from both.
        if (scanIndex == 0) {
            canvasPtr->scanX = x;
            canvasPtr->scanXOrigin = canvasPtr->xOrigin;
            canvasPtr->scanY = y;
            canvasPtr->scanYOrigin = canvasPtr->yOrigin;
        } else {
            // The pointer's way since the mark, times the gain, moves the view the opposite way,
            // so the contents follow the pointer. With the default gain of 10, three pixels to the
            // right take the origin 30 to the left. Starting from the stored origin keeps repeated
            // dragto calls from adding up.
            int newXOrigin = canvasPtr->scanXOrigin - gain * (x - canvasPtr->scanX);
            int newYOrigin = canvasPtr->scanYOrigin - gain * (y - canvasPtr->scanY);
            CanvasSetOrigin(canvasPtr, newXOrigin, newYOrigin);
        }
        return TCL_OK;
    }

    case CANV_SELECT: {
        static const char *const selectStrings[] = {"adjust", "clear", "from", "item", "to", NULL};
        enum { SEL_ADJUST, SEL_CLEAR, SEL_FROM, SEL_ITEM, SEL_TO };
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "option ?tagOrId? ?arg?");
            return TCL_ERROR;
        }
        int idx = 0;
        itemPtr = NULL;
        // The item is looked up before the option word is checked; an error about the item
        // therefore comes before one about the option.
        if (objc >= 4) {
            FOR_EVERY_ITEM(cs, objv[3], itemPtr)
            {
                // The item must offer both procedures: one to turn a word into a character index,
                // the other to hand out the selected text.
                if ((itemPtr->typePtr->indexProc != NULL) &&
                    (itemPtr->typePtr->selectionProc != NULL)) {
                    break;
                }
            }
            if (itemPtr == NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "can't find an indexable and selectable item \"",
                                 Tcl_GetString(objv[3]), "\"", (char *)NULL);
                return TCL_ERROR;
            }
        }
        // Five words imply at least four, so itemPtr has been found and is not NULL here.
        if (objc == 5) {
            if (itemPtr->typePtr->indexProc(interp, canvasPtr, itemPtr, objv[4], &idx) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        int optionindex;
        if (Tcl_GetIndexFromObj(interp, objv[2], selectStrings, "select option", 0, &optionindex) !=
            TCL_OK) {
            return TCL_ERROR;
        }
        Gv_CanvasTextInfo *ti = &canvasPtr->textInfo;
        switch (optionindex) {
        case SEL_ADJUST:
            if (objc != 5) {
                Tcl_WrongNumArgs(interp, 3, objv, "tagOrId index");
                return TCL_ERROR;
            }
            // Keeps the end of the selection that is farther from the index. With 2 to 9 selected,
            // index 3 is below the middle 5, so the anchor becomes 10 and the selection 3 to 9;
            // index 8 puts the anchor at 2 and gives 2 to 8. In an item without the selection this
            // works like the to option.
            if (ti->selItemPtr == itemPtr) {
                if (idx < (ti->selectFirst + ti->selectLast) / 2) {
                    ti->selectAnchor = ti->selectLast + 1;
                } else {
                    ti->selectAnchor = ti->selectFirst;
                }
            }
            CanvasSelectTo(canvasPtr, itemPtr, idx);
            break;
        case SEL_CLEAR:
            if (objc != 3) {
                Tcl_WrongNumArgs(interp, 3, objv, NULL);
                return TCL_ERROR;
            }
            // Repaints the item without its highlight and forgets it; afterwards
            // CanvasFetchSelection answers -1.
            if (ti->selItemPtr != NULL) {
                EventuallyRedrawItem(canvasPtr, ti->selItemPtr);
                ti->selItemPtr = NULL;
            }
            break;
        case SEL_FROM:
            if (objc != 5) {
                Tcl_WrongNumArgs(interp, 3, objv, "tagOrId index");
                return TCL_ERROR;
            }
            // Sets only the fixed end. Nothing is selected or redrawn until a later to or adjust.
            ti->anchorItemPtr = itemPtr;
            ti->selectAnchor = idx;
            break;
        case SEL_ITEM:
            if (objc != 3) {
                Tcl_WrongNumArgs(interp, 3, objv, NULL);
                return TCL_ERROR;
            }
            // Returns the id of the item that holds the selection, or an empty result.
            if (ti->selItemPtr != NULL) {
                Tcl_SetObjResult(interp, Tcl_NewIntObj(ti->selItemPtr->id));
            }
            break;
        case SEL_TO:
            if (objc != 5) {
                Tcl_WrongNumArgs(interp, 3, objv, "tagOrId index");
                return TCL_ERROR;
            }
            CanvasSelectTo(canvasPtr, itemPtr, idx);
            break;
        }
        return TCL_OK;
    }

    case CANV_TYPE:
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "tag");
            return TCL_ERROR;
        }
        itemPtr = FirstMatch(cs, objv[2], &code);
        if (itemPtr != NULL) {
            // A tag without a match leaves the result empty, with TCL_OK from FirstMatch; only a
            // bad expression is an error.
            Tcl_SetObjResult(interp, Tcl_NewStringObj(itemPtr->typePtr->name, -1));
        }
        return code;

    case CANV_XVIEW:
        return CanvasView(cs, 0);
    case CANV_YVIEW:
        return CanvasView(cs, 1);
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Test hook.                                                                                */

/*
 * GvCanvasRepaintInfo --
 *	For the test extension: the area repainted (pixels) and the number of painting passes
 *	since the last reset, and the last painted rectangle in window coordinates. With reset
 *	the counters start again. Returns 0 when the window is no canvas.
 */
GV_INTERN int GvCanvasRepaintInfo(Gv_Window gvwin, int reset, double *areaPtr, int *countPtr,
                                  int rect[4]);
// The out parameters are written only when the window is a canvas, so callers have to check the
// return value first.
int GvCanvasRepaintInfo(Gv_Window gvwin, int reset, double *areaPtr, int *countPtr, int rect[4])
{
    // The table's address is the type test; only after it does classData certainly hold a canvas
    // record.
    if (gvwin == NULL || gvwin->classProcs != &canvasClassProcs) {
        return 0;
    }
    GvCanvasRec *canvasPtr = (GvCanvasRec *)gvwin->classData;
    *areaPtr = canvasPtr->repaintArea;
    *countPtr = canvasPtr->repaintCount;
    // The four numbers are left, top, right and bottom in window coordinates, right and bottom
    // exclusive, as DisplayCanvas stored them.
    memcpy(rect, canvasPtr->lastRepaint, 4 * sizeof(int));
    // Done after the values were copied out, so one call can read and restart the counters without
    // losing a pass in between.
    if (reset) {
        canvasPtr->repaintArea = 0;
        canvasPtr->repaintCount = 0;
        memset(canvasPtr->lastRepaint, 0, sizeof(canvasPtr->lastRepaint));
    }
    return 1;
}

/*
 * GvCanvasRedrawNow --
 *	For the test extension and the benches: repaints the whole visible area at once (the
 *	display pass run synchronously). Returns 0 when the window is no canvas.
 */
GV_INTERN int GvCanvasRedrawNow(Gv_Window gvwin);
int GvCanvasRedrawNow(Gv_Window gvwin)
{
    if (gvwin == NULL || gvwin->classProcs != &canvasClassProcs) {
        return 0;
    }
    GvCanvasRec *canvasPtr = (GvCanvasRec *)gvwin->classData;
    // Adds the whole view to the damage and may queue the idle pass as a side effect.
    RedrawVisible(canvasPtr);
    // The queued call is taken back, since the pass is run directly below. The flag stays set, so
    // nothing queues another call meanwhile; DisplayCanvas clears it at its end.
    if (canvasPtr->flags & GV_CANVAS_REDRAW_PENDING) {
        Tcl_CancelIdleCall(DisplayCanvas, (ClientData)canvasPtr);
    }
    // The pass can run bindings and scroll commands that destroy the canvas, so the record is held
    // until it returns.
    Tcl_Preserve((ClientData)canvasPtr);
    DisplayCanvas((ClientData)canvasPtr);
    Tcl_Release((ClientData)canvasPtr);
    return 1;
}

/*
 * GvCanvasSetIndex --
 *	For the test extension: turns the spatial index of a canvas off (searches walk the
 *	display list) or on again. Returns 0 when the window is no canvas.
 */
GV_INTERN int GvCanvasSetIndex(Gv_Window gvwin, int on);
int GvCanvasSetIndex(Gv_Window gvwin, int on)
{
    if (gvwin == NULL || gvwin->classProcs != &canvasClassProcs) {
        return 0;
    }
    GvCanvasRec *canvasPtr = (GvCanvasRec *)gvwin->classData;
    // Acts only on a real change, so that turning the index on twice does not replace an index in
    // use, and turning it off twice deletes nothing.
    if (on && canvasPtr->grid == NULL) {
        GvCanvasGridCreate(canvasPtr);
    } else if (!on && canvasPtr->grid != NULL) {
        GvCanvasGridDelete(canvasPtr);
    }
    return 1;
}
