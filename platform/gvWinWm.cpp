/*
 * gvWinWm.cpp --
 *
 *	The window manager's entry points for toplevels, and the screen geometry queries of
 *	windows. Until the window manager (wrapper windows with frames, the wm command) is
 *	built, a toplevel is its own plain native popup window: it is mapped at its requested
 *	size, and closing it destroys it.
 */
#include "gvWin.h"

void GvWmNewWindow(GvWindowRec *) {}

/*
 * GvWmMapWindow --
 *	Shows a toplevel at its requested size (an empty one gets 200x200).
 */
void GvWmMapWindow(GvWindowRec *winPtr)
{
    if (winPtr->xid == None) {
        Gv_MakeWindowExist(winPtr);
    }
    int width = winPtr->requestedWidth, height = winPtr->requestedHeight;
    if (width <= 1 && height <= 1) {
        width = height = 200;
    }
    if (width != winPtr->changes.width || height != winPtr->changes.height) {
        Gv_ResizeWindow(winPtr, width, height);
    }
    winPtr->flags |= GV_WIN_MAPPED;
    XMapWindow(winPtr->xDisplay, winPtr->xid);
}

void GvWmUnmapWindow(GvWindowRec *winPtr)
{
    winPtr->flags &= ~GV_WIN_MAPPED;
    if (winPtr->xid != None) {
        XUnmapWindow(winPtr->xDisplay, winPtr->xid);
    }
}

void GvWmDeadWindow(GvWindowRec *) {}

void GvWmSetClass(GvWindowRec *) {}

void GvWmRestackToplevel(GvWindowRec *winPtr, int aboveBelow, GvWindowRec *otherPtr)
{
    if (winPtr->xid == None) {
        return;
    }
    HWND hwnd = (HWND)Gv_GetHWND(winPtr->xid);
    HWND other =
        (otherPtr != NULL && otherPtr->xid != None) ? (HWND)Gv_GetHWND(otherPtr->xid) : NULL;
    GvWinSetWindowPos(hwnd, other, aboveBelow);
}

void GvWmAddToColormapWindows(GvWindowRec *) {}

void GvWmRemoveFromColormapWindows(GvWindowRec *) {}

/*
 * GvWmProtocolEventProc --
 *	A WM_PROTOCOLS client message: WM_DELETE_WINDOW destroys the toplevel.
 */
void GvWmProtocolEventProc(GvWindowRec *winPtr, XEvent *eventPtr)
{
    if ((Atom)eventPtr->xclient.data.l[0] == Gv_InternAtom(winPtr, "WM_DELETE_WINDOW")) {
        Gv_DestroyWindow(winPtr);
    }
}

void GvWinWmCleanup(HINSTANCE) {}

/*
 * Gv_GetRootCoords --
 *	Screen position of the window's client origin, or 0,0 without a native window.
 */
void Gv_GetRootCoords(Gv_Window tkwin, int *xPtr, int *yPtr)
{
    POINT point = {0, 0};
    if (tkwin->xid != None) {
        ClientToScreen((HWND)Gv_GetHWND(tkwin->xid), &point);
    }
    *xPtr = point.x;
    *yPtr = point.y;
}

/*
 * Gv_CoordsToWindow --
 *	The toolkit window under a screen point, when it belongs to tkwin's application.
 */
Gv_Window Gv_CoordsToWindow(int rootX, int rootY, Gv_Window tkwin)
{
    POINT pos = {rootX, rootY};
    Gv_Window winPtr = Gv_HWNDToWindow(WindowFromPoint(pos));
    if (winPtr == NULL || winPtr->app != tkwin->app) {
        return NULL;
    }
    return winPtr;
}

/*
 * Gv_GetVRootGeometry --
 *	The virtual root is the screen itself.
 */
void Gv_GetVRootGeometry(Gv_Window tkwin, int *xPtr, int *yPtr, int *widthPtr, int *heightPtr)
{
    Screen *scr = Gv_Screen(tkwin);
    *xPtr = 0;
    *yPtr = 0;
    *widthPtr = WidthOfScreen(scr);
    *heightPtr = HeightOfScreen(scr);
}

/*
 * GvGetPointerCoords --
 *	The pointer's screen position; -1, -1 when the window has no toplevel.
 */
int GvGetPointerCoords(Gv_Window tkwin, int *xPtr, int *yPtr)
{
    GvWindowRec *t = tkwin;
    while (t != NULL && !(t->flags & GV_WIN_TOPLEVEL)) {
        t = t->parent;
    }
    POINT pos;
    if (t == NULL || !GetCursorPos(&pos)) {
        *xPtr = -1;
        *yPtr = -1;
        return 0;
    }
    *xPtr = pos.x;
    *yPtr = pos.y;
    return 1;
}
