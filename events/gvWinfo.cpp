/*
 * gvWinfo.cpp --
 *
 *	The winfo command: information about windows, their screens and visuals.
 */
#include "gvPort.h"
#include <stdio.h>

/* The subcommands, in table order; the first WINFO_ONE_WINDOW take exactly one window. */
static const char *const winfoOptions[] = {"cells",
                                           "children",
                                           "class",
                                           "colormapfull",
                                           "depth",
                                           "geometry",
                                           "height",
                                           "id",
                                           "ismapped",
                                           "manager",
                                           "name",
                                           "parent",
                                           "pointerx",
                                           "pointery",
                                           "pointerxy",
                                           "reqheight",
                                           "reqwidth",
                                           "rootx",
                                           "rooty",
                                           "screen",
                                           "screencells",
                                           "screendepth",
                                           "screenheight",
                                           "screenwidth",
                                           "screenmmheight",
                                           "screenmmwidth",
                                           "screenvisual",
                                           "server",
                                           "toplevel",
                                           "viewable",
                                           "visual",
                                           "visualid",
                                           "vrootheight",
                                           "vrootwidth",
                                           "vrootx",
                                           "vrooty",
                                           "width",
                                           "x",
                                           "y",
                                           "atom",
                                           "atomname",
                                           "containing",
                                           "interps",
                                           "pathname",
                                           "exists",
                                           "fpixels",
                                           "pixels",
                                           "rgb",
                                           "visualsavailable",
                                           NULL};
// The values are row numbers of winfoOptions, because Tcl_GetIndexFromObj hands back the row it
// matched. Both lists must change together and keep the same order: an entry added to one alone
// shifts every later subcommand onto its neighbour's code.
enum WinfoIndex {
    WIN_CELLS,
    WIN_CHILDREN,
    WIN_CLASS,
    WIN_COLORMAPFULL,
    WIN_DEPTH,
    WIN_GEOMETRY,
    WIN_HEIGHT,
    WIN_ID,
    WIN_ISMAPPED,
    WIN_MANAGER,
    WIN_NAME,
    WIN_PARENT,
    WIN_POINTERX,
    WIN_POINTERY,
    WIN_POINTERXY,
    WIN_REQHEIGHT,
    WIN_REQWIDTH,
    WIN_ROOTX,
    WIN_ROOTY,
    WIN_SCREEN,
    WIN_SCREENCELLS,
    WIN_SCREENDEPTH,
    WIN_SCREENHEIGHT,
    WIN_SCREENWIDTH,
    WIN_SCREENMMHEIGHT,
    WIN_SCREENMMWIDTH,
    WIN_SCREENVISUAL,
    WIN_SERVER,
    WIN_TOPLEVEL,
    WIN_VIEWABLE,
    WIN_VISUAL,
    WIN_VISUALID,
    WIN_VROOTHEIGHT,
    WIN_VROOTWIDTH,
    WIN_VROOTX,
    WIN_VROOTY,
    WIN_WIDTH,
    WIN_X,
    WIN_Y,
    // A boundary, not a subcommand. It has no row in the table, so the next line gives WIN_ATOM
    // the same value (39, the row of "atom") and the numbering continues without a gap. A new
    // one-window subcommand belongs above it.
    WINFO_ONE_WINDOW,
    WIN_ATOM = WINFO_ONE_WINDOW,
    WIN_ATOMNAME,
    WIN_CONTAINING,
    WIN_INTERPS,
    // Last of the run from WIN_ATOM that Gv_WinfoObjCmd passes to WinfoDisplayOfCmd; entries after
    // this one are handled in its own switch.
    WIN_PATHNAME,
    WIN_EXISTS,
    WIN_FPIXELS,
    WIN_PIXELS,
    WIN_RGB,
    WIN_VISUALSAVAILABLE
};

/* Visual class names, by class value. */
GV_LOCAL const char *VisualClassName(int c)
{
    // An unlisted class gives NULL, not a text, so each caller has to supply its own fallback;
    // both use "unknown".
    switch (c) {
    case PseudoColor:
        return "pseudocolor";
    case GrayScale:
        return "grayscale";
    case DirectColor:
        return "directcolor";
    case TrueColor:
        return "truecolor";
    case StaticColor:
        return "staticcolor";
    case StaticGray:
        return "staticgray";
    default:
        return NULL;
    }
}

GV_LOCAL Tcl_Obj *VisualClassObj(int c)
{
    const char *name = VisualClassName(c);
    return Tcl_NewStringObj(name ? name : "unknown", -1);
}

GV_LOCAL Tcl_Obj *IntObj(int i)
{
    return Tcl_NewIntObj(i);
}

/*
 * WinfoOneWindow --
 *	The subcommands that take exactly one window. Returns a Tcl result code.
 */
GV_LOCAL int WinfoOneWindow(Tcl_Interp *interp, int index, GvWindowRec *w)
{
    // Shared by the cases that build text. The longest snprintf here, the geometry, needs at most
    // 48 bytes with its terminator. GvpPrintWindowId is given no size, so shrinking the array also
    // affects that call.
    char buf[128];
    Screen *scr = Gv_Screen(w);
    // Each case must either store a new object here or return by itself, since the common exit
    // passes r to the interpreter without testing it.
    Tcl_Obj *r = NULL;
    switch (index) {
    case WIN_CELLS:
        r = IntObj(w->visual->map_entries);
        break;
    case WIN_CHILDREN:
        r = Tcl_NewListObj(0, NULL);
        for (GvWindowRec *c = w->firstChild; c != NULL; c = c->nextSibling) {
            // A child without a path has no name a script could use, so it is left out of the
            // list.
            if (c->path != NULL) {
                Tcl_ListObjAppendElement(NULL, r, Tcl_NewStringObj(c->path, -1));
            }
        }
        break;
    case WIN_CLASS:
        r = Tcl_NewStringObj(w->className ? w->className : "", -1);
        break;
    case WIN_COLORMAPFULL:
        // A constant answer: the window's colormap is not looked at.
        r = Tcl_NewBooleanObj(0);
        break;
    case WIN_DEPTH:
        r = IntObj(w->depth);
        break;
    case WIN_GEOMETRY:
        // The plus signs are literal and the sign of a negative position follows them: 200 by 100
        // at x -5, y 10 gives "200x100+-5+10".
        snprintf(buf, sizeof(buf), "%dx%d+%d+%d", w->changes.width, w->changes.height, w->changes.x,
                 w->changes.y);
        r = Tcl_NewStringObj(buf, -1);
        break;
    case WIN_HEIGHT:
        r = IntObj(w->changes.height);
        break;
    case WIN_ID:
        // The id belongs to the native window, which may not have been made yet, so asking for it
        // can create the window. That can fail; returning here leaves the interpreter's result as
        // the call left it, and no object has been made that would need freeing.
        if (!GvMakeWindowExistChecked(interp, w, NULL)) {
            return TCL_ERROR;
        }
        GvpPrintWindowId(buf, w->xid);
        r = Tcl_NewStringObj(buf, -1);
        break;
    case WIN_ISMAPPED:
        // The masked flag may be any nonzero bit; Tcl_NewBooleanObj reduces it to 1.
        r = Tcl_NewBooleanObj(w->flags & GV_WIN_MAPPED);
        break;
    case WIN_MANAGER:
        r = Tcl_NewStringObj(w->geomMgr ? w->geomMgr->name : "", -1);
        break;
    case WIN_NAME:
        r = Tcl_NewStringObj(w->name, -1);
        break;
    case WIN_PARENT:
        r = Tcl_NewStringObj(w->parent ? w->parent->path : "", -1);
        break;
    case WIN_POINTERX:
    case WIN_POINTERY:
    case WIN_POINTERXY: {
        // The answer is -1 for a coordinate that GvGetPointerCoords does not store.
        int x = -1, y = -1;
        GvGetPointerCoords(w, &x, &y);
        if (index == WIN_POINTERXY) {
            snprintf(buf, sizeof(buf), "%d %d", x, y);
            r = Tcl_NewStringObj(buf, -1);
        } else {
            r = IntObj(index == WIN_POINTERX ? x : y);
        }
        break;
    }
    case WIN_REQHEIGHT:
        r = IntObj(w->requestedHeight);
        break;
    case WIN_REQWIDTH:
        r = IntObj(w->requestedWidth);
        break;
    case WIN_ROOTX:
    case WIN_ROOTY: {
        int x, y;
        Gv_GetRootCoords(w, &x, &y);
        r = IntObj(index == WIN_ROOTX ? x : y);
        break;
    }
    case WIN_SCREEN:
        snprintf(buf, sizeof(buf), ".%d", w->screen);
        // The display name followed by a dot and the screen number: ":0" with screen 0 gives
        // ":0.0". The new object is not shared yet, which Tcl_AppendToObj requires.
        r = Tcl_NewStringObj(Gv_DisplayName(w), -1);
        Tcl_AppendToObj(r, buf, -1);
        break;
    case WIN_SCREENCELLS:
        r = IntObj(DefaultVisualOfScreen(scr)->map_entries);
        break;
    case WIN_SCREENDEPTH:
        r = IntObj(DefaultDepthOfScreen(scr));
        break;
    case WIN_SCREENHEIGHT:
        r = IntObj(HeightOfScreen(scr));
        break;
    case WIN_SCREENWIDTH:
        r = IntObj(WidthOfScreen(scr));
        break;
    case WIN_SCREENMMHEIGHT:
        r = IntObj(HeightMMOfScreen(scr));
        break;
    case WIN_SCREENMMWIDTH:
        r = IntObj(WidthMMOfScreen(scr));
        break;
    case WIN_SCREENVISUAL:
        r = VisualClassObj(DefaultVisualOfScreen(scr)->c_class);
        break;
    case WIN_SERVER:
        // GvGetServerInfo gets the interpreter and its return code is passed on, so this case
        // bypasses r and the common exit.
        return GvGetServerInfo(interp, w);
    case WIN_TOPLEVEL: {
        GvWindowRec *t = w;
        // The walk starts at the window itself, so a toplevel answers with its own path. Running
        // out of parents gives an empty string.
        while (t != NULL && !(t->flags & GV_WIN_TOPLEVEL)) {
            t = t->parent;
        }
        r = Tcl_NewStringObj(t ? t->path : "", -1);
        break;
    }
    case WIN_VIEWABLE: {
        int viewable = 0;
        // Viewable means that the window and each ancestor up to the nearest toplevel are mapped;
        // windows above that toplevel do not count. A mapped button in an unmapped frame gives 0
        // even if the toplevel is mapped. The mapped test comes first so that an unmapped toplevel
        // also gives 0.
        for (GvWindowRec *p = w; p != NULL; p = p->parent) {
            if (!(p->flags & GV_WIN_MAPPED)) {
                break;
            }
            if (p->flags & GV_WIN_TOPLEVEL) {
                viewable = 1;
                break;
            }
        }
        r = Tcl_NewBooleanObj(viewable);
        break;
    }
    case WIN_VISUAL:
        r = VisualClassObj(w->visual->c_class);
        break;
    case WIN_VISUALID:
        snprintf(buf, sizeof(buf), "0x%x", (unsigned)w->visual->visualid);
        r = Tcl_NewStringObj(buf, -1);
        break;
    case WIN_VROOTHEIGHT:
    case WIN_VROOTWIDTH:
    case WIN_VROOTX:
    case WIN_VROOTY: {
        int x, y, width, height;
        // One call yields all four values, and the subcommand then picks the one it was asked for.
        Gv_GetVRootGeometry(w, &x, &y, &width, &height);
        r = IntObj(index == WIN_VROOTHEIGHT  ? height
                   : index == WIN_VROOTWIDTH ? width
                   : index == WIN_VROOTX     ? x
                                             : y);
        break;
    }
    case WIN_WIDTH:
        r = IntObj(w->changes.width);
        break;
    case WIN_X:
        r = IntObj(w->changes.x);
        break;
    case WIN_Y:
        r = IntObj(w->changes.y);
        break;
    }
    // The interpreter takes its own reference to the new object, so r must not be freed here.
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * WinfoVisualsAvailable --
 *	"winfo visualsavailable window ?includeids?".
 */
GV_LOCAL int WinfoVisualsAvailable(Tcl_Interp *interp, GvWindowRec *w, int includeIds)
{
    XVisualInfo templ;
    // The other fields can stay unset because VisualScreenMask makes XGetVisualInfo compare the
    // screen alone.
    templ.screen = w->screen;
    int count = 0;
    XVisualInfo *visInfoPtr = XGetVisualInfo(w->xDisplay, VisualScreenMask, &templ, &count);
    // A non-NULL array with a count of zero is treated as a failure too, but still has to be
    // released.
    if (visInfoPtr == NULL || count == 0) {
        if (visInfoPtr != NULL) {
            XFree(visInfoPtr);
        }
        Tcl_SetResult(interp, (char *)"can't find any visuals for screen", TCL_STATIC);
        return TCL_ERROR;
    }
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < count; i++) {
        char buf[64];
        const char *name = VisualClassName(visInfoPtr[i].c_class);
        // Each visual becomes one list element holding several words, such as "truecolor 24", or
        // "truecolor 24 0x21" with ids, so a script can read the element as a list in turn.
        snprintf(buf, sizeof(buf), "%s %d", name ? name : "unknown", visInfoPtr[i].depth);
        Tcl_Obj *e = Tcl_NewStringObj(buf, -1);
        if (includeIds) {
            // Reusing buf is fine at this point: the element already holds its own copy of the
            // name and depth.
            snprintf(buf, sizeof(buf), " 0x%x", (unsigned)visInfoPtr[i].visualid);
            Tcl_AppendToObj(e, buf, -1);
        }
        Tcl_ListObjAppendElement(NULL, r, e);
    }
    XFree(visInfoPtr);
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

/*
 * WinfoDisplayOfCmd --
 *	The subcommands with an optional "-displayof window": atom, atomname, containing,
 *	interps and pathname.
 */
GV_LOCAL int WinfoDisplayOfCmd(Gv_Window mainWin, Tcl_Interp *interp, int index, int objc,
                               Tcl_Obj *const objv[])
{
    // Both tables are indexed by k, the distance from WIN_ATOM, so their entries must follow the
    // enum order from atom to pathname. For "containing" k is 2, which selects the rootX rootY
    // syntax and a count of 2.
    static const char *const syntax[] = {"?-displayof window? name", "?-displayof window? id",
                                         "?-displayof window? rootX rootY", "?-displayof window?",
                                         "?-displayof window? id"};
    static const int wanted[] = {1, 1, 2, 0, 1};
    const int k = index - WIN_ATOM;
    Gv_Window gvwin = mainWin;
    // skip is the number of words the -displayof option takes up, negative on error, and gvwin may
    // be replaced by the window it names. For "winfo containing -displayof . 10 20" objc is 6 and
    // skip is 2; the 2 words left match wanted[2], and args starts at "10".
    int skip = GvGetDisplayOf(interp, objc - 2, objv + 2, &gvwin);
    if (skip < 0) {
        return TCL_ERROR;
    }
    if (objc - 2 - skip != wanted[k]) {
        Tcl_WrongNumArgs(interp, 2, objv, syntax[k]);
        return TCL_ERROR;
    }
    // Taken only after the count check, so the cases below can read args[0], and args[1] for
    // "containing", without testing again.
    Tcl_Obj *const *args = objv + 2 + skip;
    switch (index) {
    case WIN_ATOM:
        // Interning creates the atom if the name is new, so this query can add to the atom table.
        // The number returned is what "atomname" accepts.
        Tcl_SetObjResult(interp,
                         Tcl_NewLongObj((long)Gv_InternAtom(gvwin, Tcl_GetString(args[0]))));
        return TCL_OK;
    case WIN_ATOMNAME: {
        long id;
        if (Tcl_GetLongFromObj(interp, args[0], &id) != TCL_OK) {
            return TCL_ERROR;
        }
        const char *name = Gv_GetAtomName(gvwin, (Atom)id);
        // An unknown id is recognised by this marker text in place of a name, so the literal must
        // match the one Gv_GetAtomName returns.
        if (strcmp(name, "?bad atom?") == 0) {
            Tcl_AppendResult(interp, "no atom exists with id \"", Tcl_GetString(args[0]), "\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
        return TCL_OK;
    }
    case WIN_CONTAINING: {
        int rootX, rootY;
        if (Gv_GetPixels(interp, gvwin, Tcl_GetString(args[0]), &rootX) != TCL_OK ||
            Gv_GetPixels(interp, gvwin, Tcl_GetString(args[1]), &rootY) != TCL_OK) {
            return TCL_ERROR;
        }
        Gv_Window found = Gv_CoordsToWindow(rootX, rootY, gvwin);
        // With no window at the point, or one without a path, the command still succeeds and
        // stores no result.
        if (found != NULL && found->path != NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj(found->path, -1));
        }
        return TCL_OK;
    }
    case WIN_INTERPS:
        return GvGetInterpNames(interp, gvwin);
    case WIN_PATHNAME: {
        Window id;
        const char *string = Tcl_GetString(args[0]);
        if (GvpScanWindowId(interp, string, &id) != TCL_OK) {
            return TCL_ERROR;
        }
        GvWindowRec *w = Gv_IdToWindow(gvwin->xDisplay, id);
        // An id can belong to a window of another application in this process, or to one without a
        // path. Both are reported like an unknown id, since the caller could not use the name.
        if (w == NULL || w->app != gvwin->app || w->path == NULL) {
            Tcl_AppendResult(interp, "window id \"", string, "\" doesn't exist in this application",
                             (char *)NULL);
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, Tcl_NewStringObj(w->path, -1));
        return TCL_OK;
    }
    }
    return TCL_OK;
}

/*
 * Gv_WinfoObjCmd --
 *	"winfo option ?arg ...?".
 */
int Gv_WinfoObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    Gv_Window mainWin = (Gv_Window)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg?");
        return TCL_ERROR;
    }
    int index;
    // Flags of 0 allow unique abbreviations: "cl" selects "class", while "c" is ambiguous and
    // fails. An exact match wins, so "pointerx" is accepted although "pointerxy" begins with it.
    // Tcl may remember the table's address in the word object, so the table has to be static.
    if (Tcl_GetIndexFromObj(interp, objv[1], winfoOptions, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    // The enum order does the dispatch: values below the boundary need exactly one window, those
    // up to WIN_PATHNAME take an optional -displayof, and the rest check their own argument counts
    // below.
    if (index < WINFO_ONE_WINDOW) {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "window");
            return TCL_ERROR;
        }
        Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
        if (w == NULL) {
            return TCL_ERROR;
        }
        // Drops whatever the name lookup may have left, so the subcommand starts with an empty
        // result.
        Tcl_ResetResult(interp);
        return WinfoOneWindow(interp, index, w);
    }
    if (index <= WIN_PATHNAME) {
        return WinfoDisplayOfCmd(mainWin, interp, index, objc, objv);
    }

    switch (index) {
    case WIN_EXISTS: {
        if (objc != 3) {
            Tcl_WrongNumArgs(interp, 2, objv, "window");
            return TCL_ERROR;
        }
        // The NULL interpreter keeps the lookup from leaving an error message: an unknown name is
        // an ordinary answer of 0 here. A window still found by name but already marked
        // GV_WIN_DEAD also counts as not existing.
        Gv_Window w = Gv_NameToWindow(NULL, Tcl_GetString(objv[2]), mainWin);
        Tcl_SetObjResult(interp, Tcl_NewBooleanObj(w != NULL && !(w->flags & GV_WIN_DEAD)));
        return TCL_OK;
    }
    case WIN_FPIXELS:
    case WIN_PIXELS: {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "window number");
            return TCL_ERROR;
        }
        Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
        if (w == NULL) {
            return TCL_ERROR;
        }
        const char *string = Tcl_GetString(objv[3]);
        if (index == WIN_PIXELS) {
            int pixels;
            if (Gv_GetPixels(interp, w, string, &pixels) != TCL_OK) {
                return TCL_ERROR;
            }
            Tcl_SetObjResult(interp, Tcl_NewIntObj(pixels));
        } else {
            double mm;
            if (Gv_GetScreenMM(interp, w, string, &mm) != TCL_OK) {
                return TCL_ERROR;
            }
            Screen *scr = Gv_Screen(w);
            // Converts millimetres to pixels by the screen's horizontal scale. mm is a double and
            // is multiplied first, so the fraction survives: 1 mm on a screen 1920 pixels and 500
            // mm wide gives 3.84.
            Tcl_SetObjResult(interp,
                             Tcl_NewDoubleObj(mm * WidthOfScreen(scr) / WidthMMOfScreen(scr)));
        }
        return TCL_OK;
    }
    case WIN_RGB: {
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "window colorName");
            return TCL_ERROR;
        }
        Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
        if (w == NULL) {
            return TCL_ERROR;
        }
        XColor *colorPtr = Gv_GetColor(interp, w, Gv_GetUid(Tcl_GetString(objv[3])));
        if (colorPtr == NULL) {
            return TCL_ERROR;
        }
        char buf[64];
        // XColor components are 16-bit, so each number runs from 0 to 65535 and white reads "65535
        // 65535 65535". The text is built before the colour is freed, because colorPtr must not be
        // read after that.
        snprintf(buf, sizeof(buf), "%d %d %d", colorPtr->red, colorPtr->green, colorPtr->blue);
        Gv_FreeColor(colorPtr);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
        return TCL_OK;
    }
    case WIN_VISUALSAVAILABLE: {
        if (objc != 3 && objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "window ?includeids?");
            return TCL_ERROR;
        }
        Gv_Window w = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
        if (w == NULL) {
            return TCL_ERROR;
        }
        int includeIds = 0;
        if (objc == 4) {
            // Unlike the subcommand name, this word must be given in full; an abbreviation gets
            // the usage message.
            if (strcmp(Tcl_GetString(objv[3]), "includeids") != 0) {
                Tcl_WrongNumArgs(interp, 2, objv, "window ?includeids?");
                return TCL_ERROR;
            }
            includeIds = 1;
        }
        return WinfoVisualsAvailable(interp, w, includeIds);
    }
    }
    return TCL_OK;
}

/*
 * GvGetInterpNames --
 *	No interpreter registry exists on this platform: the list is empty.
 */
int GvGetInterpNames(Tcl_Interp *interp, Gv_Window)
{
    // An empty result is also an empty Tcl list, so "winfo interps" succeeds and a script can loop
    // over its answer as usual.
    Tcl_ResetResult(interp);
    return TCL_OK;
}
