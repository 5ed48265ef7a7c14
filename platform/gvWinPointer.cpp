/*
 * gvWinPointer.cpp --
 *
 *	The Windows side of focus, grabs and pointer state: the emulated Xlib pointer and
 *	keyboard grabs (native mouse capture), pointer queries and warps, the native input
 *	focus, and the focus hooks of embedded toplevels.
 */
#include "gvWin.h"
#include "gvGrab.h"

/* The record of a window id, or NULL (None, the root, or no toolkit window). */
GV_LOCAL GvWindowRec *WindowOfId(Window w)
{
    if (w == None) {
        return NULL;
    }
    GvWinDrawable *drawPtr = (GvWinDrawable *)w;
    if (drawPtr->type != GV_DRAWABLE_WINDOW) {
        return NULL;
    }
    return drawPtr->window.winPtr;
}

/*
 * GvpSetCapture --
 *	Captures the pointer for the window (NULL releases the capture), and records whether the
 *	pointer is captured.
 */
void GvpSetCapture(GvWindowRec *winPtr)
{
    if (winPtr != NULL && winPtr->xid != None) {
        GvWinSetCapture(1);
        SetCapture((HWND)Gv_GetHWND(winPtr->xid));
    } else {
        GvWinSetCapture(0);
        ReleaseCapture();
    }
}

/*
 * XGrabPointer --
 *	Emulated pointer grab: the window gets the native capture and its cursor is shown unless
 *	the pointer is inside it. Masks, modes, confinement and cursor are ignored. Always
 *	GrabSuccess.
 */
GV_INTERN int XGrabPointer(Display *display, Window grab_window, Bool, unsigned int, int, int,
                           Window, Cursor, Time)
{
    GvPointerState *ps = GvGetPointerState();
    display->request++;
    ps->pointerGrab = WindowOfId(grab_window);
    ps->buttonGrab = NULL;
    GvpSetCapture(ps->pointerGrab);
    if (ps->pointerGrab != NULL &&
        (ps->underPointer == NULL ||
         GvPositionInTree(ps->underPointer, ps->pointerGrab) != GV_GRAB_INSIDE)) {
        GvShowCursorOf(ps->pointerGrab);
    }
    return GrabSuccess;
}

/*
 * XUngrabPointer --
 *	Ends the emulated pointer grab and the capture; the cursor follows the pointer again.
 */
GV_INTERN int XUngrabPointer(Display *display, Time)
{
    GvPointerState *ps = GvGetPointerState();
    display->request++;
    ps->pointerGrab = NULL;
    ps->buttonGrab = NULL;
    GvpSetCapture(NULL);
    GvShowCursorOf(ps->underPointer);
    return 0;
}

/* Keyboard grabs have no effect here and always succeed. */
GV_INTERN int XGrabKeyboard(Display *, Window, Bool, int, int, Time)
{
    return GrabSuccess;
}

GV_INTERN int XUngrabKeyboard(Display *, Time)
{
    return 0;
}

/*
 * XQueryPointer --
 *	The pointer's screen position and the modifier and button state; the other outputs are
 *	left as they are. Always True.
 */
GV_INTERN Bool XQueryPointer(Display *display, Window w, Window *, Window *, int *root_x_return,
                             int *root_y_return, int *, int *, unsigned int *mask_return)
{
    display->request++;
    GvWindowRec *winPtr = WindowOfId(w);
    POINT pos;
    if (winPtr != NULL) {
        GvGetPointerCoords(winPtr, root_x_return, root_y_return);
    } else if (GetCursorPos(&pos)) {
        *root_x_return = pos.x;
        *root_y_return = pos.y;
    }
    *mask_return = GvWinGetModifierState();
    return True;
}

/*
 * XWarpPointer --
 *	Moves the pointer to the destination window's origin on the screen plus x, y.
 */
GV_INTERN int XWarpPointer(Display *, Window, Window dest_w, int, int, unsigned int, unsigned int,
                           int dest_x, int dest_y)
{
    GvWindowRec *winPtr = WindowOfId(dest_w);
    if (winPtr == NULL || winPtr->xid == None) {
        return 0;
    }
    RECT r;
    GetWindowRect((HWND)Gv_GetHWND(winPtr->xid), &r);
    SetCursorPos(r.left + dest_x, r.top + dest_y);
    return 0;
}

/*
 * XGetInputFocus --
 *	The toolkit window that has the native focus (None for a foreign one).
 */
GV_INTERN int XGetInputFocus(Display *display, Window *focus_return, int *revert_to_return)
{
    GvWindowRec *winPtr = (GvWindowRec *)Gv_HWNDToWindow(GetFocus());
    *focus_return = (winPtr != NULL) ? winPtr->xid : None;
    *revert_to_return = RevertToParent;
    display->request++;
    return 0;
}

/*
 * XSetInputFocus --
 *	Gives the native focus to the window (nothing for None or PointerRoot).
 */
GV_INTERN int XSetInputFocus(Display *display, Window focus, int, Time)
{
    display->request++;
    if (focus == None || focus == PointerRoot) {
        return 0;
    }
    GvWindowRec *winPtr = WindowOfId(focus);
    if (winPtr != NULL) {
        SetFocus((HWND)Gv_GetHWND(focus));
    }
    return 0;
}

/*
 * GvpChangeFocus --
 *	Moves the native focus to the window: without force only when the native focus is in
 *	the same application; with force its toplevel comes to the foreground first. Returns the
 *	request serial just after the change (the serial advances past it), or 0 when nothing
 *	was done.
 */
unsigned long GvpChangeFocus(GvWindowRec *winPtr, int force)
{
    if (!force) {
        GvWindowRec *focusPtr = (GvWindowRec *)Gv_HWNDToWindow(GetFocus());
        if (focusPtr == NULL || focusPtr->app != winPtr->app) {
            return 0;
        }
    }
    if (winPtr->xid == None) {
        Tcl_Panic("ChangeXFocus got null X window");
    }
    if (force) {
        GvWindowRec *topPtr = winPtr;
        while (topPtr->parent != NULL && !(topPtr->flags & GV_WIN_TOPLEVEL)) {
            topPtr = topPtr->parent;
        }
        if (topPtr->xid != None) {
            SetForegroundWindow((HWND)Gv_GetHWND(topPtr->xid));
        }
    }
    Display *display = winPtr->xDisplay;
    XSetInputFocus(display, winPtr->xid, RevertToParent, CurrentTime);
    /* The focus events Windows sent during the change are older than this mark. */
    unsigned long serial = NextRequest(display);
    display->request++;
    return serial;
}

/*
 * GvpClaimFocus --
 *	An embedded toplevel asks its container (the parent of its native window) for the focus.
 */
void GvpClaimFocus(GvWindowRec *topLevelPtr, int force)
{
    if (topLevelPtr->xid == None) {
        return;
    }
    HWND parent = GetParent((HWND)Gv_GetHWND(topLevelPtr->xid));
    if (parent != NULL) {
        PostMessageA(parent, WM_USER, (WPARAM)force, 0);
    }
}

/* Keys are never passed to another application on this platform. */
void GvpRedirectKeyEvent(GvWindowRec *, XEvent *) {}
