/*
 * gvGrab.h --
 *
 *	Keyboard focus, grabs and pointer state: the focus records, grab states, the pointer
 *	state of a thread, and the platform hooks that capture the pointer, show cursors and
 *	move the native focus.
 */
#ifndef GV_GRAB_H
#define GV_GRAB_H

#include "gvInt.h"

/*
 * GvToplevelFocus: per toplevel of an application, the window that has (or will get) the
 * focus when the toplevel has it. Allocated on first need by the focus code, freed when the
 * toplevel dies; in GvAppInfo.toplevelFocusList, newest first.
 */
typedef struct GvToplevelFocus {
    GvWindowRec *toplevel;
    GvWindowRec *lastFocus; /* never NULL: initially the toplevel itself */
    struct GvToplevelFocus *next;
} GvToplevelFocus;

/*
 * GvDisplayFocus: per display of an application. Allocated on first need by the focus code,
 * freed with the application's focus state (never before); in GvAppInfo.displayFocusList.
 */
typedef struct GvDisplayFocus {
    GvDisplayRec *display;
    GvWindowRec *focusWindow;  /* window of this application with the focus, or NULL */
    GvWindowRec *mapWaiter;    /* gets the focus once visible, or NULL */
    int mapForce;              /* the force flag for mapWaiter */
    unsigned long claimSerial; /* serial of our last focus change; older events are stale */
    struct GvDisplayFocus *next;
} GvDisplayFocus;

/* Grab states of a window (GvGrabState) and tree positions (GvPositionInTree). */
#define GV_GRAB_NONE 0
#define GV_GRAB_INSIDE 1
#define GV_GRAB_ABOVE 2
#define GV_GRAB_OUTSIDE 3

/* GvDisplayRec.grabFlags */
#define GV_GRAB_IS_GLOBAL 0x1
#define GV_GRAB_BUTTON_GLOBAL 0x4

/* send_event of crossing events made by the grab code and focus events made by the focus
 * code. */
#define GV_GRAB_EVENT_MARKER ((Bool)0x6776a001)
#define GV_FOCUS_EVENT_MARKER ((Bool)0x6776a002)

/*
 * GvPointerState: the pointer as this thread last saw it (Tcl thread data, zeroed at first
 * use, never freed). Window fields are NULL when there is none.
 */
typedef struct GvPointerState {
    GvWindowRec *pointerGrab;  /* window of an emulated XGrabPointer */
    unsigned int heldState;    /* last known modifier and button state */
    int lastX, lastY;          /* last reported root position */
    GvWindowRec *underPointer; /* window last under the pointer (NULL: foreign or none) */
    GvWindowRec *buttonGrab;   /* window that got the press of a held button */
    GvWindowRec *cursorOwner;  /* window whose cursor is shown */
} GvPointerState;

/* events/gvFocus.cpp */
GV_INTERN void GvSetFocusWin(GvWindowRec *winPtr, int force);
GV_INTERN GvWindowRec *GvGetFocusWin(GvWindowRec *winPtr);
GV_INTERN int Gv_FocusObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);

/* events/gvGrab.cpp */
GV_INTERN int GvGrabState(GvWindowRec *winPtr);
GV_INTERN int GvPositionInTree(GvWindowRec *winPtr, GvWindowRec *treePtr);
GV_INTERN void GvChangeEventWindow(XEvent *eventPtr, GvWindowRec *winPtr);
GV_INTERN void GvInOutEvents(XEvent *eventPtr, GvWindowRec *sourcePtr, GvWindowRec *destPtr,
                             int leaveType, int enterType, Tcl_QueuePosition position);
GV_INTERN void GvGenerateActivateEvents(GvWindowRec *winPtr, int active);
GV_INTERN int Gv_GrabCmd(ClientData, Tcl_Interp *, int, const char **);

/* events/gvPointer.cpp */
GV_INTERN GvPointerState *GvGetPointerState(void);
GV_INTERN void GvShowCursorOf(GvWindowRec *winPtr);

/* The platform (platform/gvWinPointer.cpp). */
GV_INTERN void GvpSetCapture(GvWindowRec *winPtr);
GV_INTERN void GvpSetCursor(Cursor cursor);
GV_INTERN unsigned long GvpChangeFocus(GvWindowRec *winPtr, int force);
GV_INTERN void GvpClaimFocus(GvWindowRec *topLevelPtr, int force);
GV_INTERN void GvpRedirectKeyEvent(GvWindowRec *winPtr, XEvent *eventPtr);

#endif /* GV_GRAB_H */
