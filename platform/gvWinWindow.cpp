/*
 * gvWinWindow.cpp --
 *
 *	Native windows of toolkit windows: making a child-class window for a window record,
 *	adopting windows that native controls made themselves, the per-thread table from native
 *	handles to window records, and the printed form of window ids.
 */
#include "gvWin.h"
#include <inttypes.h>
#include <stdio.h>

/* The thread's handle table, initialised on first use. */
GV_LOCAL Tcl_HashTable *HandleTable(void)
{
    GvWinThreadState *tsdPtr = GvWinGetThreadState();
    if (!tsdPtr->handleTableInit) {
        Tcl_InitHashTable(&tsdPtr->handleTable, TCL_ONE_WORD_KEYS);
        tsdPtr->handleTableInit = 1;
    }
    return &tsdPtr->handleTable;
}

/*
 * GvWinForgetHandle --
 *	Removes a native handle from the thread's handle table; unknown handles are ignored.
 */
void GvWinForgetHandle(HWND hwnd)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(HandleTable(), (char *)hwnd);
    if (hPtr != NULL) {
        Tcl_DeleteHashEntry(hPtr);
    }
}

/*
 * GvpMakeWindow --
 *	Creates the native window of a record: a clipped child of the parent's native window, or
 *	a popup without parent for a toplevel's inner window (parent None) until the window
 *	manager wraps it. The window goes to the top of its siblings and is attached to the
 *	record. Returns the window id.
 */
Window GvpMakeWindow(GvWindowRec *winPtr, Window parent)
{
    HWND parentHwnd = NULL;
    DWORD style;
    if (parent != None) {
        parentHwnd = (HWND)Gv_GetHWND(parent);
        style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    } else {
        style = WS_POPUP | WS_CLIPCHILDREN;
    }

    HWND hwnd = CreateWindowExA(
        WS_EX_NOPARENTNOTIFY, "GvChild", NULL, style, GvWinClampCoord(winPtr->changes.x),
        GvWinClampCoord(winPtr->changes.y), GvWinClampSize(winPtr->changes.width),
        GvWinClampSize(winPtr->changes.height), parentHwnd, NULL, (HINSTANCE)Gv_GetHINSTANCE(), NULL);
    if (hwnd != NULL) {
        if (parent != None) {
            GvWinStackNewChild(winPtr, hwnd);
        } else {
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        }
    }
    return Gv_AttachHWND(winPtr, hwnd);
}

/*
 * GvWinStackNewChild --
 *	Puts a just-created native child where the stacking of the child list wants it when the
 *	toolkit will not do so itself: Gv_MakeWindowExist places a window below its nearest
 *	native sibling above, so only a window with native siblings below it and none above has
 *	to go to the top here. A window with no native sibling needs no move at all. Each move
 *	saved is a round trip to the window system.
 */
void GvWinStackNewChild(GvWindowRec *winPtr, HWND hwnd)
{
    if (hwnd == NULL || winPtr->parent == NULL) {
        return;
    }
    for (GvWindowRec *p = winPtr->nextSibling; p != NULL; p = p->nextSibling) {
        if (p->xid != None && !(p->flags & (GV_WIN_TOPLEVEL | GV_WIN_REPARENTED))) {
            return; /* restacked below it by the caller */
        }
    }
    for (GvWindowRec *p = winPtr->parent->firstChild; p != NULL && p != winPtr;
         p = p->nextSibling) {
        if (p->xid != None && !(p->flags & GV_WIN_TOPLEVEL)) {
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            return;
        }
    }
}

/*
 * Gv_AttachHWND --
 *	Makes a native window the window of a record: the record's drawable is allocated when it
 *	has none yet, a previous handle leaves the handle table, the new one enters it. Returns
 *	the window id. Native controls use this to adopt windows that they created themselves.
 */
Window Gv_AttachHWND(Gv_Window gvwin, void *hwndArg)
{
    GvWindowRec *winPtr = (GvWindowRec *)gvwin;
    HWND hwnd = (HWND)hwndArg;
    GvWinDrawable *drawPtr = (GvWinDrawable *)winPtr->xid;

    if (drawPtr == NULL) {
        drawPtr = (GvWinDrawable *)Tcl_Alloc(sizeof(GvWinDrawable));
        memset(drawPtr, 0, sizeof(GvWinDrawable));
        drawPtr->type = GV_DRAWABLE_WINDOW;
        drawPtr->window.winPtr = winPtr;
    } else if (drawPtr->window.handle != NULL) {
        GvWinForgetHandle(drawPtr->window.handle);
    }
    drawPtr->window.handle = hwnd;
    if (hwnd != NULL) {
        int isNew;
        Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(HandleTable(), (char *)hwnd, &isNew);
        Tcl_SetHashValue(hPtr, (ClientData)winPtr);
    }
    return (Window)drawPtr;
}

/*
 * Gv_HWNDToWindow --
 *	The toolkit window whose native window is the handle, or NULL for any other handle.
 */
Gv_Window Gv_HWNDToWindow(void *hwnd)
{
    if (hwnd == NULL) {
        return NULL;
    }
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(HandleTable(), (char *)hwnd);
    if (hPtr == NULL) {
        return NULL;
    }
    return (Gv_Window)Tcl_GetHashValue(hPtr);
}

/*
 * Gv_GetHWND --
 *	The native handle of a window id; NULL for None, the root and drawables that are no
 *	windows.
 */
void *Gv_GetHWND(Window window)
{
    GvWinDrawable *drawPtr = (GvWinDrawable *)window;
    if (drawPtr == NULL || drawPtr->type != GV_DRAWABLE_WINDOW) {
        return NULL;
    }
    return (void *)drawPtr->window.handle;
}

/*
 * GvpPrintWindowId --
 *	Writes the printed form of a window id, its native handle in hexadecimal ("0x0" for None),
 *	into buf (at least 2 + 2 * sizeof(void *) + 1 bytes).
 */
void GvpPrintWindowId(char *buf, Window window)
{
    HWND hwnd = (window != None) ? (HWND)Gv_GetHWND(window) : NULL;
    sprintf(buf, "0x%" PRIxPTR, (uintptr_t)hwnd);
}

/*
 * GvWinScanHandle --
 *	Reads a native handle printed as an integer (decimal or 0x hexadecimal): on 32-bit Windows
 *	any int, on 64-bit Windows any wide integer, so no handle is cut to its low half. Stores
 *	it in *handlePtr; TCL_ERROR with Tcl's message (when interp is not NULL) otherwise.
 */
int GvWinScanHandle(Tcl_Interp *interp, const char *string, void **handlePtr)
{
#ifdef _WIN64
    Tcl_WideInt number;
    Tcl_Obj *objPtr = Tcl_NewStringObj(string, -1);
    Tcl_IncrRefCount(objPtr);
    int code = Tcl_GetWideIntFromObj(interp, objPtr, &number);
    Tcl_DecrRefCount(objPtr);
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    *handlePtr = (void *)(uintptr_t)number;
#else
    int number;
    if (Tcl_GetInt(interp, string, &number) != TCL_OK) {
        return TCL_ERROR;
    }
    *handlePtr = (void *)(size_t)(unsigned int)number;
#endif
    return TCL_OK;
}

/*
 * GvpScanWindowId --
 *	Reads a printed window id: an integer native handle. Stores the id of the toolkit window
 *	with that handle, or None when no toolkit window has it. TCL_ERROR with Tcl's message
 *	when the string is no integer.
 */
int GvpScanWindowId(Tcl_Interp *interp, const char *string, Window *idPtr)
{
    void *hwnd;
    if (GvWinScanHandle(interp, string, &hwnd) != TCL_OK) {
        return TCL_ERROR;
    }
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(hwnd);
    *idPtr = (winPtr != NULL) ? winPtr->xid : None;
    return TCL_OK;
}

/* Ids are addresses of live drawables here, so no id can be mistaken for a dead window's. */
int GvpWindowWasRecentlyDeleted(Window, GvDisplayRec *)
{
    return 0;
}

/* Window ids are not recycled on this platform; nothing needs to be given back. */
void Gv_FreeXId(Display *, XID) {}

