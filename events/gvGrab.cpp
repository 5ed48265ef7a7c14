/*
 * gvGrab.cpp --
 *
 *	The grab and pointer-state entry points used by the window, event and platform code.
 *	Until the grab subsystem exists there is never a grab; Gv_UpdatePointer keeps the
 *	window under the pointer and turns pointer changes into crossing, button and motion
 *	events for it.
 */
#include "gvPort.h"

int GvPointerEvent(XEvent *, GvWindowRec *)
{
    return 1;
}

void GvGrabDeadWindow(GvWindowRec *)
{
}

/* Pointer state of this thread. */
typedef struct PointerState {
    GvWindowRec *lastWinPtr; /* window under the pointer, or NULL */
    int lastState;           /* button and modifier state last seen */
    int lastX, lastY;        /* last root position */
} PointerState;
static Tcl_ThreadDataKey pointerKey;

GV_LOCAL PointerState *GetPointerState(void)
{
    return (PointerState *)Tcl_GetThreadData(&pointerKey, sizeof(PointerState));
}

void GvPointerDeadWindow(GvWindowRec *winPtr)
{
    PointerState *ps = GetPointerState();
    if (ps->lastWinPtr == winPtr) {
        ps->lastWinPtr = NULL;
    }
}

/*
 * PointerEvent --
 *	Queues a pointer event of the given type for winPtr at root position x, y.
 */
GV_LOCAL void QueuePointerEvent(GvWindowRec *winPtr, int type, int x, int y, int state,
                                unsigned int button)
{
    if (winPtr == NULL || winPtr->xid == None || (winPtr->flags & GV_WIN_DEAD)) {
        return;
    }
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = type;
    event.xany.serial = NextRequest(winPtr->xDisplay);
    event.xany.display = winPtr->xDisplay;
    event.xany.window = winPtr->xid;
    int rootX, rootY;
    Gv_GetRootCoords(winPtr, &rootX, &rootY);
    event.xbutton.root = XRootWindow(winPtr->xDisplay, winPtr->screen);
    event.xbutton.time = GvpGetMS();
    event.xbutton.x = x - rootX;
    event.xbutton.y = y - rootY;
    event.xbutton.x_root = x;
    event.xbutton.y_root = y;
    event.xbutton.state = (unsigned)state;
    event.xbutton.same_screen = True;
    if (type == ButtonPress || type == ButtonRelease) {
        event.xbutton.button = button;
    } else if (type == EnterNotify || type == LeaveNotify) {
        event.xcrossing.mode = NotifyNormal;
        event.xcrossing.detail = NotifyAncestor;
    }
    Gv_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

/*
 * Gv_UpdatePointer --
 *	The pointer is over tkwin (NULL: no toolkit window) at root x, y with the given button
 *	and modifier state: queues Leave/Enter when the window changed, Button events for
 *	changed buttons, and Motion when the position changed.
 */
void Gv_UpdatePointer(Gv_Window tkwin, int x, int y, int state)
{
    PointerState *ps = GetPointerState();
    if (tkwin != ps->lastWinPtr) {
        QueuePointerEvent(ps->lastWinPtr, LeaveNotify, x, y, state, 0);
        QueuePointerEvent(tkwin, EnterNotify, x, y, state, 0);
        ps->lastWinPtr = tkwin;
    }
    int changes = (ps->lastState ^ state) & (Button1Mask | Button2Mask | Button3Mask);
    for (unsigned b = Button1; b <= Button3; b++) {
        int mask = Button1Mask << (b - Button1);
        if (changes & mask) {
            if (state & mask) {
                QueuePointerEvent(tkwin, ButtonPress, x, y, ps->lastState, b);
            } else {
                QueuePointerEvent(tkwin, ButtonRelease, x, y, ps->lastState, b);
            }
            ps->lastState ^= mask;
        }
    }
    ps->lastState = state;
    if (x != ps->lastX || y != ps->lastY) {
        QueuePointerEvent(tkwin, MotionNotify, x, y, state, 0);
        ps->lastX = x;
        ps->lastY = y;
    }
}
