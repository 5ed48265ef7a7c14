/*
 * gvWinWmCmd.cpp --
 *
 *	The wm command: queries and settings of a top-level's window-manager record (title,
 *	geometry, limits, state, transients, protocols and the ICCCM hints kept for scripts).
 *	Each subcommand is a helper; settings that change the geometry schedule one update.
 */
#include "gvWinWm.h"
#include <ctype.h>
#include <errno.h>
#include <inttypes.h>
#include <stddef.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

/* Arguments every subcommand helper gets. */
typedef struct WmArgs {
    Tcl_Interp *interp;
    Gv_Window mainWin;   /* names are resolved relative to it */
    GvWindowRec *winPtr; /* the top-level */
    GvWmInfo *wmPtr;     /* its record */
    int argc;            /* all words of the command */
    const char **argv;
} WmArgs;

// One signature for all the helpers lets Gv_WmCmd call whichever it finds in wmSubs. A helper
// returns TCL_OK or TCL_ERROR and leaves its answer or its message in the interpreter's result; a
// query with nothing to report leaves the result empty and still returns TCL_OK.
typedef int(WmSubProc)(WmArgs *a);

/*
 * MakeExist --
 *	Makes w's native window exist for a subcommand that goes on using w and the top-level.
 *	The Configure bindings this runs may destroy either: then TCL_ERROR with a message, and
 *	the caller touches neither them nor the top-level's wm record (freed with it) again.
 */
GV_LOCAL int MakeExist(WmArgs *a, GvWindowRec *w)
{
    return GvMakeWindowExistChecked(a->interp, w, a->winPtr) ? TCL_OK : TCL_ERROR;
}

/* "wrong # arguments: must be "wm SYNTAX"" */
GV_LOCAL int WrongArgs(WmArgs *a, const char *syntax)
{
    // The caller's syntax text begins with a space and brings the closing quote itself, since only
    // the opening quote is added here. With argv[0] "wm", the text for frame gives: must be "wm
    // frame window".
    Tcl_AppendResult(a->interp, "wrong # arguments: must be \"", a->argv[0], syntax, (char *)NULL);
    return TCL_ERROR;
}

/* Sets the result to a printf-formatted text. */
GV_LOCAL void SetResultf(Tcl_Interp *interp, const char *fmt, int a, int b, int c, int d)
{
    // Four ints need at most 4 * 11 characters plus three spaces, 47 in all, so the formats used
    // here fit easily. A format with two conversions ignores c and d, which is why such callers
    // pass 0 for them.
    char buf[100];
    snprintf(buf, sizeof(buf), fmt, a, b, c, d);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
}

/* True when arg is a non-empty prefix of word. */
GV_LOCAL int PrefixOf(const char *arg, const char *word)
{
    // The empty string has to be refused explicitly, because strncmp over zero characters reports
    // a match with every word. "ac" matches "active", while "activex" doesn't: the comparison then
    // reaches the end of the shorter word and finds a difference there.
    size_t length = strlen(arg);
    return length > 0 && strncmp(arg, word, length) == 0;
}

// Queries or sets the allowed range of width to height as two fractions. PAspect tells whether
// minAspect and maxAspect hold values, so clearing drops only the flag and leaves the old numbers
// in place, unread by the query. The clearing form still needs all seven words, of which only the
// fourth is looked at.
GV_LOCAL int WmAspect(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 7) {
        return WrongArgs(a, " aspect window ?minNumer minDenom maxNumer maxDenom?\"");
    }
    if (a->argc == 3) {
        if (wmPtr->sizeHintsFlags & PAspect) {
            SetResultf(a->interp, "%d %d %d %d", wmPtr->minAspect.x, wmPtr->minAspect.y,
                       wmPtr->maxAspect.x, wmPtr->maxAspect.y);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        wmPtr->sizeHintsFlags &= ~PAspect;
    } else {
        // The numbers are collected in v, and the record is changed only when all four have
        // passed, so a refused command leaves the previous range intact. Parsing finishes before
        // the sign test: "0 1 x 1" is reported as a bad integer and not as a number <= 0.
        int v[4];
        for (int i = 0; i < 4; i++) {
            if (Tcl_GetInt(a->interp, a->argv[3 + i], &v[i]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        for (int i = 0; i < 4; i++) {
            if (v[i] <= 0) {
                Tcl_SetResult(a->interp, (char *)"aspect number can't be <= 0", TCL_STATIC);
                return TCL_ERROR;
            }
        }
        wmPtr->minAspect.x = v[0];
        wmPtr->minAspect.y = v[1];
        wmPtr->maxAspect.x = v[2];
        wmPtr->maxAspect.y = v[3];
        wmPtr->sizeHintsFlags |= PAspect;
    }
    GvWmScheduleUpdate(a->winPtr);
    return TCL_OK;
}

/* Replaces an owned string (NULL or empty value clears it). */
GV_LOCAL void SetOwnedString(char **slot, const char *value)
{
    // The old string is freed before value is copied, so value must not point into the string that
    // the slot owns. The callers pass command words, a window's path or NULL.
    if (*slot != NULL) {
        Tcl_Free(*slot);
        *slot = NULL;
    }
    if (value != NULL && value[0] != '\0') {
        *slot = Tcl_Alloc((unsigned)strlen(value) + 1);
        strcpy(*slot, value);
    }
}

// Keeps a private copy of the name in the record for later queries; nothing is scheduled, as the
// name has no effect on geometry.
GV_LOCAL int WmClient(WmArgs *a)
{
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " client window ?name?\"");
    }
    if (a->argc == 3) {
        if (a->wmPtr->clientMachine != NULL) {
            // TCL_VOLATILE makes Tcl copy the text, so the result stays good when a later command
            // replaces or frees the record's string.
            Tcl_SetResult(a->interp, a->wmPtr->clientMachine, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    SetOwnedString(&a->wmPtr->clientMachine, a->argv[3]);
    return TCL_OK;
}

// Queries or replaces the list of windows whose colormaps matter for this top-level. The stored
// list always includes the top-level itself: when the script leaves it out it is added at the end,
// and GV_WM_ADDED_TOPLEVEL_COLORMAP records that so queries can hide it again.
GV_LOCAL int WmColormapwindows(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " colormapwindows window ?windowList?\"");
    }
    if (a->argc == 3) {
        if (MakeExist(a, a->winPtr) != TCL_OK) {
            return TCL_ERROR;
        }
        for (int i = 0; i < wmPtr->cmapCount; i++) {
            // The entry added on the script's behalf is always the last one, so stopping there
            // returns just what the script gave. After setting {.t.a .t.b} on .t the array holds
            // .t.a, .t.b and .t with cmapCount 3, and the query returns the first two.
            if (i == wmPtr->cmapCount - 1 && (wmPtr->flags & GV_WM_ADDED_TOPLEVEL_COLORMAP)) {
                break;
            }
            Tcl_AppendElement(a->interp, wmPtr->cmapList[i]->path);
        }
        return TCL_OK;
    }
    int count;
    const char **names;
    if (Tcl_SplitList(a->interp, a->argv[3], &count, &names) != TCL_OK) {
        return TCL_ERROR;
    }
    /*
     * The native windows first: the bindings that making one runs may destroy any listed
     * window, so the list is made afterwards, from the names again.
     */
    for (int i = 0; i < count; i++) {
        // Lookup and creation take turns here, so a name whose window was destroyed by an earlier
        // window's bindings already fails at this point. The pointer isn't kept: a later turn of
        // the loop could make it stale.
        GvWindowRec *w2 = Gv_NameToWindow(a->interp, names[i], a->mainWin);
        if (w2 == NULL || MakeExist(a, w2) != TCL_OK) {
            Tcl_Free((char *)names);
            return TCL_ERROR;
        }
    }
    // One slot more than the names need leaves room for the top-level if it has to be added below.
    GvWindowRec **list = (GvWindowRec **)Tcl_Alloc(sizeof(GvWindowRec *) * (count + 1));
    int gotToplevel = 0;
    for (int i = 0; i < count; i++) {
        GvWindowRec *w2 = Gv_NameToWindow(a->interp, names[i], a->mainWin);
        // A name can resolve again and yet stand for a window with no native window, for example
        // when a binding destroyed the first one and created another of the same name. Such a
        // window is refused, because the list is meant to hold windows that exist natively.
        if (w2 != NULL && w2->xid == None) {
            Tcl_AppendResult(a->interp, "window \"", names[i],
                             "\" was destroyed while its native window was made", (char *)NULL);
            w2 = NULL;
        }
        if (w2 == NULL) {
            Tcl_Free((char *)list);
            Tcl_Free((char *)names);
            return TCL_ERROR;
        }
        if (w2 == a->winPtr) {
            gotToplevel = 1;
        }
        /* Listed windows leave the list when they die (see GvWmRemoveFromColormapWindows). */
        if (!(w2->flags & GV_WIN_TOPLEVEL)) {
            w2->flags |= GV_WIN_IN_COLORMAP_LIST;
        }
        list[i] = w2;
    }
    // From here on nothing can fail, so the record is changed only now; the error returns above
    // leave the former list and its flags in force.
    if (!gotToplevel) {
        wmPtr->flags |= GV_WM_ADDED_TOPLEVEL_COLORMAP;
        list[count++] = a->winPtr;
    } else {
        wmPtr->flags &= ~GV_WM_ADDED_TOPLEVEL_COLORMAP;
    }
    // Marks the list as chosen by a script, as opposed to one that was built up without this
    // command.
    wmPtr->flags |= GV_WM_COLORMAPS_EXPLICIT;
    if (wmPtr->cmapList != NULL) {
        Tcl_Free((char *)wmPtr->cmapList);
    }
    wmPtr->cmapList = list;
    wmPtr->cmapCount = count;
    Tcl_Free((char *)names);
    // Without a wrapper there is no native window to install palettes for, and the stored list
    // simply waits. Otherwise the new list takes effect at once: the foreground top-level is
    // handled as if Windows had offered it the palette, any other as if the palette had been
    // changed by someone else.
    if (wmPtr->wrapper != NULL) {
        if ((GvWmInfo *)a->winPtr->displayRec->foregroundWmPtr == wmPtr) {
            GvWmInstallColormaps(wmPtr->wrapper, WM_QUERYNEWPALETTE, 1);
        } else {
            GvWmInstallColormaps(wmPtr->wrapper, WM_PALETTECHANGED, 0);
        }
    }
    return TCL_OK;
}

// Queries or sets the command words kept for scripts. They are stored already split and merged
// again for a query, so the answer is a well-formed list with the same elements but perhaps
// different quoting or spacing than the script used.
GV_LOCAL int WmCommand(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " command window ?value?\"");
    }
    if (a->argc == 3) {
        if (wmPtr->cmdArgv != NULL) {
            char *merged = Tcl_Merge(wmPtr->cmdArgc, wmPtr->cmdArgv);
            // Tcl_Merge returns newly allocated memory, and TCL_DYNAMIC hands it over to the
            // interpreter, which frees it with the result.
            Tcl_SetResult(a->interp, merged, TCL_DYNAMIC);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        if (wmPtr->cmdArgv != NULL) {
            // Tcl_SplitList puts the pointer array and its strings in one block, so this single
            // call releases both. cmdArgv and cmdArgc are reset together, as the NULL pointer is
            // what the query tests.
            Tcl_Free((char *)wmPtr->cmdArgv);
            wmPtr->cmdArgv = NULL;
            wmPtr->cmdArgc = 0;
        }
        return TCL_OK;
    }
    int cmdArgc;
    const char **cmdArgv;
    // The new value is split before the old one is freed: a malformed list then returns an error
    // and leaves the former command words untouched. The block becomes the record's property, so
    // it isn't freed here.
    if (Tcl_SplitList(a->interp, a->argv[3], &cmdArgc, &cmdArgv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (wmPtr->cmdArgv != NULL) {
        Tcl_Free((char *)wmPtr->cmdArgv);
    }
    wmPtr->cmdArgc = cmdArgc;
    wmPtr->cmdArgv = cmdArgv;
    return TCL_OK;
}

/* Error for a window used as another's icon: "can't WHAT PATH: it is an icon for OTHER". */
GV_LOCAL int IconForError(WmArgs *a, const char *what)
{
    // May be called only when iconFor is set, since its path goes into the message; the callers
    // test it first.
    Tcl_AppendResult(a->interp, "can't ", what, " ", a->winPtr->path, ": it is an icon for ",
                     a->wmPtr->iconFor->path, (char *)NULL);
    return TCL_ERROR;
}

GV_LOCAL int EmbeddedError(WmArgs *a, const char *what)
{
    Tcl_AppendResult(a->interp, "can't ", what, " ", a->winPtr->path, ": it is an embedded window",
                     (char *)NULL);
    return TCL_ERROR;
}

// Shows the top-level, raises it and gives it the focus. Icon windows are refused because their
// display belongs to the window they stand for, and embedded ones because they have no frame state
// of their own to change.
GV_LOCAL int WmDeiconify(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3) {
        return WrongArgs(a, " deiconify window\"");
    }
    if (wmPtr->iconFor != NULL) {
        return IconForError(a, "deiconify");
    }
    if (a->winPtr->flags & GV_WIN_EMBEDDED) {
        return EmbeddedError(a, "deiconify");
    }
    // A geometry change still waiting is applied before the window appears, so it comes up at its
    // new size and place without a visible jump. A top-level that has never been mapped skips this
    // step.
    if ((wmPtr->flags & GV_WM_UPDATE_PENDING) && !(wmPtr->flags & GV_WM_NEVER_MAPPED)) {
        GvWmUpdateGeometryNow(a->winPtr);
    }
    // A zoomed window stays zoomed; the iconic, withdrawn and normal states all lead to normal.
    GvpWmSetState(a->winPtr, (wmPtr->hints.initial_state == ZoomState) ? ZoomState : NormalState);
    GvWmRestackToplevel(a->winPtr, Above, NULL);
    // wmInfo is tested before wmPtr->wrapper is read: wmPtr is a saved pointer to that same record
    // and may be used only while the window still has one. Override-redirect windows are shown and
    // raised but don't take the focus.
    if (!a->winPtr->attributes.override_redirect && a->winPtr->wmInfo != NULL &&
        wmPtr->wrapper != NULL && a->winPtr->xid != None) {
        SetFocus((HWND)Gv_GetHWND(a->winPtr->xid));
    }
    return TCL_OK;
}

// Maps the two ICCCM focus models to hints.input: passive means the window relies on the window
// manager to give it the focus (True), active that it takes the focus itself (False). Only the
// hint is stored.
GV_LOCAL int WmFocusmodel(WmArgs *a)
{
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " focusmodel window ?active|passive?\"");
    }
    if (a->argc == 3) {
        Tcl_SetResult(a->interp, (char *)(a->wmPtr->hints.input ? "passive" : "active"),
                      TCL_STATIC);
        return TCL_OK;
    }
    const char *v = a->argv[3];
    if (v[0] == 'a' && PrefixOf(v, "active")) {
        a->wmPtr->hints.input = False;
    } else if (v[0] == 'p' && PrefixOf(v, "passive")) {
        a->wmPtr->hints.input = True;
    } else {
        Tcl_AppendResult(a->interp, "bad argument \"", v, "\": must be active or passive",
                         (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

GV_LOCAL int WmFrame(WmArgs *a)
{
    if (a->argc != 3) {
        return WrongArgs(a, " frame window\"");
    }
    // The wrapper is the outermost native window, so its handle is preferred. Before the first
    // mapping there is none, and the top-level's own window is created if needed and reported
    // instead; the answer for the same top-level can therefore change once it is mapped.
    HWND hwnd = a->wmPtr->wrapper;
    if (hwnd == NULL) {
        if (MakeExist(a, a->winPtr) != TCL_OK) {
            return TCL_ERROR;
        }
        hwnd = (HWND)Gv_GetHWND(a->winPtr->xid);
    }
    char buf[40];
    // The handle is widened to uintptr_t and printed with the matching format, so no bits are lost
    // in a 64-bit process. The longest text, "0x" and 16 digits, fits in buf, and TCL_VOLATILE
    // copies it before buf goes out of scope.
    snprintf(buf, sizeof(buf), "0x%" PRIxPTR, (uintptr_t)hwnd);
    Tcl_SetResult(a->interp, buf, TCL_VOLATILE);
    return TCL_OK;
}

/* Reads a decimal number of at most INT_MAX in magnitude; NULL on overflow or no digits. */
GV_LOCAL const char *ScanNumber(const char *p, int allowSign, int *valuePtr)
{
    // strtol would accept leading blanks and a plus sign. Testing the first character keeps them
    // out, so "200x 100" and "++5" are refused as geometry.
    if (!(isdigit((unsigned char)*p) || (allowSign && *p == '-'))) {
        return NULL;
    }
    char *end;
    errno = 0;
    long v = strtol(p, &end, 10);
    // A lone "-" passes the test above but gives strtol no digits, which end == p catches. Where
    // long is as wide as int, as on Windows, a number that is too large shows up as ERANGE; the
    // comparisons with INT_MAX cover a wider long and also refuse INT_MIN.
    if (end == p || errno == ERANGE || v > INT_MAX || v < -INT_MAX) {
        return NULL;
    }
    *valuePtr = (int)v;
    return end;
}

/*
 * ParseGeometry --
 *	"=WxH±X±Y" with every part optional: stores size and place (nothing on error) and
 *	schedules an update. Sizes or places beyond the range of an int are refused.
 */
GV_LOCAL int ParseGeometry(WmArgs *a, const char *string)
{
    GvWmInfo *wmPtr = a->wmPtr;
    const char *p = string;
    // Work goes on in copies that start from the current values. A part missing from the string
    // thus keeps its old setting, and the jumps to error leave the record as it was.
    int width = wmPtr->width, height = wmPtr->height, x = wmPtr->x, y = wmPtr->y;
    int flags = wmPtr->flags;
    long sizeHints = wmPtr->sizeHintsFlags;
    if (*p == '=') {
        p++;
    }
    // The size is optional, but a width must be followed by "x" and a height. "200x100" gives 200
    // and 100; "200" and "200x" are errors. In a gridded window these numbers count cells.
    if (isdigit((unsigned char)*p)) {
        p = ScanNumber(p, 0, &width);
        if (p == NULL || *p != 'x') {
            goto error;
        }
        p = ScanNumber(p + 1, 0, &height);
        if (p == NULL) {
            goto error;
        }
    }
    if (*p != '\0') {
        // The character before each offset picks the edge and the number after it may have its own
        // sign. "-10+20" sets GV_WM_NEGATIVE_X with x 10 and y 20: 10 from the right edge, 20 from
        // the top. "+-10+20" leaves the flag clear and gives x -10, a place left of the screen's
        // left edge. Both flags are cleared first, since a new place replaces the old edges as
        // well.
        flags &= ~(GV_WM_NEGATIVE_X | GV_WM_NEGATIVE_Y);
        if (*p == '-') {
            flags |= GV_WM_NEGATIVE_X;
        } else if (*p != '+') {
            goto error;
        }
        p = ScanNumber(p + 1, 1, &x);
        if (p == NULL) {
            goto error;
        }
        if (*p == '-') {
            flags |= GV_WM_NEGATIVE_Y;
        } else if (*p != '+') {
            goto error;
        }
        p = ScanNumber(p + 1, 1, &y);
        if (p == NULL || *p != '\0') {
            goto error;
        }
        // A place given here counts as the user's choice unless wm positionfrom has already said
        // who chose it.
        if (!(sizeHints & (USPosition | PPosition))) {
            sizeHints |= USPosition;
        }
    }
    wmPtr->width = width;
    wmPtr->height = height;
    wmPtr->x = x;
    wmPtr->y = y;
    wmPtr->sizeHintsFlags = sizeHints;
    wmPtr->flags = flags | GV_WM_MOVE_PENDING;
    GvWmScheduleUpdate(a->winPtr);
    return TCL_OK;
error:
    Tcl_AppendResult(a->interp, "bad geometry specifier \"", string, "\"", (char *)NULL);
    return TCL_ERROR;
}

// Reports the current geometry or sets a new one. The answer has the form that ParseGeometry
// reads, including an offset with its own sign such as "+-10", so a script can save it and give it
// back later.
GV_LOCAL int WmGeometry(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    GvWindowRec *winPtr = a->winPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " geometry window ?newGeometry?\"");
    }
    if (a->argc == 3) {
        int width, height;
        if (wmPtr->gridWin != NULL) {
            // The size in cells is what the gridded window asked for, corrected by how far the
            // real size differs from the requested one. With 80 cells requested at 640 pixels,
            // cells 8 wide and a real width of 720, the result is 80 + (720 - 640) / 8 = 90. The
            // division drops any part of a cell.
            width = wmPtr->reqGridWidth +
                    (winPtr->changes.width - winPtr->requestedWidth) / wmPtr->widthInc;
            height = wmPtr->reqGridHeight +
                     (winPtr->changes.height - winPtr->requestedHeight) / wmPtr->heightInc;
        } else {
            width = winPtr->changes.width;
            height = winPtr->changes.height;
        }
        char buf[100];
        snprintf(buf, sizeof(buf), "%dx%d%c%d%c%d", width, height,
                 (wmPtr->flags & GV_WM_NEGATIVE_X) ? '-' : '+', wmPtr->x,
                 (wmPtr->flags & GV_WM_NEGATIVE_Y) ? '-' : '+', wmPtr->y);
        Tcl_SetResult(a->interp, buf, TCL_VOLATILE);
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        // -1 returns the size to the one the contents ask for. The position and its edge flags
        // aren't touched.
        wmPtr->width = -1;
        wmPtr->height = -1;
        GvWmScheduleUpdate(winPtr);
        return TCL_OK;
    }
    return ParseGeometry(a, a->argv[3]);
}

// Queries, sets or removes gridded geometry. PBaseSize serves as the mark that a grid is in force.
// Setting goes through Gv_SetGrid with the top-level as the grid window, the same window that
// gridWin later names for removal.
GV_LOCAL int WmGrid(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 7) {
        return WrongArgs(a, " grid window ?baseWidth baseHeight widthInc heightInc?\"");
    }
    if (a->argc == 3) {
        if (wmPtr->sizeHintsFlags & PBaseSize) {
            SetResultf(a->interp, "%d %d %d %d", wmPtr->reqGridWidth, wmPtr->reqGridHeight,
                       wmPtr->widthInc, wmPtr->heightInc);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        /* Ungrid, whichever window holds the grid; sizes in cells become pixels. */
        if (wmPtr->gridWin != NULL) {
            Gv_UnsetGrid(wmPtr->gridWin);
        }
        return TCL_OK;
    }
    static const char *const names[] = {"baseWidth", "baseHeight", "widthInc", "heightInc"};
    int v[4];
    // All four words must be integers before any of them is tested for its sign, and the grid is
    // set only after both loops; names has the same order as v, so the message can tell which
    // value was refused.
    for (int i = 0; i < 4; i++) {
        if (Tcl_GetInt(a->interp, a->argv[3 + i], &v[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    for (int i = 0; i < 4; i++) {
        if (v[i] < 0) {
            Tcl_AppendResult(a->interp, names[i], " can't be < 0", (char *)NULL);
            return TCL_ERROR;
        }
    }
    Gv_SetGrid(a->winPtr, v[0], v[1], v[2], v[3]);
    GvWmScheduleUpdate(a->winPtr);
    return TCL_OK;
}

// The leader is kept twice: its native window id in the hints and its path as an owned copy. The
// copy lets a query answer without following a pointer to a window that may have been destroyed
// since. The leader need not be a top-level.
GV_LOCAL int WmGroup(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " group window ?pathName?\"");
    }
    if (a->argc == 3) {
        if ((wmPtr->hints.flags & WindowGroupHint) && wmPtr->leaderName != NULL) {
            Tcl_SetResult(a->interp, wmPtr->leaderName, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        wmPtr->hints.flags &= ~WindowGroupHint;
        SetOwnedString(&wmPtr->leaderName, NULL);
        return TCL_OK;
    }
    GvWindowRec *leader = Gv_NameToWindow(a->interp, a->argv[3], a->mainWin);
    // The leader's native window must exist before its xid is stored below, or the hint would hold
    // no window.
    if (leader == NULL || MakeExist(a, leader) != TCL_OK) {
        return TCL_ERROR;
    }
    wmPtr->hints.window_group = leader->xid;
    wmPtr->hints.flags |= WindowGroupHint;
    SetOwnedString(&wmPtr->leaderName, leader->path);
    return TCL_OK;
}

/* wm iconbitmap / iconmask: the bitmap's name is kept and reported. */
GV_LOCAL int IconBitmapLike(WmArgs *a, const char *syntax, long hint, Gv_Uid *slot)
{
    // The flag and the name are set and cleared together, and a query wants both. The name is kept
    // as a Uid, whose storage belongs to the Uid table, so replacing it needs no free. The name
    // isn't checked against the known bitmaps here.
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, syntax);
    }
    if (a->argc == 3) {
        if ((wmPtr->hints.flags & hint) && *slot != NULL) {
            Tcl_SetResult(a->interp, (char *)*slot, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        wmPtr->hints.flags &= ~hint;
        *slot = NULL;
    } else {
        *slot = Gv_GetUid(a->argv[3]);
        wmPtr->hints.flags |= hint;
    }
    return TCL_OK;
}

GV_LOCAL int WmIconbitmap(WmArgs *a)
{
    return IconBitmapLike(a, " iconbitmap window ?bitmap?\"", IconPixmapHint,
                          &a->wmPtr->iconBitmapName);
}

GV_LOCAL int WmIconmask(WmArgs *a)
{
    return IconBitmapLike(a, " iconmask window ?bitmap?\"", IconMaskHint, &a->wmPtr->iconMaskName);
}

/* The two iconify refusals shared by iconify and "state iconic". */
GV_LOCAL int CheckIconify(WmArgs *a)
{
    // Override-redirect windows bypass the window manager, and a transient follows its master, so
    // neither can be iconified alone. If both hold, the first message is the one reported.
    if (a->winPtr->attributes.override_redirect) {
        Tcl_AppendResult(a->interp, "can't iconify \"", a->winPtr->path,
                         "\": override-redirect flag is set", (char *)NULL);
        return TCL_ERROR;
    }
    if (a->wmPtr->masterPtr != NULL) {
        Tcl_AppendResult(a->interp, "can't iconify \"", a->winPtr->path, "\": it is a transient",
                         (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

GV_LOCAL int WmIconify(WmArgs *a)
{
    if (a->argc != 3) {
        return WrongArgs(a, " iconify window\"");
    }
    if (CheckIconify(a) != TCL_OK) {
        return TCL_ERROR;
    }
    if (a->wmPtr->iconFor != NULL) {
        return IconForError(a, "iconify");
    }
    if (a->winPtr->flags & GV_WIN_EMBEDDED) {
        return EmbeddedError(a, "iconify");
    }
    GvpWmSetState(a->winPtr, IconicState);
    return TCL_OK;
}

// The name is only stored and reported back; the wrapper's text comes from the title and isn't
// changed here.
GV_LOCAL int WmIconname(WmArgs *a)
{
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " iconname window ?newName?\"");
    }
    if (a->argc == 3) {
        if (a->wmPtr->iconName != NULL) {
            Tcl_SetResult(a->interp, (char *)a->wmPtr->iconName, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    a->wmPtr->iconName = Gv_GetUid(a->argv[3]);
    return TCL_OK;
}

// Stores the wished icon place as a hint, with IconPositionHint telling whether icon_x and icon_y
// are valid. Both numbers are read into locals first, so a bad y doesn't leave a new x behind.
// Clearing still takes both words, though only the first is looked at.
GV_LOCAL int WmIconposition(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 5) {
        return WrongArgs(a, " iconposition window ?x y?\"");
    }
    if (a->argc == 3) {
        if (wmPtr->hints.flags & IconPositionHint) {
            SetResultf(a->interp, "%d %d", wmPtr->hints.icon_x, wmPtr->hints.icon_y, 0, 0);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        wmPtr->hints.flags &= ~IconPositionHint;
        return TCL_OK;
    }
    int x, y;
    if (Tcl_GetInt(a->interp, a->argv[3], &x) != TCL_OK ||
        Tcl_GetInt(a->interp, a->argv[4], &y) != TCL_OK) {
        return TCL_ERROR;
    }
    wmPtr->hints.icon_x = x;
    wmPtr->hints.icon_y = y;
    wmPtr->hints.flags |= IconPositionHint;
    return TCL_OK;
}

/* Gives an icon window its button events back (or takes them). */
GV_LOCAL void SetIconButtons(GvWindowRec *iconPtr, int enable)
{
    XSetWindowAttributes atts;
    // The new mask starts from the window's present one, so only the button-press bit changes and
    // other selected events go on arriving.
    atts.event_mask = enable ? (iconPtr->attributes.event_mask | ButtonPressMask)
                             : (iconPtr->attributes.event_mask & ~ButtonPressMask);
    Gv_ChangeWindowAttributes(iconPtr, CWEventMask, &atts);
}

// Makes one top-level the icon of another. The relation is stored at both ends, icon here and
// iconFor in the other record, and the two must change together: other subcommands refuse an icon
// window by iconFor and read its path for their messages.
GV_LOCAL int WmIconwindow(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " iconwindow window ?pathName?\"");
    }
    if (a->argc == 3) {
        if (wmPtr->icon != NULL) {
            Tcl_SetResult(a->interp, wmPtr->icon->path, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        wmPtr->hints.flags &= ~IconWindowHint;
        if (wmPtr->icon != NULL) {
            GvWmInfo *w2 = (GvWmInfo *)wmPtr->icon->wmInfo;
            // The former icon becomes an ordinary withdrawn top-level: with iconFor gone, wm state
            // reports "withdrawn" for it, and wm deiconify can show it again.
            w2->iconFor = NULL;
            w2->hints.initial_state = WithdrawnState;
            SetIconButtons(wmPtr->icon, 1);
        }
        wmPtr->icon = NULL;
        return TCL_OK;
    }
    GvWindowRec *w2 = Gv_NameToWindow(a->interp, a->argv[3], a->mainWin);
    if (w2 == NULL) {
        return TCL_ERROR;
    }
    if (!(w2->flags & GV_WIN_TOPLEVEL) || w2->wmInfo == NULL) {
        Tcl_AppendResult(a->interp, "can't use ", a->argv[3], " as icon window: not at top level",
                         (char *)NULL);
        return TCL_ERROR;
    }
    // Creation comes before the other record is fetched, as its bindings could destroy either
    // window and free that record. It also provides the xid stored in the hints below.
    if (MakeExist(a, w2) != TCL_OK) {
        return TCL_ERROR;
    }
    GvWmInfo *wm2 = (GvWmInfo *)w2->wmInfo;
    // An icon serves one window at a time. Naming the current icon of this same window again is
    // refused too, since its iconFor is already set.
    if (wm2->iconFor != NULL) {
        Tcl_AppendResult(a->interp, a->argv[3], " is already an icon for ", wm2->iconFor->path,
                         (char *)NULL);
        return TCL_ERROR;
    }
    // An icon being replaced is released first, getting its button events back before the new one
    // loses them.
    if (wmPtr->icon != NULL) {
        ((GvWmInfo *)wmPtr->icon->wmInfo)->iconFor = NULL;
        SetIconButtons(wmPtr->icon, 1);
    }
    SetIconButtons(w2, 0);
    wmPtr->hints.icon_window = w2->xid;
    wmPtr->hints.flags |= IconWindowHint;
    wmPtr->icon = w2;
    wm2->iconFor = a->winPtr;
    // The icon window must no longer appear as a window of its own. One that was never mapped
    // isn't on the screen, so there is nothing to withdraw.
    if (!(wm2->flags & GV_WM_NEVER_MAPPED)) {
        GvpWmSetState(w2, WithdrawnState);
    }
    return TCL_OK;
}

/* wm maxsize / minsize */
GV_LOCAL int SizeLimit(WmArgs *a, int isMax)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 5) {
        return WrongArgs(a, isMax ? " maxsize window ?width height?\""
                                  : " minsize window ?width height?\"");
    }
    // The query asks the same functions that work out the limits in force, so an unset maximum is
    // answered with the default one instead of the stored value. After "wm maxsize .t 0 0" the
    // query therefore doesn't return "0 0".
    if (a->argc == 3) {
        int w, h;
        if (isMax) {
            GvWmGetMaxSize(wmPtr, &w, &h);
        } else {
            GvWmGetMinSize(wmPtr, &w, &h);
        }
        SetResultf(a->interp, "%d %d", w, h, 0, 0);
        return TCL_OK;
    }
    int w, h;
    if (Tcl_GetInt(a->interp, a->argv[3], &w) != TCL_OK ||
        Tcl_GetInt(a->interp, a->argv[4], &h) != TCL_OK) {
        return TCL_ERROR;
    }
    // The numbers are stored as given, without comparing minimum with maximum; a maximum <= 0 goes
    // back to the default.
    if (isMax) {
        wmPtr->maxWidth = w;
        wmPtr->maxHeight = h;
    } else {
        wmPtr->minWidth = w;
        wmPtr->minHeight = h;
    }
    GvWmScheduleUpdate(a->winPtr);
    return TCL_OK;
}

GV_LOCAL int WmMaxsize(WmArgs *a)
{
    return SizeLimit(a, 1);
}

GV_LOCAL int WmMinsize(WmArgs *a)
{
    return SizeLimit(a, 0);
}

GV_LOCAL int WmOverrideredirect(WmArgs *a)
{
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " overrideredirect window ?boolean?\"");
    }
    if (a->argc == 3) {
        Tcl_SetObjResult(a->interp,
                         Tcl_NewBooleanObj(a->winPtr->attributes.override_redirect ? 1 : 0));
        return TCL_OK;
    }
    int boolean;
    if (Tcl_GetBoolean(a->interp, a->argv[3], &boolean) != TCL_OK) {
        return TCL_ERROR;
    }
    // Comparing both sides as truth values means that setting the present value again does
    // nothing, which spares the wrapper a needless update. A real change alters the wrapper's
    // style, so a window already mapped must have its wrapper updated; one never mapped gets its
    // wrapper later, with the flag already set.
    if ((boolean != 0) != (a->winPtr->attributes.override_redirect != 0)) {
        XSetWindowAttributes atts;
        atts.override_redirect = boolean ? True : False;
        Gv_ChangeWindowAttributes(a->winPtr, CWOverrideRedirect, &atts);
        if (!(a->wmPtr->flags & GV_WM_NEVER_MAPPED) || (a->winPtr->flags & GV_WIN_EMBEDDED)) {
            GvWmUpdateWrapper(a->winPtr);
        }
    }
    return TCL_OK;
}

/* wm positionfrom / sizefrom */
GV_LOCAL int FromHint(WmArgs *a, const char *syntax, long userBit, long programBit)
{
    // The two bits exclude each other: setting one clears the other, and an empty value clears
    // both, after which the query returns an empty result. Any prefix will do, so "u" means user
    // and "prog" means program.
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, syntax);
    }
    if (a->argc == 3) {
        if (wmPtr->sizeHintsFlags & userBit) {
            Tcl_SetResult(a->interp, (char *)"user", TCL_STATIC);
        } else if (wmPtr->sizeHintsFlags & programBit) {
            Tcl_SetResult(a->interp, (char *)"program", TCL_STATIC);
        }
        return TCL_OK;
    }
    const char *v = a->argv[3];
    if (v[0] == '\0') {
        wmPtr->sizeHintsFlags &= ~(userBit | programBit);
    } else if (v[0] == 'u' && PrefixOf(v, "user")) {
        wmPtr->sizeHintsFlags = (wmPtr->sizeHintsFlags & ~programBit) | userBit;
    } else if (v[0] == 'p' && PrefixOf(v, "program")) {
        wmPtr->sizeHintsFlags = (wmPtr->sizeHintsFlags & ~userBit) | programBit;
    } else {
        Tcl_AppendResult(a->interp, "bad argument \"", v, "\": must be program or user",
                         (char *)NULL);
        return TCL_ERROR;
    }
    GvWmScheduleUpdate(a->winPtr);
    return TCL_OK;
}

GV_LOCAL int WmPositionfrom(WmArgs *a)
{
    return FromHint(a, " positionfrom window ?user/program?\"", USPosition, PPosition);
}

GV_LOCAL int WmSizefrom(WmArgs *a)
{
    return FromHint(a, " sizefrom window ?user|program?\"", USSize, PSize);
}

// The number of words selects the action: three list the protocols that have handlers, four return
// one handler's script (empty if there is none), five replace or, with an empty script, remove it.
GV_LOCAL int WmProtocol(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc < 3 || a->argc > 5) {
        return WrongArgs(a, " protocol window ?name? ?command?\"");
    }
    if (a->argc == 3) {
        for (GvProtocolHandler *p = wmPtr->protPtr; p != NULL; p = p->next) {
            Tcl_AppendElement(a->interp, Gv_GetAtomName(a->winPtr, p->protocol));
        }
        return TCL_OK;
    }
    Atom protocol = Gv_InternAtom(a->winPtr, a->argv[3]);
    if (a->argc == 4) {
        for (GvProtocolHandler *p = wmPtr->protPtr; p != NULL; p = p->next) {
            if (p->protocol == protocol) {
                Tcl_SetResult(a->interp, p->command, TCL_VOLATILE);
                break;
            }
        }
        return TCL_OK;
    }
    GvProtocolHandler *prevPtr = NULL;
    // The old handler is unlinked before a new one is added, so a protocol has at most one handler
    // in the list. prevPtr trails by one record and is NULL at the head, where protPtr itself must
    // change.
    for (GvProtocolHandler *p = wmPtr->protPtr; p != NULL; prevPtr = p, p = p->next) {
        if (p->protocol == protocol) {
            if (prevPtr == NULL) {
                wmPtr->protPtr = p->next;
            } else {
                prevPtr->next = p->next;
            }
            // A handler may be replacing itself from its own script. Tcl_EventuallyFree delays the
            // free until the running code has released the record; when nobody holds it, it is
            // freed at once, so the loop must end here without reading p->next.
            Tcl_EventuallyFree(p, TCL_DYNAMIC);
            break;
        }
    }
    size_t length = strlen(a->argv[4]);
    if (length > 0) {
        // The block is just long enough for the fields before command, the script and its
        // terminating null: "exit" takes 5 bytes after the offset of command. For very short
        // scripts that can be less than sizeof(GvProtocolHandler), so a record must not be copied
        // as a whole structure.
        GvProtocolHandler *p = (GvProtocolHandler *)Tcl_Alloc(
            (unsigned)(offsetof(GvProtocolHandler, command) + length + 1));
        p->protocol = protocol;
        // New handlers go to the front, so the query lists the most recently set protocol first.
        p->next = wmPtr->protPtr;
        p->interp = a->interp;
        memcpy(p->command, a->argv[4], length + 1);
        wmPtr->protPtr = p;
    }
    return TCL_OK;
}

// The flags store the negative: both clear, as for "1 1", means resizable in both directions. "wm
// resizable .t 0 1" sets only GV_WM_WIDTH_NOT_RESIZABLE, and the query turns it back into "0 1".
GV_LOCAL int WmResizable(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 5) {
        return WrongArgs(a, " resizable window ?width height?\"");
    }
    if (a->argc == 3) {
        SetResultf(a->interp, "%d %d", (wmPtr->flags & GV_WM_WIDTH_NOT_RESIZABLE) ? 0 : 1,
                   (wmPtr->flags & GV_WM_HEIGHT_NOT_RESIZABLE) ? 0 : 1, 0, 0);
        return TCL_OK;
    }
    int w, h;
    if (Tcl_GetBoolean(a->interp, a->argv[3], &w) != TCL_OK ||
        Tcl_GetBoolean(a->interp, a->argv[4], &h) != TCL_OK) {
        return TCL_ERROR;
    }
    // Both flags are cleared and then set anew as needed, which makes the result independent of
    // the former setting. The wrapper's style depends on them, hence its update for a mapped
    // window before the geometry update is scheduled.
    wmPtr->flags &= ~(GV_WM_WIDTH_NOT_RESIZABLE | GV_WM_HEIGHT_NOT_RESIZABLE);
    if (!w) {
        wmPtr->flags |= GV_WM_WIDTH_NOT_RESIZABLE;
    }
    if (!h) {
        wmPtr->flags |= GV_WM_HEIGHT_NOT_RESIZABLE;
    }
    if (!(wmPtr->flags & GV_WM_NEVER_MAPPED) || (a->winPtr->flags & GV_WIN_EMBEDDED)) {
        GvWmUpdateWrapper(a->winPtr);
    }
    GvWmScheduleUpdate(a->winPtr);
    return TCL_OK;
}

GV_LOCAL int WmState(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " state window ?state?\"");
    }
    if (a->argc == 3) {
        const char *s;
        // Being an icon takes precedence over the stored state. Otherwise initial_state is the
        // current state despite its name, and a value other than the three cases counts as
        // withdrawn.
        if (wmPtr->iconFor != NULL) {
            s = "icon";
        } else {
            switch (wmPtr->hints.initial_state) {
            case NormalState:
                s = "normal";
                break;
            case IconicState:
                s = "iconic";
                break;
            case ZoomState:
                s = "zoomed";
                break;
            default:
                s = "withdrawn";
                break;
            }
        }
        Tcl_SetResult(a->interp, (char *)s, TCL_STATIC);
        return TCL_OK;
    }
    if (wmPtr->iconFor != NULL) {
        return IconForError(a, "change state of");
    }
    if (a->winPtr->flags & GV_WIN_EMBEDDED) {
        return EmbeddedError(a, "change state of");
    }
    const char *v = a->argv[3];
    // The four words begin with different letters, so one letter is enough. An empty word isn't a
    // prefix of any of them and ends in the error message. Only iconic needs a further check, the
    // same one wm iconify makes.
    if (v[0] == 'n' && PrefixOf(v, "normal")) {
        GvpWmSetState(a->winPtr, NormalState);
    } else if (v[0] == 'i' && PrefixOf(v, "iconic")) {
        if (CheckIconify(a) != TCL_OK) {
            return TCL_ERROR;
        }
        GvpWmSetState(a->winPtr, IconicState);
    } else if (v[0] == 'w' && PrefixOf(v, "withdrawn")) {
        GvpWmSetState(a->winPtr, WithdrawnState);
    } else if (v[0] == 'z' && PrefixOf(v, "zoomed")) {
        GvpWmSetState(a->winPtr, ZoomState);
    } else {
        Tcl_AppendResult(a->interp, "bad argument \"", v,
                         "\": must be normal, iconic, withdrawn or zoomed", (char *)NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

GV_LOCAL int WmTitle(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " title window ?newTitle?\"");
    }
    if (a->argc == 3) {
        // With no title set, the window's own name is reported. The cast only satisfies
        // Tcl_SetResult's signature; TCL_VOLATILE makes it copy the text.
        Tcl_SetResult(a->interp, (char *)(wmPtr->title ? wmPtr->title : a->winPtr->name),
                      TCL_VOLATILE);
        return TCL_OK;
    }
    wmPtr->title = Gv_GetUid(a->argv[3]);
    if (!(wmPtr->flags & GV_WM_NEVER_MAPPED) && wmPtr->wrapper != NULL) {
        Tcl_DString ds;
        // Tcl keeps strings in UTF-8 while SetWindowTextA expects the system's code page; a NULL
        // encoding selects the system encoding for the conversion. The DString must be freed after
        // the call, as long titles are held in allocated memory.
        Tcl_UtfToExternalDString(NULL, wmPtr->title, -1, &ds);
        SetWindowTextA(wmPtr->wrapper, Tcl_DStringValue(&ds));
        Tcl_DStringFree(&ds);
    }
    return TCL_OK;
}

// Ties a top-level to a master window or, with an empty name, releases it. All refusals come
// before GvWmSetMaster, so an error leaves the former master in place.
GV_LOCAL int WmTransient(WmArgs *a)
{
    GvWmInfo *wmPtr = a->wmPtr;
    GvWindowRec *winPtr = a->winPtr;
    if (a->argc != 3 && a->argc != 4) {
        return WrongArgs(a, " transient window ?master?\"");
    }
    if (a->argc == 3) {
        if (wmPtr->masterPtr != NULL) {
            Tcl_SetResult(a->interp, wmPtr->masterPtr->path, TCL_VOLATILE);
        }
        return TCL_OK;
    }
    if (a->argv[3][0] == '\0') {
        GvWmSetMaster(winPtr, NULL);
    } else {
        GvWindowRec *masterPtr = Gv_NameToWindow(a->interp, a->argv[3], a->mainWin);
        if (masterPtr == NULL) {
            return TCL_ERROR;
        }
        // Only a top-level can be a master, so a widget inside one stands for the top-level around
        // it: naming .t.frame.button makes .t the master.
        while (!(masterPtr->flags & GV_WIN_TOPLEVEL)) {
            masterPtr = masterPtr->parent;
        }
        if (MakeExist(a, masterPtr) != TCL_OK) {
            return TCL_ERROR;
        }
        // This test follows MakeExist because bindings run there may have changed the icon
        // relation, and because the master's record is safe to fetch only afterwards.
        if (wmPtr->iconFor != NULL) {
            Tcl_AppendResult(a->interp, "can't make \"", a->argv[2],
                             "\" a transient: it is an icon for ", wmPtr->iconFor->path,
                             (char *)NULL);
            return TCL_ERROR;
        }
        GvWmInfo *wm2 = (GvWmInfo *)masterPtr->wmInfo;
        if (wm2->iconFor != NULL) {
            Tcl_AppendResult(a->interp, "can't make \"", a->argv[3],
                             "\" a master: it is an icon for ", wm2->iconFor->path, (char *)NULL);
            return TCL_ERROR;
        }
        /* Owner chains must not loop: Windows would destroy wrappers with their owners. */
        for (GvWindowRec *m = masterPtr; m != NULL && m != winPtr && m->wmInfo != NULL;
             m = ((GvWmInfo *)m->wmInfo)->masterPtr) {
            // The walk goes up from the proposed master and refuses it if this window is found
            // above. If .a is already a transient of .b, "wm transient .b .a" starts at .a, finds
            // .b as its master and fails. The walk ends because chains accepted earlier have no
            // loops.
            if (((GvWmInfo *)m->wmInfo)->masterPtr == winPtr) {
                Tcl_AppendResult(a->interp, "can't make \"", a->argv[3],
                                 "\" a master: it is a transient of ", winPtr->path, (char *)NULL);
                return TCL_ERROR;
            }
        }
        // A window named as its own master, directly or through a widget inside it, ends up with
        // no master.
        GvWmSetMaster(winPtr, (masterPtr == winPtr) ? NULL : masterPtr);
    }
    if (!(wmPtr->flags & GV_WM_NEVER_MAPPED) || (winPtr->flags & GV_WIN_EMBEDDED)) {
        // A transient shouldn't show while its master is off the screen, so it is withdrawn then.
        // With a visible master, or none, the wrapper is updated so its style and owner match the
        // new relation.
        if (wmPtr->masterPtr != NULL && !(wmPtr->masterPtr->flags & GV_WIN_MAPPED)) {
            GvpWmSetState(winPtr, WithdrawnState);
        } else {
            GvWmUpdateWrapper(winPtr);
        }
    }
    return TCL_OK;
}

GV_LOCAL int WmWithdraw(WmArgs *a)
{
    if (a->argc != 3) {
        return WrongArgs(a, " withdraw window\"");
    }
    if (a->wmPtr->iconFor != NULL) {
        return IconForError(a, "withdraw");
    }
    GvpWmSetState(a->winPtr, WithdrawnState);
    return TCL_OK;
}

/* The subcommands with their least prefix lengths, in the order of the error message. */
typedef struct WmSub {
    const char *name;
    // The least number of letters that singles the name out: "grid" and "group" need 3, as "gr"
    // fits both, and the names that begin with "icon" need 5.
    int minLength;
    WmSubProc *proc;
} WmSub;

// Gv_WmCmd takes the first entry that fits, so the least lengths must rule out ambiguous prefixes;
// a new name may require raising those of its neighbours. The entry with a NULL name ends the
// search.
static const WmSub wmSubs[] = {
    {"aspect", 1, WmAspect},
    {"client", 2, WmClient},
    {"colormapwindows", 3, WmColormapwindows},
    {"command", 3, WmCommand},
    {"deiconify", 1, WmDeiconify},
    {"focusmodel", 2, WmFocusmodel},
    {"frame", 2, WmFrame},
    {"geometry", 2, WmGeometry},
    {"grid", 3, WmGrid},
    {"group", 3, WmGroup},
    {"iconbitmap", 5, WmIconbitmap},
    {"iconify", 5, WmIconify},
    {"iconmask", 5, WmIconmask},
    {"iconname", 5, WmIconname},
    {"iconposition", 5, WmIconposition},
    {"iconwindow", 5, WmIconwindow},
    {"maxsize", 2, WmMaxsize},
    {"minsize", 2, WmMinsize},
    {"overrideredirect", 1, WmOverrideredirect},
    {"positionfrom", 2, WmPositionfrom},
    {"protocol", 2, WmProtocol},
    {"resizable", 1, WmResizable},
    {"sizefrom", 2, WmSizefrom},
    {"state", 2, WmState},
    {"title", 2, WmTitle},
    {"transient", 3, WmTransient},
    {"withdraw", 1, WmWithdraw},
    {NULL, 0, NULL},
};

/* "wm tracing ?boolean?" */
GV_LOCAL int WmTracing(Tcl_Interp *interp, Gv_Window mainWin, int argc, const char **argv)
{
    if (argc != 2 && argc != 3) {
        Tcl_AppendResult(interp, "wrong # arguments: must be \"", argv[0], " tracing ?boolean?\"",
                         (char *)NULL);
        return TCL_ERROR;
    }
    // The switch is kept in the display record, so it applies to the whole display and not to one
    // top-level. Tcl_GetBoolean stores the new value there directly and supplies the message for a
    // word that isn't a boolean.
    GvDisplayRec *dispPtr = mainWin->displayRec;
    if (argc == 2) {
        Tcl_SetResult(interp, (char *)(dispPtr->wmTracing ? "on" : "off"), TCL_STATIC);
        return TCL_OK;
    }
    return Tcl_GetBoolean(interp, argv[2], &dispPtr->wmTracing);
}

/*
 * Gv_WmCmd --
 *	The wm command (client data: the main window): "wm option window ?arg ...?".
 */
int Gv_WmCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char **argv)
{
    Gv_Window mainWin = (Gv_Window)clientData;
    if (argc < 2) {
        goto wrongNumArgs;
    }
    {
        const char *option = argv[1];
        size_t length = strlen(option);
        // Tracing is handled before the window lookup, since its next word is a boolean and not a
        // window. Being tested first, it also gets the prefix "tra"; transient is reached from
        // "tran" on.
        if (length >= 3 && strncmp(option, "tracing", length) == 0) {
            return WmTracing(interp, mainWin, argc, argv);
        }
        if (argc < 3) {
            goto wrongNumArgs;
        }
        GvWindowRec *winPtr = Gv_NameToWindow(interp, argv[2], mainWin);
        if (winPtr == NULL) {
            return TCL_ERROR;
        }
        // The helpers rely on this test: they use winPtr as a top-level and wmPtr without checking
        // either for NULL.
        if (!(winPtr->flags & GV_WIN_TOPLEVEL) || winPtr->wmInfo == NULL) {
            Tcl_AppendResult(interp, "window \"", winPtr->path, "\" isn't a top-level window",
                             (char *)NULL);
            return TCL_ERROR;
        }
        for (const WmSub *s = wmSubs; s->name != NULL; s++) {
            // Because minLength is at least 1, an empty option matches nothing. An option longer
            // than the name fails in strncmp at the name's terminating null, so "statex" isn't
            // taken for state, and "co" is too short for both colormapwindows and command.
            if ((int)length >= s->minLength && strncmp(option, s->name, length) == 0) {
                WmArgs a;
                a.interp = interp;
                a.mainWin = mainWin;
                a.winPtr = winPtr;
                a.wmPtr = (GvWmInfo *)winPtr->wmInfo;
                a.argc = argc;
                a.argv = argv;
                return s->proc(&a);
            }
        }
        Tcl_AppendResult(interp, "unknown or ambiguous option \"", option,
                         "\": must be aspect, client, command, deiconify, ",
                         "focusmodel, frame, geometry, grid, group, iconbitmap, ",
                         "iconify, iconmask, iconname, iconposition, ",
                         "iconwindow, maxsize, minsize, overrideredirect, ",
                         "positionfrom, protocol, resizable, sizefrom, state, title, ",
                         "transient, or withdraw", (char *)NULL);
        return TCL_ERROR;
    }
wrongNumArgs:
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " option window ?arg ...?\"",
                     (char *)NULL);
    return TCL_ERROR;
}
