/*
 * gvBind.h --
 *
 *	The binding engine's interface: binding tables with their event rings, script and C
 *	bindings of event sequences to objects, dispatch of an event to the bindings of a list of
 *	objects, keysym names, and the virtual event record.
 */
#ifndef GV_BIND_H
#define GV_BIND_H

#include "gvInt.h"

/*
 * A C binding: called with its client data, the table's interpreter, the event, the window
 * and the event's keysym (0 when it has none). Returns a Tcl code (TCL_BREAK stops the
 * bindings of later objects).
 */
typedef int(Gv_BindProc)(ClientData clientData, Tcl_Interp *interp, XEvent *eventPtr,
                         Gv_Window gvwin, KeySym keySym);
typedef void(Gv_BindFreeProc)(ClientData clientData);

/*
 * GvVirtualEvent: how a virtual event (type GV_VIRTUAL_EVENT) is laid out in an XEvent. It
 * matches XKeyEvent up to the state; the name's uid takes the place of the key code.
 */
typedef struct GvVirtualEvent {
    int type;
    unsigned long serial;
    Bool send_event;
    Display *display;
    Window event;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    unsigned int state;
    Gv_Uid name;
    Bool same_screen;
} GvVirtualEvent;

/* The Meta key down, in an event's state (beside GV_ALT_MASK of gv.h). */
#ifndef GV_META_MASK
#define GV_META_MASK (1 << 16)
#endif

GV_INTERN unsigned long GvCreateBindingProcedure(Tcl_Interp *interp, Gv_BindingTable bindingTable,
                                                 ClientData object, const char *eventString,
                                                 Gv_BindProc *eventProc, Gv_BindFreeProc *freeProc,
                                                 ClientData clientData);
GV_INTERN KeySym GvStringToKeysym(const char *name);
GV_INTERN const char *GvKeysymToString(KeySym keysym);
GV_INTERN int GvCopyAndGlobalEval(Tcl_Interp *interp, const char *script);

/* The script commands (events/gvBindCmds.cpp). */
GV_INTERN int Gv_BindCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_BindtagsCmd(ClientData, Tcl_Interp *, int, const char **);
GV_INTERN int Gv_EventObjCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]);

#endif /* GV_BIND_H */
