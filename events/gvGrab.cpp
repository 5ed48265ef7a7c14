/*
 * gvGrab.cpp --
 *
 *	Grabs: a window confines pointer and keyboard input to its subtree, within the
 *	application (local) or for the whole display (global). The grab filter redirects,
 *	rewrites or drops pointer and crossing events while a grab is set, and a button pressed
 *	inside the grab tree grabs the pointer until it is released. Also the crossing and focus
 *	events along a path between two windows, re-targeting of pointer events, activation
 *	events, and the grab command.
 */
#include "gvGrab.h"
#include "gvPort.h"
#include <stdio.h>

/*
 * GvGrabChangeEvent: a queued change of the display's grab holder. Allocated by
 * QueueGrabChange, freed by Tcl after GrabChangeProc.
 */
typedef struct GvGrabChangeEvent {
    Tcl_Event header;
    GvDisplayRec *dispPtr;
    Window grabWindow; /* None: no grab */
} GvGrabChangeEvent;

/*
 * GvPositionInTree --
 *	1 when winPtr is treePtr or below it, 2 when it is an ancestor of treePtr within its
 *	toplevel, 3 otherwise.
 */
int GvPositionInTree(GvWindowRec *winPtr, GvWindowRec *treePtr)
{
    for (GvWindowRec *w = winPtr; w != NULL; w = w->parent) {
        if (w == treePtr) {
            return GV_GRAB_INSIDE;
        }
    }
    for (GvWindowRec *w = treePtr; w != NULL; w = w->parent) {
        if (w == winPtr) {
            return GV_GRAB_ABOVE;
        }
        if (w->flags & GV_WIN_TOPLEVEL) {
            break;
        }
    }
    return GV_GRAB_OUTSIDE;
}

/*
 * GvGrabState --
 *	How the display's grab (as far as event filtering is concerned) applies to the window.
 */
int GvGrabState(GvWindowRec *winPtr)
{
    GvDisplayRec *dispPtr = winPtr->displayRec;
    GvWindowRec *grabWinPtr = dispPtr->grabHolder;
    if (grabWinPtr == NULL) {
        return GV_GRAB_NONE;
    }
    if (winPtr->app != grabWinPtr->app && !(dispPtr->grabFlags & GV_GRAB_IS_GLOBAL)) {
        return GV_GRAB_NONE;
    }
    return GvPositionInTree(winPtr, grabWinPtr);
}

/*
 * GvChangeEventWindow --
 *	Re-targets a pointer or crossing event to the window: its x, y and subwindow are
 *	recomputed from the root position.
 */
void GvChangeEventWindow(XEvent *eventPtr, GvWindowRec *winPtr)
{
    eventPtr->xmotion.window = winPtr->xid;
    if (eventPtr->xmotion.root != XRootWindow(winPtr->xDisplay, winPtr->screen)) {
        eventPtr->xmotion.x = 0;
        eventPtr->xmotion.y = 0;
        eventPtr->xmotion.subwindow = None;
        eventPtr->xmotion.same_screen = False;
        return;
    }
    int x, y;
    Gv_GetRootCoords(winPtr, &x, &y);
    x = eventPtr->xmotion.x_root - x;
    y = eventPtr->xmotion.y_root - y;
    eventPtr->xmotion.x = x;
    eventPtr->xmotion.y = y;
    Window sub = None;
    for (GvWindowRec *childPtr = winPtr->firstChild; childPtr != NULL;
         childPtr = childPtr->nextSibling) {
        if (childPtr->flags & GV_WIN_TOPLEVEL) {
            continue;
        }
        int bd = childPtr->changes.border_width;
        int x2 = x - childPtr->changes.x, y2 = y - childPtr->changes.y;
        if (x2 >= -bd && y2 >= -bd && x2 < childPtr->changes.width + bd &&
            y2 < childPtr->changes.height + bd) {
            sub = childPtr->xid;
        }
    }
    eventPtr->xmotion.subwindow = sub;
    eventPtr->xmotion.same_screen = True;
}

/* Queues one event of a path for a window with a native window. */
GV_LOCAL void QueuePathEvent(XEvent *eventPtr, GvWindowRec *winPtr, int type, int detail,
                             int isFocus, Tcl_QueuePosition position)
{
    if (winPtr->xid == None) {
        return;
    }
    eventPtr->type = type;
    if (isFocus) {
        eventPtr->xfocus.window = winPtr->xid;
        eventPtr->xfocus.detail = detail;
    } else {
        eventPtr->xcrossing.detail = detail;
        GvChangeEventWindow(eventPtr, winPtr);
    }
    Gv_QueueWindowEvent(eventPtr, position);
}

/* The ancestor of winPtr that many steps up. */
GV_LOCAL GvWindowRec *Up(GvWindowRec *winPtr, int steps)
{
    while (steps-- > 0) {
        winPtr = winPtr->parent;
    }
    return winPtr;
}

/*
 * GvInOutEvents --
 *	Queues the leave and enter (or focus-out and focus-in) events for a move from sourcePtr
 *	to destPtr (either may be NULL) at the position, filling each from the template. A zero
 *	type suppresses that half.
 */
void GvInOutEvents(XEvent *eventPtr, GvWindowRec *sourcePtr, GvWindowRec *destPtr, int leaveType,
                   int enterType, Tcl_QueuePosition position)
{
    if (sourcePtr == destPtr) {
        return;
    }
    int isFocus = (leaveType == FocusOut || enterType == FocusIn);

    /* Mark the source's ancestors, find the common ancestor from the destination. */
    if (sourcePtr != NULL) {
        for (GvWindowRec *w = sourcePtr; w != NULL; w = w->parent) {
            w->flags |= GV_WIN_GRAB_MARK;
            if (w->flags & GV_WIN_TOPLEVEL) {
                break;
            }
        }
    }
    int downLevels = 0, upLevels = 0;
    GvWindowRec *commonPtr = NULL;
    for (GvWindowRec *w = destPtr; w != NULL; w = w->parent) {
        if (w->flags & GV_WIN_GRAB_MARK) {
            commonPtr = w;
            break;
        }
        downLevels++;
        if (w->flags & GV_WIN_TOPLEVEL) {
            break;
        }
    }
    if (sourcePtr != NULL) {
        int counting = 1;
        for (GvWindowRec *w = sourcePtr; w != NULL; w = w->parent) {
            if (w == commonPtr) {
                counting = 0;
            }
            if (counting) {
                upLevels++;
            }
            w->flags &= ~GV_WIN_GRAB_MARK;
            if (w->flags & GV_WIN_TOPLEVEL) {
                break;
            }
        }
    }

    if (downLevels == 0) {
        /* The destination is an ancestor of the source, or there is none. */
        if (leaveType != 0) {
            QueuePathEvent(eventPtr, sourcePtr, leaveType, NotifyAncestor, isFocus, position);
            for (int i = 1; i < upLevels; i++) {
                QueuePathEvent(eventPtr, Up(sourcePtr, i), leaveType, NotifyVirtual, isFocus,
                               position);
            }
        }
        if (destPtr != NULL && enterType != 0) {
            QueuePathEvent(eventPtr, destPtr, enterType, NotifyInferior, isFocus, position);
        }
    } else if (upLevels == 0) {
        /* The source is an ancestor of the destination, or there is none. */
        if (sourcePtr != NULL && leaveType != 0) {
            QueuePathEvent(eventPtr, sourcePtr, leaveType, NotifyInferior, isFocus, position);
        }
        if (enterType != 0) {
            for (int i = downLevels - 1; i > 0; i--) {
                QueuePathEvent(eventPtr, Up(destPtr, i), enterType, NotifyVirtual, isFocus,
                               position);
            }
            QueuePathEvent(eventPtr, destPtr, enterType, NotifyAncestor, isFocus, position);
        }
    } else {
        if (leaveType != 0) {
            QueuePathEvent(eventPtr, sourcePtr, leaveType, NotifyNonlinear, isFocus, position);
            for (int i = 1; i < upLevels; i++) {
                QueuePathEvent(eventPtr, Up(sourcePtr, i), leaveType, NotifyNonlinearVirtual,
                               isFocus, position);
            }
        }
        if (enterType != 0) {
            for (int i = downLevels - 1; i > 0; i--) {
                QueuePathEvent(eventPtr, Up(destPtr, i), enterType, NotifyNonlinearVirtual, isFocus,
                               position);
            }
            QueuePathEvent(eventPtr, destPtr, enterType, NotifyNonlinear, isFocus, position);
        }
    }
}

/*
 * MovePointer2 --
 *	Queues crossing events (marked, with the mode) for a grab change from sourcePtr to
 *	destPtr: leave events when leave is set, enter events when enter is set.
 */
GV_LOCAL void MovePointer2(GvWindowRec *sourcePtr, GvWindowRec *destPtr, int mode, int leave,
                           int enter)
{
    GvWindowRec *winPtr = sourcePtr;
    if (winPtr == NULL || winPtr->xid == None) {
        winPtr = destPtr;
        if (winPtr == NULL || winPtr->xid == None) {
            return;
        }
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xcrossing.serial = winPtr->xDisplay->request;
    event.xcrossing.send_event = GV_GRAB_EVENT_MARKER;
    event.xcrossing.display = winPtr->xDisplay;
    event.xcrossing.root = XRootWindow(winPtr->xDisplay, winPtr->screen);
    event.xcrossing.time = GvCurrentTime(winPtr->displayRec);
    Window dummy1, dummy2;
    int dummy3, dummy4;
    unsigned int state = 0;
    XQueryPointer(winPtr->xDisplay, event.xcrossing.root, &dummy1, &dummy2, &event.xcrossing.x_root,
                  &event.xcrossing.y_root, &dummy3, &dummy4, &state);
    event.xcrossing.state = state;
    event.xcrossing.mode = mode;
    GvInOutEvents(&event, sourcePtr, destPtr, leave ? LeaveNotify : 0, enter ? EnterNotify : 0,
                  TCL_QUEUE_MARK);
}

/* The remembered serial below which grab-produced events are not discarded. */
GV_LOCAL Gv_RestrictAction GrabRestrictProc(ClientData arg, XEvent *eventPtr)
{
    GvDisplayRec *dispPtr = (GvDisplayRec *)((void **)arg)[0];
    unsigned long serial = (unsigned long)(size_t)((void **)arg)[1];
    int mode = -1;
    if (eventPtr->type == EnterNotify || eventPtr->type == LeaveNotify) {
        mode = eventPtr->xcrossing.mode;
    } else if (eventPtr->type == FocusIn || eventPtr->type == FocusOut) {
        mode = eventPtr->xfocus.mode;
    }
    if (eventPtr->xany.display == dispPtr->xDisplay && mode > 0 &&
        (long)(eventPtr->xany.serial - serial) >= 0) {
        return GV_DISCARD_EVENT;
    }
    return GV_DEFER_EVENT;
}

/*
 * EatGrabEvents --
 *	Discards the crossing and focus events with a non-zero mode that the native grab calls
 *	since serial produced; every other event stays queued.
 */
GV_LOCAL void EatGrabEvents(GvDisplayRec *dispPtr, unsigned long serial)
{
    void *info[2] = {dispPtr, (void *)(size_t)serial};
    ClientData oldArg;
    Gv_RestrictProc *oldProc = Gv_RestrictEvents(GrabRestrictProc, (ClientData)info, &oldArg);
    while (Tcl_ServiceEvent(TCL_WINDOW_EVENTS)) {
    }
    ClientData dummy;
    Gv_RestrictEvents(oldProc, oldArg, &dummy);
}

/* Tcl event procedure: the queued grab change takes effect. */
GV_LOCAL int GrabChangeProc(Tcl_Event *evPtr, int flags)
{
    if (!(flags & TCL_WINDOW_EVENTS)) {
        return 0;
    }
    GvGrabChangeEvent *gePtr = (GvGrabChangeEvent *)evPtr;
    GvDisplayRec *dispPtr = gePtr->dispPtr;
    for (GvDisplayRec *d = GvGetDisplayList(); d != NULL; d = d->next) {
        if (d == dispPtr) {
            dispPtr->grabHolder = (gePtr->grabWindow == None)
                                      ? NULL
                                      : Gv_IdToWindow(dispPtr->xDisplay, gePtr->grabWindow);
            break;
        }
    }
    return 1;
}

/* Sets the pending grab at once and queues the change of the filtering grab. */
GV_LOCAL void QueueGrabChange(GvDisplayRec *dispPtr, GvWindowRec *grabWinPtr)
{
    dispPtr->grabPending = grabWinPtr;
    GvGrabChangeEvent *gePtr = (GvGrabChangeEvent *)Tcl_Alloc(sizeof(GvGrabChangeEvent));
    gePtr->header.proc = GrabChangeProc;
    gePtr->header.nextPtr = NULL;
    gePtr->dispPtr = dispPtr;
    gePtr->grabWindow = (grabWinPtr != NULL) ? grabWinPtr->xid : None;
    Tcl_QueueEvent(&gePtr->header, TCL_QUEUE_MARK);
}

/*
 * ReleaseButtonGrab --
 *	Ends the implicit grab of a held button: crossing events back to where the pointer is,
 *	and the temporary global grab released.
 */
GV_LOCAL void ReleaseButtonGrab(GvDisplayRec *dispPtr)
{
    if (dispPtr->buttonHolder != NULL) {
        if (dispPtr->buttonHolder != dispPtr->pointerWindow) {
            MovePointer2(dispPtr->buttonHolder, dispPtr->pointerWindow, NotifyUngrab, 1, 1);
        }
        dispPtr->buttonHolder = NULL;
    }
    if (dispPtr->grabFlags & GV_GRAB_BUTTON_GLOBAL) {
        dispPtr->grabFlags &= ~GV_GRAB_BUTTON_GLOBAL;
        unsigned long serial = NextRequest(dispPtr->xDisplay);
        XUngrabPointer(dispPtr->xDisplay, CurrentTime);
        XUngrabKeyboard(dispPtr->xDisplay, CurrentTime);
        EatGrabEvents(dispPtr, serial);
    }
}

/*
 * Gv_Grab --
 *	Sets a local or global grab on the window (releasing another grab of this application).
 *	TCL_ERROR with a message when another application has the grab or the native grab fails.
 */
int Gv_Grab(Tcl_Interp *interp, Gv_Window gvwin, int grabGlobal)
{
    GvWindowRec *winPtr = gvwin;
    GvDisplayRec *dispPtr = winPtr->displayRec;

    ReleaseButtonGrab(dispPtr);
    if (dispPtr->grabPending != NULL) {
        if (dispPtr->grabPending == winPtr &&
            grabGlobal == ((dispPtr->grabFlags & GV_GRAB_IS_GLOBAL) != 0)) {
            return TCL_OK;
        }
        if (dispPtr->grabPending->app != winPtr->app) {
            Tcl_SetResult(interp, (char *)"grab failed: another application has grab", TCL_STATIC);
            return TCL_ERROR;
        }
        Gv_Ungrab(dispPtr->grabPending);
    }

    if (!GvMakeWindowExistChecked(interp, winPtr, NULL)) {
        return TCL_ERROR;
    }
    int doNative = 1;
    if (grabGlobal) {
        dispPtr->grabFlags |= GV_GRAB_IS_GLOBAL;
    } else {
        dispPtr->grabFlags &= ~(GV_GRAB_BUTTON_GLOBAL | GV_GRAB_IS_GLOBAL);
        Window dummy1, dummy2;
        int dummy3, dummy4, dummy5, dummy6;
        unsigned int state = 0;
        XQueryPointer(dispPtr->xDisplay, winPtr->xid, &dummy1, &dummy2, &dummy3, &dummy4, &dummy5,
                      &dummy6, &state);
        if (state & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) {
            dispPtr->grabFlags |= GV_GRAB_BUTTON_GLOBAL;
        } else {
            doNative = 0;
        }
    }

    if (doNative) {
        XUngrabPointer(dispPtr->xDisplay, CurrentTime);
        unsigned long serial = NextRequest(dispPtr->xDisplay);
        int grabResult = GrabSuccess;
        for (int numTries = 0; numTries < 10; numTries++) {
            grabResult = XGrabPointer(dispPtr->xDisplay, winPtr->xid, True,
                                      ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                                          PointerMotionMask,
                                      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
            if (grabResult != AlreadyGrabbed) {
                break;
            }
            Tcl_Sleep(100);
        }
        if (grabResult == GrabSuccess) {
            grabResult = XGrabKeyboard(dispPtr->xDisplay, winPtr->xid, False, GrabModeAsync,
                                       GrabModeAsync, CurrentTime);
            if (grabResult != GrabSuccess) {
                XUngrabPointer(dispPtr->xDisplay, CurrentTime);
            }
        }
        if (grabResult != GrabSuccess) {
            dispPtr->grabFlags &= ~(GV_GRAB_BUTTON_GLOBAL | GV_GRAB_IS_GLOBAL);
            switch (grabResult) {
            case AlreadyGrabbed:
                Tcl_SetResult(interp, (char *)"grab failed: another application has grab",
                              TCL_STATIC);
                break;
            case GrabNotViewable:
                Tcl_SetResult(interp, (char *)"grab failed: window not viewable", TCL_STATIC);
                break;
            case GrabFrozen:
                Tcl_SetResult(interp, (char *)"grab failed: keyboard or pointer frozen",
                              TCL_STATIC);
                break;
            case GrabInvalidTime:
                Tcl_SetResult(interp, (char *)"grab failed: invalid time", TCL_STATIC);
                break;
            default: {
                char msg[64];
                snprintf(msg, sizeof(msg), "grab failed for unknown reason (code %d)", grabResult);
                Tcl_SetResult(interp, msg, TCL_VOLATILE);
                break;
            }
            }
            return TCL_ERROR;
        }
        EatGrabEvents(dispPtr, serial);
    }

    GvWindowRec *pointerPtr = dispPtr->pointerWindow;
    if (pointerPtr != NULL && pointerPtr->app == winPtr->app &&
        GvPositionInTree(pointerPtr, winPtr) != GV_GRAB_INSIDE) {
        MovePointer2(pointerPtr, winPtr, NotifyGrab, 1, 0);
    }
    QueueGrabChange(dispPtr, winPtr);
    return TCL_OK;
}

/*
 * Gv_Ungrab --
 *	Releases the grab if the window holds it (as far as commands are concerned).
 */
void Gv_Ungrab(Gv_Window gvwin)
{
    GvWindowRec *winPtr = gvwin;
    GvDisplayRec *dispPtr = winPtr->displayRec;
    if (winPtr != dispPtr->grabPending) {
        return;
    }
    ReleaseButtonGrab(dispPtr);
    QueueGrabChange(dispPtr, NULL);
    if (dispPtr->grabFlags & (GV_GRAB_IS_GLOBAL | GV_GRAB_BUTTON_GLOBAL)) {
        dispPtr->grabFlags &= ~(GV_GRAB_IS_GLOBAL | GV_GRAB_BUTTON_GLOBAL);
        unsigned long serial = NextRequest(dispPtr->xDisplay);
        XUngrabPointer(dispPtr->xDisplay, CurrentTime);
        XUngrabKeyboard(dispPtr->xDisplay, CurrentTime);
        EatGrabEvents(dispPtr, serial);
    }
    GvWindowRec *pointerPtr = dispPtr->pointerWindow;
    int above = 0;
    for (GvWindowRec *w = pointerPtr; w != NULL; w = w->parent) {
        if (w == winPtr) {
            above = 1;
            break;
        }
    }
    if (!above && (pointerPtr == NULL || pointerPtr->app == winPtr->app)) {
        MovePointer2(winPtr, pointerPtr, NotifyUngrab, 0, 1);
    }
}

/* Re-targets an event to another window and queues it at the head. */
GV_LOCAL void Redirect(XEvent *eventPtr, GvWindowRec *targetPtr)
{
    GvChangeEventWindow(eventPtr, targetPtr);
    Gv_QueueWindowEvent(eventPtr, TCL_QUEUE_HEAD);
}

/*
 * GvPointerEvent --
 *	The grab filter for pointer and crossing events. Returns 1 to go on dispatching, 0 when
 *	the event was dropped or redirected to another window.
 */
int GvPointerEvent(XEvent *eventPtr, GvWindowRec *winPtr)
{
    GvDisplayRec *dispPtr = winPtr->displayRec;

    if (eventPtr->type == EnterNotify || eventPtr->type == LeaveNotify) {
        if (eventPtr->xcrossing.send_event != GV_GRAB_EVENT_MARKER) {
            if (eventPtr->type == LeaveNotify && (winPtr->flags & GV_WIN_TOPLEVEL)) {
                dispPtr->pointerWindow = NULL;
            } else {
                dispPtr->pointerWindow = winPtr;
            }
        }
        if (dispPtr->grabHolder == NULL) {
            return 1;
        }
        int state = GvGrabState(winPtr);
        if (state == GV_GRAB_ABOVE) {
            if (eventPtr->xcrossing.detail == NotifyAncestor) {
                eventPtr->xcrossing.detail = NotifyVirtual;
            } else if (eventPtr->xcrossing.detail == NotifyNonlinear) {
                eventPtr->xcrossing.detail = NotifyNonlinearVirtual;
            } else if (eventPtr->xcrossing.detail == NotifyInferior) {
                return 0;
            }
        } else if (state == GV_GRAB_OUTSIDE) {
            return 0;
        }
        if (dispPtr->buttonHolder != NULL && dispPtr->buttonHolder != winPtr) {
            return 0;
        }
        return 1;
    }

    int state = GvGrabState(winPtr);
    if (state == GV_GRAB_NONE) {
        return 1;
    }
    int outside = (state == GV_GRAB_ABOVE || state == GV_GRAB_OUTSIDE);
    GvWindowRec *targetPtr;

    if (eventPtr->type == MotionNotify) {
        targetPtr = dispPtr->buttonHolder;
        if (targetPtr == NULL) {
            targetPtr = (outside || dispPtr->pointerWindow == NULL) ? dispPtr->grabHolder : winPtr;
        }
        if (targetPtr == winPtr) {
            return 1;
        }
        Redirect(eventPtr, targetPtr);
        return 0;
    }
    if (eventPtr->type != ButtonPress && eventPtr->type != ButtonRelease) {
        return 1;
    }

    unsigned int buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    if (eventPtr->type == ButtonPress && (eventPtr->xbutton.state & buttons) == 0) {
        if (outside) {
            Redirect(eventPtr, dispPtr->grabHolder);
            return 0;
        }
        if (!(dispPtr->grabFlags & GV_GRAB_IS_GLOBAL)) {
            unsigned long serial = NextRequest(dispPtr->xDisplay);
            if (XGrabPointer(dispPtr->xDisplay, dispPtr->grabHolder->xid, True,
                             ButtonPressMask | ButtonReleaseMask | ButtonMotionMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime) == GrabSuccess) {
                EatGrabEvents(dispPtr, serial);
                if (XGrabKeyboard(dispPtr->xDisplay, winPtr->xid, False, GrabModeAsync,
                                  GrabModeAsync, CurrentTime) == GrabSuccess) {
                    dispPtr->grabFlags |= GV_GRAB_BUTTON_GLOBAL;
                } else {
                    XUngrabPointer(dispPtr->xDisplay, CurrentTime);
                }
            }
        }
        dispPtr->buttonHolder = winPtr;
        return 1;
    }

    /* The target is chosen before a last release ends the button grab, so that the release
     * goes where the press went. */
    targetPtr = dispPtr->buttonHolder;
    if (targetPtr == NULL) {
        targetPtr = outside ? dispPtr->grabHolder : winPtr;
    }
    unsigned int buttonMask = 0;
    if (eventPtr->xbutton.button >= Button1 && eventPtr->xbutton.button <= Button5) {
        buttonMask = Button1Mask << (eventPtr->xbutton.button - Button1);
    }
    if (eventPtr->type == ButtonRelease && (eventPtr->xbutton.state & buttons) == buttonMask) {
        ReleaseButtonGrab(dispPtr);
    }
    if (targetPtr == winPtr) {
        return 1;
    }
    Redirect(eventPtr, targetPtr);
    return 0;
}

/*
 * GvGrabDeadWindow --
 *	Forgets a dying window in the display's grab fields.
 */
void GvGrabDeadWindow(GvWindowRec *winPtr)
{
    GvDisplayRec *dispPtr = winPtr->displayRec;
    if (dispPtr->grabPending == winPtr) {
        Gv_Ungrab(winPtr);
        dispPtr->grabPending = NULL;
    } else if (dispPtr->buttonHolder == winPtr) {
        ReleaseButtonGrab(dispPtr);
    }
    if (dispPtr->buttonHolder == winPtr) {
        dispPtr->buttonHolder = NULL;
    }
    if (dispPtr->pointerWindow == winPtr) {
        dispPtr->pointerWindow = (winPtr->flags & GV_WIN_TOPLEVEL) ? NULL : winPtr->parent;
    }
    if (dispPtr->grabHolder == winPtr) {
        dispPtr->grabHolder = NULL;
    }
}

/*
 * GvGenerateActivateEvents --
 *	Queues an activate (or deactivate) event for the window and its non-toplevel
 *	descendants.
 */
void GvGenerateActivateEvents(GvWindowRec *winPtr, int active)
{
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xany.serial = winPtr->xDisplay->request++;
    event.xany.send_event = False;
    event.xany.display = winPtr->xDisplay;
    event.type = active ? GV_ACTIVATE_EVENT : GV_DEACTIVATE_EVENT;
    GvQueueEventForAllChildren(winPtr, &event);
}

/*
 * Gv_GrabCmd --
 *	"grab ?-global? window" and "grab current|release|set|status ...".
 */
int Gv_GrabCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    GvWindowRec *mainWin = (GvWindowRec *)clientData;
    if (argc < 2) {
    badArgs:
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ?-global? window\" or \"",
                         argv[0], " option ?arg arg ...?\"", (char *)NULL);
        return TCL_ERROR;
    }
    char c = argv[1][0];
    size_t length = strlen(argv[1]);
    if (c == '.') {
        if (argc != 2) {
            goto badArgs;
        }
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[1], mainWin);
        return winPtr ? Gv_Grab(interp, winPtr, 0) : TCL_ERROR;
    }
    if (c == '-' && length >= 2 && strncmp(argv[1], "-global", length) == 0) {
        if (argc != 3) {
            goto badArgs;
        }
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[2], mainWin);
        return winPtr ? Gv_Grab(interp, winPtr, 1) : TCL_ERROR;
    }
    if (c == 'c' && strncmp(argv[1], "current", length) == 0) {
        if (argc > 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " current ?window?\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
        if (argc == 3) {
            GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[2], mainWin);
            if (winPtr == NULL) {
                return TCL_ERROR;
            }
            if (winPtr->displayRec->grabPending != NULL) {
                Tcl_SetResult(interp, winPtr->displayRec->grabPending->path, TCL_VOLATILE);
            }
        } else {
            for (GvDisplayRec *d = GvGetDisplayList(); d != NULL; d = d->next) {
                if (d->grabPending != NULL) {
                    Tcl_AppendElement(interp, d->grabPending->path);
                }
            }
        }
        return TCL_OK;
    }
    if (c == 'r' && strncmp(argv[1], "release", length) == 0) {
        if (argc != 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " release window\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[2], mainWin);
        if (winPtr == NULL) {
            Tcl_ResetResult(interp);
        } else {
            Gv_Ungrab(winPtr);
        }
        return TCL_OK;
    }
    if (c == 's' && length >= 2 && strncmp(argv[1], "set", length) == 0) {
        if (argc != 3 && argc != 4) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                             " set ?-global? window\"", (char *)NULL);
            return TCL_ERROR;
        }
        int globalGrab = 0;
        const char *name = argv[2];
        if (argc == 4) {
            size_t len = strlen(argv[2]);
            if (len < 2 || strncmp(argv[2], "-global", len) != 0) {
                Tcl_AppendResult(interp, "bad argument \"", argv[2], "\": must be \"", argv[0],
                                 " set ?-global? window\"", (char *)NULL);
                return TCL_ERROR;
            }
            globalGrab = 1;
            name = argv[3];
        }
        GvWindowRec *winPtr = Gv_NameToWindow(interp, name, mainWin);
        return winPtr ? Gv_Grab(interp, winPtr, globalGrab) : TCL_ERROR;
    }
    if (c == 's' && length >= 2 && strncmp(argv[1], "status", length) == 0) {
        if (argc != 3) {
            Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " status window\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[2], mainWin);
        if (winPtr == NULL) {
            return TCL_ERROR;
        }
        GvDisplayRec *dispPtr = winPtr->displayRec;
        if (dispPtr->grabPending != winPtr) {
            Tcl_SetResult(interp, (char *)"none", TCL_STATIC);
        } else if (dispPtr->grabFlags & GV_GRAB_IS_GLOBAL) {
            Tcl_SetResult(interp, (char *)"global", TCL_STATIC);
        } else {
            Tcl_SetResult(interp, (char *)"local", TCL_STATIC);
        }
        return TCL_OK;
    }
    Tcl_AppendResult(interp, "unknown or ambiguous option \"", argv[1],
                     "\": must be current, release, set, or status", (char *)NULL);
    return TCL_ERROR;
}
