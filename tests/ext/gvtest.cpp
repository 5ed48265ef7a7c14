/*
 * gvtest.cpp --
 *
 *	The test-only extension (never shipped): commands in the gvtest namespace that reach
 *	what scripts cannot: plain windows made straight from the window code, event handlers
 *	that log into a Tcl variable, synthetic events queued or dispatched at once, the restrict
 *	procedure, generic handlers, argument-table parsing and pixels read back from windows.
 *	Loaded with "load gvtest.dll Gvtest" after "package require Gv".
 */
#include "gvWin.h"
#include <stdio.h>

// Drives window and event code from Tcl scripts and hands back what happened as Tcl values.
// Gvtest_Init registers the commands and must run before the rest, since it sets the log
// interpreter and the table of generic handlers. Events, real or built by EventCmd, reach
// TestHandlerProc and TestGenericProc, which share DescribeEvent for the text and LogElement for
// the append to one log variable. Event types travel as indexes into eventNames, and the mask and
// restrict tables use the same index. The window and pixel commands stand apart: they look a
// window up by path, act on it or read it, and set the result.
extern "C" int GvtestValueInit(Tcl_Interp *interp);
#ifdef GVTEST_HAVE_WIN
extern "C" int GvtestWinInit(Tcl_Interp *interp);
#endif

// The one interpreter that receives log entries and runs handler scripts. Each Gvtest_Init
// overwrites it, so after loading into a second interpreter the entries of earlier handlers go
// there as well.
static Tcl_Interp *logInterp;

/*
 * Further parts of the extension register their initialisation procedures here from a static
 * initializer in their own file: static int registered = GvtestRegister(MyInit);
 */
typedef int(GvtestInitProc)(Tcl_Interp *interp);
// Static storage without an initializer of its own is zeroed before dynamic initialization starts,
// so other source files can register from their static initializers in whatever order those run.
static GvtestInitProc *extraInits[32];
static int numExtraInits;

// Stores the procedure for Gvtest_Init to call later; nothing runs at registration. It returns the
// count because a static initializer needs a value to assign. With all 32 slots taken the
// procedure is not stored and the result stays 32.
extern "C" int GvtestRegister(GvtestInitProc *proc)
{
    if (numExtraInits < (int)(sizeof(extraInits) / sizeof(extraInits[0]))) {
        extraInits[numExtraInits++] = proc;
    }
    return numExtraInits;
}

/* Appends a list element to the global variable gvtest::log. */
static void LogElement(Tcl_Obj *elemPtr)
{
    // TCL_LIST_ELEMENT makes the whole entry one element of the log, so a script can walk the log
    // with foreach and get one event per step. Without it the entry's text would be joined to the
    // end of the previous one.
    Tcl_SetVar2Ex(logInterp, "::gvtest::log", NULL, elemPtr,
                  TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
}

// Indexed by the numeric event type: KeyPress is 2, so its name sits third, after two empty places
// for the unused types 0 and 1. A new type must be added here and in the masks of MaskOf at the
// same position. The closing NULL ends the search in Tcl_GetIndexFromObj.
static const char *const eventNames[] = {"",
                                         "",
                                         "KeyPress",
                                         "KeyRelease",
                                         "ButtonPress",
                                         "ButtonRelease",
                                         "Motion",
                                         "Enter",
                                         "Leave",
                                         "FocusIn",
                                         "FocusOut",
                                         "Keymap",
                                         "Expose",
                                         "GraphicsExpose",
                                         "NoExpose",
                                         "Visibility",
                                         "Create",
                                         "Destroy",
                                         "Unmap",
                                         "Map",
                                         "MapRequest",
                                         "Reparent",
                                         "Configure",
                                         "ConfigureRequest",
                                         "Gravity",
                                         "ResizeRequest",
                                         "Circulate",
                                         "CirculateRequest",
                                         "Property",
                                         "SelectionClear",
                                         "SelectionRequest",
                                         "Selection",
                                         "Colormap",
                                         "ClientMessage",
                                         "Mapping",
                                         "Virtual",
                                         "Activate",
                                         "Deactivate",
                                         "MouseWheel",
                                         NULL};

/* The name of an event type as the test commands write it, "?" for an unknown type. Shared by
 * the other parts of the extension. */
extern "C" const char *GvtestEventName(int type)
{
    // The bound relies on eventNames having a name for each type below GV_LAST_EVENT. Types 0 and
    // 1 pass the test and give their empty names, not "?".
    return (type >= 0 && type < GV_LAST_EVENT) ? eventNames[type] : "?";
}

// Turns a name into its event type, which is simply its index in eventNames. Flag 0 lets Tcl
// accept unique abbreviations, and an exact name wins over longer ones: "Map" is type 19 although
// "MapRequest" and "Mapping" begin the same way. On failure the message is left in interp.
static int EventType(Tcl_Interp *interp, Tcl_Obj *objPtr, int *typePtr)
{
    return Tcl_GetIndexFromObj(interp, objPtr, eventNames, "event type", 0, typePtr);
}

/* A short description of an event: type, window path and the fields that matter. */
static Tcl_Obj *DescribeEvent(XEvent *e)
{
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(GvtestEventName(e->type), -1));
    // The window is found again from its id, so an event whose id maps to no window, or to one
    // without a path, is still logged, with "?" in the path's place.
    Gv_Window w = Gv_IdToWindow(e->xany.display, e->xany.window);
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(w && w->path ? w->path : "?", -1));
    char buf[128];
    // An empty buffer marks the types without a case below; for those the list ends after the type
    // and the path.
    buf[0] = '\0';
    switch (e->type) {
    case KeyPress:
    case KeyRelease:
        snprintf(buf, sizeof(buf), "keycode %u state 0x%x", e->xkey.keycode, e->xkey.state);
        break;
    case ButtonPress:
    case ButtonRelease:
        snprintf(buf, sizeof(buf), "button %u state 0x%x x %d y %d", e->xbutton.button,
                 e->xbutton.state, e->xbutton.x, e->xbutton.y);
        break;
    case MotionNotify:
        snprintf(buf, sizeof(buf), "state 0x%x x %d y %d", e->xmotion.state, e->xmotion.x,
                 e->xmotion.y);
        break;
    case ConfigureNotify:
        snprintf(buf, sizeof(buf), "x %d y %d width %d height %d", e->xconfigure.x, e->xconfigure.y,
                 e->xconfigure.width, e->xconfigure.height);
        break;
    case Expose:
        snprintf(buf, sizeof(buf), "x %d y %d width %d height %d", e->xexpose.x, e->xexpose.y,
                 e->xexpose.width, e->xexpose.height);
        break;
    case VisibilityNotify:
        snprintf(buf, sizeof(buf), "x %d", e->xvisibility.state);
        break;
    }
    if (buf[0]) {
        Tcl_Obj *extra = Tcl_NewStringObj(buf, -1);
        // The text is read as a list here, so "button 1 state 0x0 x 5 y 6" adds eight separate
        // elements rather than one string.
        Tcl_ListObjAppendList(NULL, r, extra);
        // The new object was never given a reference, and decrementing a count of zero frees it.
        // Its elements live on through the references that r holds.
        Tcl_DecrRefCount(extra);
    }
    return r;
}

/*
 * Event handlers that log: "gvtest::handler add PATH NAME MASKTYPES ?SCRIPT?" appends
 * {NAME EVENT...} to gvtest::log and then evaluates SCRIPT (if any) at global level;
 * "gvtest::handler delete PATH NAME" removes it; "gvtest::handler list PATH".
 */
typedef struct TestHandler {
    char name[64];
    Gv_Window gvwin;
    // The mask the handler was last created with, kept because Gv_DeleteEventHandler is called
    // with it again.
    unsigned long mask;
    // Holds its own reference while set, and is NULL for a handler that only logs.
    Tcl_Obj *script;
    struct TestHandler *nextPtr;
} TestHandler;
// All logging handlers of all windows in one list, newest first.
static TestHandler *testHandlers;

// Logs first and runs the script second, so the script already finds its own event at the end of
// the log. On DestroyNotify it then takes its record off the list and releases it.
static void TestHandlerProc(ClientData clientData, XEvent *eventPtr)
{
    TestHandler *h = (TestHandler *)clientData;
    Tcl_Obj *entry = Tcl_NewStringObj(h->name, -1);
    Tcl_ListObjAppendList(NULL, entry, DescribeEvent(eventPtr));
    LogElement(entry);
    if (h->script != NULL) {
        Tcl_Obj *script = h->script;
        // The script may delete or redefine this very handler, which drops the record's reference.
        // The extra reference keeps the script object alive until its evaluation has ended.
        Tcl_IncrRefCount(script);
        if (Tcl_EvalObjEx(logInterp, script, TCL_EVAL_GLOBAL) != TCL_OK) {
            // Event dispatch has no calling script to return an error to, so the error is reported
            // through Tcl's background error mechanism.
            Tcl_BackgroundError(logInterp);
        }
        Tcl_DecrRefCount(script);
    }
    if (eventPtr->type == DestroyNotify) {
        /* The handler goes with its window. */
        for (TestHandler **pp = &testHandlers; *pp != NULL; pp = &(*pp)->nextPtr) {
            if (*pp == h) {
                *pp = h->nextPtr;
                break;
            }
        }
        if (h->script) {
            Tcl_DecrRefCount(h->script);
        }
        // Frees the record at once unless someone holds it with Tcl_Preserve, in which case the
        // memory goes at the matching release. The record's script reference has to be dropped
        // before this.
        Tcl_EventuallyFree(h, TCL_DYNAMIC);
    }
}

// Maps an event type to the mask bit that selects it. The index is not checked, so the type must
// come from EventType. Several types share a bit: asking for Map also selects Unmap, Destroy and
// Configure. Types with 0, such as Selection or ClientMessage, add nothing to a handler's mask.
static unsigned long MaskOf(int type)
{
    static const unsigned long masks[] = {0,
                                          0,
                                          KeyPressMask,
                                          KeyReleaseMask,
                                          ButtonPressMask,
                                          ButtonReleaseMask,
                                          PointerMotionMask,
                                          EnterWindowMask,
                                          LeaveWindowMask,
                                          FocusChangeMask,
                                          FocusChangeMask,
                                          KeymapStateMask,
                                          ExposureMask,
                                          ExposureMask,
                                          ExposureMask,
                                          VisibilityChangeMask,
                                          SubstructureNotifyMask,
                                          StructureNotifyMask,
                                          StructureNotifyMask,
                                          StructureNotifyMask,
                                          SubstructureRedirectMask,
                                          StructureNotifyMask,
                                          StructureNotifyMask,
                                          SubstructureRedirectMask,
                                          StructureNotifyMask,
                                          ResizeRedirectMask,
                                          StructureNotifyMask,
                                          SubstructureRedirectMask,
                                          PropertyChangeMask,
                                          0,
                                          0,
                                          0,
                                          ColormapChangeMask,
                                          0,
                                          0,
                                          GV_VIRTUAL_EVENT_MASK,
                                          GV_ACTIVATE_MASK,
                                          GV_ACTIVATE_MASK,
                                          GV_MOUSE_WHEEL_MASK};
    return masks[type];
}

// The subcommands need different argument counts, so these are checked in steps: three words for
// all, four once a name is needed, five or six for add. Adding a name that already exists on the
// window updates that record in place.
static int HandlerCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window mainWin = Gv_MainWindow(interp);
    static const char *const subs[] = {"add", "delete", "list", NULL};
    int sub;
    // The count is tested first because objv[1] may not exist. Tcl_GetIndexFromObj leaves its own
    // message, so only the count error needs one here.
    if (objc < 3 || Tcl_GetIndexFromObj(interp, objv[1], subs, "subcommand", 0, &sub) != TCL_OK) {
        if (objc < 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "add|delete|list path ?name types ?script??");
        }
        return TCL_ERROR;
    }
    (void)clientData;
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    // The value of sub is the position in subs: 0 add, 1 delete, 2 list. The list comes out newest
    // first, as testHandlers is kept.
    if (sub == 2) {
        Tcl_Obj *r = Tcl_NewListObj(0, NULL);
        for (TestHandler *h = testHandlers; h != NULL; h = h->nextPtr) {
            if (h->gvwin == gvwin) {
                Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(h->name, -1));
            }
        }
        Tcl_SetObjResult(interp, r);
        return TCL_OK;
    }
    if (objc < 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "path name ?types ?script??");
        return TCL_ERROR;
    }
    const char *name = Tcl_GetString(objv[3]);
    if (sub == 1) {
        for (TestHandler **pp = &testHandlers; *pp != NULL; pp = &(*pp)->nextPtr) {
            TestHandler *h = *pp;
            if (h->gvwin == gvwin && strcmp(h->name, name) == 0) {
                // The handler is removed before the record is released, because the record is its
                // client data.
                Gv_DeleteEventHandler(gvwin, h->mask, TestHandlerProc, h);
                *pp = h->nextPtr;
                if (h->script) {
                    Tcl_DecrRefCount(h->script);
                }
                Tcl_EventuallyFree(h, TCL_DYNAMIC);
                return TCL_OK;
            }
        }
        // Deleting a name that is not there is no error, so test cleanup can delete without
        // checking first.
        return TCL_OK;
    }
    if (objc != 5 && objc != 6) {
        Tcl_WrongNumArgs(interp, 2, objv, "path name types ?script?");
        return TCL_ERROR;
    }
    int n;
    Tcl_Obj **types;
    if (Tcl_ListObjGetElements(interp, objv[4], &n, &types) != TCL_OK) {
        return TCL_ERROR;
    }
    // The whole type list is turned into a mask before a record is looked up or changed, so an
    // unknown event name leaves an existing handler as it was.
    unsigned long mask = 0;
    for (int i = 0; i < n; i++) {
        int type;
        if (EventType(interp, types[i], &type) != TCL_OK) {
            return TCL_ERROR;
        }
        mask |= MaskOf(type);
    }
    TestHandler *h = NULL;
    for (h = testHandlers; h != NULL; h = h->nextPtr) {
        if (h->gvwin == gvwin && strcmp(h->name, name) == 0) {
            break;
        }
    }
    if (h == NULL) {
        // Zeroing the new record gives it a NULL script, which the code below relies on when no
        // script argument is given.
        h = (TestHandler *)Tcl_Alloc(sizeof(TestHandler));
        memset(h, 0, sizeof(*h));
        snprintf(h->name, sizeof(h->name), "%s", name);
        h->gvwin = gvwin;
        h->nextPtr = testHandlers;
        testHandlers = h;
    } else if (h->script) {
        // Redefining a handler drops its old script even when the new call has none; the handler
        // then only logs.
        Tcl_DecrRefCount(h->script);
        h->script = NULL;
    }
    h->mask = mask;
    if (objc == 6) {
        h->script = objv[5];
        Tcl_IncrRefCount(h->script);
    }
    Gv_CreateEventHandler(gvwin, mask, TestHandlerProc, h);
    return TCL_OK;
}

/*
 * "gvtest::event queue|handle PATH TYPE ?-option value ...?": builds an event for the window
 * (options -x -y -button -keycode -state -serial -position tail|head|mark -width -height) and
 * queues it or dispatches it at once.
 */
static int EventCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const subs[] = {"queue", "handle", NULL};
    static const char *const opts[] = {"-x",        "-y",     "-button", "-keycode", "-state",
                                       "-position", "-width", "-height", "-time",    NULL};
    int sub, type;
    if (objc < 4 || (objc % 2) != 0) {
        Tcl_WrongNumArgs(interp, 1, objv, "queue|handle path type ?-option value ...?");
        return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], subs, "subcommand", 0, &sub) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), Gv_MainWindow(interp));
    if (gvwin == NULL || EventType(interp, objv[3], &type) != TCL_OK) {
        return TCL_ERROR;
    }
    // A window may not have its native counterpart yet. The event needs a real id in xany.window,
    // because DescribeEvent finds the window through that id.
    Gv_MakeWindowExist(gvwin);
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.type = type;
    event.xany.serial = NextRequest(gvwin->xDisplay);
    event.xany.display = gvwin->xDisplay;
    event.xany.window = gvwin->xid;
    // These four X event structures hold two ids, event and window, at the same offsets, so
    // writing through xmap serves them all. The generic xany.window covers only the first, and the
    // second would otherwise stay zero.
    if (type == DestroyNotify || type == ConfigureNotify || type == MapNotify ||
        type == UnmapNotify) {
        event.xmap.event = gvwin->xid;
        event.xmap.window = gvwin->xid;
    }
    Tcl_QueuePosition position = TCL_QUEUE_TAIL;
    // opt is the position in opts, so the cases below must follow the order of that table. If an
    // option is repeated, the last value counts.
    for (int i = 4; i < objc; i += 2) {
        int opt, value = 0;
        if (Tcl_GetIndexFromObj(interp, objv[i], opts, "option", 0, &opt) != TCL_OK) {
            return TCL_ERROR;
        }
        if (opt == 5) {
            static const char *const positions[] = {"tail", "head", "mark", NULL};
            static const Tcl_QueuePosition pos[] = {TCL_QUEUE_TAIL, TCL_QUEUE_HEAD, TCL_QUEUE_MARK};
            int p;
            if (Tcl_GetIndexFromObj(interp, objv[i + 1], positions, "position", 0, &p) != TCL_OK) {
                return TCL_ERROR;
            }
            position = pos[p];
            // The value of -position is a word, so it must not fall through to the integer parsing
            // below. It matters only for queue; handle ignores it.
            continue;
        }
        if (Tcl_GetIntFromObj(interp, objv[i + 1], &value) != TCL_OK) {
            return TCL_ERROR;
        }
        switch (opt) {
        case 0:
            // The X key, button and motion structures keep time, x, y and state at the same
            // offsets. Writing through xbutton or xkey therefore fills these fields for all three
            // kinds of event.
            event.xbutton.x = value;
            break;
        case 1:
            event.xbutton.y = value;
            break;
        case 2:
            event.xbutton.button = (unsigned)value;
            break;
        case 3:
            event.xkey.keycode = (unsigned)value;
            break;
        case 4:
            event.xkey.state = (unsigned)value;
            break;
        case 6:
            event.xexpose.width = value;
            break;
        case 7:
            event.xexpose.height = value;
            break;
        case 8:
            event.xkey.time = (Time)value;
            break;
        }
    }
    // The visibility structure is shorter than the button one, and its state lies at another
    // offset than xbutton.x. The value is therefore moved once all options are read: "-x 7" ends
    // up as state 7, which DescribeEvent logs as "x 7".
    if (type == VisibilityNotify) {
        /* -x gives the visibility state, so that tests can tell events apart. */
        int x = event.xbutton.x;
        event.xbutton.x = 0;
        event.xvisibility.state = x;
    }
    if (sub == 0) {
        Gv_QueueWindowEvent(&event, position);
    } else {
        // Dispatches before the command returns, so handlers have already logged when the next
        // script line runs. A queued event is logged only once the event loop gets to it.
        Gv_HandleEvent(&event);
    }
    return TCL_OK;
}

/* "gvtest::restrict off|TYPE ACTION ?TYPE ACTION ...?": actions defer, process, discard. */
static int restrictActions[GV_LAST_EVENT];

// Looks the event's type up in restrictActions, which RestrictCmd fills. Types outside the table
// are processed as usual.
static Gv_RestrictAction TestRestrictProc(ClientData, XEvent *eventPtr)
{
    if (eventPtr->type >= 0 && eventPtr->type < GV_LAST_EVENT) {
        return (Gv_RestrictAction)restrictActions[eventPtr->type];
    }
    return GV_PROCESS_EVENT;
}

// Replaces the whole set of rules on each call instead of adding to the previous one.
static int RestrictCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    ClientData prev;
    if (objc == 2 && strcmp(Tcl_GetString(objv[1]), "off") == 0) {
        // Clears the restrict procedure altogether. The previous one is returned in prev, here and
        // below, but is not put back.
        Gv_RestrictEvents(NULL, NULL, &prev);
        return TCL_OK;
    }
    if (objc < 3 || (objc % 2) != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "off|type action ?type action ...?");
        return TCL_ERROR;
    }
    // The index found here is stored and later cast straight to Gv_RestrictAction, so the order of
    // these words must match the values of that enumeration.
    static const char *const actions[] = {"defer", "process", "discard", NULL};
    // Types that the call does not name are processed. Resetting the table first also keeps rules
    // of an earlier call from lingering.
    for (int i = 0; i < GV_LAST_EVENT; i++) {
        restrictActions[i] = GV_PROCESS_EVENT;
    }
    for (int i = 1; i < objc; i += 2) {
        int type, action;
        if (EventType(interp, objv[i], &type) != TCL_OK ||
            Tcl_GetIndexFromObj(interp, objv[i + 1], actions, "action", 0, &action) != TCL_OK) {
            return TCL_ERROR;
        }
        restrictActions[type] = action;
    }
    // Installed only after all pairs have been read, so a first call with a bad word leaves events
    // unrestricted.
    Gv_RestrictEvents(TestRestrictProc, NULL, &prev);
    return TCL_OK;
}

/*
 * "gvtest::generic add NAME ?RESULT?" logs {generic NAME EVENT...} for every event; with
 * RESULT 1 it also swallows the event. "gvtest::generic delete NAME".
 */
typedef struct TestGeneric {
    char name[64];
    int result;
} TestGeneric;

// The word "generic" comes first in the entry, so that a script can tell these entries from those
// of window handlers, which begin with the handler's name.
static int TestGenericProc(ClientData clientData, XEvent *eventPtr)
{
    TestGeneric *g = (TestGeneric *)clientData;
    Tcl_Obj *entry = Tcl_NewStringObj("generic", -1);
    Tcl_ListObjAppendElement(NULL, entry, Tcl_NewStringObj(g->name, -1));
    Tcl_ListObjAppendList(NULL, entry, DescribeEvent(eventPtr));
    LogElement(entry);
    return g->result;
}

// Maps a name to its TestGeneric record. Gvtest_Init sets it up before the command exists; with
// string keys the table keeps its own copy of each name.
static Tcl_HashTable genericTable;

static int GenericCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 3 || objc > 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "add|delete name ?result?");
        return TCL_ERROR;
    }
    const char *sub = Tcl_GetString(objv[1]);
    const char *name = Tcl_GetString(objv[2]);
    int isNew;
    if (strcmp(sub, "add") == 0) {
        Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&genericTable, name, &isNew);
        // An existing name is left alone, including its result: to change the result, delete the
        // name and add it again.
        if (!isNew) {
            return TCL_OK;
        }
        TestGeneric *g = (TestGeneric *)Tcl_Alloc(sizeof(TestGeneric));
        snprintf(g->name, sizeof(g->name), "%s", name);
        g->result = 0;
        if (objc == 4 && Tcl_GetIntFromObj(interp, objv[3], &g->result) != TCL_OK) {
            // The entry was created before the number was parsed. It must go again, or the name
            // would stay taken with no record behind it.
            Tcl_DeleteHashEntry(hPtr);
            Tcl_Free((char *)g);
            return TCL_ERROR;
        }
        Tcl_SetHashValue(hPtr, g);
        Gv_CreateGenericHandler(TestGenericProc, g);
    } else {
        Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&genericTable, name);
        if (hPtr != NULL) {
            /* The record stays allocated: dispatch frees only its own handler record. */
            Gv_DeleteGenericHandler(TestGenericProc, Tcl_GetHashValue(hPtr));
            Tcl_DeleteHashEntry(hPtr);
        }
    }
    return TCL_OK;
}

/*
 * "gvtest::window PATH OP ?ARGS?": the window code's C interface on a plain window.
 * OPs: create ?toplevel?, exist, map, unmap, move X Y, resize W H, moveresize X Y W H,
 * border W, configure X Y W H (Gv_ConfigureWindow with all four), restack above|below
 * ?OTHER?, flags, hasnative, geometry, visual, destroy, children (native stacking order of
 * the native children, as paths), native (native geometry "x y w h").
 */
static int WindowCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // The index found in this table is compared with the enumeration below, so both must list the
    // operations in the same order. An operation added to one has to be added at the same place in
    // the other.
    static const char *const ops[] = {"create", "exist",      "map",    "unmap",     "move",
                                      "resize", "moveresize", "border", "configure", "restack",
                                      "flags",  "hasnative",  "visual", "destroy",   "nativeorder",
                                      "native", "class",      NULL};
    enum {
        OP_CREATE,
        OP_EXIST,
        OP_MAP,
        OP_UNMAP,
        OP_MOVE,
        OP_RESIZE,
        OP_MOVERESIZE,
        OP_BORDER,
        OP_CONFIGURE,
        OP_RESTACK,
        OP_FLAGS,
        OP_HASNATIVE,
        OP_VISUAL,
        OP_DESTROY,
        OP_NATIVEORDER,
        OP_NATIVE,
        OP_CLASS
    };
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "path op ?arg ...?");
        return TCL_ERROR;
    }
    int op;
    if (Tcl_GetIndexFromObj(interp, objv[2], ops, "op", 0, &op) != TCL_OK) {
        return TCL_ERROR;
    }
    Gv_Window mainWin = Gv_MainWindow(interp);
    if (mainWin == NULL) {
        return TCL_ERROR;
    }
    const char *path = Tcl_GetString(objv[1]);
    if (op == OP_CREATE) {
        // Only the exact word "toplevel" selects a screen name; without it NULL is passed, which
        // asks for an ordinary child window.
        const char *screen =
            (objc > 3 && strcmp(Tcl_GetString(objv[3]), "toplevel") == 0) ? "" : NULL;
        Gv_Window w = Gv_CreateWindowFromPath(interp, mainWin, path, screen);
        if (w == NULL) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(w->path, -1));
        return TCL_OK;
    }
    Gv_Window w = Gv_NameToWindow(interp, path, mainWin);
    if (w == NULL) {
        return TCL_ERROR;
    }
    int v[4] = {0, 0, 0, 0};
    // The number of integers the operation takes. The command, path and operation are three words,
    // so "gvtest::window .f move 10 20" has to have 3 + 2 = 5. Operations with 0 here check their
    // own arguments where they have any.
    int need = (op == OP_MOVE || op == OP_RESIZE)            ? 2
               : (op == OP_MOVERESIZE || op == OP_CONFIGURE) ? 4
               : (op == OP_BORDER)                           ? 1
                                                             : 0;
    if (need > 0) {
        if (objc != 3 + need) {
            Tcl_WrongNumArgs(interp, 3, objv, need == 1 ? "w" : need == 2 ? "a b" : "x y w h");
            return TCL_ERROR;
        }
        for (int i = 0; i < need; i++) {
            if (Tcl_GetIntFromObj(interp, objv[3 + i], &v[i]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
    }
    char buf[128];
    switch (op) {
    case OP_EXIST:
        Gv_MakeWindowExist(w);
        break;
    case OP_MAP:
        Gv_MapWindow(w);
        break;
    case OP_UNMAP:
        Gv_UnmapWindow(w);
        break;
    case OP_MOVE:
        Gv_MoveWindow(w, v[0], v[1]);
        break;
    case OP_RESIZE:
        Gv_ResizeWindow(w, v[0], v[1]);
        break;
    case OP_MOVERESIZE:
        Gv_MoveResizeWindow(w, v[0], v[1], v[2], v[3]);
        break;
    case OP_BORDER:
        Gv_SetWindowBorderWidth(w, v[0]);
        break;
    case OP_CONFIGURE: {
        XWindowChanges changes;
        changes.x = v[0];
        changes.y = v[1];
        changes.width = v[2];
        changes.height = v[3];
        // Carries the same four numbers as moveresize but goes through the general configure call,
        // so that a test can compare both routes.
        Gv_ConfigureWindow(w, CWX | CWY | CWWidth | CWHeight, &changes);
        break;
    }
    case OP_RESTACK: {
        if (objc < 4 || objc > 5) {
            Tcl_WrongNumArgs(interp, 3, objv, "above|below ?other?");
            return TCL_ERROR;
        }
        // Any word other than "above" means below. With no other window named, NULL is passed on
        // as the sibling.
        int aboveBelow = strcmp(Tcl_GetString(objv[3]), "above") == 0 ? Above : Below;
        Gv_Window other = NULL;
        if (objc == 5) {
            other = Gv_NameToWindow(interp, Tcl_GetString(objv[4]), mainWin);
            if (other == NULL) {
                return TCL_ERROR;
            }
        }
        if (Gv_RestackWindow(w, aboveBelow, other) != TCL_OK) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("restack failed", -1));
            return TCL_ERROR;
        }
        break;
    }
    case OP_FLAGS:
        snprintf(buf, sizeof(buf), "0x%x", w->flags);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    case OP_HASNATIVE:
        Tcl_SetObjResult(interp, Tcl_NewBooleanObj(w->xid != None));
        break;
    case OP_VISUAL: {
        // Passes the window's own visual, depth and colormap back to it, so the point is the
        // return value: it tells the script whether the window still accepts the call.
        int ok = Gv_SetWindowVisual(w, w->visual, w->depth, w->attributes.colormap);
        Tcl_SetObjResult(interp, Tcl_NewIntObj(ok));
        break;
    }
    case OP_DESTROY:
        Gv_DestroyWindow(w);
        break;
    case OP_NATIVEORDER: {
        /* Native children of w, top of the stack first, as paths ("?" for foreign). */
        if (w->xid == None) {
            break;
        }
        Tcl_Obj *r = Tcl_NewListObj(0, NULL);
        // Windows keeps siblings in stacking order, and GW_HWNDNEXT steps to the one below, so the
        // list runs from top to bottom.
        for (HWND h = GetWindow(GetWindow((HWND)Gv_GetHWND(w->xid), GW_CHILD), GW_HWNDFIRST);
             h != NULL; h = GetWindow(h, GW_HWNDNEXT)) {
            Gv_Window c = Gv_HWNDToWindow(h);
            Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(c && c->path ? c->path : "?", -1));
        }
        Tcl_SetObjResult(interp, r);
        break;
    }
    case OP_NATIVE: {
        if (w->xid == None) {
            break;
        }
        HWND h = (HWND)Gv_GetHWND(w->xid);
        RECT rc;
        // Gives the outer rectangle in screen coordinates, so width and height include any native
        // border.
        GetWindowRect(h, &rc);
        POINT p = {rc.left, rc.top};
        HWND parent = GetParent(h);
        // GetParent also returns the owner of a top-level window, whose client area is no
        // reference for the position. The style test limits the conversion to real children: a
        // child at screen 110,220 whose parent's client area starts at 100,200 is reported at 10
        // 20.
        if (parent != NULL && (GetWindowLong(h, GWL_STYLE) & WS_CHILD)) {
            ScreenToClient(parent, &p);
        }
        // The fifth value is 1 only if the window and all its parents are shown, as
        // IsWindowVisible defines it; a mapped child in a hidden parent gives 0.
        snprintf(buf, sizeof(buf), "%ld %ld %ld %ld %d", p.x, p.y, rc.right - rc.left,
                 rc.bottom - rc.top, IsWindowVisible(h) ? 1 : 0);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        break;
    }
    case OP_CLASS:
        // With an argument the class is set first and then read back, so both forms return the
        // class now in force.
        if (objc == 4) {
            Gv_SetClass(w, Tcl_GetString(objv[3]));
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(w->className ? w->className : "", -1));
        break;
    }
    return TCL_OK;
}

/*
 * "gvtest::parseargv FLAGS ARGS ?WINDOW?": parses ARGS (a list, argument 0 included) with a
 * fixed table (-width int, -wrap string, -name string, -const constant 42, -real float,
 * -rest rest) and returns {leftovers {width W wrap S name N const C real R rest I}}.
 */
static int ParseArgvCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "flags args");
        return TCL_ERROR;
    }
    int flags;
    if (Tcl_GetIntFromObj(interp, objv[1], &flags) != TCL_OK) {
        return TCL_ERROR;
    }
    // These starting values show up in the result for options that were not given: -1 for width
    // and rest, an empty string for wrap and name, 0 and 0.0 for the numbers.
    int width = -1, rest = -1;
    const char *wrap = NULL, *name = NULL;
    // The constant is handed over in a pointer-sized table field, so its target is pointer-sized
    // too.
    intptr_t konst = 0;
    double real = 0.0;
    const Gv_ArgvInfo table[] = {
        {"-width", GV_ARGV_INT, NULL, &width, "Width in pixels"},
        {"-wrap", GV_ARGV_STRING, NULL, &wrap, "Wrap mode"},
        {"-name", GV_ARGV_STRING, NULL, &name, "A name"},
        {"-const", GV_ARGV_CONSTANT, (void *)42, &konst, "Store 42"},
        {"-real", GV_ARGV_FLOAT, NULL, &real, "A real number"},
        {"-rest", GV_ARGV_REST, NULL, &rest, "Everything after"},
        {NULL, GV_ARGV_HELP, NULL, NULL, "A help line without key"},
        {NULL, GV_ARGV_END, NULL, NULL, NULL},
    };
    int argc;
    const char **argv;
    if (Tcl_SplitList(interp, Tcl_GetString(objv[2]), &argc, &argv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (Gv_ParseArgv(interp, NULL, &argc, argv, table, flags) != TCL_OK) {
        Tcl_Free((char *)argv);
        return TCL_ERROR;
    }
    Tcl_Obj *left = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < argc; i++) {
        Tcl_ListObjAppendElement(NULL, left, Tcl_NewStringObj(argv[i], -1));
    }
    // A shortened argument array must still end with NULL at its new count. If it does not, an
    // extra element in the leftovers makes the comparison in the test script fail.
    if (argv[argc] != NULL) {
        Tcl_ListObjAppendElement(NULL, left, Tcl_NewStringObj("<not NULL-terminated>", -1));
    }
    Tcl_Obj *vals = Tcl_NewListObj(0, NULL);
    char buf[TCL_DOUBLE_SPACE];
    // Tcl_PrintDouble writes a form that still reads as a floating-point number, so 2 comes out as
    // "2.0". It needs a buffer of TCL_DOUBLE_SPACE.
    Tcl_PrintDouble(NULL, real, buf);
    Tcl_Obj *items[] = {Tcl_NewStringObj("width", -1), Tcl_NewIntObj(width),
                        Tcl_NewStringObj("wrap", -1),  Tcl_NewStringObj(wrap ? wrap : "", -1),
                        Tcl_NewStringObj("name", -1),  Tcl_NewStringObj(name ? name : "", -1),
                        Tcl_NewStringObj("const", -1), Tcl_NewIntObj((int)konst),
                        Tcl_NewStringObj("real", -1),  Tcl_NewStringObj(buf, -1),
                        Tcl_NewStringObj("rest", -1),  Tcl_NewIntObj(rest)};
    for (Tcl_Obj *o : items) {
        Tcl_ListObjAppendElement(NULL, vals, o);
    }
    // Tcl_SplitList puts the array and its strings in one block. It is released only now, because
    // the leftovers, and strings stored by the parser that point into ARGS, had to be copied into
    // Tcl objects first.
    Tcl_Free((char *)argv);
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, r, left);
    Tcl_ListObjAppendElement(NULL, r, vals);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * "gvtest::pixel PATH X Y": the colour at a point of the window's client area as #rrggbb,
 * read back from the screen.
 */
static int PixelCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int x, y;
    if (objc != 4 || Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK) {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 1, objv, "path x y");
        }
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    if (w->xid == None) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("window has no native window", -1));
        return TCL_ERROR;
    }
    HWND hwnd = (HWND)Gv_GetHWND(w->xid);
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    // Released before the colour is tested, so that both ways out of the procedure give the
    // context back.
    ReleaseDC(hwnd, dc);
    // GetPixel fails for points outside the visible part of the context. The test has to come
    // before the split into components, since CLR_INVALID has all bits set and would be reported
    // as #ffffff.
    if (c == CLR_INVALID) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("pixel not readable", -1));
        return TCL_ERROR;
    }
    char buf[16];
    snprintf(buf, sizeof(buf), "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

/*
 * "gvtest::ink PATH X Y W H": the pixels of a rectangle of the window's client area read back
 * from the screen, as H strings of W characters: "#" for a dark pixel (the sum of red, green
 * and blue below 384), "." for a light one. Glyph shapes compare as these strings.
 */
static int InkCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int x, y, width, height;
    if (objc != 6) {
        Tcl_WrongNumArgs(interp, 1, objv, "path x y width height");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &width) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[5], &height) != TCL_OK) {
        return TCL_ERROR;
    }
    // Zero is allowed: height 0 gives an empty list, and width 0 gives one empty string per row.
    // The upper limit bounds the buffer and the number of screen reads.
    if (width < 0 || height < 0 || width > 2000 || height > 2000) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("bad rectangle size", -1));
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    if (w->xid == None) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("window has no native window", -1));
        return TCL_ERROR;
    }
    HWND hwnd = (HWND)Gv_GetHWND(w->xid);
    HDC dc = GetDC(hwnd);
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    char *row = (char *)Tcl_Alloc((unsigned)width + 1);
    for (int j = 0; j < height; j++) {
        for (int i = 0; i < width; i++) {
            COLORREF c = GetPixel(dc, x + i, y + j);
            int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
            // The greatest sum is 3 * 255 = 765. A grey of 127 sums to 381 and counts as dark,
            // while 128 gives 384 and counts as light. Pixels that cannot be read count as light.
            row[i] = (c != CLR_INVALID && sum < 384) ? '#' : '.';
        }
        // The row has no terminating zero, so its length is passed along.
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(row, width));
    }
    Tcl_Free(row);
    ReleaseDC(hwnd, dc);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * "gvtest::rowhashes PATH X Y W H": the pixels of a rectangle of the window's client area read
 * back from the screen, as H hexadecimal hashes (FNV-1a over the red, green and blue bytes of
 * the row), so that two windows' contents compare row by row.
 */
static int RowHashesCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int x, y, width, height;
    if (objc != 6) {
        Tcl_WrongNumArgs(interp, 1, objv, "path x y width height");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[2], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &y) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &width) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[5], &height) != TCL_OK) {
        return TCL_ERROR;
    }
    // Unlike ink this refuses zero, because no bitmap can be made without pixels. At the limit the
    // bitmap takes 4000 * 4000 * 4 = 64,000,000 bytes.
    if (width <= 0 || height <= 0 || width > 4000 || height > 4000) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("bad rectangle size", -1));
        return TCL_ERROR;
    }
    Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), Gv_MainWindow(interp));
    if (w == NULL) {
        return TCL_ERROR;
    }
    if (w->xid == None) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("window has no native window", -1));
        return TCL_ERROR;
    }
    HWND hwnd = (HWND)Gv_GetHWND(w->xid);
    HDC dc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height asks for rows stored top down. With a positive one the first hash would
    // belong to the bottom row.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row is width * 4 bytes with no padding, 12 bytes for 3 pixels, so a single
    // pointer can run through all rows without a stride.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bm == NULL || bits == NULL) {
        DeleteDC(mem);
        ReleaseDC(hwnd, dc);
        Tcl_SetObjResult(interp, Tcl_NewStringObj("pixels not readable", -1));
        return TCL_ERROR;
    }
    // BitBlt draws into whatever bitmap is selected in the memory context. The old one is kept
    // because it has to be put back before bm can be deleted.
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(mem, 0, 0, width, height, dc, x, y, SRCCOPY);
    // GDI may batch drawing calls. The flush makes sure the copy has been carried out before the
    // bits are read through the pointer.
    GdiFlush();
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    const unsigned char *p = (const unsigned char *)bits;
    for (int j = 0; j < height; j++) {
        unsigned int h = 2166136261u;
        for (int i = 0; i < width; i++, p += 4) {
            // A pixel is stored as blue, green, red and a fourth byte that carries no colour. The
            // hash takes the first three in that order and skips the fourth, which could differ
            // between pixels of the same colour.
            for (int k = 0; k < 3; k++) {
                // The unsigned product wraps modulo 2 to the power 32, which the 32-bit form of
                // this hash depends on.
                h = (h ^ p[k]) * 16777619u;
            }
        }
        char buf[16];
        snprintf(buf, sizeof(buf), "%08x", h);
        Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(buf, -1));
    }
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first. The bits belong to bm and may not be read after this cleanup.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(hwnd, dc);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* "gvtest::counts": numbers of main windows and of windows of the application. */
static int CountsCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(Gv_GetNumMainWindows()));
    Gv_Window mainWin = Gv_MainWindow(NULL);
    (void)mainWin;
    // Stays 0 when no application in the list belongs to the calling interpreter. The first
    // number, by contrast, does not depend on the interpreter.
    int n = 0;
    for (GvAppInfo *a = GvGetMainInfoList(); a != NULL; a = a->next) {
        if (a->interp == interp) {
            n = a->windowCount;
        }
    }
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewIntObj(n));
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/* "gvtest::mainloop": Gv_MainLoop, returning when the thread's last main window is gone. */
static int MainLoopCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[])
{
    Gv_MainLoop();
    return TCL_OK;
}

// Entry point that Tcl's load command finds by the name Gvtest. It sets up the shared state, then
// the commands, then the other parts of the extension, and stops at the first part that fails.
extern "C" __declspec(dllexport) int Gvtest_Init(Tcl_Interp *interp)
{
    // Has to come first: in a stubs build the Tcl calls below go through the table that this call
    // fills in.
    if (Tcl_InitStubs(interp, "8.6", 0) == NULL) {
        return TCL_ERROR;
    }
    logInterp = interp;
    static int initialized;
    // The table is shared by all interpreters of the process. Initializing it again on a second
    // load would lose the names of the generic handlers still installed.
    if (!initialized) {
        initialized = 1;
        Tcl_InitHashTable(&genericTable, TCL_STRING_KEYS);
    }
    // The namespace must exist before the first handler logs, and the log starts as an empty list.
    // Loading again into the same interpreter empties it.
    Tcl_Eval(interp, "namespace eval ::gvtest { variable log {} }");
    Tcl_CreateObjCommand(interp, "gvtest::handler", HandlerCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::event", EventCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::restrict", RestrictCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::generic", GenericCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::window", WindowCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::parseargv", ParseArgvCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::pixel", PixelCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::ink", InkCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::rowhashes", RowHashesCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::counts", CountsCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "gvtest::mainloop", MainLoopCmd, NULL, NULL);
    if (GvtestValueInit(interp) != TCL_OK) {
        return TCL_ERROR;
    }
#ifdef GVTEST_HAVE_WIN
    if (GvtestWinInit(interp) != TCL_OK) {
        return TCL_ERROR;
    }
#endif
    // Runs in the order of registration, after the commands above exist. The order between source
    // files is not fixed by the language, so these procedures must not depend on each other.
    for (int i = 0; i < numExtraInits; i++) {
        if (extraInits[i](interp) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    // The package is announced last, so it counts as present only when every initialisation before
    // it succeeded.
    return Tcl_PkgProvide(interp, "gvtest", "1.0");
}
