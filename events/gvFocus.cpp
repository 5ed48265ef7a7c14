/*
 * gvFocus.cpp --
 *
 *	Keyboard focus: each application remembers per toplevel the window that last had the
 *	focus in it and per display the window that has it now. Focus events from the platform
 *	(which reports focus per toplevel) are turned into FocusIn/FocusOut events along the path
 *	between the old and the new focus window; key events are redirected to the focus window.
 *	Also the focus command.
 */
#include "gvGrab.h"
#include "gvPort.h"

/*
 * FindDisplayFocus --
 *	The application's focus record for a display, created (empty) on first need.
 */
GV_LOCAL GvDisplayFocus *FindDisplayFocus(GvAppInfo *app, GvDisplayRec *dispPtr)
{
    for (GvDisplayFocus *p = app->displayFocusList; p != NULL; p = p->next) {
        if (p->display == dispPtr) {
            return p;
        }
    }
    GvDisplayFocus *p = (GvDisplayFocus *)Tcl_Alloc(sizeof(GvDisplayFocus));
    p->display = dispPtr;
    p->focusWindow = NULL;
    p->mapWaiter = NULL;
    p->mapForce = 0;
    p->claimSerial = 0;
    p->next = app->displayFocusList;
    app->displayFocusList = p;
    return p;
}

/* The application's focus record of a toplevel, created (lastFocus = the toplevel). */
GV_LOCAL GvToplevelFocus *FindToplevelFocus(GvWindowRec *topPtr)
{
    GvAppInfo *app = topPtr->app;
    for (GvToplevelFocus *t = app->toplevelFocusList; t != NULL; t = t->next) {
        if (t->toplevel == topPtr) {
            return t;
        }
    }
    GvToplevelFocus *t = (GvToplevelFocus *)Tcl_Alloc(sizeof(GvToplevelFocus));
    t->toplevel = topPtr;
    t->lastFocus = topPtr;
    t->next = app->toplevelFocusList;
    app->toplevelFocusList = t;
    return t;
}

/* The toplevel that focus events of a window speak for: the window itself if it is a
 * toplevel, else none. */
GV_LOCAL GvWindowRec *FocusToplevel(GvWindowRec *winPtr)
{
    return (winPtr->flags & GV_WIN_TOPLEVEL) ? winPtr : NULL;
}

/*
 * GenerateFocusEvents --
 *	Queues the FocusOut and FocusIn events (marked) for a move of the focus from sourcePtr
 *	to destPtr (either may be NULL) at the marked position of the queue.
 */
GV_LOCAL void GenerateFocusEvents(GvWindowRec *sourcePtr, GvWindowRec *destPtr)
{
    if (sourcePtr == NULL && destPtr == NULL) {
        return;
    }
    GvWindowRec *winPtr = (destPtr != NULL) ? destPtr : sourcePtr;
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xfocus.serial = winPtr->xDisplay->request;
    event.xfocus.send_event = GV_FOCUS_EVENT_MARKER;
    event.xfocus.display = winPtr->xDisplay;
    event.xfocus.mode = NotifyNormal;
    GvInOutEvents(&event, sourcePtr, destPtr, FocusOut, FocusIn, TCL_QUEUE_MARK);
}

/* The toplevel a window is in, or NULL. */
GV_LOCAL GvWindowRec *ToplevelOf(GvWindowRec *winPtr)
{
    while (winPtr != NULL && !(winPtr->flags & GV_WIN_TOPLEVEL)) {
        winPtr = winPtr->parent;
    }
    return winPtr;
}

/*
 * ReclaimGrabFocus --
 *	A toplevel outside this application's grab got the platform's focus (a click on a
 *	window that the grab disables): the focus goes back, forced, to the window that last
 *	had it in the grab window's toplevel, so that keys keep reaching the grab.
 */
GV_LOCAL void ReclaimGrabFocus(GvDisplayRec *dispPtr, GvAppInfo *app)
{
    GvWindowRec *grabPtr = dispPtr->grabHolder;
    if (grabPtr == NULL || grabPtr->app != app || (grabPtr->flags & GV_WIN_DEAD)) {
        return;
    }
    GvWindowRec *grabTopPtr = ToplevelOf(grabPtr);
    if (grabTopPtr == NULL) {
        return;
    }
    GvWindowRec *focusPtr = FindToplevelFocus(grabTopPtr)->lastFocus;
    if (GvPositionInTree(focusPtr, grabPtr) != GV_GRAB_INSIDE) {
        focusPtr = grabPtr;
    }
    GvSetFocusWin(focusPtr, 1);
}

/*
 * GvFocusFilterEvent --
 *	The focus step of dispatch for FocusIn, FocusOut, EnterNotify and LeaveNotify: keeps the
 *	focus records and replaces the platform's focus events by events for the real focus
 *	window. Returns 1 to go on dispatching the event, 0 to drop it.
 */
int GvFocusFilterEvent(GvWindowRec *winPtr, XEvent *eventPtr)
{
    int retValue = 0;
    if ((eventPtr->type == FocusIn || eventPtr->type == FocusOut) &&
        eventPtr->xfocus.send_event == GV_FOCUS_EVENT_MARKER) {
        eventPtr->xfocus.send_event = 0;
        return 1;
    }
    if (eventPtr->type == FocusIn && eventPtr->xfocus.mode == 20) {
        GvSetFocusWin(winPtr, eventPtr->xfocus.detail);
        return 0;
    }
    if (winPtr->app == NULL) {
        return 1;
    }
    GvDisplayRec *dispPtr = winPtr->displayRec;
    GvDisplayFocus *displayFocusPtr = FindDisplayFocus(winPtr->app, dispPtr);

    if (eventPtr->type == FocusIn) {
        int d = eventPtr->xfocus.detail;
        if (d == NotifyVirtual || d == NotifyNonlinearVirtual || d == NotifyPointerRoot ||
            d == NotifyInferior) {
            return 0;
        }
    } else if (eventPtr->type == FocusOut) {
        int d = eventPtr->xfocus.detail;
        if (d == NotifyPointer || d == NotifyPointerRoot || d == NotifyInferior) {
            return 0;
        }
    } else {
        retValue = 1;
        if (eventPtr->xcrossing.detail == NotifyInferior) {
            return 1;
        }
    }

    GvWindowRec *topPtr = FocusToplevel(winPtr);
    if (topPtr == NULL) {
        return retValue;
    }
    if (GvGrabState(topPtr) == GV_GRAB_OUTSIDE) {
        if (eventPtr->type == FocusIn) {
            ReclaimGrabFocus(dispPtr, winPtr->app);
        }
        return retValue;
    }
    if ((long)(eventPtr->xany.serial - displayFocusPtr->claimSerial) < 0) {
        /* Made before our last focus change: stale. */
        return retValue;
    }
    GvToplevelFocus *tlFocusPtr = FindToplevelFocus(topPtr);
    GvWindowRec *newFocusPtr = tlFocusPtr->lastFocus;
    int embedded = (topPtr->flags & GV_WIN_EMBEDDED) != 0;

    switch (eventPtr->type) {
    case FocusIn:
        GenerateFocusEvents(displayFocusPtr->focusWindow, newFocusPtr);
        displayFocusPtr->focusWindow = newFocusPtr;
        dispPtr->focusHolder = newFocusPtr;
        if (!embedded) {
            dispPtr->implicitFocusTop = (eventPtr->xfocus.detail == NotifyPointer) ? topPtr : NULL;
        }
        break;
    case FocusOut:
        GenerateFocusEvents(displayFocusPtr->focusWindow, NULL);
        if (dispPtr->focusHolder == displayFocusPtr->focusWindow) {
            dispPtr->focusHolder = NULL;
        }
        displayFocusPtr->focusWindow = NULL;
        break;
    case EnterNotify:
        if (eventPtr->xcrossing.focus && displayFocusPtr->focusWindow == NULL && !embedded) {
            GenerateFocusEvents(NULL, newFocusPtr);
            displayFocusPtr->focusWindow = newFocusPtr;
            dispPtr->focusHolder = newFocusPtr;
            dispPtr->implicitFocusTop = topPtr;
        }
        break;
    case LeaveNotify:
        if (dispPtr->implicitFocusTop != NULL && !embedded) {
            GenerateFocusEvents(displayFocusPtr->focusWindow, NULL);
            XSetInputFocus(dispPtr->xDisplay, PointerRoot, RevertToPointerRoot, CurrentTime);
            displayFocusPtr->focusWindow = NULL;
            dispPtr->implicitFocusTop = NULL;
        }
        break;
    }
    return retValue;
}

GV_LOCAL void FocusMapProc(ClientData clientData, XEvent *eventPtr);

/*
 * RemoveMapWaiter --
 *	Cancels the display's waiting focus request: its handlers on the window and on the
 *	window's toplevel go.
 */
GV_LOCAL void RemoveMapWaiter(GvDisplayFocus *displayFocusPtr)
{
    GvWindowRec *winPtr = displayFocusPtr->mapWaiter;
    if (winPtr == NULL) {
        return;
    }
    Gv_DeleteEventHandler(winPtr, VisibilityChangeMask | StructureNotifyMask, FocusMapProc, winPtr);
    GvWindowRec *topPtr = ToplevelOf(winPtr);
    if (topPtr != NULL && topPtr != winPtr) {
        Gv_DeleteEventHandler(topPtr, StructureNotifyMask, FocusMapProc, winPtr);
    }
    displayFocusPtr->mapWaiter = NULL;
}

/*
 * FocusMapProc --
 *	Event handler of a window waiting to be visible before it takes the focus (also on its
 *	toplevel, whose mapping makes no visibility events for the windows inside it here): tries
 *	again, which waits anew while something on the way is still unmapped.
 */
GV_LOCAL void FocusMapProc(ClientData clientData, XEvent *eventPtr)
{
    GvWindowRec *winPtr = (GvWindowRec *)clientData;
    if (eventPtr->type != VisibilityNotify && eventPtr->type != MapNotify) {
        return;
    }
    GvDisplayFocus *displayFocusPtr = FindDisplayFocus(winPtr->app, winPtr->displayRec);
    int force = displayFocusPtr->mapForce;
    RemoveMapWaiter(displayFocusPtr);
    GvSetFocusWin(winPtr, force);
}

/*
 * GvSetFocusWin --
 *	Moves the application's focus to the window: at once when its toplevel is visible and the
 *	application has the focus (or force is set), else only as the toplevel's last focus, or,
 *	when the window is not visible yet, once it becomes visible.
 */
void GvSetFocusWin(GvWindowRec *winPtr, int force)
{
    if (winPtr->app == NULL || (winPtr->flags & GV_WIN_DEAD)) {
        return;
    }
    GvDisplayRec *dispPtr = winPtr->displayRec;
    GvDisplayFocus *displayFocusPtr = FindDisplayFocus(winPtr->app, dispPtr);
    if (winPtr == displayFocusPtr->focusWindow && !force) {
        return;
    }

    int allMapped = 1;
    GvWindowRec *topPtr = winPtr;
    while (1) {
        if (topPtr == NULL) {
            return;
        }
        if (!(topPtr->flags & GV_WIN_MAPPED)) {
            allMapped = 0;
        }
        if (topPtr->flags & GV_WIN_TOPLEVEL) {
            break;
        }
        topPtr = topPtr->parent;
    }

    RemoveMapWaiter(displayFocusPtr);
    if (!allMapped) {
        Gv_CreateEventHandler(winPtr, VisibilityChangeMask | StructureNotifyMask, FocusMapProc,
                              winPtr);
        if (topPtr != winPtr) {
            Gv_CreateEventHandler(topPtr, StructureNotifyMask, FocusMapProc, winPtr);
        }
        displayFocusPtr->mapWaiter = winPtr;
        displayFocusPtr->mapForce = force;
        return;
    }

    GvToplevelFocus *tlFocusPtr = FindToplevelFocus(topPtr);
    tlFocusPtr->lastFocus = winPtr;

    if ((topPtr->flags & GV_WIN_EMBEDDED) && displayFocusPtr->focusWindow == NULL) {
        GvpClaimFocus(topPtr, force);
        return;
    }
    if (displayFocusPtr->focusWindow != NULL || force) {
        unsigned long serial = GvpChangeFocus(topPtr, force);
        if (serial != 0) {
            displayFocusPtr->claimSerial = serial;
        }
        GenerateFocusEvents(displayFocusPtr->focusWindow, winPtr);
        displayFocusPtr->focusWindow = winPtr;
        dispPtr->focusHolder = winPtr;
    }
}

/*
 * GvGetFocusWin --
 *	The window of winPtr's application that has the focus on its display, or NULL.
 */
GvWindowRec *GvGetFocusWin(GvWindowRec *winPtr)
{
    if (winPtr == NULL || winPtr->app == NULL) {
        return NULL;
    }
    return FindDisplayFocus(winPtr->app, winPtr->displayRec)->focusWindow;
}

/*
 * GvFocusKeyEvent --
 *	Redirects a key event to the application's focus window on its display, recomputing x
 *	and y. Returns that window, or NULL when the application has no focus (event dropped).
 */
GvWindowRec *GvFocusKeyEvent(GvWindowRec *winPtr, XEvent *eventPtr)
{
    GvWindowRec *focusWinPtr = GvGetFocusWin(winPtr);
    if (focusWinPtr == NULL || focusWinPtr->app != winPtr->app) {
        GvpRedirectKeyEvent(winPtr, eventPtr);
        return NULL;
    }
    if (focusWinPtr->displayRec == winPtr->displayRec && focusWinPtr->screen == winPtr->screen) {
        int vx, vy, vw, vh, rx, ry;
        Gv_GetVRootGeometry(focusWinPtr, &vx, &vy, &vw, &vh);
        Gv_GetRootCoords(focusWinPtr, &rx, &ry);
        eventPtr->xkey.x = eventPtr->xkey.x_root - vx - rx;
        eventPtr->xkey.y = eventPtr->xkey.y_root - vy - ry;
    } else {
        eventPtr->xkey.x = -1;
        eventPtr->xkey.y = -1;
    }
    eventPtr->xkey.window = focusWinPtr->xid;
    return focusWinPtr;
}

/*
 * GvFocusDeadWindow --
 *	Forgets a dying window in the focus records; when it had the focus, the focus passes
 *	to its toplevel.
 */
void GvFocusDeadWindow(GvWindowRec *winPtr)
{
    GvAppInfo *app = winPtr->app;
    if (app == NULL) {
        return;
    }
    GvDisplayRec *dispPtr = winPtr->displayRec;
    GvDisplayFocus *displayFocusPtr = FindDisplayFocus(app, dispPtr);
    GvToplevelFocus **pp = &app->toplevelFocusList;
    for (GvToplevelFocus *t = *pp; t != NULL; pp = &t->next, t = t->next) {
        if (t->toplevel == winPtr) {
            if (dispPtr->implicitFocusTop == winPtr) {
                displayFocusPtr->focusWindow = NULL;
                dispPtr->focusHolder = NULL;
                dispPtr->implicitFocusTop = NULL;
            }
            if (displayFocusPtr->focusWindow == t->lastFocus) {
                displayFocusPtr->focusWindow = NULL;
                dispPtr->focusHolder = NULL;
            }
            *pp = t->next;
            Tcl_Free((char *)t);
            break;
        }
        if (t->lastFocus == winPtr) {
            t->lastFocus = t->toplevel;
            if (displayFocusPtr->focusWindow == winPtr && !(t->toplevel->flags & GV_WIN_DEAD)) {
                GenerateFocusEvents(winPtr, t->toplevel);
                displayFocusPtr->focusWindow = t->toplevel;
                dispPtr->focusHolder = t->toplevel;
            }
            break;
        }
    }
    if (displayFocusPtr->focusWindow == winPtr) {
        /* Not reachable through a record (it cannot happen normally); never keep it. */
        displayFocusPtr->focusWindow = NULL;
    }
    if (dispPtr->focusHolder == winPtr) {
        dispPtr->focusHolder = NULL;
    }
    if (displayFocusPtr->mapWaiter == winPtr) {
        RemoveMapWaiter(displayFocusPtr);
    }
}

/*
 * Gv_FocusObjCmd --
 *	"focus ?-displayof|-force|-lastfor? ?window?".
 */
int Gv_FocusObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const focusOptions[] = {"-displayof", "-force", "-lastfor", NULL};
    enum { FOCUS_DISPLAYOF, FOCUS_FORCE, FOCUS_LASTFOR };
    GvWindowRec *mainWin = (GvWindowRec *)clientData;

    if (objc == 1) {
        GvWindowRec *focusWinPtr = GvGetFocusWin(mainWin);
        if (focusWinPtr != NULL) {
            Tcl_SetResult(interp, focusWinPtr->path, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    if (objc == 2) {
        const char *windowName = Tcl_GetString(objv[1]);
        if (windowName[0] == '\0') {
            return TCL_OK;
        }
        if (windowName[0] == '.') {
            GvWindowRec *newPtr = Gv_NameToWindow(interp, windowName, mainWin);
            if (newPtr == NULL) {
                return TCL_ERROR;
            }
            if (!(newPtr->flags & GV_WIN_DEAD)) {
                GvSetFocusWin(newPtr, 0);
            }
            return TCL_OK;
        }
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], focusOptions, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "window");
        return TCL_ERROR;
    }
    const char *windowName = Tcl_GetString(objv[2]);
    switch (index) {
    case FOCUS_DISPLAYOF: {
        GvWindowRec *newPtr = Gv_NameToWindow(interp, windowName, mainWin);
        if (newPtr == NULL) {
            return TCL_ERROR;
        }
        GvWindowRec *focusWinPtr = GvGetFocusWin(newPtr);
        if (focusWinPtr != NULL) {
            Tcl_SetResult(interp, focusWinPtr->path, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    case FOCUS_FORCE: {
        if (windowName[0] == '\0') {
            return TCL_OK;
        }
        GvWindowRec *newPtr = Gv_NameToWindow(interp, windowName, mainWin);
        if (newPtr == NULL) {
            return TCL_ERROR;
        }
        GvSetFocusWin(newPtr, 1);
        return TCL_OK;
    }
    case FOCUS_LASTFOR: {
        GvWindowRec *newPtr = Gv_NameToWindow(interp, windowName, mainWin);
        if (newPtr == NULL) {
            return TCL_ERROR;
        }
        for (GvWindowRec *topPtr = newPtr; topPtr != NULL; topPtr = topPtr->parent) {
            if (topPtr->flags & GV_WIN_TOPLEVEL) {
                for (GvToplevelFocus *t = newPtr->app->toplevelFocusList; t != NULL; t = t->next) {
                    if (t->toplevel == topPtr) {
                        Tcl_SetResult(interp, t->lastFocus->path, TCL_VOLATILE);
                        return TCL_OK;
                    }
                }
                Tcl_SetResult(interp, topPtr->path, TCL_VOLATILE);
                return TCL_OK;
            }
        }
        return TCL_OK;
    }
    default:
        Tcl_Panic("bad const entries to focusOptions in focus command");
    }
    return TCL_OK;
}

/*
 * GvTrackFocus --
 *	The focus part of a widget's event procedure, for a FocusIn or FocusOut event: unless the
 *	focus only moved between the widget and a descendant (detail NotifyInferior), sets (in)
 *	or clears (out) focusFlag in *flagsPtr. Returns 1 when it did (the focus highlight is to
 *	be redrawn), else 0.
 */
int GvTrackFocus(const XEvent *eventPtr, int *flagsPtr, int focusFlag)
{
    if (eventPtr->xfocus.detail == NotifyInferior) {
        return 0;
    }
    if (eventPtr->type == FocusIn) {
        *flagsPtr |= focusFlag;
    } else {
        *flagsPtr &= ~focusFlag;
    }
    return 1;
}
