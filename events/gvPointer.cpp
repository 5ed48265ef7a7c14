/*
 * gvPointer.cpp --
 *
 *	Pointer state: the platform reports only where the pointer is and which buttons are
 *	down; from that this code derives EnterNotify/LeaveNotify, ButtonPress/ButtonRelease and
 *	MotionNotify events, keeps the implicit grab of a held button with the native capture,
 *	and shows the cursor of the window under the pointer.
 */
#include "gvGrab.h"
#include "gvPort.h"

static Tcl_ThreadDataKey pointerKey;

/*
 * GvGetPointerState --
 *	This thread's pointer state (zeroed at first use).
 */
GvPointerState *GvGetPointerState(void)
{
    return (GvPointerState *)Tcl_GetThreadData(&pointerKey, sizeof(GvPointerState));
}

/*
 * GvShowCursorOf --
 *	Makes the window the cursor owner and shows the cursor of the nearest window, from it up
 *	to its toplevel, that has one (the default cursor when none has).
 */
void GvShowCursorOf(GvWindowRec *winPtr)
{
    GvPointerState *ps = GvGetPointerState();
    ps->cursorOwner = winPtr;
    Cursor cursor = None;
    for (GvWindowRec *w = winPtr; w != NULL; w = w->parent) {
        if (w->attributes.cursor != None) {
            cursor = w->attributes.cursor;
            break;
        }
        if (w->flags & GV_WIN_TOPLEVEL) {
            break;
        }
    }
    GvpSetCursor(cursor);
}

/* Whether winPtr is treePtr or below it (NULL is never inside). */
GV_LOCAL int Inside(GvWindowRec *winPtr, GvWindowRec *treePtr)
{
    return winPtr != NULL && GvPositionInTree(winPtr, treePtr) == GV_GRAB_INSIDE;
}

/*
 * InitPointerEvent --
 *	Fills the fields every pointer event of this code has, for the window at root x, y, and
 *	re-targets it to the window.
 */
GV_LOCAL void InitPointerEvent(XEvent *eventPtr, GvWindowRec *winPtr, int type, int x, int y,
                               unsigned int state)
{
    memset(eventPtr, 0, sizeof(XEvent));
    eventPtr->type = type;
    eventPtr->xbutton.serial = winPtr->xDisplay->request;
    eventPtr->xbutton.send_event = False;
    eventPtr->xbutton.display = winPtr->xDisplay;
    eventPtr->xbutton.root = XRootWindow(winPtr->xDisplay, winPtr->screen);
    eventPtr->xbutton.time = GvpGetMS();
    eventPtr->xbutton.x_root = x;
    eventPtr->xbutton.y_root = y;
    eventPtr->xbutton.state = state;
    GvChangeEventWindow(eventPtr, winPtr);
}

/* Queues a button or motion event for the window (nothing for NULL or no native window). */
GV_LOCAL void QueuePointerEvent(GvWindowRec *winPtr, int type, int x, int y, unsigned int state,
                                unsigned int button)
{
    if (winPtr == NULL || winPtr->xid == None || (winPtr->flags & GV_WIN_DEAD)) {
        return;
    }
    XEvent event;
    InitPointerEvent(&event, winPtr, type, x, y, state);
    if (type == MotionNotify) {
        event.xmotion.is_hint = NotifyNormal;
    } else {
        event.xbutton.button = button;
    }
    Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

/*
 * GenerateEnterLeave --
 *	The crossing step of a pointer update: the pointer is now over winPtr. Returns 1 when
 *	events were queued.
 */
GV_LOCAL int GenerateEnterLeave(GvPointerState *ps, GvWindowRec *winPtr, int x, int y)
{
    int crossed = 0;
    GvWindowRec *lastPtr = ps->underPointer;
    if (winPtr == lastPtr) {
        return 0;
    }
    if (ps->buttonGrab != NULL) {
        /* Only the grab window hears about it, when the pointer enters or leaves its tree. */
        GvWindowRec *grabPtr = ps->buttonGrab;
        int oldPos = lastPtr ? GvPositionInTree(lastPtr, grabPtr) : GV_GRAB_OUTSIDE;
        int newPos = winPtr ? GvPositionInTree(winPtr, grabPtr) : GV_GRAB_OUTSIDE;
        if (oldPos != newPos && (oldPos == GV_GRAB_INSIDE || newPos == GV_GRAB_INSIDE) &&
            grabPtr->xid != None) {
            XEvent event;
            int type = (newPos == GV_GRAB_INSIDE) ? EnterNotify : LeaveNotify;
            InitPointerEvent(&event, grabPtr, type, x, y, ps->heldState);
            event.xcrossing.mode = NotifyNormal;
            event.xcrossing.focus = False;
            event.xcrossing.detail = (oldPos == GV_GRAB_ABOVE || newPos == GV_GRAB_ABOVE)
                                         ? NotifyAncestor
                                         : NotifyVirtual;
            Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
            crossed = 1;
        }
    } else {
        GvWindowRec *targetPtr = (lastPtr != NULL && lastPtr->xid != None) ? lastPtr : winPtr;
        if (targetPtr != NULL && targetPtr->xid != None) {
            XEvent event;
            InitPointerEvent(&event, targetPtr, EnterNotify, x, y, ps->heldState);
            event.xcrossing.mode = NotifyNormal;
            event.xcrossing.focus = False;
            event.xcrossing.detail = NotifyAncestor;
            GvInOutEvents(&event, lastPtr, winPtr, LeaveNotify, EnterNotify, TCL_QUEUE_TAIL);
            crossed = 1;
        }
    }
    ps->underPointer = winPtr;
    if (crossed) {
        ps->lastX = x;
        ps->lastY = y;
    }
    return crossed;
}

/*
 * Gv_UpdatePointer --
 *	The pointer is at root x, y over gvwin (NULL: a foreign window or none) with the given
 *	modifier and button state: queues crossing, button and motion events, keeps the native
 *	capture while a button is held and shows the right cursor.
 */
void Gv_UpdatePointer(Gv_Window gvwin, int x, int y, int state)
{
    GvPointerState *ps = GvGetPointerState();
    GvWindowRec *winPtr = gvwin;
    unsigned int buttonBits = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    unsigned int changes = ((unsigned int)state ^ ps->heldState) & buttonBits;
    ps->heldState = ((unsigned int)state & ~buttonBits) | (ps->heldState & buttonBits);

    GenerateEnterLeave(ps, winPtr, x, y);

    for (unsigned int b = Button1; b <= Button3; b++) {
        unsigned int mask = Button1Mask << (b - Button1);
        if (!(changes & mask)) {
            continue;
        }
        if (state & mask) {
            /* Pressed. */
            if (ps->buttonGrab == NULL) {
                if (ps->pointerGrab == NULL) {
                    ps->buttonGrab = winPtr;
                    if (winPtr != NULL) {
                        GvpSetCapture(winPtr);
                    }
                } else if ((ps->heldState & buttonBits) == 0) {
                    ps->buttonGrab = Inside(winPtr, ps->pointerGrab) ? winPtr : ps->pointerGrab;
                    GvpSetCapture(ps->buttonGrab);
                }
            }
            if (winPtr != NULL) {
                GvWindowRec *targetPtr = ps->buttonGrab ? ps->buttonGrab : winPtr;
                QueuePointerEvent(targetPtr, ButtonPress, x, y, ps->heldState, b);
            }
            ps->heldState |= mask;
        } else {
            /* Released. */
            if ((ps->heldState & buttonBits) == mask && ps->pointerGrab == NULL) {
                GvpSetCapture(NULL);
            }
            if (ps->buttonGrab != NULL) {
                GvWindowRec *grabPtr = ps->buttonGrab;
                QueuePointerEvent(grabPtr, ButtonRelease, x, y, ps->heldState, b);
                ps->heldState &= ~mask;
                ps->underPointer = grabPtr;
                ps->buttonGrab = NULL;
                GenerateEnterLeave(ps, winPtr, x, y);
                ps->lastX = x;
                ps->lastY = y;
                continue;
            }
            if (winPtr != NULL) {
                QueuePointerEvent(winPtr, ButtonRelease, x, y, ps->heldState, b);
            }
            ps->heldState &= ~mask;
        }
        ps->lastX = x;
        ps->lastY = y;
    }

    if (ps->buttonGrab != NULL) {
        GvShowCursorOf(ps->buttonGrab);
    } else if (ps->pointerGrab != NULL && !Inside(winPtr, ps->pointerGrab)) {
        GvShowCursorOf(ps->pointerGrab);
    } else {
        GvShowCursorOf(winPtr);
    }

    if (ps->lastX == x && ps->lastY == y) {
        return;
    }
    GvWindowRec *targetPtr = ps->buttonGrab;
    if (targetPtr == NULL) {
        targetPtr = winPtr ? winPtr : ps->pointerGrab;
    }
    QueuePointerEvent(targetPtr, MotionNotify, x, y, ps->heldState, 0);
    ps->lastX = x;
    ps->lastY = y;
}

/*
 * GvPointerDeadWindow --
 *	Forgets a dying window in the pointer state; the capture goes with the last grab.
 */
void GvPointerDeadWindow(GvWindowRec *winPtr)
{
    GvPointerState *ps = GvGetPointerState();
    if (ps->underPointer == winPtr) {
        ps->underPointer = NULL;
    }
    if (ps->cursorOwner == winPtr) {
        ps->cursorOwner = NULL;
    }
    int hadGrab = (ps->pointerGrab != NULL || ps->buttonGrab != NULL);
    if (ps->pointerGrab == winPtr) {
        ps->pointerGrab = NULL;
    }
    if (ps->buttonGrab == winPtr) {
        ps->buttonGrab = NULL;
    }
    if (hadGrab && ps->pointerGrab == NULL && ps->buttonGrab == NULL) {
        GvpSetCapture(NULL);
    }
}
