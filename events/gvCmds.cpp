/*
 * gvCmds.cpp --
 *
 *	The core script commands that work on windows in general: bell, destroy, lower, raise,
 *	gv, gvwait and update. winfo is in gvWinfo.cpp.
 */
#include "gvPort.h"
#include <stdio.h>

/*
 * GvGetDisplayOf --
 *	Parses an optional leading "-displayof window". Returns 2 when it was there (*gvwinPtr
 *	is then that window), 0 when not, -1 with a message on error.
 */
int GvGetDisplayOf(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[], Gv_Window *gvwinPtr)
{
    if (objc < 1) {
        return 0;
    }
    // The length limits the comparison, so an abbreviation matches: "-d" and "-disp" count as the
    // option, while "-" alone does not. A longer word such as "-displayofx" fails because the
    // comparison then reaches the literal's terminating null.
    int length;
    const char *string = Tcl_GetStringFromObj(objv[0], &length);
    if (length >= 2 && strncmp(string, "-displayof", (size_t)length) == 0) {
        if (objc < 2) {
            Tcl_SetResult(interp, (char *)"value for \"-displayof\" missing", TCL_STATIC);
            return -1;
        }
        // *gvwinPtr is read as well as written: the caller presets it to the window against which
        // the name is looked up. It keeps that value when the option is absent or the lookup
        // fails.
        Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), *gvwinPtr);
        if (gvwin == NULL) {
            return -1;
        }
        *gvwinPtr = gvwin;
        return 2;
    }
    return 0;
}

/*
 * Gv_BellObjCmd --
 *	"bell ?-displayof window?": rings the display's bell.
 */
int Gv_BellObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin = (Gv_Window)clientData;
    if (objc > 3) {
    usage:
        Tcl_WrongNumArgs(interp, 1, objv, "?-displayof window?");
        return TCL_ERROR;
    }
    if (objc > 1) {
        int n = GvGetDisplayOf(interp, objc - 1, objv + 1, &gvwin);
        if (n < 0) {
            return TCL_ERROR;
        }
        // The option has to account for every argument. "bell foo" gives n = 0 against objc - 1 =
        // 1 and ends in the usage message; "bell -displayof ." gives 2 against 2 and rings.
        if (n != objc - 1) {
            goto usage;
        }
    }
    XBell(gvwin->xDisplay, 0);
    // Resetting the screen saver brings back a blanked screen, so the bell is accompanied by a
    // visible display.
    XForceScreenSaver(gvwin->xDisplay, ScreenSaverReset);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * Gv_DestroyObjCmd --
 *	"destroy ?window ...?": destroys the named windows; missing names are skipped, and
 *	nothing is looked at after the main window went.
 */
int Gv_DestroyObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window mainWin = (Gv_Window)clientData;
    for (int i = 1; i < objc; i++) {
        Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[i]), mainWin);
        if (gvwin == NULL) {
            // Drops the lookup's error message, since an unknown name is not an error here.
            Tcl_ResetResult(interp);
            continue;
        }
        // Compared before the destruction, while both pointers still refer to live windows. Once
        // the main window is gone, the next turn of the loop could no longer use mainWin for a
        // lookup.
        int isMain = (gvwin == mainWin);
        Gv_DestroyWindow(gvwin);
        if (isMain) {
            break;
        }
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * RestackCmd --
 *	The shared body of raise and lower.
 */
GV_LOCAL int RestackCmd(Gv_Window mainWin, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                        int aboveBelow)
{
    const bool raise = (aboveBelow == Above);
    if (objc != 2 && objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, raise ? "window ?aboveThis?" : "window ?belowThis?");
        return TCL_ERROR;
    }
    Gv_Window gvwin = Gv_NameToWindow(interp, Tcl_GetString(objv[1]), mainWin);
    if (gvwin == NULL) {
        return TCL_ERROR;
    }
    // Stays NULL when no second window is named, which tells Gv_RestackWindow that there is no
    // reference window.
    Gv_Window other = NULL;
    if (objc == 3) {
        other = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
        if (other == NULL) {
            return TCL_ERROR;
        }
    }
    if (Gv_RestackWindow(gvwin, aboveBelow, other) != TCL_OK) {
        // For "raise .a .b" this reads: can't raise ".a" above ".b". The closing NULL is cast
        // because a variadic call does not convert it to a pointer by itself.
        Tcl_AppendResult(interp, raise ? "can't raise \"" : "can't lower \"",
                         Tcl_GetString(objv[1]), raise ? "\" above \"" : "\" below \"",
                         other ? Tcl_GetString(objv[2]) : "", "\"", (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// Differs from raise in the stacking mode alone, which RestackCmd also uses to choose the wording
// of its messages.
int Gv_LowerObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return RestackCmd((Gv_Window)clientData, interp, objc, objv, Below);
}

int Gv_RaiseObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    return RestackCmd((Gv_Window)clientData, interp, objc, objv, Above);
}

/*
 * GvAppnameCmd --
 *	"gv appname ?newName?".
 */
GV_LOCAL int GvAppnameCmd(Gv_Window mainWin, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc > 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "?newName?");
        return TCL_ERROR;
    }
    if (objc == 3) {
        // The name kept is the one Gv_SetAppName returns, not the argument itself, so the result
        // below reports the name really in use.
        mainWin->name = Gv_GetUid(Gv_SetAppName(mainWin, Tcl_GetString(objv[2])));
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(mainWin->name, -1));
    return TCL_OK;
}

/*
 * GvScalingCmd --
 *	"gv scaling ?-displayof window? ?factor?": pixels per point of the screen, or sets it.
 */
GV_LOCAL int GvScalingCmd(Gv_Window mainWin, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window gvwin = mainWin;
    int skip = GvGetDisplayOf(interp, objc - 2, objv + 2, &gvwin);
    if (skip < 0) {
        return TCL_ERROR;
    }
    Screen *screenPtr = Gv_Screen(mainWin);
    // Subtracting skip makes the counts the same with and without -displayof. "gv scaling
    // -displayof . 1.5" has objc = 5 and skip = 2, giving 3, and the factor is then objv[2 + 2].
    if (objc - skip == 2) {
        // A point is 25.4/72 mm. A screen of 1920 pixels and 508 mm gives 1920 * 0.35278 / 508 =
        // 1.3333 pixels per point.
        double d = WidthOfScreen(screenPtr) * (25.4 / 72.0) / WidthMMOfScreen(screenPtr);
        Tcl_SetObjResult(interp, Tcl_NewDoubleObj(d));
    } else if (objc - skip == 3) {
        double d;
        if (Tcl_GetDoubleFromObj(interp, objv[2 + skip], &d) != TCL_OK) {
            return TCL_ERROR;
        }
        // Written as a negated comparison so that a NaN, for which every ordered comparison is
        // false, is refused too.
        if (!(d > 0.0)) {
            /* A factor that is not positive would make the millimetre sizes meaningless. */
            Tcl_SetObjResult(interp, Tcl_NewStringObj("scaling factor must be positive", -1));
            return TCL_ERROR;
        }
        // The factor is not stored; it is turned into millimetre sizes in the Screen record,
        // rounded to whole numbers. Reading it back can therefore differ a little: 1.4 on 1920
        // pixels gives 483.8, stored as 484, which reads back as about 1.3994.
        d = (25.4 / 72.0) / d;
        int w = (int)(d * WidthOfScreen(screenPtr) + 0.5);
        int h = (int)(d * HeightOfScreen(screenPtr) + 0.5);
        // At least 1 mm, because the query above divides by the width. On 1920 pixels a factor
        // above about 1354.7 would otherwise round to 0.
        WidthMMOfScreen(screenPtr) = w < 1 ? 1 : w;
        HeightMMOfScreen(screenPtr) = h < 1 ? 1 : h;
        Tcl_ResetResult(interp);
    } else {
        Tcl_WrongNumArgs(interp, 2, objv, "?-displayof window? ?factor?");
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * GvUseinputmethodsCmd --
 *	"gv useinputmethods ?-displayof window? ?boolean?": always false on this platform.
 */
GV_LOCAL int GvUseinputmethodsCmd(Gv_Window mainWin, Tcl_Interp *interp, int objc,
                                  Tcl_Obj *const objv[])
{
    Gv_Window gvwin = mainWin;
    int skip = GvGetDisplayOf(interp, objc - 2, objv + 2, &gvwin);
    if (skip < 0) {
        return TCL_ERROR;
    }
    if (objc - skip == 3) {
        int boolVal;
        // The boolean is only checked for syntax. Its value is not stored, and the result is the
        // display's own flag either way.
        if (Tcl_GetBooleanFromObj(interp, objv[2 + skip], &boolVal) != TCL_OK) {
            return TCL_ERROR;
        }
    } else if (objc - skip != 2) {
        Tcl_WrongNumArgs(interp, 2, objv, "?-displayof window? ?boolean?");
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(gvwin->displayRec->useInputMethods));
    return TCL_OK;
}

/*
 * Gv_GvObjCmd --
 *	"gv option ?arg ...?": application-wide settings.
 */
int Gv_GvObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    // The index found here selects from procs, so both tables must keep the same order. The table
    // is static because Tcl caches a pointer to it in the argument object.
    static const char *const options[] = {"appname", "scaling", "useinputmethods", NULL};
    typedef int(SubCmd)(Gv_Window, Tcl_Interp *, int, Tcl_Obj *const[]);
    static SubCmd *const procs[] = {GvAppnameCmd, GvScalingCmd, GvUseinputmethodsCmd};
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], options, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    // Subcommands get the whole argument list, so their own arguments start at objv[2].
    return procs[index]((Gv_Window)clientData, interp, objc, objv);
}

/* gvwait's state while waiting. */
GV_LOCAL char *WaitVariableProc(ClientData clientData, Tcl_Interp *, const char *, const char *,
                                int)
{
    *(int *)clientData = 1;
    // A non-NULL return from a trace procedure would make the script's write to the variable fail.
    return NULL;
}

GV_LOCAL void WaitVisibilityProc(ClientData clientData, XEvent *eventPtr)
{
    // The flag tells the waiting loop how the wait ended: 1 for a visibility change, 2 for
    // destruction.
    int *donePtr = (int *)clientData;
    if (eventPtr->type == VisibilityNotify) {
        *donePtr = 1;
    }
    if (eventPtr->type == DestroyNotify) {
        *donePtr = 2;
    }
}

GV_LOCAL void WaitWindowProc(ClientData clientData, XEvent *eventPtr)
{
    // StructureNotifyMask also selects map, unmap and configure events, which must not end the
    // wait.
    if (eventPtr->type == DestroyNotify) {
        *(int *)clientData = 1;
    }
}

/*
 * Gv_GvwaitCmd --
 *	"gvwait variable|visibility|window name": serves events until the variable is written
 *	or unset, the window's visibility changes, or the window is destroyed.
 */
int Gv_GvwaitCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window mainWin = (Gv_Window)clientData;
    if (argc != 3) {
        Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
                         " variable|visibility|window name\"", (char *)NULL);
        return TCL_ERROR;
    }
    const char *opt = argv[1];
    size_t length = strlen(opt);
    int done = 0;
    // Two letters are required because "v" fits both variable and visibility; it falls through to
    // the bad option error. "va" and "vi" are enough, and so is "w" for window.
    if (opt[0] == 'v' && length >= 2 && strncmp(opt, "variable", length) == 0) {
        const int flags = TCL_GLOBAL_ONLY | TCL_TRACE_WRITES | TCL_TRACE_UNSETS;
        if (Tcl_TraceVar(interp, argv[2], flags, WaitVariableProc, &done) != TCL_OK) {
            return TCL_ERROR;
        }
        // done is on this stack frame and is tested only after an event has been served
        // completely. A gvwait started by that event's script must therefore finish before this
        // one can return.
        while (!done) {
            Tcl_DoOneEvent(0);
        }
        // The trace must go before the return, or a later write would store into a dead stack
        // frame. After an unset Tcl has already removed it, and this call finds nothing.
        Tcl_UntraceVar(interp, argv[2], flags, WaitVariableProc, &done);
    } else if (opt[0] == 'v' && length >= 2 && strncmp(opt, "visibility", length) == 0) {
        Gv_Window gvwin = Gv_NameToWindow(interp, argv[2], mainWin);
        if (gvwin == NULL) {
            return TCL_ERROR;
        }
        // The structure mask is there for DestroyNotify, without which the loop would never end if
        // the window went first. A DestroyNotify made up by a script does not reach handlers, so
        // it does not end the wait; a made-up VisibilityNotify does.
        Gv_CreateEventHandler(gvwin, VisibilityChangeMask | StructureNotifyMask, WaitVisibilityProc,
                              &done);
        while (!done) {
            Tcl_DoOneEvent(0);
        }
        // The window is gone and GvEventDeadWindow frees its handlers, so gvwin must not be used
        // here, not even to delete the handler.
        if (done == 2) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "window \"", argv[2],
                             "\" was deleted before its visibility changed", (char *)NULL);
            return TCL_ERROR;
        }
        // The mask must equal the one registered, since Gv_DeleteEventHandler compares it too; a
        // handler left behind would write to done after the return.
        Gv_DeleteEventHandler(gvwin, VisibilityChangeMask | StructureNotifyMask, WaitVisibilityProc,
                              &done);
    } else if (opt[0] == 'w' && strncmp(opt, "window", length) == 0) {
        Gv_Window gvwin = Gv_NameToWindow(interp, argv[2], mainWin);
        if (gvwin == NULL) {
            return TCL_ERROR;
        }
        // No matching delete is needed: the loop ends only on the window's destruction, and the
        // handler is freed with the window.
        Gv_CreateEventHandler(gvwin, StructureNotifyMask, WaitWindowProc, &done);
        while (!done) {
            Tcl_DoOneEvent(0);
        }
    } else {
        Tcl_AppendResult(interp, "bad option \"", opt,
                         "\": must be variable, visibility, or window", (char *)NULL);
        return TCL_ERROR;
    }
    // Scripts run while waiting may have left a result in the interpreter.
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * Gv_UpdateObjCmd --
 *	"update ?idletasks?": serves pending events (or only idle callbacks) until none is left,
 *	synchronising the displays between rounds.
 */
int Gv_UpdateObjCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const options[] = {"idletasks", NULL};
    int flags;
    if (objc == 1) {
        // TCL_DONT_WAIT makes Tcl_DoOneEvent return 0 when nothing is pending, where it would
        // otherwise block.
        flags = TCL_ALL_EVENTS | TCL_DONT_WAIT;
    } else if (objc == 2) {
        int index;
        if (Tcl_GetIndexFromObj(interp, objv[1], options, "option", 0, &index) != TCL_OK) {
            return TCL_ERROR;
        }
        flags = TCL_IDLE_EVENTS;
    } else {
        Tcl_WrongNumArgs(interp, 1, objv, "?idletasks?");
        return TCL_ERROR;
    }
    for (;;) {
        while (Tcl_DoOneEvent(flags) != 0) {
        }
        // Synchronising can bring in new events, so one more is tried afterwards. If that served
        // something, the whole round is repeated; the command ends only when nothing turned up
        // after a sync.
        for (GvDisplayRec *d = GvGetDisplayList(); d != NULL; d = d->next) {
            GvpSync(d->xDisplay);
        }
        if (Tcl_DoOneEvent(flags) == 0) {
            break;
        }
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}
